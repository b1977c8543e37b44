/*
 * Runs the requested P-M curves and then the optional contour through one solver on one packed set
 * of fibers, writing the fiber state back to the model only after the last run.
 */
#include "report/report_curves.h"

#include <memory>

#include "analysis/fiber_section.h"
#include "analysis/load_fraction_solver.h"
#include "analysis/mm_curve.h"
#include "analysis/pm_curve.h"

namespace velt {

ReportCurves runReportCurves(SectionModel& model, SolverState& state, const ReportCurveRequest& request,
                             const AnalysisFeedback* feedback)
{
    const std::shared_ptr<const FiberSection> fibers = packedFibers(model);
    const SectionSolver solver{*fibers, state, sectionTypeOf(model)};
    // Three angles and a contour make 4 runs, so part() is handed 0 to 3 of 4.
    const int runs = static_cast<int>(request.pmAngles.size()) + (request.mmAxial ? 1 : 0);
    const FeedbackSpan whole(feedback);
    ReportCurves curves;
    int run = 0;
    for (const double angle : request.pmAngles) {
        AnalysisResults& r = curves.pm.emplace_back();
        RUN_PM_CURVE_ANALYSIS(model, solver, model.PM_STEPS, r, angle, whole.part(run++, runs));
    }
    if (request.mmAxial)
        RUN_MM_CURVE_ANALYSIS(solver, model.MM_STEPS, curves.mm, *request.mmAxial, whole.part(run++, runs));
    solver.writeBack(model);
    return curves;
}

}  // namespace velt
