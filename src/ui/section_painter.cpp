/*
 * Paints the section view in layers from back to front, so a later layer covers an earlier one.
 * DRAW_STRU picks the layers from the model's display flags and from whether the mesh still fits
 * the section, and hands each layer the same Canvas, which turns model coordinates into pixels.
 * Fibers are placed as stored, while bars and outlines are first shifted by a reference point.
 * Each layer sets the pen and brush it needs, but the font for bar labels is left behind by
 * DRAW_BLANK.
 */
#include "ui/section_painter.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <vector>

#include "model/mesh_source.h"
#include "model/number_text.h"
#include "model/view_transform.h"

namespace velt {

namespace {

// Everything one layer needs to place model points on the surface.
struct Canvas {
    QPainter& p;
    const SectionModel& m;
    int W, H;

    QPointF at(double x, double y) const
    {
        const ScreenPoint s = worldToScreen(m, x, y, W, H);
        return {s.x, s.y};
    }
    // A circle of whole-pixel radius r about c, as the ellipse (c − r)–(c + r).
    void circle(const QPointF& c, double r) const { p.drawEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); }
    // Compares the bounding box of the points with the surface, widened by 2 pixels so that pen
    // width at the edge is not cut off. With W = 800, a shape starting at x = 803 is skipped and
    // one starting at 801 is still drawn. It needs at least one point, as pts[0] is read
    // unconditionally.
    bool outside(const QPointF* pts, int n) const
    {
        double x0 = pts[0].x(), x1 = x0, y0 = pts[0].y(), y1 = y0;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, pts[i].x());
            x1 = std::max(x1, pts[i].x());
            y0 = std::min(y0, pts[i].y());
            y1 = std::max(y1, pts[i].y());
        }
        return x1 < -2 || y1 < -2 || x0 > W + 2 || y0 > H + 2;
    }
};

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

void setPen(QPainter& p, const QColor& c, int width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(c, width, style);
    // Mitred joins keep the corners of the outlines sharp.
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
}

void DRAW_BLANK(const Canvas& c)
{
    c.p.fillRect(QRect(0, 0, c.W, c.H), Qt::white);
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(Qt::black);
    QFont title("Comic Sans MS");
    title.setPointSize(12);
    title.setBold(true);
    c.p.setFont(title);
    c.p.drawText(QRect(10, 35, c.W, c.H), Qt::AlignLeft | Qt::AlignTop, "VELT-Section");
    title.setPointSize(8);
    title.setBold(false);
    c.p.setFont(title);
    c.p.drawText(QRect(10, 80, c.W, c.H), Qt::AlignLeft | Qt::AlignTop, "HK-COP-2013");
    QFont label("Arial");
    // This font stays set for the bar labels in DRAW_BARS, which choose none themselves.
    label.setPointSize(8);
    c.p.setFont(label);
    c.p.setBrush(Qt::SolidPattern);
}

// A mesh of an earlier state of the section is drawn faded, so that it is
// never taken for the mesh of the section on screen.
void DRAW_FIBER(const Canvas& c, bool stale)
{
    const SectionModel& m = c.m;
    if (m.DISPLAY_FLAGS[3]) {
        setPen(c.p, stale ? rgb(232, 232, 232) : rgb(220, 220, 220));
        const QBrush concrete(stale ? rgb(251, 251, 251) : rgb(245, 245, 245));
        const QBrush steel(stale ? rgb(210, 250, 250) : rgb(0, 255, 255));
        // Matches no fiber kind, so the first triangle drawn sets the brush. After that the brush
        // changes only when the kind does, which spares a state change per fiber in a large mesh.
        int brushKind = -1;
        for (const TFIB& f : m.FIBS) {
            // Circular fibers belong to bars and are drawn by DRAW_REBAR_FIBER, as a separate
            // layer.
            if (f.SHAPE != SHAPE_TRIANGLE)
                continue;
            const QPointF pts[3] = {c.at(f.POS[0].X, f.POS[0].Y), c.at(f.POS[1].X, f.POS[1].Y),
                                    c.at(f.POS[2].X, f.POS[2].Y)};
            if (c.outside(pts, 3))
                continue;
            if (f.TY != brushKind) {
                c.p.setBrush(f.TY == FIB_STEEL ? steel : concrete);
                brushKind = f.TY;
            }
            c.p.drawPolygon(pts, 3);
        }
    }
    // A dot of fixed 2 pixel radius at each triangle's own X and Y. An outdated mesh gets no dots,
    // even with the flag on.
    if (m.DISPLAY_FLAGS[4] && !stale) {
        setPen(c.p, rgb(255, 255, 0));
        c.p.setBrush(rgb(255, 255, 0));
        for (const TFIB& f : m.FIBS) {
            if (f.SHAPE != SHAPE_TRIANGLE)
                continue;
            const QPointF s = c.at(f.X, f.Y);
            if (!c.outside(&s, 1))
                c.circle(s, 2);
        }
    }
}

void DRAW_BARS(const Canvas& c)
{
    const SectionModel& m = c.m;
    c.p.setBackground(rgb(255, 255, 0));
    for (const TBAR& b : m.BARS) {
        // Bars are stored in the coordinates the section was entered in. With REF_X = 300 a bar at
        // X = 350 is placed at 50, which lines it up with the fibers.
        const QPointF s = c.at(b.X - m.REF_X, b.Y - m.REF_Y);
        // DB is a diameter, so a bar of 32 gets the pixel length of 16 as its radius and grows
        // with the zoom.
        const double r = pixelLength(m, b.DB / 2);
        setPen(c.p, rgb(255, 0, 255));
        c.p.setBrush(rgb(255, 0, 255));
        c.circle(s, r);
        if (m.DISPLAY_FLAGS[5]) {
            // The label sits on a yellow patch below and right of the bar.
            c.p.setPen(Qt::black);
            c.p.setBackgroundMode(Qt::OpaqueMode);
            // The large rectangle only gives the text room; it is anchored at the top left corner,
            // one radius right of and below the bar's centre.
            c.p.drawText(QRectF(s.x() + r, s.y() + r, 1000, 1000), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(Format("%0.0F", {b.DB})));
            // Must be switched back: in opaque mode the gaps of the dotted line drawn later by
            // DRAW_REBAR_POLYLINE would be filled with yellow.
            c.p.setBackgroundMode(Qt::TransparentMode);
        }
    }
}

void DRAW_REBAR_FIBER(const Canvas& c, bool stale)
{
    setPen(c.p, stale ? rgb(205, 205, 205) : QColor(Qt::black));
    c.p.setBrush(stale ? rgb(255, 210, 210) : rgb(255, 0, 0));
    // Uses the diameter stored in the fiber, not the bar's, so an outdated mesh shows the sizes it
    // was made with.
    for (const TFIB& f : c.m.FIBS)
        if (f.SHAPE == SHAPE_CIRCLE)
            c.circle(c.at(f.X, f.Y), pixelLength(c.m, f.DB / 2));
}

void drawOutline(const Canvas& c, const TPOLYSHAPE& poly, double ox, double oy)
{
    // An outline without points draws nothing. Otherwise NPOINT, and not the size of PT, says how
    // many points count, and drawPolygon joins the last one to the first.
    if (poly.NPOINT <= 0)
        return;
    std::vector<QPointF> pts;
    pts.reserve(static_cast<std::size_t>(poly.NPOINT));
    for (int i = 0; i < poly.NPOINT; ++i) {
        const TPOS& q = poly.PT[static_cast<std::size_t>(i)];
        pts.push_back(c.at(q.X - ox, q.Y - oy));
    }
    c.p.drawPolygon(pts.data(), static_cast<int>(pts.size()));
}

void DRAW_POLYLINE(const Canvas& c)
{
    setPen(c.p, Qt::black, 2);
    c.p.setBrush(Qt::NoBrush);
    drawOutline(c, c.m.CONC_POLY, c.m.REF_X, c.m.REF_Y);
}

void DRAW_sTEEL_POLYLINE(const Canvas& c)
{
    const SectionModel& m = c.m;
    const bool concrete = m.CONC_POLY.NPOINT > 0;
    // Steel is placed relative to the concrete's centre when there is concrete, and relative to
    // its own centre in a section of steel alone.
    const double ox = concrete ? m.CONC_POLY.CX : m.STEEL_CX;
    const double oy = concrete ? m.CONC_POLY.CY : m.STEEL_CY;
    setPen(c.p, rgb(0, 0, 255), 2);
    c.p.setBrush(Qt::NoBrush);
    for (const TPOLYSHAPE& poly : m.STEEL_POLY)
        drawOutline(c, poly, ox, oy);
}

void DRAW_REBAR_POLYLINE(const Canvas& c)
{
    setPen(c.p, rgb(255, 0, 0), 1, Qt::DotLine);
    c.p.setBrush(Qt::NoBrush);
    drawOutline(c, c.m.REBAR_POLY, c.m.REF_X, c.m.REF_Y);
    setPen(c.p, rgb(255, 0, 0));
}

void DRAW_SEL_FIBER(const Canvas& c)
{
    const SectionModel& m = c.m;
    setPen(c.p, rgb(0, 0, 255));
    c.p.setBrush(rgb(0, 0, 255));
    // Selection entries and bar numbers count from 1.
    for (int i = 1; i <= m.NSEL(); ++i) {
        const int b = m.SEL[i];
        // An entry that names no existing bar is passed over: with 8 bars, both 0 and 9 are
        // skipped instead of being read from BARS.
        if (b < 1 || b > m.NBAR())
            continue;
        // The radius is 4 pixels at any zoom, so a selected bar stays visible when the section is
        // drawn small.
        c.circle(c.at(m.BARS[b].X - m.REF_X, m.BARS[b].Y - m.REF_Y), 4);
    }
}

void DRAW_CENTER(const Canvas& c)
{
    setPen(c.p, rgb(255, 0, 0));
    // The origin here is the point REF_X, REF_Y of the entered coordinates, since bars and the
    // concrete outline are shifted by it. The arms are 10 pixels long at any zoom.
    const QPointF o = c.at(0, 0);
    c.p.drawLine(QPointF(o.x() - 10, o.y()), QPointF(o.x() + 10, o.y()));
    c.p.drawLine(QPointF(o.x(), o.y() - 10), QPointF(o.x(), o.y() + 10));
}

}  // namespace

void DRAW_STRU(QPainter& painter, const SectionModel& model, int W, int H)
{
    // The layers change pen, brush, font and background freely; save and restore give the caller's
    // painter back as it was.
    painter.save();
    const Canvas c{painter, model, W, H};
    const bool stale = meshState(model) == MeshState::OutOfDate;
    DRAW_BLANK(c);
    if (model.NFIB() > 0)
        DRAW_FIBER(c, stale);
    // Fibers of bars that have changed since go under the bars as they are.
    if (model.DISPLAY_FLAGS[3] && stale)
        DRAW_REBAR_FIBER(c, stale);
    if (model.DISPLAY_FLAGS[2])
        DRAW_BARS(c);
    // With a current mesh the circular fibers go over the bars instead, so they are what is seen
    // when both flags are on.
    if (model.DISPLAY_FLAGS[3] && !stale)
        DRAW_REBAR_FIBER(c, stale);
    if (model.DISPLAY_FLAGS[1]) {
        DRAW_POLYLINE(c);
        DRAW_sTEEL_POLYLINE(c);
        DRAW_REBAR_POLYLINE(c);
    }
    // Not tied to a display flag, and drawn after the outlines so that the selection marks stay on
    // top of them.
    DRAW_SEL_FIBER(c);
    // "Section Center" switches the cross off.
    if (model.DISPLAY_FLAGS[6])
        DRAW_CENTER(c);
    painter.restore();
}

}  // namespace velt
