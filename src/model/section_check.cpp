/*
 * Looks for geometric faults in a section and words each one as a sentence. checkSection runs the
 * tests for outlines, steel shapes, bars against shapes and bar pairs in that order, and they
 * write into one shared Problems collector, whose take() ends the run. The model is read and not
 * changed. Tests that compare many items first narrow the candidates with boxes or a grid, then
 * decide with exact geometry. Area and distance comparisons allow for rounding through kSlack,
 * while findSelfCrossing compares coordinates exactly. coarseMeshWarnings stands apart: it judges
 * shape thickness and fiber counts against a mesh size.
 */
#include "model/section_check.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "geometry/polygon_predicates.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/section_properties.h"

namespace velt {

namespace {

// Relative allowance for rounding: bars placed exactly at a face, shapes
// sharing an edge and such are not problems.
constexpr double kSlack = 1e-9;

// Keeps the first `limit` sentences and merely counts the later ones, so a badly broken section
// cannot flood the caller. Tests add in reporting order, because whatever comes first survives the
// limit.
class Problems {
public:
    explicit Problems(int limit) : limit_(limit) {}
    void add(std::string text)
    {
        // A limit of 0 or less keeps no sentence and counts them all.
        if (static_cast<int>(list_.size()) < limit_)
            list_.push_back(std::move(text));
        else
            ++more_;
    }
    std::vector<std::string> take()
    {
        // The closing line comes on top of the limit: 53 problems with a limit of 50 give 51
        // entries, the last saying 3 more.
        if (more_ > 0)
            list_.push_back(Format("… and %D more.", {more_}));
        // A member is not moved implicitly on return, so the explicit move avoids a copy. It
        // empties the list but leaves more_ as it is, so take() is for one call at the end.
        return std::move(list_);
    }

private:
    int limit_;
    long long more_ = 0;
    std::vector<std::string> list_;
};

// Copies the NPOINT real vertices and leaves out the spare trailing element, which would otherwise
// count as an extra corner.
std::vector<TGPointF> pointsOf(const TPOLYSHAPE& p)
{
    std::vector<TGPointF> pts;
    for (int i = 0; i < p.NPOINT; ++i)
        pts.push_back({p.PT[static_cast<std::size_t>(i)].X, p.PT[static_cast<std::size_t>(i)].Y});
    return pts;
}

// A coordinate as messages give it: one decimal, or for one far out of any
// section, in powers of ten rather than hundreds of digits.
std::string coordinate(double v) { return std::fabs(v) < 1e9 ? Format("%0.1F", {v}) : Format("%0.6G", {v}); }

std::string at(double x, double y) { return "(" + coordinate(x) + ", " + coordinate(y) + ")"; }

std::string at(const TBAR& b) { return at(b.X, b.Y); }

std::string barName(int k, const TBAR& b) { return Format("Bar %D at ", {k}) + at(b); }

bool inside(const TPOLYSHAPE& poly, double x, double y)
{
    const std::vector<TGPointF> p = pointsOf(poly);
    return PointInPolygon(p.data(), static_cast<int>(p.size()), {x, y}) == PIP_INSIDE;
}

// A polygon gives at most one sentence here, since findSelfCrossing returns a single place even
// when there are several.
void checkOutlines(const SectionModel& m, Problems& out)
{
    if (const auto c = findSelfCrossing(m.CONC_POLY))
        out.add(selfCrossingText("The concrete outline", *c));
    for (int k = 1; k <= m.NSTEELPOLY(); ++k)
        if (const auto c = findSelfCrossing(m.STEEL_POLY[k]))
            out.add(selfCrossingText(Format("Steel section %D", {k}), *c));
}

// For each steel shape k, the shapes j < k whose boxes meet its own, in
// increasing j: only they can overlap it. A sweep over the shapes sorted by
// their left edge finds them without comparing every pair.
std::vector<std::vector<int>> touchingShapes(const SectionModel& m)
{
    // Entry 0 of the boxes and of the result stays unused, so that both are indexed by the 1-based
    // shape number.
    const int n = m.NSTEELPOLY();
    std::vector<PolygonBox> boxes(static_cast<std::size_t>(n) + 1);
    std::vector<int> order;
    for (int k = 1; k <= n; ++k) {
        boxes[static_cast<std::size_t>(k)] = polygonBox(m.STEEL_POLY[k]);
        order.push_back(k);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return boxes[static_cast<std::size_t>(a)].xmin < boxes[static_cast<std::size_t>(b)].xmin;
    });
    std::vector<std::vector<int>> touching(static_cast<std::size_t>(n) + 1);
    for (std::size_t u = 0; u < order.size(); ++u) {
        const PolygonBox& a = boxes[static_cast<std::size_t>(order[u])];
        for (std::size_t v = u + 1; v < order.size(); ++v) {
            const PolygonBox& b = boxes[static_cast<std::size_t>(order[v])];
            // The shapes are sorted by left edge, so once one starts to the right of this box the
            // rest do too. With a box ending at 10 and the next starting at 12, the scan for this
            // box stops.
            if (b.xmin > a.xmax)
                break;
            if (b.ymin <= a.ymax && a.ymin <= b.ymax) {
                // The sweep meets a pair once, in left-edge order. Filing it under the higher
                // number keeps it from being reported twice.
                const int j = std::min(order[u], order[v]), k = std::max(order[u], order[v]);
                touching[static_cast<std::size_t>(k)].push_back(j);
            }
        }
    }
    // The sweep adds partners in left-edge order; sorting makes the messages follow the shape
    // numbers instead.
    for (std::vector<int>& list : touching)
        std::sort(list.begin(), list.end());
    return touching;
}

void checkSteel(const SectionModel& m, Problems& out)
{
    const std::vector<std::vector<int>> touching = touchingShapes(m);
    const bool concrete = m.CONC_POLY.NPOINT > 0;
    // The sign of the area is dropped so that the direction in which an outline is drawn does not
    // matter.
    const double outlineArea = concrete ? std::abs(polygonArea(m.CONC_POLY)) : 0;
    for (int k = 1; k <= m.NSTEELPOLY(); ++k) {
        const double area = std::abs(polygonArea(m.STEEL_POLY[k]));
        if (concrete) {
            // A steel shape lies wholly inside the concrete (embedded) or
            // wholly outside it (a tube around it); anything between sticks
            // out.
            const double shared = overlapArea(m.CONC_POLY, m.STEEL_POLY[k]);
            // This test has to come first: a 200 × 200 plate over a 100 × 100 outline shares 10000
            // of its 40000 mm², which the next test would call sticking out. Without the check for
            // a positive outline area, a degenerate outline would make 0 >= 0 true for shapes that
            // cover nothing.
            if (outlineArea > 0 && shared >= (1 - kSlack) * outlineArea)
                out.add(Format("Steel section %D covers the whole concrete outline.", {k}));
            else if (shared > kSlack * area && shared < (1 - kSlack) * area)
                out.add(Format("Steel section %D sticks out of the concrete.", {k}));
        }
        for (const int j : touching[static_cast<std::size_t>(k)]) {
            const double other = std::abs(polygonArea(m.STEEL_POLY[j]));
            // The allowance scales with the smaller shape, so a small shape lying on a large one
            // is not lost in the large one's rounding.
            if (overlapArea(m.STEEL_POLY[j], m.STEEL_POLY[k]) > kSlack * std::min(area, other))
                out.add(Format("Steel sections %D and %D overlap.", {j, k}));
        }
    }
}

void checkBarsAgainstShapes(const SectionModel& m, Problems& out)
{
    const bool concrete = m.CONC_POLY.NPOINT > 0;
    // Without an outline one sentence covers the bars together, instead of one for each; the test
    // against steel shapes below still runs.
    if (!concrete && m.NBAR() > 0)
        out.add(
            Format("There %s %D bar%s but no concrete outline around %s.",
                   {m.NBAR() == 1 ? "is" : "are", m.NBAR(), m.NBAR() == 1 ? "" : "s", m.NBAR() == 1 ? "it" : "them"}));
    for (int k = 1; k <= m.NBAR(); ++k) {
        const TBAR& b = m.BARS[k];
        // The radius is shrunk by the slack so that a bar just touching a face passes: a 20 mm bar
        // centred 10 mm from an edge compares 10 with slightly less than 10.
        const double r = b.DB / 2 * (1 - kSlack);
        if (concrete) {
            if (!inside(m.CONC_POLY, b.X, b.Y))
                out.add(barName(k, b) + " lies outside the concrete.");
            else if (distanceToEdges(m.CONC_POLY, b.X, b.Y) < r)
                out.add(barName(k, b) + " sticks out of the concrete.");
        }
        // The distance alone would miss a bar deep inside a large shape, far from its edges, so
        // the centre is tested as well. A bar reaching into several shapes gets a sentence for
        // each.
        for (int j = 1; j <= m.NSTEELPOLY(); ++j)
            if (inside(m.STEEL_POLY[j], b.X, b.Y) || distanceToEdges(m.STEEL_POLY[j], b.X, b.Y) < r)
                out.add(barName(k, b) + Format(" overlaps steel section %D.", {j}));
    }
}

// Pairs of bars closer than the sum of their radii, found through a grid of
// cells as wide as the largest bar so that only neighbours are compared.
void checkBarPairs(const SectionModel& m, Problems& out)
{
    // Two bars overlap only if their centres are closer than the mean of their diameters, which is
    // at most the largest diameter. With cells that wide, an overlapping partner is in the same
    // cell or a directly neighbouring one.
    double cell = 0;
    for (const TBAR& b : m.BARS)
        cell = std::max(cell, b.DB);
    // Without a positive diameter no two bars can overlap, and the cell width would be a zero
    // divisor.
    if (!(cell > 0))
        return;
    // Cell numbers clamped in floating point before conversion: a bar far
    // out shares an edge cell with others, which only costs a comparison.
    auto index = [cell](double v) {
        // The limit lies below the largest long long (about 9.2e18), so the conversion is defined
        // and stepping to a neighbouring cell cannot overflow.
        constexpr double lim = 4.0e18;
        return static_cast<long long>(std::clamp(std::floor(v / cell), -lim, lim));
    };
    auto key = [&](double x, double y) { return std::pair{index(x), index(y)}; };
    struct Hash {
        std::size_t operator()(const std::pair<long long, long long>& k) const
        {
            // The hexadecimal constant does not fit a signed long long and is therefore unsigned,
            // so the product wraps instead of overflowing. Equal hashes cost time but not
            // correctness, as the map compares the keys themselves.
            return std::hash<long long>()(k.first * 0x9E3779B97F4A7C15ll ^ k.second);
        }
    };
    std::unordered_map<std::pair<long long, long long>, std::vector<int>, Hash> cells;
    for (int k = 1; k <= m.NBAR(); ++k)
        cells[key(m.BARS[k].X, m.BARS[k].Y)].push_back(k);
    for (int k = 1; k <= m.NBAR(); ++k) {
        const TBAR& b = m.BARS[k];
        const auto [ix, iy] = key(b.X, b.Y);
        std::vector<int> near;
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                if (const auto it = cells.find({ix + dx, iy + dy}); it != cells.end())
                    for (int j : it->second)
                        if (j > k)
                            near.push_back(j);
        // Partners were gathered cell by cell; sorting puts the messages in bar order whatever the
        // grid looks like.
        std::sort(near.begin(), near.end());
        for (int j : near) {
            const TBAR& c = m.BARS[j];
            // Bars of 20 and 16 mm overlap at 17 mm between centres but not at 18 mm, where they
            // just touch.
            if (std::hypot(c.X - b.X, c.Y - b.Y) < (b.DB + c.DB) / 2 * (1 - kSlack))
                out.add(Format("Bars %D and %D overlap at ", {k, j}) + at(b) + ".");
        }
    }
}

// Whether two edges cross or run over each other in the same direction;
// `where` receives the point. Edges that only touch, and collinear edges
// walked in opposite directions (a keyhole's slit), do neither.
bool edgesClash(const TGPointF& a, const TGPointF& b, const TGPointF& c, const TGPointF& d, bool adjacent,
                TGPointF& where, bool& doubled)
{
    // These tell on which side of the line through a and b the points c and d lie; both zero means
    // the two edges are collinear.
    const double d1 = CrossProduct(b, c, a), d2 = CrossProduct(b, d, a);
    if (d1 == 0 && d2 == 0) {
        // Collinear: a shared stretch of positive length walked the same way.
        const double ux = b.x - a.x, uy = b.y - a.y;
        // A dot product of zero or less means the edges run in opposite directions, as in a slit,
        // or that one has no length.
        if (ux * (d.x - c.x) + uy * (d.y - c.y) <= 0)
            return false;
        // Positions along the first edge, scaled by its length: 0 at a and the squared length at
        // b. For a = (0, 0), b = (10, 0), c = (4, 0), d = (14, 0), c gives 40 and d gives 140;
        // clipped to 0 … 100 the shared stretch is 40 … 100, so it starts at x = 10 · 40/100 = 4.
        auto along = [&](const TGPointF& p) { return (p.x - a.x) * ux + (p.y - a.y) * uy; };
        const double lo = std::max(0.0, std::min(along(c), along(d)));
        const double hi = std::min(ux * ux + uy * uy, std::max(along(c), along(d)));
        if (!(hi > lo))
            return false;
        const double len2 = ux * ux + uy * uy;
        where = {a.x + ux * (lo / len2), a.y + uy * (lo / len2)};
        doubled = true;
        return true;
    }
    // Neighbouring edges share a vertex, and meeting there is no crossing.
    if (adjacent)
        return false;
    if (SegmentsCross({a, b}, {c, d})) {
        // The fraction of the way from c to d at which the side value reaches zero: with d1 = 30
        // and d2 = -10 it is 30/40 = 0.75.
        const double t = d1 / (d1 - d2);
        where = {c.x + (d.x - c.x) * t, c.y + (d.y - c.y) * t};
        doubled = false;
        return true;
    }
    return false;
}

}  // namespace

std::optional<SelfCrossing> findSelfCrossing(const TPOLYSHAPE& poly)
{
    const int n = poly.NPOINT;
    if (n < 3)
        return std::nullopt;
    const std::vector<TGPointF> p = pointsOf(poly);
    auto from = [&](int i) { return p[static_cast<std::size_t>(i)]; };
    auto to = [&](int i) { return p[static_cast<std::size_t>((i + 1) % n)]; };

    const PolygonBox box = polygonBox(poly);
    const double xmin = box.xmin, xmax = box.xmax, ymin = box.ymin, ymax = box.ymax;
    // About one edge per cell; cell indices are computed in floating point
    // and clamped before conversion, so any extent is safe.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 1, 1024);
    const double w = xmax - xmin, h = ymax - ymin;
    auto cell = [&](double v, double lo, double size) {
        // A polygon without extent in this direction, or with an infinite one, goes into index 0,
        // which avoids dividing by zero.
        if (!(size > 0) || !std::isfinite(size))
            return 0;
        // A point on the far edge works out to `side`, one past the end; the clamp puts it in the
        // last cell.
        return static_cast<int>(std::clamp(std::floor((v - lo) / size * side), 0.0, side - 1.0));
    };
    std::vector<std::vector<int>> cells(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    // An edge is entered in the cells its bounding box covers, so two edges that meet share at
    // least one cell. They may share several, and the pair then comes up again.
    for (int i = 0; i < n; ++i) {
        const TGPointF a = from(i), b = to(i);
        const int x0 = cell(std::min(a.x, b.x), xmin, w), x1 = cell(std::max(a.x, b.x), xmin, w);
        const int y0 = cell(std::min(a.y, b.y), ymin, h), y1 = cell(std::max(a.y, b.y), ymin, h);
        for (int cx = x0; cx <= x1; ++cx)
            for (int cy = y0; cy <= y1; ++cy)
                cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(side) + static_cast<std::size_t>(cx)]
                    .push_back(i);
    }

    std::optional<SelfCrossing> best;
    for (const std::vector<int>& edges : cells) {
        for (std::size_t u = 0; u < edges.size(); ++u) {
            for (std::size_t v = u + 1; v < edges.size(); ++v) {
                const int i = std::min(edges[u], edges[v]), j = std::max(edges[u], edges[v]);
                // Skips a pair that is not earlier in edge order than the best so far, so the
                // result does not depend on the order of the cells. The best is stored 1-based,
                // hence the -1: with edges 3 and 7 stored, i = 2, j = 7 is skipped but i = 2, j =
                // 5 is still tested.
                if (best && (i > best->first - 1 || (i == best->first - 1 && j >= best->second - 1)))
                    continue;
                const TGPointF a = from(i), b = to(i), c = from(j), d = to(j);
                // Edges of no length take no part.
                if ((a.x == b.x && a.y == b.y) || (c.x == d.x && c.y == d.y))
                    continue;
                const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
                TGPointF where;
                bool doubled = false;
                if (edgesClash(a, b, c, d, adjacent, where, doubled))
                    best = SelfCrossing{i + 1, j + 1, where.x, where.y, doubled};
            }
        }
    }
    return best;
}

std::string selfCrossingText(const std::string& what, const SelfCrossing& c)
{
    return what + (c.doubled ? " runs twice over the same line from " : " crosses itself at ") + at(c.x, c.y) +
           Format(" (edges %D and %D).", {c.first, c.second});
}

std::vector<std::string> checkSteelShapes(const SectionModel& model, int limit)
{
    Problems out(limit);
    checkSteel(model, out);
    return out.take();
}

std::vector<std::string> coarseMeshWarnings(const SectionModel& model, double h, const std::vector<int>* fibers)
{
    std::vector<std::string> out;
    for (int j = 1; j <= model.NSTEELPOLY(); ++j) {
        const TPOLYSHAPE& p = model.STEEL_POLY[j];
        if (p.NPOINT < 3)
            continue;
        double perimeter = 0;
        for (int i = 0; i < p.NPOINT; ++i) {
            const TPOS& a = p.PT[static_cast<std::size_t>(i)];
            const TPOS& b = p.PT[static_cast<std::size_t>((i + 1) % p.NPOINT)];
            perimeter += std::hypot(b.X - a.X, b.Y - a.Y);
        }
        const double thickness = perimeter > 0 ? 2 * std::fabs(polygonArea(p)) / perimeter : 0;
        // -1 stands for an unknown count, so that a shape which received 0 fibers is still
        // reported.
        const int count =
            fibers && static_cast<std::size_t>(j) < fibers->size() ? (*fibers)[static_cast<std::size_t>(j)] : -1;
        // Twice the area over the perimeter comes out slightly below a plate's real thickness: 200
        // × 10 mm gives 4000/420, about 9.5 mm, so a mesh size above about 4.8 mm is reported. The
        // fiber count is looked at only when this test passes, which keeps it to one sentence per
        // shape.
        if (thickness > 0 && h > thickness / 2)
            out.push_back(Format("Steel section %D is about %0.1F mm thick: a mesh size of %G mm puts fewer than two "
                                 "fibers across it, so its bending is not counted right; mesh at %0.1F mm or finer.",
                                 {j, thickness, h, thickness / 2}));
        else if (count >= 0 && count < MIN_SHAPE_FIBERS)
            out.push_back(Format("Steel section %D has only %D fibers at a mesh size of %G mm: its stresses are "
                                 "coarsely sampled; a finer mesh would follow them.",
                                 {j, count, h}));
    }
    return out;
}

// The order of these calls fixes the order of the sentences and, beyond the limit, which of them
// are left out.
std::vector<std::string> checkSection(const SectionModel& model, int limit)
{
    Problems out(limit);
    checkOutlines(model, out);
    checkSteel(model, out);
    checkBarsAgainstShapes(model, out);
    checkBarPairs(model, out);
    return out.take();
}

}  // namespace velt
