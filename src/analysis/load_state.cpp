#include "analysis/load_state.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

namespace {

// The largest residual component relative to the section's scale of it.
double residualSize(const FiberSection& fs, const Vec3& target, const Vec3& forces)
{
    const double scale[4] = {0, fs.axialScale(), fs.momentScaleX(), fs.momentScaleY()};
    double worst = 0;
    for (int i = 1; i <= 3; ++i)
        worst = std::max(worst, std::fabs(target[i] - forces[i]) / scale[i]);
    return worst;
}

// (K_t + β·K)·δ = r; nothing when singular.
std::optional<Vec3> dampedStep(const matrx2& tangent, const matrx2& elastic, double beta, const Vec3& residual)
{
    matrx2 K = tangent;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            K[i][j] += beta * elastic[i][j];
    Vec3 x = residual;
    try {
        GAUSSJ(K, 3, x);
    } catch (const AnalysisError&) {
        return std::nullopt;
    }
    for (int i = 1; i <= 3; ++i)
        if (!std::isfinite(x[i]))
            return std::nullopt;
    return x;
}

// Damped Newton iteration from `plane` towards the forces `target`. The laws
// have no stiffness where concrete is cracked or steel has yielded, so a
// share β of the elastic stiffness is added (Levenberg–Marquardt): β shrinks
// after a step that reduces the residual and grows until one does, and a step
// that does not reduce it even so is halved.
bool iterateTo(const FiberSection& fs, const Vec3& target, Vec3& plane)
{
    constexpr int kPasses = 100;
    constexpr double kLeast = 1e-10, kMost = 1e4;
    matrx2 tangent{};
    Vec3 forces = fs.sectionForces(plane, tangent);
    double size = residualSize(fs, target, forces);
    double beta = kLeast;
    int passes = 1;
    while (passes < kPasses) {
        if (size <= SOLVER_TOLERANCE)
            return true;
        Vec3 residual{};
        for (int i = 1; i <= 3; ++i)
            residual[i] = target[i] - forces[i];
        bool moved = false;
        for (; beta <= kMost && !moved && passes < kPasses; beta *= 10) {
            const std::optional<Vec3> step = dampedStep(tangent, fs.stiffness(), beta, residual);
            if (!step)
                continue;
            // The full step at this β; at the largest β, halved as well.
            const int halvings = beta * 10 > kMost ? 12 : 1;
            double share = 1;
            for (int halving = 0; halving < halvings && !moved; ++halving, share /= 2) {
                Vec3 trial = plane;
                for (int i = 1; i <= 3; ++i)
                    trial[i] += share * (*step)[i];
                matrx2 trialTangent{};
                const Vec3 trialForces = fs.sectionForces(trial, trialTangent);
                ++passes;
                const double trialSize = residualSize(fs, target, trialForces);
                if (trialSize < size) {
                    plane = trial;
                    forces = trialForces;
                    tangent = trialTangent;
                    size = trialSize;
                    moved = true;
                }
            }
            if (moved)
                break;
        }
        if (!moved)
            return false;
        beta = std::max(kLeast, beta / 10);
    }
    return size <= SOLVER_TOLERANCE;
}

}  // namespace

PlaneAtLoad solvePlaneAtLoad(const FiberSection& fs, SolverState& st, SectionType type, double P, double MX, double MY,
                             std::optional<double> knownLoadFraction)
{
    PlaneAtLoad r;
    const Vec3 target = vec3(P * 1000, MX * 1e6, MY * 1e6);
    if (target[1] == 0 && target[2] == 0 && target[3] == 0) {
        r.outcome = PlaneAtLoad::Outcome::Found;
        return r;  // no load, no strain
    }
    if (knownLoadFraction) {
        r.loadFraction = *knownLoadFraction;
    } else {
        r.loadFraction = CALC_LOAD_FRACTION_TYPE1(fs, st, type, P, MX, MY, 0, 0, 0);
    }
    if (!knownLoadFraction && !st.converged) {
        r.problem = "the load check found no limit state along the load, so whether the section carries it is "
                    "not known";
        return r;
    }
    if (r.loadFraction < 1) {
        r.outcome = PlaneAtLoad::Outcome::BeyondCapacity;
        r.problem = Format("the load is beyond the capacity: its load fraction is %0.4F", {r.loadFraction});
        return r;
    }
    // From the plane of the uncracked elastic section under the load (no
    // strain gives the iteration no concrete stiffness to start with), else
    // along the load from no strain: in one go, or in more and more equal
    // shares of it where the laws' corners stop the iteration.
    Vec3 elastic = target;
    matrx2 K = fs.stiffness();
    bool singular = false;
    try {
        GAUSSJ(K, 3, elastic);
    } catch (const AnalysisError&) {
        singular = true;
    }
    if (!singular) {
        // Settled first on the lumped section, whose passes cost a fraction
        // of a full one: its plane leaves the full section a step or two.
        Vec3 start = elastic;
        if (const FiberSection* coarse = fs.coarse();
            coarse && iterateTo(*coarse, target, start) && iterateTo(fs, target, start)) {
            r.outcome = PlaneAtLoad::Outcome::Found;
            r.plane = start;
            return r;
        }
        if (iterateTo(fs, target, elastic)) {
            r.outcome = PlaneAtLoad::Outcome::Found;
            r.plane = elastic;
            return r;
        }
    }
    for (int shares = 1; shares <= 64; shares *= 4) {
        Vec3 plane{};
        bool found = true;
        for (int k = 1; k <= shares && found; ++k) {
            Vec3 part{};
            for (int i = 1; i <= 3; ++i)
                part[i] = target[i] * k / shares;
            found = iterateTo(fs, part, plane);
        }
        if (found) {
            r.outcome = PlaneAtLoad::Outcome::Found;
            r.plane = plane;
            return r;
        }
    }
    r.problem = "no plane of strain carrying the load was found within the solver's tolerance";
    return r;
}

SectionState sectionStateAtLoad(const SectionModel& model, double P, double MX, double MY, PlaneAtLoad* found)
{
    SectionState none;
    none.atLoad = true;
    none.title = Format("At the load P %0.3F kN, Mx %0.3F kNm, My %0.3F kNm", {P, MX, MY});
    if (model.NFIB() == 0) {
        none.problem = "The section has not been meshed: mesh it first.";
        return none;
    }
    const std::shared_ptr<const FiberSection> fs = packedFibers(model);
    SolverState st;
    const PlaneAtLoad at = solvePlaneAtLoad(*fs, st, sectionTypeOf(model), P, MX, MY);
    if (found)
        *found = at;
    if (at.outcome != PlaneAtLoad::Outcome::Found) {
        none.problem = "There is no state at this load: " + at.problem + ".";
        return none;
    }
    SectionState s = sectionStateAt(model, at.plane);
    s.title = none.title;
    if (at.loadFraction > 0)
        s.title += Format(" (load fraction %0.4F)", {at.loadFraction});
    s.atLoad = true;
    s.checks = {{"P [kN]", P, s.forces[1]}, {"Mx [kNm]", MX, s.forces[2]}, {"My [kNm]", MY, s.forces[3]}};
    return s;
}

}  // namespace velt
