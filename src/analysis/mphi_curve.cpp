#include "analysis/mphi_curve.h"

#include <cmath>
#include <string>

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
                       const MphiInput& input, AnalysisResults& results)
{
    const int nstep = input.NSTEP;
    checkMphiSteps(nstep);
    if (!(input.epsMax > 0) || !std::isfinite(input.epsMax))
        throw AnalysisError("The largest compressive strain must be positive.");
    const FibZone zone = GET_FIB_ZONE(model);
    const double sign = input.negative ? -1 : 1;
    const bool aboutX = input.axis == MphiAxis::AboutX;
    const double SANG = aboutX ? 0 : -90;
    const double depth = aboutX ? zone.FIB_ZONE_HEIGHT : zone.FIB_ZONE_WIDTH;
    const double cx = aboutX ? 0 : 1, cy = aboutX ? 1 : 0;
    if (!(depth > 0))
        throw AnalysisError("The control points have no extent in the bending direction: no curvature can be "
                            "taken.");

    std::vector<double> M(static_cast<std::size_t>(nstep) + 1, 0), PHI(static_cast<std::size_t>(nstep) + 1, 0);
    for (int i = 1; i <= nstep; ++i) {
        const double eps = i * input.epsMax / nstep;
        double MXt = 1000000 * cx * sign, MYt = 1000000 * cy * sign;
        Type2Result last;
        scaleTrialMoments(MXt, MYt, 1000, 0.01, [&](double x, double y) {
            last = CALC_LOAD_FRACTION_type2(fibers, state, input.P, x, y, eps);
            return last.LOAD_FRACTION;
        });
        const double moment = (MXt + MYt) * last.LOAD_FRACTION;
        M[static_cast<std::size_t>(i)] = std::fabs(moment);
        PHI[static_cast<std::size_t>(i)] = std::fabs(last.KMAX_EPS - last.KMIN_EPS) / (depth / 1000);
    }
    results.MPHI_M = std::move(M);
    results.MPHI_PHI = std::move(PHI);
    results.MPHI_SANG = SANG;
    results.FIB_ZONE_WIDTH = zone.FIB_ZONE_WIDTH;
    results.FIB_ZONE_HEIGHT = zone.FIB_ZONE_HEIGHT;
}

SolveCounts runMphiAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state,
                            const MphiInput& input)
{
    const SolveCounts before = state.counts;
    const FiberSection fibers(model);
    RUN_MPHI_ANALYSIS(model, fibers, state, input, results);
    writeBackFiberState(model, fibers, state);
    return state.counts - before;
}

}  // namespace velt
