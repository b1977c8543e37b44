#include "mesh/mesh_fibers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>

#include "mesh/delaunay.h"
#include "mesh/mesh_nodes.h"
#include "geometry/polygon_predicates.h"
#include "mesh/segment_recovery.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/section_properties.h"

namespace velt {

namespace {

// Every edge of the outline and the steel shapes as a pair of the
// triangulator's vertices: the vertex within `tol` of each polygon vertex in
// x and y (the node it was merged into), the nearest of several, found
// through cells of that size.
std::vector<std::pair<int, int>> polygonEdges(const SectionModel& model, const TDelaunay& tri, double tol)
{
    const int n = tri.tPoints - 1;
    auto cellOf = [tol](double v) {
        constexpr double lim = 4.0e18;
        return static_cast<std::int64_t>(std::clamp(std::floor(v / tol), -lim, lim));
    };
    auto key = [](std::int64_t cx, std::int64_t cy) {
        return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cy);
    };
    std::unordered_multimap<std::uint64_t, int> cells;
    cells.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i)
        cells.emplace(key(cellOf(tri.Vertex[static_cast<std::size_t>(i)].x),
                          cellOf(tri.Vertex[static_cast<std::size_t>(i)].y)),
                      i);
    auto vertexAt = [&](const TPOS& p) {
        int best = -1;
        double bestD = 0;
        const std::int64_t cx = cellOf(p.X), cy = cellOf(p.Y);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto range = cells.equal_range(key(cx + dx, cy + dy));
                for (auto it = range.first; it != range.second; ++it) {
                    const dVertex& v = tri.Vertex[static_cast<std::size_t>(it->second)];
                    const double ex = std::abs(v.x - p.X), ey = std::abs(v.y - p.Y);
                    if (ex < tol && ey < tol && (best < 0 || ex + ey < bestD)) {
                        best = it->second;
                        bestD = ex + ey;
                    }
                }
            }
        return best;
    };

    std::vector<std::pair<int, int>> edges;
    auto add = [&](const TPOLYSHAPE& poly) {
        const int m = poly.NPOINT;
        if (m < 2)
            return;
        std::vector<int> at(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i)
            at[static_cast<std::size_t>(i)] = vertexAt(poly.PT[static_cast<std::size_t>(i)]);
        for (int i = 0; i < m; ++i) {
            const int a = at[static_cast<std::size_t>(i)], b = at[static_cast<std::size_t>((i + 1) % m)];
            if (a > 0 && b > 0 && a != b)
                edges.emplace_back(a, b);
        }
    };
    add(model.CONC_POLY);
    for (const TPOLYSHAPE& p : model.STEEL_POLY)
        add(p);
    return edges;
}

}  // namespace

void GEN_MESH_TRIANGLE(SectionModel& model, std::vector<std::string>* warnings, const TPOS& messageOrigin)
{
    TDelaunay tri;
    tri.origin = {messageOrigin.X, messageOrigin.Y};
    const std::span<const TNODE> nodes = std::as_const(model.MASS_NODES).live();
    tri.setPoints(nodes.size(), [&](std::size_t i) { return dVertex{nodes[i].PX, nodes[i].PY}; });
    std::vector<std::array<int, 3>> corners = tri.MeshCorners();
    if (warnings)
        warnings->insert(warnings->end(), tri.warnings().begin(), tri.warnings().end());

    // The polygon edges become triangle edges, so that every triangle lies
    // wholly in one material or none.
    const double tol = nodeMergeTolerance(model);
    recoverSegments(tri.Vertex, corners, polygonEdges(model, tri, tol), tol);

    model.SHELLS.setCount(tri.HowMany);
    const std::span<TSHELL> shells = model.SHELLS.live();
    for (int t = 1; t <= tri.HowMany; ++t) {
        const std::array<int, 3>& c = corners[static_cast<std::size_t>(t - 1)];
        const dVertex& a = tri.Vertex[static_cast<std::size_t>(c[0])];
        const dVertex& b = tri.Vertex[static_cast<std::size_t>(c[1])];
        const dVertex& cc = tri.Vertex[static_cast<std::size_t>(c[2])];
        TSHELL s;
        s.AX = a.x;
        s.AY = a.y;
        s.BX = b.x;
        s.BY = b.y;
        s.CX = cc.x;
        s.CY = cc.y;
        s.OX = (s.AX + s.BX + s.CX) / 3;
        s.OY = (s.AY + s.BY + s.CY) / 3;
        s.USED = false;
        shells[static_cast<std::size_t>(t - 1)] = s;
    }
}

void CALC_TRI_AREA(SectionModel& model)
{
    // The cross product of two edges: the same value as the sum of corner
    // products, without the cancellation of products of large coordinates.
    for (TSHELL& s : model.SHELLS)
        s.AREA = 0.5 * std::abs((s.BX - s.AX) * (s.CY - s.AY) - (s.CX - s.AX) * (s.BY - s.AY));
}

namespace {

// Triangle centroids sorted into a grid of cells, so that a polygon visits
// only the triangles within its bounding box: a section of thousands of
// steel shapes is classified in about the time of one pass.
class CentroidGrid {
public:
    explicit CentroidGrid(const Counted<TSHELL>& shells)
    {
        const int n = shells.count();
        if (n == 0)
            return;
        shells_ = shells.live().data() - 1;
        x0_ = x1_ = shells[1].OX;
        y0_ = y1_ = shells[1].OY;
        for (const TSHELL& s : shells) {
            x0_ = std::min(x0_, s.OX);
            x1_ = std::max(x1_, s.OX);
            y0_ = std::min(y0_, s.OY);
            y1_ = std::max(y1_, s.OY);
        }
        side_ = std::clamp(static_cast<int>(std::sqrt(n / 4.0)), 1, 2048);
        start_.assign(static_cast<std::size_t>(side_) * side_ + 1, 0);
        // The cells are counted, then computed again to place the
        // triangles: cheaper than a table of them in fresh memory.
        for (int t = 1; t <= n; ++t)
            ++start_[static_cast<std::size_t>(cell(shells_[t].OX, shells_[t].OY)) + 1];
        for (std::size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        order_.resize(static_cast<std::size_t>(n));
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        // Triangle order within a cell, so that a visit follows SHELLS.
        for (int t = 1; t <= n; ++t)
            order_[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell(shells_[t].OX, shells_[t].OY))]++)] = t;
    }

    // Calls f(t) for every triangle whose centroid may lie in the box.
    template <class F>
    void within(double xmin, double xmax, double ymin, double ymax, F f) const
    {
        if (order_.empty() || xmax < x0_ || xmin > x1_ || ymax < y0_ || ymin > y1_)
            return;
        const int cx0 = index(xmin, x0_, x1_), cx1 = index(xmax, x0_, x1_);
        const int cy0 = index(ymin, y0_, y1_), cy1 = index(ymax, y0_, y1_);
        // The cells of one row of the box are one run of the order; the
        // triangles a few places ahead are fetched while one is tested, as
        // the order jumps about the table.
        constexpr int kAhead = 8;
        for (int cy = cy0; cy <= cy1; ++cy) {
            const std::size_t row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(side_);
            const int begin = start_[row + static_cast<std::size_t>(cx0)];
            const int end = start_[row + static_cast<std::size_t>(cx1) + 1];
            for (int k = begin; k < end; ++k) {
                if (k + kAhead < end)
                    __builtin_prefetch(shells_ + order_[static_cast<std::size_t>(k + kAhead)]);
                f(order_[static_cast<std::size_t>(k)]);
            }
        }
    }

private:
    // Computed in floating point and clamped before conversion, so any
    // extent is safe.
    int index(double v, double lo, double hi) const
    {
        const double size = hi - lo;
        if (!(size > 0) || !std::isfinite(size))
            return 0;
        return static_cast<int>(std::clamp(std::floor((v - lo) / size * side_), 0.0, side_ - 1.0));
    }
    int cell(double x, double y) const { return index(y, y0_, y1_) * side_ + index(x, x0_, x1_); }

    const TSHELL* shells_ = nullptr;  // triangle t at shells_[t]
    double x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    int side_ = 1;
    std::vector<int> start_;
    std::vector<int> order_;
};

// Marks the triangles whose centroid lies strictly inside the polygon. The
// mesh takes a centroid inside by the parity of the boundary's crossings,
// while the centroid and area of the polygon come from its signed area: the
// two agree only where the boundary goes round each point once in one
// direction. A point it goes round twice, or the other way, is refused.
template <class Mark>
void classify(const CentroidGrid& grid, Counted<TSHELL>& shells, const TPOLYSHAPE& poly, const std::string& what,
              const TPOS& messageOrigin, Mark mark)
{
    if (poly.NPOINT < 3)
        return;
    std::vector<TGPointF> pts = polygonPoints(poly);
    const PolygonBox box = polygonBox(poly);
    const double xmin = box.xmin, xmax = box.xmax, ymin = box.ymin, ymax = box.ymax;
    const int orientation = polygonArea(poly) < 0 ? -1 : 1;
    const PolygonIndex index(std::move(pts));
    grid.within(xmin, xmax, ymin, ymax, [&](int t) {
        TSHELL& s = shells[t];
        int winding = 0;
        const int where = index.locate({s.OX, s.OY}, &winding);
        if (where == PIP_ON_EDGE)
            return;
        if (winding != 0 && winding != orientation)
            throw MeshError(what + Format(" crosses itself or goes round twice near (%0.1F, %0.1F); it cannot be "
                                          "meshed.",
                                          {messageOrigin.X + s.OX, messageOrigin.Y + s.OY}));
        if (where == PIP_INSIDE)
            mark(s);
    });
}

}  // namespace

void CHECK_MESH_AREA(SectionModel& model, const MeshGrades& grades, const TPOS& messageOrigin,
                     std::vector<int>* steelTriangles)
{
    if (steelTriangles)
        steelTriangles->assign(static_cast<std::size_t>(model.NSTEELPOLY()) + 1, 0);
    for (TSHELL& s : model.SHELLS)
        s.USED = false;
    const CentroidGrid grid(model.SHELLS);
    classify(grid, model.SHELLS, model.CONC_POLY, "The concrete outline", messageOrigin, [&](TSHELL& s) {
        s.USED = true;
        s.MAT = grades.concrete;
        s.MATTY = FIB_CONCRETE;
    });
    // Steel after concrete: a triangle inside both is steel.
    for (int j = 1; j <= model.NSTEELPOLY(); ++j)
        classify(grid, model.SHELLS, model.STEEL_POLY[j], Format("Steel section %D", {j}), messageOrigin,
                 [&](TSHELL& s) {
                     s.USED = true;
                     s.MAT = grades.steel;
                     s.MATTY = FIB_STEEL;
                     if (steelTriangles)
                         ++(*steelTriangles)[static_cast<std::size_t>(j)];
                 });
}

void GEN_USER_DEFINE_SECTION(SectionModel& model, const MeshGrades& grades)
{
    int used = 0;
    for (const TSHELL& s : model.SHELLS)
        used += s.USED ? 1 : 0;
    model.FIBS.setCount(used + model.NBAR());

    double xr = 0, yr = 0;
    if (model.CONC_POLY.NPOINT > 0) {
        xr = model.CONC_POLY.CX;
        yr = model.CONC_POLY.CY;
    } else if (model.NSTEELPOLY() > 0) {
        xr = model.STEEL_CX;
        yr = model.STEEL_CY;
    }

    model.CFIBS.setCount(model.KEY_NODES.count());

    int f = 0;
    for (const TSHELL& s : model.SHELLS) {
        if (!s.USED)
            continue;
        TFIB fib;
        fib.AREA = s.AREA;
        fib.POS[0] = {s.AX - xr, s.AY - yr};
        fib.POS[1] = {s.BX - xr, s.BY - yr};
        fib.POS[2] = {s.CX - xr, s.CY - yr};
        fib.X = s.OX - xr;
        fib.Y = s.OY - yr;
        fib.SHAPE = SHAPE_TRIANGLE;
        fib.TY = s.MATTY;
        fib.MAT = s.MAT;
        model.FIBS[++f] = fib;
    }
    for (const TBAR& b : model.BARS) {
        TFIB fib;
        fib.TY = FIB_REBAR;
        fib.AREA = rebarArea(b.DB);
        fib.X = b.X - xr;
        fib.Y = b.Y - yr;
        fib.DB = b.DB;
        fib.SHAPE = SHAPE_CIRCLE;
        fib.MAT = grades.rebar;
        model.FIBS[++f] = fib;
    }
    for (int k = 1; k <= model.KEY_NODES.count(); ++k) {
        TCFIB c;
        c.X = model.KEY_NODES[k].PX - xr;
        c.Y = model.KEY_NODES[k].PY - yr;
        c.EPS = 0;
        model.CFIBS[k] = c;
    }
}

void GEN_FIB_MAT(SectionModel& model)
{
    for (TFIB& f : model.FIBS) {
        if (f.TY == FIB_CONCRETE) {
            const TMAT& m = model.CONC_MAT[f.MAT];
            f.FC = m.FC;
            f.EPS_0 = m.EPS_0;
            f.E = m.EC;
        } else if (f.TY == FIB_STEEL || f.TY == FIB_REBAR) {
            f.FY1 = model.STEEL_MAT[f.MAT].FY1;
            f.E = FIBER_STEEL_E;
        }
    }
    for (TCFIB& c : model.CFIBS)
        c.EPS = 0;
}

void CALC_AREA_RATIO(SectionModel& model)
{
    double conc = 0, steel = 0, rebar = 0;
    for (const TFIB& f : model.FIBS) {
        if (f.TY == FIB_CONCRETE)
            conc += f.AREA;
        else if (f.TY == FIB_STEEL)
            steel += f.AREA;
        else if (f.TY == FIB_REBAR)
            rebar += f.AREA;
    }
    model.SECTION_AREA = conc;
    model.STEEL_AREA = steel;
    model.REBAR_AREA = rebar;
    model.STEEL_RATIO = 0;
    model.REBAR_RATIO = 0;
    if (conc != 0) {
        model.STEEL_RATIO = steel / conc * 100;
        model.REBAR_RATIO = rebar / conc * 100;
    }
}

}  // namespace velt
