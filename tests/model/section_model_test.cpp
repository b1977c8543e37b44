/*
 * Checks the state a section model starts in and what survives when parts of it are cleared.
 * FormCreate supplies the default materials and settings; modelWithEverything then fills the
 * collections, so that CLEAR_MODEL and CLEAR_MESH can be told apart by what they leave behind. The
 * collections are numbered from 1 and keep a count apart from their storage, so a reset can lower
 * the count while old contents stay in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/section_model.h"

using namespace velt;

TEST(DefaultMaterials, TableAsBuiltAtStartUp)
{
    const SectionModel m = FormCreate();
    // The checks below index these tables up to their last rows, so a wrong size ends the test
    // here.
    ASSERT_EQ(m.NCONCMAT(), 17);
    ASSERT_EQ(m.NSTEELMAT(), 5);
    EXPECT_EQ(m.CONC_MAT[1].NAME, "C20");
    // For C20, 20 / 1.5 = 13.333, whose root is 3.6515, and 3.46 · 3.6515 + 3.21 = 15.844 GPa.
    EXPECT_NEAR(m.CONC_MAT[1].EC, 15844.13366, 1e-5);
    EXPECT_NEAR(m.CONC_MAT[1].FC, 8.93333, 1e-5);
    EXPECT_NEAR(m.CONC_MAT[1].EPS_0, 0.0011276, 1e-7);
    EXPECT_EQ(m.CONC_MAT[1].EPS_CU, 0.0035);
    // The crushing strain starts to fall above C60, not at it.
    EXPECT_EQ(m.CONC_MAT[9].NAME, "C60");
    EXPECT_EQ(m.CONC_MAT[9].EPS_CU, 0.0035);
    // Row 10 is C65: 0.0035 − 0.00006 · √5 = 0.003366.
    EXPECT_NEAR(m.CONC_MAT[10].EPS_CU, 0.003366, 1e-6);
    EXPECT_EQ(m.CONC_MAT[17].NAME, "C100");
    EXPECT_NEAR(m.CONC_MAT[17].EC, 31460.8, 0.05);
    EXPECT_NEAR(m.CONC_MAT[17].EPS_CU, 0.003121, 1e-6);
    // Every grade follows the rule of its cube strength fcu = 20, 25 … 100:
    // the modulus (3.46·√(fcu/1.5) + 3.21) GPa, the design strength
    // 0.67·fcu/1.5, the peak strain 1.34·fcu/1.5/EC, and the crushing strain
    // 0.0035, less 0.00006·√(fcu − 60) above C60.
    for (int i = 1; i <= 17; ++i) {
        const TMAT& c = m.CONC_MAT[i];
        // Row 1 gives 20, row 10 gives 65 and row 17 gives 100.
        const double fcu = 15.0 + 5 * i;
        SCOPED_TRACE(c.NAME);
        EXPECT_EQ(c.NAME, "C" + std::to_string(static_cast<int>(fcu)));
        EXPECT_NEAR(c.EC / 1000, 3.46 * std::sqrt(fcu / 1.5) + 3.21, 1e-9);
        EXPECT_NEAR(c.FC, 0.67 * fcu / 1.5, 1e-9);
        EXPECT_NEAR(c.EPS_0, 1.34 * fcu / 1.5 / c.EC, 1e-15);
        EXPECT_NEAR(c.EPS_CU, fcu > 60 ? 0.0035 - 0.00006 * std::sqrt(fcu - 60) : 0.0035, 1e-15);
    }
    EXPECT_EQ(m.STEEL_MAT[3].NAME, "STEEL3");
    EXPECT_EQ(m.STEEL_MAT[3].FY, 460);
    EXPECT_EQ(m.STEEL_MAT[3].FY1, 400.2);
    EXPECT_EQ(m.STEEL_MAT[3].ES, 200000);
    EXPECT_EQ(m.CONC_MAT[5].FY1, 0);

    EXPECT_EQ(m.PM_STEPS, 30);
    EXPECT_EQ(m.MM_STEPS, 24);
    EXPECT_EQ(m.MESH_SIZE, 100);
    EXPECT_EQ(m.CAD_PROGID, "autocad.application.20");
    // The scale is 0 after FormCreate but 1 after CLEAR_MODEL, so code that divides by it cannot
    // count on a fresh model.
    EXPECT_EQ(m.VIEW_SCALE, 0);
    for (int i = 1; i <= NUM_DISPLAY_FLAGS; ++i)
        EXPECT_TRUE(m.DISPLAY_FLAGS[static_cast<std::size_t>(i)]);
}

namespace {
// Gives the collections nonzero counts, since finding 0 after a clear would otherwise prove
// nothing. The selection names bars 3 and 1, which both exist.
SectionModel modelWithEverything()
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(4);
    m.REBAR_POLY.setNPoint(4);
    m.STEEL_POLY.setCount(1);
    m.BARS.setCount(3);
    m.FORCES.setCount(2);
    m.SEL.setCount(2);
    m.SEL[1] = 3;
    m.SEL[2] = 1;
    m.FIBS.setCount(10);
    m.CFIBS.setCount(4);
    m.SHELLS.setCount(8);
    m.KEY_NODES.setCount(4);
    m.CONC_POLY.CX = 7;
    return m;
}
}  // namespace

TEST(ModelReset, ClearModelKeepsMaterialsLoadsAndSettings)
{
    SectionModel m = modelWithEverything();
    CLEAR_MODEL(m);
    EXPECT_EQ(m.CONC_POLY.NPOINT, 0);
    EXPECT_EQ(m.REBAR_POLY.NPOINT, 0);
    EXPECT_EQ(m.NSTEELPOLY(), 0);
    EXPECT_EQ(m.NBAR(), 0);
    EXPECT_EQ(m.NSEL(), 0);
    EXPECT_EQ(m.NFIB(), 0);
    EXPECT_EQ(m.NCFIB(), 0);
    EXPECT_EQ(m.NSHELL(), 0);
    EXPECT_EQ(m.KEY_NODES.count(), 0);
    EXPECT_EQ(m.VIEW_SCALE, 1);
    EXPECT_EQ(m.NCONCMAT(), 17);
    EXPECT_EQ(m.NFORCE(), 2);
    // The outline loses its points but keeps its old centroid, so NPOINT has to be looked at
    // before CX is used.
    EXPECT_EQ(m.CONC_POLY.CX, 7);
}

TEST(ModelReset, ClearMeshEmptiesFibersAndSelectionButKeepsGeometry)
{
    SectionModel m = modelWithEverything();
    CLEAR_MESH(m);
    EXPECT_EQ(m.NFIB(), 0);
    EXPECT_EQ(m.NCFIB(), 0);
    EXPECT_EQ(m.NSHELL(), 0);
    // The selection goes with the mesh although the bars it names stay; the key nodes are kept
    // with the geometry.
    EXPECT_EQ(m.NSEL(), 0);
    EXPECT_EQ(m.NBAR(), 3);
    EXPECT_EQ(m.CONC_POLY.NPOINT, 4);
    EXPECT_EQ(m.KEY_NODES.count(), 4);
}

TEST(ModelReset, StaleSelectionEntriesAreDroppedInOrder)
{
    SectionModel m = FormCreate();
    m.BARS.setCount(2);
    m.SEL.setCount(4);
    m.SEL[1] = 2;
    m.SEL[2] = 5;
    m.SEL[3] = 1;
    m.SEL[4] = 3;
    // Only bars 1 and 2 exist, so entries 5 and 3 go. The others close up in the order they were
    // selected, 2 before 1, not sorted.
    dropStaleSelection(m);
    ASSERT_EQ(m.NSEL(), 2);
    EXPECT_EQ(m.SEL[1], 2);
    EXPECT_EQ(m.SEL[2], 1);
}

TEST(CountedCollection, OneBasedStorageFollowsTheCount)
{
    Counted<int> c;
    // Slot 0 exists even when nothing is counted, so three items need four slots.
    EXPECT_EQ(c.storageSize(), 1u);
    c.setCount(3);
    EXPECT_EQ(c.storageSize(), 4u);
    c[3] = 9;
    c.reset();
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.storageSize(), 4u);  // storage kept until the next resize
    // Raising the count again uncovers the old 9. An item has to be filled after setCount and
    // cannot be taken as blank.
    c.setCount(3);
    EXPECT_EQ(c[3], 9);
    EXPECT_THROW(c[4], std::out_of_range);
    EXPECT_THROW(c[-1], std::out_of_range);
    EXPECT_THROW(c.setCount(-1), std::length_error);

    TPOLYSHAPE p;
    p.setNPoint(4);
    EXPECT_EQ(p.PT.size(), 5u);
}
