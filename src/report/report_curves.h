#pragma once
// The curves a report or a table computes for itself: P-M curves at a few
// moment angles and a Mx-My contour, each into results of its own, so that
// printing never replaces the curves the analysis window shows.

#include <optional>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

struct ReportCurveRequest {
    std::vector<double> pmAngles;  // degrees, as the solver takes them (MX ∝ sin, MY ∝ cos)
    std::optional<double> mmAxial;  // kN, compression positive
};

struct ReportCurves {
    std::vector<AnalysisResults> pm;  // one per requested angle, in order
    AnalysisResults mm;  // empty when no contour was asked for
};

// Runs the requested curves on the model's fibers with its PM_STEPS and
// MM_STEPS, one after another, each taking an equal share of the progress;
// the fibers keep the state of the last solve. All or nothing: an error or a
// cancellation throws and nothing is returned.
ReportCurves runReportCurves(SectionModel& model, SolverState& state, const ReportCurveRequest& request,
                             const AnalysisFeedback* feedback = nullptr);

// The angle the figure report draws its third P-M plot at, whatever the
// window's box holds.
inline constexpr double FIGURE_REPORT_ANGLE = 45;

// The figure report's curves (0°, 90°, 45°, contour at `axial`) and those of
// the text report and of the tables (0°, 90°, the typed angle, contour).
inline ReportCurveRequest figureReportCurves(double axial) { return {{0, 90, FIGURE_REPORT_ANGLE}, axial}; }
inline ReportCurveRequest textReportCurves(double angle, double axial) { return {{0, 90, angle}, axial}; }

}  // namespace velt
