#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "mesh/delaunay.h"
#include "mesh/fiber_mesh.h"
#include "mesh/mesh_nodes.h"
#include "common/sections.h"

using namespace velt;
using Triple = std::array<int, 3>;

namespace {

// The sweep as first written: every triangle that is not finished is tested
// against every point, failing triangles are replaced by the fan of the
// point over their uncancelled edges. Quadratic, kept here as the yardstick
// the fast triangulator's walk must agree with; it uses the triangulator's
// circle test, whose ties on cocircular points decide the triangles, so the
// test itself is checked independently (expectEmptyCircumcircles).
std::vector<Triple> sweepReference(std::vector<dVertex> V, int n)
{
    double xmin = V[1].x, xmax = V[1].x, ymin = V[1].y, ymax = V[1].y;
    for (int i = 2; i <= n; ++i) {
        xmin = std::min(xmin, V[i].x);
        xmax = std::max(xmax, V[i].x);
        ymin = std::min(ymin, V[i].y);
        ymax = std::max(ymax, V[i].y);
    }
    const double dmax = (xmax - xmin) > (ymax - ymin) ? xmax - xmin : ymax - ymin;
    const double xmid = xmin + (xmax - xmin) / 2, ymid = ymin + (ymax - ymin) / 2;
    const CircleTolerance tol = circleToleranceFor(dmax);
    V.resize(static_cast<std::size_t>(n) + 4);
    V[n + 1] = {xmid - 2 * dmax, ymid - dmax};
    V[n + 2] = {xmid, ymid + 2 * dmax};
    V[n + 3] = {xmid + 2 * dmax, ymid - dmax};

    std::vector<dTriangle> tri(static_cast<std::size_t>(2 * n + 10));
    std::vector<char> done(tri.size(), 0);
    tri[1] = dTriangle{n + 1, n + 2, n + 3, 0, 0, 0, 0};
    int ntri = 1;
    double xc = 0, r = 0;
    for (int i = 1; i <= n; ++i) {
        const double xp = V[i].x, yp = V[i].y;
        std::vector<std::array<int, 2>> edges;
        int j = 0;
        do {
            ++j;
            if (!done[j]) {
                dTriangle& t = tri[j];
                const bool inside = InsideCircumcircle(xp, yp, V[t.vv0].x, V[t.vv0].y, V[t.vv1].x, V[t.vv1].y,
                                                       V[t.vv2].x, V[t.vv2].y, t, nullptr, tol);
                if (t.PreCalc == 1) {
                    xc = t.xc;
                    r = std::sqrt(t.r * t.r + tol.band) + tol.flat;
                }
                if (xc + r < xp) {
                    done[j] = 1;
                } else if (inside) {
                    edges.push_back({t.vv0, t.vv1});
                    edges.push_back({t.vv1, t.vv2});
                    edges.push_back({t.vv2, t.vv0});
                    tri[j] = tri[ntri];
                    done[j] = done[ntri];
                    tri[ntri].PreCalc = 0;
                    --j;
                    --ntri;
                }
            }
        } while (j < ntri);
        for (std::size_t k = 0; k < edges.size(); ++k)
            for (std::size_t m = k + 1; m < edges.size(); ++m)
                if (edges[k][0] != 0 && edges[m][0] != 0 && edges[k][0] == edges[m][1] && edges[k][1] == edges[m][0]) {
                    edges[k] = {0, 0};
                    edges[m] = {0, 0};
                }
        for (const auto& e : edges) {
            if (e[0] == 0)
                continue;
            ++ntri;
            if (static_cast<std::size_t>(ntri) >= tri.size()) {
                tri.resize(tri.size() * 2);
                done.resize(tri.size(), 0);
            }
            tri[ntri] = dTriangle{e[0], e[1], i, 0, 0, 0, 0};
            done[ntri] = 0;
        }
    }
    std::vector<Triple> out;
    for (int t = 1; t <= ntri; ++t)
        if (tri[t].vv0 <= n && tri[t].vv1 <= n && tri[t].vv2 <= n)
            out.push_back({tri[t].vv0, tri[t].vv1, tri[t].vv2});
    return out;
}

std::vector<Triple> canonical(std::vector<Triple> tris)
{
    for (Triple& t : tris) {
        // Rotate so the smallest index comes first; orientation is kept.
        const auto it = std::min_element(t.begin(), t.end());
        std::rotate(t.begin(), it, t.end());
    }
    std::sort(tris.begin(), tris.end());
    return tris;
}

// The Delaunay property checked with a circle test of our own, in long
// double and independent of the triangulator's: no vertex lies inside the
// circumcircle of any triangle by more than rounding (points on a circle
// are allowed either way). Also every triangle has area.
void expectEmptyCircumcircles(const TDelaunay& d, const std::string& what)
{
    using L = long double;
    for (int t = 1; t <= d.HowMany; ++t) {
        const dVertex& a = d.Vertex[d.Triangle[t].vv0];
        const dVertex& b = d.Vertex[d.Triangle[t].vv1];
        const dVertex& c = d.Vertex[d.Triangle[t].vv2];
        const L orient = (L(b.x) - a.x) * (L(c.y) - a.y) - (L(c.x) - a.x) * (L(b.y) - a.y);
        ASSERT_NE(orient, 0) << what << ": triangle " << t << " has no area";
        for (int v = 1; v <= d.tPoints; ++v) {
            const dVertex& p = d.Vertex[v];
            const L ax = L(a.x) - p.x, ay = L(a.y) - p.y, bx = L(b.x) - p.x, by = L(b.y) - p.y;
            const L cx = L(c.x) - p.x, cy = L(c.y) - p.y;
            const L det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
                          (cx * cx + cy * cy) * (ax * by - bx * ay);
            // Positive for a point inside when the triangle turns
            // anticlockwise; the scale of the terms bounds the rounding.
            const L scale = (ax * ax + ay * ay + bx * bx + by * by + cx * cx + cy * cy);
            ASSERT_LE(det * (orient > 0 ? 1 : -1), 1e-12L * scale * scale)
                << what << ": vertex " << v << " inside the circle of triangle " << t;
        }
    }
}

// Triangulates with the fast triangulator and the reference and compares the
// triangle sets (indices refer to the same sorted vertex table); the
// reference shares the triangulator's circle test, so the triangles are also
// checked against a circle test of their own.
void expectSameTriangles(const std::vector<dVertex>& points, const std::string& what)
{
    TDelaunay fast;
    fast.setPoints(points);
    fast.Mesh();
    expectEmptyCircumcircles(fast, what);
    std::vector<Triple> got;
    for (int t = 1; t <= fast.HowMany; ++t)
        got.push_back({fast.Triangle[t].vv0, fast.Triangle[t].vv1, fast.Triangle[t].vv2});

    std::vector<dVertex> sorted(1);
    sorted.insert(sorted.end(), points.begin(), points.end());
    TDelaunay::QuickSort(sorted, 1, static_cast<int>(points.size()));
    const std::vector<Triple> want = sweepReference(sorted, static_cast<int>(points.size()));
    EXPECT_EQ(canonical(got), canonical(want)) << what << ": " << got.size() << " vs " << want.size();
}

std::vector<dVertex> massNodes(SectionModel m, double h)
{
    meshSection(m, std::to_string(h), MeshGrades{});
    std::vector<dVertex> pts;
    for (const TNODE& n : m.MASS_NODES)
        pts.push_back({n.PX, n.PY});
    return pts;
}

}  // namespace

TEST(Delaunay, SmallPointSets)
{
    TDelaunay four;
    for (const auto& p : {dVertex{0, 0}, dVertex{10, 0}, dVertex{10, 5}, dVertex{0, 5}})
        four.AddPoint(p.x, p.y);
    four.Mesh();
    ASSERT_EQ(four.HowMany, 2);
    for (int t = 1; t <= 2; ++t)
        for (int v : {four.Triangle[t].vv0, four.Triangle[t].vv1, four.Triangle[t].vv2})
            EXPECT_TRUE(v >= 1 && v <= 4);

    TDelaunay three;
    three.setPoints({{0, 0}, {4, 1}, {1, 3}});
    three.Mesh();
    EXPECT_EQ(three.HowMany, 1);

    TDelaunay two;
    two.setPoints({{0, 0}, {4, 1}});
    two.Mesh();
    EXPECT_EQ(two.HowMany, 0);

    TDelaunay dup;
    dup.AddPoint(3, 4);
    dup.AddPoint(3, 4);
    EXPECT_EQ(dup.tPoints, 2);
}

TEST(Delaunay, PointOnTheCircleCountsAsInside)
{
    dTriangle t;
    // Circle through (0,0), (2,0), (0,2): centre (1,1), radius √2; (2,2) is on it.
    EXPECT_TRUE(InsideCircumcircle(2, 2, 0, 0, 2, 0, 0, 2, t));
    EXPECT_EQ(t.PreCalc, 1);
    EXPECT_DOUBLE_EQ(t.xc, 1);
    EXPECT_DOUBLE_EQ(t.yc, 1);
    EXPECT_FALSE(InsideCircumcircle(2.01, 2, 0, 0, 2, 0, 0, 2, t));
    dTriangle flat;
    bool degenerate = false;
    EXPECT_FALSE(InsideCircumcircle(0, 0, 0, 5, 1, 5, 2, 5, flat, &degenerate));
    EXPECT_TRUE(degenerate);
    EXPECT_EQ(flat.PreCalc, 0);
}

TEST(Delaunay, QuickSortOrdersByX)
{
    std::vector<dVertex> v = {{0, 0}, {5, 1}, {3, 2}, {5, 3}, {-1, 4}, {3, 5}};
    TDelaunay::QuickSort(v, 1, 5);
    EXPECT_EQ(v[0].y, 0);  // slot 0 untouched
    for (std::size_t i = 2; i < v.size(); ++i)
        EXPECT_LE(v[i - 1].x, v[i].x);

    // Nodes out along one long edge and back along the next (the middle
    // pivot's worst case) are sorted too, every point kept; with a plain
    // partitioning two million of them would take hours.
    const int n = 2'000'000;
    std::vector<dVertex> pipe(1);
    for (int k = 0; k < n / 2; ++k)
        pipe.push_back({static_cast<double>(k), 0});
    for (int k = n / 2; k > 0; --k)
        pipe.push_back({k - 0.5, 1});
    TDelaunay::QuickSort(pipe, 1, n);
    double ySum = 0;
    for (int i = 1; i <= n; ++i) {
        ySum += pipe[static_cast<std::size_t>(i)].y;
        if (i > 1) {
            ASSERT_LE(pipe[static_cast<std::size_t>(i) - 1].x, pipe[static_cast<std::size_t>(i)].x) << i;
        }
    }
    EXPECT_EQ(ySum, n / 2);
}

// The walk-and-grow insertion must give the triangles the full sweep gives,
// including on regular grids and circles where many points are cocircular.
TEST(Delaunay, SameTrianglesAsTheFullSweep)
{
    using test::circle;
    using test::polygon;
    using test::rectangle;
    using test::withOutline;
    expectSameTriangles(massNodes(test::rectangle400x600(), 100), "rectangle h=100");
    expectSameTriangles(massNodes(test::rectangle400x600(), 23), "rectangle h=23");
    expectSameTriangles(massNodes(test::squareColumn(1000, 6, 25), 50), "square column h=50");
    expectSameTriangles(massNodes(withOutline(circle(0, 0, 600, 36)), 60), "circle 36 h=60");
    expectSameTriangles(massNodes(withOutline(circle(0, 0, 600, 100)), 40), "circle 100 h=40");
    expectSameTriangles(
        massNodes(withOutline(polygon({{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 600}, {0, 600}})), 30),
        "L h=30");

    // Integer grids and random integer points: many exact cocircularities.
    std::vector<dVertex> grid;
    for (int x = 0; x <= 30; ++x)
        for (int y = 0; y <= 20; ++y)
            grid.push_back({x * 10.0, y * 10.0});
    expectSameTriangles(grid, "grid");
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(0, 60);
    for (int round = 0; round < 5; ++round) {
        std::vector<dVertex> pts;
        TDelaunay dedupe;
        for (int i = 0; i < 400; ++i)
            dedupe.AddPoint(coord(rng), coord(rng));
        pts.assign(dedupe.Vertex.begin() + 1, dedupe.Vertex.end());
        expectSameTriangles(pts, "random integers " + std::to_string(round));
    }
}

TEST(Delaunay, TrianglesCoverTheConvexHullWithoutOverlap)
{
    // A 200 × 100 grid of unit cells: the triangles' areas add up to the hull.
    std::vector<dVertex> pts;
    for (int x = 0; x <= 200; ++x)
        for (int y = 0; y <= 100; ++y)
            pts.push_back({static_cast<double>(x), static_cast<double>(y)});
    TDelaunay d;
    d.setPoints(pts);
    d.Mesh();
    EXPECT_EQ(d.HowMany, 2 * 200 * 100);
    double area = 0;
    for (int t = 1; t <= d.HowMany; ++t) {
        const dVertex& a = d.Vertex[d.Triangle[t].vv0];
        const dVertex& b = d.Vertex[d.Triangle[t].vv1];
        const dVertex& c = d.Vertex[d.Triangle[t].vv2];
        area += 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    EXPECT_NEAR(area, 20000, 1e-6);
}
