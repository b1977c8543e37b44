#include "analysis/mphi_curve.h"

#include <cmath>
#include <optional>
#include <string>

#include "analysis/bracketed_root.h"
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

namespace {

struct CurvatureStep {
    Vec3 plane{}, forces{};
};

// The state of a step: the plane whose largest control strain is `eps`,
// curved about the axis normal to (ux, uy) with the compression towards it,
// ε = eps − κ·(u_max − u) with u = ux·X + uy·Y, that carries the axial force
// P (N). Along κ every strain falls, so the axial force falls too, from that
// of uniform compression at eps (κ = 0) towards the tension capacity: a
// bracketed search in κ finds it. Nothing when P lies outside that range.
std::optional<CurvatureStep> curvatureStep(const FiberSection& fs, SolverState& st, double ux, double uy, double eps,
                                           double P)
{
    ++st.counts.solves;
    st.converged = false;
    const StrainExtremes u = fs.controlExtremes(vec3(0, ux, uy), true);
    const double depth = u.max - u.min;
    struct Point {
        double x = 0, f = 0;  // κ and N − P
        Vec3 plane{}, forces{};
    };
    auto at = [&](double kappa) {
        ++st.counts.passes;
        Point p{kappa};
        p.plane = vec3(eps - kappa * u.max, kappa * ux, kappa * uy);
        p.forces = fs.sectionForces(p.plane);
        p.f = p.forces[1] - P;
        return p;
    };
    const Point flat = at(0);
    if (!(flat.f > 0))
        return std::nullopt;
    // Widening until the axial force falls below P; forty doublings take
    // every fiber below the top far past yield.
    Point curved = at(eps / depth);
    for (int k = 0; curved.f > 0 && k < 40; ++k)
        curved = at(curved.x * 2);
    if (curved.f > 0)
        return std::nullopt;
    const double tolerance = 0.1 * SOLVER_TOLERANCE * fs.axialScale();
    const Point root = illinois(at, flat, curved, 200, [&](const Point& p) { return std::fabs(p.f) <= tolerance; });
    st.fiberPlane = st.controlPlane = st.ABC = root.plane;
    st.SS = root.forces;
    st.solved = true;
    if (std::fabs(root.f) > tolerance) {
        ++st.counts.unconverged;
        return std::nullopt;
    }
    st.converged = true;
    return CurvatureStep{root.plane, root.forces};
}

}  // namespace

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
    // The moment angle of the bending direction (Mx = M·sin, My = M·cos):
    // towards the compressed side.
    const double SANG = aboutX ? (input.negative ? 180 : 0) : (input.negative ? -90 : 90);
    const double depth = aboutX ? zone.FIB_ZONE_HEIGHT : zone.FIB_ZONE_WIDTH;
    const double cx = aboutX ? 0 : 1, cy = aboutX ? 1 : 0;
    if (!(depth > 0))
        throw AnalysisError("The control points have no extent in the bending direction: no curvature can be "
                            "taken.");

    const std::size_t size = static_cast<std::size_t>(nstep) + 1;
    std::vector<double> M(size, 0), PHI(size, 0);
    std::vector<char> ok(size, 1);
    std::vector<Vec3> planes(size, Vec3{});
    const double P = input.P * 1000;
    forEachSolve(nstep, state, feedback, [&](int index, SolverState& own) {
        const int i = index + 1;
        const std::size_t k = static_cast<std::size_t>(i);
        const std::optional<CurvatureStep> step =
            curvatureStep(fibers, own, cx * sign, cy * sign, i * input.epsMax / nstep, P);
        if (!step) {
            ok[k] = 0;
            return;
        }
        planes[k] = step->plane;
        const StrainExtremes e = fibers.controlExtremes(step->plane, true);
        M[k] = std::fabs(step->forces[2] * cx + step->forces[3] * cy) / 1000000;
        PHI[k] = std::fabs(e.min - e.max) / (depth / 1000);
    });
    results.MPHI_M = std::move(M);
    results.MPHI_PHI = std::move(PHI);
    results.MPHI_OK = std::move(ok);
    results.MPHI_PLANE = std::move(planes);
    results.MPHI_SANG = SANG;
    results.FIB_ZONE_WIDTH = zone.FIB_ZONE_WIDTH;
    results.FIB_ZONE_HEIGHT = zone.FIB_ZONE_HEIGHT;
}

void takeMphiCurve(AnalysisResults& to, AnalysisResults& from)
{
    to.MPHI_M = std::move(from.MPHI_M);
    to.MPHI_PHI = std::move(from.MPHI_PHI);
    to.MPHI_OK = std::move(from.MPHI_OK);
    to.MPHI_PLANE = std::move(from.MPHI_PLANE);
    to.MPHI_SANG = from.MPHI_SANG;
    to.FIB_ZONE_WIDTH = from.FIB_ZONE_WIDTH;
    to.FIB_ZONE_HEIGHT = from.FIB_ZONE_HEIGHT;
}

SolveCounts runMphiAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state,
                            const MphiInput& input, const AnalysisFeedback* feedback)
{
    const SolveCounts before = state.counts;
    const FiberSection fibers(model);
    if (!std::isfinite(input.P))
        throw AnalysisError("The axial force is not a finite number.");
    checkAxialForceRange(fibers, input.P);
    RUN_MPHI_ANALYSIS(model, fibers, state, input, results, feedback);
    writeBackFiberState(model, fibers, state);
    return state.counts - before;
}

}  // namespace velt
