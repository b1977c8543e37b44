/*
 * Paints a fixed sketch: a shaded square with axes and an angle arc on the left, six lines of text
 * on the right. Coordinates are literals in a 250 by 100 space that one translation centres in the
 * given rectangle, so nothing scales with it. Later strokes cover earlier ones, so the shading
 * comes before the outline and axes.
 */
#include "draw/moment_axes.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace velt {

namespace {

const QColor kInk(0, 0, 0), kAxis(90, 90, 90), kMx(200, 40, 40), kMy(30, 80, 200), kAngle(0, 130, 60);

// Fills a triangle with the painter's current pen and brush, so callers set both first. Coinciding
// points give no direction and would divide by zero, so they draw nothing.
void arrowHead(QPainter& p, QPointF tip, QPointF from, double size)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    // u runs along the arrow and n across it: at size 7 the base lies 7 behind the tip and is 6.3
    // wide.
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawPolygon(QPolygonF({tip, tip - u * size + n * size * 0.45, tip - u * size - n * size * 0.45}));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 1.2));
    p.setBrush(colour);
    p.drawLine(from, to);
    arrowHead(p, to, from, 7);
}

}  // namespace

void drawMomentAxes(QPainter& p, const QRect& rect)
{
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Centred in a larger rectangle.
    const QPointF origin(rect.left() + (rect.width() - MOMENT_AXES_SIZE.width()) / 2.0,
                         rect.top() + (rect.height() - MOMENT_AXES_SIZE.height()) / 2.0);
    // Comes after the clip and fill, which use the caller's coordinates. A 350 wide rectangle
    // shifts the sketch by 50; a narrower one shifts it negatively and the clip trims both sides.
    p.translate(origin);

    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    p.setFont(font);

    // The section: a square about the reference point, its +x side
    // compressed by a positive Mx, its +y side by a positive My.
    const QPointF c(52, 53);
    const double h = 30;
    const QRectF square(c.x() - h, c.y() - h, 2 * h, 2 * h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kMx.red(), kMx.green(), kMx.blue(), 60));
    p.drawRect(QRectF(square.right() - 7, square.top(), 7, square.height()));
    p.setBrush(QColor(kMy.red(), kMy.green(), kMy.blue(), 60));
    // Pixel y grows downwards, so the +y side is the top strip.
    p.drawRect(QRectF(square.left(), square.top(), square.width(), 7));
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(square);

    // The axes.
    arrow(p, QPointF(c.x() - h - 8, c.y()), QPointF(c.x() + h + 18, c.y()), kAxis);
    arrow(p, QPointF(c.x(), c.y() + h + 8), QPointF(c.x(), c.y() - h - 16), kAxis);
    p.setPen(kInk);
    p.drawText(QPointF(c.x() + h + 10, c.y() + 14), QStringLiteral("X"));
    p.drawText(QPointF(c.x() + 5, c.y() - h - 6), QStringLiteral("Y"));

    // The moment angle: from +y towards +x.
    const double r = 19;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90);
    // Qt counts angles anticlockwise from three o'clock: starting at 90, a sweep of -55 runs
    // clockwise from +y to 35 degrees.
    arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90, -55);
    p.setPen(QPen(kAngle, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    const QPointF end = arc.currentPosition();
    // The chord from 80% of the arc to its end approximates the tangent for the arrow head.
    const QPointF before = arc.pointAtPercent(0.8);
    p.setBrush(kAngle);
    arrowHead(p, end, before, 6);
    p.drawText(QPointF(c.x() + 3, c.y() - 5), QString::fromUtf8("\u03b8"));

    // The side labels.
    p.setPen(kMx);
    p.drawText(QPointF(square.right() + 3, square.bottom()), QStringLiteral("Mx+"));
    p.setPen(kMy);
    p.drawText(QPointF(square.left() - 2, square.top() - 4), QStringLiteral("My+"));

    // What the sketch says, in words.
    const double x = 112;
    const QString lines[] = {
        QString::fromUtf8("Mx = \u03a3\u03c3A\u00b7x: about Y"),
        QString::fromUtf8("My = \u03a3\u03c3A\u00b7y: about X"),
        QStringLiteral("positive: the shaded"),
        QStringLiteral("side in compression"),
        QString::fromUtf8("\u03b8 from +y towards +x:"),
        QString::fromUtf8("Mx = M sin\u03b8, My = M cos\u03b8"),
    };
    const QColor colours[] = {kMx, kMy, kInk, kInk, kAngle, kAngle};
    for (int i = 0; i < 6; ++i) {
        p.setPen(colours[i]);
        p.drawText(QPointF(x, 15 + 15 * i), lines[i]);
    }
    p.restore();
}

}  // namespace velt
