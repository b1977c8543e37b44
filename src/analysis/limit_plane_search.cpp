#include "analysis/limit_plane_search.h"

#include "analysis/bracketed_root.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace velt {

namespace {

// The t bounds: planes this close to the two ends are the tension capacity
// and the squash load for all practical purposes.
constexpr double kEdge = 1e-12;
// Iteration limits of the two root searches; both stop far earlier when the
// residual is met.
constexpr int kDepthSteps = 80;
constexpr int kDirectionSteps = 60;
// The scan of directions when the search near the hint finds nothing, and
// its refinement where the states turn by more than kLargestTurn (radians)
// about the line between two directions.
constexpr int kDirectionScan = 72;
constexpr int kRefineRounds = 8;
constexpr double kLargestTurn = 0.1;

double dot(const Vec3& a, const Vec3& b) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return vec3(a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]);
}

Vec3 unit(Vec3 v)
{
    const double n = std::sqrt(dot(v, v));
    for (int i = 1; i <= 3; ++i)
        v[i] /= n;
    return v;
}

struct Search {
    Search(const FiberSection& f, LimitRule r, double e, const Vec3& b, const Vec3& sc)
        : fs(f), rule(r), strain(e), B(b), scale(sc)
    {
    }

    const FiberSection& fs;
    LimitRule rule;
    double strain;
    Vec3 B{}, scale{};
    Vec3 d{}, e2{}, e3{};  // the line's direction and two normals to it, scaled space
    double tolerance = 0;  // of the conditions, scaled space
    // A load without moment: t is searched from this end, the vertex the
    // load points to, inwards to the first sign change.
    std::optional<double> fromEnd;
    long long sweeps = 0;

    // A plane at (ψ, t), the forces' offset from B in scaled space, and the
    // value of the condition being solved.
    struct Point {
        double x = 0;  // t or ψ
        double f = 0;
        Vec3 plane{}, V{};
    };

    Vec3 scaled(const Vec3& plane)
    {
        ++sweeps;
        const Vec3 S = fs.sectionForces(plane);
        Vec3 V{};
        for (int i = 1; i <= 3; ++i)
            V[i] = (S[i] - B[i]) / scale[i];
        return V;
    }

    Point depthPoint(double psi, double t)
    {
        Point p;
        p.x = t;
        p.plane = limitPlane(fs, rule, strain, psi, t);
        p.V = scaled(p.plane);
        p.f = dot(p.V, e2);
        return p;
    }

    // The plane of direction ψ whose forces lie in the plane through the
    // line normal to e2, by a bracketed search in t; nothing when the two
    // ends of t lie on one side.
    std::optional<Point> atDirection(double psi)
    {
        Point lo = depthPoint(psi, kEdge), hi = depthPoint(psi, 1 - kEdge);
        if (fromEnd) {
            // Steps inwards from the vertex, closer to it first, to the
            // first change of sign.
            Point outer = *fromEnd > 0.5 ? hi : lo;
            bool found = false;
            for (const double gap : {1e-10, 1e-8, 1e-6, 1e-4, 1e-3, 1e-2, 0.03, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8,
                                     0.9, 0.97, 0.99, 0.999}) {
                const Point inner = depthPoint(psi, *fromEnd > 0.5 ? 1 - gap : gap);
                if ((inner.f < 0) != (outer.f < 0)) {
                    lo = inner;
                    hi = outer;
                    found = true;
                    break;
                }
                outer = inner;
            }
            if (!found)
                return std::nullopt;
        }
        if ((lo.f < 0) == (hi.f < 0))
            return std::nullopt;
        Point p = illinois([&](double t) { return depthPoint(psi, t); }, lo, hi, kDepthSteps,
                           [&](const Point& q) { return std::fabs(q.f) <= tolerance; });
        p.x = psi;
        p.f = dot(p.V, e3);
        return p;
    }

    // The direction between a and b (conditions of opposite signs) where
    // the forces lie on the line.
    std::optional<Point> refineDirection(Point a, Point b)
    {
        bool lost = false;
        const Point p = illinois(
            [&](double psi) {
                const std::optional<Point> q = atDirection(psi);
                if (!q) {
                    lost = true;
                    return Point{psi, 0, a.plane, a.V};
                }
                return *q;
            },
            a, b, kDirectionSteps,
            [&](const Point& q) {
                return lost || (std::fabs(q.f) <= tolerance && std::fabs(dot(q.V, e2)) <= tolerance);
            });
        if (lost)
            return std::nullopt;
        return p;
    }
};

}  // namespace

Vec3 limitPlane(const FiberSection& fs, LimitRule rule, double strain, double psi, double t)
{
    const double cx = std::cos(psi), cy = std::sin(psi);
    const StrainExtremes u = fs.controlExtremes(vec3(0, cx, cy), true);
    const double depth = std::max(u.max - u.min, 1e-9);
    if (rule == LimitRule::SteelSmaller) {
        const double u0 = u.max - t * depth;
        const double far = std::max(u.max - u0, u0 - u.min);
        // As the solver's scaling does: no factor beyond a thousand times
        // the far extreme's.
        const double near = std::max(std::min(u.max - u0, u0 - u.min), 1e-3 * far);
        const double k = strain / near;
        return vec3(-k * u0, k * cx, k * cy);
    }
    // ε = strain·(1 − (u_max − u)/s) with the depth parameter s.
    const double s = depth * t / (1 - t);
    return vec3(strain * (1 - u.max / s), strain * cx / s, strain * cy / s);
}

double limitPlaneDirection(const Vec3& plane) { return std::atan2(plane[3], plane[2]); }

namespace {

constexpr double kPi = std::numbers::pi;

Vec3 sectionScales(const FiberSection& fs)
{
    const double tiny = 1e-300;
    return vec3(std::max(fs.axialScale(), tiny), std::max(fs.momentScaleX(), tiny), std::max(fs.momentScaleY(), tiny));
}

// The state of a point of the search if its forces lie on the line within
// the solver tolerance, with μ > 0.
std::optional<FoundPlane> onLine(const Search& s, const Vec3& ds, const Search::Point& p)
{
    const double mu = dot(p.V, ds) / dot(ds, ds);
    if (!(mu > 0))
        return std::nullopt;
    for (int i = 1; i <= 3; ++i)
        if (std::fabs(mu * ds[i] - p.V[i]) > SOLVER_TOLERANCE)
            return std::nullopt;
    return FoundPlane{p.plane, mu, 0};
}

bool bracketed(const Search& s, const Search::Point& a, const Search::Point& b)
{
    return (a.f < 0) != (b.f < 0) && (dot(a.V, s.d) > 0 || dot(b.V, s.d) > 0);
}

Vec3 scaledDirection(const Vec3& scale, const Vec3& D)
{
    return vec3(D[1] / scale[1], D[2] / scale[2], D[3] / scale[3]);
}

// Every state on the line B + μ·D (μ > 0) of `s` (set up with its normals),
// by a scan of all directions.
std::vector<FoundPlane> allOnLine(Search& s, const Vec3& D)
{
    const Vec3 ds = scaledDirection(s.scale, D);
    struct Sample {
        double psi;
        std::optional<Search::Point> p;
    };
    std::vector<Sample> samples;
    for (int k = 0; k <= kDirectionScan; ++k) {
        const double psi = 2 * kPi * k / kDirectionScan;
        samples.push_back({psi, s.atDirection(psi)});
    }
    // Where the states turn quickly about the line between two directions
    // (a long, thin section, or a contour that does not enclose the line)
    // the scan is refined, so that no crossing slips between two samples.
    auto turn = [&](const Search::Point& a, const Search::Point& b) {
        const double ax = dot(a.V, s.d), ay = dot(a.V, s.e3), bx = dot(b.V, s.d), by = dot(b.V, s.e3);
        return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
    };
    for (int round = 0; round < kRefineRounds; ++round) {
        std::vector<Sample> finer{samples.front()};
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const Sample& a = samples[i - 1];
            const Sample& b = samples[i];
            if (a.p && b.p && turn(*a.p, *b.p) > kLargestTurn) {
                const double mid = (a.psi + b.psi) / 2;
                finer.push_back({mid, s.atDirection(mid)});
            }
            finer.push_back(b);
        }
        const bool refined = finer.size() > samples.size();
        samples = std::move(finer);
        if (!refined)
            break;
    }
    std::vector<FoundPlane> found;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const std::optional<Search::Point>& previous = samples[i - 1].p;
        const std::optional<Search::Point>& p = samples[i].p;
        if (p && previous && bracketed(s, *previous, *p))
            if (const std::optional<Search::Point> r = s.refineDirection(*previous, *p))
                if (const std::optional<FoundPlane> f = onLine(s, ds, *r))
                    found.push_back(*f);
    }
    return found;
}

// The state on the line B + μ·D of `s`, searched near `hint` first and
// then, with `scanAll`, over every direction (the largest μ of several).
std::optional<FoundPlane> searchLine(Search& s, const Vec3& D, std::optional<double> hint, bool scanAll)
{
    const Vec3 ds = scaledDirection(s.scale, D);
    // Near the hint first: widening steps either side until the condition
    // changes sign.
    if (hint) {
        if (const std::optional<Search::Point> h = s.atDirection(*hint)) {
            if (const std::optional<FoundPlane> f = onLine(s, ds, *h))
                return f;
            for (double step = 0.02; step <= kPi; step *= 2) {
                for (const double sense : {1.0, -1.0}) {
                    const std::optional<Search::Point> q = s.atDirection(*hint + sense * step);
                    if (q && bracketed(s, *h, *q))
                        if (const std::optional<Search::Point> p = s.refineDirection(*h, *q))
                            if (const std::optional<FoundPlane> f = onLine(s, ds, *p))
                                return f;
                }
            }
        }
    }
    if (!scanAll)
        return std::nullopt;
    std::optional<FoundPlane> best;
    for (const FoundPlane& f : allOnLine(s, D))
        if (!best || f.mu > best->mu)
            best = f;
    return best;
}

// A search for the line B + μ·D: the scaled direction and the two normals
// to it. e2 lies in the plane of the axial axis and the line, so that its
// condition is mostly the axial one, which the search in t meets; for a line
// at a fixed axial force it is exactly that.
Search lineSearch(const FiberSection& fs, LimitRule rule, double strain, const Vec3& B, const Vec3& D)
{
    Search s{fs, rule, strain, B, sectionScales(fs)};
    Vec3 ds{};
    for (int i = 1; i <= 3; ++i)
        ds[i] = D[i] / s.scale[i];
    s.d = unit(ds);
    // A tenth of the solver's tolerance on each condition keeps every
    // component of the residual within it.
    s.tolerance = 0.1 * SOLVER_TOLERANCE;
    Vec3 e2 = vec3(1, 0, 0);
    for (int i = 1; i <= 3; ++i)
        e2[i] -= s.d[1] * s.d[i];
    s.e2 = unit(e2);
    s.e3 = cross(s.d, s.e2);
    return s;
}

// A load without moment, on a section whose vertex at that end (everything in
// compression, or every steel fiber yielded in tension) carries a moment of
// its own: the state is where the moment along the vertex's vanishes, the
// compression moved away from it, and the moment across it is the outer
// condition.
std::optional<FoundPlane> searchAxialLoad(const FiberSection& fs, LimitRule rule, double strain, const Vec3& D)
{
    const Vec3 scale = sectionScales(fs);
    // The tension end of a section whose steel carries no moment about the
    // reference point: every steel fiber yielded in tension.
    if (D[1] < 0 && rule != LimitRule::LargestStrain) {
        const Vec3 T = fs.tensionCapacity();
        if (std::hypot(T[2] / scale[2], T[3] / scale[3]) <= SOLVER_TOLERANCE) {
            if (!(T[1] < 0))
                return std::nullopt;
            return FoundPlane{fs.tensionEndPlane(strain), T[1] / D[1], 0};
        }
    }
    Search s{fs, rule, strain, Vec3{}, scale};
    s.d = vec3(D[1] > 0 ? 1 : -1, 0, 0);
    s.tolerance = 0.1 * SOLVER_TOLERANCE;
    s.fromEnd = D[1] > 0 ? 1 - kEdge : kEdge;
    const Search::Point vertex = s.depthPoint(0, *s.fromEnd);
    const double m = std::hypot(vertex.V[2], vertex.V[3]);
    if (m <= SOLVER_TOLERANCE) {
        const double mu = vertex.V[1] * s.scale[1] / D[1];
        if (!(mu > 0))
            return std::nullopt;
        return FoundPlane{vertex.plane, mu, s.sweeps};
    }
    s.e2 = vec3(0, vertex.V[2] / m, vertex.V[3] / m);
    s.e3 = cross(s.d, s.e2);
    const double away = std::atan2(-vertex.V[3] * s.scale[3], -vertex.V[2] * s.scale[2]);
    std::optional<FoundPlane> found = searchLine(s, D, away, true);
    if (found)
        found->passes = s.sweeps;
    return found;
}

// A ray with both an axial and a moment part: through slices at fixed
// axial forces. At the axial force P0 the ray's point has the moment
// multiplier λ = P0 / P_ray; it lies inside the section's resistance when
// the half-line beyond it, in the ray's moment direction, leaves the
// contour of P0 an odd number of times (near the squash load of an
// unsymmetric section the contour need not enclose the origin, so the
// nearest crossing is not always the last). A bisection in P0 between the
// origin (inside) and the squash load or tension capacity (outside) finds
// where the ray leaves the resistance, and the crossing there is its state.
std::optional<FoundPlane> searchRayBySlices(const FiberSection& fs, LimitRule rule, double strain, const Vec3& D,
                                            long long& sweeps)
{
    const Vec3 moment = vec3(0, D[2], D[3]);
    const Vec3 scale = sectionScales(fs);
    auto crossings = [&](double P0) {
        Search s = lineSearch(fs, rule, strain, vec3(P0, 0, 0), moment);
        std::vector<FoundPlane> found = allOnLine(s, moment);
        sweeps += s.sweeps;
        return found;
    };
    auto onRay = [&](const FoundPlane& f) {
        const Vec3 S = fs.sectionForces(f.plane);
        const double mu = S[1] / D[1];
        for (int i = 1; i <= 3; ++i)
            if (std::fabs(mu * D[i] - S[i]) > SOLVER_TOLERANCE * scale[i])
                return false;
        return true;
    };
    double inside = 0;
    double outside = (D[1] > 0 ? fs.squashLoad() : fs.tensionCapacity()[1]) * (1 - 1e-9);
    for (int k = 0; k < kDepthSteps; ++k) {
        const double P0 = (inside + outside) / 2, lambda = P0 / D[1];
        const std::vector<FoundPlane> found = crossings(P0);
        int beyond = 0;
        for (const FoundPlane& f : found) {
            beyond += f.mu > lambda ? 1 : 0;
            if (onRay(f)) {
                FoundPlane state = f;
                state.mu = lambda;
                return state;
            }
        }
        (beyond % 2 == 1 ? inside : outside) = P0;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FoundPlane> tensionVertexOnRay(const FiberSection& fs, double strain, const Vec3& D)
{
    const Vec3 scale = sectionScales(fs);
    const Vec3 d = unit(scaledDirection(scale, D));
    const Vec3 VT = scaledDirection(scale, fs.tensionCapacity());
    Vec3 across = VT;
    for (int i = 1; i <= 3; ++i)
        across[i] -= dot(VT, d) * d[i];
    if (!(D[1] < 0) || !(fs.tensionCapacity()[1] < 0) || !(std::sqrt(dot(across, across)) <= SOLVER_TOLERANCE))
        return std::nullopt;
    return FoundPlane{fs.tensionEndPlane(strain), fs.tensionCapacity()[1] / D[1], 0};
}

std::optional<FoundPlane> tensionSideStart(const FiberSection& fs, LimitRule rule, double strain, const Vec3& D)
{
    const Vec3 scale = sectionScales(fs);
    const Vec3 d = unit(scaledDirection(scale, D));
    const Vec3 T = fs.tensionCapacity();
    const Vec3 VT = scaledDirection(scale, T);
    // The vertex's offset across the ray. Planes near the tension end have
    // forces T + C·(1, X, Y), C a small compression at (X, Y) near the most
    // compressed point: the ray is met where that point lies in the
    // direction of the ray's moment at the tension capacity less the
    // vertex's own.
    Vec3 across = VT;
    for (int i = 1; i <= 3; ++i)
        across[i] -= dot(VT, d) * d[i];
    const double gap = std::sqrt(dot(across, across));
    if (!(D[1] < 0) || !(T[1] < 0))
        return std::nullopt;
    if (gap <= SOLVER_TOLERANCE)
        return FoundPlane{fs.tensionEndPlane(strain), T[1] / D[1], 0};
    const double lambda = T[1] / D[1];
    const double psi = std::atan2(lambda * D[3] - T[3], lambda * D[2] - T[2]);
    Search sr{fs, rule, strain, Vec3{}, scale};
    sr.e2 = unit(across);
    sr.tolerance = 1e-3;
    // From the tension end inwards to the first plane past the ray's level.
    Search::Point outer = sr.depthPoint(psi, 1e-6);
    for (const double t : {1e-4, 1e-3, 0.01, 0.03, 0.06, 0.1, 0.15, 0.2, 0.3, 0.45, 0.6, 0.8, 0.95}) {
        const Search::Point inner = sr.depthPoint(psi, t);
        if ((inner.f < 0) != (outer.f < 0)) {
            const Search::Point p = illinois([&](double x) { return sr.depthPoint(psi, x); }, outer, inner, 30,
                                             [&](const Search::Point& q) { return std::fabs(q.f) <= sr.tolerance; });
            return FoundPlane{p.plane, 0, sr.sweeps};
        }
        outer = inner;
    }
    return std::nullopt;
}

std::vector<FoundPlane> limitStatesOnLine(const FiberSection& fs, LimitRule rule, double strain, const Vec3& B,
                                          const Vec3& D, long long& sweeps)
{
    Search s = lineSearch(fs, rule, strain, B, D);
    std::vector<FoundPlane> found = allOnLine(s, D);
    sweeps += s.sweeps;
    std::sort(found.begin(), found.end(), [](const FoundPlane& a, const FoundPlane& b) { return a.mu < b.mu; });
    return found;
}

std::optional<FoundPlane> searchLimitPlane(const FiberSection& fs, LimitRule rule, double strain, const Vec3& B,
                                           const Vec3& D, std::optional<double> hint)
{
    const Vec3 scale = sectionScales(fs);
    const Vec3 ds = vec3(D[1] / scale[1], D[2] / scale[2], D[3] / scale[3]);
    const double size = std::sqrt(dot(ds, ds));
    const bool atFixedAxialForce = std::fabs(ds[1]) <= 1e-12 * size;
    const bool origin = B[1] == 0 && B[2] == 0 && B[3] == 0;
    if (std::hypot(ds[2], ds[3]) <= 1e-9 * size)
        return origin ? searchAxialLoad(fs, rule, strain, D) : std::nullopt;

    Search s = lineSearch(fs, rule, strain, B, D);
    std::optional<FoundPlane> found = searchLine(s, D, hint, atFixedAxialForce);
    long long sweeps = s.sweeps;
    if (!found && !atFixedAxialForce && origin)
        found = searchRayBySlices(fs, rule, strain, D, sweeps);
    if (found)
        found->passes = sweeps;
    return found;
}

}  // namespace velt
