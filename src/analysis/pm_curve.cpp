#include "analysis/pm_curve.h"

#include <cmath>
#include <numbers>
#include <string>

#include "analysis/mm_curve.h"
#include "analysis/step_count.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

void checkPmSteps(int n) { checkStepCount("P-M axial-force steps", n, MIN_PM_STEPS, MAX_PM_STEPS); }

void CALC_NMAX(const SectionModel& model, AnalysisResults& results)
{
    double squash = 0, tension = 0;
    for (const TFIB& f : model.FIBS) {
        if (f.TY == FIB_CONCRETE) {
            squash += f.AREA * f.FC;
        } else if (f.TY == FIB_STEEL || f.TY == FIB_REBAR) {
            squash += f.AREA * f.FY1;
            tension += f.AREA * f.FY1;
        }
    }
    results.NMAX = squash / 1000;
    results.NMIN = -tension / 1000;
}

void CALC_PMM_POINT(const SectionSolver& solver, double SINA, double COSA, double& NN, double& MX, double& MY)
{
    double MXt = 1000000 * SINA;
    double MYt = 1000000 * COSA;
    scaleTrialMoments(MXt, MYt, 100, 0.001, [&](double mx, double my) { return solver.loadFraction(NN, mx, my); });
    MX = MXt;
    MY = MYt;
}

void RUN_PM_CURVE_ANALYSIS(const SectionModel& model, const SectionSolver& solver, int PM_STEPS,
                           AnalysisResults& results, double ANG)
{
    const int n = PM_STEPS;
    checkPmSteps(n);
    constexpr double deg = std::numbers::pi / 180;
    const double s = std::sin(ANG * deg), c = std::cos(ANG * deg);
    const double s2 = std::sin((ANG + 180) * deg), c2 = std::cos((ANG + 180) * deg);

    AnalysisResults r;  // committed only when the whole curve is done
    CALC_NMAX(model, r);
    const std::size_t size = static_cast<std::size_t>(2 * n + 3);
    r.PM_P.assign(size, 0);
    r.PM_MX.assign(size, 0);
    r.PM_MY.assign(size, 0);
    r.PM_M.assign(size, 0);

    // Bending capacities on both sides, probed at 1 % of the squash load.
    const double l1 = solver.loadFraction(0.01 * r.NMAX, 1000000 * s, 1000000 * c);
    const double Mx0 = 1000000 * s * l1, My0 = 1000000 * c * l1;
    const double l2 = solver.loadFraction(0.01 * r.NMAX, 1000000 * s2, 1000000 * c2);
    const double Mx0b = 1000000 * s2 * l2, My0b = 1000000 * c2 * l2;

    auto store = [&](int k, double P, double MX, double MY, double side) {
        r.PM_P[k] = P;
        r.PM_MX[k] = MX;
        r.PM_MY[k] = MY;
        r.PM_M[k] = side * std::sqrt(MX * MX + MY * MY);
    };

    // Points 2 … n + 1 on the angle side and n + 2 … 2n + 1 on the opposite
    // side, from pure compression back down.
    for (int k = 2; k <= 2 * n + 1; ++k) {
        const bool angleSide = k <= n + 1;
        const int i = angleSide ? k - 1 : 2 * n + 2 - k;
        const double t = static_cast<double>(i - 1) / (n - 1);
        const double P = r.NMIN + t * (r.NMAX - r.NMIN);
        const double mx = (angleSide ? Mx0 : Mx0b) * (1 - t), my = (angleSide ? My0 : My0b) * (1 - t);
        const double l = solver.loadFraction(P, mx, my);
        store(k, l * P, l * mx, l * my, angleSide ? 1 : -1);
    }

    // The tension end, which closes the polygon as point 1 and again as point
    // 2n + 2. Every solve starts afresh, so the search repeated would give the
    // same values and leave the same solver state: it runs once, last.
    double NN = r.NMIN, MX = 0, MY = 0;
    CALC_PMM_POINT(solver, s, c, NN, MX, MY);
    store(1, r.NMIN, MX, MY, 1);
    store(2 * n + 2, r.NMIN, MX, MY, 1);
    r.PM_ANG = ANG;

    takePmCurve(results, r);
}

void applyGeneralSetting(SectionModel& model, std::string_view pmStepsText, std::string_view mmStepsText)
{
    const int pm = StrToInt(pmStepsText);
    const int mm = StrToInt(mmStepsText);
    checkPmSteps(pm);
    checkMmSteps(mm);
    model.PM_STEPS = pm;
    model.MM_STEPS = mm;
}

void takePmCurve(AnalysisResults& to, AnalysisResults& from)
{
    to.PM_P = std::move(from.PM_P);
    to.PM_MX = std::move(from.PM_MX);
    to.PM_MY = std::move(from.PM_MY);
    to.PM_M = std::move(from.PM_M);
    to.NMAX = from.NMAX;
    to.NMIN = from.NMIN;
    to.PM_ANG = from.PM_ANG;
}

double pmRunAngle(PmDirection direction, std::string_view angleText)
{
    switch (direction) {
    case PmDirection::Mxx:
        return 0;
    case PmDirection::Myy:
        return -90;
    case PmDirection::Angle:
        break;
    }
    return -StrToFloat(angleText);
}

SolveCounts runPmAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state, double ANG)
{
    const SolveCounts before = state.counts;
    const FiberSection fibers(model);
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    RUN_PM_CURVE_ANALYSIS(model, solver, model.PM_STEPS, results, ANG);
    solver.writeBack(model);
    return state.counts - before;
}

}  // namespace velt
