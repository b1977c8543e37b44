/*
 * Checks the steel builder, which makes one polygon from a shape number and its dimensions, and
 * generateSteelSection, which puts that polygon into a model. Areas are compared with closed
 * formulas, and corner indices are tested directly where the order of the points matters. Hollow
 * shapes are a single ring that passes round the outer edge, through a cut and back round the
 * inner edge. The last test shows that new steel replaces the old, leaves concrete and bars alone,
 * and sets the reference point when there is no concrete.
 */
#include "builders/steel_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "builders/geometry_checks.h"
#include "builders/typical_section.h"

namespace velt {
namespace {

SteelSectionInput input(int shape, const FieldTexts& changes = {}) { return readSteelInput(shape, changes); }

TEST(SteelSection, ISectionFlangesAndWeb)
{
    const TPOLYSHAPE p = buildSteelPolygon(input(3));
    ASSERT_EQ(p.NPOINT, 12);
    // Corners 1 to 6 climb the right side, so the pairs 1-2 and 5-6 measure the edges of the two
    // flanges.
    EXPECT_EQ(p.PT[2].Y - p.PT[1].Y, 50);  // bottom flange
    EXPECT_EQ(p.PT[6].Y - p.PT[5].Y, 50);  // top flange
    EXPECT_EQ(p.PT[3].X, 25);
    EXPECT_EQ(p.PT[10].X, -25);
    const TPOLYSHAPE thin = buildSteelPolygon(input(3, {{"t", "20"}}));
    EXPECT_EQ(thin.PT[3].X, 10);
    EXPECT_EQ(thin.PT[10].X, -10);
}

TEST(SteelSection, RectangleHasBAlongY)
{
    const test::Box b = test::boxOf(buildSteelPolygon(input(0, {{"B", "400"}, {"H", "600"}})));
    EXPECT_EQ(b.width(), 600);
    EXPECT_EQ(b.height(), 400);
}

TEST(SteelSection, TubeRunsRoundBothCirclesThroughOneCut)
{
    const TPOLYSHAPE p = buildSteelPolygon(input(8, {{"D", "1000"}, {"T", "50"}}));
    // Each circle of 24 segments repeats its first point, so 2·25 = 50. The cut joins points 24
    // and 25, and again 49 and 0.
    ASSERT_EQ(p.NPOINT, 50);
    for (int i : {0, 24}) {
        EXPECT_EQ(p.PT[i].X, -500);
        EXPECT_EQ(p.PT[i].Y, 0);
    }
    for (int i : {25, 49}) {
        EXPECT_EQ(p.PT[i].X, -450);
        EXPECT_EQ(p.PT[i].Y, 0);
    }
    // Outer circle anticlockwise, inner clockwise: the ring's area.
    const double n = 24, ring = n / 2 * std::sin(2 * std::numbers::pi / n) * (500.0 * 500 - 450.0 * 450);
    // A regular n-gon of radius r has the area n/2·sin(2π/n)·r², here about 147526.9 for the ring.
    // No absolute value is taken, so a reversed ring fails too.
    EXPECT_NEAR(test::areaOf(p), ring, 1e-6);
}

// The areas of the straight-sided shapes with their defaults against the
// textbook formulas, and the sketch marks against the values they name.
TEST(SteelSection, EveryShapeHasItsAreaAndItsMarks)
{
    const double D = 700, W = 500, T = 50, t = 50;
    // Entry k belongs to shape k, so the order must follow the shape numbers. Entry 1, for
    // example, is 500·700 - 400·600 = 110000.
    const double area[STEEL_SHAPE_COUNT] = {
        1000.0 * 1000,
        W * D - (W - 2 * t) * (D - 2 * T),
        12 * 400.0 * 400 * std::sin(std::numbers::pi / 12),
        2 * W * T + (D - 2 * T) * t,
        W * T + (D - T) * t,
        2 * W * T + (D - 2 * T) * t,
        W * T + (D - T) * t,
        D * t + (W - t) * T,
        12 * std::sin(std::numbers::pi / 12) * (500.0 * 500 - 450.0 * 450),
        800 * 40 * 2 + (1000 - 80) * 40,
    };
    for (int k = 0; k < STEEL_SHAPE_COUNT; ++k) {
        SCOPED_TRACE(steelShape(k).item);
        const SteelSectionInput in = input(k);
        const TPOLYSHAPE p = buildSteelPolygon(in);
        EXPECT_NEAR(std::abs(test::areaOf(p)), area[k], 1e-6);
        EXPECT_TRUE(test::isSimple(p));
        std::vector<std::string> symbols;
        for (const DimensionMark& m : steelDimensionMarks(in)) {
            EXPECT_NEAR(markLength(m), steelValue(in, m.symbol), 1e-9) << m.symbol;
            symbols.push_back(m.symbol);
        }
        // Marks beyond the listed dimensions are allowed, but a dimension without a mark fails.
        for (const FieldSpec& f : steelShape(k).dimensions)
            EXPECT_NE(std::find(symbols.begin(), symbols.end(), f.symbol), symbols.end()) << f.symbol;
    }
}

TEST(SteelSection, RefusesGeometryThatCannotExist)
{
    struct Case {
        int shape;
        FieldTexts changes;
        std::string field;
    };
    // Several cases sit exactly on the limit: two walls of 250 use up the width of 500, and two
    // flanges of 350 the depth of 700. For shape 9 a Tb of 960 plus the default Tt of 40 fills the
    // depth of 1000, and the error names Tt although Tb was changed.
    const Case cases[] = {
        {0, {{"B", "0"}}, "B"},   {1, {{"t", "250"}}, "t"},   {1, {{"T", "350"}}, "T"}, {2, {{"D", "-800"}}, "D"},
        {3, {{"T", "350"}}, "T"}, {3, {{"t", "500"}}, "t"},   {4, {{"T", "700"}}, "T"}, {7, {{"t", "600"}}, "t"},
        {8, {{"T", "500"}}, "T"}, {9, {{"Tb", "960"}}, "Tt"}, {9, {{"t", "900"}}, "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(steelShape(c.shape).item + " " + c.changes.begin()->first);
        try {
            buildSteelPolygon(input(c.shape, c.changes));
            ADD_FAILURE() << "accepted";
        } catch (const FieldGeometryError& e) {
            EXPECT_EQ(e.symbol(), c.field) << e.what();
        }
    }
}

TEST(SteelSection, ReplacesEarlierSteelAndKeepsTheConcrete)
{
    SectionModel m = FormCreate();
    generateTypicalSection(m, readTypicalInput(0, {}));
    generateSteelSection(m, input(8));
    generateSteelSection(m, input(3));
    // The second call must replace the tube rather than add a polygon to it. The first polygon has
    // index 1.
    EXPECT_EQ(m.NSTEELPOLY(), 1);
    EXPECT_EQ(m.STEEL_POLY[1].NPOINT, 12);
    EXPECT_EQ(m.CONC_POLY.NPOINT, 8);
    EXPECT_EQ(m.NBAR(), 12);
    EXPECT_NEAR(m.STEEL_CX, 0, 1e-9);
    EXPECT_NEAR(m.STEEL_CY, 0, 1e-9);
    EXPECT_EQ(m.STEEL_POLY[1].GAREA, 2 * 500 * 50 + 600 * 50);

    // A steel-only section is referred to its steel centroid: the T's.
    SectionModel bare = FormCreate();
    generateSteelSection(bare, input(4));
    // The flange is centred at 325 and the stem at -25: (8125000 - 812500) / 57500 is about
    // 127.17.
    const double cy = (500 * 50 * 325 + 650 * 50 * -25.0) / (500 * 50 + 650 * 50);
    EXPECT_NEAR(bare.REF_Y, cy, 1e-9);
    EXPECT_NEAR(bare.STEEL_CY, cy, 1e-9);

    // A refused input leaves the steel as it was.
    EXPECT_THROW(generateSteelSection(m, input(8, {{"T", "600"}})), FieldGeometryError);
    EXPECT_EQ(m.STEEL_POLY[1].NPOINT, 12);
}

}  // namespace
}  // namespace velt
