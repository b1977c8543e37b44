/*
 * Turns a computed moment-curvature curve into a first yield point and an elasto-plastic line.
 * idealiseMphi refuses curves with gaps or without steel, lists the remaining states in order of
 * control strain, and searches between the first state at or past yield and the one before it for
 * the strain where the largest yield ratio is 1. That point joins the curve, and its secant slope
 * goes to equalAreaLine. The solves run on the caller's solver state, which is put back, apart
 * from its counts, before the result is built.
 */
#include "analysis/mphi_idealisation.h"

#include <cmath>
#include <string>

#include "analysis/bracketed_root.h"
#include "analysis/material_laws.h"

namespace velt {

YieldRatio largestYieldRatio(const SectionModel& model, const Vec3& plane)
{
    YieldRatio best;
    int i = 0;
    for (const TFIB& f : model.FIBS) {
        ++i;
        // The negated comparison also drops a NaN yield stress, and keeps the division below away
        // from zero.
        if ((f.TY != FIB_STEEL && f.TY != FIB_REBAR) || !(f.FY1 > 0))
            continue;
        const double eps = plane[1] + plane[2] * f.X + plane[3] * f.Y;
        const double ratio = std::fabs(eps) / (f.FY1 / STEEL_LAW_ES);
        // The first eligible fiber is taken even at ratio 0, so fiber stays 0 only when there is
        // none; on a tie the earlier fiber stays.
        if (best.fiber == 0 || ratio > best.ratio)
            best = {ratio, i};
    }
    return best;
}

bool equalAreaLine(const std::vector<double>& phi, const std::vector<double>& M, double k, double& Mn, double& phiY)
{
    // Mn and phiY are left untouched on this and the next two refusals. A NaN slope fails here as
    // well.
    if (phi.size() < 2 || phi.size() != M.size() || phi[0] != 0 || M[0] != 0 || !(k > 0))
        return false;
    double area = 0;
    for (std::size_t i = 1; i < phi.size(); ++i) {
        if (!(phi[i] > phi[i - 1]))
            return false;
        area += (phi[i] - phi[i - 1]) * (M[i] + M[i - 1]) / 2;
    }
    const double phiU = phi.back();
    // Equating k·φy·φu − k·φy²/2 with the area gives a quadratic in φy. For phi {0, 1, 3}, M {0,
    // 10, 12} and k = 10 the area is 5 + 22 = 27, disc is 9 − 5.4 = 3.6, Mn is about 11.03 and φy
    // about 1.103.
    const double disc = phiU * phiU - 2 * area / k;
    if (!(disc >= 0))
        return false;
    Mn = k * (phiU - std::sqrt(disc));
    phiY = Mn / k;
    // A curve with no area gives Mn = 0 and is refused, so a caller may divide by phiY after true.
    return Mn > 0;
}

namespace {

MphiIdealisation refused(std::string reason)
{
    MphiIdealisation r;
    r.reason = std::move(reason);
    return r;
}

double directionOf(const Vec3& plane) { return std::atan2(plane[3], plane[2]); }

}  // namespace

MphiIdealisation idealiseMphi(const SectionModel& model, const FiberSection& fibers, SolverState& state,
                              const MphiInput& input, const AnalysisResults& results)
{
    const int n = results.mphiLastIndex();
    if (n < 1)
        return refused("No moment-curvature curve has been computed.");
    const std::size_t last = static_cast<std::size_t>(n);
    if (results.MPHI_PLANE.size() != last + 1)
        return refused("The curve carries no planes of strain.");
    // Near the squash load the first steps' strains carry less than the axial
    // force: the curve starts at the first computed step. Any later step not
    // computed leaves a hole the area cannot be taken over.
    int firstOk = 1;
    while (firstOk <= n && !AnalysisResults::pointOk(results.MPHI_OK, firstOk))
        ++firstOk;
    if (firstOk > n)
        return refused("No step of the curve could be computed.");
    for (int i = firstOk; i <= n; ++i)
        if (!AnalysisResults::pointOk(results.MPHI_OK, i))
            return refused("Step " + std::to_string(i) +
                           " of the curve could not be computed: the curve is not idealised.");
    // The zero plane strains nothing, but the call still returns a fiber number if any fiber can
    // yield.
    if (largestYieldRatio(model, Vec3{}).fiber == 0)
        return refused("The section has no steel or bar: there is no first yield.");

    // The same index picks the moment from the section forces and the matching curvature from the
    // plane.
    const int momentAt = input.axis == MphiAxis::AboutX ? 3 : 2;
    const double momentScale = input.axis == MphiAxis::AboutX ? fibers.momentScaleY() : fibers.momentScaleX();
    const double P = input.P * 1000;
    const double step = input.epsMax / n;
    struct Point {
        double x = 0, f = 0;  // largest control strain, yield ratio − 1
        std::optional<MphiState> s;
        int fiber = 0;
    };
    // f is negative below yield and zero at it, which makes it the function whose root is sought.
    auto pointOf = [&](double eps, const MphiState& st) {
        const YieldRatio y = largestYieldRatio(model, st.plane);
        return Point{eps, y.ratio - 1, st, y.fiber};
    };
    // The forces are integrated again from the stored plane, so no solve is spent on a computed
    // step.
    auto stepPoint = [&](int i) {
        const Vec3& plane = results.MPHI_PLANE[static_cast<std::size_t>(i)];
        return pointOf(step * i, MphiState{plane, fibers.sectionForces(plane), directionOf(plane)});
    };
    // Each return after the first solve must call restore, or the caller would be left with the
    // plane of a trial state.
    const SolverState kept = state;
    auto restore = [&] {
        const SolveCounts counts = state.counts;
        state = kept;
        state.counts = counts;
    };

    // The states of the curve in order of strain, the first at no curvature.
    std::vector<Point> pts;
    if (firstOk == 1) {
        pts.push_back(Point{0, -1, std::nullopt, 0});  // the origin: no state solved, nothing yielded
    } else {
        // The uniform strain that carries the axial force, then states
        // between it and the first computed step as closely spaced as the
        // steps.
        const Point first = stepPoint(firstOk);
        // Bisection on the uniform strain: lo carries less than P, hi is taken to carry at least
        // P, and hi is the one used afterwards.
        double lo = 0, hi = first.x;
        for (int k = 0; k < 100; ++k) {
            const double mid = (lo + hi) / 2;
            (fibers.sectionForces(vec3(mid, 0, 0))[1] < P ? lo : hi) = mid;
        }
        const Vec3 uniform = vec3(hi, 0, 0);
        const Vec3 forces = fibers.sectionForces(uniform);
        // The curve has to start at no moment; a uniform strain that already bends the section
        // about the axis cannot stand for its origin.
        if (std::fabs(forces[momentAt]) > SOLVER_TOLERANCE * momentScale)
            return refused("The steps below step " + std::to_string(firstOk) +
                           " carry no state, and the axial force alone bends the section about the axis: the curve "
                           "is not idealised.");
        pts.push_back(pointOf(hi, MphiState{uniform, forces, first.s->psi}));
        for (int k = 1; k < firstOk; ++k) {
            // With firstOk = 3, hi = 0.0002 and first.x = 0.0008, the states are solved at 0.0004
            // and 0.0006.
            const double eps = hi + (first.x - hi) * k / firstOk;
            const std::optional<MphiState> st = solveMphiState(fibers, state, input, first.s->psi, eps);
            if (!st) {
                restore();
                return refused("A state below the first computed step could not be solved: the curve is not "
                               "idealised.");
            }
            pts.push_back(pointOf(eps, *st));
        }
    }
    for (int i = firstOk; i <= n; ++i)
        pts.push_back(stepPoint(i));

    if (pts[0].f >= 0) {
        restore();
        return refused("The steel has yielded under the axial force alone: there is no first yield in bending.");
    }
    // The scan starts at 1, so 0 is free to mean that nothing yields, and pts[above - 1] always
    // exists.
    std::size_t above = 0;
    for (std::size_t i = 1; i < pts.size() && above == 0; ++i)
        if (pts[i].f >= 0)
            above = i;
    if (above == 0) {
        restore();
        return refused("No steel or bar reaches its yield strain up to the last step: there is no first yield.");
    }
    // Only the origin has no state. Without one there is no direction to start the search from and
    // no lower end to bracket it.
    if (!pts[above - 1].s) {
        restore();
        return refused("The steel has yielded already at the first step: run the curve with more steps to "
                       "find the first yield.");
    }

    const Point& lo = pts[above - 1];
    const Point& hi = pts[above];
    const double psiFrom = lo.s->psi;
    bool lost = false;
    auto at = [&](double eps) {
        Point p{eps};
        p.s = solveMphiState(fibers, state, input, psiFrom, eps);
        if (!p.s) {
            // Between two computed states every strain has one; should one
            // not settle, keep the bracket and say so below.
            lost = true;
            // A value of −1 counts as below yield, so the search can go on, but the lost flag
            // still refuses the result at the end.
            p.f = -1;
            return p;
        }
        return pointOf(eps, *p.s);
    };
    constexpr double kYieldTolerance = 1e-5;
    const Point root =
        illinois(at, lo, hi, 200, [&](const Point& p) { return p.s && std::fabs(p.f) <= kYieldTolerance; });
    restore();
    if (lost || !root.s || std::fabs(root.f) > kYieldTolerance)
        return refused("The state at first yield could not be solved: the curve is not idealised.");

    MphiIdealisation r;
    r.yieldFiber = root.fiber;
    const TFIB& f = model.FIBS[root.fiber];
    r.yieldBar = f.TY == FIB_REBAR;
    // Compression is positive here, so a negative strain at the fiber means it yields in tension.
    r.yieldTension = root.s->plane[1] + root.s->plane[2] * f.X + root.s->plane[3] * f.Y < 0;
    r.yieldControlStrain = root.x;
    // Forces are in N and mm: the division gives kNm, and the factor 1000 below turns 1/mm into
    // 1/m. Absolute values let curves bent either way go through equalAreaLine.
    r.firstYieldM = std::fabs(root.s->forces[momentAt]) / 1000000;
    r.firstYieldPhi = std::fabs(root.s->plane[momentAt]) * 1000;

    // The curve as integrated: from the origin (no curvature), with first
    // yield among its states.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Placing the yield point just before pts[above] keeps the curvatures in the increasing
        // order equalAreaLine demands.
        if (i == above) {
            r.curvePhi.push_back(r.firstYieldPhi);
            r.curveM.push_back(r.firstYieldM);
        }
        // Point 0 is written as exact zeros because equalAreaLine tests for them: a uniform strain
        // may leave a small moment within tolerance, and the plain origin has no state to read.
        const bool origin = i == 0;
        r.curvePhi.push_back(origin ? 0 : std::fabs(pts[i].s->plane[momentAt]) * 1000);
        r.curveM.push_back(origin ? 0 : std::fabs(pts[i].s->forces[momentAt]) / 1000000);
    }
    r.phiU = r.curvePhi.back();
    r.Mu = r.curveM.back();
    // The curvature is tested first, so the slope is never divided by zero.
    if (!(r.firstYieldPhi > 0) || !equalAreaLine(r.curvePhi, r.curveM, r.firstYieldM / r.firstYieldPhi, r.Mn, r.phiY))
        return refused("The curve rises above the line from the origin through first yield (the first yield "
                       "comes early on the curve): no elasto-plastic line of equal area runs through it.");
    r.ductility = r.phiU / r.phiY;
    r.valid = true;
    return r;
}

}  // namespace velt
