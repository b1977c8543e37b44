#pragma once
// Independent geometry for checking what the builders produce.

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/records.h"

namespace velt::test {

struct Box {
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    double width() const { return xmax - xmin; }
    double height() const { return ymax - ymin; }
};

inline Box boxOf(const TPOLYSHAPE& p)
{
    Box b;
    for (int i = 0; i < p.NPOINT; ++i) {
        b.xmin = std::min(b.xmin, p.PT[i].X);
        b.xmax = std::max(b.xmax, p.PT[i].X);
        b.ymin = std::min(b.ymin, p.PT[i].Y);
        b.ymax = std::max(b.ymax, p.PT[i].Y);
    }
    return b;
}

// Shoelace area, positive anticlockwise.
inline double areaOf(const TPOLYSHAPE& p)
{
    double a = 0;
    for (int i = 0; i < p.NPOINT; ++i) {
        const TPOS& u = p.PT[i];
        const TPOS& v = p.PT[(i + 1) % p.NPOINT];
        a += u.X * v.Y - v.X * u.Y;
    }
    return a / 2;
}

inline double segmentDistance(TPOS p, TPOS a, TPOS b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// Distance from a point to the polygon's boundary.
inline double boundaryDistance(const TPOLYSHAPE& poly, TPOS p)
{
    double d = std::numeric_limits<double>::infinity();
    for (int i = 0; i < poly.NPOINT; ++i)
        d = std::min(d, segmentDistance(p, poly.PT[i], poly.PT[(i + 1) % poly.NPOINT]));
    return d;
}

// Whether two edges that share no vertex cross or touch.
inline bool properlyIntersect(TPOS a, TPOS b, TPOS c, TPOS d)
{
    auto orient = [](TPOS p, TPOS q, TPOS r) {
        const double v = (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
        return (v > 1e-9) - (v < -1e-9);
    };
    const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    return o1 * o2 < 0 && o3 * o4 < 0;
}

// No two non-adjacent edges cross (a zero-width cut, where edges overlap
// without crossing, passes).
inline bool isSimple(const TPOLYSHAPE& p)
{
    const int n = p.NPOINT;
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (properlyIntersect(p.PT[i], p.PT[(i + 1) % n], p.PT[j], p.PT[(j + 1) % n]))
                return false;
        }
    return true;
}

}  // namespace velt::test
