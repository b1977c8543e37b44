#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "view/view_fit.h"
#include "io/force_csv.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/mesh_source.h"
#include "model/model_commands.h"
#include "model/rebar_edit.h"
#include "view/rebar_picking.h"
#include "model/section_history.h"
#include "view/view_transform.h"
#include "../common/perturb.h"
#include "../common/sections.h"

using namespace velt;

namespace {

// A linear history as an undo stack keeps it.
struct History {
    std::vector<SectionStep> done, undone;

    // Returns whether the command made a step.
    bool run(SectionModel& m, const std::function<void()>& command)
    {
        SectionModel before = SectionStep::capture(m);
        command();
        if (auto step = SectionStep::since(std::move(before), m)) {
            done.push_back(std::move(*step));
            undone.clear();
            return true;
        }
        return false;
    }
    void undo(SectionModel& m)
    {
        done.back().swap(m);
        undone.push_back(std::move(done.back()));
        done.pop_back();
    }
    void redo(SectionModel& m)
    {
        undone.back().swap(m);
        done.push_back(std::move(undone.back()));
        undone.pop_back();
    }
};

// What a section file keeps but the settings of the next mesh (no part of
// the history), and the derived values beside it.
std::vector<std::string> section(const SectionModel& m)
{
    std::vector<std::string> s = SAVE_VELT_SEC_DATA(m);
    s.erase(std::find(s.begin(), s.end(), ANALYSIS_SETTING_START), s.end());
    s.push_back(std::to_string(m.REF_X) + "," + std::to_string(m.REF_Y) + "," + std::to_string(m.STEEL_CX));
    return s;
}

std::vector<int> selection(const SectionModel& m) { return {m.SEL.begin(), m.SEL.end()}; }

SectionModel meshedColumn()
{
    SectionModel m = velt::test::squareColumn(600, 3, 25);
    m.STEEL_POLY.append(velt::test::rectangle(-100, -100, 100, 100));
    recomputeGeometry(m);
    meshSection(m, "50", MeshGrades{});
    return m;
}

}  // namespace

TEST(SectionHistory, UndoAndRedoBringBackEverySectionStateAndNothingElse)
{
    SectionModel m = meshedColumn();
    ASSERT_EQ(meshState(m), MeshState::Current);
    History h;
    std::vector<std::vector<std::string>> states{section(m)};
    std::vector<std::vector<int>> selections{selection(m)};
    auto step = [&](const std::function<void()>& command) {
        h.run(m, command);
        states.push_back(section(m));
        selections.push_back(selection(m));
    };

    m.SEL.append(2);
    m.SEL.append(5);
    selections.back() = selection(m);
    step([&] { placeRebars(m, PlaceMode::Offset, 10, 0); });  // selection kept
    step([&] { modifyConcreteGrade(m, 1, {20000, 9, 0.002, 0.0035}); });
    step([&] { ADD_SINGLE_REBAR(m, 0, 0, 32); });
    step([&] { deleteSteelSection(m); });  // also empties the selection
    ASSERT_EQ(h.done.size(), 4u);
    EXPECT_EQ(m.NFIB(), 0);

    // Neither the view nor the display switches nor the next mesh's size
    // belong to the history.
    zoomIn(m);
    panView(m, 30, 0);
    m.DISPLAY_FLAGS[4] = false;
    m.MESH_SIZE = 25;
    const double scale = m.VIEW_SCALE, cx = m.VIEW_CX;

    for (int k = 3; k >= 0; --k) {
        h.undo(m);
        EXPECT_EQ(section(m), states[static_cast<std::size_t>(k)]) << "undo to state " << k;
    }
    // The bars came back with their selection; the mesh, deleted with the
    // steel, stays deleted, and the view stays where it was.
    EXPECT_EQ(selection(m), selections[0]);
    EXPECT_EQ(m.NFIB(), 0);
    EXPECT_EQ(m.VIEW_SCALE, scale);
    EXPECT_EQ(m.VIEW_CX, cx);
    EXPECT_FALSE(m.DISPLAY_FLAGS[4]);
    EXPECT_EQ(m.MESH_SIZE, 25);

    for (int k = 1; k <= 4; ++k) {
        h.redo(m);
        EXPECT_EQ(section(m), states[static_cast<std::size_t>(k)]) << "redo to state " << k;
        EXPECT_EQ(selection(m), selections[static_cast<std::size_t>(k)]) << "redo to state " << k;
    }
    EXPECT_EQ(m.NSTEELPOLY(), 0);
    EXPECT_EQ(m.NBAR(), 9);
}

TEST(SectionHistory, AMeshIsCurrentAgainWhenItsSectionComesBack)
{
    SectionModel m = meshedColumn();
    History h;
    m.SEL.append(1);
    h.run(m, [&] { placeRebars(m, PlaceMode::Absolute, -250, std::nullopt); });
    h.run(m, [&] { modifySteelGrade(m, 1, {205000, 500}); });
    EXPECT_EQ(meshState(m), MeshState::OutOfDate);
    h.undo(m);
    EXPECT_EQ(meshState(m), MeshState::OutOfDate);
    h.undo(m);
    EXPECT_EQ(meshState(m), MeshState::Current);
    h.redo(m);
    EXPECT_EQ(meshState(m), MeshState::OutOfDate);

    // Meshing again is no step: the mesh belongs to whatever section is
    // there, and undoing past it leaves it out of date.
    h.run(m, [&] { meshSection(m, "50", MeshGrades{}); });
    EXPECT_EQ(h.done.size(), 1u);
    EXPECT_EQ(meshState(m), MeshState::Current);
    h.undo(m);
    EXPECT_EQ(meshState(m), MeshState::OutOfDate);
}

TEST(SectionHistory, CommandsThatChangeNoSectionPartMakeNoStep)
{
    SectionModel m = meshedColumn();
    const std::vector<std::function<void(SectionModel&)>> commands = {
        [](SectionModel& s) { zoomIn(s); },
        [](SectionModel& s) { fitView(s, 700, 500); },
        [](SectionModel& s) { selectBarsInBand(s, 0, 0, 1000, 800, 1000, 800); },
        [](SectionModel& s) { deleteAllMesh(s); },
        [](SectionModel& s) {
            s.SNAP_GRID = true;
            s.LAST_DB = 40;
        },
        [](SectionModel& s) { moveRebars(s, 0, 0); },  // emptied the selection only
        [](SectionModel& s) { alignRebarsAlongDir(s); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SectionModel before = SectionStep::capture(m);
        commands[i](m);
        EXPECT_FALSE(SectionStep::since(std::move(before), m)) << "command " << i;
    }
}

// One command per part of the document: run, undo (the section file and the
// step counts read as before), redo (as after). A part left out of the history would make no step.
TEST(SectionHistory, EveryPartOfTheDocumentRoundTrips)
{
    const struct {
        const char* part;
        std::function<void(SectionModel&)> command;
    } rows[] = {
        {"concrete grade",
         [](SectionModel& m) {
             modifyConcreteGrade(m, 2, {21000, 12, 0.002, 0.0035});
         }},
        {"steel grade",
         [](SectionModel& m) {
             modifySteelGrade(m, 1, {205000, 355});
         }},
        {"load combinations", [](SectionModel& m) { importForceCsvFile(m, VELT_TEST_DATA_DIR "/loads_basic.csv"); }},
        {"steel shapes", [](SectionModel& m) { deleteSteelSection(m); }},
        {"bars", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 100, 150, 28); }},
        {"step counts", [](SectionModel& m) { applyGeneralSetting(m, 44, 18); }},
    };
    // The section file, and the step counts, which it does not keep.
    auto document = [](const SectionModel& m) {
        std::vector<std::string> text = SAVE_VELT_SEC_DATA(m);
        text.push_back(std::to_string(m.PM_STEPS) + "," + std::to_string(m.MM_STEPS));
        return text;
    };
    for (const auto& row : rows) {
        SectionModel m = meshedColumn();
        History h;
        const std::vector<std::string> before = document(m);
        ASSERT_TRUE(h.run(m, [&] { row.command(m); })) << row.part << ": no step was recorded";
        const std::vector<std::string> after = document(m);
        ASSERT_NE(after, before) << row.part;
        h.undo(m);
        EXPECT_EQ(document(m), before) << row.part;
        h.redo(m);
        EXPECT_EQ(document(m), after) << row.part;
    }
}

// Every field of every part of the document is undone, a field added later
// included: the fields are visited without naming them.
TEST(SectionHistory, EveryFieldOfTheDocumentIsUndone)
{
    const SectionModel start = meshedColumn();
    auto check = [&]<class Part>(std::type_identity<Part>, const char* part) {
        for (std::size_t k = 0; k < fields::countOf<Part>; ++k) {
            SectionModel m = start;
            History h;
            ASSERT_TRUE(h.run(m, [&] { velt::test::perturbField(static_cast<Part&>(m), k); }))
                << part << " field " << k;
            const Part changed = m;
            h.undo(m);
            EXPECT_TRUE(static_cast<const Part&>(m) == static_cast<const Part&>(start)) << part << " field " << k;
            h.redo(m);
            EXPECT_TRUE(static_cast<const Part&>(m) == changed) << part << " field " << k;
        }
    };
    check(std::type_identity<SectionShape>{}, "SectionShape");
    check(std::type_identity<RebarLine>{}, "RebarLine");
    check(std::type_identity<SectionLoads>{}, "SectionLoads");
    check(std::type_identity<AnalysisSettings>{}, "AnalysisSettings");
}
