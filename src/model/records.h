#pragma once
// Records of the section model. Field names are the domain's vocabulary and
// are kept as engineers and reports use them.

#include <array>
#include <string>
#include <vector>

namespace velt {

// A point, mm.
struct TPOS {
    double X = 0;
    double Y = 0;
    bool operator==(const TPOS&) const = default;
};

// A closed polygon: vertices PT[0] … PT[NPOINT-1] with the closing edge
// implied, plus one spare trailing element PT[NPOINT] that the section file
// carries through unchanged. NPOINT = 0 means the polygon is absent.
struct TPOLYSHAPE {
    std::vector<TPOS> PT = std::vector<TPOS>(1);
    int NPOINT = 0;
    double CX = 0;  // centroid, mm (derived)
    double CY = 0;
    double GAREA = 0;  // area, mm² (derived, steel shapes)

    // Sets the vertex count and sizes PT to NPOINT + 1 elements; existing
    // elements keep their values, new ones are (0, 0).
    void setNPoint(int n)
    {
        NPOINT = n;
        PT.resize(static_cast<std::size_t>(n) + 1);
    }
    bool operator==(const TPOLYSHAPE&) const = default;
};

// A reinforcing bar.
struct TBAR {
    double X = 0;
    double Y = 0;
    double DB = 0;  // diameter, mm
    int RS = 0;  // scratch of the DXF import: first line of the bar's entity
    int RE = 0;  // scratch of the DXF import: last line
    bool operator==(const TBAR&) const = default;
};

// A material grade; concrete and steel use their own fields.
struct TMAT {
    double FCU = 0;  // concrete: cube strength, MPa
    double EC = 0;  // concrete: elastic modulus, MPa
    double EPS_0 = 0;  // concrete: strain at peak stress
    double FC = 0;  // concrete: design peak stress, MPa
    std::string NAME;
    double EPS_CU = 0;  // concrete: crushing strain
    double FY1 = 0;  // steel: design yield stress, MPa (what the fibers take)
    double FY = 0;  // steel: characteristic yield stress, MPa
    double ES = 0;  // steel: elastic modulus, MPa
    bool operator==(const TMAT&) const = default;
};

// A load combination.
struct TFORCE {
    double P = 0;
    double MX = 0;
    double MY = 0;
    std::string COMB_NAME;
    double LOAD_FRACTION = 0;
    // Why the last check found no load fraction for this combination; empty
    // when it found one or has not run. Not kept in any file but the
    // exported table.
    std::string CHECK_ERROR;
    // Where the last check's minimums changed this combination: the forces
    // it solved for instead (kN, kNm, P with this record's sign). Kept, like
    // CHECK_ERROR, in no file but the exported table.
    bool SOLVED_WITH_MINIMUMS = false;
    double SOLVED_P = 0, SOLVED_MX = 0, SOLVED_MY = 0;
    bool operator==(const TFORCE&) const = default;
};

// A mesh node, model coordinates.
struct TNODE {
    double PX = 0;
    double PY = 0;
    bool USED = false;
};

// A mesh triangle, model coordinates.
struct TSHELL {
    double AX = 0, AY = 0;
    double BX = 0, BY = 0;
    double CX = 0, CY = 0;
    int P1 = 0, P2 = 0, P3 = 0;  // corner node numbers; not filled by the mesh
    double OX = 0, OY = 0;  // centroid
    bool USED = false;
    double AREA = 0;
    int MAT = 0;  // into CONC_MAT when MATTY = 1, STEEL_MAT when MATTY = 2
    int MATTY = 0;  // 1 concrete, 2 structural steel, 0 unclassified
};

// Fiber kinds (TFIB::TY).
enum FiberKind : int { FIB_CONCRETE = 1, FIB_STEEL = 2, FIB_REBAR = 3 };
// Fiber outlines for drawing (TFIB::SHAPE).
enum FiberShape : int { SHAPE_CIRCLE = 2, SHAPE_TRIANGLE = 3 };

// A fiber of the analysis model; coordinates relative to the reference point.
struct TFIB {
    double X = 0, Y = 0;
    double X1 = 0, Y1 = 0;
    double STRESS = 0;  // N/mm², written by the analysis
    double EPS = 0;  // strain, written by the analysis
    double AREA = 0;  // mm²
    double DB = 0;  // bar diameter (rebar fibers)
    int TY = 0;  // FiberKind
    int MAT = 0;  // into CONC_MAT (kind 1) or STEEL_MAT (kinds 2, 3)
    std::array<TPOS, 4> POS{};  // corners 1 … 3 of a triangle fiber in POS[0..2]
    int SHAPE = 0;  // FiberShape
    double E = 0;  // modulus for the section stiffness
    double FC = 0;  // concrete strength (kind 1)
    double EPS_0 = 0;  // concrete strain at peak stress (kind 1)
    double FY1 = 0;  // steel yield strength (kinds 2, 3)
};

// A control point: a polygon vertex at which the analysis evaluates strain.
struct TCFIB {
    double X = 0, Y = 0;
    double EPS = 0;
};

}  // namespace velt
