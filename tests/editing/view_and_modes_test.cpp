#include <gtest/gtest.h>

#include <cmath>

#include "view/edit_modes.h"
#include "model/errors.h"
#include "model/model_commands.h"
#include "model/polygon_properties.h"
#include "model/rebar_edit.h"
#include "view/rebar_picking.h"
#include "view/view_transform.h"
#include "view/view_fit.h"
#include "../common/sections.h"

using namespace velt;
using velt::test::rectangle;

namespace {

// A view of 1000 × 800 pixels at 0.8 px/mm centred on the reference point.
SectionModel viewAt08()
{
    SectionModel m = FormCreate();
    m.VIEW_SCALE = 0.8;
    return m;
}

}  // namespace

TEST(ViewTransform, WorldToScreenAndBack)
{
    const SectionModel m = viewAt08();
    const ScreenPoint o = worldToScreen(m, 0, 0, 1000, 800);
    EXPECT_EQ(o.x, 500);
    EXPECT_EQ(o.y, 400);
    const ScreenPoint p = worldToScreen(m, 100, 100, 1000, 800);
    EXPECT_EQ(p.x, 580);
    EXPECT_EQ(p.y, 320);
    const WorldPoint w = screenToWorld(m, 580, 320, 1000, 800);
    EXPECT_DOUBLE_EQ(w.x, 100);
    EXPECT_DOUBLE_EQ(w.y, 100);
    // Half pixels round to even.
    EXPECT_EQ(worldToScreen(m, 0.625, 0, 1000, 800).x, 500);  // 500.5
    EXPECT_EQ(worldToScreen(m, 1.875, 0, 1000, 800).x, 502);  // 501.5
    EXPECT_EQ(pixelLength(m, 12.5), 10);  // a 25 mm bar's radius

    // The view's own rounding is the library's, ties and large values included.
    for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 1e6 + 0.5, 123.4999, -7.5000001, 4503599627370495.5,
                     2251799813685249.5, 1e300, -3e17})
        EXPECT_EQ(roundHalfEven(v), std::nearbyint(v)) << v;
}

TEST(ViewTransform, ZoomPanAndReadout)
{
    SectionModel m = FormCreate();
    EXPECT_EQ(mouseReadout(m, 10, 10, 1000, 800), "");
    panView(m, 5, 5);
    EXPECT_EQ(m.VIEW_CX, 0);

    m.VIEW_SCALE = 1;
    zoomIn(m);
    zoomIn(m);
    zoomIn(m);
    EXPECT_NEAR(m.VIEW_SCALE, 1.331, 1e-12);
    zoomIn(m);
    zoomOut(m);
    EXPECT_NEAR(m.VIEW_SCALE, 1.331, 1e-12);

    m.VIEW_SCALE = 2;
    panView(m, 10, -4);
    EXPECT_DOUBLE_EQ(m.VIEW_CX, -5);
    EXPECT_DOUBLE_EQ(m.VIEW_CY, -2);
    // (503 − 500)/2 − 5 = −3.5 → −4 (half to even); (400 − 391)/2 − 2 = 2.5 → 2.
    EXPECT_EQ(mouseReadout(m, 503, 391, 1000, 800), "X=-4.00,Y=2.00[mm]");
    // In drawing coordinates, as the rebar tables and the Move dialog give
    // them: the view is drawn about the reference point, the readout is not.
    m.REF_X = 288;
    m.REF_Y = 288;
    EXPECT_EQ(mouseReadout(m, 503, 391, 1000, 800), "X=284.00,Y=290.00[mm]");
}

TEST(BandSelection, LeftAndTopEdgesIncludedRightAndBottomExcluded)
{
    // Reference point at (1000, 500): bars are drawn relative to it.
    SectionModel m = viewAt08();
    m.REF_X = 1000;
    m.REF_Y = 500;
    // Screen points: bar 1 at (580, 320), bar 2 at (500, 400), bar 3 at (420, 480).
    ADD_SINGLE_REBAR(m, 1100, 600, 20);
    ADD_SINGLE_REBAR(m, 1000, 500, 20);
    ADD_SINGLE_REBAR(m, 900, 400, 20);

    struct Case {
        int x1, y1, x2, y2;
        int selected;
    } cases[] = {
        {500, 400, 600, 500, 1},  // bar 2 on the left and top edges
        {600, 500, 500, 400, 1},  // the same rectangle dragged the other way
        {400, 300, 500, 400, 0},  // bar 2 on the right and bottom edges
        {420, 320, 580, 480, 1},  // bars 1 and 3 on excluded edges, bar 2 inside
        {419, 319, 581, 481, 3},
    };
    for (const Case& c : cases) {
        SectionModel s = m;
        selectBarsInBand(s, c.x1, c.y1, c.x2, c.y2, 1000, 800);
        EXPECT_EQ(s.NSEL(), c.selected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(BandSelection, OverlappingBandsAddEachBarOnceInIndexOrder)
{
    SectionModel m = viewAt08();
    for (int i = 0; i < 6; ++i)
        ADD_SINGLE_REBAR(m, 100.0 * i, 0, 20);  // x = 500, 580, 660, ...
    EXPECT_EQ(selectBarsInBand(m, 650, 390, 830, 410, 1000, 800).added, 3);  // bars 3, 4, 5
    EXPECT_EQ(selectBarsInBand(m, 490, 390, 750, 410, 1000, 800).added, 2);  // bars 1, 2 (3, 4 already)
    ASSERT_EQ(m.NSEL(), 5);
    EXPECT_EQ(m.SEL[1], 3);
    EXPECT_EQ(m.SEL[4], 1);
    EXPECT_EQ(m.SEL[5], 2);
}

TEST(BandSelection, StopsAtTheSelectionLimit)
{
    SectionModel m = viewAt08();
    for (int i = 0; i < MAX_SEL + 5; ++i)
        ADD_SINGLE_REBAR(m, 0, 0, 20);
    const BandSelection r = selectBarsInBand(m, 0, 0, 1000, 800, 1000, 800);
    EXPECT_TRUE(r.limitReached);
    EXPECT_EQ(r.added, MAX_SEL);
    EXPECT_EQ(m.NSEL(), MAX_SEL);
    EXPECT_FALSE(selectBarsInBand(m, 0, 0, 1, 1, 1000, 800).limitReached);  // nothing inside
}

TEST(EditModes, MiddleDragPansAndReturnsToTheModeItInterrupted)
{
    SectionModel m = viewAt08();
    ADD_SINGLE_REBAR(m, 0, 0, 20);
    EditState s;
    EXPECT_EQ(modeName(s), "");
    startSelectRebars(s, m);
    EXPECT_EQ(modeName(s), "Select Rebars");

    mouseDown(s, m, MouseButton::Middle, 100, 100);
    EXPECT_EQ(s.EDIT_MODE, MODE_PANNING);
    EXPECT_EQ(modeName(s), "Move View");
    mouseMove(s, m, 108, 96);
    EXPECT_DOUBLE_EQ(m.VIEW_CX, -10);
    EXPECT_DOUBLE_EQ(m.VIEW_CY, -5);
    EXPECT_TRUE(mouseUp(s, m, 108, 96, 1000, 800).modeChanged);
    EXPECT_EQ(s.EDIT_MODE, MODE_SELECT);
    // The next left drag selects again instead of panning.
    mouseDown(s, m, MouseButton::Left, 400, 300);
    EXPECT_EQ(s.EDIT_MODE, MODE_BAND);
    // A middle press while the rectangle is drawn gives it up and pans.
    mouseDown(s, m, MouseButton::Middle, 450, 350);
    mouseMove(s, m, 460, 350);
    mouseUp(s, m, 600, 500, 1000, 800);
    EXPECT_EQ(s.EDIT_MODE, MODE_SELECT);
    EXPECT_EQ(m.NSEL(), 0);
    EXPECT_DOUBLE_EQ(m.VIEW_CX, -22.5);

    // Placing bars: the pan adds no bar and the next click does.
    startAddRebar(s);
    mouseDown(s, m, MouseButton::Middle, 500, 400);
    mouseUp(s, m, 520, 400, 1000, 800);
    EXPECT_EQ(s.EDIT_MODE, MODE_ADD_REBAR);
    EXPECT_EQ(m.NBAR(), 1);
    mouseDown(s, m, MouseButton::Left, 500, 400);
    mouseUp(s, m, 500, 400, 1000, 800);
    EXPECT_EQ(m.NBAR(), 2);

    // The move-view command pans with any button and stays.
    startMoveView(s);
    mouseDown(s, m, MouseButton::Left, 0, 0);
    mouseMove(s, m, 8, 0);
    mouseUp(s, m, 8, 0, 1000, 800);
    EXPECT_DOUBLE_EQ(m.VIEW_CX, -32.5);
    EXPECT_EQ(s.EDIT_MODE, MODE_MOVE_VIEW);
    mouseDown(s, m, MouseButton::Middle, 0, 0);
    mouseUp(s, m, 0, 0, 1000, 800);
    EXPECT_EQ(s.EDIT_MODE, MODE_MOVE_VIEW);

    // The right button cancels the mode and the selection.
    m.SEL.append(1);
    const MouseResult r = mouseDown(s, m, MouseButton::Right, 0, 0);
    EXPECT_TRUE(r.modeChanged);
    EXPECT_EQ(s.EDIT_MODE, MODE_NONE);
    EXPECT_EQ(modeName(s), "None");
    EXPECT_EQ(m.NSEL(), 0);
    mouseMove(s, m, 50, 50);
    EXPECT_DOUBLE_EQ(m.VIEW_CX, -32.5);
}

TEST(EditModes, BandSelectsOnReleaseAndReturnsToSelect)
{
    SectionModel m = viewAt08();
    ADD_SINGLE_REBAR(m, 0, 0, 20);
    ADD_SINGLE_REBAR(m, 200, 0, 20);
    EditState s;
    startSelectRebars(s, m);
    mouseDown(s, m, MouseButton::Left, 450, 350);
    EXPECT_EQ(s.EDIT_MODE, MODE_BAND);
    mouseMove(s, m, 520, 420);
    EXPECT_EQ(s.BAND_X2, 520);
    const MouseResult r = mouseUp(s, m, 520, 420, 1000, 800);
    EXPECT_EQ(r.band.added, 1);
    EXPECT_EQ(s.EDIT_MODE, MODE_SELECT);
    EXPECT_EQ(m.NSEL(), 1);

    // The select command starts a new selection.
    startSelectRebars(s, m);
    EXPECT_EQ(m.NSEL(), 0);
}

TEST(EditModes, EveryClickInAddModeAddsABarUntilRightClick)
{
    SectionModel m = viewAt08();
    m.REF_X = 1000;
    m.REF_Y = 500;
    EditState s;
    startAddRebar(s);
    for (int i = 0; i < 3; ++i) {
        mouseDown(s, m, MouseButton::Left, 580, 320 + 8 * i);
        EXPECT_TRUE(mouseUp(s, m, 580, 320 + 8 * i, 1000, 800).barsChanged);
        EXPECT_EQ(m.NBAR(), i + 1);
    }
    EXPECT_DOUBLE_EQ(m.BARS[1].X, 1100);
    EXPECT_DOUBLE_EQ(m.BARS[1].Y, 600);
    EXPECT_DOUBLE_EQ(m.BARS[3].Y, 580);
    EXPECT_EQ(m.BARS[3].DB, 20);
    // Clicks take the diameter last given to a bar, and the snap grid
    // unless the modifier asks for the exact point.
    m.LAST_DB = 32;
    m.SNAP_GRID = true;
    m.SNAP_STEP = 50;
    mouseUp(s, m, 583, 323, 1000, 800);  // model (1103.75, 596.25)
    mouseUp(s, m, 583, 323, 1000, 800, true);
    ASSERT_EQ(m.NBAR(), 5);
    EXPECT_EQ(m.BARS[4].X, 1100);
    EXPECT_EQ(m.BARS[4].Y, 600);
    EXPECT_EQ(m.BARS[4].DB, 32);
    EXPECT_DOUBLE_EQ(m.BARS[5].X, 1103.75);
    EXPECT_DOUBLE_EQ(m.BARS[5].Y, 596.25);
    mouseDown(s, m, MouseButton::Right, 10, 10);
    mouseUp(s, m, 10, 10, 1000, 800);
    EXPECT_EQ(m.NBAR(), 5);

    // Before a section was fitted there is no scale to place a bar with.
    SectionModel unfitted = FormCreate();
    EditState a;
    startAddRebar(a);
    mouseDown(a, unfitted, MouseButton::Left, 5, 5);
    mouseUp(a, unfitted, 5, 5, 1000, 800);
    EXPECT_EQ(unfitted.NBAR(), 0);
}

TEST(ModelCommands, DeleteSteelKeepsOutlineAndBarsDeleteMeshRefits)
{
    SectionModel m = FormCreate();
    m.CONC_POLY = rectangle(-200, -300, 200, 300);
    m.STEEL_POLY.append(rectangle(-50, -50, 50, 50));
    ADD_SINGLE_REBAR(m, 0, 0, 20);
    recomputeGeometry(m);
    m.FIBS.setCount(5);
    m.KEY_NODES.setCount(8);
    m.SEL.append(1);
    m.VIEW_SCALE = 3;

    SectionModel d = m;
    deleteSteelSection(d);
    EXPECT_EQ(d.NSTEELPOLY(), 0);
    EXPECT_EQ(d.NFIB(), 0);
    EXPECT_EQ(d.KEY_NODES.count(), 0);
    EXPECT_EQ(d.NSEL(), 0);
    EXPECT_EQ(d.CONC_POLY.NPOINT, 4);
    EXPECT_EQ(d.NBAR(), 1);
    EXPECT_EQ(d.VIEW_SCALE, 3);

    deleteAllMesh(m);
    EXPECT_EQ(m.NFIB(), 0);
    EXPECT_EQ(m.NSEL(), 0);
    EXPECT_EQ(m.NSTEELPOLY(), 1);
    fitView(m, 1000, 800);
    EXPECT_DOUBLE_EQ(m.VIEW_SCALE, 0.8);
}

TEST(ModelCommands, MaterialGradesAndStepCounts)
{
    SectionModel m = FormCreate();
    modifySteelGrade(m, 2, {210000, 500});
    EXPECT_EQ(m.STEEL_MAT[2].FY, 500);
    EXPECT_NEAR(m.STEEL_MAT[2].FY1, 434.78, 0.005);
    EXPECT_EQ(m.STEEL_MAT[2].NAME, "STEEL2");
    modifyConcreteGrade(m, 17, {30000, 40, 0.002, 0.003});
    EXPECT_EQ(m.CONC_MAT[17].EC, 30000);
    EXPECT_EQ(m.CONC_MAT[17].FCU, 100);
    EXPECT_THROW(modifyConcreteGrade(m, 18, {}), VeltError);
    EXPECT_THROW(modifySteelGrade(m, 0, {}), VeltError);

    applyGeneralSetting(m, 40, 36);
    EXPECT_EQ(m.PM_STEPS, 40);
    EXPECT_EQ(m.MM_STEPS, 36);
    for (auto [pm, mm] : {std::pair{1, 24}, std::pair{30, 0}, std::pair{MAX_PM_STEPS + 1, 24}}) {
        EXPECT_THROW(applyGeneralSetting(m, pm, mm), VeltError);
        EXPECT_EQ(m.PM_STEPS, 40);
        EXPECT_EQ(m.MM_STEPS, 36);
    }
}

TEST(EditModes, EscapeEndsEveryModeAndKeepsTheSelection)
{
    SectionModel m = viewAt08();
    ADD_SINGLE_REBAR(m, 0, 0, 20);
    ADD_SINGLE_REBAR(m, 100, 0, 20);
    EditState s;
    // A rectangle half drawn over bar 2 selects nothing once ended.
    startSelectRebars(s, m);
    m.SEL.append(1);
    mouseDown(s, m, MouseButton::Left, 0, 0);
    mouseMove(s, m, 1000, 800);
    const MouseResult r = endMode(s);
    EXPECT_TRUE(r.modeChanged);
    EXPECT_TRUE(r.repaint);
    EXPECT_EQ(modeName(s), "None");
    mouseUp(s, m, 1000, 800, 1000, 800);
    EXPECT_EQ(m.NSEL(), 1);
    // Clicks add no more bars.
    startAddRebar(s);
    mouseUp(s, m, 500, 400, 1000, 800);
    EXPECT_EQ(m.NBAR(), 3);
    endMode(s);
    mouseDown(s, m, MouseButton::Left, 500, 400);
    mouseUp(s, m, 500, 400, 1000, 800);
    EXPECT_EQ(m.NBAR(), 3);
    EXPECT_EQ(m.NSEL(), 1);
}
