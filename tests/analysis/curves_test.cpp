// P-M curve, Myy-Mzz contour, moment-curvature and the P-M-M surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/parallel_solves.h"
#include "analysis/pmm_surface.h"
#include "view/pmm_view.h"
#include "fiber_models.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {
namespace {

using testing::rcColumn;

class PmCurve : public ::testing::Test {
protected:
    SectionModel m = rcColumn(400, 600, 8, 12);
    AnalysisResults r;
    SolverState st;
};

TEST_F(PmCurve, HasTwoNPlusTwoPointsFromTensionToSquashAndBack)
{
    runPmAnalysis(m, r, st, 0);
    const int n = m.PM_STEPS;  // 30
    ASSERT_EQ(r.PM_P.size(), 63u);
    ASSERT_EQ(r.pmPointCount(), 62);
    // The polygon closes on itself.
    EXPECT_EQ(r.PM_P[1], r.PM_P[62]);
    EXPECT_EQ(r.PM_M[1], r.PM_M[62]);
    EXPECT_EQ(r.PM_P[1], r.NMIN);
    // Both sides end in pure compression at the squash load.
    for (int k : {n + 1, n + 2}) {
        EXPECT_NEAR(r.PM_P[k], r.NMAX, r.NMAX * 1e-3) << k;
        EXPECT_NEAR(r.PM_M[k], 0, 1e-6 * r.NMAX) << k;
    }
    // ANG = 0 bends with lever arm Y only: MX stays zero, MY carries the moment.
    for (int k = 2; k <= n; ++k) {
        EXPECT_NEAR(r.PM_MX[k], 0, 1e-9) << k;
        EXPECT_GT(r.PM_MY[k], 0) << k;
        EXPECT_GT(r.PM_M[k], 0) << k;
        EXPECT_LT(r.PM_M[n + 1 + k], 0) << k;
    }
    // The axial force rises monotonically up the angle side.
    for (int k = 2; k <= n + 1; ++k)
        EXPECT_GT(r.PM_P[k], r.PM_P[k - 1]) << k;
}

TEST_F(PmCurve, SymmetricSectionGivesAMirroredCurve)
{
    runPmAnalysis(m, r, st, 0);
    const int n = m.PM_STEPS;
    for (int k = 0; k < n; ++k) {
        // The grid of fibers is exactly symmetric: the sides agree within the
        // solver's tolerance (measured: 1e-9 of the range).
        const double tolerance = 2 * SOLVER_TOLERANCE * (r.NMAX - r.NMIN);
        EXPECT_NEAR(r.PM_M[n + 2 + k], -r.PM_M[n + 1 - k], tolerance) << k;
        EXPECT_NEAR(r.PM_P[n + 2 + k], r.PM_P[n + 1 - k], tolerance) << k;
    }
}

TEST_F(PmCurve, MxDirectionPutsTheMomentInMX)
{
    // The window runs at the angle it shows: the one the reports, tables and
    // batch program take.
    EXPECT_EQ(pmRunAngle(PmDirection::Mx, "whatever"), 90);
    EXPECT_EQ(pmRunAngle(PmDirection::My, ""), 0);
    EXPECT_EQ(pmRunAngle(PmDirection::Angle, "45"), 45);
    EXPECT_THROW(pmRunAngle(PmDirection::Angle, "4x5"), ConversionError);

    runPmAnalysis(m, r, st, 90);
    EXPECT_EQ(r.PM_ANG, 90);
    for (int k = 2; k <= m.PM_STEPS; ++k) {
        EXPECT_GT(r.PM_MX[k], 0) << k;
        EXPECT_NEAR(r.PM_MY[k], 0, 1e-6 * std::fabs(r.PM_MX[k])) << k;
    }
    // The section is wider in Y than in X: bending over the 400 mm width is
    // weaker than over the 600 mm height.
    AnalysisResults about;
    runPmAnalysis(m, about, st, 0);
    EXPECT_LT(std::fabs(r.PM_M[m.PM_STEPS / 2]), std::fabs(about.PM_M[m.PM_STEPS / 2]));
}

TEST_F(PmCurve, StepsOutsideTheRangeAndFailuresKeepThePreviousCurve)
{
    runPmAnalysis(m, r, st, 0);
    const AnalysisResults before = r;
    m.PM_STEPS = 1;
    EXPECT_THROW(runPmAnalysis(m, r, st, 0), AnalysisError);
    EXPECT_EQ(r.PM_P, before.PM_P);

    SectionModel empty = FormCreate();
    EXPECT_THROW(runPmAnalysis(empty, r, st, 0), AnalysisError);
    EXPECT_EQ(r.PM_M, before.PM_M);
    EXPECT_EQ(r.NMAX, before.NMAX);
}

TEST_F(PmCurve, CommandLeavesTheFibersInTheStateOfItsLastSolve)
{
    // Two probes, the 2n rays and the tension end's solve along the axis.
    const SolveCounts counts = runPmAnalysis(m, r, st, 0);
    const int n = m.PM_STEPS;
    EXPECT_EQ(counts.solves, 3 + 2 * n);
    EXPECT_EQ(counts.unconverged, 0);
    EXPECT_EQ(st.counts.solves, counts.solves);
    EXPECT_GE(counts.passes, counts.solves);
    // The last ray is point 2n + 1: the fibers hold the state it comes from.
    for (const TFIB& f : m.FIBS)
        EXPECT_DOUBLE_EQ(f.EPS, st.fiberPlane[1] + st.fiberPlane[2] * f.X + st.fiberPlane[3] * f.Y);
    // Within the solver's tolerance of the axial range.
    const double tolerance = SOLVER_TOLERANCE * (r.NMAX - r.NMIN);
    EXPECT_NEAR(st.SS[1] / 1000, r.PM_P[2 * n + 1], tolerance);
    EXPECT_NEAR(st.SS[3] / 1e6, r.PM_MY[2 * n + 1], tolerance);
}

// Each point keeps the plane of its state: the plane's forces are the point,
// for the curves and for the tension end alike.
TEST_F(PmCurve, EveryPointKeepsThePlaneOfItsState)
{
    m.PM_STEPS = 4;
    m.MM_STEPS = 4;
    runPmAnalysis(m, r, st, -30);
    runMmAnalysis(m, r, st, "900");
    runMphiAnalysis(m, r, st, MphiInput{MphiAxis::AboutY, true, 600, 0.0035, 3});
    const FiberSection fs(m);
    const double tolerance = 2 * SOLVER_TOLERANCE * (r.NMAX - r.NMIN);
    for (int k = 1; k <= r.pmPointCount(); ++k) {
        const Vec3 S = fs.sectionForces(r.PM_PLANE[k]);
        EXPECT_NEAR(S[1] / 1000, r.PM_P[k], tolerance) << k;
        EXPECT_NEAR(S[2] / 1e6, r.PM_MX[k], tolerance) << k;
        EXPECT_NEAR(S[3] / 1e6, r.PM_MY[k], tolerance) << k;
    }
    for (int i = 0; i <= r.mmLastIndex(); ++i) {
        const Vec3 S = fs.sectionForces(r.MM_PLANE[i]);
        EXPECT_NEAR(S[1] / 1000, 900, tolerance) << i;
        EXPECT_NEAR(S[2] / 1e6, r.MM_MX[i], tolerance) << i;
        EXPECT_NEAR(S[3] / 1e6, r.MM_MY[i], tolerance) << i;
    }
    for (int i = 1; i <= r.mphiLastIndex(); ++i) {
        const Vec3 S = fs.sectionForces(r.MPHI_PLANE[i]);
        EXPECT_NEAR(S[1] / 1000, 600, tolerance) << i;
        EXPECT_NEAR(std::fabs(S[2]) / 1e6, r.MPHI_M[i], tolerance) << i;
        // About Y with the moment negative: compression on the −X side.
        EXPECT_LT(r.MPHI_PLANE[i][2], 0) << i;
    }
}

// Each point of a side starts from the plane of the one before it; it must
// reach the state a cold start reaches: the ray through every point, solved
// afresh, scales it by 1 to the solver's tolerance. And the warm starts must
// save passes over solving every point cold.
TEST_F(PmCurve, WarmStartedPointsAreTheStatesOfColdSolves)
{
    for (const double angle : {0.0, 30.0, 90.0}) {
        SolverState warm;
        runPmAnalysis(m, r, warm, angle);
        const auto fibers = packedFibers(m);
        const SectionSolver cold{*fibers, st, sectionTypeOf(m)};
        const double axial = fibers->axialScale() / 1000;
        const double moment = std::max(fibers->momentScaleX(), fibers->momentScaleY()) / 1e6;
        const SolveCounts before = st.counts;
        const int n = m.PM_STEPS;
        for (int k = 2; k <= 2 * n + 1; ++k) {
            ASSERT_TRUE(r.PM_OK[k]) << angle << " " << k;
            const double l = solveLimitState(*fibers, st, limitRuleOf(cold.type), fibers->limitStrain(), Vec3{},
                                             vec3(r.PM_P[k] * 1000, r.PM_MX[k] * 1e6, r.PM_MY[k] * 1e6));
            ASSERT_TRUE(st.converged) << angle << " " << k;
            EXPECT_NEAR(l * r.PM_P[k], r.PM_P[k], 2 * SOLVER_TOLERANCE * axial) << angle << " " << k;
            EXPECT_NEAR(l * r.PM_MX[k], r.PM_MX[k], 2 * SOLVER_TOLERANCE * moment) << angle << " " << k;
            EXPECT_NEAR(l * r.PM_MY[k], r.PM_MY[k], 2 * SOLVER_TOLERANCE * moment) << angle << " " << k;
        }
        EXPECT_LT(warm.counts.passes, (st.counts - before).passes) << angle;
    }
}

TEST_F(PmCurve, TensionEndIsWhereTheAxialAxisLeavesTheSurface)
{
    // The bars of this column are symmetric: the tension capacity itself,
    // every bar yielded, no moment.
    runPmAnalysis(m, r, st, -30);
    EXPECT_EQ(r.PM_P[1], r.NMIN);
    EXPECT_EQ(r.PM_MX[1], 0);
    EXPECT_EQ(r.PM_MY[1], 0);
    EXPECT_TRUE(FiberSection(m).isTensionEnd(r.PM_PLANE[1]));
    // One bar less on the top face: the others yielded in tension bend the
    // section, so that vertex lies off the axis and out of the curve's
    // plane. The curve ends where the axis leaves the surface, at less
    // tension and without moment, and its plane is a limit state carrying
    // just that.
    SectionModel one = rcColumn(400, 600, 8, 12);
    TFIB* top = nullptr;
    for (TFIB& f : one.FIBS)
        if (f.TY == FIB_REBAR && f.Y > 0 && (!top || f.X > top->X))
            top = &f;
    ASSERT_NE(top, nullptr);
    top->AREA = 0;
    for (const double ANG : {0.0, 60.0}) {
        runPmAnalysis(one, r, st, ANG);
        const FiberSection fs(one);
        ASSERT_EQ(r.PM_OK[1], 1);
        EXPECT_GT(r.PM_P[1], r.NMIN);
        EXPECT_LT(r.PM_P[1], 0);
        EXPECT_EQ(r.PM_M[1], 0);
        EXPECT_EQ(r.PM_P[r.pmPointCount()], r.PM_P[1]);
        const Vec3 F = fs.sectionForces(r.PM_PLANE[1]);
        EXPECT_NEAR(F[1] / 1000, r.PM_P[1], SOLVER_TOLERANCE * fs.axialScale() / 1000);
        EXPECT_NEAR(F[2], 0, SOLVER_TOLERANCE * fs.momentScaleX());
        EXPECT_NEAR(F[3], 0, SOLVER_TOLERANCE * fs.momentScaleY());
        EXPECT_TRUE(isLimitState(fs, LimitRule::ConcreteTop, LIMIT_STRAIN, r.PM_PLANE[1]));
    }
}

TEST(MmCurve, ContourHasMPlusOnePointsClosingOnItselfWithBothSymmetries)
{
    SectionModel m = rcColumn(400, 600, 8, 12);
    AnalysisResults r;
    SolverState st;
    runMmAnalysis(m, r, st, "1000");
    ASSERT_EQ(r.MM_MX.size(), 25u);
    EXPECT_EQ(r.MM_AXIAL, 1000);
    const double m0 = r.MM_MY[0];
    EXPECT_GT(m0, 0);
    EXPECT_NEAR(r.MM_MX[0], 0, 1e-9 * m0);
    EXPECT_GT(r.MM_MX[6], 0);
    EXPECT_NEAR(r.MM_MY[6], 0, 1e-6 * m0);
    // The same direction solved twice, up to the rounding of sin 360°.
    EXPECT_NEAR(r.MM_MX[24], r.MM_MX[0], 1e-9 * m0);
    EXPECT_NEAR(r.MM_MY[24], r.MM_MY[0], 1e-9 * m0);
    // Doubly symmetric section: (MX, MY) at θ mirrors at −θ and at 180° − θ.
    for (int i = 1; i < 6; ++i) {
        EXPECT_NEAR(r.MM_MX[24 - i], -r.MM_MX[i], 0.02 * m0) << i;
        EXPECT_NEAR(r.MM_MY[24 - i], r.MM_MY[i], 0.02 * m0) << i;
        EXPECT_NEAR(r.MM_MX[12 - i], r.MM_MX[i], 0.02 * m0) << i;
        EXPECT_NEAR(r.MM_MY[12 - i], -r.MM_MY[i], 0.02 * m0) << i;
    }
    // Every point lies on the resistance surface at the axial force.
    const FiberSection fs(m);
    for (int i : {3, 10, 17}) {
        const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 1000, r.MM_MX[i], r.MM_MY[i], 0, 0, 0);
        EXPECT_NEAR(lf, 1, 0.02) << i;
    }
}

// The contour runs as two chains of warm starts; every point must be the
// state a cold solve along its own direction reaches.
TEST(MmCurve, WarmStartedPointsAreTheStatesOfColdSolves)
{
    SectionModel m = rcColumn(400, 600, 8, 12);
    for (const char* P : {"1000", "-300", "3000"}) {
        AnalysisResults r;
        SolverState warm, cold;
        runMmAnalysis(m, r, warm, P);
        ASSERT_TRUE(r.MM_ENCLOSES) << P;
        const auto fibers = packedFibers(m);
        const double axial = StrToFloat(P) * 1000;
        for (int i = 0; i <= m.MM_STEPS; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            ASSERT_TRUE(r.MM_OK[k]) << P << " " << i;
            const double theta = mmDirectionAngle(i, m.MM_STEPS) * std::numbers::pi / 180;
            const double mu = solveLimitState(*fibers, cold, LimitRule::ConcreteTop, fibers->limitStrain(),
                                              vec3(axial, 0, 0), vec3(0, std::sin(theta) * 1e6, std::cos(theta) * 1e6));
            ASSERT_TRUE(cold.converged) << P << " " << i;
            EXPECT_NEAR(r.MM_MX[k], std::sin(theta) * mu, 2 * SOLVER_TOLERANCE * fibers->momentScaleX() / 1e6)
                << P << " " << i;
            EXPECT_NEAR(r.MM_MY[k], std::cos(theta) * mu, 2 * SOLVER_TOLERANCE * fibers->momentScaleY() / 1e6)
                << P << " " << i;
        }
    }
}

TEST(AxialRange, ForcesBeyondTheSquashLoadOrTheTensionCapacityAreRefusedBeforeAnySolve)
{
    // The window's results of an earlier run stay as they were.
    SectionModel m = rcColumn(300, 300, 4, 4);
    m.MM_STEPS = 4;
    AnalysisResults r;
    CALC_NMAX(m, r);
    SolverState st;
    runMmAnalysis(m, r, st, "100");
    const AnalysisResults before = r;
    const FiberSection fibers(m);
    const double squash = fibers.squashLoad() / 1000, tension = fibers.tensionCapacity()[1] / 1000;
    for (const double P : {1.2 * squash, squash, tension, 2 * tension, 1e30}) {
        const SolveCounts counts = st.counts;
        EXPECT_THROW(runMmAnalysis(m, r, st, Format("%0.15g", {P})), AnalysisError) << P;
        MphiInput in;
        in.P = P;
        try {
            runMphiAnalysis(m, r, st, in);
            ADD_FAILURE() << P << " accepted";
        } catch (const AnalysisError& e) {
            EXPECT_NE(std::string(e.what()).find(Format("between %0.1F kN (the tension capacity) and %0.1F kN (the "
                                                        "squash load)",
                                                        {tension, squash})),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(st.counts.solves, counts.solves) << P;
        EXPECT_EQ(r.MM_MX, before.MM_MX);
        EXPECT_EQ(r.MPHI_M, before.MPHI_M);
    }
    // Just inside the range both run.
    runMmAnalysis(m, r, st, Format("%0.15g", {0.99 * squash}));
    {
        MphiInput in;
        in.P = 0.99 * tension;
        EXPECT_NO_THROW(runMphiAnalysis(m, r, st, in));
    }
}

TEST(MmCurve, ATextThatIsNotANumberStopsBeforeAnythingIsComputed)
{
    SectionModel m = FormCreate();  // would fail to solve
    AnalysisResults r;
    SolverState st;
    try {
        runMmAnalysis(m, r, st, "1e3kN");
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'1e3kN' is not a valid floating point value");
    }
    m.MM_STEPS = 0;
    EXPECT_THROW(runMmAnalysis(m, r, st, "0"), AnalysisError);
}

TEST(MphiCurve, TwentyStepsFromTheOriginWithRisingCurvature)
{
    // At 300 kN every step's strain can carry the axial force (at 1000 kN the
    // first step's 0.000175 cannot, and its moment comes out as zero).
    SectionModel m = rcColumn(400, 600, 8, 12);
    AnalysisResults r;
    SolverState st;
    const MphiInput in = mphiInput(MphiAxis::AboutX, false, "300", "0.0035", "20");
    runMphiAnalysis(m, r, st, in);
    ASSERT_EQ(r.MPHI_M.size(), 21u);
    EXPECT_EQ(r.MPHI_M[0], 0);
    EXPECT_EQ(r.MPHI_PHI[0], 0);
    EXPECT_EQ(r.MPHI_SANG, 0);
    EXPECT_EQ(r.FIB_ZONE_HEIGHT, 600);
    EXPECT_EQ(r.FIB_ZONE_WIDTH, 400);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_GT(r.MPHI_M[i], 0) << i;
        EXPECT_GT(r.MPHI_PHI[i], r.MPHI_PHI[i - 1]) << i;
    }
    // The last step's plane has its top strain at 0.0035, and the curvature
    // is the strain difference over the 0.6 m depth.
    const FiberSection fs(m);
    const StrainExtremes e = fs.controlExtremes(st.fiberPlane, true);
    EXPECT_NEAR(e.max, 0.0035, 1e-12);
    EXPECT_NEAR(r.MPHI_PHI[20], (e.max - e.min) / 0.6, 0.02 * r.MPHI_PHI[20]);

    // Negative bending of a symmetric section: the same magnitudes.
    AnalysisResults neg;
    runMphiAnalysis(m, neg, st, mphiInput(MphiAxis::AboutX, true, "300", "0.0035", "20"));
    for (int i = 1; i <= 20; ++i) {
        EXPECT_NEAR(neg.MPHI_M[i], r.MPHI_M[i], 0.02 * r.MPHI_M[i]) << i;
        EXPECT_NEAR(neg.MPHI_PHI[i], r.MPHI_PHI[i], 0.02 * r.MPHI_PHI[i]) << i;
    }
}

// Each step searches its curvature first near the one before; it must reach
// the state a search over the whole range reaches, in fewer passes.
TEST(MphiCurve, StepsSearchedNearTheLastAreTheStatesOfColdSearches)
{
    SectionModel m = rcColumn(400, 600, 8, 12);
    const FiberSection fs(m);
    for (const MphiInput& in :
         {MphiInput{MphiAxis::AboutX, false, 300, 0.0035, 20}, MphiInput{MphiAxis::AboutY, true, 300, 0.004, 12}}) {
        AnalysisResults r;
        SolverState warm, cold;
        RUN_MPHI_ANALYSIS(m, fs, warm, in, r);
        const double moment = std::max(fs.momentScaleX(), fs.momentScaleY()) / 1e6;
        const int at = in.axis == MphiAxis::AboutX ? 3 : 2;
        for (int i = 1; i <= in.NSTEP; ++i) {
            ASSERT_TRUE(r.MPHI_OK[i]) << i;
            const Vec3& plane = r.MPHI_PLANE[static_cast<std::size_t>(i)];
            const std::optional<MphiState> again =
                solveMphiState(fs, cold, in, std::atan2(plane[3], plane[2]), i * in.epsMax / in.NSTEP);
            ASSERT_TRUE(again) << i;
            EXPECT_NEAR(std::fabs(again->forces[at]) / 1e6, r.MPHI_M[i], 2 * SOLVER_TOLERANCE * moment) << i;
            EXPECT_NEAR(fs.sectionForces(plane)[1], in.P * 1000, 0.1 * SOLVER_TOLERANCE * fs.axialScale()) << i;
        }
        EXPECT_LT(warm.counts.passes, cold.counts.passes);
    }
}

TEST(MphiCurve, AboutYUsesTheWidthAndIsWeakerForThisSection)
{
    SectionModel m = rcColumn(400, 600, 8, 12);
    AnalysisResults x, y;
    SolverState st;
    runMphiAnalysis(m, x, st, mphiInput(MphiAxis::AboutX, false, "500", "0.0035", "5"));
    runMphiAnalysis(m, y, st, mphiInput(MphiAxis::AboutY, false, "500", "0.0035", "5"));
    EXPECT_EQ(y.MPHI_SANG, 90);
    EXPECT_LT(y.MPHI_M[5], x.MPHI_M[5]);
    EXPECT_GT(y.MPHI_PHI[5], x.MPHI_PHI[5]);
}

TEST(MphiCurve, BadInputsAreRefused)
{
    SectionModel m = rcColumn(300, 300, 4, 4);
    AnalysisResults r;
    SolverState st;
    EXPECT_THROW(mphiInput(MphiAxis::AboutX, false, "1000", "0.0035", "2.5"), ConversionError);
    EXPECT_THROW(mphiInput(MphiAxis::AboutX, false, "1000", "abc", "20"), ConversionError);
    EXPECT_THROW(runMphiAnalysis(m, r, st, mphiInput(MphiAxis::AboutX, false, "1000", "0.0035", "0")), AnalysisError);
    EXPECT_THROW(runMphiAnalysis(m, r, st, mphiInput(MphiAxis::AboutX, false, "1000", "0", "5")), AnalysisError);
    EXPECT_TRUE(r.MPHI_M.empty());
    // Rebars only: no control points.
    SectionModel bars = FormCreate();
    testing::addFiberGrid(bars, 200, 200, 2, 2, FIB_REBAR);
    EXPECT_THROW(runMphiAnalysis(bars, r, st, MphiInput{}), AnalysisError);
}

TEST(PmmSurface, SixCurvesMakeTheWireFrame)
{
    SectionModel m = rcColumn(400, 600, 4, 6);
    AnalysisResults r;
    SolverState st;
    runPmmSurface(m, r, st);
    const PmmSurface& s = r.PMM;
    ASSERT_EQ(s.pointCount(), 62);
    ASSERT_EQ(s.PMM_P.size(), 6u);
    // The P-M results hold the curve at 150°.
    EXPECT_EQ(r.PM_ANG, 150);
    EXPECT_EQ(r.PM_MX[5], s.PMM_MX[5][5]);
    // Curve 0 is the Mxx curve: MX zero; curve 3 (90°) puts it all in MX.
    EXPECT_NEAR(s.PMM_MX[0][10], 0, 1e-9);
    EXPECT_NEAR(s.PMM_MY[3][10], 0, 1e-6 * std::fabs(s.PMM_MX[3][10]));

    PmmSurface w = s;
    PmmView view;
    pmmDraw(w, view, 1, 1, 1, 614, 517);
    EXPECT_EQ(w.NPMMNODE(), 372);
    int ring = 0, meridian = 0;
    for (std::size_t i = 1; i < w.PMM_LINES.size(); ++i)
        (w.PMM_LINES[i].CL == FRAME_MERIDIAN ? meridian : ring)++;
    EXPECT_EQ(ring, 372);
    EXPECT_EQ(meridian, 360);
    EXPECT_EQ(w.BOX_LINES.size(), 16u);
    // Level 0 starts at the tension end of curve 0; the extents enclose all.
    EXPECT_EQ(w.PMM_NODES[1].Z, s.PMM_P[0][1]);
    EXPECT_EQ(w.PMM_NODES[7].Z, s.PMM_P[0][62]);
    EXPECT_EQ(w.ZMIN, r.NMIN);
    EXPECT_NEAR(w.BOX_NODES[22].Z, 1.1 * w.ZMAX, 1e-9);

    // A point that could not be computed neither stretches the frame nor the
    // fit: node 14 is point 2 of curve 1.
    PmmSurface failed = s;
    failed.PMM_MX[1][2] = 1e9;
    failed.PMM_OK[1][2] = 0;
    PmmView again;
    pmmDraw(failed, again, 1, 1, 1, 614, 517);
    EXPECT_FALSE(pmmNodeOk(failed, 14));
    EXPECT_TRUE(pmmNodeOk(failed, 13));
    EXPECT_EQ(failed.XMAX, w.XMAX);
    EXPECT_EQ(again.PMM_ZOOM, view.PMM_ZOOM);
}

TEST(PmmSurface, ViewFitsTheAreaCentredAndFollowsTheMouse)
{
    PmmSurface s;
    // A flat square "surface": two curves' worth of points is enough for the
    // projection; fill six curves with a circle of radius 100 at P = 0 … 50.
    const int n = 2, points = 2 * n + 2;
    s.PMM_P.assign(6, std::vector<double>(points + 1, 0));
    s.PMM_MX = s.PMM_P;
    s.PMM_MY = s.PMM_P;
    for (int c = 0; c < 6; ++c)
        for (int j = 1; j <= points; ++j) {
            const double a = (30.0 * c + (j > n + 1 ? 180 : 0)) * 3.14159265358979 / 180;
            s.PMM_MX[c][j] = 100 * std::sin(a) + 40;  // off-centre on purpose
            s.PMM_MY[c][j] = 100 * std::cos(a);
            s.PMM_P[c][j] = 10.0 * j;
        }
    PmmView v;
    const int W = 600, H = 500;
    const PmmMargins m{30, 70, 50, 20};
    pmmDraw(s, v, 1, 1, 1, W, H, m);
    // The surface and its guide frame: the larger relative extent fills the
    // picture less the margins, centred there.
    double minX = 1e300, maxX = -1e300, minY = minX, maxY = maxX;
    const PmmProjection projection(v, W, H);
    for (const std::vector<TPMMNODE>* nodes : {&s.PMM_NODES, &s.BOX_NODES})
        for (std::size_t i = 1; i < nodes->size(); ++i) {
            double x = 0, y = 0;
            projection.at((*nodes)[i].X, (*nodes)[i].Y, (*nodes)[i].Z, x, y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    const double areaW = W - m.left - m.right, areaH = H - m.top - m.bottom;
    EXPECT_NEAR(std::max((maxX - minX) / areaW, (maxY - minY) / areaH), 1, 1e-9);
    EXPECT_NEAR((minX + maxX) / 2.0, m.left + areaW / 2, 1e-6);
    EXPECT_NEAR((minY + maxY) / 2.0, m.top + areaH / 2, 1e-6);

    // Dragging across the full width turns the view by 180°.
    pmmMouseDown(v, PmmButton::Left, 0, 100);
    EXPECT_TRUE(pmmMouseMove(v, W / 2, 100, W, H));
    EXPECT_TRUE(pmmMouseUp(v, W, 100, W, H));
    EXPECT_DOUBLE_EQ(v.PMM_ALPHA, 180);
    EXPECT_EQ(v.mode, 3);
    // Beyond 360° the angle snaps to 0.
    pmmMouseDown(v, PmmButton::Left, 0, 0);
    pmmMouseMove(v, W, 0, W, H);
    EXPECT_DOUBLE_EQ(v.PMM_ALPHA, 360);
    pmmMouseMove(v, W + 10, 0, W, H);
    EXPECT_DOUBLE_EQ(v.PMM_ALPHA, 0);
    EXPECT_FALSE(pmmMouseMove(v, 0, 0, W, H) && v.mode != 4);

    // Panning moves the centre with the mouse, in model units.
    const double zoom = v.PMM_ZOOM, cx = v.PMM_CX;
    pmmMouseDown(v, PmmButton::Middle, 10, 10);
    pmmMouseUp(v, 30, 10, W, H);
    EXPECT_DOUBLE_EQ(v.PMM_CX, cx - 20 * zoom);
    EXPECT_EQ(v.mode, 1);
    pmmWheel(v, true);
    EXPECT_DOUBLE_EQ(v.PMM_ZOOM, zoom * 0.95);

    // A picture without area changes nothing (no division by its size).
    const PmmView before = v;
    ZOOM_ALL(s, v, 0, 0);
    EXPECT_EQ(v.PMM_ZOOM, before.PMM_ZOOM);
    EXPECT_EQ(v.PMM_CX, before.PMM_CX);

    // A surface without extent on the screen sets the zoom to 1.
    PmmSurface flat = s;
    pmmDraw(flat, v, 0, 0, 0, W, H);
    EXPECT_EQ(v.PMM_ZOOM, 1);
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// Every solve of a curve starts afresh from its own inputs, so a curve is
// the same bits whichever thread solves each point and however many threads
// there are.
TEST(CurveSolves, SameBitsOnAnyNumberOfThreads)
{
    SectionModel m = rcColumn(400, 600, 6, 8);
    m.PM_STEPS = 6;
    m.MM_STEPS = 6;
    m.FORCES.setCount(3);
    for (int i = 1; i <= 3; ++i) {
        m.FORCES[i].P = -500.0 * i;
        m.FORCES[i].MX = 40.0 * i;
        m.FORCES[i].MY = -90.0 * i;
    }
    auto runAll = [&](int threads) {
        setAnalysisThreads(threads);
        AnalysisResults r;
        SolverState st;
        runPmAnalysis(m, r, st, -30);
        runMmAnalysis(m, r, st, "800");
        runMphiAnalysis(m, r, st, MphiInput{MphiAxis::AboutX, false, 500, 0.0035, 5});
        checkMember(m, st, CheckMinimums{});
        setAnalysisThreads(0);
        std::vector<double> all = r.PM_P;
        for (const auto* v : {&r.PM_MX, &r.PM_MY, &r.MM_MX, &r.MM_MY, &r.MPHI_M, &r.MPHI_PHI})
            all.insert(all.end(), v->begin(), v->end());
        for (const TFORCE& f : m.FORCES)
            all.push_back(f.LOAD_FRACTION);
        for (const std::vector<char>* ok : {&r.PM_OK, &r.MM_OK, &r.MPHI_OK})
            EXPECT_EQ(AnalysisResults::failedPoints(*ok), 0);
        return all;
    };
    const std::vector<double> three = runAll(3);
    EXPECT_EQ(runAll(1), three);
    EXPECT_EQ(runAll(2), three);
}

}  // namespace
}  // namespace velt
