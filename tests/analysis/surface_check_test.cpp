// Every capacity the analyses give, checked against the independent search
// of limit_surface_reference.h on sections the builders make: hollow,
// unsymmetric, circular, steel-only and composite ones. Each curve point must
// lie on the resistance surface within 0.3 % of the curve's largest moment,
// each load fraction within 0.3 %, and every solve must have converged. The
// worst deviation of each case is printed, so that a change in accuracy shows
// in the log before it fails a test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/limit_plane_search.h"
#include "analysis/load_fraction_solver.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "io/sec_file.h"
#include "model/material_rules.h"
#include "fiber_models.h"
#include "limit_surface_reference.h"
#include "mesh/fiber_mesh.h"

namespace velt {
namespace {

constexpr double kTolerance = 0.003;

struct Case {
    const char* file;
    int concrete;  // grade: 3 C30, 5 C40
    bool symmetricAboutY;  // the M-Phi reference bends about X only then
};

// Meshed at 40 mm: fine enough to have the shapes' features, coarse enough
// for the slow reference.
const Case kCases[] = {
    {"surface_hollow_box.sec", 3, true}, {"surface_t_section.sec", 5, true},
    {"surface_angle.sec", 3, false},     {"surface_circle.sec", 3, true},
    {"surface_steel_i.sec", 1, true},    {"surface_steel_t.sec", 1, true},
    {"surface_steel_tube.sec", 1, true}, {"surface_encased_i_off_centre.sec", 5, false},
    {"surface_cft.sec", 5, true},
};

SectionModel meshed(const Case& c, const char* size = "40")
{
    SectionModel m = FormCreate();
    openSectionFile(m, std::string(VELT_TEST_DATA_DIR) + "/" + c.file);
    meshSection(m, size, MeshGrades{c.concrete, 1, 1});
    return m;
}

class SurfaceCheck : public ::testing::TestWithParam<Case> {
protected:
    SectionModel m = meshed(GetParam());
    reference::Section ref{m};
    AnalysisResults r;
    SolverState st;

    // How far the point (P kN, moment M kNm in the direction θ) lies from
    // the surface, as a share of `scale`; the reference's state nearest it.
    double offSurface(double P, double theta, double M, double scale)
    {
        const std::optional<double> m = ref.nearestMoment(P, theta, M);
        if (!m) {
            ADD_FAILURE() << "no limit state at P " << P << " in direction " << theta;
            return 1;
        }
        return std::fabs(M - *m) / scale;
    }

    void report(const char* what, double worst)
    {
        std::printf("[ surface ] %-34s %-16s worst %.4f %%\n", GetParam().file, what, 100 * worst);
    }
};

TEST_P(SurfaceCheck, PmCurvesLieOnTheSurface)
{
    m.PM_STEPS = 5;
    double worst = 0;
    for (const double ANG : {0.0, -45.0, -90.0, 150.0}) {
        SCOPED_TRACE(ANG);
        const SolveCounts counts = runPmAnalysis(m, r, st, ANG);
        EXPECT_EQ(counts.unconverged, 0);
        double largest = 0;
        for (int k = 1; k <= r.pmPointCount(); ++k)
            largest = std::max(largest, std::fabs(r.PM_M[k]));
        // The tension end lies in the curve's plane: on the axial axis,
        // where the reference's contour of that axial force runs through the
        // origin (no moment, so no direction: checked by its two crossings
        // of any direction being none or the origin itself).
        ASSERT_EQ(r.PM_OK[1], 1);
        EXPECT_EQ(r.PM_M[1], 0);
        EXPECT_GE(r.PM_P[1], r.NMIN);
        for (int k = 2; k < r.pmPointCount(); ++k) {
            ASSERT_EQ(r.PM_OK[k], 1) << k;
            const double M = std::hypot(r.PM_MX[k], r.PM_MY[k]);
            if (M < 1e-6 * largest)
                continue;  // pure compression: no direction to look along
            const double off = offSurface(r.PM_P[k], std::atan2(r.PM_MX[k], r.PM_MY[k]), M, largest);
            EXPECT_LT(off, kTolerance) << "point " << k << " P " << r.PM_P[k] << " M " << M;
            worst = std::max(worst, off);
        }
    }
    report("P-M", worst);
}

TEST_P(SurfaceCheck, MyyMzzContoursLieOnTheSurface)
{
    m.MM_STEPS = 8;
    CALC_NMAX(m, r);
    double worst = 0;
    for (const double P : {0.0, 0.6 * r.NMAX}) {
        SCOPED_TRACE(P);
        const SolveCounts counts = runMmAnalysis(m, r, st, std::to_string(P));
        EXPECT_EQ(counts.unconverged, 0);
        double largest = 0;
        for (int i = 0; i <= r.mmLastIndex(); ++i)
            largest = std::max(largest, std::hypot(r.MM_MX[i], r.MM_MY[i]));
        for (int i = 0; i <= r.mmLastIndex(); ++i) {
            ASSERT_EQ(r.MM_OK[i], 1) << i;
            const double M = std::hypot(r.MM_MX[i], r.MM_MY[i]);
            // Each point keeps the axial force and its direction exactly.
            const double theta = mmDirectionAngle(i, 8) * reference::kPi / 180;
            EXPECT_NEAR(r.MM_MX[i] * std::cos(theta) - r.MM_MY[i] * std::sin(theta), 0, 1e-9 * largest);
            const double off = offSurface(P, theta, M, largest);
            EXPECT_LT(off, kTolerance) << "point " << i;
            worst = std::max(worst, off);
        }
    }
    report("Myy-Mzz", worst);
}

TEST_P(SurfaceCheck, LoadFractionsNearPureBending)
{
    CALC_NMAX(m, r);
    const FiberSection fs(m);
    double worst = 0;
    // Loads of little axial force in several directions, where an axial
    // force left free by the convergence test would add bending capacity.
    const double loads[][3] = {
        {0, 1000, 0}, {0, 0, -900}, {0, 500, -500}, {0.02 * r.NMAX, -300, 200}, {-0.02 * r.NMAX, 100, 400}};
    for (const auto& L : loads) {
        const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, sectionTypeOf(m), L[0], L[1], L[2], 0, 0, 0);
        ASSERT_TRUE(st.converged) << L[0] << " " << L[1] << " " << L[2];
        // The state carries the load's own axial force, to a millionth of
        // the range.
        EXPECT_NEAR(st.SS[1] / 1000, lf * L[0], 2e-6 * (r.NMAX - r.NMIN));
        const double M = std::hypot(L[1], L[2]);
        const std::optional<double> m = ref.nearestMoment(lf * L[0], std::atan2(L[1], L[2]), lf * M);
        ASSERT_TRUE(m);
        // λ·M on the surface at λ·P: the load fraction within the same share.
        const double off = std::fabs(lf * M - *m) / *m;
        EXPECT_LT(off, kTolerance) << L[0] << " " << L[1] << " " << L[2];
        worst = std::max(worst, off);
    }
    report("load fractions", worst);
}

// The reference bends about X only, which is the state of a section
// symmetric about Y.
class SymmetricSurfaceCheck : public SurfaceCheck {};

TEST_P(SymmetricSurfaceCheck, MomentCurvatureAboutX)
{
    CALC_NMAX(m, r);
    double worst = 0;
    for (const double P : {0.0, 0.3 * r.NMAX}) {
        MphiInput in;
        in.P = P;
        in.epsMax = m.CONC_POLY.NPOINT > 0 ? 0.0035 : 0.02;
        in.NSTEP = 4;
        const SolveCounts counts = runMphiAnalysis(m, r, st, in);
        EXPECT_EQ(counts.unconverged, 0);
        const double largest = *std::max_element(r.MPHI_M.begin(), r.MPHI_M.end());
        for (int i = 1; i <= in.NSTEP; ++i) {
            const auto step = ref.curvatureStep(P, i * in.epsMax / in.NSTEP);
            ASSERT_TRUE(step);
            ASSERT_EQ(r.MPHI_OK[i], 1) << i;
            EXPECT_NEAR(r.MPHI_M[i], step->first, kTolerance * largest) << "P " << P << " step " << i;
            // A mesh is symmetric only to its triangles: the state whose
            // moment lies along X may turn its neutral axis by a tenth of a
            // degree, which moves the curvature by a few tenths of a percent.
            EXPECT_NEAR(r.MPHI_PHI[i], step->second, 0.005 * step->second) << "P " << P << " step " << i;
            worst = std::max(worst, std::fabs(r.MPHI_M[i] - step->first) / largest);
        }
    }
    report("M-Phi", worst);
}

// The bracketed search the solver falls back on, run on its own (no hint,
// so a ray goes through the slices of fixed axial force), finds the states
// the iteration finds: along rays, at a fixed axial force, and along the
// axial axis, where an unsymmetric section's state carries no moment only
// away from its squash vertex.
TEST_P(SurfaceCheck, SearchFindsTheStatesTheIterationFinds)
{
    CALC_NMAX(m, r);
    const FiberSection fs(m);
    const LimitRule rule = limitRuleOf(sectionTypeOf(m));
    struct Line {
        Vec3 B, D;
    };
    const Line lines[] = {
        {Vec3{}, vec3(0.4 * r.NMAX * 1000, 300e6, -200e6)},
        {Vec3{}, vec3(-0.2 * r.NMAX * 1000, -100e6, 400e6)},
        {vec3(0.3 * r.NMAX * 1000, 0, 0), vec3(0, 0.6e6, 0.8e6)},
        {Vec3{}, vec3(1000e3, 0, 0)},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.D[1]);
        const double mu = solveLimitState(fs, st, rule, LIMIT_STRAIN, l.B, l.D);
        ASSERT_TRUE(st.converged);
        const std::optional<FoundPlane> found = searchLimitPlane(fs, rule, LIMIT_STRAIN, l.B, l.D);
        ASSERT_TRUE(found);
        // Both within the solver's tolerance of the same point of the line.
        const double size =
            std::hypot(l.D[1] / fs.axialScale(), l.D[2] / fs.momentScaleX(), l.D[3] / fs.momentScaleY());
        EXPECT_NEAR(found->mu, mu, 4 * SOLVER_TOLERANCE / size * 3);
    }
}

// The curves of steel sections, whose strain rule once let the solver land
// on either of two states in compression, are convex: each side of a curve
// turns one way only (no dent).
TEST(SurfaceShape, SteelCurvesAreConvex)
{
    const struct {
        const char* file;
        double ANG;
    } cases[] = {{"surface_steel_t.sec", 180}, {"surface_steel_i.sec", 90}, {"surface_steel_t.sec", -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SectionModel m = meshed(Case{c.file, 1, true});
        m.PM_STEPS = 12;
        AnalysisResults r;
        SolverState st;
        runPmAnalysis(m, r, st, c.ANG);
        const int n = m.PM_STEPS;
        double largest = 0;
        for (int k = 1; k <= r.pmPointCount(); ++k)
            largest = std::max(largest, std::fabs(r.PM_M[k]));
        // The polygon (M, P), scaled alike, runs anticlockwise: up the side
        // of the bending direction, down the other. No turn may go the other
        // way by more than the solver's tolerance.
        for (int k = 2; k <= 2 * n + 1; ++k) {
            const double ax = (r.PM_M[k] - r.PM_M[k - 1]) / largest, ay = (r.PM_P[k] - r.PM_P[k - 1]) / r.NMAX;
            const double bx = (r.PM_M[k + 1] - r.PM_M[k]) / largest, by = (r.PM_P[k + 1] - r.PM_P[k]) / r.NMAX;
            EXPECT_GE(ax * by - ay * bx, -1e-5) << "point " << k;
        }
    }
}

// A section without steel carries no moment at no axial force: the ray that
// starts there ends at the origin, or is marked as having no state — never
// a moment that is not there. The rest of the curve is computed.
TEST(SurfaceShape, PlainConcreteCarriesNoMomentWithoutAxialForce)
{
    for (const char* size : {"40", "50"}) {
        SectionModel m = FormCreate();
        openSectionFile(m, std::string(VELT_TEST_DATA_DIR) + "/plain_concrete.sec");
        meshSection(m, size, MeshGrades{1, 1, 1});
        m.PM_STEPS = 4;
        AnalysisResults r;
        SolverState st;
        runPmAnalysis(m, r, st, 0);
        EXPECT_EQ(r.NMIN, 0);
        const FiberSection fs(m);
        if (r.PM_OK[2]) {
            EXPECT_LT(std::fabs(r.PM_M[2]), SOLVER_TOLERANCE * fs.momentScaleY() / 1e6) << size;
        }
        reference::Section ref(m);
        for (int k = 3; k <= 4; ++k) {
            ASSERT_EQ(r.PM_OK[k], 1);
            const std::optional<double> M = ref.nearestMoment(r.PM_P[k], 0, r.PM_M[k]);
            ASSERT_TRUE(M);
            EXPECT_NEAR(r.PM_M[k], *M, kTolerance * *M) << k;
        }
    }
}

// Loads near the tension end, where the limit states have the most
// compressed control point at the limit and a neutral axis close to it:
// tension at 0.2 … 0.99 of the tension capacity with small moments in eight
// directions. Each load fraction must be the reference's within 0.3 %, its
// state on the limit with forces along the load.
// Meshed at 60 mm: 600 references cost time in proportion to the fibers.
class TensionRegion : public ::testing::TestWithParam<Case> {
protected:
    SectionModel m = meshed(GetParam(), "60");
    reference::Section ref{m};
    SolverState st;
};

TEST_P(TensionRegion, LoadFractionsAreOnTheLimitAndMatchTheReference)
{
    const FiberSection fs(m);
    const LimitRule rule = limitRuleOf(sectionTypeOf(m));
    const double T = -fs.tensionCapacity()[1] / 1000;  // kN
    double worst = 0;
    for (int d = 0; d < 8; ++d) {
        const double theta = d * reference::kPi / 4 + 0.1;  // off the axes, so both moments act
        const double sx = std::sin(theta), cy = std::cos(theta);
        const double scale = std::hypot(fs.momentScaleX() * sx, fs.momentScaleY() * cy) / 1e6;  // kNm
        for (const double share : {0.2, 0.5, 0.8, 0.95, 0.99}) {
            for (const double bend : {0.01, 0.05, 0.2}) {
                const double P = -share * T, M = bend * scale;
                SCOPED_TRACE(::testing::Message() << "direction " << d << " tension " << share << " moment " << bend);
                const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, sectionTypeOf(m), P, M * sx, M * cy, 0, 0, 0);
                ASSERT_TRUE(st.converged);
                EXPECT_TRUE(isLimitState(fs, rule, LIMIT_STRAIN, st.fiberPlane));
                const Vec3 S = fs.sectionForces(st.fiberPlane);
                EXPECT_NEAR(S[1], lf * P * 1000, SOLVER_TOLERANCE * fs.axialScale());
                EXPECT_NEAR(S[2], lf * M * sx * 1e6, SOLVER_TOLERANCE * fs.momentScaleX());
                EXPECT_NEAR(S[3], lf * M * cy * 1e6, SOLVER_TOLERANCE * fs.momentScaleY());
                const std::optional<double> expected = ref.rayLoadFractionNear(P, M * sx, M * cy, lf, kTolerance);
                ASSERT_TRUE(expected) << "load fraction " << lf << " is not the reference's within 0.3 %";
                const double off = std::fabs(lf - *expected) / *expected;
                worst = std::max(worst, off);
            }
        }
    }
    std::printf("[ surface ] %-34s %-16s worst %.4f %%\n", GetParam().file, "tension fractions", 100 * worst);
}

// On a section symmetric about the Y axis the mirror (X → −X) turns MX
// round: loads mirrored so give the same load fraction, and along MX at a
// fixed tension the fraction cannot grow with the moment (the load's share
// of the resistance is even and convex in MX). Both failed when states off
// the limit were taken for capacities. A regular grid of fibers, so that the
// mirror holds exactly (a mesh is symmetric only to its triangles); extra
// bars at the bottom keep it unsymmetric about X.
TEST(TensionRegionShape, MirroredLoadsAgreeAndMoreMomentNeverAddsCapacity)
{
    SectionModel m = testing::rcColumn(400, 600, 16, 24);
    for (const double x : {-100.0, 100.0}) {
        TFIB bar;
        bar.X = x;
        bar.Y = -250;
        bar.AREA = 804;
        bar.TY = FIB_REBAR;
        bar.MAT = 1;
        m.FIBS.append(bar);
    }
    GEN_FIB_MAT(m);
    const FiberSection fs(m);
    SolverState st;
    const double T = -fs.tensionCapacity()[1] / 1000, scale = fs.momentScaleX() / 1e6;
    for (const double share : {0.2, 0.8, 0.99}) {
        double previous = 1e300;
        for (const double bend : {0.001, 0.01, 0.03, 0.1, 0.3}) {
            SCOPED_TRACE(::testing::Message() << "tension " << share << " moment " << bend);
            const double P = -share * T, MX = bend * scale, MY = 0.02 * scale;
            const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, P, MX, MY, 0, 0, 0);
            ASSERT_TRUE(st.converged);
            const double mirrored = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, P, -MX, MY, 0, 0, 0);
            ASSERT_TRUE(st.converged);
            EXPECT_NEAR(mirrored, lf, 1e-6 * lf);
            const double alongMX = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, P, MX, 0, 0, 0, 0);
            ASSERT_TRUE(st.converged);
            EXPECT_LE(alongMX, previous * (1 + 1e-6));
            previous = alongMX;
        }
    }
}

// Near the squash load of a section whose plastic centroid lies off the
// reference point the contour does not enclose the moment origin: every
// direction that meets it has both crossings (on the reference's contour),
// one that misses it has none, so that the contour closes.
TEST(SurfaceShape, ContourBesideTheOriginHasBothCrossings)
{
    const SectionModel m = meshed(Case{"surface_encased_i_off_centre.sec", 5, false});
    const reference::Section ref(m);
    const FiberSection fs(m);
    SolverState st;
    const SectionSolver solver{fs, st, sectionTypeOf(m)};
    const double squash = fs.squashLoad() / 1000;
    const double exit = solver.loadFraction(squash, 0, 0) * squash;  // where the axial axis leaves
    ASSERT_LT(exit, 0.99 * squash);
    EXPECT_TRUE(mmContourEnclosesOrigin(solver, 0.99 * exit));
    const double P = exit + 0.2 * (squash - exit);
    ASSERT_FALSE(mmContourEnclosesOrigin(solver, P));
    AnalysisResults r;
    RUN_MM_CURVE_ANALYSIS(solver, 12, r, P);
    EXPECT_FALSE(r.MM_ENCLOSES);
    int met = 0;
    for (int i = 0; i <= 12; ++i) {
        SCOPED_TRACE(i);
        const double theta = mmDirectionAngle(i, 12) * reference::kPi / 180;
        std::vector<double> expected = ref.momentsAt(P, theta);
        std::sort(expected.begin(), expected.end());
        if (!AnalysisResults::pointOk(r.MM_OK, i)) {
            EXPECT_TRUE(expected.empty());
            continue;
        }
        ++met;
        ASSERT_EQ(expected.size(), 2u);
        ASSERT_TRUE(AnalysisResults::flagSet(r.MM_NEAR_OK, i));
        const double scale = expected.back();
        EXPECT_NEAR(std::hypot(r.MM_MX[i], r.MM_MY[i]), expected.back(), kTolerance * scale);
        EXPECT_NEAR(std::hypot(r.MM_NEAR_MX[i], r.MM_NEAR_MY[i]), expected.front(), kTolerance * scale);
    }
    EXPECT_GE(met, 2);
    EXPECT_LT(met, 12);
}

// The limiting strain is the section's setting: the concrete grade's
// ultimate strain (C30: 0.0035) instead of 0.005 moves every capacity onto
// the reference's surface at that strain, and the results say which.
TEST(SurfaceShape, CapacitiesFollowTheLimitStrainSetting)
{
    SectionModel m = meshed(Case{"surface_t_section.sec", 3, true});
    m.LIMIT_STRAIN_SETTING = parseLimitStrain("grade");
    ASSERT_EQ(m.CONC_MAT[3].NAME, "C30");
    const double eps = m.CONC_MAT[3].EPS_CU;
    EXPECT_EQ(limitStrainOf(m), eps);
    const reference::Section atGrade(m, eps), atDefault(m);
    AnalysisResults r;
    SolverState st;
    m.PM_STEPS = 5;
    runPmAnalysis(m, r, st, 0);
    EXPECT_EQ(r.PM_LIMIT, eps);
    double largest = 0;
    for (int k = 1; k <= r.pmPointCount(); ++k)
        largest = std::max(largest, std::fabs(r.PM_M[k]));
    for (int k = 2; k < r.pmPointCount(); ++k) {
        if (std::fabs(r.PM_M[k]) < 1e-6 * largest)
            continue;
        const std::optional<double> M =
            atGrade.nearestMoment(r.PM_P[k], r.PM_M[k] > 0 ? 0 : reference::kPi, std::fabs(r.PM_M[k]));
        ASSERT_TRUE(M) << k;
        EXPECT_NEAR(std::fabs(r.PM_M[k]), *M, kTolerance * largest) << k;
    }
    // Bending alone: less capacity at the smaller strain, each on its own
    // reference surface.
    const FiberSection fs(m);
    EXPECT_EQ(fs.limitStrain(), eps);
    const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 0, 0, 100, 0, 0, 0);
    ASSERT_TRUE(st.converged);
    EXPECT_NEAR(lf * 100, *atGrade.momentAt(0, 0), kTolerance * lf * 100);
    m.LIMIT_STRAIN_SETTING = parseLimitStrain("0.005");
    const FiberSection fs5(m);
    const double lf5 = CALC_LOAD_FRACTION_TYPE1(fs5, st, SECTION_CONCRETE, 0, 0, 100, 0, 0, 0);
    EXPECT_NEAR(lf5 * 100, *atDefault.momentAt(0, 0), kTolerance * lf5 * 100);
    EXPECT_LT(lf, lf5);
    std::printf("[ surface ] C30 T section: bending capacity %.1f kNm at eps_cu %.4f, %.1f kNm at 0.005\n", lf * 100,
                eps, lf5 * 100);
    // The setting's text: the grade's, or a strain above 0 up to 0.1.
    for (const char* bad : {"0", "-0.003", "0.2", "abc", ""})
        EXPECT_THROW(parseLimitStrain(bad), ConversionError) << bad;
    EXPECT_TRUE(parseLimitStrain("GRADE").fromGrade);
    EXPECT_EQ(parseLimitStrain("0.0035").value, 0.0035);
}

// Limit states that exist are found: a double tee under tension with equal
// moments both ways, and the T under a tension hundreds of times its
// capacity with moments (once "no limit state" for both). Checked against
// the reference's parity test within 0.3 %.
TEST(SurfaceShape, LimitStatesThatExistAreFound)
{
    const struct {
        const char* file;
        int concrete;
        double P, MX, MY;
    } cases[] = {{"surface_double_tee.sec", 3, -285.9, 86.6, 86.6},
                 {"surface_double_tee.sec", 3, -285.9, 86.6, -86.6},
                 {"surface_t_section.sec", 5, -999999, 1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file << " " << c.MY);
        const SectionModel m = meshed(Case{c.file, c.concrete, false});
        const FiberSection fs(m);
        const reference::Section ref(m);
        SolverState st;
        const double lf = CALC_LOAD_FRACTION_TYPE1(fs, st, sectionTypeOf(m), c.P, c.MX, c.MY, 0, 0, 0);
        ASSERT_TRUE(st.converged);
        EXPECT_TRUE(isLimitState(fs, LimitRule::ConcreteTop, LIMIT_STRAIN, st.fiberPlane));
        EXPECT_TRUE(ref.rayLoadFractionNear(c.P, c.MX, c.MY, lf, kTolerance)) << "load fraction " << lf;
    }
}

// Moment-curvature about an axis of sections unsymmetric about it: each step
// carries the axial force and a moment along the axis only, its neutral axis
// turned as the reference (which holds the moment's direction, not the
// curvature's) finds it. A curve that held the curvature's direction
// overstated the moment by up to a third on such sections.
struct AxisCase {
    const char* file;
    int concrete;
    bool aboutX;
    const char* name;
};

class AxisMomentCurvature : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisMomentCurvature, StepsHoldTheMomentAlongTheAxis)
{
    const AxisCase& c = GetParam();
    SectionModel m = meshed(Case{c.file, c.concrete, false}, "50");
    const reference::Section ref(m);
    AnalysisResults r;
    SolverState st;
    CALC_NMAX(m, r);
    const FiberSection fs(m);
    double worstM = 0, worstPhi = 0;
    for (const double P : {0.0, 0.3 * r.NMAX}) {
        SCOPED_TRACE(::testing::Message() << "P " << P);
        MphiInput in;
        in.axis = c.aboutX ? MphiAxis::AboutX : MphiAxis::AboutY;
        in.P = P;
        in.epsMax = LIMIT_STRAIN;
        in.NSTEP = 4;
        runMphiAnalysis(m, r, st, in);
        const double largest = *std::max_element(r.MPHI_M.begin(), r.MPHI_M.end());
        for (int i = 1; i <= in.NSTEP; ++i) {
            SCOPED_TRACE(::testing::Message() << "step " << i);
            ASSERT_EQ(r.MPHI_OK[i], 1);
            const Vec3 F = fs.sectionForces(r.MPHI_PLANE[i]);
            EXPECT_NEAR(F[1], P * 1000, SOLVER_TOLERANCE * fs.axialScale());
            EXPECT_NEAR(c.aboutX ? F[2] : F[3], 0,
                        SOLVER_TOLERANCE * (c.aboutX ? fs.momentScaleX() : fs.momentScaleY()));
            const auto step = ref.axisStep(P, i * in.epsMax / in.NSTEP, c.aboutX, false);
            ASSERT_TRUE(step);
            EXPECT_NEAR(r.MPHI_M[i], step->M, kTolerance * largest);
            EXPECT_NEAR(r.MPHI_PHI[i], step->phi, 0.005 * step->phi);
            EXPECT_NEAR(r.MPHI_NA[i], std::remainder(step->psi * 180 / reference::kPi - 90, 360.0), 0.5);
            worstM = std::max(worstM, std::fabs(r.MPHI_M[i] - step->M) / largest);
            worstPhi = std::max(worstPhi, std::fabs(r.MPHI_PHI[i] - step->phi) / step->phi);
        }
        // At the limiting strain the step is a state of the Myy-Mzz contour
        // at the same axial force: never more moment than the contour's in
        // that direction (about X the moment is MY, direction 0°; about Y
        // it is MX, 90°).
        double NN = P, MX = 0, MY = 0;
        const bool converged =
            CALC_PMM_POINT(SectionSolver{fs, st, sectionTypeOf(m)}, c.aboutX ? 0 : 1, c.aboutX ? 1 : 0, NN, MX, MY);
        ASSERT_TRUE(converged);
        EXPECT_LE(r.MPHI_M[in.NSTEP], std::hypot(MX, MY) * (1 + 1e-5));
    }
    std::printf("[ surface ] %-34s M-Phi about %s  worst M %.4f %%, curvature %.4f %%\n", c.file, c.aboutX ? "X" : "Y",
                100 * worstM, 100 * worstPhi);
}

const AxisCase kAxisCases[] = {
    {"surface_angle.sec", 3, true, "angleAboutX"},
    {"surface_angle.sec", 3, false, "angleAboutY"},
    {"surface_t_section.sec", 5, false, "tAboutItsWeb"},
    {"surface_channel.sec", 3, true, "channelAboutX"},
    {"surface_rotated_rectangle.sec", 3, true, "rectangleTurned30"},
    {"surface_encased_i_off_centre.sec", 5, true, "encasedIOffCentre"},
};
INSTANTIATE_TEST_SUITE_P(Sections, AxisMomentCurvature, ::testing::ValuesIn(kAxisCases),
                         [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.file;
    name = name.substr(8, name.size() - 12);  // "surface_" … ".sec"
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
}

std::vector<Case> symmetricCases()
{
    std::vector<Case> cases;
    for (const Case& c : kCases)
        if (c.symmetricAboutY)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sections, SurfaceCheck, ::testing::ValuesIn(kCases), caseName);
const Case kTensionCases[] = {
    {"surface_circle.sec", 3, true},    {"surface_hollow_box.sec", 3, true},
    {"surface_t_section.sec", 5, true}, {"surface_steel_plate_composite.sec", 3, false},
    {"surface_wall.sec", 3, false},
};
INSTANTIATE_TEST_SUITE_P(Sections, TensionRegion, ::testing::ValuesIn(kTensionCases), caseName);
INSTANTIATE_TEST_SUITE_P(Sections, SymmetricSurfaceCheck, ::testing::ValuesIn(symmetricCases()), caseName);

}  // namespace
}  // namespace velt
