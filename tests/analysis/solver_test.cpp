// The load-fraction solvers: effective load, convergence to the section's
// capacity, the strain scaling of each section type, and their failures.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/load_fraction_solver.h"
#include "analysis/material_laws.h"
#include "analysis/pm_curve.h"
#include "fiber_models.h"
#include "limit_surface_reference.h"
#include "model/errors.h"

namespace velt {
namespace {

using testing::rcColumn;
using testing::steelPlate;

TEST(EffectiveLoad, MinimumsApplyToMagnitudesAndZeroMomentsButNotToZeroAxialForce)
{
    const struct {
        double P, MX, MY, KP, KMX, KMY;
        double eP, eMX, eMY;
    } cases[] = {
        {0, 0, 0, 1000, 1000, 1000, 0, 1000, 1000},
        {500, -300, 3000, 1000, 1000, 1000, 1000, -1000, 3000},
        {-200, 0, -3000, 1000, 1000, 1000, -1000, 1000, -3000},
        {2000, 150, -30, 1000, 1000, 1000, 2000, 1000, -1000},
        {7, -8, 9, 0, 0, 0, 7, -8, 9},
    };
    for (const auto& c : cases) {
        const Vec3 e = effectiveLoad(c.P, c.MX, c.MY, c.KP, c.KMX, c.KMY);
        EXPECT_EQ(e[1], c.eP);
        EXPECT_EQ(e[2], c.eMX);
        EXPECT_EQ(e[3], c.eMY);
    }
}

TEST(LoadFraction, PureCompressionReachesTheSquashLoad)
{
    // C30 peaks at 0.00143 and the steel yields at 0.002: both below 0.005.
    const SectionModel m = rcColumn(400, 600, 8, 12);
    AnalysisResults r;
    CALC_NMAX(m, r);
    const FiberSection fs(m);
    SolverState st;
    const double P = 1000;
    const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, P, 0, 0, 0, 0, 0);
    EXPECT_NEAR(lf * P, r.NMAX, r.NMAX * 1e-4);
    // Squash load by hand: C30 over the whole area plus the four bars.
    EXPECT_NEAR(r.NMAX, (400 * 600 * m.CONC_MAT[3].FC + 4 * 25 * 25 * 3.14 / 4 * 400.2) / 1000, 1e-6);
    EXPECT_NEAR(r.NMIN, -(4 * 25 * 25 * 3.14 / 4 * 400.2) / 1000, 1e-9);
}

TEST(LoadFraction, SeesOnlyTheDirectionOfTheLoad)
{
    const SectionModel m = rcColumn(400, 600, 8, 12);
    const FiberSection fs(m);
    SolverState st;
    const double base = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 800, 30, 120, 0, 0, 0);
    for (double c : {0.5, 3.0, 40.0}) {
        const double scaled = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 800 * c, 30 * c, 120 * c, 0, 0, 0);
        EXPECT_NEAR(scaled, base / c, base / c * 1e-9) << "factor " << c;
    }
}

TEST(LoadFraction, ConcreteSectionHoldsItsLargestControlStrainAtTheLimit)
{
    SectionModel m = rcColumn(400, 600, 8, 12);
    const FiberSection fs(m);
    SolverState st;
    const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 1500, 0, 200, 0, 0, 0);
    // The evaluated plane: largest control strain exactly 0.005.
    EXPECT_NEAR(fs.controlExtremes(st.fiberPlane, false).max, LIMIT_STRAIN, 1e-15);
    // Converged: the section forces are λ times the load.
    const Vec3 SS = fs.sectionForces(st.fiberPlane);
    const double err = std::hypot(lf * st.LL[1] - SS[1], lf * st.LL[2] - SS[2], lf * st.LL[3] - SS[3]);
    EXPECT_LT(err / std::hypot(SS[1], SS[2], SS[3]), SOLVER_TOLERANCE);
    EXPECT_EQ(st.LL[1], 1500 * 1000);
    EXPECT_EQ(st.LL[3], 200 * 1e6);

    // The command's write-back leaves the model's fibers in that state:
    // concrete strained past its peak carries FC.
    SectionSolver{fs, st, SECTION_CONCRETE}.writeBack(m);
    int beyondPeak = 0;
    for (const TFIB& f : m.FIBS) {
        EXPECT_DOUBLE_EQ(f.EPS, st.fiberPlane[1] + st.fiberPlane[2] * f.X + st.fiberPlane[3] * f.Y);
        if (f.TY == FIB_CONCRETE && f.EPS > f.EPS_0) {
            EXPECT_EQ(f.STRESS, f.FC);
            ++beyondPeak;
        }
    }
    EXPECT_GT(beyondPeak, 0);
}

// A steel plate b × h bent about one axis with both extremes at ±0.005:
// M = fy·b·h²/4 · (1 − (εy/εu)²/3).
double plateMoment(double b, double h, double fy)
{
    const double r = fy / STEEL_LAW_ES / LIMIT_STRAIN;
    return fy * b * h * h / 4 * (1 - r * r / 3) / 1e6;
}

TEST(LoadFraction, SteelPlateBendingMatchesTheElasticPlasticMoment)
{
    const SectionModel m = steelPlate(200, 400, 40, 80);
    const FiberSection fs(m);
    SolverState st;
    const double fy = m.STEEL_MAT[1].FY1;
    // MY (lever arm Y) bends over the height 400; MX over the width 200.
    const double my = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_STEEL, 0, 0, 1000, 0, 0, 0) * 1000;
    EXPECT_NEAR(my, plateMoment(200, 400, fy), plateMoment(200, 400, fy) * 2e-3);
    const double mx = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_STEEL, 0, 1000, 0, 0, 0, 0) * 1000;
    EXPECT_NEAR(mx, plateMoment(400, 200, fy), plateMoment(400, 200, fy) * 2e-3);
    // Steel sections hold the extreme of smaller magnitude at the limit: here
    // both are.
    const StrainExtremes e = fs.controlExtremes(st.fiberPlane, false);
    EXPECT_NEAR(std::min(e.max, -e.min), LIMIT_STRAIN, 1e-9);
}

TEST(LoadFraction, PureTensionOnASteelSectionReachesTheTensionCapacity)
{
    // No control point is in compression in the first pass: the tension
    // side's factor governs.
    const SectionModel m = steelPlate(200, 400, 10, 20);
    AnalysisResults r;
    CALC_NMAX(m, r);
    const FiberSection fs(m);
    SolverState st;
    const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_STEEL, -100, 0, 0, 0, 0, 0);
    EXPECT_NEAR(-100 * lf, r.NMIN, -r.NMIN * 1e-4);
}

TEST(LoadFraction, FailuresAreAnalysisErrors)
{
    SolverState st;
    // Concrete alone in pure tension: no fiber carries force.
    SectionModel concrete = FormCreate();
    testing::markConcreteOutline(concrete, 300, 300);
    testing::addFiberGrid(concrete, 300, 300, 4, 4, FIB_CONCRETE);
    testing::addCornerControlPoints(concrete, 300, 300);
    EXPECT_THROW(CALC_LOAD_FRACTION_TYPE1(FiberSection(concrete), st, SECTION_CONCRETE, -500, 0, 0, 0, 0, 0),
                 AnalysisError);

    // A zero load with zero minimums has no direction.
    const SectionModel plate = steelPlate(100, 100, 4, 4);
    EXPECT_THROW(CALC_LOAD_FRACTION_TYPE1(FiberSection(plate), st, SECTION_STEEL, 0, 0, 0, 0, 0, 0), AnalysisError);

    // Fibers on one straight line: singular stiffness.
    SectionModel line = FormCreate();
    testing::addFiberGrid(line, 400, 10, 8, 1, FIB_STEEL);  // all at Y = 0
    testing::addCornerControlPoints(line, 400, 10);
    try {
        CALC_LOAD_FRACTION_TYPE1(FiberSection(line), st, SECTION_STEEL, 100, 10, 10, 0, 0, 0);
        ADD_FAILURE() << "no error";
    } catch (const AnalysisError& e) {
        EXPECT_STREQ(e.what(), "Singular matrix.");
    }

    // Rebars only: no control point to hold at the limit.
    SectionModel bars = FormCreate();
    testing::addFiberGrid(bars, 200, 200, 2, 2, FIB_REBAR);
    EXPECT_THROW(CALC_LOAD_FRACTION_TYPE1(FiberSection(bars), st, SECTION_STEEL, 100, 10, 10, 0, 0, 0), AnalysisError);
}

// The moment-curvature variant's load fraction, derived on its own: on this
// column, symmetric about Y, the plane of the load (500 kN, MY 100 kNm) has
// no gradient in X, so it is ε = target − κ·(y_max − y); κ is the one whose
// forces keep N / MY = 5 per m, found by bisection over the fibers, and the
// load fraction is then N / 500 kN.
TEST(LoadFractionType2, ScalesTheLargestControlStrainToTheTarget)
{
    const SectionModel m = rcColumn(400, 600, 8, 12);
    const FiberSection fs(m);
    const reference::Section ref(m);
    SolverState st;
    for (double target : {0.001, 0.0035}) {
        SCOPED_TRACE(target);
        const Type2Result r = CALC_LOAD_FRACTION_type2(fs, st, 500, 0, 100, target);
        ASSERT_TRUE(st.converged);
        // The state's largest control strain is the target, and the
        // extremes reported are that state's.
        EXPECT_NEAR(fs.controlExtremes(st.fiberPlane, true).max, target, 1e-15);
        const StrainExtremes e = fs.controlExtremes(st.fiberPlane, true);
        EXPECT_EQ(r.KMIN_EPS, e.max);
        EXPECT_EQ(r.KMAX_EPS, e.min);

        auto plane = [&](double kappa) { return ref.forces(target - kappa * 300, 0, kappa); };
        double lo = 0, hi = 1e-3;
        for (int k = 0; k < 200; ++k) {
            const double mid = (lo + hi) / 2;
            const reference::Forces f = plane(mid);
            (f.N - 5e-3 * f.MY > 0 ? lo : hi) = mid;
        }
        const double lambda = plane((lo + hi) / 2).N / 500e3;
        EXPECT_NEAR(r.LOAD_FRACTION, lambda, 1e-5 * lambda);
    }
}

}  // namespace
}  // namespace velt
