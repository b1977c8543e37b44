#pragma once
// The rotatable view of the P-M-M surface: its state, the projection of the
// surface's nodes onto a picture, the fit and the mouse. The projection is
// the view's: the surface in the results is never written by it.

#include <vector>

#include "analysis/analysis_results.h"

namespace velt {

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

// A node's position on the picture, pixels from its top-left corner.
struct PmmPixel {
    int DX = 0, DY = 0;
};

// The positions of nodes 1 … n on a W × H picture (element 0 unused, as in
// the nodes).
std::vector<PmmPixel> projectPmmNodes(const std::vector<TPMMNODE>& nodes, const PmmView& view, int W, int H);

// Fits the projected surface (its computed nodes) to 80 % of the picture,
// centred. A surface without extent on the picture sets the zoom to 1 and
// the centre to the origin; a picture without area leaves the view as it is.
void ZOOM_ALL(const PmmSurface& surface, PmmView& view, int W, int H);

// Draw: takes the scale factors, rebuilds nodes and lines and fits the view
// from a fresh start. Nothing when no surface has been run.
void pmmDraw(PmmSurface& surface, PmmView& view, double sx, double sy, double sz, int W, int H);

// Mouse on the picture. Each returns true when the view changed and must be
// drawn again.
enum class PmmButton { Left, Middle, Right };
bool pmmMouseDown(PmmView& view, PmmButton button, int x, int y);
bool pmmMouseMove(PmmView& view, int x, int y, int W, int H);
bool pmmMouseUp(PmmView& view, int x, int y, int W, int H);
// Wheel: a step down enlarges (zoom × 0.95), a step up shrinks.
void pmmWheel(PmmView& view, bool down);

}  // namespace velt
