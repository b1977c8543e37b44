#include "draw/triangle_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "view/view_transform.h"

namespace velt {

namespace {

// Whole pixels below and above v, for values already clipped to the image
// (std::floor and std::ceil are library calls here, two per row).
int floorPixel(double v)
{
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

int ceilPixel(double v)
{
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

// Images up to this size are filled by the exact walk, whose products then
// stay far inside an int.
constexpr int WHOLE_LIMIT = 1 << 14;

// A corner on a whole pixel (the caller has it within the image).
inline bool whole(const QPointF& p) { return p.x() == static_cast<int>(p.x()) && p.y() == static_cast<int>(p.y()); }

}  // namespace

TriangleRaster::TriangleRaster(QImage& image)
    : bits_(image.bits()), stride_(image.bytesPerLine()), w_(image.width()), h_(image.height())
{
}

void TriangleRaster::fillTriangle(const QPointF& a, const QPointF& b, const QPointF& c, QRgb colour)
{
    const double xmin = std::min({a.x(), b.x(), c.x()}), xmax = std::max({a.x(), b.x(), c.x()});
    if (xmax < 0 || xmin > w_ - 1)
        return;
    // Top to bottom: v0 highest (smallest y); the long edge v0–v2 spans all
    // rows, the short edges v0–v1 the rows above v1 and v1–v2 the others.
    const QPointF* v[3] = {&a, &b, &c};
    if (v[1]->y() < v[0]->y())
        std::swap(v[0], v[1]);
    if (v[2]->y() < v[1]->y())
        std::swap(v[1], v[2]);
    if (v[1]->y() < v[0]->y())
        std::swap(v[0], v[1]);
    const double x0 = v[0]->x(), y0 = v[0]->y(), x1 = v[1]->x(), y1 = v[1]->y(), y2 = v[2]->y();
    if (y2 < 0 || y0 > h_ - 1)
        return;
    if (xmin >= 0 && xmax <= w_ - 1 && y0 >= 0 && y2 <= h_ - 1 && w_ <= WHOLE_LIMIT && h_ <= WHOLE_LIMIT && whole(a) &&
        whole(b) && whole(c)) {
        fillWhole(*v[0], *v[1], *v[2], colour);
        return;
    }
    auto fill = [&](int y, double left, double right) {
        // A crossing a hair off a whole pixel still covers it; far ends
        // are clipped before they become pixels.
        const int xa = ceilPixel(std::clamp<double>(left - 1e-9, 0, w_));
        const int xb = floorPixel(std::clamp<double>(right + 1e-9, -1, w_ - 1));
        if (xa <= xb)
            std::fill(row(y) + xa, row(y) + xb + 1, colour);
    };
    if (y0 == y2) {  // all on one row
        fill(static_cast<int>(y0), xmin, xmax);
        return;
    }
    // A flat top or bottom edge is covered whole: on its row the short edge
    // taken is the other one, which starts or ends at its far corner.
    const double longSlope = (v[2]->x() - x0) / (y2 - y0);
    const double upper = y1 == y0 ? 0 : (x1 - x0) / (y1 - y0);
    const double lower = y2 == y1 ? 0 : (v[2]->x() - x1) / (y2 - y1);
    const int top = ceilPixel(std::max(0.0, y0));
    const int bottom = floorPixel(std::min<double>(h_ - 1, y2));
    // Rows above v1 follow the upper short edge, the others the lower one.
    const int split = std::clamp(ceilPixel(std::clamp<double>(y1, -1, h_)), top, bottom + 1);
    if (xmin >= 0 && xmax <= w_ - 1) {
        // Wholly within the image's width: the crossings lie between the
        // corners, where clipping them would change nothing.
        auto span = [&](int y, double xl, double xs) {
            const int xa = ceilPixel(std::min(xl, xs) - 1e-9);
            const int xb = floorPixel(std::max(xl, xs) + 1e-9);
            QRgb* r = row(y);
            for (int x = xa; x <= xb; ++x)
                r[x] = colour;
        };
        for (int y = top; y < split; ++y)
            span(y, x0 + (y - y0) * longSlope, x0 + (y - y0) * upper);
        for (int y = split; y <= bottom; ++y)
            span(y, x0 + (y - y0) * longSlope, x1 + (y - y1) * lower);
        return;
    }
    for (int y = top; y < split; ++y) {
        const double xl = x0 + (y - y0) * longSlope, xs = x0 + (y - y0) * upper;
        fill(y, std::min(xl, xs), std::max(xl, xs));
    }
    for (int y = split; y <= bottom; ++y) {
        const double xl = x0 + (y - y0) * longSlope, xs = x1 + (y - y1) * lower;
        fill(y, std::min(xl, xs), std::max(xl, xs));
    }
}

namespace {

// Where an edge between whole-pixel corners crosses each row, exactly: the
// crossing is q + r / dy with 0 ≤ r < dy, stepped one row at a time.
struct EdgeWalk {
    int q = 0, r = 0, dy = 1, stepQ = 0, stepR = 0;

    // The edge from (xa, ya) to (xb, yb), ya ≤ yb, from row ya on.
    EdgeWalk(int xa, int ya, int xb, int yb) : q(xa)
    {
        if (yb == ya)  // a flat bottom edge: from its first corner, the long edge spans the rest
            return;
        dy = yb - ya;
        const int dx = xb - xa;
        stepQ = dx / dy;
        if (stepQ * dy > dx)
            --stepQ;
        stepR = dx - stepQ * dy;
    }
    int floor() const { return q; }
    int ceil() const { return q + (r > 0); }
    void next()
    {
        q += stepQ;
        r += stepR;
        if (r >= dy) {
            r -= dy;
            ++q;
        }
    }
};

}  // namespace

// The same pixels as the general fill, whose crossings, a hair widened, come
// out as the exact ones' ceiling and floor when the corners are whole
// pixels (a crossing that is not whole lies at least 1/dy from one).
void TriangleRaster::fillWhole(const QPointF& a, const QPointF& b, const QPointF& c, QRgb colour)
{
    const int x0 = static_cast<int>(a.x()), y0 = static_cast<int>(a.y());
    const int x1 = static_cast<int>(b.x()), y1 = static_cast<int>(b.y());
    const int x2 = static_cast<int>(c.x()), y2 = static_cast<int>(c.y());
    if (y0 == y2) {
        const auto [lo, hi] = std::minmax({x0, x1, x2});
        std::fill(row(y0) + lo, row(y0) + hi + 1, colour);
        return;
    }
    EdgeWalk along(x0, y0, x2, y2);
    auto span = [&](int y, const EdgeWalk& e) {
        const int xa = std::min(along.ceil(), e.ceil()), xb = std::max(along.floor(), e.floor());
        QRgb* r = row(y);
        for (int x = xa; x <= xb; ++x)
            r[x] = colour;
    };
    int y = y0;
    for (EdgeWalk upper(x0, y0, x1, y1); y < y1; ++y, along.next(), upper.next())
        span(y, upper);
    for (EdgeWalk lower(x1, y1, x2, y2); y <= y2; ++y, along.next(), lower.next())
        span(y, lower);
}

void TriangleRaster::line(const QPointF& a, const QPointF& b, QRgb colour)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    auto inside = [&](const QPointF& p) { return p.x() >= 0 && p.y() >= 0 && p.x() <= w_ - 1 && p.y() <= h_ - 1; };
    if (inside(a) && inside(b)) {
        // Nothing to clip: every pixel stepped lies in the image.
        step(static_cast<int>(roundHalfEven(a.x())), static_cast<int>(roundHalfEven(a.y())),
             static_cast<int>(roundHalfEven(a.x() + dx)), static_cast<int>(roundHalfEven(a.y() + dy)), colour, false);
        return;
    }
    // Clip the segment to the image (Liang–Barsky), then step along it.
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() + 0.5, w_ - 0.5 - a.x(), a.y() + 0.5, h_ - 0.5 - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return;
    }
    // Whole pixels when nothing was clipped; the nearest ones where the image
    // edge cut the line.
    step(static_cast<int>(roundHalfEven(a.x() + t0 * dx)), static_cast<int>(roundHalfEven(a.y() + t0 * dy)),
         static_cast<int>(roundHalfEven(a.x() + t1 * dx)), static_cast<int>(roundHalfEven(a.y() + t1 * dy)), colour,
         true);
}

void TriangleRaster::step(int x, int y, int xe, int ye, QRgb colour, bool check)
{
    const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    const int ax = std::abs(xe - x), ay = -std::abs(ye - y);
    int err = ax + ay;
    for (;;) {
        if (!check || (x >= 0 && y >= 0 && x < w_ && y < h_))
            row(y)[x] = colour;
        if (x == xe && y == ye)
            break;
        const int e2 = 2 * err;
        if (e2 >= ay) {
            err += ay;
            x += sx;
        }
        if (e2 <= ax) {
            err += ax;
            y += sy;
        }
    }
}

void TriangleRaster::disc(const QPointF& c, int radius, QRgb colour)
{
    if (c.x() < -radius || c.y() < -radius || c.x() > w_ - 1 + radius || c.y() > h_ - 1 + radius)
        return;
    const int cx = static_cast<int>(c.x()), cy = static_cast<int>(c.y());
    // Pixels whose centres lie within the circle of radius + ½ about the
    // centre pixel's centre.
    const double reach = (radius + 0.5) * (radius + 0.5);
    for (int dy = -radius; dy <= radius; ++dy) {
        const int y = cy + dy;
        if (y < 0 || y >= h_)
            continue;
        const int half = static_cast<int>(std::floor(std::sqrt(std::max(0.0, reach - dy * dy))));
        const int xa = std::max(0, cx - half), xb = std::min(w_ - 1, cx + half);
        if (xa <= xb) {
            std::fill(row(y) + xa, row(y) + xb + 1, colour);
        }
    }
}

}  // namespace velt
