#pragma once
// P-M interaction curve at a moment angle, and the window's "Run P-M
// Analysis" command without its window.

#include <string_view>

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "analysis/load_fraction_solver.h"
#include "model/section_model.h"
#include "model/step_limits.h"

namespace velt {

// Allowed P-M axial-force steps per side.

// Squash load and tension capacity (kN) from the fibers of the model.
void CALC_NMAX(const SectionModel& model, AnalysisResults& results);

// The moments (kNm) in the direction (SINA, COSA) that lie on the resistance
// surface at the axial force NN (kN, returned unchanged): one solve of the
// limit state whose axial force is NN and whose moment points that way.
// Returns whether it converged; where it did not, MX and MY are the last
// iterate and no result. Of two such states (an axial force so near the
// squash load that the section needs a moment to carry it) the solver may
// give either.
bool CALC_PMM_POINT(const SectionSolver& solver, double SINA, double COSA, double& NN, double& MX, double& MY);

// The curve for the moment angle ANG (degrees; MX ∝ sin, MY ∝ cos) with
// `PM_STEPS` steps per side: NMAX, NMIN, PM_P, PM_MX, PM_MY, PM_M, PM_OK,
// PM_PLANE and PM_ANG. Points 2 … 2n + 1 are rays scaled onto the resistance surface;
// points 1 and 2n + 2 are where the axial axis leaves the surface in tension,
// with no moment, so that the curve stays in its plane: the tension capacity
// NMIN (every steel fiber yielded) where the steel carries no moment about
// the reference point, else the pure tension the section carries. All or nothing: on an error or a cancellation
// the results keep the previous curve. Throws AnalysisError for PM_STEPS
// outside MIN_PM_STEPS … MAX_PM_STEPS.
void RUN_PM_CURVE_ANALYSIS(const SectionModel& model, const SectionSolver& solver, int PM_STEPS,
                           AnalysisResults& results, double ANG, const FeedbackSpan& feedback = {});

// Moves the P-M curve (arrays, NMAX, NMIN, PM_ANG) of `from` into `to`.
void takePmCurve(AnalysisResults& to, AnalysisResults& from);

// The bending directions the window offers: My alone (about the X axis), Mx
// alone (about the Y axis), or "M with Angle".
enum class PmDirection { My = 0, Mx = 1, Angle = 2 };

// The moment angle the window runs with, as every window, report, table and
// the batch program take it (Mx = M·sin, My = M·cos): 0 for My, 90 for Mx,
// and the typed angle for "M with Angle". Throws ConversionError for a typed
// angle that is not a number (only read for "M with Angle").
double pmRunAngle(PmDirection direction, std::string_view angleText);

// "Run P-M Analysis": packs the section, runs the curve at ANG with the
// model's PM_STEPS and writes the last fiber state back into the model.
// Returns the solves of the run (the state's tally grows by as much).
SolveCounts runPmAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state, double ANG,
                          const AnalysisFeedback* feedback = nullptr);

}  // namespace velt
