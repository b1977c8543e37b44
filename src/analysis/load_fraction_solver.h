#pragma once
// The strain-plane solver: the factor by which a force vector can grow before
// the section reaches its limiting strain state.

#include <cmath>

#include "analysis/fiber_section.h"
#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

// Limiting strain, convergence tolerance and pass limit of the solvers.
inline constexpr double LIMIT_STRAIN = 0.005;
inline constexpr double SOLVER_TOLERANCE = 0.0001;
inline constexpr int SOLVER_MAX_PASSES = 1000;

// 1: the section has a concrete outline (the largest compressive control
// strain is held at the limit); 2: steel shapes and rebars only (the extreme
// of smaller magnitude is held at ± the limit).
enum SectionType : int { SECTION_CONCRETE = 1, SECTION_STEEL = 2 };
SectionType sectionTypeOf(const SectionModel& model);

// The load the solver drives towards (kN, kNm): the axial force keeps its sign
// and grows to at least K_P unless it is zero; a moment grows to at least its
// minimum, and a zero moment becomes the positive minimum.
Vec3 effectiveLoad(double P, double MX, double MY, double K_P, double K_MX, double K_MY);

// The load fraction of the force vector (P kN compression positive, MX, MY
// kNm) on the packed section. Leaves in `st` the effective load LL (N, N·mm),
// the section forces SS of the last pass, the plane ABC after the last
// correction, the inverse stiffness KK, and the planes of the last pass for
// the write-back. A solve that does not converge within the pass limit
// returns the last pass's factor.
//
// Throws AnalysisError for a singular stiffness ("Singular matrix."), for a
// plane at which no fiber carries force, and for a zero load vector.
double CALC_LOAD_FRACTION_TYPE1(const FiberSection& fs, SolverState& st, SectionType SECTION_TYPE, double P,
                                double MX, double MY, double K_P, double K_MX, double K_MY);

// The moment-curvature variant: no minimums, the largest control-point
// strain (searched from the first point) is scaled to `eps_max` whatever the
// section type. KMIN_EPS receives the largest and KMAX_EPS the smallest
// control-point strain of the last pass, before its scaling.
struct Type2Result {
    double LOAD_FRACTION = 0;
    double KMIN_EPS = 0;
    double KMAX_EPS = 0;
};
Type2Result CALC_LOAD_FRACTION_type2(const FiberSection& fs, SolverState& st, double P, double MX, double MY,
                                     double eps_max);

// The search the curves make for a moment on the resistance surface: the
// trial moments (kNm) are scaled by the load fraction of their last solve
// until it lies within `tolerance` of 1, with at most `maxSolves` solves of
// `solve(MXt, MYt)`. Returns the last load fraction; MXt and MYt are left as
// that solve had them. A search that runs out returns its last iterate.
// (Solving those moments once more, as a last step, would give the same
// fraction and state: every solve starts afresh.)
template <class Solve>
double scaleTrialMoments(double& MXt, double& MYt, int maxSolves, double tolerance, Solve&& solve)
{
    double f = 1;
    for (int k = 0; k < maxSolves; ++k) {
        MXt *= f;
        MYt *= f;
        f = solve(MXt, MYt);
        if (std::fabs(f - 1) < tolerance)
            break;
    }
    return f;
}

// Writes the fiber state of the last solve in `state` (if any) into the model
// the section was packed from.
void writeBackFiberState(SectionModel& model, const FiberSection& fibers, const SolverState& state);

// A solver bound to one packed section and its section type, as the
// analysis commands use it: every solve with all minimums 0 unless given.
struct SectionSolver {
    const FiberSection& fibers;
    SolverState& state;
    SectionType type;

    double loadFraction(double P, double MX, double MY, double K_P = 0, double K_MX = 0, double K_MY = 0) const
    {
        return CALC_LOAD_FRACTION_TYPE1(fibers, state, type, P, MX, MY, K_P, K_MX, K_MY);
    }
    void writeBack(SectionModel& model) const { writeBackFiberState(model, fibers, state); }
};

}  // namespace velt
