/*
 * Derives the view's centre and scale from freshly computed section extents, overwriting any
 * earlier pan or zoom.
 */
#include "view/view_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/polygon_properties.h"

namespace velt {

void fitView(SectionModel& model, int W, int H)
{
    CALC_STEEL_SECTION_AREA(model);
    CALC_POLY_ZONE(model);
    if (model.CONC_POLY.NPOINT == 0 && model.NSTEELPOLY() == 0)
        return;
    // The view centre is stored as an offset from this point, the concrete polygon's if it has
    // nodes, otherwise the steel's.
    const double cx = model.CONC_POLY.NPOINT > 0 ? model.CONC_POLY.CX : model.STEEL_CX;
    const double cy = model.CONC_POLY.NPOINT > 0 ? model.CONC_POLY.CY : model.STEEL_CY;
    // Differences first: the sum of two coordinates far from the origin
    // would round.
    model.VIEW_CX = ((model.ZONE_XMAX - cx) + (model.ZONE_XMIN - cx)) / 2;
    model.VIEW_CY = ((model.ZONE_YMAX - cy) + (model.ZONE_YMIN - cy)) / 2;
    // A 400 × 600 zone in an 800 × 600 window gives min(1.2, 0.6) = 0.6 pixels per mm.
    double scale = std::numeric_limits<double>::infinity();
    if (model.ZONE_XMAX - model.ZONE_XMIN > 0)
        scale = std::min(scale, W * 0.6 / (model.ZONE_XMAX - model.ZONE_XMIN));
    if (model.ZONE_YMAX - model.ZONE_YMIN > 0)
        scale = std::min(scale, H * 0.6 / (model.ZONE_YMAX - model.ZONE_YMIN));
    // Still infinite if neither direction has extent; the old scale then stays, though the centre
    // has moved.
    if (std::isfinite(scale) && scale > 0)
        model.VIEW_SCALE = scale;
}

}  // namespace velt
