/*
 * Goes both ways through the view transform: a click is taken from pixels to drawing coordinates,
 * while a band is tested against bars' rounded screen points, so picking depends on the current
 * pan and zoom.
 */
#include "view/rebar_picking.h"

#include <algorithm>
#include <vector>

#include "view/view_transform.h"

namespace velt {

TPOS clickedPoint(const SectionModel& model, int sx, int sy, int W, int H, bool exact)
{
    const WorldPoint p = screenToWorld(model, sx, sy, W, H);
    // The reference point is added before snapping, so the grid stays fixed in drawing coordinates
    // when REF_X or REF_Y changes.
    TPOS q{p.x + model.REF_X, p.y + model.REF_Y};
    if (model.SNAP_GRID && !exact) {
        q.X = snapToGrid(q.X, model.SNAP_STEP);
        q.Y = snapToGrid(q.Y, model.SNAP_STEP);
    }
    return q;
}

BandSelection selectBarsInBand(SectionModel& model, int x1, int y1, int x2, int y2, int W, int H)
{
    dropStaleSelection(model);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);

    std::vector<bool> selected(static_cast<std::size_t>(model.NBAR()) + 1, false);
    for (int i = 1; i <= model.NSEL(); ++i)
        selected[static_cast<std::size_t>(model.SEL[i])] = true;

    BandSelection result;
    for (int i = 1; i <= model.NBAR(); ++i) {
        if (selected[static_cast<std::size_t>(i)])
            continue;
        const TBAR& bar = model.BARS[i];
        const ScreenPoint p = worldToScreen(model, bar.X - model.REF_X, bar.Y - model.REF_Y, W, H);
        // A band without width or height selects nothing: with left = right = 10 no p.x passes
        // both tests.
        if (!(left <= p.x && p.x < right && top <= p.y && p.y < bottom))
            continue;
        // Tested only once a bar qualifies, so a full SEL sets limitReached only when a bar is
        // really left out.
        if (model.NSEL() >= MAX_SEL) {
            result.limitReached = true;
            break;
        }
        model.SEL.append(i);
        selected[static_cast<std::size_t>(i)] = true;
        ++result.added;
    }
    return result;
}

}  // namespace velt
