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
        if ((f.TY != FIB_STEEL && f.TY != FIB_REBAR) || !(f.FY1 > 0))
            continue;
        const double eps = plane[1] + plane[2] * f.X + plane[3] * f.Y;
        const double ratio = std::fabs(eps) / (f.FY1 / STEEL_LAW_ES);
        if (best.fiber == 0 || ratio > best.ratio)
            best = {ratio, i};
    }
    return best;
}

bool equalAreaLine(const std::vector<double>& phi, const std::vector<double>& M, double k, double& Mn, double& phiY)
{
    if (phi.size() < 2 || phi.size() != M.size() || phi[0] != 0 || M[0] != 0 || !(k > 0))
        return false;
    double area = 0;
    for (std::size_t i = 1; i < phi.size(); ++i) {
        if (!(phi[i] > phi[i - 1]))
            return false;
        area += (phi[i] - phi[i - 1]) * (M[i] + M[i - 1]) / 2;
    }
    const double phiU = phi.back();
    const double disc = phiU * phiU - 2 * area / k;
    if (!(disc >= 0))
        return false;
    Mn = k * (phiU - std::sqrt(disc));
    phiY = Mn / k;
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
    for (int i = 1; i <= n; ++i)
        if (!AnalysisResults::pointOk(results.MPHI_OK, i))
            return refused("Step " + std::to_string(i) +
                           " of the curve could not be computed: the curve is not idealised.");
    const std::size_t last = static_cast<std::size_t>(n);
    if (results.MPHI_PLANE.size() != last + 1)
        return refused("The curve carries no planes of strain.");
    if (largestYieldRatio(model, Vec3{}).fiber == 0)
        return refused("The section has no steel or bar: there is no first yield.");
    int above = 0;
    for (int i = 1; i <= n && above == 0; ++i)
        if (largestYieldRatio(model, results.MPHI_PLANE[static_cast<std::size_t>(i)]).ratio >= 1)
            above = i;
    if (above == 0)
        return refused("No steel or bar reaches its yield strain up to the last step: there is no first yield.");
    if (above == 1)
        return refused("The steel has yielded already at the first step: run the curve with more steps to "
                       "find the first yield.");

    const int momentAt = input.axis == MphiAxis::AboutX ? 3 : 2;
    const Vec3 lowPlane = results.MPHI_PLANE[static_cast<std::size_t>(above - 1)];
    const double psiFrom = directionOf(lowPlane);
    const double step = input.epsMax / n;
    struct Point {
        double x = 0, f = 0;  // largest control strain, yield ratio − 1
        std::optional<MphiState> s;
        int fiber = 0;
    };
    const SolverState kept = state;
    bool lost = false;
    auto at = [&](double eps) {
        Point p{eps};
        p.s = solveMphiState(fibers, state, input, psiFrom, eps);
        if (!p.s) {
            // Between two computed steps every strain has a state; should one
            // not settle, keep the bracket and say so below.
            lost = true;
            p.f = -1;
            return p;
        }
        const YieldRatio y = largestYieldRatio(model, p.s->plane);
        p.f = y.ratio - 1;
        p.fiber = y.fiber;
        return p;
    };
    // The bracket's ends are the two steps as the curve found them.
    auto stepPoint = [&](int i) {
        const Vec3& plane = results.MPHI_PLANE[static_cast<std::size_t>(i)];
        const YieldRatio y = largestYieldRatio(model, plane);
        return Point{step * i, y.ratio - 1, MphiState{plane, fibers.sectionForces(plane), directionOf(plane)}, y.fiber};
    };
    const Point lo = stepPoint(above - 1);
    const Point hi = stepPoint(above);
    constexpr double kYieldTolerance = 1e-5;
    Point root;
    if (lo.s && hi.s && lo.f < 0 && hi.f >= 0)
        root = illinois(at, lo, hi, 200, [&](const Point& p) { return p.s && std::fabs(p.f) <= kYieldTolerance; });
    const SolveCounts counts = state.counts;
    state = kept;
    state.counts = counts;
    if (lost || !root.s || std::fabs(root.f) > kYieldTolerance)
        return refused("The state at first yield could not be solved: the curve is not idealised.");

    MphiIdealisation r;
    r.yieldFiber = root.fiber;
    const TFIB& f = model.FIBS[root.fiber];
    r.yieldBar = f.TY == FIB_REBAR;
    r.yieldTension = root.s->plane[1] + root.s->plane[2] * f.X + root.s->plane[3] * f.Y < 0;
    r.yieldControlStrain = root.x;
    r.firstYieldM = std::fabs(root.s->forces[momentAt]) / 1000000;
    r.firstYieldPhi = std::fabs(root.s->plane[momentAt]) * 1000;

    // The curve's points with first yield among them.
    std::vector<double> phi, M;
    for (int i = 0; i <= n; ++i) {
        if (i == above) {
            phi.push_back(r.firstYieldPhi);
            M.push_back(r.firstYieldM);
        }
        phi.push_back(results.MPHI_PHI[static_cast<std::size_t>(i)]);
        M.push_back(results.MPHI_M[static_cast<std::size_t>(i)]);
    }
    r.phiU = phi.back();
    r.Mu = M.back();
    if (!(r.firstYieldPhi > 0) ||
        !equalAreaLine(phi, M, r.firstYieldM / r.firstYieldPhi, r.Mn, r.phiY)) {
        MphiIdealisation none = refused("The curve has no elasto-plastic line of equal area through its first "
                                        "yield (it holds more area than the elastic line).");
        return none;
    }
    r.ductility = r.phiU / r.phiY;
    r.valid = true;
    return r;
}

}  // namespace velt
