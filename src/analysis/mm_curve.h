#pragma once
// Mx-My (biaxial moment) contour at a fixed axial force, and the window's
// "Run Mx-My Analysis" command without its window.

#include <string_view>

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "analysis/load_fraction_solver.h"
#include "model/section_model.h"
#include "model/step_limits.h"

namespace velt {

// The direction of contour point i in degrees, 360·i / MM_STEPS (MX ∝ sin,
// MY ∝ cos).
double mmDirectionAngle(int i, int MM_STEPS);

// The contour of MM_STEPS + 1 points at the directions 360·i / MM_STEPS
// degrees (MX ∝ sin, MY ∝ cos) for the axial force AXIAL_FORCE (kN,
// compression positive): MM_MX, MM_MY, MM_OK and MM_AXIAL. Each point is the
// limit state that carries exactly that axial force with its moment in the
// point's direction. Near the squash load or the tension capacity of a
// section whose plastic centroid lies off the reference point the contour
// need not enclose the moment origin (MM_ENCLOSES false): a direction then
// meets it twice — the far crossing is the point, the near one goes to
// MM_NEAR_MX, MM_NEAR_MY, MM_NEAR_OK so that the contour can be closed — or
// not at all (not computed). An axial force at or beyond the squash load or
// the tension capacity has no contour: every point is marked as not
// computed, with zero moments. All or nothing. Throws AnalysisError for MM_STEPS outside
// MIN_MM_STEPS … MAX_MM_STEPS.
void RUN_MM_CURVE_ANALYSIS(const SectionSolver& solver, int MM_STEPS, AnalysisResults& results, double AXIAL_FORCE,
                           const FeedbackSpan& feedback = {});

// Whether the contour at the axial force P (kN) encloses the moment origin:
// P lies between where the axial axis leaves the resistance in tension and
// in compression.
bool mmContourEnclosesOrigin(const SectionSolver& solver, double P);

// Moves the Mx-My contour (points, flags, planes, axial force) of `from`
// into `to`.
void takeMmCurve(AnalysisResults& to, AnalysisResults& from);

// "Run Mx-My Analysis": reads the axial force from its text (throws
// ConversionError before anything is computed), packs the section, refuses an
// axial force outside the range it can carry (AnalysisError giving the range,
// checkAxialForceRange, before any solve), runs the contour with the model's
// MM_STEPS and writes the last fiber state back.
// Returns the solves of the run (the state's tally grows by as much).
SolveCounts runMmAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state,
                          std::string_view axialForceText, const AnalysisFeedback* feedback = nullptr);

}  // namespace velt
