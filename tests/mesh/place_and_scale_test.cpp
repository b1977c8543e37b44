// A section's results must not depend on where it lies or on its units:
// generated sections moved as far as 1e12 mm, scaled by 1e-3 … 1e4 and turned
// by 90° mesh to the same areas, fiber sums and squash load, and (moved or
// scaled) to the same fibers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/fiber_section.h"
#include "common/sections.h"
#include "mesh/fiber_mesh.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/section_properties.h"

using namespace velt;
using test::polygon;
using test::rectangle;

namespace {

// On a grid of 1/8 mm, so that a section moved by any offset below holds the
// moved coordinates exactly (the last digit of 1e12 is 2⁻¹³ mm).
double onGrid(double v) { return std::nearbyint(v * 8) / 8; }

// A star-shaped outline about the origin (radius 195 … 300 mm), a convex
// steel shape in its middle and a ring of bars between them.
SectionModel generatedSection(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    SectionModel m = FormCreate();
    const int n = 8 + static_cast<int>(rng() % 13);
    m.CONC_POLY.setNPoint(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.8 * u(rng)) / n, r = 300 * (0.65 + 0.35 * u(rng));
        m.CONC_POLY.PT[static_cast<std::size_t>(i)] = {onGrid(r * std::cos(a)), onGrid(r * std::sin(a))};
    }
    const int k = 5 + static_cast<int>(rng() % 3);
    const double rx = 40 + 30 * u(rng), ry = 40 + 30 * u(rng), turn = M_PI * u(rng);
    TPOLYSHAPE steel;
    steel.setNPoint(k);
    for (int i = 0; i < k; ++i) {
        const double a = 2 * M_PI * i / k, x = rx * std::cos(a), y = ry * std::sin(a);
        steel.PT[static_cast<std::size_t>(i)] = {onGrid(x * std::cos(turn) - y * std::sin(turn)),
                                                 onGrid(x * std::sin(turn) + y * std::cos(turn))};
    }
    m.STEEL_POLY.append(steel);
    const int bars = 6 + static_cast<int>(rng() % 5);
    for (int i = 0; i < bars; ++i) {
        const double a = 2 * M_PI * i / bars;
        m.BARS.append(TBAR{onGrid(120 * std::cos(a)), onGrid(120 * std::sin(a)), 12.0 + 2 * (rng() % 11)});
    }
    recomputeGeometry(m);
    return m;
}

// Every coordinate p becomes scale·turn(p) + offset, bar diameters scale·DB.
SectionModel transformed(const SectionModel& base, double scale, TPOS offset, bool quarterTurn)
{
    auto at = [&](double x, double y) {
        const double tx = quarterTurn ? -y : x, ty = quarterTurn ? x : y;
        return TPOS{scale * tx + offset.X, scale * ty + offset.Y};
    };
    SectionModel m = base;
    for (TPOLYSHAPE* p : {&m.CONC_POLY, &m.STEEL_POLY[1]})
        for (int i = 0; i < p->NPOINT; ++i)
            p->PT[static_cast<std::size_t>(i)] =
                at(p->PT[static_cast<std::size_t>(i)].X, p->PT[static_cast<std::size_t>(i)].Y);
    for (TBAR& b : m.BARS) {
        const TPOS p = at(b.X, b.Y);
        b = TBAR{p.X, p.Y, scale * b.DB};
    }
    recomputeGeometry(m);
    return m;
}

struct Sums {
    double area[4] = {0, 0, 0, 0};  // by fiber kind
    double total = 0, sx = 0, sy = 0;
    double squash = 0;
};

Sums sumsOf(const SectionModel& m)
{
    Sums s;
    for (const TFIB& f : m.FIBS) {
        s.area[f.TY] += f.AREA;
        s.total += f.AREA;
        s.sx += f.AREA * f.X;
        s.sy += f.AREA * f.Y;
    }
    s.squash = FiberSection(m).squashLoad();
    return s;
}

void mesh(SectionModel& m, double h) { meshSection(m, Format("%0.17G", {h}), {}); }

// The fibers by kind and place, their coordinates and areas divided by the
// scale: the order of the triangles is the triangulator's and no property.
struct Fiber {
    int kind;
    long long qx, qy;  // the place on a grid of 1e-6 of the size, for the order
    double x, y, area;
    bool operator<(const Fiber& o) const { return std::tie(kind, qx, qy) < std::tie(o.kind, o.qx, o.qy); }
};

std::vector<Fiber> fibersOf(const SectionModel& m, double scale, double size)
{
    std::vector<Fiber> out;
    for (const TFIB& f : m.FIBS) {
        const double x = f.X / scale, y = f.Y / scale;
        out.push_back(
            {f.TY, std::llround(x / (1e-6 * size)), std::llround(y / (1e-6 * size)), x, y, f.AREA / (scale * scale)});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The same fibers, to 1e-9 of the size in place and of each area.
void expectSameFibers(const SectionModel& got, double scale, const SectionModel& want, double size,
                      const std::string& what)
{
    const std::vector<Fiber> a = fibersOf(got, scale, size), b = fibersOf(want, 1, size);
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].kind, b[i].kind) << what << ", fiber " << i;
        ASSERT_NEAR(a[i].x, b[i].x, 1e-9 * size) << what << ", fiber " << i;
        ASSERT_NEAR(a[i].y, b[i].y, 1e-9 * size) << what << ", fiber " << i;
        ASSERT_NEAR(a[i].area, b[i].area, 1e-9 * b[i].area) << what << ", fiber " << i;
    }
}

}  // namespace

TEST(MeshPlaceAndScale, GeneratedSectionsMeshAlikeMovedScaledAndTurned)
{
    const struct {
        double scale;
        TPOS offset;
        bool quarterTurn;
    } cases[] = {
        {1, {3e9, -1e10}, false},   {1, {1e12, 1e12}, false}, {1, {-7.5e11, 2.5e5}, false},
        {1e-3, {0, 0}, false},      {1e4, {0, 0}, false},     {1e4, {1e12, -1e12}, false},
        {1e-3, {1e3, -1e3}, false}, {1, {0, 0}, true},        {1e-3, {0, 0}, true},
    };
    const double h = 40;
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SectionModel base = generatedSection(seed);
        mesh(base, h);
        const Sums want = sumsOf(base);
        ASSERT_GT(want.area[FIB_CONCRETE], 0);
        ASSERT_GT(want.area[FIB_STEEL], 0);
        for (const auto& c : cases) {
            const std::string what = "seed " + std::to_string(seed) + ", scale " + Format("%g", {c.scale}) +
                                     ", offset (" + Format("%g", {c.offset.X}) + ", " + Format("%g", {c.offset.Y}) +
                                     ")" + (c.quarterTurn ? ", turned" : "");
            SectionModel m = transformed(base, c.scale, c.offset, c.quarterTurn);
            ASSERT_NO_THROW(mesh(m, h * c.scale)) << what;
            const Sums got = sumsOf(m);
            const double s2 = c.scale * c.scale, size = 600 * c.scale;
            for (const int kind : {FIB_CONCRETE, FIB_STEEL, FIB_REBAR})
                EXPECT_NEAR(got.area[kind], want.area[kind] * s2, 1e-9 * want.total * s2) << what << ", kind " << kind;
            // First moments about the reference point, turned with the section.
            const double sx = c.quarterTurn ? -want.sy : want.sx, sy = c.quarterTurn ? want.sx : want.sy;
            EXPECT_NEAR(got.sx, sx * s2 * c.scale, 1e-9 * want.total * s2 * size) << what;
            EXPECT_NEAR(got.sy, sy * s2 * c.scale, 1e-9 * want.total * s2 * size) << what;
            EXPECT_NEAR(got.squash, want.squash * s2, 1e-9 * want.squash * s2) << what;
            // Turned, the grid runs the other way: other triangles, same sums.
            if (!c.quarterTurn)
                expectSameFibers(m, c.scale, base, 600, what);
        }
    }
}

// A 400 × 600 column with four bars drawn on a site plan: 3e9 … 1e12 mm out.
TEST(MeshPlaceAndScale, ColumnFarFromTheOriginKeepsItsAreaAndItsCapacities)
{
    const auto column = [](double offset) {
        SectionModel m = test::withOutline(rectangle(offset, offset, offset + 400, offset + 600));
        for (const TPOS p : {TPOS{50, 50}, TPOS{350, 50}, TPOS{350, 550}, TPOS{50, 550}})
            m.BARS.append(TBAR{offset + p.X, offset + p.Y, 20});
        meshSection(m, "100", {});
        return m;
    };
    const SectionModel near = column(0);
    const FiberSection nearFibers(near);
    for (const double offset : {3e9, 1e10, 1e11, 1e12}) {
        const SectionModel far = column(offset);
        EXPECT_NEAR(far.SECTION_AREA, 240000, 1e-9 * 240000) << offset;
        EXPECT_EQ(far.REF_X, offset + 200) << offset;
        EXPECT_EQ(far.REF_Y, offset + 300) << offset;
        ASSERT_EQ(far.NFIB(), near.NFIB());
        for (int i = 1; i <= far.NFIB(); ++i) {
            EXPECT_EQ(far.FIBS[i].X, near.FIBS[i].X) << offset << ", fiber " << i;
            EXPECT_EQ(far.FIBS[i].Y, near.FIBS[i].Y) << offset << ", fiber " << i;
            EXPECT_EQ(far.FIBS[i].AREA, near.FIBS[i].AREA) << offset << ", fiber " << i;
        }
        const FiberSection fibers(far);
        EXPECT_EQ(fibers.squashLoad(), nearFibers.squashLoad()) << offset;
        // Pure tension of a doubly symmetric section carries no moment.
        const Vec3 t = fibers.tensionCapacity();
        EXPECT_NEAR(t[2], 0, 1e-12 * std::abs(t[1]) * 600) << offset;
        EXPECT_NEAR(t[3], 0, 1e-12 * std::abs(t[1]) * 600) << offset;
    }
}

// A 1.2 mm square meshed as finely as 0.005 mm gives the fibers of the same
// square in metres (1200 mm at 5 mm) scaled, and a square of 4e-5 mm meshes
// at any mesh size.
TEST(MeshPlaceAndScale, SmallSquaresMeshLikeLargeOnes)
{
    for (const double h : {0.1, 0.01, 0.005}) {
        SectionModel small = test::withOutline(rectangle(0, 0, 1.2, 1.2));
        SectionModel large = test::withOutline(rectangle(0, 0, 1200, 1200));
        mesh(small, h);
        mesh(large, h * 1000);
        EXPECT_NEAR(small.SECTION_AREA, 1.44, 1e-9 * 1.44) << h;
        expectSameFibers(large, 1000, small, 1.2, "mesh size " + Format("%g", {h}));
    }
    for (const char* h : {"100", "0.00001"}) {
        SectionModel tiny = test::withOutline(rectangle(0, 0, 4e-5, 4e-5));
        meshSection(tiny, h, {});
        EXPECT_GE(tiny.NFIB(), 2) << h;
        EXPECT_NEAR(tiny.SECTION_AREA, 1.6e-9, 1e-9 * 1.6e-9) << h;
    }
    // The node-count limit holds in any unit.
    SectionModel small = test::withOutline(rectangle(0, 0, 1.2, 1.2));
    EXPECT_THROW(meshSection(small, "0.0001", {}), MeshSizeError);
}
