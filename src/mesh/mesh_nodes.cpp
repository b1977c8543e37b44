#include "mesh/mesh_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/polygon_properties.h"

namespace velt {

namespace {

// Counts and pitches of the grid, as GEN_MESH_GRID_NODE lays it out.
struct Grid {
    int nx = 0, ny = 0;
    double dx = 0, dy = 0;
    double x0 = 0, y0 = 0;
};

Grid gridOf(const SectionModel& model, double h)
{
    Grid g;
    const double wx = model.ZONE_XMAX - model.ZONE_XMIN;
    const double wy = model.ZONE_YMAX - model.ZONE_YMIN;
    g.nx = static_cast<int>(roundCount(wx / h)) + 1;
    g.ny = static_cast<int>(roundCount(wy / h)) + 1;
    g.dx = wx / g.nx;
    g.dy = wy / g.ny;
    g.x0 = model.ZONE_XMIN;
    g.y0 = model.ZONE_YMIN;
    return g;
}

double edgeLength(const TPOS& s, const TPOS& e)
{
    return std::sqrt((e.X - s.X) * (e.X - s.X) + (e.Y - s.Y) * (e.Y - s.Y));
}

// Calls f(S, E) for the polygon's edges in mesh order: (PT[i-1], PT[i]) for
// i = 1 … NPOINT-1, then the closing edge (PT[0], PT[NPOINT-1]).
template <class F>
void forEachEdge(const TPOLYSHAPE& poly, F f)
{
    if (poly.NPOINT < 2)
        return;
    for (int i = 1; i < poly.NPOINT; ++i)
        f(poly.PT[static_cast<std::size_t>(i - 1)], poly.PT[static_cast<std::size_t>(i)]);
    f(poly.PT[0], poly.PT[static_cast<std::size_t>(poly.NPOINT - 1)]);
}

// The q-1 interior points dividing each edge into q = Round(L/h) equal parts
// (q < 2: none).
void addLineNodes(Counted<TNODE>& list, const TPOLYSHAPE& poly, double h)
{
    forEachEdge(poly, [&](const TPOS& s, const TPOS& e) {
        const double L = edgeLength(s, e);
        int q = static_cast<int>(roundCount(L / h));
        if (q < 2)
            q = 1;
        for (int r = 1; r <= q - 1; ++r) {
            TNODE n;
            n.PX = s.X + (e.X - s.X) * (r * (L / q)) / L;
            n.PY = s.Y + (e.Y - s.Y) * (r * (L / q)) / L;
            list.append(n);
        }
    });
}

int lineNodeCapacity(const TPOLYSHAPE& poly, double h)
{
    double sum = 0;
    forEachEdge(poly, [&](const TPOS& s, const TPOS& e) { sum += roundCount(edgeLength(s, e) / h); });
    return static_cast<int>(sum);
}

}  // namespace

double roundCount(double v)
{
    const double f = std::floor(v);
    if (std::abs(v - f - 0.5) <= 1e-9 * std::max(1.0, std::abs(v)))
        return std::fmod(f, 2) == 0 ? f : f + 1;
    return std::nearbyint(v);
}

bool withinReach(double distance, double h) { return distance <= 0.8 * h * (1 + 1e-12); }

double nodeMergeTolerance(const SectionModel& model)
{
    return std::max(1e-7 * sectionFrame(model).size, std::numeric_limits<double>::min());
}

std::vector<TGPointF> polygonPoints(const TPOLYSHAPE& poly)
{
    std::vector<TGPointF> pts(static_cast<std::size_t>(std::max(poly.NPOINT, 0)));
    for (int i = 0; i < poly.NPOINT; ++i)
        pts[static_cast<std::size_t>(i)] = {poly.PT[static_cast<std::size_t>(i)].X,
                                            poly.PT[static_cast<std::size_t>(i)].Y};
    return pts;
}

double estimateMeshNodes(const SectionModel& model, double h)
{
    const double wx = model.ZONE_XMAX - model.ZONE_XMIN;
    const double wy = model.ZONE_YMAX - model.ZONE_YMIN;
    double nodes = (std::nearbyint(wx / h) + 2) * (std::nearbyint(wy / h) + 2);
    auto edges = [&](const TPOLYSHAPE& poly) {
        forEachEdge(poly, [&](const TPOS& s, const TPOS& e) { nodes += std::nearbyint(edgeLength(s, e) / h); });
        nodes += std::max(poly.NPOINT, 0);
    };
    edges(model.CONC_POLY);
    for (int k = 1; k <= model.NSTEELPOLY(); ++k)
        edges(model.STEEL_POLY[k]);
    return nodes;
}

void GEN_MESH_GRID_NODE(SectionModel& model, double h)
{
    const Grid g = gridOf(model, h);
    model.GRID_NODES.setCount((g.nx + 1) * (g.ny + 1));
    int idx = 0;
    for (int m = 0; m <= g.nx; ++m) {
        for (int k = 0; k <= g.ny; ++k) {
            TNODE& n = model.GRID_NODES[++idx];
            n.PX = g.x0 + m * g.dx;
            n.PY = g.y0 + k * g.dy;
            n.USED = true;
        }
    }
}

void GEN_MESH_CONC_LINE_NODE(SectionModel& model, double h)
{
    model.CONC_LINE_NODES.setCount(lineNodeCapacity(model.CONC_POLY, h));
    model.CONC_LINE_NODES.reset();
    addLineNodes(model.CONC_LINE_NODES, model.CONC_POLY, h);
}

void GEN_MESH_STEEL_LINE_NODE(SectionModel& model, double h)
{
    int capacity = 0;
    for (int j = 1; j <= model.NSTEELPOLY(); ++j)
        capacity += lineNodeCapacity(model.STEEL_POLY[j], h);
    model.STEEL_LINE_NODES.setCount(capacity);
    model.STEEL_LINE_NODES.reset();
    for (int j = 1; j <= model.NSTEELPOLY(); ++j)
        addLineNodes(model.STEEL_LINE_NODES, model.STEEL_POLY[j], h);
}

void GEN_MESH_KEY_NODE(SectionModel& model)
{
    int count = model.CONC_POLY.NPOINT;
    for (int j = 1; j <= model.NSTEELPOLY(); ++j)
        count += model.STEEL_POLY[j].NPOINT;
    model.KEY_NODES.setCount(count);
    int idx = 0;
    auto add = [&](const TPOLYSHAPE& poly) {
        for (int i = 0; i < poly.NPOINT; ++i) {
            TNODE& n = model.KEY_NODES[++idx];
            n.PX = poly.PT[static_cast<std::size_t>(i)].X;
            n.PY = poly.PT[static_cast<std::size_t>(i)].Y;
        }
    };
    add(model.CONC_POLY);
    for (int j = 1; j <= model.NSTEELPOLY(); ++j)
        add(model.STEEL_POLY[j]);
}

void CHECK_MESH_POINT(SectionModel& model, double h)
{
    for (TNODE& n : model.GRID_NODES)
        n.USED = false;
    for (TNODE& n : model.CONC_LINE_NODES)
        n.USED = true;
    for (TNODE& n : model.STEEL_LINE_NODES)
        n.USED = true;
    for (TNODE& n : model.KEY_NODES)
        n.USED = true;

    const Grid g = gridOf(model, h);
    const int rows = g.ny + 1;
    const bool regular = model.GRID_NODES.count() == (g.nx + 1) * rows;
    // The columns (or rows) within `reach` of [p0, p1], computed in floating
    // point and clamped before conversion.
    auto range = [](double p0, double p1, double reach, double origin, double pitch, int last, int& lo, int& hi) {
        if (!(pitch > 0)) {
            lo = 0;
            hi = last;
            return;
        }
        const double a = std::floor((p0 - reach - origin) / pitch) - 1;
        const double b = std::ceil((p1 + reach - origin) / pitch) + 1;
        lo = static_cast<int>(std::clamp(a, 0.0, static_cast<double>(last)));
        hi = static_cast<int>(std::clamp(b, -1.0, static_cast<double>(last)));
        if (!(b >= 0) || !(a <= last))
            hi = lo - 1;
    };

    // Grid nodes strictly inside the outline take part, and so do those
    // strictly inside a steel shape: without them a steel-only section (or
    // steel outside the concrete) would be meshed from its boundary alone,
    // into slivers across its whole width that misplace its stresses. Each
    // shape looks only at the grid nodes within its bounding box.
    auto markInside = [&](const TPOLYSHAPE& poly) {
        if (poly.NPOINT <= 0)
            return;
        std::vector<TGPointF> pts = polygonPoints(poly);
        const PolygonBox box = polygonBox(poly);
        const double xmin = box.xmin, xmax = box.xmax, ymin = box.ymin, ymax = box.ymax;
        const PolygonIndex region(std::move(pts));
        auto test = [&](TNODE& n) {
            if (!n.USED && region.locate({n.PX, n.PY}) == PIP_INSIDE)
                n.USED = true;
        };
        if (!regular) {
            for (TNODE& n : model.GRID_NODES)
                test(n);
            return;
        }
        int m0, m1, k0, k1;
        range(xmin, xmax, 0, g.x0, g.dx, g.nx, m0, m1);
        range(ymin, ymax, 0, g.y0, g.dy, g.ny, k0, k1);
        for (int m = m0; m <= m1; ++m)
            for (int k = k0; k <= k1; ++k)
                test(model.GRID_NODES[m * rows + k + 1]);
    };
    markInside(model.CONC_POLY);
    for (int j = 1; j <= model.NSTEELPOLY(); ++j)
        markInside(model.STEEL_POLY[j]);

    // Grid nodes within 0.8·h of a boundary node are dropped. The grid is
    // regular, so only the columns and rows near the boundary node are
    // examined; one extra column and row on each side absorbs rounding, and
    // the distance test itself decides.
    const double reach = 0.8 * h;
    auto suppress = [&](const TNODE& b) {
        int m0, m1, k0, k1;
        range(b.PX, b.PX, reach, g.x0, g.dx, g.nx, m0, m1);
        range(b.PY, b.PY, reach, g.y0, g.dy, g.ny, k0, k1);
        for (int m = m0; m <= m1; ++m) {
            for (int k = k0; k <= k1; ++k) {
                TNODE& n = model.GRID_NODES[m * rows + k + 1];
                if (!n.USED)
                    continue;
                const double d = std::sqrt((n.PX - b.PX) * (n.PX - b.PX) + (n.PY - b.PY) * (n.PY - b.PY));
                if (withinReach(d, h))
                    n.USED = false;
            }
        }
    };
    if (!regular)
        return;
    for (const TNODE& b : model.KEY_NODES)
        suppress(b);
    for (const TNODE& b : model.CONC_LINE_NODES)
        suppress(b);
    for (const TNODE& b : model.STEEL_LINE_NODES)
        suppress(b);
}

namespace {

// Kept nodes hashed by cells four times the duplicate tolerance: a node
// closer than the tolerance to a kept node lies in one of the few cells
// (mostly one to four) its tolerance box touches.
class NodeHash {
public:
    explicit NodeHash(std::size_t expected)
    {
        // At most two thirds full: probes stay short, and the table is
        // fresh memory that a new process pays for page by page.
        std::size_t cap = 16;
        while (cap * 2 < expected * 3)
            cap <<= 1;
        keys_.assign(cap, kEmpty);
        heads_.assign(cap, -1);
        next_.reserve(expected + 1);
        mask_ = cap - 1;
    }

    // Whether near(i) holds for a node of cells x0 … x1 by y0 … y1.
    template <class F>
    bool anyNear(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1, F near) const
    {
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy)
                for (int i = head(cx, cy); i >= 0; i = next_[static_cast<std::size_t>(i)])
                    if (near(i))
                        return true;
        return false;
    }

    void insert(std::int64_t cx, std::int64_t cy, int item)
    {
        const std::uint64_t key = pack(cx, cy);
        std::size_t slot = hash(key) & mask_;
        while (keys_[slot] != kEmpty && keys_[slot] != key)
            slot = (slot + 1) & mask_;
        keys_[slot] = key;
        if (static_cast<std::size_t>(item) >= next_.size())
            next_.resize(static_cast<std::size_t>(item) + 1, -1);
        next_[static_cast<std::size_t>(item)] = heads_[slot];
        heads_[slot] = item;
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    static std::uint64_t pack(std::int64_t cx, std::int64_t cy)
    {
        return (static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(cy) ^
               (static_cast<std::uint64_t>(cy) << 29);
    }
    static std::size_t hash(std::uint64_t key) { return static_cast<std::size_t>(key ^ (key >> 31)); }

    int head(std::int64_t cx, std::int64_t cy) const
    {
        const std::uint64_t key = pack(cx, cy);
        std::size_t slot = hash(key) & mask_;
        while (keys_[slot] != kEmpty) {
            if (keys_[slot] == key)
                return heads_[slot];
            slot = (slot + 1) & mask_;
        }
        return -1;
    }

    std::vector<std::uint64_t> keys_;
    std::vector<int> heads_;
    std::vector<int> next_;
    std::size_t mask_ = 0;
};

std::int64_t cellOf(double v, double cell)
{
    const double c = std::floor(v / cell);
    constexpr double lim = 4.0e18;
    return static_cast<std::int64_t>(std::clamp(c, -lim, lim));
}

}  // namespace

void GEN_MEHS_MASS_NODE(SectionModel& model)
{
    const double tol = nodeMergeTolerance(model);
    const double cell = 4 * tol;
    // Half a tolerance beyond the box: far more than any rounding of the
    // box's sides and of the cell numbers.
    const double reach = 1.5 * tol;
    std::size_t used = 0;
    for (const Counted<TNODE>* list :
         {&model.GRID_NODES, &model.CONC_LINE_NODES, &model.STEEL_LINE_NODES, &model.KEY_NODES})
        for (const TNODE& n : *list)
            used += n.USED ? 1 : 0;

    model.MASS_NODES.setCount(static_cast<int>(used));
    model.MASS_NODES.reset();
    // Hash collisions of packed cell keys only cost extra comparisons; the
    // keep-first rule is decided by the exact tolerance test.
    NodeHash kept(used);
    for (const Counted<TNODE>* list :
         {&model.GRID_NODES, &model.CONC_LINE_NODES, &model.STEEL_LINE_NODES, &model.KEY_NODES}) {
        for (const TNODE& n : *list) {
            if (!n.USED)
                continue;
            // Division and floor keep the order: a kept node within tol lies
            // in a cell between those of the box's sides.
            const bool duplicate = kept.anyNear(cellOf(n.PX - reach, cell), cellOf(n.PX + reach, cell),
                                                cellOf(n.PY - reach, cell), cellOf(n.PY + reach, cell), [&](int i) {
                                                    const TNODE& k = model.MASS_NODES[i];
                                                    return std::abs(k.PX - n.PX) < tol && std::abs(k.PY - n.PY) < tol;
                                                });
            if (duplicate)
                continue;
            TNODE& m = model.MASS_NODES.append(n);
            m.USED = true;
            kept.insert(cellOf(n.PX, cell), cellOf(n.PY, cell), model.MASS_NODES.count());
        }
    }
}

}  // namespace velt
