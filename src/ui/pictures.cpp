/*
 * Draws the splash picture, the logo and the stress-strain sketch of the material dialog. The
 * splash builds a real section model, meshes it with the same functions the model code offers, and
 * draws its fibres, bars and outlines. The logo and the sketch use fixed coordinates and no model.
 * The three public functions each paint on a pixmap of their own and keep nothing between calls.
 */
#include "ui/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "view/view_fit.h"
#include "mesh/fiber_mesh.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"
#include "model/section_model.h"

namespace velt {

namespace {

// A small composite column, meshed, for the splash.
SectionModel splashSection()
{
    SectionModel m = FormCreate();
    // Takes two opposite corners and stores the four points counter-clockwise, with y pointing up.
    auto rect = [](double x0, double y0, double x1, double y1) {
        TPOLYSHAPE p;
        p.setNPoint(4);
        p.PT[0] = {x0, y0};
        p.PT[1] = {x1, y0};
        p.PT[2] = {x1, y1};
        p.PT[3] = {x0, y1};
        return p;
    };
    // A square of 600 centred on the origin; drawSectionPicture divides by this 600, so the two
    // numbers belong together.
    m.CONC_POLY = rect(-300, -300, 300, 300);
    TPOLYSHAPE beam;
    // The points run once round an I-shape 200 wide and 300 high, with flanges 25 thick and a web
    // 24 wide (x from -12 to 12).
    const TPOS pts[] = {{-100, -150}, {100, -150}, {100, -125}, {12, -125}, {12, 125},   {100, 125},
                        {100, 150},   {-100, 150}, {-100, 125}, {-12, 125}, {-12, -125}, {-100, -125}};
    beam.setNPoint(12);
    for (int i = 0; i < 12; ++i)
        beam.PT[static_cast<std::size_t>(i)] = pts[i];
    m.STEEL_POLY.append(beam);
    // Sixteen bars on the perimeter of a 5 × 5 grid.
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            if (std::abs(i) == 2 || std::abs(j) == 2)
                ADD_SINGLE_REBAR(m, 120.0 * i, 120.0 * j, 32);
    try {
        recomputeGeometry(m);
        meshSection(m, "45", {});
        fitView(m, 250, 250);
    } catch (const std::exception&) {
        // The picture then shows the outline alone.
    }
    return m;
}

void drawSectionPicture(QPainter& p, const QRectF& box)
{
    const SectionModel m = splashSection();
    // The section takes 86 % of the shorter side: a box of 300 gives 300 · 0.86 / 600 = 0.43
    // pixels per unit, so the square is drawn 258 wide.
    const double scale = std::min(box.width(), box.height()) * 0.86 / 600.0;
    // Puts the origin at the middle of the box and subtracts y, because screen coordinates grow
    // downwards.
    auto at = [&](double x, double y) { return QPointF(box.center().x() + x * scale, box.center().y() - y * scale); };
    p.setPen(QPen(QColor(205, 205, 205), 0.6));
    // Fibres are painted first, so that bars and outlines lie on top. Their corners go in without
    // the REF_X and REF_Y shift used below, so they are taken as already relative to that point.
    for (const TFIB& f : m.FIBS) {
        if (f.SHAPE != SHAPE_TRIANGLE)
            continue;
        p.setBrush(f.TY == FIB_STEEL ? QColor(0, 220, 255) : QColor(246, 246, 246));
        const QPointF tri[3] = {at(f.POS[0].X, f.POS[0].Y), at(f.POS[1].X, f.POS[1].Y), at(f.POS[2].X, f.POS[2].Y)};
        p.drawPolygon(tri, 3);
    }
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(QColor(255, 0, 0));
    for (const TBAR& b : m.BARS)
        p.drawEllipse(at(b.X - m.REF_X, b.Y - m.REF_Y), b.DB / 2 * scale, b.DB / 2 * scale);
    // With the red brush still set, the outline would be filled and hide the mesh and the bars.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    QPolygonF outline;
    for (int i = 0; i < m.CONC_POLY.NPOINT; ++i)
        outline << at(m.CONC_POLY.PT[static_cast<std::size_t>(i)].X - m.REF_X,
                      m.CONC_POLY.PT[static_cast<std::size_t>(i)].Y - m.REF_Y);
    p.drawPolygon(outline);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    for (const TPOLYSHAPE& s : m.STEEL_POLY) {
        QPolygonF poly;
        for (int i = 0; i < s.NPOINT; ++i)
            poly << at(s.PT[static_cast<std::size_t>(i)].X - m.REF_X, s.PT[static_cast<std::size_t>(i)].Y - m.REF_Y);
        p.drawPolygon(poly);
    }
}

QFont font(const char* family, int pixels, bool bold = false)
{
    QFont f(family);
    // Sizes are in pixels and not points, so the text fits the fixed pixel rectangles whatever the
    // screen's resolution.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace

QPixmap splashPicture(QSize size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(18, 38, 78));
    sky.setColorAt(1, QColor(40, 90, 160));
    // Covers the whole pixmap, which starts with undefined content.
    p.fillRect(pixmap.rect(), sky);

    // The card is a square with a margin of 20 at the top, right and bottom: a height of 300 gives
    // a side of 260, starting at x = width - 280.
    const int card = size.height() - 40;
    const QRectF cardRect(size.width() - card - 20, 20, card, card);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(cardRect, 8, 8);
    drawSectionPicture(p, cardRect.adjusted(6, 6, -6, -6));

    p.setPen(Qt::white);
    p.setFont(font("Liberation Sans", 46, true));
    p.drawText(QRectF(32, 38, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, "VELT Section");
    p.setFont(font("Liberation Sans", 20));
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRectF(34, 98, 400, 30), Qt::AlignLeft | Qt::AlignVCenter, "v1.0  (2021-11-24)");
    p.setFont(font("Liberation Sans", 14));
    p.setPen(Qt::white);
    p.drawText(QRectF(34, 150, 380, 50), Qt::AlignLeft | Qt::TextWordWrap,
               "Fiber-section analysis of reinforced-concrete, steel and composite columns and beams");
    p.setFont(font("Liberation Sans", 12));
    p.setPen(QColor(200, 220, 255));
    // Measured from the bottom edge, unlike the texts above, so this line follows the height of
    // the picture.
    p.drawText(QRectF(34, size.height() - 50, 380, 24), Qt::AlignLeft | Qt::AlignVCenter,
               "P-M  ·  Mx-My  ·  M-Phi  ·  P-M-M surface  ·  HK-COP-2013");
    return pixmap;
}

QPixmap aboutLogo(int size)
{
    QPixmap pixmap(size, size);
    // Keeps the area outside the rounded corners see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn on a 100 by 100 grid. A size of 50 halves all of it, pen widths
    // included.
    p.scale(size / 100.0, size / 100.0);
    QLinearGradient g(0, 0, 100, 100);
    g.setColorAt(0, QColor(18, 38, 78));
    g.setColorAt(1, QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 14, 14);
    // A section with its bars and one mesh triangle.
    p.setBrush(QColor(245, 245, 245));
    p.setPen(QPen(Qt::black, 2.5));
    p.drawRect(QRectF(20, 20, 60, 60));
    // The mesh lines come after the filled square, which would otherwise cover them.
    p.setPen(QPen(QColor(190, 190, 190), 1));
    p.drawLine(QPointF(20, 80), QPointF(80, 20));
    p.drawLine(QPointF(50, 20), QPointF(50, 80));
    p.drawLine(QPointF(20, 50), QPointF(80, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 220));
    // The bar centres lie 10 inside the square from 20 to 80, so a radius of 4.5 keeps the dots
    // clear of its frame.
    for (QPointF c : {QPointF(30, 30), QPointF(70, 30), QPointF(70, 70), QPointF(30, 70), QPointF(50, 30),
                      QPointF(50, 70), QPointF(30, 50), QPointF(70, 50)})
        p.drawEllipse(c, 4.5, 4.5);
    p.setPen(QPen(QColor(255, 60, 60), 2));
    p.drawLine(QPointF(42, 50), QPointF(58, 50));
    p.drawLine(QPointF(50, 42), QPointF(50, 58));
    return pixmap;
}

QPixmap materialSketch(bool concrete, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double w = size.width(), h = size.height();
    // The margins leave room for the labels: 34 on the left for the stress names and 30 at the
    // bottom for the strain names.
    const double x0 = 34, y0 = h - 30, x1 = w - 14, y1 = 16;
    // Maps fractions of the axes to pixels. For a pixmap of 210 by 210 the axes run from x = 34 to
    // 196 and from y = 180 up to 16, so pt(0.5, 0.5) is (115, 98).
    auto pt = [&](double u, double v) { return QPointF(x0 + u * (x1 - x0), y0 - v * (y0 - y1)); };

    p.setFont(font("Liberation Sans", 12));
    p.setPen(QPen(Qt::black, 1.2));
    p.drawLine(QPointF(x0, y0), QPointF(x1, y0));
    p.drawLine(QPointF(x0, y0), QPointF(x0, y1));
    p.drawText(QRectF(x1 - 20, y0 - 20, 20, 18), Qt::AlignRight | Qt::AlignBottom, "ε");
    p.drawText(QRectF(2, y1 - 14, 30, 20), Qt::AlignLeft | Qt::AlignTop, "σ");

    QPainterPath curve;
    curve.moveTo(pt(0, 0));
    QPen dash(QColor(120, 120, 120), 1, Qt::DashLine);
    QPen line(concrete ? QColor(90, 90, 90) : QColor(0, 0, 220), 2.2);
    // The break points in both branches are fixed fractions of the axes, not values of a grade, so
    // the sketch shows the shape of the law and looks the same for every grade.
    if (concrete) {
        // Parabola up to eps_0, then constant up to eps_cu.
        const double e0 = 0.55, top = 0.8;
        // Starts at 1 because the path already stands at the origin. Halfway, r = 0.5 gives 0.8 ·
        // 0.75 = 0.6; at i = 40, r = 1 gives 0.8 with zero slope, so the curve runs into the flat
        // part without a kink.
        for (int i = 1; i <= 40; ++i) {
            const double u = e0 * i / 40.0, r = u / e0;
            curve.lineTo(pt(u, top * (2 * r - r * r)));
        }
        curve.lineTo(pt(0.85, top));
        p.setPen(line);
        p.drawPath(curve);
        p.setPen(dash);
        // Dashed guides lead from the two ends of the flat part down to the strain axis, and from
        // its start across to the stress axis, where the labels stand.
        p.drawLine(pt(e0, 0), pt(e0, top));
        p.drawLine(pt(0.85, 0), pt(0.85, top));
        p.drawLine(pt(0, top), pt(e0, top));
        p.setPen(Qt::black);
        // The label box is 20 high and begins 10 above the level, which centres the text on the
        // dashed line.
        p.drawText(QRectF(2, pt(0, top).y() - 10, 30, 20), Qt::AlignRight | Qt::AlignVCenter, "fc");
        p.drawText(QRectF(pt(e0, 0).x() - 20, y0 + 4, 40, 20), Qt::AlignHCenter | Qt::AlignTop, "ε0");
        p.drawText(QRectF(pt(0.85, 0).x() - 20, y0 + 4, 40, 20), Qt::AlignHCenter | Qt::AlignTop, "εcu");
    } else {
        // Two straight pieces: a rise to the yield point at (0.3, 0.7), then a flat line to 0.95.
        const double ey = 0.3, top = 0.7;
        curve.lineTo(pt(ey, top));
        curve.lineTo(pt(0.95, top));
        p.setPen(line);
        p.drawPath(curve);
        p.setPen(dash);
        p.drawLine(pt(ey, 0), pt(ey, top));
        p.drawLine(pt(0, top), pt(ey, top));
        p.setPen(Qt::black);
        p.drawText(QRectF(2, pt(0, top).y() - 10, 30, 20), Qt::AlignRight | Qt::AlignVCenter, "fy");
        p.drawText(QRectF(pt(ey, 0).x() - 20, y0 + 4, 40, 20), Qt::AlignHCenter | Qt::AlignTop, "εy");
        // Placed at the middle of the rising piece, (0.15, 0.35), and 10 pixels to the right, so
        // that the name of the slope stands beside the line and not on it.
        p.drawText(QRectF(pt(ey / 2, top / 2).x() + 10, pt(ey / 2, top / 2).y(), 40, 20), Qt::AlignLeft | Qt::AlignTop,
                   "Es");
    }
    return pixmap;
}

}  // namespace velt
