#include "analysis/load_fraction_solver.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// The factor that scales a plane onto the limit state. A factor that has no
// extreme to follow in a pass (a concrete plane without compression) keeps
// its value from the previous pass, or takes the other side's in the first.
class PlaneScaler {
public:
    PlaneScaler(const FiberSection& fs, LimitRule rule, double strain) : fs_(fs), rule_(rule), strain_(strain) {}

    double operator()(const Vec3& ABC)
    {
        switch (rule_) {
        case LimitRule::ConcreteTop: {
            const StrainExtremes e = fs_.controlExtremes(ABC, false);
            if (e.max > 0) {
                held_ = strain_ / e.max;
                known_ = true;
            } else if (!known_ && e.min < 0) {
                return strain_ / -e.min;
            }
            return known_ ? held_ : 1.0;
        }
        case LimitRule::SteelSmaller: {
            const StrainExtremes e = fs_.controlExtremes(ABC, true);
            const double far = std::max(std::fabs(e.max), std::fabs(e.min));
            if (far == 0)
                return known_ ? held_ : 1.0;
            // An extreme at zero strain would need an infinite factor: every
            // fiber has yielded long before a thousand times the limit.
            const double near = std::max(std::min(std::fabs(e.max), std::fabs(e.min)), 1e-3 * far);
            held_ = strain_ / near;
            known_ = true;
            return held_;
        }
        case LimitRule::LargestStrain: {
            const StrainExtremes e = fs_.controlExtremes(ABC, true);
            if (e.max != 0) {
                held_ = strain_ / e.max;
                known_ = true;
            } else if (!known_ && e.min != 0) {
                return std::fabs(strain_ / e.min);
            }
            return known_ ? held_ : 1.0;
        }
        }
        return 1.0;
    }

private:
    const FiberSection& fs_;
    LimitRule rule_;
    double strain_;
    double held_ = 1;
    bool known_ = false;
};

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
std::optional<Vec3> newtonStep(const matrx2& tangent, const matrx2& elastic, double beta, const Vec3& D,
                               const Vec3& g, const Vec3& residual)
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

}  // namespace

double solveLimitState(const FiberSection& fs, SolverState& st, LimitRule rule, double strain, const Vec3& B,
                       const Vec3& D)
{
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
    PlaneScaler scale(fs, rule, strain);

    // The state of one plane: scaled onto the limit, its forces, tangent,
    // multiplier and residual.
    struct State {
        Vec3 plane{}, forces{}, residual{};
        matrx2 tangent{};
        double mu = 0, size = 0;
        bool valid = false, carries = true;
    };
    // A plane the iteration cannot use (it ran off to no finite value, or no
    // fiber carries force there) is marked invalid; only the first one is an
    // error.
    auto evaluate = [&](Vec3 x) {
        ++st.counts.passes;
        State e;
        const double s = scale(x);
        for (int i = 1; i <= 3; ++i)
            e.plane[i] = x[i] * s;
        if (!finite(e.plane))
            return e;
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

    State at = evaluate(elastic);
    if (!at.carries)
        throw AnalysisError("No fiber carries force at the limiting strain state (zero section forces).");
    if (!at.valid)
        throw AnalysisError("The load vector is too large to solve.");
    keep(at);
    int flat = 0;
    int stalled = 0;
    double damping = kMinDamping;
    double radius = strain;
    for (int pass = 1; pass <= kIterationPasses; ++pass) {
        if (at.size <= SOLVER_TOLERANCE && at.mu > 0) {
            st.converged = true;
            return at.mu;
        }
        // Newton, damped while it does not reduce the residual; where it
        // cannot, the step of the elastic stiffness, which always heads the
        // right way if slowly.
        const Vec3 g = limitGradient(fs, rule, at.plane);
        std::optional<State> next;
        for (double beta = damping; beta <= kMaxDamping && !next; beta *= kDampingFactor) {
            const std::optional<Vec3> newton = newtonStep(at.tangent, fs.stiffness(), beta, D, g, at.residual);
            if (!newton)
                continue;
            // No step moves a control point's strain by more than the trust
            // radius, which starts at the limiting strain (beyond it the
            // tangent of the first state says little) and grows while capped
            // steps succeed.
            const StrainExtremes change = fs.controlExtremes(*newton, true);
            const double reach = std::max(std::fabs(change.max), std::fabs(change.min));
            const double length = reach > radius ? radius / reach : 1;
            Vec3 x = at.plane;
            for (int i = 1; i <= 3; ++i)
                x[i] += length * (*newton)[i];
            const State trial = evaluate(x);
            // Where every fiber near the state has yielded the forces do not
            // change at all: the undamped step is taken across such a flat
            // stretch rather than refused.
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
        // vertex has yielded) give the iteration nothing to steer by: when it
        // stalls, the search takes over.
        stalled = next->size > 0.5 * at.size ? stalled + 1 : 0;
        // A state whose forces do not change at all is on a flat stretch
        // the iteration may cross or may run along without end.
        flat = next->forces == at.forces ? flat + 1 : 0;
        at = *next;
        keep(at);
        if (stalled >= kStalledPasses || flat >= kFlatPasses)
            break;
    }
    if (at.size <= SOLVER_TOLERANCE && at.mu > 0) {
        st.converged = true;
        return at.mu;
    }

    // The iteration did not settle: search the limit planes themselves.
    ++st.counts.searched;
    if (const auto found = searchLimitPlane(fs, rule, strain, B, D, limitPlaneDirection(at.plane))) {
        st.fiberPlane = st.controlPlane = st.ABC = found->plane;
        st.SS = fs.sectionForces(found->plane);
        st.counts.passes += found->passes;
        st.converged = true;
        return found->mu;
    }
    ++st.counts.unconverged;
    return at.mu;
}

Vec3 effectiveLoad(double P, double MX, double MY, double K_P, double K_MX, double K_MY)
{
    const double p = atLeast(P, K_P);
    const double mx = MX == 0 ? K_MX : atLeast(MX, K_MX);
    const double my = MY == 0 ? K_MY : atLeast(MY, K_MY);
    return vec3(p, mx, my);
}

double CALC_LOAD_FRACTION_TYPE1(const FiberSection& fs, SolverState& st, SectionType SECTION_TYPE, double P,
                                double MX, double MY, double K_P, double K_MX, double K_MY)
{
    const Vec3 load = effectiveLoad(P, MX, MY, K_P, K_MX, K_MY);
    const Vec3 LL = vec3(load[1] * 1000, load[2] * 1000000, load[3] * 1000000);
    return solveLimitState(fs, st, limitRuleOf(SECTION_TYPE), LIMIT_STRAIN, Vec3{}, LL);
}

Type2Result CALC_LOAD_FRACTION_type2(const FiberSection& fs, SolverState& st, double P, double MX, double MY,
                                     double eps_max)
{
    Type2Result r;
    r.LOAD_FRACTION = solveLimitState(fs, st, LimitRule::LargestStrain, eps_max, Vec3{},
                                      vec3(P * 1000, MX * 1000000, MY * 1000000));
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
