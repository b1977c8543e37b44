#include "analysis/mphi_curve.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "analysis/bracketed_root.h"
#include "analysis/mphi_idealisation.h"
#include "analysis/parallel_solves.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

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

using CurvatureStep = MphiState;

// The plane whose largest control strain is `eps`, curved with the
// compression towards u = X·cos ψ + Y·sin ψ, ε = eps − κ·(u_max − u), that
// carries the axial force P (N). Along κ every strain falls, so the axial
// force falls too, from that of uniform compression at eps (κ = 0) towards
// the tension capacity: a bracketed search in κ finds it. Nothing when P lies
// outside that range or the search does not meet the tolerance.
std::optional<CurvatureStep> curvatureAt(const FiberSection& fs, SolverState& st, double psi, double eps, double P,
                                         double hint)
{
    const double ux = std::cos(psi), uy = std::sin(psi);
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
    if (!(depth > 0))
        return std::nullopt;
    const double tolerance = 0.1 * SOLVER_TOLERANCE * fs.axialScale();
    std::optional<Point> flat, curved;
    if (hint > 0 && std::isfinite(hint)) {
        // A bracket widened from the curvature the neighbouring step
        // predicts, a fifth either way at first: a narrow bracket takes a
        // few passes where the whole range from κ = 0 takes a score.
        const Point guess = at(hint);
        if (std::fabs(guess.f) <= tolerance)
            return CurvatureStep{guess.plane, guess.forces, psi};
        if (guess.f > 0) {
            flat = guess;
            Point next = at(hint * 1.2);
            for (int k = 0; next.f > 0 && k < 40; ++k) {
                flat = next;
                next = at(next.x * 2);
            }
            if (next.f > 0)
                return std::nullopt;
            curved = next;
        } else {
            curved = guess;
            Point next = at(hint / 1.2);
            for (int k = 0; !(next.f > 0) && k < 8; ++k) {
                curved = next;
                next = at(next.x / 4);
            }
            if (!(next.f > 0))
                next = at(0);
            if (!(next.f > 0))
                return std::nullopt;
            flat = next;
        }
    } else {
        flat = at(0);
        if (!(flat->f > 0))
            return std::nullopt;
        // Widening until the axial force falls below P; forty doublings take
        // every fiber below the top far past yield.
        curved = at(eps / depth);
        for (int k = 0; curved->f > 0 && k < 40; ++k)
            curved = at(curved->x * 2);
        if (curved->f > 0)
            return std::nullopt;
    }
    const Point root = illinois(at, *flat, *curved, 200, [&](const Point& p) { return std::fabs(p.f) <= tolerance; });
    if (std::fabs(root.f) > tolerance)
        return std::nullopt;
    return CurvatureStep{root.plane, root.forces, psi};
}

// Where every fiber has yielded the forces hardly change with the neutral
// axis's direction. A mesh of a section symmetric about the axis is
// symmetric only to its triangles, and that difference alone — a
// ten-thousandth of the moment about the other axis — would then turn the
// neutral axis by many degrees and the curvature with it. So a step keeps the
// previous direction when its moment already points within a thousandth of a
// radian (0.06°) of the axis and the nearest direction free of the cross
// moment lies more than a degree away.
constexpr double kMomentDirectionTolerance = 1e-3;
constexpr double kFlatTurn = 0.02;

// The state of a step: the plane of curvatureAt whose moment lies along the
// bending axis — no moment about the other axis (`crossAt`: 2 for MX, 3 for
// MY) within the solver's tolerance — the neutral axis turned from `psiFrom`
// as far as that needs. Where many directions carry nearly the same forces
// (every fiber yielded) the one nearest `psiFrom` (the previous step's) is
// taken, so the curve never jumps to an arbitrary tilt: the search widens
// from there and stops at the first change of sign of the cross moment, and
// keeps `psiFrom` itself in the flat case above. Nothing when no direction
// within a quarter turn carries the force without a cross moment.
std::optional<CurvatureStep> stepAlongAxis(const FiberSection& fs, SolverState& st, int crossAt, double psiFrom,
                                           double eps, double P, double kappaHint)
{
    ++st.counts.solves;
    st.converged = false;
    const double tolerance = SOLVER_TOLERANCE * (crossAt == 2 ? fs.momentScaleX() : fs.momentScaleY());
    const int momentAt = crossAt == 2 ? 3 : 2;
    struct Point {
        double x = 0, f = 0;  // ψ and the cross moment
        std::optional<CurvatureStep> step;
    };
    auto at = [&](double psi) {
        Point p{psi};
        p.step = curvatureAt(fs, st, psi, eps, P, kappaHint);
        p.f = p.step ? p.step->forces[crossAt] : 0;
        return p;
    };
    auto keep = [&](const Point& p) -> std::optional<CurvatureStep> {
        st.fiberPlane = st.controlPlane = st.ABC = p.step->plane;
        st.SS = p.step->forces;
        st.solved = st.converged = true;
        return p.step;
    };
    auto fail = [&]() -> std::optional<CurvatureStep> {
        ++st.counts.unconverged;
        return std::nullopt;
    };
    const Point start = at(psiFrom);
    if (!start.step)
        return fail();
    if (std::fabs(start.f) <= tolerance)
        return keep(start);
    const bool nearlyAlong = std::fabs(start.f) <= kMomentDirectionTolerance * std::fabs(start.step->forces[momentAt]);
    constexpr double kQuarter = std::numbers::pi / 2;
    for (double turn = 0.01; turn <= kQuarter; turn *= 2) {
        if (nearlyAlong && turn > kFlatTurn)
            return keep(start);
        for (const double sense : {1.0, -1.0}) {
            const Point other = at(psiFrom + sense * std::min(turn, kQuarter));
            if (other.step && (other.f < 0) != (start.f < 0)) {
                const Point root = illinois(
                    [&](double psi) {
                        Point p = at(psi);
                        // A direction that carries no state cannot lie between
                        // two that do with a monotonic law; keep the bracket.
                        if (!p.step)
                            p.f = start.f;
                        return p;
                    },
                    start, other, 100, [&](const Point& p) { return p.step && std::fabs(p.f) <= tolerance; });
                if (root.step && std::fabs(root.f) <= tolerance)
                    return keep(root);
                return nearlyAlong ? keep(start) : fail();
            }
        }
    }
    return nearlyAlong ? keep(start) : fail();
}

}  // namespace

double mphiStartDirection(const MphiInput& input)
{
    // About X the moment is MY (lever arm Y), the compression towards +Y
    // for a positive moment, and MX must vanish; about Y the other way round.
    if (input.axis == MphiAxis::AboutX)
        return input.negative ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    return input.negative ? std::numbers::pi : 0.0;
}

std::optional<MphiState> solveMphiState(const FiberSection& fibers, SolverState& state, const MphiInput& input,
                                        double psiFrom, double eps)
{
    return stepAlongAxis(fibers, state, input.axis == MphiAxis::AboutX ? 2 : 3, psiFrom, eps, input.P * 1000, 0);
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
    const bool aboutX = input.axis == MphiAxis::AboutX;
    // The moment angle of the bending direction (Mx = M·sin, My = M·cos):
    // towards the compressed side.
    const double SANG = aboutX ? (input.negative ? 180 : 0) : (input.negative ? -90 : 90);
    const double depth = aboutX ? zone.FIB_ZONE_HEIGHT : zone.FIB_ZONE_WIDTH;
    if (!(depth > 0))
        throw AnalysisError("The control points have no extent in the bending direction: no curvature can be "
                            "taken.");

    const std::size_t size = static_cast<std::size_t>(nstep) + 1;
    std::vector<double> M(size, 0), PHI(size, 0), NA(size, 0);
    std::vector<char> ok(size, 1);
    std::vector<Vec3> planes(size, Vec3{});
    const double P = input.P * 1000;
    const double nominal = mphiStartDirection(input);
    const int momentAt = aboutX ? 3 : 2, crossAt = aboutX ? 2 : 3;
    // One chain of steps, each started from the direction of the step before
    // it: a step depends on its predecessor, so the curve runs in order.
    // Each step's curvature is searched first near the last one's, scaled
    // by the ratio of their largest strains.
    double psi = nominal;
    double kappa = 0, kappaEps = 0;
    for (int i = 1; i <= nstep; ++i) {
        feedback.poll();
        const std::size_t k = static_cast<std::size_t>(i);
        const double eps = i * input.epsMax / nstep;
        const std::optional<CurvatureStep> step =
            stepAlongAxis(fibers, state, crossAt, psi, eps, P, kappaEps > 0 ? kappa * eps / kappaEps : 0);
        feedback.progress(static_cast<double>(i) / nstep);
        if (!step) {
            ok[k] = 0;
            continue;
        }
        psi = step->psi;
        kappa = std::hypot(step->plane[2], step->plane[3]);
        kappaEps = eps;
        planes[k] = step->plane;
        M[k] = std::fabs(step->forces[momentAt]) / 1000000;
        // The curvature about the bending axis: the strain gradient across it.
        PHI[k] = std::fabs(step->plane[momentAt]) * 1000;
        // The neutral axis runs normal to the gradient.
        NA[k] = std::remainder(step->psi * 180 / std::numbers::pi - 90, 360.0);
    }
    results.MPHI_M = std::move(M);
    results.MPHI_PHI = std::move(PHI);
    results.MPHI_NA = std::move(NA);
    results.MPHI_OK = std::move(ok);
    results.MPHI_PLANE = std::move(planes);
    results.MPHI_SANG = SANG;
    results.FIB_ZONE_WIDTH = zone.FIB_ZONE_WIDTH;
    results.FIB_ZONE_HEIGHT = zone.FIB_ZONE_HEIGHT;
}

std::optional<double> mphiSecantStiffness(const AnalysisResults& results, int i)
{
    if (i < 0 || i > results.mphiLastIndex() || static_cast<std::size_t>(i) >= results.MPHI_PHI.size() ||
        !AnalysisResults::pointOk(results.MPHI_OK, i))
        return std::nullopt;
    const double phi = results.MPHI_PHI[static_cast<std::size_t>(i)];
    if (!(phi > 0) || !std::isfinite(phi))
        return std::nullopt;
    return results.MPHI_M[static_cast<std::size_t>(i)] / phi;
}

void takeMphiCurve(AnalysisResults& to, AnalysisResults& from)
{
    to.MPHI_M = std::move(from.MPHI_M);
    to.MPHI_PHI = std::move(from.MPHI_PHI);
    to.MPHI_NA = std::move(from.MPHI_NA);
    to.MPHI_OK = std::move(from.MPHI_OK);
    to.MPHI_PLANE = std::move(from.MPHI_PLANE);
    to.MPHI_SANG = from.MPHI_SANG;
    to.FIB_ZONE_WIDTH = from.FIB_ZONE_WIDTH;
    to.FIB_ZONE_HEIGHT = from.FIB_ZONE_HEIGHT;
    to.MPHI_IDEAL = std::move(from.MPHI_IDEAL);
}

SolveCounts runMphiAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state, const MphiInput& input,
                            const AnalysisFeedback* feedback)
{
    const SolveCounts before = state.counts;
    const auto packed = packedFibers(model);
    const FiberSection& fibers = *packed;
    if (!std::isfinite(input.P))
        throw AnalysisError("The axial force is not a finite number.");
    checkAxialForceRange(fibers, input.P);
    RUN_MPHI_ANALYSIS(model, fibers, state, input, results, feedback);
    results.MPHI_IDEAL = idealiseMphi(model, fibers, state, input, results);
    writeBackFiberState(model, fibers, state);
    return state.counts - before;
}

}  // namespace velt
