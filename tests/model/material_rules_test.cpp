// The rules every material grade must satisfy, and the editor's commands
// that keep to them.

#include <gtest/gtest.h>

#include "model/material_rules.h"
#include "model/model_commands.h"

using namespace velt;

// Each rule gets a value that breaks it, and both the field blamed and the wording are compared,
// so rewording a message in the rules means changing it here too.
TEST(MaterialRules, DefaultGradesPassAndEachBadValueIsNamed)
{
    const SectionModel m = FormCreate();
    for (const TMAT& g : m.CONC_MAT)
        EXPECT_FALSE(concreteFault(g)) << g.NAME;
    for (const TMAT& g : m.STEEL_MAT)
        EXPECT_FALSE(steelFault(g)) << g.NAME;

    // The member pointer lets one loop spoil any field. EPS_CU = -0.0035 also puts eps_cu below
    // eps_0, yet EPS_CU must be the field named, so the sign is judged before the order of the two
    // strains. The EPS_0 rows 0.0035 and 0.004 are positive and fail only against the grade's own
    // eps_cu.
    const struct {
        double TMAT::*field;
        double value;
        const char* name;
        const char* reason;
    } concrete[] = {
        {&TMAT::EC, 0, "EC", "must be greater than 0"},
        {&TMAT::FC, -5, "FC", "must be greater than 0"},
        {&TMAT::EPS_0, 0, "EPS_0", "must be greater than 0"},
        {&TMAT::EPS_CU, -0.0035, "EPS_CU", "must be greater than 0"},
        {&TMAT::EPS_0, 0.0035, "EPS_0", "must be below the ultimate strain eps_cu"},
        {&TMAT::EPS_0, 0.004, "EPS_0", "must be below the ultimate strain eps_cu"},
        // Bounds past any material keep the section's sums finite.
        {&TMAT::EC, 1e308, "EC", "must not be larger than 10000000"},
        {&TMAT::FC, 2e5, "FC", "must not be larger than 100000"},
        {&TMAT::EPS_CU, 1.5, "EPS_CU", "must not be larger than 1"},
    };
    for (const auto& c : concrete) {
        // A fresh copy for each row, so that a bad value doesn't carry over into the next one.
        TMAT g = m.CONC_MAT[1];
        g.*c.field = c.value;
        const auto fault = concreteFault(g);
        ASSERT_TRUE(fault) << c.name << " = " << c.value;
        EXPECT_EQ(fault->field, c.name);
        EXPECT_EQ(fault->reason, c.reason);
    }
    TMAT s = m.STEEL_MAT[1];
    s.ES = 0;
    ASSERT_TRUE(steelFault(s));
    EXPECT_EQ(steelFault(s)->field, "ES");
    // Restores ES; left at 0 it would still be a fault of its own beside FY.
    s = m.STEEL_MAT[1];
    s.FY = -460;
    EXPECT_EQ(steelFault(s)->field, "FY");
    s.FY = 1e308;
    EXPECT_EQ(steelFault(s)->reason, "must not be larger than 100000");

    // Bar diameters: above 0 and not beyond the largest any bundle makes.
    for (const double good : {6.0, 40.0, MAX_BAR_DIAMETER})
        EXPECT_FALSE(barDiameterFault(good)) << good;
    for (const double bad : {0.0, -20.0})
        EXPECT_EQ(barDiameterFault(bad), "must be greater than 0 mm") << bad;
    EXPECT_EQ(barDiameterFault(1e308), "must not be larger than 1000 mm");
}

TEST(MaterialRules, ModifyChangesNothingUnlessEveryValueIsSound)
{
    SectionModel m = FormCreate();
    const TMAT before = m.CONC_MAT[2];
    try {
        // Only the second value, fc, is bad. The sound 20000 before it would show up in EC below
        // if the command stored values as it checked them.
        modifyConcreteGrade(m, 2, {20000, -5, 0.002, 0.0035});
        ADD_FAILURE() << "fc = -5 was accepted";
    } catch (const MaterialError& e) {
        EXPECT_EQ(e.fault().field, "FC");
        EXPECT_STREQ(e.what(), "FC of grade C25 must be greater than 0.");
    }
    EXPECT_EQ(m.CONC_MAT[2].EC, before.EC);
    EXPECT_EQ(m.CONC_MAT[2].FC, before.FC);
    // Now the first value is bad and the second sound: FY must stay 460, not become 500.
    EXPECT_THROW(modifySteelGrade(m, 1, {0, 500}), MaterialError);
    EXPECT_EQ(m.STEEL_MAT[1].ES, 200000);
    EXPECT_EQ(m.STEEL_MAT[1].FY, 460);

    modifyConcreteGrade(m, 2, {20000, 12, 0.002, 0.0035});
    EXPECT_EQ(m.CONC_MAT[2].EC, 20000);
    modifySteelGrade(m, 1, {205000, 500});
    // FY1 isn't among the values passed, so the command has to derive it from the new ones.
    EXPECT_NEAR(m.STEEL_MAT[1].FY1, 434.78, 0.005);
}

TEST(MaterialRules, GradeNamedFindsTheGradeOrListsTheNames)
{
    const SectionModel m = FormCreate();
    // Grades count from 1, so index 2 needs at least two of them; the assertion stops the test
    // before the read.
    ASSERT_GE(m.CONC_MAT.count(), 2);
    const std::string second = m.CONC_MAT[2].NAME;
    EXPECT_EQ(gradeNamed(m.CONC_MAT, second, "concrete"), 2);
    try {
        gradeNamed(m.CONC_MAT, "C99", "concrete");
        FAIL() << "an unknown name was taken";
    } catch (const VeltError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("no concrete grade named 'C99'"), std::string::npos) << text;
        EXPECT_NE(text.find("there are: " + m.CONC_MAT[1].NAME + ", " + second), std::string::npos) << text;
    }
    // With no grades there are no names to list, but the lookup must still throw rather than
    // return an index.
    EXPECT_THROW(gradeNamed(Counted<TMAT>{}, "C30", "steel"), VeltError);
}
