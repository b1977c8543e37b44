#pragma once
// Rebar editing from the section view: the model point under a click and the
// bars inside a rubber band, in the view's pixels.

#include "model/rebar_edit.h"
#include "model/section_model.h"

namespace velt {

// The model point for a click at pixel (sx, sy) of a W × H view: the point
// under the cursor, snapped to the grid of SNAP_STEP when SNAP_GRID is on and
// `exact` is not asked for. Needs VIEW_SCALE ≠ 0.
TPOS clickedPoint(const SectionModel& model, int sx, int sy, int W, int H, bool exact = false);

// Result of selecting the bars inside a rectangle of the view.
struct BandSelection {
    int added = 0;  // bars newly appended to SEL
    bool limitReached = false;  // some bars were left out because SEL is full
};

// Appends to SEL, in index order, every bar not yet selected whose screen
// point (in a W × H view) lies in the rectangle spanned by the two corners,
// the left and top edges included and the right and bottom edges excluded.
// Stops at MAX_SEL entries.
BandSelection selectBarsInBand(SectionModel& model, int x1, int y1, int x2, int y2, int W, int H);

}  // namespace velt
