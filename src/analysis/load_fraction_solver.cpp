#include "analysis/load_fraction_solver.h"

#include <cmath>

#include "model/errors.h"

namespace velt {

SectionType sectionTypeOf(const SectionModel& model)
{
    return model.CONC_POLY.NPOINT > 0 ? SECTION_CONCRETE : SECTION_STEEL;
}

namespace {

double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

double atLeast(double v, double minimum) { return sign(v) * std::max(std::fabs(v), minimum); }

// The pass loop both solvers share. `scale(ABC)` runs the control-point step
// on the unscaled plane and returns the factor for it.
template <class Scale>
double iterate(const FiberSection& fs, SolverState& st, Scale&& scale)
{
    for (int i = 1; i <= 3; ++i)
        if (!std::isfinite(st.LL[i]))
            throw AnalysisError("The load is not a finite number.");
    st.KK = fs.stiffness();
    st.ABC = st.LL;
    GAUSSJ(st.KK, 3, st.ABC);

    const double LKL = CALC_LKL(3, st.KK, st.LL);
    if (!std::isfinite(LKL))
        throw AnalysisError("The load vector is too large to solve.");
    if (!(LKL > 0))
        throw AnalysisError("The load vector is zero: there is no direction to scale.");

    double lambda = 0;
    ++st.counts.solves;
    bool converged = false;
    for (int pass = 1; pass <= SOLVER_MAX_PASSES; ++pass) {
        ++st.counts.passes;
        st.controlPlane = st.ABC;
        const double s = scale(st.ABC);
        for (int i = 1; i <= 3; ++i)
            st.ABC[i] *= s;
        st.fiberPlane = st.ABC;
        st.SS = fs.sectionForces(st.ABC);
        st.solved = true;

        lambda = CALC_SKL(3, st.KK, st.SS, st.LL) / LKL;
        CALC_KLS(st.KK, lambda, st.LL, st.SS, st.ABC, st.ABC2);
        st.ABC = st.ABC2;

        double err = 0, nrm = 0;
        for (int i = 1; i <= 3; ++i) {
            const double d = lambda * st.LL[i] - st.SS[i];
            err += d * d;
            nrm += st.SS[i] * st.SS[i];
        }
        err = std::sqrt(err);
        nrm = std::sqrt(nrm);
        if (nrm == 0)
            throw AnalysisError("No fiber carries force at the limiting strain state (zero section forces).");
        if (!std::isfinite(lambda) || !std::isfinite(err / nrm) || !std::isfinite(st.ABC[1]) ||
            !std::isfinite(st.ABC[2]) || !std::isfinite(st.ABC[3]))
            throw AnalysisError("The strain-plane iteration diverged (a non-finite value was reached).");
        if (err / nrm < SOLVER_TOLERANCE) {
            converged = true;
            break;
        }
    }
    if (!converged)
        ++st.counts.unconverged;
    return lambda;
}

// A scale factor that keeps its value from the previous pass while the
// extreme it follows is zero.
struct HeldFactor {
    double value = 0;
    bool known = false;
    void update(double extreme, double target)
    {
        if (extreme != 0) {
            value = std::fabs(target / extreme);
            known = true;
        }
    }
};

}  // namespace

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
    if (fs.controlPointCount() == 0)
        throw AnalysisError("The section has no control points (no concrete outline or steel shape).");
    const Vec3 load = effectiveLoad(P, MX, MY, K_P, K_MX, K_MY);
    st.LL = vec3(load[1] * 1000, load[2] * 1000000, load[3] * 1000000);

    HeldFactor sMax, sMin;
    return iterate(fs, st, [&](const Vec3& ABC) {
        const StrainExtremes e = fs.controlExtremes(ABC, false);
        sMax.update(e.max, LIMIT_STRAIN);
        sMin.update(e.min, LIMIT_STRAIN);
        // A side that has had no strain yet takes the other side's factor, so
        // the first pass of a plane without compression (or, for steel,
        // without tension) still brings its governing extreme to the limit.
        if (!sMax.known && !sMin.known)
            return 1.0;
        if (!sMax.known)
            return sMin.value;
        if (!sMin.known)
            return sMax.value;
        if (SECTION_TYPE == SECTION_CONCRETE)
            return sMax.value;
        return sMax.value > sMin.value ? sMax.value : sMin.value;
    });
}

Type2Result CALC_LOAD_FRACTION_type2(const FiberSection& fs, SolverState& st, double P, double MX, double MY,
                                     double eps_max)
{
    if (fs.controlPointCount() == 0)
        throw AnalysisError("The section has no control points (no concrete outline or steel shape).");
    st.LL = vec3(P * 1000, MX * 1000000, MY * 1000000);

    Type2Result r;
    double s = 1;
    bool known = false;
    r.LOAD_FRACTION = iterate(fs, st, [&](const Vec3& ABC) {
        const StrainExtremes e = fs.controlExtremes(ABC, true);
        r.KMIN_EPS = e.max;
        r.KMAX_EPS = e.min;
        if (e.max != 0) {
            s = eps_max / e.max;
            known = true;
        } else if (!known && e.min != 0) {
            // No previous factor yet: scale the extreme that has a strain.
            s = std::fabs(eps_max / e.min);
        }
        return s;
    });
    return r;
}

void writeBackFiberState(SectionModel& model, const FiberSection& fibers, const SolverState& state)
{
    if (state.solved)
        fibers.writeState(model, state.fiberPlane, state.controlPlane);
}

}  // namespace velt
