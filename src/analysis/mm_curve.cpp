/*
 * Traces the closed curve of limiting biaxial moments that a section can carry at one fixed axial
 * force. The command entry parses the force, packs the fibers and checks the range before the
 * contour run starts. That run then picks one of two methods, depending on whether the moment
 * origin lies inside the contour: chained solves along the directions, or independent line
 * searches that can return two crossings. Both fill local arrays indexed by direction, which move
 * into the results once the solving is over.
 */
#include "analysis/mm_curve.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "analysis/limit_plane_search.h"
#include "analysis/parallel_solves.h"
#include "analysis/pm_curve.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

// The product is formed in integers before the one division, so directions that are whole degrees
// come out exact: i = 9 of 36 gives 3240 / 36 = 90.
double mmDirectionAngle(int i, int MM_STEPS) { return static_cast<double>(i * 360) / MM_STEPS; }

bool mmContourEnclosesOrigin(const SectionSolver& solver, double P)
{
    // The axial axis leaves the surface at λ times the squash load and at λ
    // times the tension capacity; between them the origin of every slice
    // lies inside.
    SolverState own;
    // Solving on a private state leaves the caller's plane and convergence flag untouched; only
    // the counts are added back at the end.
    const SectionSolver s{solver.fibers, own, solver.type};
    const double squash = solver.fibers.squashLoad() / 1000, tension = solver.fibers.tensionCapacity()[1] / 1000;
    bool inside = true;
    const double lc = s.loadFraction(squash, 0, 0);
    // With a squash load of 5000 kN and λ = 0.9 the axis leaves at 4500 kN, so P = 4600 is
    // outside, as is P = 4500 itself. A solve that did not converge leaves the answer at true.
    if (own.converged && !(P < lc * squash))
        inside = false;
    if (inside && tension < 0) {
        const double lt = s.loadFraction(tension, 0, 0);
        if (own.converged && !(P > lt * tension))
            inside = false;
    }
    solver.state.counts += own.counts;
    return inside;
}

void RUN_MM_CURVE_ANALYSIS(const SectionSolver& solver, int MM_STEPS, AnalysisResults& results, double AXIAL_FORCE,
                           const FeedbackSpan& feedback)
{
    const int m = MM_STEPS;
    // Must come before the array size and the angles are computed, since both rely on a valid step
    // count.
    checkMmSteps(m);
    const double P = AXIAL_FORCE;
    const std::size_t size = static_cast<std::size_t>(m) + 1;
    std::vector<double> mx(size, 0), my(size, 0), nearMx(size, 0), nearMy(size, 0);
    // Flags are char because tasks write neighbouring elements at the same time; vector<bool>
    // would pack them into shared words and make that a data race.
    std::vector<char> ok(size, 0), nearOk(size, 0);
    std::vector<Vec3> planes(size, Vec3{});
    // Beyond the squash load or the tension capacity no state carries P.
    const bool reachable = P * 1000 < solver.fibers.squashLoad() && P * 1000 > solver.fibers.tensionCapacity()[1];
    // An unreachable force counts as enclosing, so neither branch below runs and the zeros and
    // cleared flags stand.
    const bool encloses = !reachable || mmContourEnclosesOrigin(solver, P);
    if (reachable && encloses) {
        // Two chains, each half of the directions in order, every point
        // started from the line through the planes of the two before it (the
        // first from the lumped section): neighbouring directions have
        // neighbouring planes. A chain runs the same way on whichever thread
        // takes it.
        forEachSolve(2, solver.state, feedback, [&](int half, SolverState& own) {
            // For m = 36 the chains cover 0 to 18 and 19 to 36, so no index is written twice.
            const int from = half == 0 ? 0 : m / 2 + 1, to = half == 0 ? m / 2 : m;
            std::optional<Vec3> before;
            for (int i = from; i <= to; ++i) {
                feedback.poll();
                const double theta = mmDirectionAngle(i, m) * std::numbers::pi / 180;
                const std::size_t k = static_cast<std::size_t>(i);
                const bool chained = i > from && own.converged;
                // Copied before the solve, which replaces own.fiberPlane.
                const Vec3 last = own.fiberPlane;
                if (chained) {
                    Vec3 start = last;
                    if (before)
                        for (int j = 1; j <= 3; ++j)
                            start[j] = 2 * last[j] - (*before)[j];
                    own.warmStart = start;
                }
                double NN = P, MX = 0, MY = 0;
                const bool converged = CALC_PMM_POINT(SectionSolver{solver.fibers, own, solver.type}, std::sin(theta),
                                                      std::cos(theta), NN, MX, MY);
                // Cleared so that a following point that is not chained cannot inherit this start.
                own.warmStart.reset();
                // Extrapolation needs two consecutive converged planes; after a failure the next
                // point starts afresh and the one after it from a single plane.
                before = chained && converged ? std::optional<Vec3>(last) : std::nullopt;
                mx[k] = MX;
                my[k] = MY;
                ok[k] = converged ? 1 : 0;
                planes[k] = own.fiberPlane;
            }
        });
    } else if (reachable) {
        forEachSolve(m + 1, solver.state, feedback, [&](int i, SolverState& own) {
            const double theta = mmDirectionAngle(i, m) * std::numbers::pi / 180;
            const std::size_t k = static_cast<std::size_t>(i);
            // Off the contour the direction meets it twice (the far crossing
            // is the point, the near one closes the contour) or not at all.
            ++own.counts.solves;
            const std::vector<FoundPlane> found =
                limitStatesOnLine(solver.fibers, limitRuleOf(solver.type), solver.fibers.limitStrain(),
                                  vec3(P * 1000, 0, 0), vec3(0, std::sin(theta) * 1e6, std::cos(theta) * 1e6),
                                  own.counts.passes);
            // The point keeps its zero moments and cleared flag.
            if (found.empty())
                return;
            // The line's direction is 1 kNm expressed in N·mm, so mu is already in kNm.
            mx[k] = std::sin(theta) * found.back().mu;
            my[k] = std::cos(theta) * found.back().mu;
            ok[k] = 1;
            planes[k] = found.back().plane;
            if (found.size() > 1) {
                nearMx[k] = std::sin(theta) * found.front().mu;
                nearMy[k] = std::cos(theta) * found.front().mu;
                nearOk[k] = 1;
            }
        });
    }
    // Results are touched only from here on, so an exception during the solves leaves the earlier
    // contour whole.
    results.MM_MX = std::move(mx);
    results.MM_MY = std::move(my);
    results.MM_OK = std::move(ok);
    results.MM_PLANE = std::move(planes);
    results.MM_NEAR_MX = std::move(nearMx);
    results.MM_NEAR_MY = std::move(nearMy);
    results.MM_NEAR_OK = std::move(nearOk);
    results.MM_ENCLOSES = encloses;
    results.MM_AXIAL = P;
    results.MM_LIMIT = solver.fibers.limitStrain();
}

// Has to cover each field the contour run sets, or `to` would mix two contours; the vectors of
// `from` are given up.
void takeMmCurve(AnalysisResults& to, AnalysisResults& from)
{
    to.MM_MX = std::move(from.MM_MX);
    to.MM_MY = std::move(from.MM_MY);
    to.MM_OK = std::move(from.MM_OK);
    to.MM_PLANE = std::move(from.MM_PLANE);
    to.MM_NEAR_MX = std::move(from.MM_NEAR_MX);
    to.MM_NEAR_MY = std::move(from.MM_NEAR_MY);
    to.MM_NEAR_OK = std::move(from.MM_NEAR_OK);
    to.MM_ENCLOSES = from.MM_ENCLOSES;
    to.MM_AXIAL = from.MM_AXIAL;
    to.MM_LIMIT = from.MM_LIMIT;
}

SolveCounts runMmAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state,
                          std::string_view axialForceText, const AnalysisFeedback* feedback)
{
    const double P = StrToFloat(axialForceText);
    const SolveCounts before = state.counts;
    const auto packed = packedFibers(model);
    const FiberSection& fibers = *packed;
    checkAxialForceRange(fibers, P);
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    RUN_MM_CURVE_ANALYSIS(solver, model.MM_STEPS, results, P, feedback);
    // Reached only when the run did not throw.
    solver.writeBack(model);
    return state.counts - before;
}

}  // namespace velt
