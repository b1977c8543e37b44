#pragma once
// The strain-plane solver: the limit state of the section on a line of force
// vectors, and from it the factor by which a force vector can grow before the
// section reaches its limiting strain state.

#include "analysis/fiber_section.h"
#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

// The default limiting strain (the section's own: FiberSection::limitStrain)
// and the pass limit of the solvers.
inline constexpr double LIMIT_STRAIN = DEFAULT_LIMIT_STRAIN;
inline constexpr int SOLVER_MAX_PASSES = 1000;
// A solve has converged when every component of the force residual lies
// within this fraction of the section's own scale for it (the axial range
// from tension capacity to squash load, the moment bounds): the state's axial
// force then matches the load's to a millionth of the range, whatever the
// moments.
inline constexpr double SOLVER_TOLERANCE = 1e-6;

// 1: the section has a concrete outline (the largest compressive control
// strain is held at the limit); 2: steel shapes and rebars only (the extreme
// of smaller magnitude is held at ± the limit).
enum SectionType : int { SECTION_CONCRETE = 1, SECTION_STEEL = 2 };
SectionType sectionTypeOf(const SectionModel& model);

// How each pass scales its plane onto the limit state. The rule is the
// definition of the section's limit that every capacity is reported by.
enum class LimitRule {
    // The largest compressive control strain at `strain` (concrete
    // sections). This holds over the whole resistance surface: from uniform
    // compression through the balanced point to the tension end, where the
    // most compressed control point stays at the limit while the neutral
    // axis closes in on it and every other strain grows without bound in
    // tension. The tension end itself (every steel fiber yielded in tension,
    // the end of every P-M curve) is the limit of that family, which no
    // finite plane reaches. A plane with every control point in tension is
    // never a limit state: its strains can still grow.
    ConcreteTop,
    // The extreme control strain of smaller magnitude at ± `strain`; a plane
    // of one sign has every control point at least that far from zero
    // (steel sections).
    SteelSmaller,
    // The largest control strain at `strain`; as for concrete sections, a
    // plane with no control point in compression is not on it.
    LargestStrain,
};
LimitRule limitRuleOf(SectionType type);

// How near the held strain must be to the limiting strain, relative to it,
// for a plane to count as on the limit.
inline constexpr double kLimitStrainTolerance = 1e-9;

// Whether the plane is a limit state of the rule at `strain`.
bool isLimitState(const FiberSection& fs, LimitRule rule, double strain, const Vec3& plane);

// Finds the plane of strain, scaled by `rule` onto the limit, whose section
// forces lie on the line B + μ·D (forces in N and N·mm; D not zero). Returns
// μ, and marks as converged only a state that is a limit state of the rule
// (isLimitState) with its forces on the line. Leaves in `st`: LL = D, SS the forces of the final state, ABC and
// fiberPlane its plane, controlPlane the same plane (every strain written back
// belongs to the state the result comes from), KK the inverse elastic
// stiffness and `converged`. A solve is converged when the residual meets
// SOLVER_TOLERANCE on every component with μ > 0. It iterates from the
// elastic plane (or from st.warmStart, which it clears) by Newton steps on the tangent stiffness of the laws, kept on
// the limit, damped and held within a trust radius where they do not reduce
// the residual; a solve that stalls (near the vertices of the resistance
// surface every fiber has yielded and the forces barely change) is handed to
// a bracketed search of the limit planes; one that still fails returns its
// last iterate with `converged` false.
//
// Throws AnalysisError for a singular stiffness ("Singular matrix."), a
// section without control points, a zero direction, a state at which no
// fiber carries force, and non-finite values.
double solveLimitState(const FiberSection& fs, SolverState& st, LimitRule rule, double strain, const Vec3& B,
                       const Vec3& D);

// solveLimitState started from the state of the same line on the lumped
// section (fs.coarse()) where that converges and no warm start is set: the
// same result, in fewer full passes. The lumped passes are counted in
// st.counts.coarsePasses.
double solveLimitStateFromCoarse(const FiberSection& fs, SolverState& st, LimitRule rule, double strain, const Vec3& B,
                                 const Vec3& D);

// The load the solver drives towards (kN, kNm): the axial force keeps its sign
// and grows to at least K_P unless it is zero; a moment grows to at least its
// minimum, and a zero moment becomes the positive minimum.
Vec3 effectiveLoad(double P, double MX, double MY, double K_P, double K_MX, double K_MY);

// The load fraction of the force vector (P kN compression positive, MX, MY
// kNm) on the packed section: the limit state on the ray of its effective
// load, started from the lumped section (solveLimitStateFromCoarse). Leaves
// in `st` what solveLimitState leaves, LL being the effective load (N, N·mm).
double CALC_LOAD_FRACTION_TYPE1(const FiberSection& fs, SolverState& st, SectionType SECTION_TYPE, double P, double MX,
                                double MY, double K_P, double K_MX, double K_MY);

// The moment-curvature variant: no minimums; the largest control-point
// strain is held at `eps_max` whatever the section type. KMIN_EPS receives
// the largest and KMAX_EPS the smallest control-point strain of the final
// state.
struct Type2Result {
    double LOAD_FRACTION = 0;
    double KMIN_EPS = 0;
    double KMAX_EPS = 0;
};
Type2Result CALC_LOAD_FRACTION_type2(const FiberSection& fs, SolverState& st, double P, double MX, double MY,
                                     double eps_max);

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
