/*
 * Checks the commands that edit a section's bars, and the snapping of clicked points, by comparing
 * the whole bar list with exact expected values. A test builds a model, puts 1-based bar numbers
 * into its selection, runs commands on it and reads back the bars, the count and what remains
 * selected. The selection is state shared between successive calls: moving and placing keep it,
 * while deleting, aligning and assigning a diameter empty it on success. Several tests depend on
 * that, so the order of their calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "model/errors.h"
#include "model/rebar_edit.h"
#include "view/rebar_picking.h"
#include "model/section_model.h"

using namespace velt;

namespace {

// Bars get the numbers 1, 2, 3 in the order listed, and sel uses those numbers. Its order is kept,
// because some commands treat the first or last selected bar specially.
SectionModel withBars(std::initializer_list<TBAR> bars, std::initializer_list<int> sel = {})
{
    SectionModel m = FormCreate();
    for (const TBAR& b : bars)
        ADD_SINGLE_REBAR(m, b.X, b.Y, b.DB);
    for (int i : sel)
        m.SEL.append(i);
    return m;
}

struct Bar {
    double X, Y, DB;
    // Memberwise comparison of doubles without tolerance, so expected positions must come out
    // exactly. It treats -0.0 and 0.0 as equal.
    bool operator==(const Bar&) const = default;
};

// The copy is 0-based while BARS and SEL count from 1: bars(m)[2] is bar 3.
std::vector<Bar> bars(const SectionModel& m)
{
    std::vector<Bar> out;
    for (const TBAR& b : m.BARS)
        out.push_back({b.X, b.Y, b.DB});
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Bar;
// failures then show coordinates instead of raw bytes.
void PrintTo(const Bar& b, std::ostream* os) { *os << "(" << b.X << ", " << b.Y << ", " << b.DB << ")"; }

}  // namespace

TEST(DeleteRebars, LastBarTakesTheFreedSlotWhicheverWasSelectedFirst)
{
    for (auto sel : {std::vector<int>{2, 5}, std::vector<int>{5, 2}}) {
        SectionModel m = withBars({{1, 0, 10}, {2, 0, 10}, {3, 0, 10}, {4, 0, 10}, {5, 0, 10}, {6, 0, 10}});
        for (int i : sel)
            m.SEL.append(i);
        DELETE_REBARS(m);
        // Removing bar 5 moves bar 6 into slot 5, and removing bar 2 then moves that same bar on
        // into slot 2. The order 2, 5 ends with the same list.
        EXPECT_EQ(bars(m), (std::vector<Bar>{{1, 0, 10}, {6, 0, 10}, {3, 0, 10}, {4, 0, 10}}));
        EXPECT_EQ(m.NSEL(), 0);
    }
}

TEST(DeleteRebars, TwoSelectedBarsAtOnePositionDeleteTwoAndNothingSelectedDeletesNothing)
{
    SectionModel m = withBars({{0, 0, 20}, {0, 0, 25}, {9, 9, 16}}, {1, 2});
    DELETE_REBARS(m);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{9, 9, 16}}));

    // The first call emptied the selection, so this one has nothing to delete.
    DELETE_REBARS(m);
    EXPECT_EQ(m.NBAR(), 1);
    // A bar is found by its exact position: a y that is off by 0.0000001 matches none, and the
    // result is empty.
    EXPECT_FALSE(DELETE_SINGLE_BAR(m, 9, 9.0000001).has_value());
    EXPECT_EQ(m.NBAR(), 1);
}

TEST(RemoveRepeatedRebars, FirstBarAtAPositionSurvivesWithItsDiameter)
{
    // The fourth bar repeats the first because -0.0 == 0, whereas 5.000001 is a different y and
    // stays. Survivors keep their order, unlike after DELETE_REBARS.
    SectionModel m = withBars({{0, 0, 20}, {5, 5, 16}, {0, 0, 25}, {-0.0, 0, 32}, {5, 5.000001, 12}});
    REMOVE_REP_REBAR(m);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 20}, {5, 5, 16}, {5, 5.000001, 12}}));
}

TEST(AlignRebars, AlongXAndYTakeTheFirstSelectedBar)
{
    // Bar 2 is selected first, so its y = 40 goes to the others, not the y of the lowest-numbered
    // bar.
    SectionModel m = withBars({{0, 10, 20}, {50, 40, 20}, {90, -5, 25}}, {2, 1, 3});
    alignRebarsAlongX(m);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 40, 20}, {50, 40, 20}, {90, 40, 25}}));
    EXPECT_EQ(m.NSEL(), 0);

    // Bar 3 now leads and bar 1 takes its x = 90. The two then share a position, and both remain.
    m.SEL.append(3);
    m.SEL.append(1);
    alignRebarsAlongY(m);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{90, 40, 20}, {50, 40, 20}, {90, 40, 25}}));
}

TEST(AlignRebars, AlongDirectionSpacesBarsEquallyAndKeepsTheirDiameters)
{
    SectionModel m = withBars({{0, 0, 20}, {10, 7, 32}, {100, 0, 20}}, {1, 2, 3});
    alignRebarsAlongDir(m);
    // The end bars stay put. The inner one is taken out and appended at the middle of the line
    // with its own diameter, so bar numbers change: the 32 goes from bar 2 to bar 3.
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 20}, {100, 0, 20}, {50, 0, 32}}));
    EXPECT_EQ(m.NSEL(), 0);

    // Selection order decides the ends: the first and the last selected bar.
    SectionModel n = withBars({{0, 0, 16}, {30, 30, 16}, {300, 0, 16}, {1, 1, 12}}, {3, 4, 2, 1});
    // The line runs from bar 3 at x = 300 to bar 1 at x = 0 in steps of -100, so bar 4 lands at
    // 200 and bar 2 at 100, in selection order.
    alignRebarsAlongDir(n);
    ASSERT_EQ(n.NBAR(), 4);
    EXPECT_EQ(bars(n)[2], (Bar{200, 0, 12}));
    EXPECT_EQ(bars(n)[3], (Bar{100, 0, 16}));
}

TEST(AlignRebars, AlongDirectionNeedsThreeBars)
{
    SectionModel m = withBars({{0, 0, 20}, {10, 7, 25}}, {1, 2});
    alignRebarsAlongDir(m);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 20}, {10, 7, 25}}));
    // With no inner bar to space, the call leaves the selection as well as the bars.
    EXPECT_EQ(m.NSEL(), 2);
}

TEST(AssignDiameter, SetsEverySelectedBarAndRefusesDiametersNoBarHas)
{
    SectionModel m = withBars({{0, 0, 20}, {1, 0, 20}, {2, 0, 20}}, {3, 1});
    // 1e308 is finite and positive, but its square overflows a double. A refusal has to come
    // before the first bar is changed, so bars and selection are compared after each one.
    for (double bad : {0.0, -16.0, 1e308}) {
        EXPECT_THROW(assignRebarDiameter(m, bad), VeltError);
        EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 20}, {1, 0, 20}, {2, 0, 20}}));
        EXPECT_EQ(m.NSEL(), 2);
    }
    assignRebarDiameter(m, 32);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 32}, {1, 0, 20}, {2, 0, 32}}));
    EXPECT_EQ(m.NSEL(), 0);
}

TEST(MoveRebars, MoveMoveToAndReplicate)
{
    SectionModel m = withBars({{0, 0, 20}, {10, 5, 25}, {20, 0, 16}}, {1, 2});
    EXPECT_TRUE(moveRebars(m, 100, -1));
    EXPECT_EQ(bars(m), (std::vector<Bar>{{100, -1, 20}, {110, 4, 25}, {20, 0, 16}}));
    EXPECT_EQ(m.NSEL(), 2);  // kept for the next move
    m.SEL.setCount(0);
    // False reports that no bar was selected, and nothing moves.
    EXPECT_FALSE(moveRebars(m, 1, 1));
    EXPECT_FALSE(moveRebarsToX(m, 1));
    EXPECT_EQ(m.BARS[1].X, 100);

    // X, then Y, without selecting the bar again.
    m.SEL.append(3);
    EXPECT_TRUE(moveRebarsToX(m, 7));
    EXPECT_TRUE(moveRebarsToY(m, -8));
    EXPECT_EQ(bars(m)[2], (Bar{7, -8, 16}));
    EXPECT_EQ(m.NSEL(), 1);

    m.SEL.setCount(0);
    m.SEL.append(1);
    m.SEL.append(2);
    // Copies are appended after the existing bars with their diameters, and the originals stay
    // where they are.
    replicateRebars(m, 100, 0);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{100, -1, 20}, {110, 4, 25}, {7, -8, 16}, {200, -1, 20}, {210, 4, 25}}));
    replicateRebars(m, 100, 0);  // nothing selected: nothing added
    EXPECT_EQ(m.NBAR(), 5);
}

TEST(PlaceRebars, BothCoordinatesOrAnOffsetInOneGoKeepingTheSelection)
{
    SectionModel m = withBars({{0, 0, 20}, {10, 5, 25}, {20, 0, 16}}, {2});
    EXPECT_TRUE(placeRebars(m, PlaceMode::Absolute, 120.5, -35));
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 20}, {120.5, -35, 25}, {20, 0, 16}}));
    ASSERT_EQ(m.NSEL(), 1);
    // Placed again straight away, by an offset this time.
    EXPECT_TRUE(placeRebars(m, PlaceMode::Offset, -0.5, 5));
    EXPECT_EQ(bars(m)[1], (Bar{120, -30, 25}));

    // A coordinate without a value stays: bars 1 and 3 lined up at y = 40,
    // each keeping its x.
    m.SEL.setCount(0);
    m.SEL.append(3);
    m.SEL.append(1);
    // std::nullopt differs from 0 here: a 0 would move both bars to x = 0.
    EXPECT_TRUE(placeRebars(m, PlaceMode::Absolute, std::nullopt, 40));
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 40, 20}, {120, -30, 25}, {20, 40, 16}}));
    EXPECT_TRUE(placeRebars(m, PlaceMode::Offset, 3, std::nullopt));
    EXPECT_EQ(bars(m), (std::vector<Bar>{{3, 40, 20}, {120, -30, 25}, {23, 40, 16}}));
    EXPECT_EQ(m.NSEL(), 2);

    m.SEL.setCount(0);
    EXPECT_FALSE(placeRebars(m, PlaceMode::Absolute, 0, 0));
    EXPECT_EQ(bars(m)[0], (Bar{3, 40, 20}));
}

TEST(LastDiameter, FollowsTheDiameterLastGivenToBars)
{
    SectionModel m = withBars({{0, 0, 20}, {300, 0, 25}}, {1, 2});
    // Bar 2 was added with 25, yet 20 is expected: ADD_SINGLE_REBAR does not update LAST_DB.
    EXPECT_EQ(m.LAST_DB, 20);
    addRebarsAlongLine(m, 2, 32);
    EXPECT_EQ(m.LAST_DB, 32);
    m.SEL.append(1);
    assignRebarDiameter(m, 16);
    EXPECT_EQ(m.LAST_DB, 16);
    // Refused or adding nothing leaves it.
    m.SEL.append(1);
    EXPECT_THROW(assignRebarDiameter(m, -1), VeltError);
    // The refused call kept bar 1 selected, so this makes the pair that addRebarsAlongLine needs;
    // only the count of 0 stops it from adding bars.
    m.SEL.append(2);
    addRebarsAlongLine(m, 0, 40);
    EXPECT_EQ(m.LAST_DB, 16);
}

TEST(Snapping, ClickedPointsGoToTheNearestGridPointUnlessExact)
{
    // The value is divided by the step, rounded and multiplied back: 620.588 / 25 = 24.82 gives 25
    // steps, or 625. For ties, 37.5 is 1.5 steps and goes to 2, while 12.5 is 0.5 and goes to 0. A
    // step of zero or less returns the value unchanged.
    struct Case {
        double v, step, snapped;
    } cases[] = {
        {620.588, 25, 625}, {612.4, 25, 600}, {-12.6, 25, -25}, {-12.4, 25, 0}, {37.5, 25, 50},  // half: to even
        {12.5, 25, 0},      {7.3, 0.5, 7.5},  {7.3, 0, 7.3},    {7.3, -5, 7.3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapToGrid(c.v, c.step), c.snapped) << c.v << " on " << c.step;
    // -3 / 25 rounds to -0.0, which an equality check could not tell from 0, hence the look at the
    // sign bit.
    EXPECT_FALSE(std::signbit(snapToGrid(-3, 25)));  // a bar at 0, not at -0

    // A view at 2 px/mm about a reference point at (600, 300): the pixel
    // (541, 395) of a 1000 × 800 view is the model point (620.5, 302.5).
    SectionModel m = FormCreate();
    m.VIEW_SCALE = 2;
    m.REF_X = 600;
    m.REF_Y = 300;
    // x = 600 + (541 - 500) / 2 and y = 300 + (400 - 395) / 2; screen y grows downwards, so its
    // difference is reversed.
    const TPOS free = clickedPoint(m, 541, 395, 1000, 800);
    EXPECT_DOUBLE_EQ(free.X, 620.5);
    EXPECT_DOUBLE_EQ(free.Y, 302.5);
    m.SNAP_GRID = true;
    m.SNAP_STEP = 10;
    // In steps of 10, 62.05 rounds to 62 and 30.25 to 30.
    const TPOS snapped = clickedPoint(m, 541, 395, 1000, 800);
    EXPECT_EQ(snapped.X, 620);
    EXPECT_EQ(snapped.Y, 300);
    const TPOS exact = clickedPoint(m, 541, 395, 1000, 800, true);
    EXPECT_DOUBLE_EQ(exact.X, 620.5);
    EXPECT_DOUBLE_EQ(exact.Y, 302.5);
}

TEST(AddAlongLine, BarsEquallySpacedStrictlyBetweenTwoSelectedBars)
{
    SectionModel m = withBars({{0, 0, 25}, {300, 0, 25}}, {1, 2});
    // Three new bars make four gaps of 300 / 4 = 75. The end bars keep their 25, and the new ones
    // get the given 20.
    addRebarsAlongLine(m, 3, 20);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 25}, {300, 0, 25}, {75, 0, 20}, {150, 0, 20}, {225, 0, 20}}));
    EXPECT_EQ(m.NSEL(), 0);

    SectionModel none = withBars({{0, 0, 25}, {300, 0, 25}}, {1, 2});
    addRebarsAlongLine(none, 0, 20);
    addRebarsAlongLine(none, -4, 20);
    EXPECT_EQ(none.NBAR(), 2);

    SectionModel three = withBars({{0, 0, 25}, {300, 0, 25}, {600, 0, 25}}, {1, 2, 3});
    // The line needs exactly two selected bars; with three, nothing is added and the selection is
    // kept.
    addRebarsAlongLine(three, 3, 20);
    EXPECT_EQ(three.NBAR(), 3);
    EXPECT_EQ(three.NSEL(), 3);

    SectionModel bad = withBars({{0, 0, 25}, {300, 0, 25}}, {1, 2});
    EXPECT_THROW(addRebarsAlongLine(bad, 3, 0), VeltError);
    // This call still has its two selected bars only because the refusal before it left the
    // selection alone.
    EXPECT_THROW(addRebarsAlongLine(bad, MAX_BARS_ALONG_LINE + 1, 20), VeltError);
    EXPECT_EQ(bad.NBAR(), 2);
    EXPECT_EQ(bad.NSEL(), 2);
}

TEST(Selection, StaleEntriesAreDroppedBeforeAnOperationActs)
{
    // An opened file brought fewer bars than the selection names.
    SectionModel m = withBars({{0, 0, 20}, {10, 0, 20}}, {5, 2, 7});
    // Only bars 1 and 2 exist, so entries 5 and 7 are dropped and bar 2 alone moves up by 3.
    moveRebars(m, 0, 3);
    EXPECT_EQ(bars(m), (std::vector<Bar>{{0, 0, 20}, {10, 3, 20}}));
}
