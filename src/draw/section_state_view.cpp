/*
 * Draws a computed state of the section: fibers coloured by stress, with neutral axis, strain
 * labels, colour bars and notes, on a painter or as a PDF page with text. The layout, worked out
 * from the rectangle and the model, is shared by drawing and hit testing, so both agree on where a
 * point lies. Triangles are rasterised into an image together with a buffer of fiber numbers,
 * which answers what is under the cursor; lines, bars and text are painted over that image. A
 * state whose arrays do not match the model's fibers is swapped for an empty one before anything
 * reads them.
 */
#include "draw/section_state_view.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "draw/bounds.h"
#include "draw/file_output.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "model/number_text.h"

namespace velt {

namespace {

// A colour at one position of a scale. The tables list their stops by rising `at`, which the
// search in interpolate relies on.
struct Stop {
    double at;
    int r, g, b;
};

// Finds the first stop at or above t and mixes it with the one before. On the concrete scale t =
// 0.19 lies a fifth of the way from 0.15 to 0.35, which gives (254, 221, 132). The negated test at
// the start also sends a NaN to the first colour, and a t beyond the last stop gets the last
// colour.
QColor interpolate(const Stop* stops, std::size_t n, double t)
{
    if (!(t > stops[0].at))
        return QColor(stops[0].r, stops[0].g, stops[0].b);
    for (std::size_t i = 1; i < n; ++i) {
        if (t <= stops[i].at) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            const double u = (t - a.at) / (b.at - a.at);
            auto mix = [u](int p, int q) { return static_cast<int>(std::lround(p + u * (q - p))); };
            return QColor(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
        }
    }
    return QColor(stops[n - 1].r, stops[n - 1].g, stops[n - 1].b);
}

// Lightness falls monotonically from the unstressed grey to the brown of
// the strength.
constexpr Stop kConcrete[] = {{0.0, 242, 242, 242}, {0.15, 254, 227, 145}, {0.35, 254, 196, 79},
                              {0.6, 254, 153, 41},  {0.8, 217, 95, 14},    {1.0, 140, 45, 4}};
// Blue in tension, orange-brown in compression, light grey between; the two
// ends are the darkest.
constexpr Stop kSteel[] = {{-1.0, 8, 48, 107},     {-0.7, 33, 102, 172}, {-0.4, 103, 169, 207},
                           {-0.15, 209, 229, 240}, {0.0, 242, 242, 242}, {0.15, 254, 224, 182},
                           {0.4, 253, 184, 99},    {0.7, 224, 130, 20},  {1.0, 127, 59, 8}};

// Fills of fibers when there is no state to show.
const QColor kNoStateConcrete(232, 232, 232), kNoStateSteel(196, 196, 196);
const QColor kInk(0, 0, 0), kNoteRed(176, 0, 0);

// Sizes in logical pixels at k = 1.
constexpr int kMargin = 8;
constexpr int kTitleHeight = 22;
constexpr int kFooterHeight = 36;
constexpr int kLegendWidth = 128;

// Sized in pixels, not points, so that text grows with k like the rest of the layout and does not
// depend on the device's resolution.
QFont textFont(int k, int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels * k);
    f.setBold(bold);
    return f;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Reinforcing bars count as steel here, so they share the steel colour scale and its yield stress
// with the steel shapes.
bool isSteel(int TY) { return TY == FIB_STEEL || TY == FIB_REBAR; }

// The largest concrete strength and steel yield stress of the fibers: the
// ends of the two colour bars.
struct Strengths {
    double fc = 0, fy = 0;
    // Kept apart from the strengths because a colour bar is drawn when such fibers exist, even if
    // their largest strength is 0.
    bool concrete = false, steel = false;
};
Strengths strengthsOf(const SectionModel& model)
{
    Strengths s;
    for (const TFIB& f : model.FIBS) {
        if (f.TY == FIB_CONCRETE) {
            s.concrete = true;
            s.fc = std::max(s.fc, f.FC);
        } else if (isSteel(f.TY)) {
            s.steel = true;
            s.fy = std::max(s.fy, f.FY1);
        }
    }
    return s;
}

// The scales sampled finely enough that neighbouring entries differ by a
// unit of a channel at most: a fiber's fill is a look-up.
constexpr int kSamples = 4096;
// Entry i stands for the ratio i / 4096 of concrete and 2i / 4096 − 1 of steel, so steel entry
// 2048 is the unstressed grey. fiberFill must turn a stress into an index by the same rule.
struct Scales {
    std::array<QRgb, kSamples + 1> concrete, steel;
    Scales()
    {
        for (int i = 0; i <= kSamples; ++i) {
            concrete[static_cast<std::size_t>(i)] = concreteStressColour(static_cast<double>(i) / kSamples).rgb();
            steel[static_cast<std::size_t>(i)] = steelStressColour(2.0 * i / kSamples - 1).rgb();
        }
    }
};
// Built at the first call and kept from then on; the language makes the initialisation of a local
// static happen once, even with several threads.
const Scales& scales()
{
    static const Scales s;
    return s;
}

// Fill of fiber number i, counted from 1 like the entries of STRESS. A steel stress of −250 with a
// yield stress of 500 gives t = 0.25, entry 1024, which is the colour for ratio −0.5. Stresses
// beyond the strength take the end colour, and concrete in tension takes the unstressed one.
// Without a strength to divide by, the fiber gets the colour of zero stress.
QRgb fiberFill(const TFIB& f, const SectionState& s, int i, const Strengths& k)
{
    if (!s.valid)
        return (isSteel(f.TY) ? kNoStateSteel : kNoStateConcrete).rgb();
    const double sigma = s.STRESS[static_cast<std::size_t>(i)];
    auto sample = [](double t) {
        return static_cast<std::size_t>(std::lround(std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0) * kSamples));
    };
    if (isSteel(f.TY))
        return scales().steel[sample(k.fy > 0 ? (sigma / k.fy + 1) / 2 : 0.5)];
    return scales().concrete[sample(k.fc > 0 ? sigma / k.fc : 0)];
}

// The hatch over the tension side: darker lines on a light fill, lighter on
// a dark one.
QRgb hatchOf(QRgb fill)
{
    const int l = qGray(fill);
    // Moves a channel 45 % of the way to black or white in whole numbers: the unstressed 242
    // becomes 134, while the 140 in the darkest concrete brown becomes 191.
    auto toward = [](int c, int t) { return c + (t - c) * 45 / 100; };
    const int t = l > 110 ? 0 : 255;
    return qRgb(toward(qRed(fill), t), toward(qGreen(fill), t), toward(qBlue(fill), t));
}

// Device-pixel rasteriser of the fiber cells: a pixel belongs to the cell
// that holds its centre. Each row of a triangle is one span between the
// rows' crossings of its edges. A shared edge is computed the same way for
// both of its triangles (from its lower-left end), and a centre exactly on
// it goes to one side only, so neighbouring cells tile without gaps or
// overlaps.
struct Raster {
    int W = 0, H = 0;
    // Both buffers belong to the caller and hold W × H entries, row after row: px the colours, id
    // the number of the fiber that painted the pixel.
    QRgb* px = nullptr;
    int* id = nullptr;
    int period = 0;  // hatch spacing in device pixels; 0: no hatch

    struct Edge {
        double ox, oy, slope;  // the crossing of row y: ox + (y − oy)·slope
        int side;  // +1: bounds the span on the right, −1 on the left, 0 horizontal
        bool takesTies;  // a centre on the edge belongs to this triangle
        bool keepsRow;  // horizontal: its row side is inside (oriented dx·(y − oy) ≥ 0)
        double dx;
    };

    // Describes the edge from p to q. The crossing is computed from the end with the smaller y
    // (the smaller x on a level edge), because rounding would differ if the two neighbours started
    // from opposite ends, and a pixel between them could be lost or painted twice. Side, tie rule
    // and dx keep the direction p to q, which tells on which side the triangle lies.
    static Edge edge(QPointF p, QPointF q)
    {
        const double dx = q.x() - p.x(), dy = q.y() - p.y();
        // The same numbers for the edge whichever triangle it belongs to.
        const bool forward = p.y() < q.y() || (p.y() == q.y() && p.x() < q.x());
        const QPointF o = forward ? p : q, e = forward ? q : p;
        Edge g{};
        g.ox = o.x();
        g.oy = o.y();
        g.slope = e.y() != o.y() ? (e.x() - o.x()) / (e.y() - o.y()) : 0;
        g.side = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
        // Two neighbours with the same turning sense walk their shared edge in opposite
        // directions, so this is true for just one of them. On screen a triangle owns the centres
        // on its right and bottom edges, not those on its left and top ones.
        g.takesTies = dy > 0 || (dy == 0 && dx < 0);
        g.dx = dx;
        return g;
    }

    // Fills one triangle given in device pixels and records `fiber` for the pixels it covers.
    // Later triangles overwrite earlier ones.
    void triangle(QPointF a, QPointF b, QPointF c, QRgb fill, QRgb hatch, bool hatched, int fiber)
    {
        const double area = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
        // Skips triangles without area and those with a coordinate that is not finite, which could
        // not be converted to a row number below.
        if (!(area != 0) || !std::isfinite(area))
            return;
        // Brings both turning senses to a positive area. The side and tie rules of the edges hold
        // for this order alone.
        if (area < 0)
            std::swap(b, c);
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y(), b.y(), c.y()}) - 0.5)));
        const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y(), b.y(), c.y()}))));
        const double left = std::min({a.x(), b.x(), c.x()}), right = std::max({a.x(), b.x(), c.x()});
        if (y0 > y1 || right < 0 || left > W)
            return;
        const Edge e[3] = {edge(a, b), edge(b, c), edge(c, a)};
        for (int y = y0; y <= y1; ++y) {
            const double cy = y + 0.5;
            // Inside: dx·(cy − oy) − dy·(x − ox) ≥ 0 for every oriented edge.
            double lo = -1, hi = W + 1;
            // The span starts just beyond both image borders and is narrowed by each edge in turn;
            // the clipping to 0 … W − 1 follows after the rounding.
            bool loTies = true, hiTies = true, empty = false;
            for (const Edge& g : e) {
                if (g.side == 0) {
                    const double v = g.dx * (cy - g.oy);
                    // A level edge cannot bound the span, so it decides on the whole row: out if
                    // the row lies beyond it, or exactly on it without owning ties.
                    empty = empty || v < 0 || (v == 0 && !g.takesTies);
                    continue;
                }
                const double x = g.ox + (cy - g.oy) * g.slope;
                // The innermost crossing wins. Where two edges cross the row at the same x, as at
                // a corner, the tie is kept only if both of them own it.
                if (g.side > 0 && (x < hi || (x == hi && !g.takesTies))) {
                    hi = x;
                    hiTies = g.takesTies;
                } else if (g.side < 0 && (x > lo || (x == lo && !g.takesTies))) {
                    lo = x;
                    loTies = g.takesTies;
                }
            }
            if (empty || lo > hi)
                continue;
            // The pixels whose centres x + 0.5 lie within lo … hi.
            int xa = static_cast<int>(std::floor(lo - 0.5)) + 1;
            // With lo = 2.5 the strict rule starts at pixel 3, and an edge that owns ties steps
            // back to pixel 2, whose centre is exactly 2.5. The right end mirrors this, so of two
            // cells meeting at 5.5 one ends with pixel 5 and the other starts with 6.
            if (loTies && xa - 1 + 0.5 == lo)
                --xa;
            int xb = static_cast<int>(std::ceil(hi - 0.5)) - 1;
            if (hiTies && xb + 1 + 0.5 == hi)
                ++xb;
            xa = std::max(xa, 0);
            xb = std::min(xb, W - 1);
            if (xa > xb)
                continue;
            QRgb* row = px + static_cast<std::ptrdiff_t>(y) * W;
            int* ids = id + static_cast<std::ptrdiff_t>(y) * W;
            std::fill(row + xa, row + xb + 1, fill);
            std::fill(ids + xa, ids + xb + 1, fiber);
            // Finds the first diagonal pixel at or after xa: with period 7, y = 3 and xa = 10 it
            // is x = 11, as 11 + 3 = 14. The outer modulo keeps xa itself when it is already on a
            // diagonal. Since the diagonals depend on image coordinates and not on the triangle,
            // the hatch runs on unbroken from cell to cell.
            if (hatched && period > 0) {
                // Pixels on the diagonals x + y ≡ 0 (mod period).
                for (int x = xa + (period - (xa + y) % period) % period; x <= xb; x += period)
                    row[x] = hatch;
            }
        }
    }
};

// The head is a triangle of length `head` and 0.9 times that width, built from the unit vector u
// and its normal n. An arrow without length has no direction, so it gets no head. The painter's
// brush is left in the pen's colour.
void drawArrow(QPainter& p, QPointF from, QPointF to, double head)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len == 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF tip;
    tip << to << to - u * head + n * head * 0.45 << to - u * head - n * head * 0.45;
    p.setBrush(p.pen().color());
    p.drawPolygon(tip);
}

// A label on a white box beside `at`, pushed away along `out` (pixels),
// kept within the plot and clear of the boxes already `placed` (moved on
// along `out` until it is); with `leader`, a thin line ties it to `at`.
void label(QPainter& p, QPointF at, QPointF out, const QString& text, const QRect& within,
           std::vector<QRectF>* placed = nullptr, bool leader = false)
{
    const QFontMetricsF fm(p.font());
    const QSizeF size(fm.horizontalAdvance(text) + 4, fm.height());
    const double len = std::hypot(out.x(), out.y());
    // One step is a label's height plus 2 pixels, enough to clear a box of the same height when
    // moving straight up or down. Without a direction the label moves downwards.
    const QPointF step = len > 0 ? out / len * (size.height() + 2) : QPointF(0, size.height() + 2);
    QRectF box;
    // After twelve positions the last box is used even if it still overlaps. Clamping comes before
    // the overlap test, so that the test sees the place where the box will really be drawn.
    for (int tries = 0; tries < 12; ++tries) {
        const QPointF centre = at + out + step * tries;
        box = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
        box.moveLeft(std::clamp(box.left(), static_cast<double>(within.left()), within.right() - box.width()));
        box.moveTop(std::clamp(box.top(), static_cast<double>(within.top()), within.bottom() - box.height()));
        if (!placed || std::none_of(placed->begin(), placed->end(), [&](const QRectF& r) { return r.intersects(box); }))
            break;
    }
    // The leader runs to the middle of the box and is drawn before the box is filled, so the
    // nearly opaque white covers its inner end and the text stays readable.
    if (leader) {
        p.save();
        p.setPen(QPen(p.pen().color(), 1));
        p.drawLine(at, box.center());
        p.restore();
    }
    p.fillRect(box, QColor(255, 255, 255, 225));
    p.drawText(box, Qt::AlignCenter, text);
    if (placed)
        placed->push_back(box);
}

// The line of zero strain across the whole plot, as two pixel points; false
// when it misses the plot.
bool lineAcross(const StateLayout& l, const SectionState& s, QPointF& a, QPointF& b)
{
    const QPointF corner1 = l.toSection(l.plot.topLeft()), corner2 = l.toSection(l.plot.bottomRight());
    const double reach = std::hypot(corner1.x() - corner2.x(), corner1.y() - corner2.y());
    // The point of the line nearest the plot's middle, then both ways along it.
    const double A = s.plane[1], B = s.plane[2], C = s.plane[3];
    const double g2 = B * B + C * C;
    const double e = A + B * l.midX + C * l.midY;
    const double px = l.midX - e * B / g2, py = l.midY - e * C / g2;
    const double dx = -s.gradY, dy = s.gradX;
    if (std::hypot(px - l.midX, py - l.midY) > reach)
        return false;
    a = l.toPixel(px - reach * dx, py - reach * dy);
    b = l.toPixel(px + reach * dx, py + reach * dy);
    return true;
}

// Paints the scale in rows one pixel high, each with the colour at its centre, and labels top,
// middle and bottom. It measures text with the font already set on the painter, and writes the
// title above `bar`, so the caller leaves a line of room there.
void drawColourBar(QPainter& p, const QRect& bar, int k, bool steel, double top, const QString& title,
                   const QString& topNote, const QString& bottomNote)
{
    const QFontMetrics fm(p.font());
    p.setPen(kInk);
    p.drawText(QRect(bar.left() - 2 * k, bar.top() - fm.height() - 4 * k, 200 * k, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, title);
    for (int y = 0; y < bar.height(); ++y) {
        const double t = 1 - (y + 0.5) / bar.height();  // 1 at the top
        const QColor c = steel ? steelStressColour(2 * t - 1) : concreteStressColour(t);
        p.fillRect(QRect(bar.left(), bar.top() + y, bar.width(), 1), c);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, k));
    p.drawRect(QRectF(bar).adjusted(0, 0, -0.5, -0.5));
    // Steel runs from compression at the top to tension at the bottom, such as 500, 0, −500;
    // concrete has no tension side and runs 30, 15, 0.
    const double values[] = {top, steel ? 0 : top / 2, steel ? -top : 0};
    for (int i = 0; i < 3; ++i) {
        const double y = bar.top() + i * bar.height() / 2.0;
        p.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 4 * k, y));
        QString text = qs(Format("%0.1F", {values[i]}));
        if (i == 0 && !topNote.isEmpty())
            text += "  " + topNote;
        if (i == 2 && !bottomNote.isEmpty())
            text += "  " + bottomNote;
        p.drawText(QRectF(bar.right() + 6 * k, y - fm.height() / 2.0, 100 * k, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

}  // namespace

QColor concreteStressColour(double ratio)
{
    return interpolate(kConcrete, std::size(kConcrete), std::clamp(ratio, 0.0, 1.0));
}

QColor steelStressColour(double ratio) { return interpolate(kSteel, std::size(kSteel), std::clamp(ratio, -1.0, 1.0)); }

// Section y points up and pixel y down, hence the minus. With the plot's centre at (300, 200), the
// middle at (0, 0) and a scale of 0.5, the point (100, 50) lands on (350, 175). The centre is
// taken from a QRectF because QRect::center() rounds to whole pixels, which would shift lines
// against the fiber image.
QPointF StateLayout::toPixel(double x, double y) const
{
    const QPointF c = QRectF(plot).center();
    return {c.x() + (x - midX) * scale, c.y() - (y - midY) * scale};
}

// The inverse of toPixel. Without a scale there is nothing to invert, so the middle of the section
// is returned instead of dividing by zero.
QPointF StateLayout::toSection(QPointF pixel) const
{
    const QPointF c = QRectF(plot).center();
    if (scale == 0)
        return {midX, midY};
    return {midX + (pixel.x() - c.x()) / scale, midY - (pixel.y() - c.y()) / scale};
}

// Splits the rectangle into plot and legend, then fits the fibers into the plot. A rectangle of
// 800 × 600 at k = 1 gives a plot of 647 × 526 with the legend's 128 pixels to its right. When
// there are no points, no extent or no room, it returns before setting the scale; the other
// functions take a scale of 0 as nothing to draw.
StateLayout stateLayout(const PaintContext& c, const SectionModel& model)
{
    const int k = c.k, m = kMargin * k;
    StateLayout l;
    const QRect& r = c.rect;
    l.legend = QRect(r.right() - kLegendWidth * k - m, r.top() + kTitleHeight * k + m, kLegendWidth * k,
                     std::max(0, r.height() - (kTitleHeight + kFooterHeight) * k - 2 * m));
    l.plot = QRect(r.left() + m, r.top() + kTitleHeight * k + m, std::max(0, l.legend.left() - r.left() - 2 * m),
                   l.legend.height());

    Bounds e;
    for (const TFIB& f : model.FIBS) {
        std::array<TPOS, 4> q;
        const int n = fiberCell(f, q);
        for (int i = 0; i < n; ++i)
            e.add(q[static_cast<std::size_t>(i)].X, q[static_cast<std::size_t>(i)].Y);
        // A fiber without a cell, such as a round bar, counts with the square around its circle,
        // so that a bar at the edge is not cut off.
        if (n == 0 && f.DB > 0) {
            e.add(f.X - f.DB / 2, f.Y - f.DB / 2);
            e.add(f.X + f.DB / 2, f.Y + f.DB / 2);
        }
    }
    for (const TCFIB& p : model.CFIBS)
        e.add(p.X, p.Y);
    if (!e.any || l.plot.width() <= 0 || l.plot.height() <= 0)
        return l;
    const double w = e.xmax - e.xmin, h = e.ymax - e.ymin;
    // Room around the section for the labels of the axis and the markers.
    const double fit = 0.9;
    // The tighter direction decides, as long as it has an extent: 400 × 600 mm in a plot of 647 ×
    // 526 gives 0.9 · 526 / 600 = 0.789 pixels per mm.
    double scale = std::numeric_limits<double>::infinity();
    if (w > 0)
        scale = std::min(scale, fit * l.plot.width() / w);
    if (h > 0)
        scale = std::min(scale, fit * l.plot.height() / h);
    if (!std::isfinite(scale))
        return l;
    l.scale = scale;
    l.midX = (e.xmin + e.xmax) / 2;
    l.midY = (e.ymin + e.ymax) / 2;
    return l;
}

// Number of the fiber painted at a point given in the picture's logical pixels; 0 outside the
// image or where no cell was painted. At a pixel ratio of 2, a point 10.4 pixels right of the
// plot's edge reads column 20. Rounding down, not towards zero, keeps a point just left of the
// plot from reading column 0.
int FiberImage::fiberAt(QPointF at) const
{
    const int x = static_cast<int>(std::floor((at.x() - plot.left()) * pixelRatio));
    const int y = static_cast<int>(std::floor((at.y() - plot.top()) * pixelRatio));
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    return fiber[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)];
}

namespace {

FiberImage paintFiberLayer(const StateLayout& l, const SectionModel& model, const SectionState& s, double pixelRatio,
                           const Strengths& strengths)
{
    FiberImage out;
    out.plot = l.plot;
    out.pixelRatio = pixelRatio;
    const int W = std::max(0, static_cast<int>(std::lround(l.plot.width() * pixelRatio)));
    const int H = std::max(0, static_cast<int>(std::lround(l.plot.height() * pixelRatio)));
    // At least one pixel in size even for an empty plot, so that the image and the number buffer
    // exist and keep equal dimensions.
    out.image = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    out.image.fill(Qt::white);
    out.fiber.assign(static_cast<std::size_t>(out.image.width()) * static_cast<std::size_t>(out.image.height()), 0);
    if (W == 0 || H == 0 || l.scale == 0)
        return out;
    Raster r;
    r.W = out.image.width();
    r.H = out.image.height();
    // The raster writes straight into the image's memory. This format takes four bytes a pixel, so
    // its rows have no padding and y · W finds the start of a row.
    r.px = reinterpret_cast<QRgb*>(out.image.bits());
    r.id = out.fiber.data();
    r.period = std::max(4, static_cast<int>(std::lround(7 * pixelRatio)));
    // Section millimetres to device pixels of the image.
    const double sc = l.scale * pixelRatio;
    const double cx = W / 2.0, cy = H / 2.0;
    // The mapping of StateLayout::toPixel, but in device pixels from the image's own corner. The
    // two must stay in step, or outlines and bars would slide off the cells.
    auto dev = [&](const TPOS& q) { return QPointF(cx + (q.X - l.midX) * sc, cy - (q.Y - l.midY) * sc); };
    int i = 0;
    for (const TFIB& f : model.FIBS) {
        // Fibers are numbered from 1, before the skip below, so that i stays the index into STRESS
        // and EPS; it also leaves 0 free to mean no fiber.
        ++i;
        std::array<TPOS, 4> q;
        const int n = fiberCell(f, q);
        if (n == 0)
            continue;
        const QRgb fill = fiberFill(f, s, i, strengths);
        // Strain is negative in tension. The state's validity is tested first because the arrays
        // are not to be read without it.
        const bool hatched = s.valid && s.EPS[static_cast<std::size_t>(i)] < 0;
        const QRgb hatch = hatchOf(fill);
        r.triangle(dev(q[0]), dev(q[1]), dev(q[2]), fill, hatch, hatched, i);
        // A four-cornered cell is two triangles on the diagonal q[0]–q[2]; the tie rule gives the
        // pixels on that diagonal to one of them.
        if (n == 4)
            r.triangle(dev(q[0]), dev(q[2]), dev(q[3]), fill, hatch, hatched, i);
    }
    out.image.setDevicePixelRatio(pixelRatio);
    return out;
}

}  // namespace

namespace {

// A state computed on other fibers than the model's now has nothing to say
// about them.
bool fitsFibers(const SectionState& s, const SectionModel& model)
{
    // Entry 0 of EPS is unused, so 200 fibers go with 201 entries. A state that is not valid
    // passes, because its arrays are not read.
    return !s.valid || s.EPS.size() == static_cast<std::size_t>(model.NFIB()) + 1;
}

// Keeps the request and the title so that the picture still has its heading, and gives the reason
// in `problem`, which drawSectionState prints as a note.
SectionState noStateFor(const SectionState& s)
{
    SectionState none;
    none.request = s.request;
    none.title = s.title;
    none.problem = "The fibers have changed since this state was computed.";
    return none;
}

}  // namespace

// Makes the image that drawSectionState accepts as `fibers`. It takes the strengths from the model
// just as the drawing does, so the fills agree with the colour bars beside them.
FiberImage paintFibers(const StateLayout& l, const SectionModel& model, const SectionState& s, double pixelRatio)
{
    if (!fitsFibers(s, model))
        return paintFiberLayer(l, model, noStateFor(s), pixelRatio, strengthsOf(model));
    return paintFiberLayer(l, model, s, pixelRatio, strengthsOf(model));
}

// Round fibers are tested first because they are drawn over the cells and are not in the image's
// number buffer. A bar of 16 mm at 0.2 pixels per mm would be only 1.6 pixels in radius, so it is
// found within 3 pixels, or 15 mm.
int fiberUnder(const StateLayout& l, const SectionModel& model, const FiberImage& fibers, QPointF at)
{
    if (l.scale == 0)
        return 0;
    const QPointF p = l.toSection(at);
    int i = 0;
    int found = 0;
    for (const TFIB& f : model.FIBS) {
        ++i;
        if (f.SHAPE != SHAPE_CIRCLE)
            continue;
        // At least as large as drawn.
        const double r = std::max(f.DB / 2, 3 / l.scale);
        if (std::hypot(p.x() - f.X, p.y() - f.Y) <= r)
            found = i;  // the last drawn is on top
    }
    return found != 0 ? found : fibers.fiberAt(at);
}

void drawSectionState(QPainter& p, const PaintContext& c, const SectionModel& model, const SectionState& state,
                      const FiberImage* fibers)
{
    // The given image may show the rejected state, so it is dropped and the cells are painted
    // anew. The call goes one level deep, as the replacement passes the test.
    if (!fitsFibers(state, model)) {
        drawSectionState(p, c, model, noStateFor(state), nullptr);
        return;
    }
    const SectionState& s = state;
    const int k = c.k;
    const StateLayout l = stateLayout(c, model);
    p.save();
    p.setClipRect(c.rect);
    p.fillRect(c.rect, Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(QPen(QColor(160, 160, 160), k));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.rect).adjusted(0.5 * k, 0.5 * k, -0.5 * k, -0.5 * k));

    p.setFont(textFont(k, 13, true));
    p.setPen(kInk);
    const QRect titleBox(c.rect.left() + kMargin * k, c.rect.top() + 4 * k, c.rect.width() - 2 * kMargin * k,
                         kTitleHeight * k);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(qs(s.title), Qt::ElideRight, titleBox.width()));
    p.setFont(textFont(k, 11));

    if (l.scale == 0) {
        p.drawText(l.plot, Qt::AlignCenter | Qt::TextWordWrap,
                   "The section has no fibers: mesh it first (Fiber Section Mesh).");
        p.restore();
        return;
    }

    // The fibers.
    const Strengths strengths = strengthsOf(model);
    FiberImage own;
    if (!fibers) {
        // On a raster device the image gets the device's own pixel ratio, one image pixel to one
        // device pixel. Other engines, such as PDF, get 4 image pixels per logical pixel, so that
        // cell edges stay sharp when enlarged.
        const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
        const double ratio = raster && p.device() ? p.device()->devicePixelRatioF() : 4;
        own = paintFiberLayer(l, model, s, ratio, strengths);
        fibers = &own;
    }
    p.drawImage(QRectF(l.plot), fibers->image);

    // Outlines of the section where they belong to these fibers.
    const bool current = meshIsCurrent(model);
    if (current) {
        p.setPen(QPen(kInk, 1.5 * k));
        p.setBrush(Qt::NoBrush);
        // Polygon corners are shifted by the reference point because fibers are stored relative to
        // it: with the reference at (200, 300), the corner (0, 0) becomes (−200, −300).
        auto outline = [&](const TPOLYSHAPE& poly) {
            QPolygonF q;
            for (int i = 0; i < poly.NPOINT; ++i)
                q << l.toPixel(poly.PT[static_cast<std::size_t>(i)].X - model.REF_X,
                               poly.PT[static_cast<std::size_t>(i)].Y - model.REF_Y);
            p.drawPolygon(q);
        };
        if (model.CONC_POLY.NPOINT > 0)
            outline(model.CONC_POLY);
        for (const TPOLYSHAPE& poly : model.STEEL_POLY)
            outline(poly);
    }

    // Bars over the concrete, ringed by whether they have yielded.
    {
        int i = 0;
        for (const TFIB& f : model.FIBS) {
            ++i;
            if (f.SHAPE != SHAPE_CIRCLE)
                continue;
            // Small bars are enlarged to a radius of 3 pixels, so that their colour and ring can
            // be seen at any scale.
            const double r = std::max(f.DB / 2 * l.scale, 3.0 * k);
            const bool yielded = s.valid && fiberYielded(f, s.EPS[static_cast<std::size_t>(i)]);
            p.setBrush(QColor(fiberFill(f, s, i, strengths)));
            p.setPen(yielded ? QPen(kInk, 2.5 * k) : QPen(QColor(70, 70, 70), k));
            p.drawEllipse(l.toPixel(f.X, f.Y), r, r);
        }
    }

    if (s.valid) {
        // The neutral axis: dotted across the plot, bold where it crosses the
        // section; an arrow from it into the compressed side.
        QPointF a, b;
        // The gradient is tested first because lineAcross divides by its square.
        if (s.gradient > 0 && lineAcross(l, s, a, b)) {
            p.save();
            p.setClipRect(l.plot);
            p.setPen(QPen(QColor(90, 90, 90), k, Qt::DotLine));
            p.drawLine(a, b);
            p.restore();
        }
        const AxisSegment* longest = nullptr;
        // Starts below zero so that even a segment without length is chosen. The axis may cross
        // the section in several pieces, and only the longest carries the arrow and the letters.
        double longestLength = -1;
        for (const AxisSegment& seg : s.axis) {
            QPen pen(kInk, 2.5 * k, Qt::DashDotLine);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(l.toPixel(seg.a.X, seg.a.Y), l.toPixel(seg.b.X, seg.b.Y));
            const double len = std::hypot(seg.b.X - seg.a.X, seg.b.Y - seg.a.Y);
            if (len > longestLength) {
                longestLength = len;
                longest = &seg;
            }
        }
        if (longest) {
            const QPointF m = l.toPixel((longest->a.X + longest->b.X) / 2, (longest->a.Y + longest->b.Y) / 2);
            // The gradient points to growing strain, which is the compressed side as compression
            // is positive; y is turned over for the screen.
            const QPointF toCompression(s.gradX, -s.gradY);
            p.setPen(QPen(kInk, 1.5 * k));
            drawArrow(p, m, m + toCompression * 26 * k, 8 * k);
            p.setFont(textFont(k, 11, true));
            label(p, m + toCompression * 26 * k, toCompression * 10 * k, "C", l.plot);
            label(p, m, -toCompression * 12 * k, "T", l.plot);
            const QPointF end = l.toPixel(longest->b.X, longest->b.Y);
            const QPointF along = end - l.toPixel(longest->a.X, longest->a.Y);
            const double len = std::hypot(along.x(), along.y());
            p.setFont(textFont(k, 11));
            if (len > 0)
                label(p, end, along / len * 18 * k, "n.a.", l.plot);
        } else {
            p.setFont(textFont(k, 11));
            p.drawText(l.plot.adjusted(4 * k, 4 * k, -4 * k, -4 * k), Qt::AlignLeft | Qt::AlignTop,
                       s.gradient > 0 ? "Neutral axis outside the section" : "Uniform strain: no neutral axis");
        }

        // The most and the least compressed control point (filled and open
        // squares) and the most stretched steel (a cross), each labelled
        // with its own strain as the text gives it and tied to it by a line,
        // so that a bar near a corner is not read as the corner.
        p.setFont(textFont(k, 11));
        std::vector<QRectF> placed;
        // Pushes the label outwards from the middle of the plot, where there is more free room. A
        // point exactly in the middle has no outward direction; `fallbackUp` then sends its label
        // up for −1 and down for 1.
        auto strainLabel = [&](QPointF at, double eps, const char* what, double fallbackUp) {
            const QPointF out = at - QRectF(l.plot).center();
            const double len = std::hypot(out.x(), out.y());
            label(p, at, len > 0 ? out / len * 34 * k : QPointF(0, fallbackUp * 14 * k),
                  QString::fromUtf8(what) + qs(Format("%0.6F", {eps})), l.plot, &placed, true);
        };
        auto square = [&](const ControlExtreme& c, bool filled) {
            const TCFIB& cp = model.CFIBS[c.point];
            const QPointF at = l.toPixel(cp.X, cp.Y);
            p.setPen(QPen(kInk, k));
            p.setBrush(filled ? QBrush(kInk) : QBrush(Qt::white));
            p.drawRect(QRectF(at.x() - 3.5 * k, at.y() - 3.5 * k, 7 * k, 7 * k));
            return at;
        };
        // Point 0 means there is none. Under uniform strain, or with a single control point, the
        // least would only repeat the greatest, so one mark is drawn.
        const bool twoControls =
            s.controlMin.point != 0 && s.controlMin.point != s.controlMax.point && s.controlMin.eps < s.controlMax.eps;
        // The marks are all drawn before the first label, so that no mark lands on a label's text.
        // The labels share `placed`, so the earlier ones keep their places and the later ones give
        // way.
        QPointF maxAt, minAt;
        if (s.controlMax.point != 0)
            maxAt = square(s.controlMax, true);
        if (twoControls)
            minAt = square(s.controlMin, false);
        // Takes the more stretched of bars and other steel: a bar at −0.0021 wins over a shape at
        // −0.0018, and a bar also wins a tie. If neither exists, the fiber number is 0 and nothing
        // is marked.
        const FiberExtreme& t = s.rebarMin.fiber != 0 && (s.steelMin.fiber == 0 || s.rebarMin.eps <= s.steelMin.eps)
                                    ? s.rebarMin
                                    : s.steelMin;
        QPointF barAt;
        const bool stretched = t.fiber != 0 && t.eps < 0;
        if (stretched) {
            const TFIB& f = model.FIBS[t.fiber];
            barAt = l.toPixel(f.X, f.Y);
            p.setPen(QPen(kInk, 1.5 * k));
            p.drawLine(barAt - QPointF(6 * k, 6 * k), barAt + QPointF(6 * k, 6 * k));
            p.drawLine(barAt - QPointF(6 * k, -6 * k), barAt + QPointF(6 * k, -6 * k));
        }
        p.setPen(kInk);
        if (s.controlMax.point != 0)
            strainLabel(maxAt, s.controlMax.eps, "\u03b5 ", -1);
        if (twoControls)
            strainLabel(minAt, s.controlMin.eps, "\u03b5 ", 1);
        if (stretched)
            strainLabel(barAt, t.eps, t.fiber == s.rebarMin.fiber ? "bar \u03b5 " : "steel \u03b5 ", 1);
    }

    // Colour bars and key.
    p.setFont(textFont(k, 11));
    const QFontMetrics fm(p.font());
    int y = l.legend.top() + fm.height() + 6 * k;
    // Sized for two colour bars, whether one or both are drawn, less their title lines and 90
    // pixels for gaps and key. A legend of 526 with text 14 high gives (526 − 28 − 90) / 2 = 204.
    const int barH = std::max(40 * k, (l.legend.height() - 2 * fm.height() - 90 * k) / 2);
    const QString sigma = QString::fromUtf8("\u03c3");
    if (strengths.concrete) {
        drawColourBar(p, QRect(l.legend.left() + 4 * k, y, 14 * k, barH), k, false, strengths.fc,
                      "Concrete " + sigma + " [MPa]", "", "");
        y += barH + fm.height() + 16 * k;
    }
    if (strengths.steel) {
        drawColourBar(p, QRect(l.legend.left() + 4 * k, y, 14 * k, barH), k, true, strengths.fy,
                      "Steel " + sigma + " [MPa]", "C", "T");
        y += barH + 10 * k;
    }
    // Key: the hatch of the tension side, a yielded bar, the axis.
    if (s.valid) {
        const QRect sample(l.legend.left() + 4 * k, y, 14 * k, 12 * k);
        // Drawn at twice the size and scaled down into the sample, so a period of 14 here shows as
        // the 7 logical pixels of the hatch on the fibers.
        QImage hatch(sample.size() * 2, QImage::Format_RGB32);
        hatch.fill(QColor(242, 242, 242));
        for (int yy = 0; yy < hatch.height(); ++yy)
            for (int xx = 0; xx < hatch.width(); ++xx)
                if ((xx + yy) % 14 == 0)
                    hatch.setPixel(xx, yy, hatchOf(QColor(242, 242, 242).rgb()));
        p.drawImage(QRectF(sample), hatch);
        p.setPen(QPen(QColor(70, 70, 70), k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(sample));
        p.setPen(kInk);
        p.drawText(QRect(sample.right() + 8 * k, sample.top() - 2 * k, 100 * k, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, "tension side");
        y += fm.height() + 4 * k;
        if (s.rebars > 0) {
            p.setPen(QPen(kInk, 2.5 * k));
            p.setBrush(steelStressColour(-1));
            p.drawEllipse(QPointF(sample.center().x(), y + 6 * k), 5 * k, 5 * k);
            p.setPen(kInk);
            p.drawText(QRect(sample.right() + 8 * k, y, 100 * k, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       "yielded bar");
            y += fm.height() + 4 * k;
        }
        QPen axisPen(kInk, 2.5 * k, Qt::DashDotLine);
        p.setPen(axisPen);
        p.drawLine(QPointF(sample.left(), y + 6 * k), QPointF(sample.right() + 2 * k, y + 6 * k));
        p.setPen(kInk);
        p.drawText(QRect(sample.right() + 8 * k, y, 100 * k, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   "neutral axis");
    }

    // Footer: the plane and the forces, or why there is no state.
    const QRect footer(c.rect.left() + kMargin * k, l.plot.bottom() + 4 * k, c.rect.width() - 2 * kMargin * k,
                       kFooterHeight * k);
    p.setPen(kInk);
    if (s.valid) {
        // The result of curvaturesOf counts from 0, whereas plane and forces count from 1.
        const auto kk = curvaturesOf(s.plane);
        const QString plane =
            QString::fromUtf8("\u03b50 %1,  \u03bax %2 1/m,  \u03bay %3 1/m")
                .arg(qs(Format("%0.6F", {kk[0]})), qs(Format("%0.6F", {kk[1]})), qs(Format("%0.6F", {kk[2]})));
        const QString forces = QString("From the fibers: P %1 kN,  Mx %2 kNm,  My %3 kNm")
                                   .arg(qs(Format("%0.1F", {s.forces[1]})), qs(Format("%0.1F", {s.forces[2]})),
                                        qs(Format("%0.1F", {s.forces[3]})));
        p.drawText(footer, Qt::AlignLeft | Qt::AlignTop, plane + "\n" + forces);
    }
    if (!s.note.empty() || !s.pastLimit.empty() || !s.valid) {
        QStringList notes;
        if (!s.valid)
            notes << "No state: " + qs(s.problem);
        if (s.valid && !s.pastLimit.empty())
            notes << "Past the limit: " + qs(s.pastLimit) + ".";
        if (s.valid && !s.note.empty())
            notes << qs(s.note);
        const QString text = notes.join('\n');
        p.setFont(textFont(k, 12, true));
        const QRect box = l.plot.adjusted(10 * k, 0, -10 * k, 0);
        // The wrapped text is measured first and the result padded, so that the box fits notes of
        // any number of lines.
        const QRect need = p.fontMetrics()
                               .boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text)
                               .adjusted(-6 * k, -4 * k, 6 * k, 4 * k);
        // With a valid state the box moves to 4 pixels above the plot's lower edge, to leave the
        // section in view. Without one it stays in the middle, as the main message.
        const QRect band = s.valid ? need.translated(0, box.bottom() - need.bottom() - 4 * k) : need;
        p.setPen(QPen(kNoteRed, k));
        p.setBrush(QColor(255, 236, 236));
        p.drawRect(band);
        p.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    p.restore();
}

// Builds the whole document in memory and writes the file at the end, so a failure while painting
// throws FileError before the target path is touched. The picture takes the top of the first page,
// and the summary and the caller's lines follow below it and on further pages.
void writeSectionStatePdf(const std::string& path, const SectionModel& model, const SectionState& state,
                          const TextLines& more)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    // Logical pixels of the screen, so the picture is laid out as on screen.
    writer.setResolution(96);
    writer.setTitle(QString::fromStdString(state.title));
    writer.setCreator(QStringLiteral("VELT Section v1.0"));
    QPainter p;
    if (!p.begin(&writer))
        throw FileError(path + ": cannot make the PDF");
    const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
    // The painter's origin is already the corner inside the margins, so the page starts at (0, 0)
    // and only its size is taken over.
    const QRect page(0, 0, paint.width(), paint.height());
    const int pictureHeight = page.width() * 62 / 100;
    drawSectionState(p, PaintContext{QRect(0, 0, page.width(), pictureHeight), 1}, model, state);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(8);
    p.setFont(font);
    p.setPen(Qt::black);
    // Measured for the writer and not the screen, as the line spacing has to fit the PDF's
    // resolution.
    const QFontMetrics fm(font, &writer);
    int y = pictureHeight + fm.lineSpacing();
    TextLines lines = stateSummary(model, state);
    lines.insert(lines.end(), more.begin(), more.end());
    for (const std::string& line : lines) {
        // Breaks the page before a line that would cross the lower edge. The picture stands on the
        // first page alone, so y restarts at the top.
        if (y + fm.lineSpacing() > page.bottom()) {
            writer.newPage();
            y = 0;
        }
        p.drawText(QPoint(0, y + fm.ascent()), QString::fromStdString(line));
        y += fm.lineSpacing();
    }
    // Ending the painter completes the document, so `bytes` may be written to the file only after
    // this.
    if (!p.end())
        throw FileError(path + ": cannot make the PDF");
    buffer.close();
    writeFileBytes(QString::fromStdString(path), bytes);
}

}  // namespace velt
