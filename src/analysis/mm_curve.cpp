#include "analysis/mm_curve.h"

#include <cmath>
#include <numbers>
#include <string>

#include "analysis/parallel_solves.h"
#include "analysis/pm_curve.h"
#include "analysis/step_count.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

void checkMmSteps(int n) { checkStepCount("Mx-My angle steps", n, MIN_MM_STEPS, MAX_MM_STEPS); }

double mmDirectionAngle(int i, int MM_STEPS) { return static_cast<double>(i * 360) / MM_STEPS; }

void RUN_MM_CURVE_ANALYSIS(const SectionSolver& solver, int MM_STEPS, AnalysisResults& results,
                           double AXIAL_FORCE, const FeedbackSpan& feedback)
{
    const int m = MM_STEPS;
    checkMmSteps(m);
    const double P = AXIAL_FORCE;
    const std::size_t size = static_cast<std::size_t>(m) + 1;
    std::vector<double> mx(size, 0), my(size, 0);
    std::vector<char> ok(size, 0);
    std::vector<Vec3> planes(size, Vec3{});
    // Beyond the squash load or the tension capacity no state carries P.
    const bool reachable = P * 1000 < solver.fibers.squashLoad() && P * 1000 > solver.fibers.tensionCapacity()[1];
    if (reachable) {
        forEachSolve(m + 1, solver.state, feedback, [&](int i, SolverState& own) {
            const double theta = mmDirectionAngle(i, m) * std::numbers::pi / 180;
            double NN = P, MX = 0, MY = 0;
            const bool converged =
                CALC_PMM_POINT(SectionSolver{solver.fibers, own, solver.type}, std::sin(theta), std::cos(theta), NN, MX, MY);
            const std::size_t k = static_cast<std::size_t>(i);
            mx[k] = MX;
            my[k] = MY;
            ok[k] = converged ? 1 : 0;
            planes[k] = own.fiberPlane;
        });
    }
    results.MM_MX = std::move(mx);
    results.MM_MY = std::move(my);
    results.MM_OK = std::move(ok);
    results.MM_PLANE = std::move(planes);
    results.MM_AXIAL = P;
}

void takeMmCurve(AnalysisResults& to, AnalysisResults& from)
{
    to.MM_MX = std::move(from.MM_MX);
    to.MM_MY = std::move(from.MM_MY);
    to.MM_OK = std::move(from.MM_OK);
    to.MM_PLANE = std::move(from.MM_PLANE);
    to.MM_AXIAL = from.MM_AXIAL;
}

SolveCounts runMmAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state,
                          std::string_view axialForceText, const AnalysisFeedback* feedback)
{
    const double P = StrToFloat(axialForceText);
    const SolveCounts before = state.counts;
    const FiberSection fibers(model);
    checkAxialForceRange(fibers, P);
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    RUN_MM_CURVE_ANALYSIS(solver, model.MM_STEPS, results, P, feedback);
    solver.writeBack(model);
    return state.counts - before;
}

}  // namespace velt
