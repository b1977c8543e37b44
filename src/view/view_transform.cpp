/*
 * Inverts the header's world-to-pixel mapping without rounding, and changes the centre and scale
 * that both directions read.
 */
#include "view/view_transform.h"

#include <cmath>

#include "model/number_text.h"

namespace velt {

WorldPoint screenToWorld(const SectionModel& model, double sx, double sy, int W, int H)
{
    return {(sx - W / 2.0) / model.VIEW_SCALE + model.VIEW_CX, (H / 2.0 - sy) / model.VIEW_SCALE + model.VIEW_CY};
}

double pixelLength(const SectionModel& model, double mm) { return std::nearbyint(mm * model.VIEW_SCALE); }

void zoomIn(SectionModel& model) { model.VIEW_SCALE *= ZOOM_STEP; }

void zoomOut(SectionModel& model) { model.VIEW_SCALE /= ZOOM_STEP; }

void panView(SectionModel& model, int dx, int dy)
{
    if (model.VIEW_SCALE == 0)
        return;
    // At scale 2 a drag of dx = 10 lowers VIEW_CX by 5 mm, which shifts the drawing 10 pixels
    // right; VIEW_CY takes the opposite sign because screen y runs downwards.
    model.VIEW_CX -= dx / model.VIEW_SCALE;
    model.VIEW_CY += dy / model.VIEW_SCALE;
}

std::string mouseReadout(const SectionModel& model, int sx, int sy, int W, int H)
{
    if (model.VIEW_SCALE == 0)
        return {};
    const WorldPoint p = screenToWorld(model, sx, sy, W, H);
    return Format("X=%0.2F,Y=%0.2F[mm]", {std::nearbyint(p.x + model.REF_X), std::nearbyint(p.y + model.REF_Y)});
}

}  // namespace velt
