/*
 * Runs the CAD import against a scripted drawing and checks the calls it makes, what it changes in
 * the section and what it reports. Each test fills a CadScript with picks, lets pick connect and
 * import into a model, then reads the model, the report or the log. The rule under test is that
 * picked objects replace the section's parts as a whole, while an import that finds nothing usable
 * or fails half way leaves the model as it was.
 */
#include <gtest/gtest.h>

#include "cad_stand_in.h"
#include "common/sections.h"
#include "io/cad_import.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/section_check.h"

using namespace velt;
using namespace velt::test;

namespace {

// Connects with the model's own program identifier, as the first log entry shows, and imports from
// the document it gets. The document refers to s throughout, and a CadError from a scripted
// failure passes through to the caller.
CadImportReport pick(SectionModel& m, CadScript& s)
{
    const std::unique_ptr<CadDocument> doc = standInConnector(s)(m.CAD_PROGID);
    return importFromCad(m, *doc);
}

// A meshed column with a steel plate and four bars: what the import replaces.
SectionModel meshedColumn()
{
    SectionModel m = squareColumn(500, 2, 20);
    m.STEEL_POLY.append(rectangle(-50, -10, 50, 10));
    recomputeGeometry(m);
    // Meshed last, on the finished geometry, so that the tests can tell by NFIB whether an import
    // dropped or kept the fibres.
    meshSection(m, "100", m.MESH_GRADES);
    return m;
}

}  // namespace

TEST(CadImport, CallsInOrderAndEveryPickedKindInPickingOrder)
{
    CadScript s;
    // Two sets left over in the drawing, which the import has to delete before it adds its own.
    s.existingSets = 2;
    s.picks = {
        lwPolyline("POLY", {0, 0, 100, 0, 100, 100}),
        cadCircle("REBAR", 50, 50, 20),
        lwPolyline("STEEL", {10, 10, 20, 10, 20, 20, 10, 20, 99}),  // an odd last element is ignored
        lwPolyline("POLY", {0, 0, 400, 0, 400, 600, 0, 600}),  // the last outline picked wins
        lwPolyline("poly", {0, 0, 1, 0, 1, 1}),  // the layer's case counts
        CadPick{"AcDbLine", "POLY", {}, {}, 0},
        CadPick{"AcDb2dPolyline", "POLY", {}, {}, 0},
        cadCircle("0", 50, 50, 25),  // the same centre again: kept
        lwPolyline("STEEL", {30, 30, 40, 30, 40, 40}),
    };
    SectionModel m = meshedColumn();
    // A selected item and a load row: the selection must go with the old section, the loads must
    // stay.
    m.SEL.append(1);
    m.FORCES.append(TFORCE{1000, 0, 0, "kept", 0});
    const CadImportReport r = pick(m, s);

    // Both old sets are fetched as item 0, because the next one moves down once the first is gone;
    // counting the index up would miss it. Only this opening part of the log is compared, not the
    // reading of the single objects.
    const std::vector<std::string> start = {"connect autocad.application.20",
                                            "SelectionSets.Count",
                                            "SelectionSets.Item 0",
                                            "Delete old",
                                            "SelectionSets.Item 0",
                                            "Delete old",
                                            "SelectionSets.Add SSET",
                                            "clear SSET",
                                            "Prompt SELECT THE PILE TEXT ... ... ...",
                                            "SelectOnScreen SSET",
                                            "count SSET"};
    // Without this check a shorter log would make the iterator range below run past its end.
    ASSERT_GE(s.log.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(s.log.begin(), s.log.begin() + static_cast<long>(start.size())), start);

    // The last "POLY" outline with its first vertex repeated.
    ASSERT_EQ(m.CONC_POLY.NPOINT, 5);
    // Points count from 0, so this is the third vertex (400, 600); the first POLY outline had 100
    // here.
    EXPECT_EQ(m.CONC_POLY.PT[2].X, 400);
    EXPECT_EQ(m.CONC_POLY.PT[4].X, m.CONC_POLY.PT[0].X);
    EXPECT_EQ(m.CONC_POLY.PT[4].Y, m.CONC_POLY.PT[0].Y);
    EXPECT_EQ(m.CONC_POLY.PT.size(), 6u);
    ASSERT_EQ(m.NSTEELPOLY(), 2);
    // Nine numbers make four vertices and the odd 99 is dropped; the repeated first vertex makes
    // five points.
    EXPECT_EQ(m.STEEL_POLY[1].NPOINT, 5);
    // Steel shapes and bars count from 1, their points from 0.
    EXPECT_EQ(m.STEEL_POLY[2].PT[0].X, 30);
    // Both circles share the centre (50, 50) and still make two bars, in picking order.
    ASSERT_EQ(m.NBAR(), 2);
    EXPECT_EQ(m.BARS[1].DB, 20);
    EXPECT_EQ(m.BARS[2].DB, 25);
    EXPECT_EQ(m.NFIB(), 0);  // a new outline is a new section
    EXPECT_EQ(m.NSEL(), 0);
    EXPECT_EQ(m.NFORCE(), 1);
    // The reference point sits in the middle of the new outline: 400 / 2 and 600 / 2.
    EXPECT_EQ(m.REF_X, 200);
    EXPECT_EQ(m.REF_Y, 300);
    // The repeated vertex is no problem for the section check.
    m.BARS.reset();
    m.STEEL_POLY.reset();
    // With bars and steel gone, an empty result speaks for the outline alone.
    EXPECT_TRUE(checkSection(m).empty());

    EXPECT_EQ(r.picked, 9);
    // The lowercase layer, the line and the AcDb2dPolyline. The first POLY outline was overruled
    // by the later one but does not count as ignored.
    EXPECT_EQ(r.ignored, 3);
    EXPECT_EQ(describeCadImport(r),
              (std::vector<std::string>{"Read an outline of 5 points, 2 steel shapes and 2 bars.",
                                        "Ignored 3 picked objects of other kinds or on other layers."}));
}

TEST(CadImport, CirclesOnlyKeepTheOutlineAndMeshAndReplaceSteelAndBars)
{
    CadScript s;
    s.picks = {cadCircle("REBAR", 10, 20, 16), cadCircle("0", -10, 20, 32)};
    SectionModel m = meshedColumn();
    const SectionModel before = m;
    // If there were no fibres to begin with, the equal counts below would prove nothing.
    ASSERT_GT(before.NFIB(), 0);
    const CadImportReport r = pick(m, s);
    EXPECT_EQ(SAVE_VELT_SEC_DATA(m).front(), SAVE_VELT_SEC_DATA(before).front());
    EXPECT_EQ(m.CONC_POLY.NPOINT, before.CONC_POLY.NPOINT);
    EXPECT_EQ(m.NFIB(), before.NFIB());
    // No steel was picked, yet the old plate goes: picked circles replace steel and bars together.
    EXPECT_EQ(m.NSTEELPOLY(), 0);
    ASSERT_EQ(m.NBAR(), 2);
    EXPECT_EQ(m.BARS[2].X, -10);
    EXPECT_EQ(m.BARS[2].DB, 32);
    EXPECT_EQ(describeCadImport(r).front(),
              "Kept the outline (no polyline on layer POLY was picked), 0 steel shapes and 2 bars.");
}

TEST(CadImport, NothingUsablePickedOrAFailingCallChangesNothing)
{
    const SectionModel before = meshedColumn();
    // Both picks would import if every call succeeded, so in the failing cases the refused call is
    // the only cause.
    const std::vector<CadPick> usable = {lwPolyline("POLY", {0, 0, 100, 0, 100, 100}), cadCircle("0", 5, 5, 10)};
    const struct {
        const char* what;
        std::vector<CadPick> picks;
        std::string failingCall;
        const char* error;  // empty: no error, nothing changed
    } cases[] = {
        {"nothing picked", {}, "", ""},
        {"only a line and a polyline on another layer",
         {CadPick{"AcDbLine", "0", {}, {}, 0}, lwPolyline("WALL", {0, 0, 1, 0, 1, 1})},
         "",
         ""},
        {"the user cancels picking", usable, "SelectOnScreen SSET",
         "The CAD application refused 'SelectOnScreen SSET'."},
        {"the second object cannot be read", usable, "Center 1", "The CAD application refused 'Center 1'."},
        {"a picked outline without area", {lwPolyline("POLY", {0, 0, 1, 1, 2, 2})}, "", "has no area"},
        {"a circle without its centre", {CadPick{"AcDbCircle", "0", {}, {5}, 10}}, "", "centre has 1 coordinates"},
    };
    // In the "Center 1" case the outline at index 0 is fine and the second object fails, so a
    // model written object by object would already be changed. The outline (0, 0), (1, 1), (2, 2)
    // lies on one line and so has no area.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CadScript s;
        s.picks = c.picks;
        s.failingCall = c.failingCall;
        SectionModel m = before;
        try {
            const CadImportReport r = pick(m, s);
            // Reached only when nothing was thrown; a case that expects an error fails here.
            EXPECT_STREQ(c.error, "") << "no error";
            EXPECT_FALSE(r.changed());
            EXPECT_EQ(describeCadImport(r).back(), "The section is unchanged.");
        } catch (const VeltError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            // Searching for an empty text succeeds in any message, so the check above would let an
            // unexpected error pass; this one catches it.
            EXPECT_STRNE(c.error, "");
        }
        EXPECT_EQ(SAVE_VELT_SEC_DATA(m), SAVE_VELT_SEC_DATA(before));
        EXPECT_EQ(m.NFIB(), before.NFIB());
    }
}

TEST(CadImport, WithoutACadApplicationTheConnectorSaysSo)
{
    try {
        // The error comes from calling the connector, before there is a document.
        unreachableCadConnector()("autocad.application.20");
        FAIL() << "no error";
    } catch (const CadError& e) {
        // The message must also name the DXF import, the way in that needs no running CAD
        // application.
        EXPECT_NE(std::string(e.what()).find("No CAD application can be reached"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Import DXF File"), std::string::npos);
    }
}
