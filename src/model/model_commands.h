#pragma once
// Commands of the main window and its settings dialogs that act on the whole
// model: deleting the steel section or the mesh, editing a material grade and
// the analysis step counts.

#include <string>
#include <vector>

#include "model/section_model.h"
#include "model/step_limits.h"

namespace velt {

// Removes the steel shapes and the whole mesh (fibers, control points, nodes,
// triangles) and empties the selection; the outline and the bars stay and the
// view is not refitted.
void deleteSteelSection(SectionModel& model);

// Empties the mesh and the selection and recomputes the zone (the caller
// refits the view).
void deleteAllMesh(SectionModel& model);

// New values of a concrete grade (MPa and strains).
struct ConcreteGradeValues {
    double EC = 0, FC = 0, EPS_0 = 0, EPS_CU = 0;
};
// New values of a steel grade (MPa).
struct SteelGradeValues {
    double ES = 0, FY = 0;
};

// Partial factor between the characteristic and the design yield stress.
inline constexpr double STEEL_PARTIAL_FACTOR = 1.15;

// Changes grade k (1-based) of CONC_MAT or STEEL_MAT; a steel grade's design
// yield stress FY1 follows as FY / 1.15. The name and FCU never change.
// Throws VeltError for a grade that is not in the table, and MaterialError
// (material_rules.h) for values a grade cannot have; either way the grade is
// unchanged.
void modifyConcreteGrade(SectionModel& model, int k, const ConcreteGradeValues& v);
void modifySteelGrade(SectionModel& model, int k, const SteelGradeValues& v);

// One row of the load table as the engineer edited it.
struct LoadCombinationEdit {
    std::string name;
    double P = 0, MX = 0, MY = 0;
};

// Applies the edited rows to the load combinations, one row per combination
// in order (VeltError, changing nothing, when the counts differ). A
// combination whose forces change loses what its check found (load
// fraction, error, minimums); if any did, no combination is the critical one
// any more. Returns whether any force changed.
bool modifyLoadCombinations(SectionModel& model, const std::vector<LoadCombinationEdit>& rows);

// Sets PM_STEPS and MM_STEPS together. Throws AnalysisError, changing
// nothing, when either is outside its limits (model/step_limits.h).
void applyGeneralSetting(SectionModel& model, int pmSteps, int mmSteps);

}  // namespace velt
