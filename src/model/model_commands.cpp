#include "model/model_commands.h"

#include <string>

#include "model/errors.h"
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
    if (k < 1 || k > table.count())
        throw VeltError(std::string("There is no ") + kind + " grade number " + std::to_string(k) + ".");
    return table[k];
}

}  // namespace

void modifyConcreteGrade(SectionModel& model, int k, const ConcreteGradeValues& v)
{
    TMAT& m = grade(model.CONC_MAT, k, "concrete");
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
    next.FY1 = v.FY / STEEL_PARTIAL_FACTOR;
    if (const auto fault = steelFault(next))
        throw MaterialError(*fault, m.NAME);
    m = next;
}

void applyGeneralSetting(SectionModel& model, int pmSteps, int mmSteps)
{
    if (pmSteps < MIN_PM_STEPS || pmSteps > MAX_PM_STEPS)
        throw VeltError("The P-M axial force steps must be between " + std::to_string(MIN_PM_STEPS) + " and " +
                        std::to_string(MAX_PM_STEPS) + ".");
    if (mmSteps < MIN_MM_STEPS || mmSteps > MAX_MM_STEPS)
        throw VeltError("The Mx-My angle steps must be between " + std::to_string(MIN_MM_STEPS) + " and " +
                        std::to_string(MAX_MM_STEPS) + ".");
    model.PM_STEPS = pmSteps;
    model.MM_STEPS = mmSteps;
}

}  // namespace velt
