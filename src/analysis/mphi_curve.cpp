#include "analysis/mphi_curve.h"

#include <cmath>
#include <string>

#include "analysis/parallel_solves.h"
#include "analysis/step_count.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

void checkMphiSteps(int n) { checkStepCount("M-Phi steps", n, MIN_MPHI_STEPS, MAX_MPHI_STEPS); }

FibZone GET_FIB_ZONE(const SectionModel& model)
{
    if (model.NCFIB() == 0)
        throw AnalysisError("The section has no control points (no concrete outline or steel shape).");
    double xmin = model.CFIBS[1].X, xmax = xmin;
    double ymin = model.CFIBS[1].Y, ymax = ymin;
    for (const TCFIB& c : model.CFIBS) {
        xmin = std::min(xmin, c.X);
        xmax = std::max(xmax, c.X);
        ymin = std::min(ymin, c.Y);
        ymax = std::max(ymax, c.Y);
    }
    return FibZone{xmax - xmin, ymax - ymin};
}

MphiInput mphiInput(MphiAxis axis, bool negative, std::string_view axialText, std::string_view maxStrainText,
                    std::string_view stepsText)
{
    MphiInput in;
    in.axis = axis;
    in.negative = negative;
    in.NSTEP = StrToInt(stepsText);
    in.P = StrToFloat(axialText);
    in.epsMax = StrToFloat(maxStrainText);
    return in;
}

void RUN_MPHI_ANALYSIS(const SectionModel& model, const FiberSection& fibers, SolverState& state,
                       const MphiInput& input, AnalysisResults& results, const FeedbackSpan& feedback)
{
    const int nstep = input.NSTEP;
    checkMphiSteps(nstep);
    if (!(input.epsMax > 0) || !std::isfinite(input.epsMax))
        throw AnalysisError("The largest compressive strain must be positive.");
    if (!std::isfinite(input.P))
        throw AnalysisError("The axial force is not a finite number.");
    const FibZone zone = GET_FIB_ZONE(model);
    const double sign = input.negative ? -1 : 1;
    const bool aboutX = input.axis == MphiAxis::AboutX;
    const double SANG = aboutX ? 0 : -90;
    const double depth = aboutX ? zone.FIB_ZONE_HEIGHT : zone.FIB_ZONE_WIDTH;
    const double cx = aboutX ? 0 : 1, cy = aboutX ? 1 : 0;
    if (!(depth > 0))
        throw AnalysisError("The control points have no extent in the bending direction: no curvature can be "
                            "taken.");

    const std::size_t size = static_cast<std::size_t>(nstep) + 1;
    std::vector<double> M(size, 0), PHI(size, 0);
    std::vector<char> ok(size, 1);
    const double P = input.P * 1000;
    forEachSolve(nstep, state, feedback, [&](int index, SolverState& own) {
        const int i = index + 1;
        const std::size_t k = static_cast<std::size_t>(i);
        const double eps = i * input.epsMax / nstep;
        // With monotonic laws no plane whose largest strain is eps carries
        // more compression than the uniform one.
        if (P >= fibers.sectionForces(vec3(eps, 0, 0))[1] || P <= fibers.tensionCapacity()[1]) {
            ok[k] = 0;
            return;
        }
        const double mu = solveLimitState(fibers, own, LimitRule::LargestStrain, eps, vec3(P, 0, 0),
                                          vec3(0, 1000000 * cx * sign, 1000000 * cy * sign));
        const StrainExtremes e = fibers.controlExtremes(own.fiberPlane, true);
        M[k] = std::fabs(mu);
        PHI[k] = std::fabs(e.min - e.max) / (depth / 1000);
        ok[k] = own.converged ? 1 : 0;
    });
    results.MPHI_M = std::move(M);
    results.MPHI_PHI = std::move(PHI);
    results.MPHI_OK = std::move(ok);
    results.MPHI_SANG = SANG;
    results.FIB_ZONE_WIDTH = zone.FIB_ZONE_WIDTH;
    results.FIB_ZONE_HEIGHT = zone.FIB_ZONE_HEIGHT;
}

SolveCounts runMphiAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state,
                            const MphiInput& input, const AnalysisFeedback* feedback)
{
    const SolveCounts before = state.counts;
    const FiberSection fibers(model);
    RUN_MPHI_ANALYSIS(model, fibers, state, input, results, feedback);
    writeBackFiberState(model, fibers, state);
    return state.counts - before;
}

}  // namespace velt
