/*
 * Checks the builder that turns a composite type number and a few field texts into an outline,
 * bars and a steel polygon. Texts are parsed by readCompositeInput, so a mistyped number fails
 * there, while a dimension that cannot exist fails later in buildCompositeSection. Expected
 * extents and areas come from the helpers in velt::test or from hand arithmetic, not from the
 * builder. The last test runs generateCompositeSection on a model that already holds a section,
 * and checks what is replaced and what stays.
 */
#include "builders/composite_section.h"

#include <gtest/gtest.h>

#include <cmath>

#include "builders/geometry_checks.h"
#include "builders/steel_section.h"
#include "builders/typical_section.h"

namespace velt {
namespace {

CompositeSectionInput input(int type, const FieldTexts& changes = {}) { return readCompositeInput(type, changes); }

TEST(CompositeSection, RectSrcBeamDefaults)
{
    const GeneratedSection g = buildCompositeSection(input(5));
    ASSERT_EQ(g.bars.size(), 8u);
    // The outer bars are 930 apart, so four bars leave three gaps of 310: -465, -155, 155, 465.
    // The bottom row fills indices 0 to 3 and the top row 4 to 7.
    const double xs[] = {-465, -155, 155, 465};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(g.bars[j].X, xs[j], 1e-9);
        EXPECT_EQ(g.bars[j].Y, -365);
        EXPECT_NEAR(g.bars[4 + j].X, xs[j], 1e-9);
        EXPECT_EQ(g.bars[4 + j].Y, 365);
    }
    ASSERT_EQ(g.steel.NPOINT, 12);
    // Corners 3 and 10 lie on opposite faces of the 20 thick web, hence 10 and -10.
    EXPECT_EQ(g.steel.PT[3].X, 10);
    EXPECT_EQ(g.steel.PT[10].X, -10);
    EXPECT_EQ(g.outline.NPOINT, 8);
}

TEST(CompositeSection, RectSrcColumnCruciform)
{
    const GeneratedSection g = buildCompositeSection(input(3));
    EXPECT_EQ(g.bars.size(), 20u);  // 2·4 + 2·4 + 4
    ASSERT_EQ(g.steel.NPOINT, 28);
    const test::Box b = test::boxOf(g.steel);
    EXPECT_EQ(b.xmin, -300);
    EXPECT_EQ(b.xmax, 300);
    EXPECT_EQ(b.ymax, 300);
    EXPECT_TRUE(test::isSimple(g.steel));
    // Two I sections less the web square they share.
    const double I = 2 * 400 * 25 + 550 * 20;
    EXPECT_NEAR(std::abs(test::areaOf(g.steel)), 2 * I - 20 * 20, 1e-9);
}

TEST(CompositeSection, ConcreteFilledTubes)
{
    const GeneratedSection rect = buildCompositeSection(input(6, {{"T1", "25"}, {"t1", "20"}}));
    // The outline of a filled tube is its concrete core: 1000 - 2·20 = 960 wide and 800 - 2·25 =
    // 750 high.
    const test::Box core = test::boxOf(rect.outline);
    EXPECT_EQ(core.width(), 960);
    EXPECT_EQ(core.height(), 750);
    EXPECT_TRUE(rect.bars.empty());
    // Outer and inner rectangle each repeat their first corner, 2·(4 + 1) points. The area comes
    // to 800000 - 720000 = 80000 just when the two rings run in opposite directions; otherwise
    // they would add up.
    ASSERT_EQ(rect.steel.NPOINT, 10);
    EXPECT_EQ(std::abs(test::areaOf(rect.steel)), 1000.0 * 800 - 960.0 * 750);

    const GeneratedSection cir = buildCompositeSection(input(7, {{"H", "800"}, {"T1", "25"}}));
    ASSERT_EQ(cir.outline.NPOINT, 24);
    EXPECT_EQ(test::boxOf(cir.outline).width(), 750);
    EXPECT_EQ(cir.steel.NPOINT, 50);
    EXPECT_EQ(test::boxOf(cir.steel).width(), 800);
    EXPECT_TRUE(cir.bars.empty());
}

TEST(CompositeSection, CircularColumnRingsAndTube)
{
    const GeneratedSection g = buildCompositeSection(input(9, {{"W1", "500"}, {"T1", "20"}}));
    ASSERT_EQ(g.bars.size(), 4u);
    // Four bars stand at 90°, 180°, 270° and 360°. The cosine of 90° is not exactly zero in
    // floating point, so this check needs a tolerance.
    EXPECT_NEAR(g.bars[0].X, 0, 1e-12);
    EXPECT_EQ(g.bars[0].Y, 365);
    EXPECT_EQ(g.bars[3].X, 365);
    EXPECT_EQ(test::boxOf(g.steel).width(), 500);
    EXPECT_EQ(g.steel.NPOINT, 50);
}

TEST(CompositeSection, ReadsOnlyTheFieldsItsTypeUses)
{
    // Type 7 uses none of these three fields, so their unreadable texts must not stop the reading.
    EXPECT_NO_THROW(readCompositeInput(7, {{"B", "wide"}, {"numX", "many"}, {"W2", "?"}}));
    try {
        readCompositeInput(0, {{"numX", "many"}});
        FAIL() << "accepted";
    } catch (const FieldConversionError& e) {
        EXPECT_EQ(e.symbol(), "numX");
        EXPECT_STREQ(e.what(), "'many' is not a valid integer value");
    }
}

// Each type offers exactly the fields it reads, with the defaults it reads
// when they are not given and the captions its messages use.
TEST(CompositeSection, TypeFieldsAreTheFieldsItReads)
{
    for (int type = 0; type < COMPOSITE_TYPE_COUNT; ++type) {
        const std::vector<FieldSpec> fields = compositeTypeFields(type);
        const std::vector<std::string> read = compositeFieldsRead(type);
        ASSERT_EQ(fields.size(), read.size()) << type;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].symbol, read[i]) << type;
            EXPECT_EQ(fields[i].caption, compositeCaption(type, read[i])) << type;
            for (const FieldSpec& f : compositeFields()) {
                if (f.symbol == read[i]) {
                    EXPECT_EQ(fields[i].defaultText, f.defaultText) << type << " " << read[i];
                }
            }
        }
    }
    EXPECT_EQ(compositeTypeFields(7).front().caption, compositeCaption(7, "H"));
}

TEST(CompositeSection, RefusesGeometryThatCannotExist)
{
    struct Case {
        int type;
        FieldTexts changes;
        std::string field;
    };
    // The last column is the field the error must name, which need not be the one changed: H = 700
    // on type 4 is reported against W1, because the steel no longer fits the smaller circle.
    const Case cases[] = {
        {0, {{"B", "0"}}, "B"},
        {0, {{"c", "400"}}, "c"},  // half the height
        {1, {{"c", "400"}}, "c"},
        {0, {{"numC", "0"}}, "numC"},
        {2, {{"rowsX", "8"}, {"rowsY", "8"}, {"s", "60"}}, "rowsX"},
        {3, {{"W1", "1200"}}, "W1"},  // wider than the concrete
        {3, {{"D2", "1100"}}, "D2"},
        {4, {{"H", "700"}}, "W1"},  // corners outside the circle
        {3, {{"W2", "580"}, {"D2", "420"}}, "W2"},  // flanges run into each other
        {3, {{"t2", "560"}}, "t2"},
        {5, {{"T1", "300"}}, "T1"},
        {6, {{"T1", "400"}}, "T1"},  // no concrete core left
        {6, {{"t1", "500"}}, "t1"},
        {7, {{"T1", "0"}}, "T1"},
        {8, {{"W1", "900"}}, "W1"},  // tube wider than the 800 high concrete
        {9, {{"T1", "200"}}, "T1"},
        {1, {{"numX", "20000"}}, "numX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(compositeTypes()[static_cast<std::size_t>(c.type)] + " " + c.changes.begin()->first);
        try {
            buildCompositeSection(input(c.type, c.changes));
            // ADD_FAILURE records the failure and goes on, so one accepted case does not hide the
            // rest of the table.
            ADD_FAILURE() << "accepted";
        } catch (const FieldGeometryError& e) {
            EXPECT_EQ(e.symbol(), c.field) << e.what();
        }
    }
}

TEST(CompositeSection, GenerationReplacesOutlineBarsAndSteelOnly)
{
    SectionModel m = FormCreate();
    generateTypicalSection(m, readTypicalInput(3, {}));
    generateSteelSection(m, readSteelInput(8, {}));
    // Added after the generators, because generateTypicalSection empties the selection.
    m.SEL.append(5);
    m.FORCES.append(TFORCE{1, 2, 3, "LC1", 0});

    // An RC type keeps the steel shape present before.
    generateCompositeSection(m, input(0));
    EXPECT_EQ(m.CONC_POLY.NPOINT, 8);
    EXPECT_EQ(m.NBAR(), 20);
    EXPECT_EQ(m.NSTEELPOLY(), 1);
    EXPECT_EQ(m.STEEL_POLY[1].NPOINT, 50);
    EXPECT_EQ(m.REBAR_POLY.NPOINT, 0);
    EXPECT_EQ(m.NSEL(), 0);
    EXPECT_EQ(m.NFORCE(), 1);
    EXPECT_EQ(m.REF_X, 0);
    EXPECT_EQ(m.REF_Y, 0);

    generateCompositeSection(m, input(5));
    EXPECT_EQ(m.STEEL_POLY[1].NPOINT, 12);
    EXPECT_EQ(m.STEEL_POLY[1].GAREA, 2 * 400 * 25 + 550 * 20);
    EXPECT_EQ(m.NBAR(), 8);

    // Refused: nothing changes.
    EXPECT_THROW(generateCompositeSection(m, input(1, {{"c", "500"}})), FieldGeometryError);
    // Still the eight bars of the type 5 section built just before.
    EXPECT_EQ(m.NBAR(), 8);
    EXPECT_EQ(m.CONC_POLY.NPOINT, 8);
}

}  // namespace
}  // namespace velt
