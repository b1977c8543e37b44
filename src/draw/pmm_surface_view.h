#pragma once
// The view of the P-M-M surface: the wire frame (rings blue, meridians grey)
// and its guide frame (red) projected with the window's view for the size of
// the rectangle it is drawn in.

#include "analysis/analysis_results.h"
#include "analysis/pmm_surface.h"
#include "view/pmm_view.h"
#include "draw/canvas.h"

class QPainter;

namespace velt {

// The view for a picture resized from oldW × oldH to W × H: the zoom follows
// the smaller change of the two directions, so the surface grows or shrinks
// with the picture, keeps its place relative to the centre and its turn, and
// still fits where it fitted. A size without area changes nothing.
void scalePmmView(PmmView& view, int oldW, int oldH, int W, int H);

// Blank picture with its titles, then every line of the wire frame between
// computed nodes and the guide frame, projected for the rectangle's size
// (projectPmmNodes, relative to its top-left corner). Before any run, the
// blank picture with a note.
void drawPmmSurface(QPainter& painter, const PaintContext& context, const PmmSurface& surface, const PmmView& view);

}  // namespace velt
