#include "analysis/load_fraction_solver.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "analysis/limit_plane_search.h"
#include "model/errors.h"

namespace velt {

SectionType sectionTypeOf(const SectionModel& model)
{
    return model.CONC_POLY.NPOINT > 0 ? SECTION_CONCRETE : SECTION_STEEL;
}

LimitRule limitRuleOf(SectionType type)
{
    return type == SECTION_CONCRETE ? LimitRule::ConcreteTop : LimitRule::SteelSmaller;
}

namespace {

// The tolerance of a warm-started solve, as a fraction of SOLVER_TOLERANCE.
constexpr double kWarmTolerance = 1e-2;

double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

double atLeast(double v, double minimum) { return sign(v) * std::max(std::fabs(v), minimum); }

Vec3 times(const matrx2& K, const Vec3& v)
{
    Vec3 r{};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            r[i] += K[i][j] * v[j];
    return r;
}

double dot(const Vec3& a, const Vec3& b) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

bool finite(const Vec3& v) { return std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]); }

void checkFinite(const Vec3& v, const char* what)
{
    if (!finite(v))
        throw AnalysisError(what);
}

// The plane scaled onto the limit of the rule, or nothing when no positive
// factor puts it there (every control point in tension under the concrete
// or the largest-strain rule: such a plane is no limit state, whatever its
// scale).
std::optional<Vec3> ontoLimit(const FiberSection& fs, LimitRule rule, double strain, const Vec3& plane)
{
    const StrainExtremes e = fs.controlExtremes(plane, true);
    double factor = 0;
    switch (rule) {
    case LimitRule::ConcreteTop:
        if (!(e.max > 0)) {
            if (fs.isTensionEnd(plane))
                return plane;
            return std::nullopt;
        }
        factor = strain / e.max;
        break;
    case LimitRule::LargestStrain:
        if (!(e.max > 0))
            return std::nullopt;
        factor = strain / e.max;
        break;
    case LimitRule::SteelSmaller: {
        const double far = std::max(std::fabs(e.max), std::fabs(e.min));
        if (!(far > 0))
            return std::nullopt;
        // An extreme at zero strain would need an infinite factor: every
        // fiber has yielded long before a thousand times the limit.
        factor = strain / std::max(std::min(std::fabs(e.max), std::fabs(e.min)), 1e-3 * far);
        break;
    }
    }
    Vec3 scaled{};
    for (int i = 1; i <= 3; ++i)
        scaled[i] = plane[i] * factor;
    if (!finite(scaled))
        return std::nullopt;
    return scaled;
}

// The gradient of the limit condition at a plane on the limit: the strain
// of the control point that the rule holds, by the plane's components.
Vec3 limitGradient(const FiberSection& fs, LimitRule rule, const Vec3& plane)
{
    const StrainExtremes e = fs.controlExtremes(plane, true);
    int at = e.maxAt;
    double sense = 1;
    if (rule == LimitRule::SteelSmaller && std::fabs(e.min) < std::fabs(e.max)) {
        at = e.minAt;
        sense = e.min < 0 ? -1 : 1;
    } else if (rule == LimitRule::SteelSmaller) {
        sense = e.max < 0 ? -1 : 1;
    }
    return vec3(sense, sense * fs.controlX(at), sense * fs.controlY(at));
}

// The largest residual component against the section's scale for it.
double scaledResidual(const FiberSection& fs, const Vec3& residual)
{
    const double scale[4] = {0, fs.axialScale(), fs.momentScaleX(), fs.momentScaleY()};
    double worst = 0;
    for (int i = 1; i <= 3; ++i)
        worst = std::max(worst, std::fabs(residual[i]) / scale[i]);
    return worst;
}

// The Newton step that keeps the plane on the limit to first order:
// (K_t + β·K)·δ = r + δμ·D with g·δ = 0, K_t the tangent stiffness, K the
// elastic one, g the limit condition's gradient. A share β of the elastic
// stiffness damps the step where the tangent is unreliable or singular (the
// laws have no stiffness where fibers have yielded or cracked): β → 0 is
// Newton's step, large β a short step along the elastic one. Nothing when
// the system is singular.
std::optional<Vec3> newtonStep(const matrx2& tangent, const matrx2& elastic, double beta, const Vec3& D, const Vec3& g,
                               const Vec3& residual)
{
    matrx2 K = tangent;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            K[i][j] += beta * elastic[i][j];
    Vec3 Kr = residual;
    try {
        GAUSSJ(K, 3, Kr);  // K becomes its inverse, Kr = K⁻¹·r
    } catch (const AnalysisError&) {
        return std::nullopt;
    }
    const Vec3 KD = times(K, D);
    const double gKD = dot(g, KD);
    if (gKD == 0 || !std::isfinite(gKD))
        return std::nullopt;
    const double dmu = -dot(g, Kr) / gKD;
    Vec3 step{};
    for (int i = 1; i <= 3; ++i)
        step[i] = Kr[i] + dmu * KD[i];
    return step;
}

// Passes after which the iteration gives way to the bracketed search: a
// solve that converges at all does so in far fewer.
constexpr int kIterationPasses = 60;
// Passes in a row that do not halve the residual before the iteration counts
// as stalled: flat stretches are crossed in a few, a search costs hundreds
// of sweeps.
constexpr int kStalledPasses = 20;
// Passes in a row on a flat stretch before the search takes over, and the
// largest trust radius, in limiting strains.
constexpr int kFlatPasses = 10;
constexpr double kMaxRadius = 64;
// Halvings of a Newton step that does not reduce the residual before the
// pass falls back to the elastic step.
// The damping of the Newton step: the smallest share of the elastic
// stiffness, the factor by which a refused step raises it, and the largest,
// beyond which the pass takes the plain elastic step.
constexpr double kMinDamping = 1e-10;
constexpr double kDampingFactor = 100;
constexpr double kMaxDamping = 1;

// A limiting plane of the concrete rule by its neutral axis: direction ψ
// (the strain grows along u = X·cos ψ + Y·sin ψ) and depth s below the most
// compressed control point, ε = L·(1 − (u_top − u)/s); with the plane's
// derivatives by ψ and by ln s. Near the tension end the forces change
// smoothly with the depth of the compressed zone where they hardly change
// with the plane's components, which grow without bound there.
struct AxisPlane {
    Vec3 plane{}, dPsi{}, dLnS{};
};

AxisPlane axisPlane(const FiberSection& fs, double strain, double psi, double lnS)
{
    const double cx = std::cos(psi), sy = std::sin(psi);
    const StrainExtremes u = fs.controlExtremes(vec3(0, cx, sy), true);
    const double xt = fs.controlX(u.maxAt), yt = fs.controlY(u.maxAt);
    const double k = strain / std::exp(lnS);
    AxisPlane p;
    p.plane = vec3(strain - k * u.max, k * cx, k * sy);
    p.dPsi = vec3(-k * (-xt * sy + yt * cx), -k * sy, k * cx);
    p.dLnS = vec3(k * u.max, -k * cx, -k * sy);
    return p;
}

// The state on B + μ·D among the limiting planes of the concrete rule, by
// Levenberg-Marquardt steps in (ψ, ln s, μ) from the plane of direction psi
// and depth s, on equations scaled by the section's scales. Nothing when the
// steps stop reducing the residual before it meets the tolerance.
struct AxisSolve {
    Vec3 plane{};
    double mu = 0;
};

std::optional<AxisSolve> solveByNeutralAxis(const FiberSection& fs, SolverState& st, double strain, const Vec3& B,
                                            const Vec3& D, double psi, double s, double mu)
{
    const double tiny = 1e-300;
    const Vec3 scale =
        vec3(std::max(fs.axialScale(), tiny), std::max(fs.momentScaleX(), tiny), std::max(fs.momentScaleY(), tiny));
    struct Point {
        double psi = 0, lnS = 0, mu = 0, size = 0, norm = 0;
        bool flat = false;  // no fiber responds to the axis: nothing to steer by
        AxisPlane p;
        Vec3 F{}, R{};
        matrx2 Kt{};
    };
    auto at = [&](double psi, double lnS, double mu) {
        ++st.counts.passes;
        Point q;
        q.psi = psi;
        q.lnS = lnS;
        q.mu = mu;
        q.p = axisPlane(fs, strain, psi, lnS);
        q.F = fs.sectionForces(q.p.plane, q.Kt);
        for (int i = 1; i <= 3; ++i)
            q.R[i] = (B[i] + mu * D[i] - q.F[i]) / scale[i];
        q.size = std::max({std::fabs(q.R[1]), std::fabs(q.R[2]), std::fabs(q.R[3])});
        q.norm = dot(q.R, q.R);
        const Vec3 jPsi = times(q.Kt, q.p.dPsi), jLnS = times(q.Kt, q.p.dLnS);
        q.flat = dot(jPsi, jPsi) == 0 && dot(jLnS, jLnS) == 0;
        return q;
    };
    Point cur = at(psi, std::log(s), mu);
    double damping = 1e-6;
    for (int step = 0; step < 40; ++step) {

        if (!std::isfinite(cur.size))
            return std::nullopt;
        if (cur.size <= 0.1 * SOLVER_TOLERANCE && cur.mu > 0)
            return AxisSolve{cur.p.plane, cur.mu};
        // Columns of the scaled Jacobian of the residual.
        const Vec3 jPsi = times(cur.Kt, cur.p.dPsi), jLnS = times(cur.Kt, cur.p.dLnS);
        double A[4][4] = {};
        for (int i = 1; i <= 3; ++i) {
            A[i][1] = jPsi[i] / scale[i];
            A[i][2] = jLnS[i] / scale[i];
            A[i][3] = -D[i] / scale[i];
        }
        matrx2 N{};
        Vec3 g{};
        for (int j = 1; j <= 3; ++j) {
            for (int k = 1; k <= 3; ++k)
                for (int i = 1; i <= 3; ++i)
                    N[j][k] += A[i][j] * A[i][k];
            for (int i = 1; i <= 3; ++i)
                g[j] += A[i][j] * cur.R[i];
        }
        std::optional<Point> next;
        for (; damping <= 1e8 && !next; damping *= 10) {
            matrx2 M = N;
            for (int j = 1; j <= 3; ++j)
                M[j][j] += damping * (N[j][j] + 1e-12);
            Vec3 z = g;
            try {
                GAUSSJ(M, 3, z);
            } catch (const AnalysisError&) {
                continue;
            }
            // Steps held to a turn of the axis and a change of depth that the
            // tangent can still speak for.
            const double shrink =
                std::min({1.0, 0.5 / std::max(std::fabs(z[1]), tiny), 2.0 / std::max(std::fabs(z[2]), tiny)});
            const Point trial = at(cur.psi + shrink * z[1], cur.lnS + shrink * z[2], cur.mu + shrink * z[3]);

            // A step onto a flat stretch (every fiber yielded or cracked)
            // would leave the iteration nothing to steer by.
            if (std::isfinite(trial.norm) && trial.norm < cur.norm && !trial.flat)
                next = trial;
        }
        if (!next)
            return std::nullopt;
        damping = std::max(1e-9, damping / 100);
        cur = *next;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// solveLimitState to a residual of `within` (SOLVER_TOLERANCE for a result;
// looser for a state that only starts another solve).
double solveLimit(const FiberSection& fs, SolverState& st, LimitRule rule, double strain, const Vec3& B, const Vec3& D,
                  double within)
{
    const std::optional<Vec3> warmStart = std::exchange(st.warmStart, std::nullopt);
    if (fs.controlPointCount() == 0)
        throw AnalysisError("The section has no control points (no concrete outline or steel shape).");
    checkFinite(B, "The load is not a finite number.");
    checkFinite(D, "The load is not a finite number.");

    st.LL = D;
    st.KK = fs.stiffness();
    // The first plane is the elastic one of a point of the line: for a line
    // at a fixed axial force, the point whose moment is half the section's
    // moment scale in the line's direction, so that the plane starts bent as
    // a limit state is rather than near the flat vertex of uniform
    // compression.
    double start = 1;
    const double Dm = std::hypot(D[2], D[3]);
    if ((B[1] != 0 || B[2] != 0 || B[3] != 0) && Dm > 0)
        start = 0.5 * std::hypot(fs.momentScaleX() * D[2] / Dm, fs.momentScaleY() * D[3] / Dm) / Dm;
    Vec3 elastic = B;
    for (int i = 1; i <= 3; ++i)
        elastic[i] += start * D[i];
    GAUSSJ(st.KK, 3, elastic);  // KK becomes the inverse stiffness

    const Vec3 KD = times(st.KK, D);
    const double DKD = dot(D, KD);
    if (!std::isfinite(DKD))
        throw AnalysisError("The load vector is too large to solve.");
    if (!(DKD > 0))
        throw AnalysisError("The load vector is zero: there is no direction to scale.");

    ++st.counts.solves;
    st.converged = false;

    // The state of one plane: scaled onto the limit, its forces, tangent,
    // multiplier and residual.
    struct State {
        Vec3 plane{}, forces{}, residual{};
        matrx2 tangent{};
        double mu = 0, size = 0;
        bool scaled = false, valid = false, carries = true;
    };
    // A plane the iteration cannot use (no factor puts it on the limit, it
    // ran off to no finite value, or no fiber carries force there) is marked
    // invalid.
    auto evaluate = [&](const Vec3& x) {
        ++st.counts.passes;
        State e;
        const std::optional<Vec3> plane = ontoLimit(fs, rule, strain, x);
        if (!plane)
            return e;
        e.scaled = true;
        e.plane = *plane;
        e.forces = fs.sectionForces(e.plane, e.tangent);
        if (e.forces[1] == 0 && e.forces[2] == 0 && e.forces[3] == 0) {
            e.carries = false;
            return e;
        }
        // The multiplier whose line point is nearest the forces in the
        // metric of the inverse stiffness, and what is left over.
        Vec3 SB = e.forces;
        for (int i = 1; i <= 3; ++i)
            SB[i] -= B[i];
        e.mu = dot(KD, SB) / DKD;
        for (int i = 1; i <= 3; ++i)
            e.residual[i] = B[i] + e.mu * D[i] - e.forces[i];
        e.size = scaledResidual(fs, e.residual);
        e.valid = std::isfinite(e.mu) && std::isfinite(e.size);
        return e;
    };
    auto keep = [&](const State& e) {
        st.fiberPlane = st.controlPlane = st.ABC = e.plane;
        st.SS = e.forces;
        st.solved = true;
    };
    // Only a state on the limit whose forces lie on the line is a result.
    double tolerance = within;
    auto done = [&](const State& e) {
        return e.valid && e.size <= tolerance && e.mu > 0 && isLimitState(fs, rule, strain, e.plane);
    };

    const bool ray = B[1] == 0 && B[2] == 0 && B[3] == 0;
    if (ray && D[1] < 0 && !(fs.tensionCapacity()[1] < 0))
        throw AnalysisError("The section has no steel: no state of it carries tension.");
    // A warm start is taken where its plane gives a state the iteration can
    // use. It may begin almost within the tolerance, where a cold start ends
    // far inside it after its last full Newton step; so that its result is as
    // near the true state, it iterates to a hundredth of the tolerance, and
    // where it cannot, the solve starts again cold.
    State at;
    if (warmStart) {
        at = evaluate(*warmStart);
        if (!(at.valid && at.carries))
            at = State{};
    }
    const bool warm = at.valid;
    if (warm)
        tolerance = kWarmTolerance * within;
    else
        at = evaluate(elastic);

    // A load without moment has no direction to start a tilted plane from;
    // the search finds its state from the vertex it points to.
    const double tiny = 1e-300;
    const bool axialOnly =
        std::hypot(D[2] / std::max(fs.momentScaleX(), tiny), D[3] / std::max(fs.momentScaleY(), tiny)) <=
        1e-9 * std::fabs(D[1]) / std::max(fs.axialScale(), tiny);
    if (!at.scaled) {
        // An elastic plane wholly in tension (a load that is mostly tension)
        // has no scale onto a limit that holds a compressed point: start
        // from a limiting plane of its direction near the tension end. Of a
        // load without moment only the tension end itself is taken, where
        // the ray runs through it; otherwise the search finds its state.
        const std::optional<FoundPlane> start = !axialOnly ? tensionSideStart(fs, rule, strain, D)
                                                : ray && rule != LimitRule::LargestStrain
                                                    ? tensionVertexOnRay(fs, strain, D)
                                                    : std::nullopt;
        if (start) {
            st.counts.passes += start->passes;
            if (start->mu > 0) {
                // The ray runs through the tension vertex.
                st.fiberPlane = st.controlPlane = st.ABC = start->plane;
                st.SS = fs.sectionForces(start->plane);
                st.solved = st.converged = true;
                return start->mu;
            }
            at = evaluate(start->plane);
            if (rule == LimitRule::ConcreteTop && at.valid && !done(at)) {
                const double s = strain / std::hypot(at.plane[2], at.plane[3]);
                if (const std::optional<AxisSolve> axis =
                        solveByNeutralAxis(fs, st, strain, B, D, limitPlaneDirection(at.plane), s, at.mu)) {
                    const State found = evaluate(axis->plane);
                    if (found.valid)
                        at = found;
                }
            }
        }
    }
    if (at.scaled && !at.carries)
        throw AnalysisError("No fiber carries force at the limiting strain state (zero section forces).");
    if (at.scaled && !at.valid)
        throw AnalysisError("The load vector is too large to solve.");
    if (at.valid) {
        keep(at);
        int flat = 0;
        int stalled = 0;
        double damping = kMinDamping;
        double radius = strain;
        for (int pass = 1; pass <= kIterationPasses && !done(at); ++pass) {
            // Newton, damped while it does not reduce the residual; where it
            // cannot, the step of the elastic stiffness, which always heads
            // the right way if slowly.
            const Vec3 g = limitGradient(fs, rule, at.plane);
            std::optional<State> next;
            for (double beta = damping; beta <= kMaxDamping && !next; beta *= kDampingFactor) {
                const std::optional<Vec3> newton = newtonStep(at.tangent, fs.stiffness(), beta, D, g, at.residual);
                if (!newton)
                    continue;
                // No step moves a control point's strain by more than the
                // trust radius, which starts at the limiting strain (beyond
                // it the tangent of the first state says little) and grows
                // while capped steps succeed.
                const StrainExtremes change = fs.controlExtremes(*newton, true);
                const double reach = std::max(std::fabs(change.max), std::fabs(change.min));
                const double length = reach > radius ? radius / reach : 1;
                Vec3 x = at.plane;
                for (int i = 1; i <= 3; ++i)
                    x[i] += length * (*newton)[i];
                const State trial = evaluate(x);
                // Where every fiber near the state has yielded the forces do
                // not change at all: the undamped step is taken across such a
                // flat stretch rather than refused.
                const bool sameSide = trial.mu > 0 || !(at.mu > 0);
                if (trial.valid && sameSide && (trial.size < at.size || (beta == damping && trial.size == at.size))) {
                    next = trial;
                    damping = std::max(kMinDamping, beta / kDampingFactor);
                    if (length < 1)
                        radius = std::min(4 * radius, kMaxRadius * strain);
                }
            }
            if (!next) {
                radius /= 4;
                Vec3 x = at.plane;
                const Vec3 step = times(st.KK, at.residual);
                for (int i = 1; i <= 3; ++i)
                    x[i] += step[i];
                next = evaluate(x);
                if (!next->valid)
                    break;
            }
            // Flat stretches of the resistance surface (every fiber near a
            // vertex has yielded) give the iteration nothing to steer by:
            // when it stalls, the search takes over.
            stalled = next->size > 0.5 * at.size ? stalled + 1 : 0;
            // A state whose forces do not change at all is on a flat stretch
            // the iteration may cross or may run along without end.
            flat = next->forces == at.forces ? flat + 1 : 0;
            at = *next;
            keep(at);

            if (stalled >= kStalledPasses || flat >= kFlatPasses)
                break;
        }
        if (done(at)) {
            st.converged = true;
            return at.mu;
        }
    }
    if (warm) {
        --st.counts.solves;  // the same solve, counted once
        return solveLimit(fs, st, rule, strain, B, D, within);
    }

    // The iteration did not settle: search the limit planes themselves.
    ++st.counts.searched;
    const std::optional<double> hint = at.valid ? std::optional<double>(limitPlaneDirection(at.plane)) : std::nullopt;
    if (const auto found = searchLimitPlane(fs, rule, strain, B, D, hint)) {
        st.counts.passes += found->passes;
        if (isLimitState(fs, rule, strain, found->plane)) {
            st.fiberPlane = st.controlPlane = st.ABC = found->plane;
            st.SS = fs.sectionForces(found->plane);
            st.solved = true;
            st.converged = true;
            return found->mu;
        }
    }
    ++st.counts.unconverged;
    return at.mu;
}

// The residual to which the lumped section is solved: its states differ from
// the full section's by far more than the solver tolerance, so iterating
// further there gains the full solve nothing.
constexpr double kCoarseTolerance = 1e-3;

}  // namespace

double solveLimitState(const FiberSection& fs, SolverState& st, LimitRule rule, double strain, const Vec3& B,
                       const Vec3& D)
{
    return solveLimit(fs, st, rule, strain, B, D, SOLVER_TOLERANCE);
}

double solveLimitStateFromCoarse(const FiberSection& fs, SolverState& st, LimitRule rule, double strain, const Vec3& B,
                                 const Vec3& D)
{
    if (fs.coarse() && !st.warmStart) {
        SolverState coarse;
        try {
            solveLimit(*fs.coarse(), coarse, rule, strain, B, D, kCoarseTolerance);
        } catch (const AnalysisError&) {
            coarse.converged = false;  // the full section says why, if it fails too
        }
        st.counts.coarsePasses += coarse.counts.passes;
        if (coarse.converged)
            st.warmStart = coarse.fiberPlane;
    }
    return solveLimitState(fs, st, rule, strain, B, D);
}

bool isLimitState(const FiberSection& fs, LimitRule rule, double strain, const Vec3& plane)
{
    if (rule != LimitRule::LargestStrain && fs.isTensionEnd(plane))
        return true;
    const StrainExtremes e = fs.controlExtremes(plane, true);
    double held = 0;
    switch (rule) {
    case LimitRule::ConcreteTop:
    case LimitRule::LargestStrain:
        held = e.max;
        break;
    case LimitRule::SteelSmaller: {
        const double far = std::max(std::fabs(e.max), std::fabs(e.min));
        held = std::max(std::min(std::fabs(e.max), std::fabs(e.min)), 1e-3 * far);
        break;
    }
    }
    // The held strain is a sum of terms as large as the plane's largest
    // strain, so its rounding grows with that.
    const double rounding = 1e-13 * std::max(std::fabs(e.max), std::fabs(e.min));
    return std::fabs(held - strain) <= kLimitStrainTolerance * strain + rounding;
}

Vec3 effectiveLoad(double P, double MX, double MY, double K_P, double K_MX, double K_MY)
{
    const double p = atLeast(P, K_P);
    const double mx = MX == 0 ? K_MX : atLeast(MX, K_MX);
    const double my = MY == 0 ? K_MY : atLeast(MY, K_MY);
    return vec3(p, mx, my);
}

double CALC_LOAD_FRACTION_TYPE1(const FiberSection& fs, SolverState& st, SectionType SECTION_TYPE, double P, double MX,
                                double MY, double K_P, double K_MX, double K_MY)
{
    const Vec3 load = effectiveLoad(P, MX, MY, K_P, K_MX, K_MY);
    const Vec3 LL = vec3(load[1] * 1000, load[2] * 1000000, load[3] * 1000000);
    return solveLimitStateFromCoarse(fs, st, limitRuleOf(SECTION_TYPE), fs.limitStrain(), Vec3{}, LL);
}

Type2Result CALC_LOAD_FRACTION_type2(const FiberSection& fs, SolverState& st, double P, double MX, double MY,
                                     double eps_max)
{
    Type2Result r;
    r.LOAD_FRACTION =
        solveLimitState(fs, st, LimitRule::LargestStrain, eps_max, Vec3{}, vec3(P * 1000, MX * 1000000, MY * 1000000));
    const StrainExtremes e = fs.controlExtremes(st.fiberPlane, true);
    r.KMIN_EPS = e.max;
    r.KMAX_EPS = e.min;
    return r;
}

void writeBackFiberState(SectionModel& model, const FiberSection& fibers, const SolverState& state)
{
    if (state.solved)
        fibers.writeState(model, state.fiberPlane, state.controlPlane);
}

}  // namespace velt
