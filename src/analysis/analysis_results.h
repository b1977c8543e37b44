#pragma once
// Results of the last analyses, kept until the next run of the same analysis
// and never saved. A run that fails leaves the previous results as they were.

#include <limits>
#include <string>
#include <vector>

#include "analysis/service_result.h"
#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

// Surface node (MX, MY, P of a curve point) and line of the P-M-M wire frame.
struct TPMMNODE {
    double X = 0, Y = 0, Z = 0;
};
enum FrameKind : int { FRAME_RING = 1, FRAME_RING_CLOSE = 2, FRAME_MERIDIAN = 3, FRAME_GUIDE = 4 };
struct TFRAME {
    int I = 0, J = 0;  // node numbers of the two ends
    int CL = 0;  // FrameKind
};

// The P-M-M surface: six P-M curves at 0°, 30°, … 150° and the wire frame
// built from them.
struct PmmSurface {
    // Rows 0 … 5 (the curve at 30·row degrees), columns 1 … 2·n + 2 (column 0
    // unused), n being the P-M steps of the run.
    std::vector<std::vector<double>> PMM_P, PMM_MX, PMM_MY;
    // Same shape (column 0 holding 1): 1 where the point is a capacity the solver reached, 0 where
    // it could not be computed (its numbers are not a result).
    std::vector<std::vector<char>> PMM_OK;

    // Wire frame, 1-based (element 0 unused); counts are the vector sizes − 1.
    std::vector<TPMMNODE> PMM_NODES;
    std::vector<TFRAME> PMM_LINES;
    std::vector<TPMMNODE> BOX_NODES;  // 1 … 30
    std::vector<TFRAME> BOX_LINES;  // 1 … 15
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0, ZMIN = 0, ZMAX = 0;
    double LIMIT = 0;  // the limiting strain of its curves

    // Points per curve (2·n + 2), 0 before the first run.
    int pointCount() const { return PMM_P.empty() ? 0 : static_cast<int>(PMM_P[0].size()) - 1; }
    int NPMMNODE() const { return PMM_NODES.empty() ? 0 : static_cast<int>(PMM_NODES.size()) - 1; }
    int NPMMLINE() const { return PMM_LINES.empty() ? 0 : static_cast<int>(PMM_LINES.size()) - 1; }
};

// The moment-curvature curve idealised for a deformation assessment: its
// first yield and the elasto-plastic line of equal area (idealiseMphi,
// analysis/mphi_idealisation.h). Where `valid` is false no number here is a
// result and `reason` says why.
struct MphiIdealisation {
    bool valid = false;
    std::string reason;
    // First yield: the first steel or bar fiber (1 … NFIB) to reach its yield
    // strain, its kind, whether in tension, the largest control strain of
    // that state, and the state's moment (kNm) and curvature (1/m).
    int yieldFiber = 0;
    bool yieldBar = false, yieldTension = false;
    double yieldControlStrain = 0;
    double firstYieldM = 0, firstYieldPhi = 0;
    // The elasto-plastic line: from the origin through the first yield up to
    // the nominal moment Mn (kNm) at the idealised yield curvature, then
    // level to the ultimate curvature (the last step); the area under it
    // equals the area under the curve up to there.
    double Mn = 0, phiY = 0, phiU = 0;
    double Mu = 0;  // the curve's moment at the ultimate curvature, kNm
    double ductility = 0;  // φu / φy
    // The curve the areas are taken over (1/m, kNm), from the origin: the
    // computed steps with first yield among them and, where the first steps
    // carry no state, states solved from the uniform strain that carries the
    // axial force up to the first computed step.
    std::vector<double> curvePhi, curveM;
};

struct AnalysisResults {
    // P-M curve: points 1 … 2·n + 2 (element 0 unused), kN and kNm, for the
    // moment angle PM_ANG (degrees; Mx = M·sin, My = M·cos).
    std::vector<double> PM_P, PM_MX, PM_MY, PM_M;
    double NMAX = 0;  // squash load, kN
    double NMIN = 0;  // tension capacity, kN (negative)
    double PM_ANG = 0;
    // The limiting strain each result was computed with (0 before a run).
    double PM_LIMIT = 0, MM_LIMIT = 0, CHECK_LIMIT = 0;
    // Per point, 1 where it is a capacity the solver reached and 0 where it
    // could not be computed: such a point's numbers are not a result and are
    // never shown as one. The unused element 0 holds 1.
    std::vector<char> PM_OK;
    // Per point, the plane of strain of the state it comes from (at the
    // tension capacity a uniform tension past every yield strain, which
    // carries the same forces as the limit of the planes there).
    std::vector<Vec3> PM_PLANE;

    // Mx-My contour at the axial force MM_AXIAL: points 0 … m, kNm.
    std::vector<double> MM_MX, MM_MY;
    double MM_AXIAL = 0;
    std::vector<char> MM_OK;  // as PM_OK; all 0 when the axial force lies
                              // outside NMIN … NMAX (no contour exists)
    std::vector<Vec3> MM_PLANE;  // as PM_PLANE
    // Whether the contour encloses the moment origin; where it does not, a
    // direction that meets it twice has its nearer crossing here (kNm, flag
    // 1), so that the contour can be drawn closed.
    bool MM_ENCLOSES = true;
    std::vector<double> MM_NEAR_MX, MM_NEAR_MY;
    std::vector<char> MM_NEAR_OK;

    // Moment-curvature: points 0 … NSTEP, kNm and 1/m; SANG is the bending
    // direction's moment angle (0 about X, 90 about Y; 180 and −90 for the
    // negative moments) and the extents of the control points are those the
    // curvature was taken over.
    std::vector<double> MPHI_M, MPHI_PHI;
    // The neutral axis of each step: its angle from the X axis, degrees
    // (0 for bending about X of a section symmetric about Y).
    std::vector<double> MPHI_NA;
    double MPHI_SANG = 0;
    std::vector<char> MPHI_OK;  // as PM_OK; 0 for a step whose strain cannot
                                // carry the axial force
    std::vector<Vec3> MPHI_PLANE;  // as PM_PLANE; point 0 the plane without strain
    double FIB_ZONE_WIDTH = 0, FIB_ZONE_HEIGHT = 0;
    // The axial force the curve was run at (kN, compression positive); not
    // a number where the run did not record it.
    double MPHI_P = std::numeric_limits<double>::quiet_NaN();
    MphiIdealisation MPHI_IDEAL;

    PmmSurface PMM;

    // What the last load check found for each combination 1 … NFORCE of the
    // model as it was checked (element 0 unused; empty before any check),
    // from the fibers of CRIT_SOURCE: the plane of strain of its state at its
    // load fraction (zero where CHECK_OK is 0), whether its solve converged,
    // the combination as the table gave it (P, MX, MY in kN and kNm, P
    // compression negative) and the load the solver scaled (the same with P
    // compression positive and the check's minimums applied).
    std::vector<Vec3> CHECK_PLANE;
    std::vector<char> CHECK_OK;
    std::vector<Vec3> CHECK_FORCE;
    std::vector<Vec3> CHECK_LOAD;
    // Each combination's state at its own load and its service checks
    // against CHECK_SERVICE_LIMITS (element 0 unused; empty when the check
    // was made without them), from the same fibers.
    std::vector<CombinationService> CHECK_SERVICE;
    ServiceLimits CHECK_SERVICE_LIMITS;

    // What each part was computed from: the mesh source (meshSourceOf) of
    // the fibers of its last run, 0 before any run. A part whose source is
    // not the section's current one belongs to an earlier state of the
    // section. CRIT_SOURCE is that of the load check which found CRIT_COMB
    // and the load fractions.
    MeshSource PM_SOURCE = 0, MM_SOURCE = 0, MPHI_SOURCE = 0, PMM_SOURCE = 0, CRIT_SOURCE = 0;

    // Points of a curve that could not be computed.
    static int failedPoints(const std::vector<char>& ok)
    {
        int n = 0;
        for (const char c : ok)
            n += c ? 0 : 1;
        return n;
    }
    // Whether the flag of point i is set (flags missing: none is).
    static bool flagSet(const std::vector<char>& flags, int i)
    {
        return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] != 0;
    }
    // Whether point i of a curve is a result (flags missing: every point is).
    static bool pointOk(const std::vector<char>& ok, int i)
    {
        return i < 0 || static_cast<std::size_t>(i) >= ok.size() || ok[static_cast<std::size_t>(i)] != 0;
    }

    // Number of P-M points (2·n + 2), 0 before the first run.
    int pmPointCount() const { return PM_P.empty() ? 0 : static_cast<int>(PM_P.size()) - 1; }
    // Last index of the Mx-My contour (m), −1 before the first run.
    int mmLastIndex() const { return static_cast<int>(MM_MX.size()) - 1; }
    // Last index of the M-Phi curve (NSTEP), −1 before the first run.
    int mphiLastIndex() const { return static_cast<int>(MPHI_M.size()) - 1; }
};

}  // namespace velt
