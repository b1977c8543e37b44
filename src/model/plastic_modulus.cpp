#include "model/plastic_modulus.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/polygon_properties.h"

namespace velt {

namespace {

// Coordinates relative to the section's frame, optionally with x and y
// swapped, so that one routine finds both axes.
std::vector<std::vector<TPOS>> steelShapes(const SectionModel& model, const TPOS& origin, bool swap)
{
    std::vector<std::vector<TPOS>> shapes;
    for (const TPOLYSHAPE& poly : model.STEEL_POLY) {
        std::vector<TPOS> pts;
        for (int i = 0; i < poly.NPOINT; ++i) {
            const TPOS& p = poly.PT[static_cast<std::size_t>(i)];
            const TPOS q{p.X - origin.X, p.Y - origin.Y};
            pts.push_back(swap ? TPOS{q.Y, q.X} : q);
        }
        if (pts.size() >= 3)
            shapes.push_back(std::move(pts));
    }
    return shapes;
}

// The part of a polygon at y ≥ c (above) or y ≤ c, cut along y = c.
TPOLYSHAPE cut(const std::vector<TPOS>& pts, double c, bool above)
{
    auto inside = [&](const TPOS& p) { return above ? p.Y >= c : p.Y <= c; };
    std::vector<TPOS> out;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const TPOS& p = pts[i];
        const TPOS& q = pts[(i + 1) % pts.size()];
        if (inside(p))
            out.push_back(p);
        if (inside(p) != inside(q)) {
            const double t = (c - p.Y) / (q.Y - p.Y);
            out.push_back({p.X + t * (q.X - p.X), c});
        }
    }
    TPOLYSHAPE poly;
    poly.setNPoint(static_cast<int>(out.size()));
    for (std::size_t i = 0; i < out.size(); ++i)
        poly.PT[i] = out[i];
    return poly;
}

struct Side {
    double area = 0;  // absolute
    double moment = 0;  // |first moment about y = c|
};

// Area and first moment of every shape's part on one side of y = c; each
// shape's sums take its orientation's sign away.
Side side(const std::vector<std::vector<TPOS>>& shapes, double c, bool above)
{
    double area = 0, moment = 0;
    for (const std::vector<TPOS>& pts : shapes) {
        TPOLYSHAPE whole;
        whole.setNPoint(static_cast<int>(pts.size()));
        for (std::size_t i = 0; i < pts.size(); ++i)
            whole.PT[i] = pts[i];
        const double sign = polygonMoments(whole, TPOS{0, c}).A < 0 ? -1 : 1;
        const TPOLYSHAPE part = cut(pts, c, above);
        if (part.NPOINT < 3)
            continue;
        const PolygonMoments m = polygonMoments(part, TPOS{0, c});
        area += sign * m.A;
        moment += sign * m.Qx;
    }
    return {area, std::fabs(moment)};
}

// The line y = c halving the area, and the modulus about it.
std::pair<double, double> aboutHalvingLine(const std::vector<std::vector<TPOS>>& shapes)
{
    double lo = 0, hi = 0;
    bool first = true;
    for (const auto& pts : shapes)
        for (const TPOS& p : pts) {
            lo = first ? p.Y : std::min(lo, p.Y);
            hi = first ? p.Y : std::max(hi, p.Y);
            first = false;
        }
    const double total = side(shapes, lo, true).area;
    // The area above falls as the line rises: bisect to the size's last digits.
    const double span = hi - lo;
    for (int k = 0; k < 200 && hi - lo > 1e-13 * span; ++k) {
        const double mid = (lo + hi) / 2;
        (side(shapes, mid, true).area > total / 2 ? lo : hi) = mid;
    }
    const double c = (lo + hi) / 2;
    return {c, side(shapes, c, true).moment + side(shapes, c, false).moment};
}

}  // namespace

PlasticModuli plasticModuli(const SectionModel& model)
{
    PlasticModuli z;
    const SectionFrame frame = sectionFrame(model);
    const auto alongY = steelShapes(model, frame.origin, false);
    if (alongY.empty())
        return z;
    const auto [cy, zx] = aboutHalvingLine(alongY);
    const auto [cx, zy] = aboutHalvingLine(steelShapes(model, frame.origin, true));
    z.ZX = zx;
    z.ZY = zy;
    z.axisY = frame.origin.Y + cy;
    z.axisX = frame.origin.X + cx;
    return z;
}

}  // namespace velt
