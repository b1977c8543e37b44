#pragma once
// Import from a running CAD application: the user picks objects on the CAD
// screen; the picked lightweight polylines on layer "POLY" and "STEEL" and all
// picked circles become the outline, the steel shapes and the bars, with the
// same layer conventions as the DXF exchange (compared exactly here).

#include <string>
#include <vector>

#include "io/cad_link.h"
#include "model/section_model.h"

namespace velt {

// The name of the selection set the import leaves in the drawing.
inline constexpr const char* CAD_SELECTION_SET = "SSET";
// What the CAD command line shows while the user picks.
inline constexpr const char* CAD_PICK_PROMPT = "SELECT THE PILE TEXT ... ... ...";

struct CadImportReport {
    int picked = 0;
    bool outlineTaken = false;  // a polyline on "POLY" was picked (the last one picked is the outline)
    int outlinePoints = 0;  // of the new outline
    int steelShapes = 0;
    int bars = 0;
    int ignored = 0;  // picked objects of other kinds or layers
    bool changed() const { return outlineTaken || steelShapes > 0 || bars > 0; }
};

// In the drawing `doc` (reached through a CadConnector with
// model.CAD_PROGID): removes every selection set, creates and clears "SSET",
// prompts, and lets the user pick. Then:
//   - a picked polyline on "POLY" replaces the whole section (the last one
//     picked wins; its vertices, then the first vertex once more);
//     when none is picked the outline and the mesh stay;
//   - the picked polylines on "STEEL" replace the steel shapes, the picked
//     circles (any layer, repeated centres kept) replace the bars, both in
//     picking order, and the selection is emptied;
// and the derived polygon values are recomputed for a W × H view. When
// nothing usable was picked the model is unchanged (report.changed() is
// false). All or nothing: a failing call (CadError) or a picked polygon
// without area (GeometryError) leaves the model unchanged.
CadImportReport importFromCad(SectionModel& model, CadDocument& doc);

// The report as sentences for the user.
std::vector<std::string> describeCadImport(const CadImportReport& report);

}  // namespace velt
