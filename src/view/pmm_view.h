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
    // P is drawn at pScale (kNm per kN, chosen from the surface so that its
    // P reach matches its moment reach) times PMM_SZ; the view turns about
    // the scaled point (turnX, turnY, turnZ), the middle of the surface and
    // its guide frame, so that a turn keeps the surface where it is.
    double pScale = 1;
    double turnX = 0, turnY = 0, turnZ = 0;
};

// Room kept free around the fitted surface, pixels: for the axis labels, the
// titles and the legend.
struct PmmMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The view the surface window starts with: turned so that Mx, My and P are
// all seen, compression up.
PmmView pmmStartView();

// The projection of a view onto a W × H picture, pixels from its top-left
// corner, unrounded.
class PmmProjection {
public:
    PmmProjection(const PmmView& view, int W, int H);
    // (MX, MY, P) in kNm, kNm, kN.
    void at(double X, double Y, double Z, double& px, double& py) const;
    // Where the turning point is drawn.
    void turnAt(double& px, double& py) const;

private:
    const PmmView& v_;
    double ca_, sa_, cb_, sb_, zoom_, halfW_, halfH_;
};

// A node's position on the picture, pixels from its top-left corner.
struct PmmPixel {
    int DX = 0, DY = 0;
};

// The positions of nodes 1 … n on a W × H picture (element 0 unused, as in
// the nodes).
std::vector<PmmPixel> projectPmmNodes(const std::vector<TPMMNODE>& nodes, const PmmView& view, int W, int H);

// The P scale that makes the surface's P reach as long as its larger moment
// reach (kNm per kN); 1 for a surface without either.
double pmmDataScale(const PmmSurface& surface);

// Fits the surface (its computed nodes) and its guide frame, as the current
// turn projects them, to the picture less the margins, centred there. The
// fit is computed from the surface itself, not from an earlier picture, so
// it works from any view. A surface without extent on the picture sets the
// zoom to 1 and the centre to the origin; a picture without room leaves the
// view as it is.
void ZOOM_ALL(const PmmSurface& surface, PmmView& view, int W, int H, PmmMargins margins = {});

// After a turn, or when the margins grew: where the surface or its frame
// would leave the picture less the margins, zooms out about the turning
// point just enough to hold it;
// where that point itself has left (the view was moved away), fits anew.
// Never zooms in. Returns whether the view changed.
bool pmmKeepInView(const PmmSurface& surface, PmmView& view, int W, int H, PmmMargins margins = {});

// Draw: takes the scale factors, rebuilds nodes and lines, scales P to the
// moments (pmmDataScale, PMM_SZ applied on top), turns about the middle of
// the surface and fits the view, keeping the turn. Nothing when no surface
// has been run.
void pmmDraw(PmmSurface& surface, PmmView& view, double sx, double sy, double sz, int W, int H,
             PmmMargins margins = {});

// Mouse on the picture. Each returns true when the view changed and must be
// drawn again.
enum class PmmButton { Left, Middle, Right };
bool pmmMouseDown(PmmView& view, PmmButton button, int x, int y);
bool pmmMouseMove(PmmView& view, int x, int y, int W, int H);
bool pmmMouseUp(PmmView& view, int x, int y, int W, int H);
// Wheel: a step down enlarges (zoom × 0.95), a step up shrinks.
void pmmWheel(PmmView& view, bool down);

}  // namespace velt
