/*
 * Small drawing helpers over QPainter that let pictures be described in whole pixels. beginPicture
 * saves the painter and shifts it by half a pixel; the text functions take that half off again, so
 * they belong between it and the caller's restore().
 */
#include "draw/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace velt::canvas {

QFont fixedFont(int points)
{
    QFont f(QStringLiteral("Courier New"));
    // The hint steers Qt to another typewriter face where the named one is missing.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(points);
    return f;
}

void setFixedFont(QPainter& p, int points) { p.setFont(fixedFont(points)); }

void setPen(QPainter& p, const QColor& c, int width, bool dotted)
{
    QPen pen(c, width, dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
}

namespace {
// Text is placed on whole pixels, not on pixel centres.
constexpr double kHalf = 0.5;
}  // namespace

void beginPicture(QPainter& p, const QRect& rect)
{
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(kHalf, kHalf);
}

void lines(QPainter& p, const QPoint* points, int count, bool joined)
{
    if (joined)
        p.drawPolyline(points, count);
    else
        p.drawLines(points, count / 2);
}

// A corner box (l, t)–(r, b) with its right and bottom edge excluded is the
// Qt rectangle whose stroke covers l … r − 1 and t … b − 1.
static QRect box(int l, int t, int r, int b) { return QRect(l, t, r - l - 1, b - t - 1); }

void rectangle(QPainter& p, int l, int t, int r, int b)
{
    // Empty or reversed boxes draw nothing.
    if (r > l && b > t)
        p.drawRect(box(l, t, r, b));
}

void ellipse(QPainter& p, int l, int t, int r, int b)
{
    if (r > l && b > t)
        p.drawEllipse(box(l, t, r, b));
}

int textWidth(const QPainter& p, const QString& s) { return p.fontMetrics().horizontalAdvance(s); }

int textHeight(const QPainter& p) { return p.fontMetrics().height(); }

void textOut(QPainter& p, int x, int y, const QString& s, bool opaque)
{
    const QFontMetrics fm = p.fontMetrics();
    if (opaque)
        p.fillRect(QRectF(x - kHalf, y - kHalf, fm.horizontalAdvance(s), fm.height()), kWhite);
    // Text is black whatever pen the caller has set, and that pen is put back.
    const QPen kept = p.pen();
    p.setPen(kBlack);
    // Qt places text by its baseline; adding the ascent makes y the top.
    p.drawText(QPointF(x - kHalf, y + fm.ascent() - kHalf), s);
    p.setPen(kept);
}

void DRAW_ROTATED_TEXT(QPainter& p, const QString& s, int x, int y, double angle, int points)
{
    const QFont kept = p.font();
    QFont f = kept;
    f.setFixedPitch(true);
    f.setPointSize(points);
    p.setFont(f);
    // Saved after the font change, so restore() undoes only pen and transform, and the caller's
    // font is set back separately.
    p.save();
    p.setPen(kBlack);
    p.translate(x - kHalf, y - kHalf);
    // Qt turns clockwise for positive angles, hence the minus sign.
    p.rotate(-angle);
    p.drawText(QPoint(0, p.fontMetrics().ascent()), s);
    p.restore();
    p.setFont(kept);
}

void noteLines(QPainter& p, int x, int y, const std::vector<std::string>& lines)
{
    const int h = textHeight(p);
    for (std::size_t i = 0; i < lines.size(); ++i)
        textOut(p, x, y + static_cast<int>(i) * h, QString::fromStdString(lines[i]), true);
}

}  // namespace velt::canvas
