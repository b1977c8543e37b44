// Section properties from the geometry, against values worked out by hand
// with the parallel-axis rule.

#include <gtest/gtest.h>

#include <cmath>

#include "../common/sections.h"
#include "model/section_properties.h"

using namespace velt;
using namespace velt::test;

namespace {

// 400 × 600 about (1000, 500), four 20 mm bars 150 and 250 mm off its axes.
SectionModel column(bool clockwise = false)
{
    SectionModel m = FormCreate();
    m.CONC_POLY =
        clockwise ? polygon({{800, 200}, {800, 800}, {1200, 800}, {1200, 200}}) : rectangle(800, 200, 1200, 800);
    // The 250 mm offset in y enters IXX and the 150 mm offset in x enters IYY; mixing up the axes
    // therefore shows.
    for (double x : {850.0, 1150.0})
        for (double y : {250.0, 750.0})
            m.BARS.append(TBAR{x, y, 20});
    // sectionProperties gets the model as const, so the derived geometry is brought up to date
    // beforehand. The tests repeat this call after each change of the shapes.
    recomputeGeometry(m);
    return m;
}

// π is taken as 3.14 here: 3.14 · 20² / 4 = 314 and 3.14 · 20⁴ / 64 = 7850. With the full π the
// exact check of REBAR_AREA would fail.
const double kBar = 314, kBarOwn = 3.14 * 20 * 20 * 20 * 20 / 64;

}  // namespace

TEST(SectionProperties, RectangularColumnGrossAndTransformed)
{
    for (bool clockwise : {false, true}) {
        const SectionModel m = column(clockwise);
        const SectionProperties p = sectionProperties(m);
        // The bars are not taken out of this area, unlike the steel shapes in the next test.
        EXPECT_DOUBLE_EQ(p.SECTION_AREA, 240000);
        EXPECT_DOUBLE_EQ(p.REBAR_AREA, 4 * kBar);
        EXPECT_DOUBLE_EQ(p.STEEL_AREA, 0);
        // The ratio is a percentage: 1256 / 240000 · 100 = 0.5233.
        EXPECT_NEAR(p.REBAR_RATIO, 0.5233333, 1e-6);
        ASSERT_TRUE(p.gross.valid);
        EXPECT_DOUBLE_EQ(p.gross.A, 240000);
        EXPECT_NEAR(p.gross.CX, 1000, 1e-9);
        EXPECT_NEAR(p.gross.CY, 500, 1e-9);
        // The side across the axis is cubed: 400 · 600³ / 12 = 7.2e9, and 600 · 400³ / 12 = 3.2e9
        // for the other axis.
        EXPECT_NEAR(p.gross.IXX, 400.0 * 600 * 600 * 600 / 12, 1);
        EXPECT_NEAR(p.gross.IYY, 600.0 * 400 * 400 * 400 / 12, 1);

        // Bars replace the concrete they sit in: (n − 1) times their area.
        const double n = 200000 / m.CONC_MAT[1].EC;
        // For C20 this is 200000 / 15844.13, about 12.62, so each bar adds 11.62 times its area.
        EXPECT_DOUBLE_EQ(p.N_REBAR, n);
        ASSERT_TRUE(p.transformed.valid);
        EXPECT_NEAR(p.transformed.A, 240000 + (n - 1) * 4 * kBar, 1e-6);
        EXPECT_NEAR(p.transformed.CX, 1000, 1e-9);
        EXPECT_NEAR(p.transformed.IXX, 7.2e9 + (n - 1) * 4 * (kBar * 250 * 250 + kBarOwn), 1);
        EXPECT_NEAR(p.transformed.IYY, 3.2e9 + (n - 1) * 4 * (kBar * 150 * 150 + kBarOwn), 1);
    }
}

TEST(SectionProperties, SteelShapesInsideAcrossAndAlone)
{
    // A 100 × 50 plate inside the column, centred at (1050, 425).
    SectionModel m = column();
    // Without bars the plate is the only addition, and one extra term describes it.
    m.BARS.reset();
    m.STEEL_POLY.append(rectangle(1000, 400, 1100, 450));
    recomputeGeometry(m);
    SectionProperties p = sectionProperties(m);
    EXPECT_NEAR(p.SECTION_AREA, 235000, 1e-6);
    EXPECT_NEAR(p.STEEL_AREA, 5000, 1e-9);
    EXPECT_NEAR(p.STEEL_RATIO, 5000.0 / 235000 * 100, 1e-9);
    const double n = 200000 / m.CONC_MAT[1].EC, extra = (n - 1) * 5000;
    const double a = 240000 + extra;
    EXPECT_NEAR(p.transformed.A, a, 1e-6);
    // The plate pulls the centroid towards itself. With extra near 58,115 and a near 298,115, cx
    // comes to about 1009.75 and cy to about 485.38.
    const double cx = (extra * 1050 + 240000 * 1000) / a, cy = (extra * 425 + 240000 * 500) / a;
    EXPECT_NEAR(p.transformed.CX, cx, 1e-9);
    EXPECT_NEAR(p.transformed.CY, cy, 1e-9);
    // Both parts are moved to the new centroid: own moment plus area times distance squared. 50 ·
    // 50 / 12 is the plate's own moment divided by its area.
    EXPECT_NEAR(p.transformed.IXX,
                7.2e9 + 240000 * (500 - cy) * (500 - cy) + extra * (50.0 * 50 / 12 + (425 - cy) * (425 - cy)), 1);
    // The gross concrete ignores the steel.
    EXPECT_NEAR(p.gross.IXX, 7.2e9, 1);

    // Half of it sticking out through the right face: only the half inside
    // is taken out of the concrete.
    m.STEEL_POLY[1] = rectangle(1150, 400, 1250, 450);
    recomputeGeometry(m);
    p = sectionProperties(m);
    EXPECT_NEAR(p.SECTION_AREA, 240000 - 2500, 1e-6);
    EXPECT_NEAR(p.STEEL_AREA, 5000, 1e-9);

    // Steel alone: no concrete, the steel grade is the reference.
    m.CONC_POLY.setNPoint(0);
    recomputeGeometry(m);
    p = sectionProperties(m);
    EXPECT_FALSE(p.gross.valid);
    EXPECT_EQ(p.SECTION_AREA, 0);
    // With no concrete area to divide by, the ratio is given as 0.
    EXPECT_EQ(p.STEEL_RATIO, 0);
    ASSERT_TRUE(p.transformed.valid);
    // Steel measured against its own grade has a factor of 1, so the plain area and moment come
    // back.
    EXPECT_NEAR(p.transformed.A, 5000, 1e-9);
    EXPECT_NEAR(p.transformed.CX, 1200, 1e-9);
    EXPECT_NEAR(p.transformed.IYY, 50.0 * 100 * 100 * 100 / 12, 1e-3);
}

TEST(SectionProperties, TransformedNeedsItsGrades)
{
    SectionModel m = column();
    // Row 18 does not exist, so there is no modulus to transform with. That shows in the valid
    // flag and not as an exception, and the gross values, which need no grade, remain.
    m.MESH_GRADES.concrete = 18;  // one past C100
    SectionProperties p = sectionProperties(m);
    EXPECT_TRUE(p.gross.valid);
    EXPECT_FALSE(p.transformed.valid);
    // The first number picks concrete row 3 and the last one steel row 2 for the bars. The modulus
    // of 210000 set next makes that row recognisable in N_REBAR.
    m.MESH_GRADES = {3, 1, 2};
    m.STEEL_MAT[2].ES = 210000;
    // Grades and moduli do not change the shapes, so recomputeGeometry is not needed again.
    p = sectionProperties(m);
    EXPECT_DOUBLE_EQ(p.N_REBAR, 210000 / m.CONC_MAT[3].EC);
    EXPECT_TRUE(p.transformed.valid);
    const SectionProperties empty = sectionProperties(FormCreate());
    EXPECT_FALSE(empty.gross.valid);
    EXPECT_FALSE(empty.transformed.valid);
    EXPECT_EQ(empty.SECTION_AREA, 0);
}

TEST(SectionProperties, OverlapOfTwoPolygons)
{
    const TPOLYSHAPE square = rectangle(0, 0, 100, 100);
    // The L is a 100 × 40 foot with a 40 × 60 leg, leaving a notch from 40 to 100 both ways. The
    // strip from x = 20 to 120 meets only the leg, over 20 × 20.
    const TPOLYSHAPE ell = polygon({{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}});
    const struct {
        const char* what;
        TPOLYSHAPE a, b;
        double area;
    } cases[] = {
        {"corner overlap", square, rectangle(50, 50, 150, 150), 2500},
        {"inside, sharing two edges", square, rectangle(0, 0, 30, 30), 900},
        {"beside, sharing an edge", square, rectangle(100, 0, 200, 100), 0},
        {"touching at a corner", square, rectangle(100, 100, 200, 200), 0},
        {"the same square, clockwise", square, polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), 10000},
        {"around it", square, rectangle(-10, -10, 110, 110), 10000},
        {"apart", square, rectangle(300, 300, 400, 400), 0},
        {"an L-shape in the square", square, ell, 100 * 40 + 40 * 60},
        {"a strip across the L's notch", ell, rectangle(20, 60, 120, 80), 20 * 20},
        {"a strip along the L's inner edge", ell, rectangle(40, 40, 120, 60), 0},
    };
    for (const auto& c : cases) {
        // The overlap may not depend on the order of the arguments. With the concave L, a method
        // that needs one of them convex could pass one way and fail the other.
        EXPECT_NEAR(overlapArea(c.a, c.b), c.area, 1e-9) << c.what;
        EXPECT_NEAR(overlapArea(c.b, c.a), c.area, 1e-9) << c.what << ", the other way";
    }
}
