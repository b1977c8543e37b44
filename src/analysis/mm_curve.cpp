#include "analysis/mm_curve.h"

#include <cmath>
#include <numbers>
#include <string>

#include "analysis/step_count.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

void checkMmSteps(int n) { checkStepCount("Myy-Mzz angle steps", n, MIN_MM_STEPS, MAX_MM_STEPS); }

double mmDirectionAngle(int i, int MM_STEPS) { return static_cast<double>(i * 360) / MM_STEPS; }

void RUN_MM_CURVE_ANALYSIS(const SectionSolver& solver, int MM_STEPS, AnalysisResults& results,
                           double AXIAL_FORCE)
{
    const int m = MM_STEPS;
    checkMmSteps(m);
    const double P = AXIAL_FORCE;
    std::vector<double> mx(static_cast<std::size_t>(m) + 1), my(static_cast<std::size_t>(m) + 1);
    for (int i = 0; i <= m; ++i) {
        const double angle = mmDirectionAngle(i, m);
        const double theta = angle * std::numbers::pi / 180;
        double MXt = 1000000 * std::sin(theta);
        double MYt = 1000000 * std::cos(theta);
        const double f =
            scaleTrialMoments(MXt, MYt, 1000, 0.01, [&](double x, double y) { return solver.loadFraction(P, x, y); });
        mx[static_cast<std::size_t>(i)] = MXt * f;
        my[static_cast<std::size_t>(i)] = MYt * f;
    }
    results.MM_MX = std::move(mx);
    results.MM_MY = std::move(my);
    results.MM_AXIAL = P;
}

SolveCounts runMmAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state,
                          std::string_view axialForceText)
{
    const double P = StrToFloat(axialForceText);
    const SolveCounts before = state.counts;
    const FiberSection fibers(model);
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    RUN_MM_CURVE_ANALYSIS(solver, model.MM_STEPS, results, P);
    solver.writeBack(model);
    return state.counts - before;
}

}  // namespace velt
