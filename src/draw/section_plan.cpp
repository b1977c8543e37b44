/*
 * Fits the section's bounding box into a pixel box and paints the plan through that one fit. The
 * fit is worked out first; when there is none, the frame and a note are drawn and painting ends
 * there. Otherwise outline, steel shapes and bars go through the same mapping, in that order, so
 * that steel shows over concrete and bars over both.
 */
#include "draw/section_plan.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/bounds.h"
#include "draw/plot_axes.h"

namespace velt {

std::optional<PolyZoneImage> CALC_POLY_ZONE_IMAGE(const SectionModel& model, int WX, int WY)
{
    Bounds b;
    if (model.CONC_POLY.NPOINT > 0) {
        b.add(model.CONC_POLY);
    } else if (model.NSTEELPOLY() > 0) {
        for (const TPOLYSHAPE& s : model.STEEL_POLY)
            b.add(s);
    } else {
        for (const TBAR& bar : model.BARS) {
            b.add(bar.X - bar.DB / 2, bar.Y - bar.DB / 2);
            b.add(bar.X + bar.DB / 2, bar.Y + bar.DB / 2);
        }
    }
    if (!b.any)
        return std::nullopt;
    // The tighter direction sets the scale: 400 × 600 mm in a 300 × 300 box gives min(300/600,
    // 300/400) = 0.5 pixels per mm. A scale still infinite at the end means that neither direction
    // had an extent.
    double scr = std::numeric_limits<double>::infinity();
    if (b.ymax > b.ymin)
        scr = std::min(scr, WY / (b.ymax - b.ymin));
    if (b.xmax > b.xmin)
        scr = std::min(scr, WX / (b.xmax - b.xmin));
    if (!std::isfinite(scr))
        return std::nullopt;
    return PolyZoneImage{scr, (b.xmax + b.xmin) / 2, (b.ymax + b.ymin) / 2};
}

void drawSectionPlan(QPainter& painter, const PaintContext& c, const SectionModel& model)
{
    using namespace canvas;
    beginPicture(painter, c.rect);
    const int ox = c.rect.left(), oy = c.rect.top(), W = c.rect.width(), H = c.rect.height();

    painter.setBrush(kWhite);
    setPen(painter, kBlack);
    rectangle(painter, ox, oy, ox + W, oy + H);

    const std::optional<PolyZoneImage> fit = CALC_POLY_ZONE_IMAGE(model, toPixel(0.75 * W), toPixel(0.75 * H));
    if (!fit) {
        setFixedFont(painter, 8);
        noteLines(painter, ox + 10 * c.k, oy + 10 * c.k, {"No section to show"});
        painter.restore();
        return;
    }
    // The offset from the middle is rounded to whole millimetres, then scaled.
    auto at = [&](double x, double y) {
        // With MIDX = 200 and SCR = 0.5, x = 350.4 gives an offset of 150 mm, so 75 pixels right
        // of the middle. The y offset is subtracted because pixel rows grow downwards.
        return QPoint(ox + toPixel(toPixel(x - fit->MIDX) * fit->SCR + W / 2.0),
                      oy + toPixel(H / 2.0 - toPixel(y - fit->MIDY) * fit->SCR));
    };
    auto polygon = [&](const TPOLYSHAPE& poly) {
        QPolygon q;
        for (int i = 0; i < poly.NPOINT; ++i)
            q << at(poly.PT[static_cast<std::size_t>(i)].X, poly.PT[static_cast<std::size_t>(i)].Y);
        painter.drawPolygon(q);
    };

    if (model.CONC_POLY.NPOINT > 0) {
        painter.setBrush(kCream);
        polygon(model.CONC_POLY);
    }
    painter.setBrush(kCyan);
    for (const TPOLYSHAPE& s : model.STEEL_POLY)
        polygon(s);
    painter.setBrush(kRed);
    for (const TBAR& bar : model.BARS) {
        const QPoint p = at(bar.X, bar.Y);
        const int r = toPixel(bar.DB / 2 * fit->SCR);
        ellipse(painter, p.x() - r, p.y() - r, p.x() + r, p.y() + r);
    }
    painter.restore();
}

}  // namespace velt
