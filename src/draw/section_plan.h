#pragma once
// The section plan ("Show Section Image"): the outline in cream, the steel
// shapes in cyan and the bars as red circles, fitted into three quarters of
// the picture.

#include <optional>

#include "draw/canvas.h"
#include "model/section_model.h"

class QPainter;

namespace velt {

// The fit of the section into a WX × WY box: pixels per mm and the middle of
// the section's bounding box (mm).
struct PolyZoneImage {
    double SCR = 0;
    double MIDX = 0, MIDY = 0;
};

// Fits the bounding box of the outline, else of all steel shapes, else of
// the bars (with their diameters), into WX × WY. A direction without extent
// does not limit the scale. Nothing when the section has none of them or no
// extent at all.
std::optional<PolyZoneImage> CALC_POLY_ZONE_IMAGE(const SectionModel& model, int WX, int WY);

// The plan of the model's outline, steel shapes and bars, fitted to
// round(0.75·W) × round(0.75·H) of the rectangle and centred in it; an empty
// section gives the empty frame with a note.
void drawSectionPlan(QPainter& painter, const PaintContext& context, const SectionModel& model);

}  // namespace velt
