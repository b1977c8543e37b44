/*
 * Paints the on-screen picture of a section as a stack of layers. DRAW_STRU moves and clips the
 * painter to the view's rectangle, bundles painter, model and transform into a Canvas, and calls
 * the layer functions from the bottom up, with DISPLAY_FLAGS and the state of the mesh choosing
 * among them. The triangle fibers are rasterised into an image kept between calls and reused while
 * a fingerprint of its inputs stays the same; the other layers are painted afresh. furnitureOn
 * works out the title, legend and scale bar rectangles both for drawing and for viewFurniture, so
 * the two agree.
 */
#include "draw/section_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/mesh_source.h"
#include "model/number_text.h"
#include "view/view_transform.h"
#include "draw/triangle_raster.h"

namespace velt {

namespace {

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// The colours of the picture; the legend shows the same ones.
const QColor kConcreteFill = rgb(245, 245, 245), kSteelFill = rgb(0, 255, 255);
const QColor kConcreteLine = rgb(150, 150, 150), kSteelLine = rgb(0, 150, 170);
const QColor kStaleConcreteFill = rgb(251, 251, 251), kStaleSteelFill = rgb(210, 250, 250),
             kStaleLine = rgb(232, 232, 232);
const QColor kDot = rgb(255, 255, 0), kDotRim = rgb(160, 130, 0);
const QColor kBar = rgb(255, 0, 255), kMeshedBar = rgb(255, 0, 0), kStaleMeshedBar = rgb(255, 210, 210);
const QColor kOutline = Qt::black, kSteelOutline = rgb(0, 0, 255), kRebarLine = rgb(255, 0, 0);
const QColor kSelected = rgb(0, 0, 255), kLabelPatch = rgb(255, 255, 0), kCentre = rgb(255, 0, 0);
const QColor kAxis = rgb(100, 110, 170), kFrame = rgb(190, 190, 190);

constexpr int DOT_RADIUS = 2;
constexpr int SELECTION_DOT = 4;  // radius of the mark at a selected bar's centre
constexpr int SELECTION_GAP = 4;  // from the bar (or the mark) to the ring around it
constexpr int CROSS = 10;  // half the size of the centre cross
constexpr int MARGIN = 8;  // of the legend and the scale bar from the edges

// Everything one layer needs to place model points on the surface. The
// painter is moved to the rectangle's corner, so the layers draw on (0, 0)–(W, H).
struct Canvas {
    // Held by reference, as is the model: a Canvas must not outlive the DRAW_STRU call that makes
    // it.
    QPainter& p;
    const SectionModel& m;
    int W, H;
    WorldToDevice world;  // onto the rectangle
    double pxPerMm;

    // Takes mm relative to the reference point, as the fibers are stored; bars and polygons in
    // model coordinates go through atModel or have an origin subtracted first.
    QPointF at(double x, double y) const
    {
        const ScreenPoint s = world.map(x, y);
        return {s.x, s.y};
    }
    // A length in mm as whole pixels.
    double length(double mm) const { return std::nearbyint(mm * pxPerMm); }
    // A model point (not yet reference-relative).
    QPointF atModel(double x, double y) const { return at(x - m.REF_X, y - m.REF_Y); }
    // A circle of whole-pixel radius r about c, as the ellipse (c − r)–(c + r).
    void circle(const QPointF& c, double r) const { p.drawEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); }
    // Tests the circle's bounding box against the surface widened by 2 pixels, which leaves room
    // for the pen. With W = 800 and r = 5, x = 807 still counts and 808 does not.
    bool visible(const QPointF& c, double r) const
    {
        return c.x() + r >= -2 && c.y() + r >= -2 && c.x() - r <= W + 2 && c.y() - r <= H + 2;
    }
};

void setPen(QPainter& p, const QColor& c, double width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(c, width, style);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return rgb(static_cast<int>(std::lround(a.red() + (b.red() - a.red()) * t)),
               static_cast<int>(std::lround(a.green() + (b.green() - a.green()) * t)),
               static_cast<int>(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

bool hasSection(const SectionModel& m)
{
    return m.CONC_POLY.NPOINT > 0 || m.NSTEELPOLY() > 0 || m.NBAR() > 0 || m.NFIB() > 0;
}

// ---------------------------------------------------------------- fibers

// Least distance from a triangle fiber's centroid to its edges, per pixel
// per mm of the view.
double centreRoomPerScale(const TFIB& f)
{
    const TPOS& a = f.POS[0];
    const TPOS& b = f.POS[1];
    const TPOS& c = f.POS[2];
    // The centroid lies a third of the height above a side, and the height is least over the
    // longest side: twice the area / longest / 3. A triangle with sides 3, 4 and 5 has 12 / (3 ×
    // 5) = 0.8. One whose corners all coincide has no longest side and gives 0.
    const double twiceArea = std::abs((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y));
    auto square = [](double x, double y) { return x * x + y * y; };
    const double longest =
        std::sqrt(std::max({square(b.X - a.X, b.Y - a.Y), square(c.X - b.X, c.Y - b.Y), square(a.X - c.X, a.Y - c.Y)}));
    return longest > 0 ? twiceArea / (3 * longest) : 0;
}

// Everything the fiber layer is drawn from: the surface, the transform, the
// switches and a fingerprint of what every fiber shows (four independent
// multiply-add streams over the drawn fields, cheap next to drawing them).
struct FiberLayerKey {
    // Sizes of −1 match no real surface, so a default key does not pass for one made by
    // fiberLayerKey.
    int w = -1, h = -1;
    double dpr = 0;
    WorldToDevice world;
    bool stale = false, fill = false, dots = false;
    std::size_t count = 0;
    std::uint64_t print[4] = {};

    bool operator==(const FiberLayerKey& o) const
    {
        return w == o.w && h == o.h && dpr == o.dpr && world.cx == o.world.cx && world.cy == o.world.cy &&
               world.scale == o.world.scale && world.centreX == o.world.centreX && world.centreY == o.world.centreY &&
               stale == o.stale && fill == o.fill && dots == o.dots && count == o.count &&
               std::equal(print, print + 4, o.print);
    }
};

// Leaves out the view and the switches, so what depends on the fibers alone survives panning and
// zooming.
bool sameFibers(const FiberLayerKey& a, const FiberLayerKey& b)
{
    return a.count == b.count && std::equal(a.print, a.print + 4, b.print);
}

std::uint64_t bitsOf(double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

FiberLayerKey fiberLayerKey(const Canvas& c, bool stale, double dpr)
{
    FiberLayerKey k;
    k.w = c.W;
    k.h = c.H;
    k.dpr = dpr;
    k.world = c.world;
    k.stale = stale;
    k.fill = c.m.DISPLAY_FLAGS[3];
    k.dots = c.m.DISPLAY_FLAGS[4];
    k.count = static_cast<std::size_t>(c.m.NFIB());
    constexpr std::uint64_t MUL = 0x9E3779B97F4A7C15ull;
    std::uint64_t h0 = 1, h1 = 2, h2 = 3, h3 = 4;
    // Multiplication wraps modulo 2^64; by an odd factor it is one-to-one, so a step loses no bits
    // of h. The result depends on the order of the values, not just on which ones occur.
    auto fold = [](std::uint64_t h, std::uint64_t v) { return (h ^ v) * MUL; };
    // Every field DRAW_FIBER reads from a fiber has to be folded in, or a change in it would leave
    // the old image standing. DB is absent because circles are drawn outside the image by
    // DRAW_REBAR_FIBER.
    for (const TFIB& f : c.m.FIBS) {
        h0 = fold(fold(h0, bitsOf(f.POS[0].X)), bitsOf(f.X));
        h1 = fold(fold(h1, bitsOf(f.POS[0].Y)), bitsOf(f.Y));
        h2 = fold(fold(h2, bitsOf(f.POS[1].X)), bitsOf(f.POS[1].Y));
        h3 = fold(fold(fold(h3, bitsOf(f.POS[2].X)), bitsOf(f.POS[2].Y)),
                  std::uint64_t(unsigned(f.TY)) << 32 | unsigned(f.SHAPE));
    }
    k.print[0] = h0;
    k.print[1] = h1;
    k.print[2] = h2;
    k.print[3] = h3;
    return k;
}

// The background and the triangle fibers, written pixel by pixel into an
// image of the surface's resolution (the view of a fine mesh has more
// triangles than a painter draws in the time of a frame).
void DRAW_FIBER(const Canvas& c, bool stale, double dpr)
{
    const SectionModel& m = c.m;
    const int w = static_cast<int>(std::ceil(c.W * dpr)), h = static_cast<int>(std::ceil(c.H * dpr));
    thread_local QImage image;
    // A redraw that changes only what lies above the fibers (selection,
    // rubber band, the ring under the cursor) finds the layer as it was.
    thread_local FiberLayerKey drawn;
    const FiberLayerKey key = fiberLayerKey(c, stale, dpr);
    if (image.size() == QSize(w, h) && key == drawn) {
        c.p.drawImage(QPointF(0, 0), image);
        return;
    }
    // The key is cleared while the image is being repainted and set again at the end, so a repaint
    // cut short by an exception is not taken for a finished layer.
    drawn = FiberLayerKey{};
    if (image.size() != QSize(w, h))
        image = QImage(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A new QImage has a ratio of 1, so it is set after any reallocation. With it the image is
    // placed in logical pixels, while the raster below works in device pixels.
    image.setDevicePixelRatio(dpr);

    if (m.NFIB() > 0 && (m.DISPLAY_FLAGS[3] || (m.DISPLAY_FLAGS[4] && !stale))) {
        TriangleRaster raster(image);
        struct Triangle {
            QPointF a, b, cc;
            double room;
            int kind;
            const TFIB* fiber;
        };
        // The rooms depend on the fibers alone: kept while they stay the same.
        thread_local std::vector<double> roomPerScale;
        thread_local FiberLayerKey roomsOf;
        if (!sameFibers(key, roomsOf)) {
            roomPerScale.clear();
            // One entry for every fiber, 0 for those that are not triangles, so that the running
            // index below stays in step with FIBS.
            for (const TFIB& f : m.FIBS)
                roomPerScale.push_back(f.SHAPE == SHAPE_TRIANGLE ? centreRoomPerScale(f) : 0);
            roomsOf = key;
        }
        thread_local std::vector<Triangle> shown;
        shown.clear();
        std::size_t index = 0;
        for (const TFIB& f : m.FIBS) {
            const double room = roomPerScale[index++];
            if (f.SHAPE != SHAPE_TRIANGLE)
                continue;
            Triangle t{c.at(f.POS[0].X, f.POS[0].Y) * dpr,
                       c.at(f.POS[1].X, f.POS[1].Y) * dpr,
                       c.at(f.POS[2].X, f.POS[2].Y) * dpr,
                       0,
                       f.TY,
                       &f};
            // The bounding box, in device pixels, sorts out triangles wholly off the image, so
            // that a close-up does not pay for filling the whole mesh.
            const double x0 = std::min({t.a.x(), t.b.x(), t.cc.x()}), x1 = std::max({t.a.x(), t.b.x(), t.cc.x()});
            const double y0 = std::min({t.a.y(), t.b.y(), t.cc.y()}), y1 = std::max({t.a.y(), t.b.y(), t.cc.y()});
            if (x1 < -DOT_RADIUS || y1 < -DOT_RADIUS || x0 > w + DOT_RADIUS || y0 > h + DOT_RADIUS)
                continue;
            t.room = room * c.pxPerMm;
            shown.push_back(t);
        }
        if (m.DISPLAY_FLAGS[3]) {
            const QRgb fills[2] = {(stale ? kStaleConcreteFill : kConcreteFill).rgb(),
                                   (stale ? kStaleSteelFill : kSteelFill).rgb()};
            // Fills, lines and dots go in three passes, so that no triangle's fill covers a
            // neighbour's line or dot.
            for (const Triangle& t : shown)
                raster.fillTriangle(t.a, t.b, t.cc, fills[t.kind == FIB_STEEL ? 1 : 0]);
            // The lines fade into the fill where the triangles are too small
            // on screen to be told apart (and are not drawn where they would
            // not show), and are clear where their centres have room for a
            // dot.
            constexpr int SHADES = 16;
            QRgb shades[2][SHADES + 1];
            for (int kind = 0; kind < 2; ++kind) {
                const QColor& fill =
                    stale ? (kind ? kStaleSteelFill : kStaleConcreteFill) : (kind ? kSteelFill : kConcreteFill);
                const QColor& line = stale ? kStaleLine : kind ? kSteelLine : kConcreteLine;
                for (int k = 0; k <= SHADES; ++k)
                    shades[kind][k] = mix(fill, line, double(k) / SHADES).rgb();
            }
            for (const Triangle& t : shown) {
                // A room of 1.5 pixels or less gives 0 and FIBER_DOT_ROOM or more gives 1, the
                // same limit from which dots are drawn.
                const double contrast = std::clamp((t.room - 1.5) / (FIBER_DOT_ROOM - 1.5), 0.0, 1.0);
                // Rounds to the nearest of the 16 steps: a contrast of 0.5 gives 8, and below 1/32
                // it gives 0, the plain fill, where the line is skipped.
                const int k = static_cast<int>(contrast * SHADES + 0.5);
                if (k == 0)
                    continue;
                const QRgb line = shades[t.kind == FIB_STEEL ? 1 : 0][k];
                // Neighbours run along a shared edge in opposite directions
                // (counter-clockwise on screen): each edge is drawn once, by
                // the triangle that runs along it downwards.
                const bool turned =
                    (t.b.x() - t.a.x()) * (t.cc.y() - t.a.y()) - (t.cc.x() - t.a.x()) * (t.b.y() - t.a.y()) > 0;
                // Where the sign of the cross product shows the other turning sense, b and cc
                // change places, so the triangles run the same way round whatever order the mesh
                // lists their corners in.
                const QPointF* corner[3] = {&t.a, turned ? &t.cc : &t.b, turned ? &t.b : &t.cc};
                for (int e = 0; e < 3; ++e) {
                    const QPointF& p = *corner[e];
                    const QPointF& q = *corner[(e + 1) % 3];
                    // A horizontal edge has no downward direction, so the one going right is
                    // chosen for it.
                    if (p.y() < q.y() || (p.y() == q.y() && p.x() < q.x()))
                        raster.line(p, q, line);
                }
            }
        }
        // The centre dots of a mesh of an earlier section would mislead.
        if (m.DISPLAY_FLAGS[4] && !stale) {
            const int radius = static_cast<int>(std::lround(DOT_RADIUS * dpr));
            for (const Triangle& t : shown) {
                if (t.room < FIBER_DOT_ROOM)
                    continue;
                const QPointF s = c.at(t.fiber->X, t.fiber->Y) * dpr;
                // The rim disc first, then the yellow one a pixel smaller on top, which leaves a
                // ring one pixel wide.
                raster.disc(s, radius, kDotRim.rgb());
                raster.disc(s, radius - 1, kDot.rgb());
            }
        }
    }
    drawn = key;
    c.p.drawImage(QPointF(0, 0), image);
}

void DRAW_REBAR_FIBER(const Canvas& c, bool stale)
{
    setPen(c.p, stale ? rgb(205, 205, 205) : QColor(Qt::black));
    c.p.setBrush(stale ? kStaleMeshedBar : kMeshedBar);
    for (const TFIB& f : c.m.FIBS)
        if (f.SHAPE == SHAPE_CIRCLE) {
            const QPointF s = c.at(f.X, f.Y);
            // Rounded by the same length() as in DRAW_BARS, so a meshed bar and a model bar of
            // equal diameter get the same radius.
            const double r = c.length(f.DB / 2);
            if (c.visible(s, r))
                c.circle(s, r);
        }
}

// ---------------------------------------------------------------- text

struct TitleBlock {
    // Declared ahead of the rectangles because these are initialised by measuring with the two
    // fonts. Texts, fonts and corners repeat those in DRAW_BLANK_TEXT and have to change with
    // them, or labels would avoid the wrong area.
    QFont title = viewFont(12, true), code = viewFont(8);
    QRect titleRect, codeRect;
    TitleBlock()
        : titleRect(QPoint(10, 35), QFontMetrics(title).size(0, "VELT-Section")),
          codeRect(QPoint(10, 80), QFontMetrics(code).size(0, "HK-COP-2013"))
    {
    }
};

void DRAW_BLANK_TEXT(const Canvas& c, const TitleBlock& t)
{
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(Qt::black);
    c.p.setFont(t.title);
    c.p.drawText(QRect(10, 35, c.W, c.H), Qt::AlignLeft | Qt::AlignTop, "VELT-Section");
    c.p.setFont(t.code);
    c.p.drawText(QRect(10, 80, c.W, c.H), Qt::AlignLeft | Qt::AlignTop, "HK-COP-2013");
    c.p.setFont(viewFont(8));
    c.p.setBrush(Qt::SolidPattern);
}

// ---------------------------------------------------------------- axes

void DRAW_AXES(const Canvas& c)
{
    // The reference point is the origin. An axis is drawn only where it crosses the surface, and
    // its letter with it, so panning the origin out of sight sideways removes the Y axis but keeps
    // the X axis.
    const QPointF o = c.at(0, 0);
    setPen(c.p, kAxis, 1, Qt::DashDotLine);
    c.p.setBrush(Qt::NoBrush);
    if (o.y() >= 0 && o.y() < c.H)
        c.p.drawLine(QPointF(0, o.y()), QPointF(c.W, o.y()));
    if (o.x() >= 0 && o.x() < c.W)
        c.p.drawLine(QPointF(o.x(), 0), QPointF(o.x(), c.H));
    c.p.setPen(kAxis);
    c.p.setFont(viewFont(8, true));
    const QFontMetrics fm(c.p.font());
    if (o.y() >= 0 && o.y() < c.H)
        c.p.drawText(QPointF(c.W - MARGIN - fm.horizontalAdvance("X"), o.y() - 4), "X");
    if (o.x() >= 0 && o.x() < c.W)
        c.p.drawText(QPointF(o.x() + 4, MARGIN + fm.ascent()), "Y");
}

// ---------------------------------------------------------------- bars

void DRAW_BARS(const Canvas& c)
{
    setPen(c.p, kBar);
    c.p.setBrush(kBar);
    for (const TBAR& b : c.m.BARS) {
        const QPointF s = c.atModel(b.X, b.Y);
        const double r = c.length(b.DB / 2);
        if (c.visible(s, r))
            c.circle(s, r);
    }
}

// The origin to subtract comes from the caller, in the polygon's own coordinates. NPOINT, not the
// length of PT, says how many points count; drawPolygon closes the shape and fills it with the
// current brush, so callers clear the brush first.
void drawOutline(const Canvas& c, const TPOLYSHAPE& poly, double ox, double oy)
{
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
    setPen(c.p, kOutline, 2);
    c.p.setBrush(Qt::NoBrush);
    drawOutline(c, c.m.CONC_POLY, c.m.REF_X, c.m.REF_Y);
}

void DRAW_sTEEL_POLYLINE(const Canvas& c)
{
    const SectionModel& m = c.m;
    const bool concrete = m.CONC_POLY.NPOINT > 0;
    const double ox = concrete ? m.CONC_POLY.CX : m.STEEL_CX;
    const double oy = concrete ? m.CONC_POLY.CY : m.STEEL_CY;
    setPen(c.p, kSteelOutline, 2);
    c.p.setBrush(Qt::NoBrush);
    for (const TPOLYSHAPE& poly : m.STEEL_POLY)
        drawOutline(c, poly, ox, oy);
}

void DRAW_REBAR_POLYLINE(const Canvas& c)
{
    setPen(c.p, kRebarLine, 1, Qt::DotLine);
    c.p.setBrush(Qt::NoBrush);
    drawOutline(c, c.m.REBAR_POLY, c.m.REF_X, c.m.REF_Y);
}

// A selected bar: a blue mark at its centre whatever its size, and a ring
// just outside the bar, on a white halo so that it shows on any fill.
void drawSelectionMark(QPainter& p, const QPointF& s, double r)
{
    // The ring clears the centre mark even on a thin bar: radius 3 gets max(3, 4) + 4 = 8, radius
    // 20 gets 24. The white pen is 4 wide under the blue 2, so a pixel of white shows on both
    // sides.
    const double ring = std::max<double>(r, SELECTION_DOT) + SELECTION_GAP;
    p.setBrush(Qt::NoBrush);
    setPen(p, Qt::white, 4);
    p.drawEllipse(s, ring, ring);
    setPen(p, kSelected, 2);
    p.drawEllipse(s, ring, ring);
    setPen(p, kSelected);
    p.setBrush(kSelected);
    p.drawEllipse(QRectF(s.x() - SELECTION_DOT, s.y() - SELECTION_DOT, 2 * SELECTION_DOT, 2 * SELECTION_DOT));
}

void DRAW_SEL_FIBER(const Canvas& c)
{
    const SectionModel& m = c.m;
    for (int i = 1; i <= m.NSEL(); ++i) {
        const int b = m.SEL[i];
        // SEL holds bar numbers from 1; an entry that matches no present bar is passed over rather
        // than used as an index.
        if (b < 1 || b > m.NBAR())
            continue;
        const QPointF s = c.atModel(m.BARS[b].X, m.BARS[b].Y);
        const double r = c.length(m.BARS[b].DB / 2);
        // The margin of 12 pixels covers ring and halo: for radius 0 they reach 8 + 2 = 10, for a
        // large bar r + 6.
        if (c.visible(s, r + 2 * SELECTION_GAP + SELECTION_DOT))
            drawSelectionMark(c.p, s, r);
    }
}

// Rectangles already taken on the surface, found by the cells they cover.
class Occupancy {
public:
    // One cell more than the whole cells that fit takes the remainder: W = 800 gives 800 / 64 + 1
    // = 13 columns, and a tiny surface still has one.
    Occupancy(int W, int H) : cols_(W / CELL + 1), rows_(H / CELL + 1), cells_(static_cast<std::size_t>(cols_ * rows_))
    {
    }

    void take(const QRect& r)
    {
        const int index = static_cast<int>(rects_.size());
        rects_.push_back(r);
        forCells(r, [&](std::vector<int>& cell) {
            cell.push_back(index);
            return true;
        });
    }
    bool free(const QRect& r)
    {
        return forCells(r, [&](std::vector<int>& cell) {
            return std::none_of(cell.begin(), cell.end(), [&](int k) { return rects_[k].intersects(r); });
        });
    }

private:
    static constexpr int CELL = 64;
    // Visits the cells r covers until f returns false. The clamp sends parts off the surface to
    // the border cells; two rectangles that overlap share a pixel and so a cell, which is why no
    // overlap is missed.
    template <class F>
    bool forCells(const QRect& r, F&& f)
    {
        const int c0 = std::clamp(r.left() / CELL, 0, cols_ - 1), c1 = std::clamp(r.right() / CELL, 0, cols_ - 1);
        const int r0 = std::clamp(r.top() / CELL, 0, rows_ - 1), r1 = std::clamp(r.bottom() / CELL, 0, rows_ - 1);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                if (!f(cells_[static_cast<std::size_t>(row * cols_ + col)]))
                    return false;
        return true;
    }

    int cols_, rows_;
    std::vector<std::vector<int>> cells_;
    std::vector<QRect> rects_;
};

// Each diameter label goes below and right of its bar, or, where that spot
// is taken by another label, a bar or the furniture, to one of the other
// three corners; a label with no free corner is left out until zooming
// makes room.
void DRAW_BAR_LABELS(const Canvas& c, const ViewFurniture& furniture)
{
    const SectionModel& m = c.m;
    const QFont font = viewFont(8);
    const QFontMetrics fm(font);
    Occupancy taken(c.W, c.H);
    // Taken before any label, so that none lands on the title, legend or scale bar; an empty
    // rectangle means that item is not shown.
    for (const QRect& r : {furniture.title, furniture.legend, furniture.scaleBar})
        if (!r.isEmpty())
            taken.take(r);
    struct Shown {
        QPointF s;
        double r;  // of the bar, or of the ring around it when it is selected
        const TBAR* bar;
    };
    std::vector<double> ring(static_cast<std::size_t>(m.NBAR()) + 1, 0);
    // The ring's radius as in drawSelectionMark, plus 2 for the half of the 4-pixel halo outside
    // it: 20 + 4 + 2 = 26 for a bar of radius 20. Bars not selected keep 0.
    for (int i = 1; i <= m.NSEL(); ++i)
        if (m.SEL[i] >= 1 && m.SEL[i] <= m.NBAR())
            ring[static_cast<std::size_t>(m.SEL[i])] =
                std::max<double>(c.length(m.BARS[m.SEL[i]].DB / 2), SELECTION_DOT) + SELECTION_GAP + 2;
    std::vector<Shown> shown;
    for (int i = 1; i <= m.NBAR(); ++i) {
        const TBAR& b = m.BARS[i];
        const QPointF s = c.atModel(b.X, b.Y);
        const double r = std::max(c.length(b.DB / 2), ring[static_cast<std::size_t>(i)]);
        // 40 pixels more than the bar itself, since a bar just outside the edge can still have its
        // label inside.
        if (!c.visible(s, r + 40))
            continue;
        shown.push_back({s, r, &b});
        const int ri = static_cast<int>(std::max(r, 1.0));
        // The bars in reach are all entered before the first label is placed, so a label avoids
        // bars later in the list too. The rectangle ends at x + r − 1, so with r of 1 or more a
        // label starting at x + r does not collide with its own bar.
        taken.take(QRect(static_cast<int>(s.x()) - ri, static_cast<int>(s.y()) - ri, 2 * ri, 2 * ri));
    }
    c.p.setFont(font);
    c.p.setPen(Qt::black);
    for (const Shown& b : shown) {
        const QString text = QString::fromStdString(Format("%0.0F", {b.bar->DB}));
        const QSize size(fm.horizontalAdvance(text), fm.height());
        const int x = static_cast<int>(b.s.x()), y = static_cast<int>(b.s.y()), r = static_cast<int>(b.r);
        // In order of preference. For a bar at (100, 100) with r = 10 and a label of 14 × 12 the
        // top-left corners are (110, 110), (110, 78), (76, 110) and (76, 78).
        const QPoint corners[] = {{x + r, y + r},
                                  {x + r, y - r - size.height()},
                                  {x - r - size.width(), y + r},
                                  {x - r - size.width(), y - r - size.height()}};
        for (const QPoint& corner : corners) {
            const QRect rect(corner, size);
            if (!taken.free(rect))
                continue;
            taken.take(rect);
            c.p.fillRect(rect, kLabelPatch);
            c.p.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
            break;
        }
    }
}

// The reference point, on a white halo so that it shows on a bar as well.
void DRAW_CENTER(const Canvas& c)
{
    const QPointF o = c.at(0, 0);
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{kCentre, 1}}) {
        setPen(c.p, colour, width);
        c.p.drawLine(QPointF(o.x() - CROSS, o.y()), QPointF(o.x() + CROSS, o.y()));
        c.p.drawLine(QPointF(o.x(), o.y() - CROSS), QPointF(o.x(), o.y() + CROSS));
    }
}

// ---------------------------------------------------------------- furniture

struct LegendEntry {
    const char* text;
    enum Kind { Area, Disc, Ring } kind;
    QColor fill, line;
};

std::vector<LegendEntry> legendEntries(bool stale)
{
    std::vector<LegendEntry> e = {
        {"Concrete", LegendEntry::Area, kConcreteFill, kOutline},
        {"Steel", LegendEntry::Area, kSteelFill, kSteelOutline},
        {"Bar", LegendEntry::Disc, kBar, kBar},
        {"Meshed bar", LegendEntry::Disc, kMeshedBar, Qt::black},
        {"Selected", LegendEntry::Ring, kSelected, kSelected},
    };
    if (stale)
        e.push_back({"Mesh out of date", LegendEntry::Area, kStaleConcreteFill, kStaleLine});
    return e;
}

constexpr int SWATCH = 14;

QRect legendRect(const std::vector<LegendEntry>& entries, int W)
{
    const QFontMetrics fm(viewFont(8));
    int text = 0;
    for (const LegendEntry& e : entries)
        text = std::max(text, fm.horizontalAdvance(e.text));
    // The row height is worked out again in DRAW_LEGEND and must stay the same there. With a font
    // no taller than the swatch a row is 14 + 3 = 17, and five entries make 4 + 85 + 2 = 91
    // pixels.
    const int row = std::max(fm.height(), SWATCH) + 3;
    const QSize size(6 + SWATCH + 6 + text + 6, 4 + row * static_cast<int>(entries.size()) + 2);
    return QRect(QPoint(W - MARGIN - size.width(), MARGIN), size);
}

void DRAW_LEGEND(const Canvas& c, const QRect& box, const std::vector<LegendEntry>& entries)
{
    QPainter& p = c.p;
    setPen(p, kFrame);
    p.setBrush(Qt::white);
    // A pen of one pixel draws a rectangle's right and bottom sides one pixel beyond its size; the
    // −1 keeps them inside the box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setFont(viewFont(8));
    const QFontMetrics fm(p.font());
    const int row = std::max(fm.height(), SWATCH) + 3;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        const int top = box.top() + 4 + row * static_cast<int>(i);
        const QRectF swatch(box.left() + 6, top + (row - 3 - SWATCH) / 2.0, SWATCH, SWATCH);
        const QPointF centre = swatch.center();
        switch (e.kind) {
        case LegendEntry::Area:
            setPen(p, e.line);
            p.setBrush(e.fill);
            p.drawRect(swatch.adjusted(0, 2, -1, -3));
            break;
        case LegendEntry::Disc:
            setPen(p, e.line);
            p.setBrush(e.fill);
            p.drawEllipse(centre, 5, 5);
            break;
        case LegendEntry::Ring:
            p.setBrush(Qt::NoBrush);
            setPen(p, e.line, 2);
            p.drawEllipse(centre, 5.5, 5.5);
            setPen(p, e.line);
            p.setBrush(e.fill);
            p.drawEllipse(centre, 2, 2);
            break;
        }
        p.setPen(Qt::black);
        p.drawText(QRect(static_cast<int>(swatch.right()) + 6, top, box.width(), row - 3),
                   Qt::AlignLeft | Qt::AlignVCenter, e.text);
    }
}

QRect scaleBarRect(const ScaleBar& bar, int H)
{
    const QFontMetrics fm(viewFont(8));
    const QString label = QString::fromStdString(Format("%g", {bar.mm})) + " mm";
    // Wide enough for the bar or its label, whichever is longer, with 6 pixels on either side;
    // DRAW_SCALE_BAR starts the bar 6 pixels in to match and builds the same label.
    const int width = std::max(static_cast<int>(bar.px), fm.horizontalAdvance(label)) + 12;
    const int height = fm.height() + 14;
    return QRect(MARGIN, H - MARGIN - height, width, height);
}

void DRAW_SCALE_BAR(const Canvas& c, const ScaleBar& bar, const QRect& box)
{
    QPainter& p = c.p;
    setPen(p, kFrame);
    p.setBrush(Qt::white);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const double x0 = box.left() + 6, x1 = x0 + bar.px, y = box.bottom() - 6;
    // A bar of two halves, black and white, with end ticks.
    setPen(p, Qt::black);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(x0, y - 3, bar.px / 2, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x0 + bar.px / 2, y - 3, bar.px / 2, 3));
    p.drawLine(QPointF(x0, y - 7), QPointF(x0, y));
    p.drawLine(QPointF(x1, y - 7), QPointF(x1, y));
    p.setFont(viewFont(8));
    const QString label = QString::fromStdString(Format("%g", {bar.mm})) + " mm";
    p.drawText(QRectF(x0, box.top() + 2, bar.px, y - 7 - box.top() - 2), Qt::AlignHCenter | Qt::AlignBottom, label);
}

}  // namespace

QFont viewFont(int pointSize, bool bold)
{
    QFont f("Arial");
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

ScaleBar scaleBarFor(double pxPerMm)
{
    if (!(pxPerMm > 0) || !std::isfinite(pxPerMm))
        return {};
    // The smallest round length at least 60 pixels long; the next round
    // length is at most 2.5 times longer, so it stays under 150.
    double decade = std::pow(10.0, std::floor(std::log10(60 / pxPerMm)));
    // At 0.45 pixels per mm, 60 pixels are 133 mm, so decade is 100: 100 mm is 45 pixels, too
    // short, and 200 mm gives 90. When even 5 × decade is short the next decade follows. The 1e-9
    // admits a length that rounding puts a hair under 60.
    for (;; decade *= 10)
        for (double k : {1.0, 2.0, 5.0})
            if (k * decade * pxPerMm >= 60 - 1e-9)
                return {k * decade, k * decade * pxPerMm};
}

PaintContext sectionViewContext(const SectionModel& model, const QRect& rect)
{
    // The transform is built with the rectangle's corner included, so it maps to the painter's
    // coordinates; ontoRectangle takes the corner off again for drawing.
    return {rect, 1, model.VIEW_SCALE, viewTransformOf(model, rect.width(), rect.height(), rect.left(), rect.top())};
}

namespace {

// Furniture on the rectangle, relative to its corner.
ViewFurniture furnitureOn(const SectionModel& model, int W, int H, const WorldToDevice& world, double pxPerMm)
{
    ViewFurniture f;
    const TitleBlock t;
    f.title = t.titleRect.united(t.codeRect);
    // Without a section or a positive scale both rectangles stay empty, and DRAW_STRU then leaves
    // the two items out.
    if (hasSection(model) && pxPerMm > 0) {
        f.legend = legendRect(legendEntries(meshState(model) == MeshState::OutOfDate), W);
        f.scaleBar = scaleBarRect(scaleBarFor(pxPerMm), H);
    }
    const ScreenPoint o = world.map(0, 0);
    // Clamped before the conversion, since a double outside the int range has no defined int
    // value, and deep zooming can put the origin that far away.
    f.centre = QPoint(static_cast<int>(std::clamp(o.x, -1e6, 1e6)), static_cast<int>(std::clamp(o.y, -1e6, 1e6)));
    return f;
}

WorldToDevice ontoRectangle(const PaintContext& context)
{
    WorldToDevice w = context.world;
    // Shifting the centre is enough, as the scale is untouched: with the rectangle's left at 200,
    // a centreX of 600 becomes 400.
    w.centreX -= context.rect.left();
    w.centreY -= context.rect.top();
    return w;
}

}  // namespace

ViewFurniture viewFurniture(const PaintContext& context, const SectionModel& model)
{
    ViewFurniture f =
        furnitureOn(model, context.rect.width(), context.rect.height(), ontoRectangle(context), context.pxPerMm);
    const QPoint corner = context.rect.topLeft();
    for (QRect* r : {&f.title, &f.legend, &f.scaleBar})
        if (!r->isEmpty())
            r->translate(corner);
    f.centre += corner;
    return f;
}

void DRAW_STRU(QPainter& painter, const PaintContext& context, const SectionModel& model)
{
    painter.save();
    const int W = context.rect.width(), H = context.rect.height();
    painter.translate(context.rect.topLeft());
    // Intersecting keeps a clip the caller has set instead of replacing it.
    painter.setClipRect(QRect(0, 0, W, H), Qt::IntersectClip);
    const Canvas c{painter, model, W, H, ontoRectangle(context), context.pxPerMm};
    const bool stale = meshState(model) == MeshState::OutOfDate;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Worked out ahead of the layers, because the labels must avoid areas that are painted after
    // them.
    const ViewFurniture furniture = furnitureOn(model, W, H, c.world, c.pxPerMm);

    // Has to come first: its opaque image covers the whole rectangle.
    DRAW_FIBER(c, stale, dpr);
    DRAW_BLANK_TEXT(c, TitleBlock());
    if (model.DISPLAY_FLAGS[6])
        DRAW_AXES(c);
    // Fibers of bars that have changed since go under the bars as they are.
    if (model.DISPLAY_FLAGS[3] && stale)
        DRAW_REBAR_FIBER(c, stale);
    if (model.DISPLAY_FLAGS[2])
        DRAW_BARS(c);
    // Bars of a current mesh go over the model's bars and hide them where both are shown.
    if (model.DISPLAY_FLAGS[3] && !stale)
        DRAW_REBAR_FIBER(c, stale);
    if (model.DISPLAY_FLAGS[1]) {
        DRAW_POLYLINE(c);
        DRAW_sTEEL_POLYLINE(c);
        DRAW_REBAR_POLYLINE(c);
    }
    // Drawn whatever the flags say, so a selection stays visible even with the bars switched off.
    DRAW_SEL_FIBER(c);
    if (model.DISPLAY_FLAGS[2] && model.DISPLAY_FLAGS[5])
        DRAW_BAR_LABELS(c, furniture);
    // "Section Center" switches the cross and the axes off.
    if (model.DISPLAY_FLAGS[6])
        DRAW_CENTER(c);
    if (!furniture.legend.isEmpty())
        DRAW_LEGEND(c, furniture.legend, legendEntries(stale));
    if (!furniture.scaleBar.isEmpty())
        DRAW_SCALE_BAR(c, scaleBarFor(c.pxPerMm), furniture.scaleBar);
    painter.restore();
}

}  // namespace velt
