#include "analysis/pm_curve.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "analysis/mm_curve.h"
#include "analysis/parallel_solves.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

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

bool CALC_PMM_POINT(const SectionSolver& solver, double SINA, double COSA, double& NN, double& MX, double& MY)
{
    const double mu =
        solveLimitStateFromCoarse(solver.fibers, solver.state, limitRuleOf(solver.type), solver.fibers.limitStrain(),
                                  vec3(NN * 1000, 0, 0), vec3(0, SINA * 1000000, COSA * 1000000));
    MX = SINA * mu;
    MY = COSA * mu;
    return solver.state.converged;
}

void RUN_PM_CURVE_ANALYSIS(const SectionModel& model, const SectionSolver& solver, int PM_STEPS,
                           AnalysisResults& results, double ANG, const FeedbackSpan& feedback)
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
    r.PM_OK.assign(size, 1);
    r.PM_PLANE.assign(size, Vec3{});

    auto store = [&](int k, double P, double MX, double MY, double side, bool ok) {
        r.PM_P[k] = P;
        r.PM_MX[k] = MX;
        r.PM_MY[k] = MY;
        r.PM_M[k] = side * std::sqrt(MX * MX + MY * MY);
        r.PM_OK[k] = ok ? 1 : 0;
    };
    auto solverFor = [&](SolverState& own) { return SectionSolver{solver.fibers, own, solver.type}; };

    // Bending capacities on both sides, probed at 1 % of the squash load:
    // they only set the directions of the rays. A side whose probe finds no
    // capacity to speak of (a section without steel carries next to no
    // moment with so little axial force) borrows the other side's, or half
    // the section's moment scale, so that its rays still sweep the curve.
    const double scale = 0.5 * std::hypot(solver.fibers.momentScaleX() * s, solver.fibers.momentScaleY() * c) / 1e12;
    double probe[2] = {0, 0};
    bool probed[2] = {false, false};
    forEachSolve(2, solver.state, feedback.part(0, n + 1), [&](int i, SolverState& own) {
        probe[i] = i == 0 ? solverFor(own).loadFraction(0.01 * r.NMAX, 1000000 * s, 1000000 * c)
                          : solverFor(own).loadFraction(0.01 * r.NMAX, 1000000 * s2, 1000000 * c2);
        probed[i] = own.converged && probe[i] > 1e-3 * scale;
    });
    for (int i = 0; i < 2; ++i)
        if (!probed[i])
            probe[i] = probed[1 - i] ? probe[1 - i] : scale;
    const double Mx0 = 1000000 * s * probe[0], My0 = 1000000 * c * probe[0];
    const double Mx0b = 1000000 * s2 * probe[1], My0b = 1000000 * c2 * probe[1];

    // Points 2 … n + 1 on the angle side and n + 2 … 2n + 1 on the opposite
    // side, from pure compression back down. Each side is one chain, solved
    // in the order of k, every point starting from the plane of the one
    // before it (the first cold): neighbours on a curve have neighbouring
    // planes, so a point takes a few passes instead of a dozen. A side whose
    // probe found no bending capacity is solved cold: its states lie near
    // the vertices of the surface, where neighbouring rays need not have
    // neighbouring planes. A chain runs
    // the same way on whichever thread takes it, so the curve is the same
    // bits for any number of threads.
    const FeedbackSpan sides(feedback.feedback, feedback.part(1, n + 1).from, feedback.to);
    forEachSolve(2, solver.state, sides, [&](int side, SolverState& own) {
        const bool angleSide = side == 0;
        // The planes of the last two points, when both converged: the next
        // starts from the line through them, a step further along it.
        std::optional<Vec3> before;
        for (int k = 2 + side * n; k < 2 + (side + 1) * n; ++k) {
            sides.poll();
            const int i = angleSide ? k - 1 : 2 * n + 2 - k;
            const double t = static_cast<double>(i - 1) / (n - 1);
            const double P = r.NMIN + t * (r.NMAX - r.NMIN);
            const double mx = (angleSide ? Mx0 : Mx0b) * (1 - t), my = (angleSide ? My0 : My0b) * (1 - t);
            const bool chained = k > 2 + side * n && own.converged && probed[side];
            if (chained) {
                Vec3 start = own.fiberPlane;
                if (before)
                    for (int j = 1; j <= 3; ++j)
                        start[j] = 2 * own.fiberPlane[j] - (*before)[j];
                own.warmStart = start;
            }
            const Vec3 last = own.fiberPlane;
            const double l = solverFor(own).loadFraction(P, mx, my);
            own.warmStart.reset();
            before = chained && own.converged ? std::optional<Vec3>(last) : std::nullopt;
            store(k, l * P, l * mx, l * my, angleSide ? 1 : -1, own.converged);
            r.PM_PLANE[static_cast<std::size_t>(k)] = own.fiberPlane;
        }
    });

    // The tension end closes the polygon as point 1 and again as point
    // 2n + 2: where the axial axis leaves the resistance in tension, which
    // every cut through that axis shares. For steel that carries no moment
    // about the reference point it is the tension capacity itself (every
    // steel fiber yielded); otherwise the vertex lies off the axis, out of
    // the curve's plane, and the axis leaves at less tension with no moment.
    if (!(r.NMIN < 0)) {
        // Without steel the section carries no tension: the curve closes at
        // the origin.
        store(1, 0, 0, 0, 1, true);
        store(2 * n + 2, 0, 0, 0, 1, true);
        r.PM_PLANE[1] = r.PM_PLANE[static_cast<std::size_t>(2 * n + 2)] = Vec3{};
    } else {
        SolverState own;
        const double l = solverFor(own).loadFraction(r.NMIN, 0, 0);
        solver.state.counts += own.counts;
        const bool vertex = own.converged && solver.fibers.isTensionEnd(own.fiberPlane);
        const double P = vertex ? r.NMIN : l * r.NMIN;
        store(1, P, 0, 0, 1, own.converged);
        store(2 * n + 2, P, 0, 0, 1, own.converged);
        r.PM_PLANE[1] = r.PM_PLANE[static_cast<std::size_t>(2 * n + 2)] = own.fiberPlane;
    }
    r.PM_ANG = ANG;
    r.PM_LIMIT = solver.fibers.limitStrain();

    takePmCurve(results, r);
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
    to.PM_LIMIT = from.PM_LIMIT;
    to.PM_OK = std::move(from.PM_OK);
    to.PM_PLANE = std::move(from.PM_PLANE);
}

double pmRunAngle(PmDirection direction, std::string_view angleText)
{
    switch (direction) {
    case PmDirection::My:
        return 0;
    case PmDirection::Mx:
        return 90;
    case PmDirection::Angle:
        break;
    }
    return StrToFloat(angleText);
}

SolveCounts runPmAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state, double ANG,
                          const AnalysisFeedback* feedback)
{
    const SolveCounts before = state.counts;
    const auto packed = packedFibers(model);
    const FiberSection& fibers = *packed;
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    RUN_PM_CURVE_ANALYSIS(model, solver, model.PM_STEPS, results, ANG, feedback);
    solver.writeBack(model);
    return state.counts - before;
}

}  // namespace velt
