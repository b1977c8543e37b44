#pragma once
// The P-M-M surface: six P-M curves at 0°, 30°, … 150°, the wire frame built
// from them and the projection of the rotatable view, without the window.

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "analysis/load_fraction_solver.h"
#include "model/section_model.h"

namespace velt {

// The moment angle of surface curve c (0 … 5), degrees.
constexpr double pmmCurveAngle(int c) { return 30.0 * c; }

// Run: the six curves into results.PMM (PMM_P, PMM_MX, PMM_MY, PMM_OK) with the
// model's PM_STEPS. The P-M results are left holding the curve at 150°, as
// the P-M window's run would. All or nothing for the surface; the fiber state
// of the last solve is written back into the model. Returns the solves of the
// run (the state's tally grows by as much).
SolveCounts runPmmSurface(SectionModel& model, AnalysisResults& results, SolverState& state,
                          const AnalysisFeedback* feedback = nullptr);

// Whether surface node `node` (1-based) is a computed curve point (true
// where the surface carries no flags).
bool pmmNodeOk(const PmmSurface& surface, int node);

// Surface nodes (twelve per axial-force level, tension end first), their
// extents over the computed nodes and the 30 guide-frame nodes with their 15
// lines.
void GEN_PMM_NODE(PmmSurface& surface);
// Ring lines (kinds 1 and 2) and meridian lines (kind 3).
void GEN_PMM_LINE(PmmSurface& surface);

// View state of the surface window: scale factors, zoom (model units per
// pixel), view angles (degrees), view centre (model units) and the mouse.
struct PmmView {
    double PMM_SX = 1, PMM_SY = 1, PMM_SZ = 1;
    double PMM_ZOOM = 0;
    double PMM_ALPHA = 0, PMM_BETA = 0;
    double PMM_CX = 0, PMM_CY = 0;
    int lastX = 0, lastY = 0;
    // 4 rotating, 2 panning, 0 after the right button, 1 after a pan, 3 after
    // a rotation.
    int mode = 0;
};

// Projects every surface and guide-frame node onto a W × H picture (DX, DY).
void CAL_NODE_POINT(PmmSurface& surface, const PmmView& view, int W, int H);

// Fits the projected surface (its computed nodes) to 80 % of the picture,
// centred, from the screen positions of the last projection, then projects
// again. The first call on
// a surface never projected sets the zoom to 1; a picture without area
// leaves the view as it is.
void ZOOM_ALL(PmmSurface& surface, PmmView& view, int W, int H);

// Draw: takes the scale factors, rebuilds nodes and lines and fits the view
// (ZOOM_ALL twice). Nothing when no surface has been run.
void pmmDraw(PmmSurface& surface, PmmView& view, double sx, double sy, double sz, int W, int H);

// Mouse on the picture. Each returns true when the view changed and must be
// projected (CAL_NODE_POINT) and drawn again.
enum class PmmButton { Left, Middle, Right };
bool pmmMouseDown(PmmView& view, PmmButton button, int x, int y);
bool pmmMouseMove(PmmView& view, int x, int y, int W, int H);
bool pmmMouseUp(PmmView& view, int x, int y, int W, int H);
// Wheel: a step down enlarges (zoom × 0.95), a step up shrinks.
void pmmWheel(PmmView& view, bool down);

}  // namespace velt
