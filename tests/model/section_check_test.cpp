// Check Section: one small fixture per problem, and no false alarm on any
// section the builders make.

#include <gtest/gtest.h>

#include "../common/sections.h"
#include "builders/composite_section.h"
#include "builders/steel_section.h"
#include "builders/typical_section.h"
#include "model/rebar_edit.h"
#include "model/section_check.h"

using namespace velt;
using namespace velt::test;

namespace {

// 400 × 600 with its corner at the origin and a 20 mm bar 60 mm in from each
// corner.
SectionModel column()
{
    // The loops number the bars 1 at (60, 60), 2 at (60, 540), 3 at (340, 60) and 4 at (340, 540).
    // A bar that a case adds is therefore number 5, and the expected messages depend on this
    // order.
    SectionModel m = rectangle400x600();
    for (double x : {60.0, 340.0})
        for (double y : {60.0, 540.0})
            ADD_SINGLE_REBAR(m, x, y, 20);
    return m;
}

std::string joined(const std::vector<std::string>& lines)
{
    // A newline after each entry keeps the problems apart, so one string comparison covers their
    // number, order and wording.
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

}  // namespace

TEST(CheckSection, EachProblemIsNamed)
{
    // A 20 mm bar has a radius of 10: at x = 5 it crosses the face at x = 0, at x = 10 it only
    // touches, which is allowed. Bars clash when their centres are closer than the sum of the
    // radii: 75 − 60 = 15 is less than 10 + 8, while 80 − 60 = 20 equals 10 + 10 and passes.
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything and each case carries
        // its own numbers.
        void (*change)(SectionModel&);
        const char* expected;  // the whole list, one problem per line
    } cases[] = {
        {"a sound column", [](SectionModel&) {}, ""},
        {"a bar outside", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 500, 300, 20); },
         "Bar 5 at (500.0, 300.0) lies outside the concrete.\n"},
        // Far out of any section: found without undefined arithmetic, and
        // written in powers of ten.
        {"a bar far away", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 1e300, -1e300, 20); },
         "Bar 5 at (1E+300, -1E+300) lies outside the concrete.\n"},
        {"a bar through a face", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 5, 300, 20); },
         "Bar 5 at (5.0, 300.0) sticks out of the concrete.\n"},
        {"a bar touching a face", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 10, 300, 20); }, ""},
        {"two bars overlapping", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 75, 60, 16); },
         "Bars 1 and 5 overlap at (60.0, 60.0).\n"},
        {"two bars touching", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 80, 60, 20); }, ""},
        {"a bar on top of another", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 340, 540, 25); },
         "Bars 4 and 5 overlap at (340.0, 540.0).\n"},
        {"a plate over a bar", [](SectionModel& m) { m.STEEL_POLY.append(rectangle(65, 40, 300, 500)); },
         "Bar 1 at (60.0, 60.0) overlaps steel section 1.\n"},
        {"a plate sticking out", [](SectionModel& m) { m.STEEL_POLY.append(rectangle(300, 200, 450, 300)); },
         "Steel section 1 sticks out of the concrete.\n"},
        {"a plate inside and a tube around",
         [](SectionModel& m) {
             m.STEEL_POLY.append(rectangle(100, 100, 300, 150));
             // A single outline makes the tube: round the outside at −10, 410 and 610, then back
             // the other way along the concrete's faces. The seam between (0, 0) and (0, −10) is
             // walked twice. Neither the shared faces nor the seam may raise a problem.
             m.STEEL_POLY.append(polygon({{0, 0},
                                          {0, -10},
                                          {410, -10},
                                          {410, 610},
                                          {-10, 610},
                                          {-10, -10},
                                          {0, -10},
                                          {0, 600},
                                          {400, 600},
                                          {400, 0}}));
         },
         ""},
        {"two plates overlapping",
         [](SectionModel& m) {
             m.STEEL_POLY.append(rectangle(100, 100, 300, 150));
             // The plates share a strip 100 wide and 10 high, from y = 140 to 150.
             m.STEEL_POLY.append(rectangle(150, 140, 250, 200));
         },
         "Steel sections 1 and 2 overlap.\n"},
        {"a plate over all the concrete",
         [](SectionModel& m) {
             // The bars go first, because the plate would cover them and their overlaps would join
             // the list.
             m.BARS.reset();
             m.STEEL_POLY.append(rectangle(-10, -10, 410, 610));
         },
         "Steel section 1 covers the whole concrete outline.\n"},
        {"an outline crossing itself",
         [](SectionModel& m) {
             m.BARS.reset();
             // Edge 1 runs from (0, 0) to (400, 600) and edge 3 from (400, 0) to (0, 600), so they
             // meet in the middle.
             m.CONC_POLY = polygon({{0, 0}, {400, 600}, {400, 0}, {0, 600}});
         },
         "The concrete outline crosses itself at (200.0, 300.0) (edges 1 and 3).\n"},
        {"an outline traced twice",
         [](SectionModel& m) {
             m.BARS.reset();
             // Edges 2 and 6, 3 and 7, 4 and 8 coincide as well, but only the first pair is
             // reported.
             m.CONC_POLY = polygon({{0, 0}, {400, 0}, {400, 600}, {0, 600}, {0, 0}, {400, 0}, {400, 600}, {0, 600}});
         },
         "The concrete outline runs twice over the same line from (0.0, 0.0) (edges 1 and 5).\n"},
        {"bars without concrete", [](SectionModel& m) { m.CONC_POLY.setNPoint(0); },
         "There are 4 bars but no concrete outline around them.\n"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh column, otherwise a removed bar or outline would carry
        // over into the next one.
        SectionModel m = column();
        c.change(m);
        EXPECT_EQ(joined(checkSection(m)), c.expected) << c.what;
    }
}

TEST(CheckSection, LongListsAreCut)
{
    SectionModel m = column();
    // The bars stand at x = 1000 to 6900, all outside the concrete and too far apart to overlap,
    // which gives exactly 60 problems.
    for (int i = 0; i < 60; ++i)
        ADD_SINGLE_REBAR(m, 1000 + 100 * i, 0, 20);
    const std::vector<std::string> lines = checkSection(m, 50);
    // The limit counts the named problems and not the closing line: 50 + 1 = 51, with 60 − 50 = 10
    // left over. ASSERT stops the test here because back() on an empty vector is undefined.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines.back(), "… and 10 more.");
}

TEST(CheckSection, BuiltSectionsAreSound)
{
    for (int k = 0; k < TYPICAL_SHAPE_COUNT; ++k) {
        SectionModel m = FormCreate();
        // The defaults pass through the reader as text, so a default that makes a faulty section
        // fails here just as a faulty generator does. The loop runs to the shape count, which
        // brings a newly added shape under test.
        generateTypicalSection(m, readTypicalInput(k, defaultTexts(typicalFields(k))));
        EXPECT_EQ(joined(checkSection(m)), "") << typicalShape(k).item;
    }
    for (int k = 0; k < STEEL_SHAPE_COUNT; ++k) {
        SectionModel m = FormCreate();
        generateSteelSection(m, readSteelInput(k, defaultTexts(steelShape(k).dimensions)));
        EXPECT_EQ(joined(checkSection(m)), "") << steelShape(k).item;
    }
    for (int k = 0; k < COMPOSITE_TYPE_COUNT; ++k) {
        SectionModel m = FormCreate();
        // compositeFields takes no type, so one set of defaults has to give a sound section for
        // each composite type.
        generateCompositeSection(m, readCompositeInput(k, defaultTexts(compositeFields())));
        EXPECT_EQ(joined(checkSection(m)), "") << compositeTypes()[static_cast<std::size_t>(k)];
    }
}
