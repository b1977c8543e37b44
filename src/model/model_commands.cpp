/*
 * Carries out editing commands on the section model. The commands that take values check them
 * before they write, so a refused call throws and leaves the model as it was. Grade edits work on
 * a copy that replaces the grade only after the rules of material_rules accept it, and changed
 * forces discard the check results that were found for the old ones.
 */
#include "model/model_commands.h"

#include <string>

#include "model/errors.h"
#include "model/step_limits.h"
#include "model/material_rules.h"
#include "model/polygon_properties.h"

namespace velt {

void deleteSteelSection(SectionModel& model)
{
    clearMeshAndNodes(model);
    model.STEEL_POLY.reset();
    model.SEL.reset();
}

void deleteAllMesh(SectionModel& model)
{
    CLEAR_MESH(model);
    CALC_POLY_ZONE(model);
}

namespace {

TMAT& grade(Counted<TMAT>& table, int k, const char* kind)
{
    // The count has to be tested here: the table's own index check covers its whole storage, which
    // includes the unused element 0 and may hold old elements beyond the count.
    if (k < 1 || k > table.count())
        throw VeltError(std::string("There is no ") + kind + " grade number " + std::to_string(k) + ".");
    return table[k];
}

}  // namespace

void modifyConcreteGrade(SectionModel& model, int k, const ConcreteGradeValues& v)
{
    TMAT& m = grade(model.CONC_MAT, k, "concrete");
    // Starting from a copy keeps the fields that are not edited, such as the name, and leaves m
    // untouched if the check throws.
    TMAT next = m;
    next.EC = v.EC;
    next.FC = v.FC;
    next.EPS_0 = v.EPS_0;
    next.EPS_CU = v.EPS_CU;
    if (const auto fault = concreteFault(next))
        throw MaterialError(*fault, m.NAME);
    m = next;
}

void modifySteelGrade(SectionModel& model, int k, const SteelGradeValues& v)
{
    TMAT& m = grade(model.STEEL_MAT, k, "steel");
    TMAT next = m;
    next.ES = v.ES;
    next.FY = v.FY;
    // FY1 is derived here so that it cannot drift from FY: 345 MPa gives 345 / 1.15 = 300 MPa.
    next.FY1 = v.FY / STEEL_PARTIAL_FACTOR;
    if (const auto fault = steelFault(next))
        throw MaterialError(*fault, m.NAME);
    m = next;
}

bool modifyLoadCombinations(SectionModel& model, const std::vector<LoadCombinationEdit>& rows)
{
    // Tested before the loop because the loop writes as it goes and reads one row for each
    // combination.
    if (static_cast<int>(rows.size()) != model.NFORCE())
        throw VeltError("The load table has " + std::to_string(rows.size()) + " rows for " +
                        std::to_string(model.NFORCE()) + " load combinations.");
    bool anyForceChanged = false;
    for (int i = 1; i <= model.NFORCE(); ++i) {
        // Rows count from 0, combinations from 1.
        const LoadCombinationEdit& row = rows[static_cast<std::size_t>(i - 1)];
        TFORCE& f = model.FORCES[i];
        // A new name alone does not count as a change and keeps the check results.
        f.COMB_NAME = row.name;
        if (row.P != f.P || row.MX != f.MX || row.MY != f.MY) {
            f.P = row.P;
            f.MX = row.MX;
            f.MY = row.MY;
            // Its load fraction was found for other forces.
            f.LOAD_FRACTION = 0;
            f.CHECK_ERROR.clear();
            f.SOLVED_WITH_MINIMUMS = false;
            anyForceChanged = true;
        }
    }
    // The critical combination was chosen among results of which at least one is now gone.
    if (anyForceChanged)
        model.CRIT_COMB = 0;
    return anyForceChanged;
}

void applyGeneralSetting(SectionModel& model, int pmSteps, int mmSteps)
{
    // Both checks run before either assignment, so a bad mmSteps does not leave a new pmSteps
    // behind.
    checkPmSteps(pmSteps);
    checkMmSteps(mmSteps);
    model.PM_STEPS = pmSteps;
    model.MM_STEPS = mmSteps;
}

}  // namespace velt
