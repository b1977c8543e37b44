#include "model/section_properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/polygon_predicates.h"
#include "model/polygon_properties.h"

namespace velt {

namespace {

using Points = std::vector<TGPointF>;

// Area, first and second moments of a region about the local origin.
struct Moments {
    double A = 0;
    double Sx = 0;  // ∫ x dA
    double Sy = 0;  // ∫ y dA
    double Ixx = 0;  // ∫ y² dA
    double Iyy = 0;  // ∫ x² dA

    Moments& add(const Moments& o, double factor = 1)
    {
        A += factor * o.A;
        Sx += factor * o.Sx;
        Sy += factor * o.Sy;
        Ixx += factor * o.Ixx;
        Iyy += factor * o.Iyy;
        return *this;
    }
};

// The contribution of the directed boundary piece p → q (Green's theorem):
// summed over a closed boundary traversed with the region on its left, the
// pieces give the region's moments exactly.
void addPiece(Moments& m, const TGPointF& p, const TGPointF& q)
{
    const double c = p.x * q.y - q.x * p.y;
    m.A += c / 2;
    m.Sx += (p.x + q.x) * c / 6;
    m.Sy += (p.y + q.y) * c / 6;
    m.Iyy += (p.x * p.x + p.x * q.x + q.x * q.x) * c / 12;
    m.Ixx += (p.y * p.y + p.y * q.y + q.y * q.y) * c / 12;
}

Moments regionMoments(const Points& pts)
{
    Moments m;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i)
        addPiece(m, pts[i], pts[(i + 1) % n]);
    return m;
}

Moments barMoments(const TBAR& b, const TGPointF& origin)
{
    const double a = rebarArea(b.DB);
    const double own = a * b.DB * b.DB / 16;  // of the circle about its centre
    const double x = b.X - origin.x, y = b.Y - origin.y;
    return {a, a * x, a * y, a * y * y + own, a * x * x + own};
}

// The polygon's vertices relative to `origin`, counter-clockwise.
Points ccwPoints(const TPOLYSHAPE& poly, const TGPointF& origin)
{
    Points pts;
    pts.reserve(static_cast<std::size_t>(std::max(poly.NPOINT, 0)));
    for (int i = 0; i < poly.NPOINT; ++i) {
        const TPOS& p = poly.PT[static_cast<std::size_t>(i)];
        pts.push_back({p.X - origin.x, p.Y - origin.y});
    }
    if (regionMoments(pts).A < 0)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

double cross(const TGPointF& a, const TGPointF& b) { return a.x * b.y - a.y * b.x; }
TGPointF minus(const TGPointF& a, const TGPointF& b) { return {a.x - b.x, a.y - b.y}; }

double distanceToSegment(const TGPointF& p, const TGPointF& a, const TGPointF& b)
{
    const TGPointF d = minus(b, a), v = minus(p, a);
    const double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? (v.x * d.x + v.y * d.y) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(v.x - t * d.x, v.y - t * d.y);
}

// Where the segment p → q meets the edges of `other`, as parameters strictly
// between 0 and 1; a collinear edge contributes its end points.
void splitParameters(const TGPointF& p, const TGPointF& q, const Points& other, double tol, std::vector<double>& ts)
{
    const TGPointF d = minus(q, p);
    const double len = std::hypot(d.x, d.y);
    if (len == 0)
        return;
    auto push = [&](double t) {
        if (t > 0 && t < 1)
            ts.push_back(t);
    };
    const std::size_t n = other.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TGPointF& a = other[i];
        const TGPointF& b = other[(i + 1) % n];
        const TGPointF e = minus(b, a);
        const double elen = std::hypot(e.x, e.y);
        const double denom = cross(d, e);
        if (std::abs(denom) > 1e-12 * len * elen) {
            const double t = cross(minus(a, p), e) / denom;
            const double u = cross(minus(a, p), d) / denom;
            if (u >= -1e-12 && u <= 1 + 1e-12)
                push(t);
        } else if (std::abs(cross(minus(a, p), d)) <= tol * len) {
            push(((a.x - p.x) * d.x + (a.y - p.y) * d.y) / (len * len));
            push(((b.x - p.x) * d.x + (b.y - p.y) * d.y) / (len * len));
        }
    }
}

enum class Side { Inside, Outside, Boundary };

// Where p lies against the polygon; within `tol` of an edge it lies on the
// boundary, and `direction` is that edge's.
Side sideOf(const TGPointF& p, const Points& poly, double tol, TGPointF* direction)
{
    const std::size_t n = poly.size();
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        const double d = distanceToSegment(p, poly[i], poly[(i + 1) % n]);
        if (d < best) {
            best = d;
            *direction = minus(poly[(i + 1) % n], poly[i]);
        }
    }
    if (best <= tol)
        return Side::Boundary;
    const int where = PointInPolygon(poly.data(), static_cast<int>(n), p);
    return where == PIP_INSIDE ? Side::Inside : where == PIP_OUTSIDE ? Side::Outside : Side::Boundary;
}

// Moments of the region inside both counter-clockwise polygons: the pieces
// of a's boundary inside b, the pieces of b's boundary inside a, and the
// pieces both share running the same way (counted from a).
Moments overlapMoments(const Points& a, const Points& b, double tol)
{
    Moments m;
    std::vector<double> ts;
    auto walk = [&](const Points& own, const Points& other, bool countShared) {
        const std::size_t n = own.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TGPointF& p = own[i];
            const TGPointF& q = own[(i + 1) % n];
            const TGPointF d = minus(q, p);
            ts.assign({0.0, 1.0});
            splitParameters(p, q, other, tol, ts);
            std::sort(ts.begin(), ts.end());
            for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
                if (ts[k + 1] - ts[k] <= 0)
                    continue;
                const TGPointF s{p.x + ts[k] * d.x, p.y + ts[k] * d.y};
                const TGPointF e{p.x + ts[k + 1] * d.x, p.y + ts[k + 1] * d.y};
                const TGPointF mid{(s.x + e.x) / 2, (s.y + e.y) / 2};
                TGPointF direction;
                const Side side = sideOf(mid, other, tol, &direction);
                if (side == Side::Inside ||
                    (countShared && side == Side::Boundary && direction.x * d.x + direction.y * d.y > 0))
                    addPiece(m, s, e);
            }
        }
    };
    if (a.size() < 3 || b.size() < 3)
        return m;
    walk(a, b, true);
    walk(b, a, false);
    return m;
}

// A width of the boundary far below any drawing accuracy but above the
// rounding of coordinates of this size.
double toleranceFor(const Points& a, const Points& b)
{
    double extent = 0;
    for (const Points* pts : {&a, &b})
        for (const TGPointF& p : *pts)
            extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    return 1e-9 * extent;
}

Moments overlapMoments(const Points& a, const Points& b) { return overlapMoments(a, b, toleranceFor(a, b)); }

CentroidalProperties centroidal(const Moments& m, const TGPointF& origin)
{
    CentroidalProperties c;
    if (!(std::abs(m.A) > 0) || !std::isfinite(m.A))
        return c;
    const double cx = m.Sx / m.A, cy = m.Sy / m.A;
    c.valid = true;
    c.A = m.A;
    c.CX = cx + origin.x;
    c.CY = cy + origin.y;
    c.IXX = m.Ixx - m.A * cy * cy;
    c.IYY = m.Iyy - m.A * cx * cx;
    return c;
}

// A point of the section (the corner of its box, or without outline and
// steel the first bar); the integrals are taken about it so that sections far
// from the model origin keep their digits.
TGPointF localOrigin(const SectionModel& model)
{
    if (model.CONC_POLY.NPOINT > 0 || model.NSTEELPOLY() > 0) {
        const TPOS o = sectionFrame(model).origin;
        return {o.X, o.Y};
    }
    if (model.NBAR() > 0)
        return {model.BARS[1].X, model.BARS[1].Y};
    return {0, 0};
}

// The modulus of grade k of a table, or 0 when there is none.
double modulusOf(const Counted<TMAT>& table, int k, double TMAT::*field)
{
    return k >= 1 && k <= table.count() ? table[k].*field : 0;
}

}  // namespace

double overlapArea(const TPOLYSHAPE& a, const TPOLYSHAPE& b)
{
    const TGPointF origin{a.NPOINT > 0 ? a.PT[0].X : 0, a.NPOINT > 0 ? a.PT[0].Y : 0};
    return overlapMoments(ccwPoints(a, origin), ccwPoints(b, origin)).A;
}

double distanceToEdges(const TPOLYSHAPE& poly, double x, double y)
{
    double best = std::numeric_limits<double>::infinity();
    const int n = poly.NPOINT;
    for (int i = 0; i < n; ++i) {
        const TPOS& a = poly.PT[static_cast<std::size_t>(i)];
        const TPOS& b = poly.PT[static_cast<std::size_t>((i + 1) % n)];
        best = std::min(best, distanceToSegment({x, y}, {a.X, a.Y}, {b.X, b.Y}));
    }
    return best;
}

namespace {

// The outline and the steel shapes relative to `origin`, counter-clockwise,
// with their moments: the outline whole, the concrete net of the steel shapes
// inside it, and the steel shapes together.
struct Regions {
    Points outlinePts;
    std::vector<Points> steelPts;
    Moments outline, concreteNet, steel;
};

// The moments of the part of `shape` inside `outline` (both
// counter-clockwise). A shape whose box no outline edge comes near lies
// wholly inside or wholly outside: its own moments or none, without the
// walk along both boundaries.
Moments partInside(const Points& outline, const Points& shape)
{
    if (shape.empty() || outline.size() < 3)
        return {};
    double xmin = shape[0].x, xmax = xmin, ymin = shape[0].y, ymax = ymin;
    for (const TGPointF& p : shape) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const double tol = toleranceFor(outline, shape);
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TGPointF& a = outline[i];
        const TGPointF& b = outline[(i + 1) % n];
        if (std::max(a.x, b.x) >= xmin - tol && std::min(a.x, b.x) <= xmax + tol && std::max(a.y, b.y) >= ymin - tol &&
            std::min(a.y, b.y) <= ymax + tol)
            return overlapMoments(outline, shape, tol);
    }
    if (PointInPolygon(outline.data(), static_cast<int>(n), shape[0]) == PIP_INSIDE)
        return regionMoments(shape);
    return {};
}

Regions regionsOf(const SectionModel& model, const TGPointF& origin)
{
    Regions r;
    const bool concrete = model.CONC_POLY.NPOINT > 0;
    if (concrete) {
        r.outlinePts = ccwPoints(model.CONC_POLY, origin);
        r.outline = regionMoments(r.outlinePts);
        r.concreteNet = r.outline;
    }
    for (const TPOLYSHAPE& poly : model.STEEL_POLY) {
        r.steelPts.push_back(ccwPoints(poly, origin));
        r.steel.add(regionMoments(r.steelPts.back()));
        if (concrete)
            r.concreteNet.add(partInside(r.outlinePts, r.steelPts.back()), -1);
    }
    return r;
}

}  // namespace

MaterialAreas materialAreas(const SectionModel& model)
{
    const Regions r = regionsOf(model, localOrigin(model));
    return {r.concreteNet.A, r.steel.A};
}

SectionProperties sectionProperties(const SectionModel& model)
{
    SectionProperties s;
    const TGPointF origin = localOrigin(model);
    const bool concrete = model.CONC_POLY.NPOINT > 0;

    const Regions regions = regionsOf(model, origin);
    const Points& outlinePts = regions.outlinePts;
    const std::vector<Points>& steelPts = regions.steelPts;
    const Moments &outline = regions.outline, &concreteNet = regions.concreteNet, &steel = regions.steel;
    Moments bars;
    s.SECTION_AREA = concreteNet.A;
    s.STEEL_AREA = steel.A;

    Moments barsInConcrete;
    for (const TBAR& b : model.BARS) {
        const Moments m = barMoments(b, origin);
        bars.add(m);
        const TGPointF c{b.X - origin.x, b.Y - origin.y};
        auto inside = [&](const Points& pts) {
            return PointInPolygon(pts.data(), static_cast<int>(pts.size()), c) == PIP_INSIDE;
        };
        if (concrete && inside(outlinePts) && std::none_of(steelPts.begin(), steelPts.end(), inside))
            barsInConcrete.add(m);
    }
    s.REBAR_AREA = bars.A;
    if (s.SECTION_AREA != 0) {
        s.STEEL_RATIO = s.STEEL_AREA / s.SECTION_AREA * 100;
        s.REBAR_RATIO = s.REBAR_AREA / s.SECTION_AREA * 100;
    }

    if (concrete)
        s.gross = centroidal(outline, origin);

    const MeshGrades& g = model.MESH_GRADES;
    const double es = modulusOf(model.STEEL_MAT, g.steel, &TMAT::ES);
    const double er = modulusOf(model.STEEL_MAT, g.rebar, &TMAT::ES);
    const double eref = concrete ? modulusOf(model.CONC_MAT, g.concrete, &TMAT::EC) : model.NSTEELPOLY() > 0 ? es : er;
    const bool moduli = eref > 0 && (model.NSTEELPOLY() == 0 || es > 0) && (model.NBAR() == 0 || er > 0);
    if (moduli) {
        s.N_STEEL = es / eref;
        s.N_REBAR = er / eref;
        Moments t;
        if (concrete)
            t.add(concreteNet).add(barsInConcrete, -1);
        t.add(steel, s.N_STEEL).add(bars, s.N_REBAR);
        s.transformed = centroidal(t, origin);
    }
    return s;
}

}  // namespace velt
