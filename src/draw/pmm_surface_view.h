#pragma once
// The view of the P-M-M surface: the wire frame (rings blue, meridians grey)
// and its guide frame (red) projected with the window's view for the size of
// the rectangle it is drawn in.

#include "analysis/analysis_results.h"
#include "analysis/pmm_surface.h"
#include "draw/canvas.h"

class QPainter;

namespace velt {

// Whether surface node `node` (1-based, as GEN_PMM_NODE numbers them) is a
// computed point of its curve (flags missing: it is).
bool pmmNodeOk(const PmmSurface& surface, int node);

// Blank picture with its titles, then every line of the wire frame between
// computed nodes and the guide frame. Projects the nodes for the rectangle's
// size first (CAL_NODE_POINT), so their DX, DY afterwards are those of this
// drawing, relative to the rectangle's top-left corner. Before any run, the
// blank picture with a note.
void drawPmmSurface(QPainter& painter, const PaintContext& context, PmmSurface& surface, const PmmView& view);

// The blank picture: white, framed, with "P-M-M Surface" and "VELT-SEC".
void DRAW_BLANK(QPainter& painter, const PaintContext& context);

// The wire frame and guide frame at the nodes' current DX, DY.
void DRAW_LINE(QPainter& painter, const PaintContext& context, const PmmSurface& surface);

}  // namespace velt
