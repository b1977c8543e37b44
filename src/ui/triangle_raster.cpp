/*
 * Draws filled triangles, lines and discs straight into the pixels of an image, without
 * antialiasing. Each shape is first rejected or clipped against the image, then written row by row
 * or pixel by pixel, so shapes may lie partly or wholly outside.
 */
#include "ui/triangle_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace velt {

// Only a pointer to the pixels is kept, so the image must outlive the raster and must not be
// reallocated meanwhile.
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
    // rows, the two short ones v0–v1 and v1–v2 one part each.
    const QPointF* v[3] = {&a, &b, &c};
    std::sort(v, v + 3, [](const QPointF* p, const QPointF* q) { return p->y() < q->y(); });
    const double y0 = v[0]->y(), y1 = v[1]->y(), y2 = v[2]->y();
    if (y2 < 0 || y0 > h_ - 1)
        return;
    auto slope = [](const QPointF& p, const QPointF& q) { return q.y() == p.y() ? 0.0 : (q.x() - p.x()) / (q.y() - p.y()); };
    const double longSlope = slope(*v[0], *v[2]);
    // Only whole rows inside the triangle are filled: y from 1.2 to 4.7 gives rows 2 to 4, and y
    // from 1.2 to 1.8 gives none.
    const int top = static_cast<int>(std::max(0.0, std::ceil(y0)));
    const int bottom = static_cast<int>(std::min<double>(h_ - 1, std::floor(y2)));
    for (int y = top; y <= bottom; ++y) {
        const double xl = v[0]->x() + (y - y0) * longSlope;
        double xs;
        // The upper short edge serves the rows above the middle corner, the lower one the rest.
        // For (0,0), (4,2), (0,4) row 1 runs from xl = 0 to xs = 2, and so does row 3.
        if (y < y1 || (y == y1 && y1 == y2))
            xs = y1 == y0 ? v[1]->x() : v[0]->x() + (y - y0) * slope(*v[0], *v[1]);
        else
            xs = y2 == y1 ? v[1]->x() : v[1]->x() + (y - y1) * slope(*v[1], *v[2]);
        double left = std::min(xl, xs), right = std::max(xl, xs);
        // A row along a flat top or bottom edge covers the whole edge.
        if (y == y0 && y0 == y1)
            left = std::min({left, v[0]->x(), v[1]->x()}), right = std::max({right, v[0]->x(), v[1]->x()});
        if (y == y2 && y1 == y2)
            left = std::min({left, v[1]->x(), v[2]->x()}), right = std::max({right, v[1]->x(), v[2]->x()});
        // A crossing a hair off a whole pixel still covers it.
        const int xa = static_cast<int>(std::max(0.0, std::ceil(left - 1e-9)));
        const int xb = static_cast<int>(std::min<double>(w_ - 1, std::floor(right + 1e-9)));
        if (xa <= xb)
            std::fill(row(y) + xa, row(y) + xb + 1, colour);
    }
}

void TriangleRaster::line(const QPointF& a, const QPointF& b, QRgb colour)
{
    // Clip the segment to the image (Liang–Barsky), then step along it.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    // The clip box reaches half a pixel beyond the outer pixel centres. With width 10, a line from
    // (-5,3) to (5,3) gets t0 = 4.5 / 10 = 0.45 and starts at x = -0.5, which rounds to 0.
    const double q[4] = {a.x() + 0.5, w_ - 0.5 - a.x(), a.y() + 0.5, h_ - 0.5 - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this border, a positive one that it leaves.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return;
    }
    int x = static_cast<int>(std::nearbyint(a.x() + t0 * dx)), y = static_cast<int>(std::nearbyint(a.y() + t0 * dy));
    const int xe = static_cast<int>(std::nearbyint(a.x() + t1 * dx)), ye = static_cast<int>(std::nearbyint(a.y() + t1 * dy));
    const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    const int ax = std::abs(xe - x), ay = -std::abs(ye - y);
    // Bresenham's error term, with ay kept negative. From (0,0) to (3,1) it starts at 2 and the
    // pixels are (0,0), (1,0), (2,1), (3,1).
    int err = ax + ay;
    for (;;) {
        // Still needed after clipping: an end at w - 0.5 can round up to w.
        if (x >= 0 && y >= 0 && x < w_ && y < h_)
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
        // For radius 2 reach is 6.25, so half is 2, 2 and 1 for dy = 0, 1 and 2.
        const int half = static_cast<int>(std::floor(std::sqrt(std::max(0.0, reach - dy * dy))));
        const int xa = std::max(0, cx - half), xb = std::min(w_ - 1, cx + half);
        if (xa <= xb) {
            std::fill(row(y) + xa, row(y) + xb + 1, colour);
        }
    }
}

}  // namespace velt
