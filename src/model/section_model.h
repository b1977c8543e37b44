#pragma once
// The section model: the one in-memory description of the cross-section that
// every window, command and analysis reads and writes. One instance is owned by
// the application's Workspace and passed by reference; there is no second copy.

#include <array>
#include <string>

#include "model/counted.h"
#include "model/records.h"

namespace velt {

// The selection never holds more bars than this.
inline constexpr int MAX_SEL = 10000;

// Number of display switches; DISPLAY_FLAGS[1 … 6] are used.
inline constexpr int NUM_DISPLAY_FLAGS = 6;

// Material grades chosen for meshing: 1-based indices into CONC_MAT (concrete)
// and STEEL_MAT (structural steel and rebar), as the main window's grade
// boxes give them.
struct MeshGrades {
    int concrete = 1;
    int steel = 1;
    int rebar = 1;
    bool operator==(const MeshGrades&) const = default;
};

// The compressive strain at which a section counts as at its limit: a fixed
// value for every section (0.005 by default), or for a section with
// concrete the ultimate strain EPS_CU of its concrete grade (the smallest,
// if its fibers have several); a steel section then keeps the default.
inline constexpr double DEFAULT_LIMIT_STRAIN = 0.005;
struct LimitStrainSetting {
    bool fromGrade = false;
    double value = DEFAULT_LIMIT_STRAIN;
    friend bool operator==(const LimitStrainSetting&, const LimitStrainSetting&) = default;
};

// What a mesh was computed from, as one number: see mesh_source.h.
using MeshSource = unsigned long long;

// The section model is made of parts, each a plain struct whose fields the
// model inherits, so code reads model.CONC_POLY whatever part it lies in.
// The parts say what undo takes back and what a mesh is computed from (by
// type: a field added to a part is covered by both, with no list to keep).

// The section: geometry, materials and the values derived from the
// geometry. What the fibers are computed from; undo takes it back.
struct SectionShape {
    TPOLYSHAPE CONC_POLY;  // concrete outline; NPOINT = 0: no concrete
    Counted<TPOLYSHAPE> STEEL_POLY;  // NSTEELPOLY structural-steel shapes
    Counted<TBAR> BARS;  // NBAR rebars

    Counted<TMAT> CONC_MAT;  // NCONCMAT concrete grades
    Counted<TMAT> STEEL_MAT;  // NSTEELMAT steel grades (rebar and steel)

    // Derived polygon values.
    double REF_X = 0, REF_Y = 0;
    double STEEL_CX = 0, STEEL_CY = 0;
    double ZONE_XMIN = 0, ZONE_XMAX = 0, ZONE_YMIN = 0, ZONE_YMAX = 0;

    bool operator==(const SectionShape&) const = default;
};

// The layout line of the typical builder's bars: drawn and saved, undone,
// but no input of the fibers.
struct RebarLine {
    TPOLYSHAPE REBAR_POLY;

    bool operator==(const RebarLine&) const = default;
};

// The load combinations and the critical one. Undo takes them back; the mesh
// does not depend on them.
struct SectionLoads {
    Counted<TFORCE> FORCES;  // NFORCE load combinations
    int CRIT_COMB = 0;

    bool operator==(const SectionLoads&) const = default;
};

// What the printed reports' title blocks say beside their row labels; empty
// fields stay blank. Kept in the section file; undo takes them back.
struct ReportTitle {
    std::string PROJECT, PREPARED_BY, CHECKED_BY, REVIEWED_BY, DATE;

    bool operator==(const ReportTitle&) const = default;
};

// The analyses' step counts and the CAD program. Undo takes them back.
struct AnalysisSettings {
    int PM_STEPS = 30;
    int MM_STEPS = 24;
    std::string CAD_PROGID;

    bool operator==(const AnalysisSettings&) const = default;
};

// What the next mesh is made with (size and grades) and what every analysis
// holds at the limit. The section file keeps them and every result depends
// on them, but undo leaves them: a mesh size typed for the next mesh is no
// edit of the section.
struct MeshSettings {
    double MESH_SIZE = 100;
    MeshGrades MESH_GRADES;
    LimitStrainSetting LIMIT_STRAIN_SETTING;

    bool operator==(const MeshSettings&) const = default;
};

// The document: the parts undo exchanges, in this order.
struct SectionDocument : SectionShape, RebarLine, SectionLoads, AnalysisSettings, ReportTitle {};

// The state of the view and of placing bars, never undone.
struct ViewState {
    // Selected bars: indices into BARS in selection order, at most MAX_SEL.
    // Undo brings the selection back with the bars it names.
    Counted<int> SEL;

    std::array<bool, NUM_DISPLAY_FLAGS + 1> DISPLAY_FLAGS{};

    // Placing bars by clicking: the diameter last given to a bar (mm), which
    // the next clicked bar takes, and the grid of model coordinates the
    // clicked point snaps to (step in mm) while SNAP_GRID is on.
    double LAST_DB = 20;
    bool SNAP_GRID = false;
    double SNAP_STEP = 25;

    // View centre (reference-relative, mm) and scale (pixels per mm).
    double VIEW_CX = 0, VIEW_CY = 0, VIEW_SCALE = 0;
};

// The mesh and everything computed with it, with what it was computed from.
struct SectionMesh {
    // Areas and ratios of the meshed section.
    double SECTION_AREA = 0, STEEL_AREA = 0, REBAR_AREA = 0;
    double STEEL_RATIO = 0, REBAR_RATIO = 0;

    // Mesh nodes (model coordinates).
    Counted<TNODE> GRID_NODES;  // NGRIDNODE
    Counted<TNODE> CONC_LINE_NODES;  // NCONCLINENODE
    Counted<TNODE> STEEL_LINE_NODES;  // NSTEELLINENODE
    Counted<TNODE> KEY_NODES;  // NKEYNODE
    Counted<TNODE> MASS_NODES;  // NMASSNODE

    // Mesh triangles, fibers and control points.
    Counted<TSHELL> SHELLS;  // NSHELL
    Counted<TFIB> FIBS;  // NFIB
    Counted<TCFIB> CFIBS;  // NCFIB
    // What the fibers were computed from, recorded by the mesh command.
    MeshSource MESH_SOURCE = 0;
};

struct SectionModel : SectionDocument, MeshSettings, ViewState, SectionMesh {
    int NSTEELPOLY() const { return STEEL_POLY.count(); }
    int NBAR() const { return BARS.count(); }
    int NCONCMAT() const { return CONC_MAT.count(); }
    int NSTEELMAT() const { return STEEL_MAT.count(); }
    int NFORCE() const { return FORCES.count(); }
    int NSEL() const { return SEL.count(); }
    int NFIB() const { return FIBS.count(); }
    int NCFIB() const { return CFIBS.count(); }
    int NSHELL() const { return SHELLS.count(); }
};

// Fills CONC_MAT and STEEL_MAT with the default table: 17 concrete grades
// C20 … C100 and 5 identical steel grades STEEL1 … STEEL5.
void GEN_MAT(SectionModel& model);

// The model as the main window builds it at start-up.
SectionModel FormCreate();

// Empties the fibers, control points, triangles and every mesh-node list.
void clearMeshAndNodes(SectionModel& model);

// Empties geometry, mesh and selection; keeps materials, load combinations and
// settings; sets the view scale to 1.
void CLEAR_MODEL(SectionModel& model);

// Empties fibers, control points, triangles and the selection.
void CLEAR_MESH(SectionModel& model);

// Drops selection entries that no longer name a bar, keeping the order.
void dropStaleSelection(SectionModel& model);

}  // namespace velt
