#pragma once
// Commands of the main window and its settings dialogs that act on the whole
// model: deleting the steel section or the mesh, editing a material grade and
// the analysis step counts.

#include "model/section_model.h"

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

// Limits of the analysis step counts: the P-M curve needs two axial-force
// steps per side, the Mx-My contour one angle step; beyond the upper limits
// an analysis would take minutes and its arrays gigabytes.
inline constexpr int MIN_PM_STEPS = 2, MAX_PM_STEPS = 10000;
inline constexpr int MIN_MM_STEPS = 1, MAX_MM_STEPS = 10000;

// Sets PM_STEPS and MM_STEPS together. Throws VeltError, changing nothing,
// when either is outside its limits.
void applyGeneralSetting(SectionModel& model, int pmSteps, int mmSteps);

}  // namespace velt
