/*
 * Checks the builder of typical reinforced sections: the outline, the bars, the rebar line and the
 * dimension marks that belong to a shape number and its field texts. The first tests pin down
 * defaults and the order of the bars, since other checks address bars by index. One loop then
 * holds every shape to general rules, and a table lists inputs that must be refused along with the
 * field to blame. The final test follows generateTypicalSection into a model and checks that a
 * refused input changes nothing, while an accepted one replaces the section and everything derived
 * from it.
 */
#include "builders/typical_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "builders/geometry_checks.h"
#include "builders/section_shapes.h"
#include "geometry/polygon_predicates.h"
#include "model/polygon_properties.h"
#include "view/view_fit.h"

namespace velt {
namespace {

// Fields left out of changes take their defaults, so each test names just what it varies.
TypicalSectionInput input(int shape, const FieldTexts& changes = {}) { return readTypicalInput(shape, changes); }

void expectBar(const TBAR& b, double x, double y, double db)
{
    EXPECT_NEAR(b.X, x, 1e-9);
    EXPECT_NEAR(b.Y, y, 1e-9);
    EXPECT_NEAR(b.DB, db, 1e-9);
}

TEST(TypicalSection, RectangleColumnDefaults)
{
    const GeneratedSection g = buildTypicalSection(input(0));
    // The rectangle has eight points rather than four, which puts the corner opposite PT[0] at
    // index 4.
    ASSERT_EQ(g.outline.NPOINT, 8);
    EXPECT_EQ(g.outline.PT[0].X, -400);
    EXPECT_EQ(g.outline.PT[0].Y, -500);
    EXPECT_EQ(g.outline.PT[4].X, 400);
    EXPECT_EQ(g.outline.PT[4].Y, 500);
    ASSERT_EQ(g.bars.size(), 12u);  // 2·1·2 + 2·1·2 + 4
    // X-Dir bars between the corners, each a top/bottom pair.
    expectBar(g.bars[0], -365 + 730.0 / 3, 465, 25);
    // Cover 35 puts the bars 365 and 465 from the centre. Two bars between the corners cut the 730
    // into thirds, so the first stands at -365 + 243.33 = -121.67.
    expectBar(g.bars[1], -365 + 730.0 / 3, -465, 25);
    expectBar(g.bars[2], -365 + 2 * 730.0 / 3, 465, 25);
    // Y-Dir: left face downwards, right face upwards.
    expectBar(g.bars[4], -365, 465 - 930.0 / 3, 25);
    // Both faces are filled along one direction of travel round the section, so the pair is not
    // level: the left bar is at 465 - 310 = 155 and the right one at -155.
    expectBar(g.bars[5], 365, -465 + 930.0 / 3, 25);
    // The four corner bars come last, from bottom left anticlockwise. The rotation test relies on
    // index 8 being the bottom left one.
    expectBar(g.bars[8], -365, -465, 25);
    expectBar(g.bars[9], 365, -465, 25);
    expectBar(g.bars[10], 365, 465, 25);
    expectBar(g.bars[11], -365, 465, 25);
    EXPECT_EQ(g.rebarLine.NPOINT, 8);
    EXPECT_EQ(g.rebarLine.PT[4].X, 365);

    // A bundle of four 25 bars is one bar of the same area.
    const GeneratedSection bundled = buildTypicalSection(input(0, {{"num3", "4"}}));
    // Equal area means the diameter grows with the square root of the count: 25·√4 = 50.
    EXPECT_NEAR(bundled.bars.back().DB, 50, 1e-12);

    // Further layers move inwards by the spacer.
    const GeneratedSection layered = buildTypicalSection(input(0, {{"rows1", "2"}, {"s", "60"}}));
    // The second X-Dir layer adds four bars, 12 + 4 = 16. They follow directly after the first
    // layer's four, so they start at index 4, at 465 - 60 = 405.
    ASSERT_EQ(layered.bars.size(), 16u);
    expectBar(layered.bars[4], -365 + 730.0 / 3, 405, 25);
    expectBar(layered.bars[5], -365 + 730.0 / 3, -405, 25);
}

TEST(TypicalSection, BeamRows)
{
    const GeneratedSection g = buildTypicalSection(
        input(1, {{"B", "400"}, {"H", "600"}, {"d1", "50"}, {"num1", "3"}, {"dia1", "20"}, {"num3", "2"}}));
    // Bottom row, then top row, then two side bars on each of the two faces. Cover 50 in a 400 ×
    // 600 section gives ±150 and ±250.
    ASSERT_EQ(g.bars.size(), 3u + 2u + 4u);
    expectBar(g.bars[0], -150, -250, 20);
    expectBar(g.bars[1], 0, -250, 20);
    expectBar(g.bars[2], 150, -250, 20);
    expectBar(g.bars[3], -150, 250, 25);
    expectBar(g.bars[4], 150, 250, 25);
    // Side bars split the height between the cover lines in three.
    expectBar(g.bars[5], -150, -250 + 500.0 / 3, 25);
    // The bars of one level stand next to each other in the list, left before right, both at -250
    // + 166.67 = -83.33.
    expectBar(g.bars[6], 150, -250 + 500.0 / 3, 25);

    // A row of one bar puts it at the middle instead of dividing by zero.
    const GeneratedSection single = buildTypicalSection(input(1, {{"num1", "1"}, {"num2", "0"}, {"num3", "0"}}));
    ASSERT_EQ(single.bars.size(), 1u);
    expectBar(single.bars[0], 0, -465, 25);
}

TEST(TypicalSection, CircularColumnRings)
{
    const GeneratedSection g = buildTypicalSection(input(2, {{"rows1", "2"}, {"num1", "12"}, {"s", "25"}}));
    ASSERT_EQ(g.outline.NPOINT, 24);
    // The first point is one segment of 15° past the X axis, and the last one closes the turn at
    // 360°, on the axis itself.
    EXPECT_NEAR(g.outline.PT[0].X, 400 * std::cos(std::numbers::pi / 12), 1e-9);
    EXPECT_NEAR(g.outline.PT[23].X, 400, 1e-12);
    EXPECT_NEAR(g.outline.PT[23].Y, 0, 1e-12);
    ASSERT_EQ(g.bars.size(), 24u);
    // By angle, then ring: the first angle is 30°.
    expectBar(g.bars[0], 365 * std::cos(std::numbers::pi / 6), 365 * std::sin(std::numbers::pi / 6), 25);
    // The inner ring lies one spacer further in, 365 - 25 = 340, and its bar directly follows the
    // outer bar of the same angle.
    expectBar(g.bars[1], 340 * std::cos(std::numbers::pi / 6), 340 * std::sin(std::numbers::pi / 6), 25);
    expectBar(g.bars[23], 340, 0, 25);
    EXPECT_EQ(g.rebarLine.NPOINT, 12);
    EXPECT_NEAR(g.rebarLine.PT[12].X, 365, 1e-12);  // the spare slot holds the closing point
}

TEST(TypicalSection, ISectionWeb)
{
    const GeneratedSection g = buildTypicalSection(input(3));
    ASSERT_EQ(g.outline.NPOINT, 12);
    // Points 3 and 10 lie on opposite faces of the web, so they give half its thickness: 100 for
    // the default of 200, and 50 further down for t = 100.
    EXPECT_EQ(g.outline.PT[3].X, 100);
    EXPECT_EQ(g.outline.PT[10].X, -100);
    ASSERT_EQ(g.bars.size(), 12u);
    for (const TBAR& b : g.bars)
        EXPECT_EQ(b.DB, 25);
    const GeneratedSection thin = buildTypicalSection(input(3, {{"t", "100"}}));
    EXPECT_EQ(thin.outline.PT[3].X, 50);
    EXPECT_EQ(thin.outline.PT[10].X, -50);
}

TEST(TypicalSection, RoundShapeCountsFollowTheSegmentNumber)
{
    struct Case {
        int shape;
        int segments;
        int outline;
        int bars;
    };
    // The outline follows nseg while the bars do not. Shape 13 has two points more than its
    // segments and shape 14 four more, for instance 24 + 4 = 28 and 48 + 4 = 52.
    for (const Case& c : {Case{8, 24, 24, 12}, Case{13, 24, 26, 14}, Case{14, 24, 28, 20}, Case{2, 48, 48, 12},
                          Case{8, 48, 48, 12}, Case{13, 48, 50, 14}, Case{14, 48, 52, 20}}) {
        const GeneratedSection g = buildTypicalSection(input(c.shape, {{"nseg", std::to_string(c.segments)}}));
        EXPECT_EQ(g.outline.NPOINT, c.outline) << c.shape;
        EXPECT_EQ(static_cast<int>(g.bars.size()), c.bars) << c.shape;
    }
}

// Every shape with its defaults: a simple polygon whose extent is the one its
// dimensions give, the bars inside it, the rebar line d1 from the faces of
// the straight-sided shapes, and sketch marks as long as the values they name.
TEST(TypicalSection, EveryShapeAgreesWithItsDimensions)
{
    for (int k = 0; k < TYPICAL_SHAPE_COUNT; ++k) {
        SCOPED_TRACE(typicalShape(k).item);
        const TypicalSectionInput in = input(k);
        const GeneratedSection g = buildTypicalSection(in);
        EXPECT_TRUE(test::isSimple(g.outline));
        EXPECT_GT(std::abs(test::areaOf(g.outline)), 0);
        const test::Box box = test::boxOf(g.outline);
        // The depth is kept in H for shapes 0 and 1 and in D for the others.
        const double depth = k <= 1 ? in.H : in.D;
        EXPECT_NEAR(box.height(), depth, 1e-9);
        // The outline is centred on its extent, not on its centroid, so this holds for shapes that
        // differ at top and bottom as well.
        EXPECT_NEAR(box.ymin, -depth / 2, 1e-9);

        std::vector<TGPointF> ring;
        for (int i = 0; i < g.outline.NPOINT; ++i)
            ring.push_back({g.outline.PT[i].X, g.outline.PT[i].Y});
        // A bar centre lying on an edge counts as a failure too, because just PIP_INSIDE is
        // accepted.
        for (const TBAR& b : g.bars)
            EXPECT_EQ(PointInPolygon(ring.data(), g.outline.NPOINT, {b.X, b.Y}), PIP_INSIDE);

        // d1 from the faces; √2·d1 from a re-entrant corner.
        if (k == 0 || k == 1 || k == 3 || k == 4 || k == 5 || k == 6 || k == 9) {
            for (int i = 0; i < g.rebarLine.NPOINT; ++i) {
                const double d = test::boundaryDistance(g.outline, g.rebarLine.PT[i]);
                // At a projecting corner the nearest face is d1 away. At a re-entrant one the
                // nearest boundary point is the corner itself, √2·d1 away, so a cover of 35 gives
                // about 49.5.
                EXPECT_TRUE(std::abs(d - in.bars.cover) < 1e-9 || std::abs(d - std::sqrt(2.0) * in.bars.cover) < 1e-9)
                    << i;
            }
        }

        const std::vector<DimensionMark> marks = typicalDimensionMarks(in);
        std::vector<std::string> symbols;
        for (const DimensionMark& m : marks) {
            // A mark is measured between its own end points, so one drawn to the wrong corner
            // fails even when its letter is right.
            EXPECT_NEAR(markLength(m), typicalValue(in, m.symbol), 1e-9) << m.symbol;
            symbols.push_back(m.symbol);
        }
        // Each dimension box has its letter on the sketch.
        for (const FieldSpec& f : typicalShape(k).dimensions)
            EXPECT_NE(std::find(symbols.begin(), symbols.end(), f.symbol), symbols.end()) << f.symbol;
    }
}

TEST(TypicalSection, RotationTurnsTheWholeSectionAboutItsCentre)
{
    const GeneratedSection plain = buildTypicalSection(input(6));
    const GeneratedSection turned = buildTypicalSection(input(6, {{"rot", "90"}}));
    ASSERT_EQ(turned.outline.NPOINT, plain.outline.NPOINT);
    for (int i = 0; i < plain.outline.NPOINT; ++i) {
        // A positive angle turns anticlockwise: at 90° the point (x, y) goes to (-y, x).
        EXPECT_NEAR(turned.outline.PT[i].X, -plain.outline.PT[i].Y, 1e-9);
        EXPECT_NEAR(turned.outline.PT[i].Y, plain.outline.PT[i].X, 1e-9);
    }
    for (std::size_t i = 0; i < plain.bars.size(); ++i) {
        EXPECT_NEAR(turned.bars[i].X, -plain.bars[i].Y, 1e-9);
        EXPECT_NEAR(turned.bars[i].Y, plain.bars[i].X, 1e-9);
    }
    const GeneratedSection oblique = buildTypicalSection(input(0, {{"rot", "30"}}));
    // Bar 8 starts at (-365, -465). Turned by 30° it comes to -316.10 + 232.5 = -83.60 in X and
    // -182.5 - 402.70 = -585.20 in Y.
    EXPECT_NEAR(oblique.bars[8].X, -365 * std::cos(std::numbers::pi / 6) + 465 * 0.5, 1e-9);
    EXPECT_NEAR(oblique.bars[8].Y, -365 * 0.5 - 465 * std::cos(std::numbers::pi / 6), 1e-9);
}

// Limits are tested from both sides: a cover of 100 leaves nothing of a 200 web and is refused,
// while the check at the end accepts a cover of 37 in a web of 75, since 2·37 = 74 still fits.
TEST(TypicalSection, RefusesGeometryThatCannotExist)
{
    struct Case {
        int shape;
        FieldTexts changes;
        std::string field;
    };
    // Many cases hit the limit exactly, such as Tt and Tb of 1000 each in the depth of 2000, so
    // equality must be refused as well. The field blamed may be another than the one changed: a
    // narrow Wb is reported against d1.
    const Case cases[] = {
        {0, {{"B", "0"}}, "B"},
        {0, {{"H", "-100"}}, "H"},
        {0, {{"d1", "400"}}, "d1"},  // half the width: bars on the centre line
        {0, {{"d1", "0"}}, "d1"},
        {0, {{"num3", "0"}}, "num3"},
        {0, {{"num1", "-1"}}, "num1"},
        {0, {{"dia2", "0"}}, "dia2"},
        {0, {{"rows1", "2"}, {"s", "0"}}, "s"},
        {0, {{"rows2", "9"}, {"s", "50"}}, "rows2"},  // 8·50 ≥ (800 − 70)/2
        {1, {{"rows1", "6"}, {"rows2", "6"}, {"s", "100"}}, "rows1"},
        {2, {{"rows1", "16"}, {"s", "25"}}, "rows1"},  // innermost ring at the centre
        {2, {{"nseg", "30"}}, "nseg"},
        {3, {{"T", "500"}}, "T"},
        {3, {{"t", "1000"}}, "t"},
        {3, {{"d1", "100"}}, "d1"},
        {4, {{"T", "1000"}}, "T"},
        {6, {{"t", "1200"}}, "t"},
        {7, {{"Wb", "60"}}, "d1"},
        {8, {{"W", "0"}}, "W"},
        {9, {{"Tt", "1000"}, {"Tb", "1000"}}, "Tt"},
        {9, {{"t", "1300"}}, "t"},
        {10, {{"tt", "1000"}}, "tt"},
        {11, {{"tb", "1000"}}, "tb"},
        {12, {{"tb", "800"}}, "tb"},
        {13, {{"W", "1200"}}, "W"},
        {14, {{"d", "1600"}}, "d"},
        {14, {{"d1", "100"}}, "d1"},  // the corners are (1600 − 1400)/2 = 100 deep
        {3, {{"dtyp", "0"}}, "dtyp"},
        // Mistyped counts are refused before they make millions of bars.
        {0, {{"num1", "100000"}}, "num1"},
        {2, {{"rows1", "2000000000"}, {"s", "0.000001"}}, "rows1"},
        {1, {{"num3", "6000"}}, "num3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(typicalShape(c.shape).item + " " + c.changes.begin()->first);
        try {
            buildTypicalSection(input(c.shape, c.changes));
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const FieldGeometryError& e) {
            EXPECT_EQ(e.symbol(), c.field) << e.what();
            // The message names the field by its caption.
            EXPECT_NE(std::string(e.what()).find(captionOf(typicalFields(c.shape), c.field)), std::string::npos)
                << e.what();
        }
    }
    // Plausible but unusual stays allowed: a thin web, a deep cover, a very
    // wide flange.
    EXPECT_NO_THROW(buildTypicalSection(input(3, {{"t", "75"}, {"d1", "37"}, {"W", "5000"}})));
}

TEST(TypicalSection, TextThatIsNotANumberNamesItsBox)
{
    try {
        // A thousands separator is not accepted. The error already comes from reading, before a
        // section is built.
        readTypicalInput(3, {{"W", "1,000"}});
        FAIL() << "accepted";
    } catch (const FieldConversionError& e) {
        EXPECT_EQ(e.symbol(), "W");
        EXPECT_STREQ(e.what(), "'1,000' is not a valid floating point value");
    }
    try {
        // Counts must be whole numbers; 2.5 is refused rather than rounded.
        readTypicalInput(0, {{"num1", "2.5"}});
        FAIL() << "accepted";
    } catch (const FieldConversionError& e) {
        EXPECT_EQ(e.symbol(), "num1");
        EXPECT_STREQ(e.what(), "'2.5' is not a valid integer value");
    }
    // Boxes a shape does not show are not read.
    EXPECT_NO_THROW(readTypicalInput(3, {{"B", "x"}, {"num1", "x"}}));
}

// A model filled by hand, away from the origin, so that a reference point or extent left over from
// it would show after generating.
SectionModel modelWithOffsetSteelAndForces()
{
    SectionModel m = FormCreate();
    m.CONC_POLY = shapes::polygon({{1000, 500}, {1400, 500}, {1400, 1100}, {1000, 1100}});
    m.STEEL_POLY.setCount(1);
    m.STEEL_POLY[1] = shapes::polygon({{1100, 600}, {1200, 600}, {1200, 700}, {1100, 700}});
    m.BARS.setCount(1);
    m.BARS[1].X = 1050;
    m.SEL.append(1);
    m.FORCES.append(TFORCE{100, 2, 3, "LC1", 0});
    m.FIBS.setCount(3);
    // The polygons and bars were written directly, so the values derived from them have to be
    // brought up to date before the model is used.
    recomputeGeometry(m);
    return m;
}

TEST(TypicalSection, GenerateReplacesTheSectionOnlyWhenEverythingIsValid)
{
    SectionModel m = modelWithOffsetSteelAndForces();
    // A copy, so that the comparison below has the points as they were before the refused call.
    const std::vector<TPOS> outlineBefore = m.CONC_POLY.PT;
    // A web of 2000 does not fit the flange width of 1000. The refusal must come before the model
    // is touched, so outline, steel, bars and fibres are all looked at afterwards.
    EXPECT_THROW(generateTypicalSection(m, input(3, {{"t", "2000"}})), FieldGeometryError);
    EXPECT_EQ(m.CONC_POLY.NPOINT, 4);
    EXPECT_EQ(m.CONC_POLY.PT[2].X, outlineBefore[2].X);
    EXPECT_EQ(m.NSTEELPOLY(), 1);
    EXPECT_EQ(m.NBAR(), 1);
    EXPECT_EQ(m.NFIB(), 3);

    generateTypicalSection(m, input(0));
    EXPECT_EQ(m.CONC_POLY.NPOINT, 8);
    EXPECT_EQ(m.REBAR_POLY.NPOINT, 8);
    EXPECT_EQ(m.NBAR(), 12);
    // Steel, fibres and selection belonged to the old section and go with it, while the force
    // entered by hand stays.
    EXPECT_EQ(m.NSTEELPOLY(), 0);
    EXPECT_EQ(m.NFIB(), 0);
    EXPECT_EQ(m.NSEL(), 0);
    EXPECT_EQ(m.NFORCE(), 1);
    EXPECT_EQ(m.NCONCMAT(), 17);
    // The reference point follows the new outline rather than the old one.
    EXPECT_EQ(m.REF_X, 0);
    EXPECT_EQ(m.REF_Y, 0);
    EXPECT_EQ(m.CONC_POLY.CX, 0);
    EXPECT_EQ(m.ZONE_XMAX, 400);
    fitView(m, 1000, 800);
    // The 800 × 1000 section gets 60 % of the 1000 × 800 view: 600/800 = 0.75 and 480/1000 = 0.48,
    // and the smaller one fits both ways.
    EXPECT_DOUBLE_EQ(m.VIEW_SCALE, std::min(600.0 / 800, 480.0 / 1000));

    // Shapes 3 to 14 get the centroid of their outline.
    generateTypicalSection(m, input(4));
    // The flange is centred at 400 and the stem at -100: (80000000 - 16000000) / 360000 is about
    // 177.78.
    EXPECT_NEAR(m.CONC_POLY.CY, (1000 * 200 * 400 + 200 * 800 * -100) / (1000.0 * 200 + 200 * 800), 1e-9);
    EXPECT_EQ(m.REF_Y, m.CONC_POLY.CY);
}

}  // namespace
}  // namespace velt
