/*
 * Draws a generated section into a rectangle, either as a dimensioned sketch or as a composite
 * preview, and offers both in a widget that repaints whichever was shown last. Both drawings take
 * the same path: the extent of outline, steel and bars is measured, a mapping from millimetres to
 * pixels is fitted to it, and regions and then bars are painted through that mapping. The sketch
 * first sets margins aside for dimension lines and letters, so its scale depends on the marks as
 * well as on the shape. The widget keeps its own copies of what it is given and draws only in its
 * paint event.
 */
#include "ui/section_sketch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace velt {

namespace {

const QColor concreteFill(226, 226, 222);
const QColor steelFill(168, 194, 228);
const QColor steelPen(25, 60, 140);
const QColor barColour(210, 0, 0);
const QColor dimensionColour(20, 80, 150);

constexpr double arrowLength = 7;
constexpr double arrowHalfWidth = 2.5;
constexpr double dimensionGap = 12;  // from the shape to a dimension line outside it

// A bounding box that starts empty. The zeros mean nothing until `any` is set, which tells an
// empty box from one holding just the origin.
struct Extent {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    // Takes in a circle of radius r, or a point when r is 0. The first call replaces the zeros
    // instead of joining them; otherwise a shape from x = 200 to 500 would get a box from 0 to 500
    // and be drawn too small and off centre.
    void add(double x, double y, double r = 0)
    {
        if (!any) {
            xmin = x - r, xmax = x + r, ymin = y - r, ymax = y + r;
            any = true;
            return;
        }
        xmin = std::min(xmin, x - r);
        xmax = std::max(xmax, x + r);
        ymin = std::min(ymin, y - r);
        ymax = std::max(ymax, y + r);
    }
};

// Bars count with their radius, so one of diameter 20 at x = 100 reaches to 110. The rebar line is
// not measured and has no influence on the scale.
Extent extentOf(const GeneratedSection& s)
{
    Extent e;
    for (const TPOLYSHAPE* p : {&s.outline, &s.steel})
        for (int i = 0; i < p->NPOINT; ++i)
            e.add(p->PT[static_cast<std::size_t>(i)].X, p->PT[static_cast<std::size_t>(i)].Y);
    for (const TBAR& b : s.bars)
        e.add(b.X, b.Y, b.DB / 2);
    return e;
}

// Model millimetres to picture pixels, y upwards as in the section view.
struct Mapping {
    double scale = 1;
    double mx = 0, my = 0;  // model point at the centre
    QPointF centre;
    // The y term is subtracted because pixel rows grow downwards: with scale 0.5 and my = 300, a
    // point at Y = 500 lands 100 pixels above the centre.
    QPointF operator()(const TPOS& p) const
    {
        return {centre.x() + (p.X - mx) * scale, centre.y() - (p.Y - my) * scale};
    }
};

// The tighter direction sets the scale, which keeps the proportions: a 400 × 800 shape in an area
// of 300 × 200 gets min(0.75, 0.25) = 0.25 and is drawn 100 wide and 200 high.
Mapping fit(const Extent& e, const QRectF& area)
{
    Mapping m;
    // The floor avoids a division by zero for a box without width or height; if just one of them
    // is missing, the other sets the scale.
    const double w = std::max(e.xmax - e.xmin, 1e-9), h = std::max(e.ymax - e.ymin, 1e-9);
    m.scale = std::min(area.width() / w, area.height() / h);
    m.mx = (e.xmin + e.xmax) / 2;
    m.my = (e.ymin + e.ymax) / 2;
    m.centre = area.center();
    return m;
}

// The polygon's region as a path. Hollow shapes reach their hole through a
// zero-width cut; simplifying the path drops the cut so that only the real
// boundaries are stroked.
QPainterPath regionPath(const TPOLYSHAPE& poly, const Mapping& map)
{
    QPolygonF points;
    for (int i = 0; i < poly.NPOINT; ++i)
        points << map(poly.PT[static_cast<std::size_t>(i)]);
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path.simplified();
}

// Fewer than three points enclose no area, so callers can pass an outline or steel shape that is
// absent without asking first.
void drawRegion(QPainter& p, const TPOLYSHAPE& poly, const Mapping& map, const QPen& pen, const QBrush& brush)
{
    if (poly.NPOINT < 3)
        return;
    p.setPen(pen);
    p.setBrush(brush);
    p.drawPath(regionPath(poly, map));
}

// Bars stay visible at small scales: a 16 mm bar at 0.1 pixels per millimetre would have a radius
// of 0.8, but gets 1.5 in the sketch and 3 in the preview.
void drawBars(QPainter& p, const std::vector<TBAR>& bars, const Mapping& map, double minimumRadius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(barColour);
    for (const TBAR& b : bars) {
        const double r = std::max(minimumRadius, b.DB / 2 * map.scale);
        p.drawEllipse(map({b.X, b.Y}), r, r);
    }
}

// The size is in pixels, not points, to stay in proportion with the margins and arrows, which are
// in pixels too. Fractions are cut off.
QFont sketchFont(double pixelSize, bool italic)
{
    QFont f("Liberation Sans");
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setItalic(italic);
    return f;
}

// An arrowhead with its tip at `tip`, pointing along `direction` (unit).
void drawArrow(QPainter& p, QPointF tip, QPointF direction)
{
    const QPointF back = tip - direction * arrowLength;
    // The direction turned by 90 degrees spans the base of the head, 5 pixels wide in all. A
    // direction not of length 1 would stretch the head; its fill is the brush the caller has set.
    const QPointF side(-direction.y() * arrowHalfWidth, direction.x() * arrowHalfWidth);
    p.drawPolygon(QPolygonF() << tip << back + side << back - side);
}

// A dimension line from a to b with arrowheads on the points; a line too
// short for two heads gets them outside, pointing in. Returns how far the
// heads reach beyond the ends.
double drawDimensionLine(QPainter& p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // Coinciding ends give no direction to divide out, so nothing is drawn and nothing overhangs.
    if (length < 1e-6)
        return 0;
    const QPointF u = d / length;
    p.drawLine(a, b);
    // Two heads of 7 pixels and a gap of 2: from a length of 16 on, they fit between the ends.
    if (length >= 2 * arrowLength + 2) {
        drawArrow(p, a, -u);
        drawArrow(p, b, u);
        return 0;
    }
    // The tips still touch a and b, but the heads sit on tails of 12 pixels outside: ends at 100
    // and 110 give a drawing from 88 to 122.
    const double tail = arrowLength + 5;
    p.drawLine(a, a - u * tail);
    p.drawLine(b, b + u * tail);
    drawArrow(p, a, u);
    drawArrow(p, b, -u);
    return tail;
}

// The letter of a dimension on a light box, so that it stays legible over
// the shape.
void drawLabel(QPainter& p, const QRectF& box, const QString& text)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(box.adjusted(-1.5, 0, 1.5, 0), 2, 2);
    p.setPen(dimensionColour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

// Here top is the smaller number, since pixels count downwards, the reverse of ymax in Extent.
struct Bounds {
    double left, right, top, bottom;  // the shape's extent in pixels
};

// A level above 0 puts the dimension line beside the whole shape, otherwise it runs through the
// measured feature. Letters are measured with the painter's current font, which therefore has to
// be set beforehand and be the one the margins were worked out with.
void drawMark(QPainter& p, const DimensionMark& m, const Mapping& map, const Bounds& shape)
{
    const QFontMetricsF fm(p.font());
    const QString text = QString::fromStdString(m.symbol);
    const QSizeF size(fm.horizontalAdvance(text) + 2, fm.height());
    QPointF a = map(m.from), b = map(m.to);
    p.setPen(QPen(dimensionColour, 1));
    p.setBrush(dimensionColour);

    if (m.level > 0) {
        // Extension lines from the points out to a dimension line beside
        // the shape, and the letter beyond it.
        const bool vertical = m.side == MarkSide::Left || m.side == MarkSide::Right;
        QPointF la, lb;
        QRectF box;
        if (vertical) {
            const double sign = m.side == MarkSide::Left ? -1 : 1;
            // The sign points away from the shape, so one set of formulas serves both sides: a
            // right edge at 300 puts the line at x = 312, a left edge at 100 puts it at 88.
            const double x = (sign < 0 ? shape.left : shape.right) + sign * dimensionGap;
            p.drawLine(QPointF(a.x() + 2 * sign, a.y()), QPointF(x + 3 * sign, a.y()));
            p.drawLine(QPointF(b.x() + 2 * sign, b.y()), QPointF(x + 3 * sign, b.y()));
            // Each end keeps only its height and takes the line's x, so that the line measures the
            // vertical distance even between points at different x.
            la = {x, a.y()};
            lb = {x, b.y()};
            const double cy = (a.y() + b.y()) / 2;
            box = QRectF(sign < 0 ? x - 3 - size.width() : x + 3, cy - size.height() / 2, size.width(), size.height());
        } else {
            const double sign = m.side == MarkSide::Above ? -1 : 1;
            const double y = (sign < 0 ? shape.top : shape.bottom) + sign * dimensionGap;
            p.drawLine(QPointF(a.x(), a.y() + 2 * sign), QPointF(a.x(), y + 3 * sign));
            p.drawLine(QPointF(b.x(), b.y() + 2 * sign), QPointF(b.x(), y + 3 * sign));
            la = {a.x(), y};
            lb = {b.x(), y};
            const double cx = (a.x() + b.x()) / 2;
            box = QRectF(cx - size.width() / 2, sign < 0 ? y - 1 - size.height() : y + 1, size.width(), size.height());
        }
        drawDimensionLine(p, la, lb);
        drawLabel(p, box, text);
        return;
    }

    // Drawn through the feature itself, the letter on the mark's side.
    const double reach = drawDimensionLine(p, a, b);
    // A short line's heads overhang along the line, so only its main direction adds the reach to
    // the letter's distance. An exact diagonal counts as horizontal.
    const bool horizontal = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
    const double reachX = horizontal ? reach : 0, reachY = horizontal ? 0 : reach;
    const QPointF mid = (a + b) / 2;
    QRectF box;
    // A horizontal line from x = 100 to 110 has a reach of 12, so a letter on its right starts at
    // 110 + 12 + 3 = 125, clear of the arrowhead.
    switch (m.side) {
    case MarkSide::Right:
        box = QRectF(std::max(a.x(), b.x()) + reachX + 3, mid.y() - size.height() / 2, size.width(), size.height());
        break;
    case MarkSide::Left:
        box = QRectF(std::min(a.x(), b.x()) - reachX - 3 - size.width(), mid.y() - size.height() / 2, size.width(),
                     size.height());
        break;
    case MarkSide::Above:
        box = QRectF(mid.x() - size.width() / 2, std::min(a.y(), b.y()) - reachY - 2 - size.height(), size.width(),
                     size.height());
        break;
    case MarkSide::Below:
        box = QRectF(mid.x() - size.width() / 2, std::max(a.y(), b.y()) + reachY + 2, size.width(), size.height());
        break;
    }
    drawLabel(p, box, text);
}

}  // namespace

void drawSectionSketch(QPainter& painter, const QRectF& target, const GeneratedSection& section,
                       const std::vector<DimensionMark>& marks, const QString& note)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(Qt::NoBrush);
    // The outline of a rectangle runs one pixel past its width and height; the adjustment keeps
    // the right and bottom edges inside the target.
    painter.drawRect(target.adjusted(0, 0, -1, -1));

    const QFont letters = sketchFont(13, true);
    const QFont small = sketchFont(10, false);
    const QFontMetricsF fm(letters);
    QRectF area = target.adjusted(6, 6, -6, -6);
    if (!note.isEmpty())
        area.setBottom(area.bottom() - QFontMetricsF(small).height() * 2);

    // Room for the dimension lines and letters on each side that has them.
    double left = 0, right = 0, top = 0, bottom = 0;
    for (const DimensionMark& m : marks) {
        if (m.level == 0)
            continue;
        const double w = fm.horizontalAdvance(QString::fromStdString(m.symbol)) + 8;
        const double h = fm.height() + 4;
        // The largest need counts, not the sum, because marks on one side share the same distance
        // from the shape.
        switch (m.side) {
        case MarkSide::Left:
            left = std::max(left, dimensionGap + w);
            break;
        case MarkSide::Right:
            right = std::max(right, dimensionGap + w);
            break;
        case MarkSide::Above:
            top = std::max(top, dimensionGap + h);
            break;
        case MarkSide::Below:
            bottom = std::max(bottom, dimensionGap + h);
            break;
        }
    }
    // Letters drawn beside a feature, and the arrows of a short dimension
    // drawn through one, may stand just outside the shape.
    const double beside = fm.horizontalAdvance("d1") + 12;
    // These are minimums, not additions: left, top and bottom get at least 14 pixels, and a side
    // that already claims more for a dimension line keeps its figure.
    left = std::max(left, arrowLength + 7);
    right = std::max(right, beside);
    top = std::max(top, arrowLength + 7);
    bottom = std::max(bottom, arrowLength + 7);
    area.adjust(left, top, -right, -bottom);

    const Extent e = extentOf(section);
    // Margins can use up a small target, and a negative width would give a negative scale and turn
    // the shape over. Frame and note are drawn all the same.
    if (e.any && area.width() > 4 && area.height() > 4) {
        const Mapping map = fit(e, area);
        drawRegion(painter, section.outline, map, QPen(Qt::black, 1.3), concreteFill);
        drawRegion(painter, section.steel, map, QPen(steelPen, 1.3), steelFill);
        if (section.rebarLine.NPOINT > 1) {
            QPolygonF line;
            for (int i = 0; i < section.rebarLine.NPOINT; ++i)
                line << map(section.rebarLine.PT[static_cast<std::size_t>(i)]);
            painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(line);
        }
        drawBars(painter, section.bars, map, 1.5);

        // The lower left model corner supplies left and bottom in pixels, the upper right one
        // right and top.
        const QPointF lowLeft = map({e.xmin, e.ymin}), highRight = map({e.xmax, e.ymax});
        const Bounds shape{lowLeft.x(), highRight.x(), highRight.y(), lowLeft.y()};
        painter.setFont(letters);
        for (const DimensionMark& m : marks)
            drawMark(painter, m, map, shape);
    }
    if (!note.isEmpty()) {
        painter.setFont(small);
        painter.setPen(QColor(150, 40, 0));
        // The area's bottom was raised by the margin for dimension lines; adding the margin back
        // puts the note below those lines.
        const QRectF box(target.left() + 5, area.bottom() + bottom + 2, target.width() - 10,
                         target.bottom() - area.bottom() - bottom - 4);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, note);
    }
    painter.restore();
}

void drawCompositePreview(QPainter& painter, const QRectF& target, const GeneratedSection& section,
                          const QString& caption)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards centres the pen on the outermost pixels, so that antialiasing does not
    // blur the frame over two rows.
    painter.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));

    const Extent e = extentOf(section);
    if (e.any) {
        const double w = target.width() * 0.7, h = target.height() * 0.7;
        const Mapping map = fit(e, QRectF(target.center().x() - w / 2, target.center().y() - h / 2, w, h));
        drawRegion(painter, section.outline, map, QPen(Qt::black, 2), QColor(242, 242, 240));
        // The fill is mostly transparent, which keeps concrete edges beneath the steel visible.
        drawRegion(painter, section.steel, map, QPen(QColor(0, 0, 255), 2), QColor(0, 0, 255, 45));
        drawBars(painter, section.bars, map, 3);
    }
    if (!caption.isEmpty()) {
        painter.setFont(sketchFont(13, false));
        painter.setPen(Qt::black);
        painter.drawText(target.adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, caption);
    }
    painter.restore();
}

// Qt then skips clearing the background. That holds because both drawings begin by filling the
// whole rectangle; gaps would show old pixels.
SectionSketch::SectionSketch(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void SectionSketch::showSketch(const GeneratedSection& section, std::vector<DimensionMark> marks, const QString& note)
{
    preview_ = false;
    section_ = section;
    marks_ = std::move(marks);
    note_ = note;
    update();
}

// The caption shares note_ with the sketch's note, so note() returns whichever was given last.
void SectionSketch::showPreview(const GeneratedSection& section, const QString& caption)
{
    preview_ = true;
    section_ = section;
    marks_.clear();
    note_ = caption;
    update();
}

void SectionSketch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (preview_)
        drawCompositePreview(p, rect(), section_, note_);
    else
        drawSectionSketch(p, rect(), section_, marks_, note_);
}

}  // namespace velt
