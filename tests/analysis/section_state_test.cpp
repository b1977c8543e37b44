// The state of the section at a load: hand-checkable planes, equilibrium of
// the states of combinations and curve points with what they were solved for,
// and requests that have no state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/fiber_section.h"
#include "analysis/load_check.h"
#include "io/force_csv.h"
#include "analysis/load_fraction_solver.h"
#include "analysis/material_laws.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/section_state.h"
#include "common/sections.h"
#include "fiber_models.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "mesh/fiber_mesh.h"
#include "model/number_text.h"

namespace velt {
namespace {

using test::meshedFixture;

// The 400 × 600 rectangle without bars, meshed.
SectionModel plainRectangle()
{
    SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    m.BARS = {};
    meshSection(m, "50", {});
    return m;
}

double areaOf(const SectionModel& m)
{
    double a = 0;
    for (const TFIB& f : m.FIBS)
        a += f.AREA;
    return a;
}

TEST(SectionState, UniformCompressionOfARectangleStressesEveryFiberAlike)
{
    const SectionModel m = plainRectangle();
    const TFIB& any = m.FIBS[1];
    const double eps = any.EPS_0 / 2;  // on the parabola: 0.75 fc
    const SectionState s = sectionStateAt(m, vec3(eps, 0, 0));
    ASSERT_TRUE(s.valid);
    const double area = areaOf(m);
    EXPECT_NEAR(area, 240000, 1e-6);
    for (int i = 1; i <= m.NFIB(); ++i) {
        EXPECT_EQ(s.EPS[static_cast<std::size_t>(i)], eps);
        EXPECT_DOUBLE_EQ(s.STRESS[static_cast<std::size_t>(i)], 0.75 * any.FC);
    }
    EXPECT_NEAR(s.forces[1], 0.75 * any.FC * area / 1000, 1e-9 * s.forces[1]);
    // The triangles' centroids balance about the centroid of the rectangle.
    EXPECT_NEAR(s.forces[2], 0, 1e-9 * s.forces[1]);
    EXPECT_NEAR(s.forces[3], 0, 1e-9 * s.forces[1]);
    EXPECT_TRUE(s.axis.empty());
    EXPECT_EQ(s.gradient, 0);
    EXPECT_NEAR(s.compressedArea, area, 1e-6);
    EXPECT_EQ(s.compressedConcreteArea, s.compressedArea);
    EXPECT_EQ(s.concreteMax.eps, eps);
    EXPECT_EQ(s.controlMax.eps, eps);
    EXPECT_EQ(s.controlMin.eps, eps);
}

TEST(SectionState, BentRectangleHasItsNeutralAxisAcrossTheWholeWidth)
{
    // ε = κ·(Y − 100): the axis is the line Y = 100 from side to side, the
    // part above it compressed.
    const SectionModel m = plainRectangle();
    const double kappa = 1e-5;
    const SectionState s = sectionStateAt(m, vec3(-100 * kappa, 0, kappa));
    ASSERT_EQ(s.axis.size(), 1u);
    const AxisSegment& a = s.axis[0];
    EXPECT_NEAR(std::min(a.a.X, a.b.X), -200, 1e-9);
    EXPECT_NEAR(std::max(a.a.X, a.b.X), 200, 1e-9);
    EXPECT_NEAR(a.a.Y, 100, 1e-9);
    EXPECT_NEAR(a.b.Y, 100, 1e-9);
    EXPECT_EQ(s.gradX, 0);
    EXPECT_EQ(s.gradY, 1);
    EXPECT_NEAR(s.compressionDepth, 200, 1e-9);
    EXPECT_NEAR(s.controlMax.eps, 200 * kappa, 1e-15);
    EXPECT_NEAR(s.controlMin.eps, -400 * kappa, 1e-15);
    for (int i = 1; i <= m.NFIB(); ++i)
        EXPECT_EQ(s.STRESS[static_cast<std::size_t>(i)] > 0, m.FIBS[i].Y > 100) << i;

    // On square fibers of 10 mm the axis runs along their edges: the
    // compressed concrete is exactly the 400 × 200 above it, the bars apart.
    const SectionModel grid = testing::rcColumn(400, 600, 40, 60);
    const SectionState g = sectionStateAt(grid, vec3(-100 * kappa, 0, kappa));
    EXPECT_NEAR(g.compressedConcreteArea, 400 * 200, 1e-6);
    EXPECT_NEAR(g.compressedArea - g.compressedConcreteArea, 2 * 25 * 25 * 3.14 / 4, 1e-9);
    ASSERT_EQ(g.axis.size(), 1u);
    EXPECT_NEAR(std::fabs(g.axis[0].b.X - g.axis[0].a.X), 400, 1e-9);
}

TEST(SectionState, ElasticSteelPlateCarriesEKappaIWithoutAxialForce)
{
    // A 200 × 100 plate in 20 × 10 square fibers bent about X, every fiber
    // elastic: MY = Es·κ·Σ A·Y² = Es·κ·b·h³/12·(1 − 1/ny²), P = MX = 0.
    const SectionModel m = testing::steelPlate(200, 100, 20, 10);
    const double kappa = 1e-5;  // ±0.0005 at the faces, below yield
    const SectionState s = sectionStateAt(m, vec3(0, 0, kappa));
    const double I = 200 * std::pow(100, 3) / 12 * (1 - 1.0 / 100);
    EXPECT_NEAR(s.forces[3], STEEL_LAW_ES * kappa * I / 1e6, 1e-9);
    EXPECT_NEAR(s.forces[1], 0, 1e-9);
    EXPECT_NEAR(s.forces[2], 0, 1e-9);
    EXPECT_EQ(s.steelFibers, 200);
    EXPECT_EQ(s.steelYielded, 0);
    EXPECT_NEAR(s.steelMax.eps, 45 * kappa, 1e-15);
    EXPECT_NEAR(s.steelMin.eps, -45 * kappa, 1e-15);
    EXPECT_NEAR(s.compressedArea, 10000, 1e-9);
    // The axis crosses the plate's squares from edge to edge.
    ASSERT_EQ(s.axis.size(), 1u);
    EXPECT_NEAR(std::fabs(s.axis[0].b.X - s.axis[0].a.X), 200, 1e-9);

    // Ten times the curvature yields the outer rows, 60 of the 200 fibers.
    const SectionState y = sectionStateAt(m, vec3(0, 0, 10 * kappa));
    const double ey = m.FIBS[1].FY1 / STEEL_LAW_ES;
    int expected = 0;
    for (const TFIB& f : m.FIBS)
        expected += std::fabs(10 * kappa * f.Y) > ey ? 1 : 0;
    EXPECT_GT(expected, 0);
    EXPECT_EQ(y.steelYielded, expected);
    EXPECT_EQ(std::string(fiberCondition(m.FIBS[y.steelMax.fiber], y.steelMax.eps)), "yielded");
}

// The forces from the fibers against what the state was solved for, each
// component measured against the section's own scale for it (its axial
// range, its moment bounds): the largest difference lies within the
// solver's tolerance and within a millionth of the largest component.
void expectEquilibrium(const SectionModel& m, const SectionState& s, const std::string& what)
{
    ASSERT_TRUE(s.valid) << what << ": " << s.problem;
    const FiberSection fs(m);
    const double scale[] = {fs.axialScale() / 1e3, fs.momentScaleX() / 1e6, fs.momentScaleY() / 1e6};
    ASSERT_GE(s.checks.size(), 2u) << what;
    double diff = 0, size = 0;
    for (const StateCheck& c : s.checks) {
        const double unit = c.name.rfind("P", 0) == 0 ? scale[0] : std::max(scale[1], scale[2]);
        diff = std::max(diff, std::fabs(c.fromFibers - c.expected) / unit);
        size = std::max(size, std::fabs(c.expected) / unit);
    }
    EXPECT_LE(diff, SOLVER_TOLERANCE) << what;
    EXPECT_LE(diff, 1e-6 * size) << what;
}

// The control strain the solver holds at the limit for the section type.
double limitStrainOf(const SectionModel& m, const SectionState& s)
{
    if (sectionTypeOf(m) == SECTION_CONCRETE)
        return s.controlMax.eps;
    return std::min(std::fabs(s.controlMax.eps), std::fabs(s.controlMin.eps));
}

struct EquilibriumCase {
    const char* file;
    const char* meshSize;
};

class StateEquilibrium : public ::testing::TestWithParam<EquilibriumCase> {};

TEST_P(StateEquilibrium, CombinationsAtTheirLoadFractionAndCurvePointsCarryWhatTheyWereSolvedFor)
{
    SectionModel m = meshedFixture(GetParam().file, GetParam().meshSize);
    // Loads well beyond the minimums in both senses, and one that the
    // minimums enlarge.
    m.FORCES = {};
    for (const auto& [P, MX, MY] : {std::tuple{-3000.0, 1400.0, -1250.0},
                                    {-1500.0, -2500.0, 1200.0},
                                    {1200.0, 1800.0, 1300.0},
                                    {-10.0, 0.0, 5.0}}) {
        TFORCE f;
        f.P = P;
        f.MX = MX;
        f.MY = MY;
        f.COMB_NAME = "C";
        m.FORCES.append(f);
    }
    AnalysisResults r;
    SolverState st;
    const CheckMinimums mins;
    const CheckResult check = checkMember(m, st, mins);
    ASSERT_TRUE(check.failures.empty());
    keepCheckStates(r, m, check, mins);
    r.CRIT_SOURCE = m.MESH_SOURCE;
    for (int i = 1; i <= m.NFORCE(); ++i) {
        const SectionState s = sectionState(m, r, {StateOrigin::Combination, i});
        expectEquilibrium(m, s, Format("combination %D", {i}));
        // The combination's own load times its load fraction where the
        // minimums leave it as it is.
        if (i < 4) {
            const TFORCE& f = m.FORCES[i];
            const double lf = f.LOAD_FRACTION;
            EXPECT_NEAR(s.checks[0].expected, -f.P * lf, 1e-9);
            EXPECT_NEAR(s.checks[1].expected, f.MX * lf, 1e-9);
            EXPECT_NEAR(s.checks[2].expected, f.MY * lf, 1e-9);
        }
        EXPECT_NEAR(limitStrainOf(m, s), LIMIT_STRAIN, 1e-12) << "combination " << i;
    }

    m.PM_STEPS = 5;
    runPmAnalysis(m, r, st, 30);
    r.PM_SOURCE = m.MESH_SOURCE;
    for (int k = 1; k <= r.pmPointCount(); ++k) {
        const SectionState s = sectionState(m, r, {StateOrigin::PmPoint, k});
        expectEquilibrium(m, s, Format("P-M point %D", {k}));
        if (k != 1 && k != r.pmPointCount()) {
            EXPECT_NEAR(limitStrainOf(m, s), LIMIT_STRAIN, 1e-12) << "P-M point " << k;
        }
    }
    m.MM_STEPS = 6;
    runMmAnalysis(m, r, st, "500");
    r.MM_SOURCE = m.MESH_SOURCE;
    for (int k = 0; k <= r.mmLastIndex(); ++k)
        expectEquilibrium(m, sectionState(m, r, {StateOrigin::MmPoint, k}), Format("Myy-Mzz point %D", {k}));

    MphiInput in;
    in.P = 300;
    in.NSTEP = 4;
    runMphiAnalysis(m, r, st, in);
    r.MPHI_SOURCE = m.MESH_SOURCE;
    r.MPHI_P = in.P;
    for (int k = 1; k <= r.mphiLastIndex(); ++k) {
        const SectionState s = sectionState(m, r, {StateOrigin::MphiPoint, k});
        if (AnalysisResults::pointOk(r.MPHI_OK, k)) {
            expectEquilibrium(m, s, Format("M-Phi step %D", {k}));
            EXPECT_NEAR(s.controlMax.eps, k * in.epsMax / in.NSTEP, 1e-12);
        } else {
            EXPECT_FALSE(s.valid);
        }
    }
}

// Tension with a small moment on a round column: the states the window and
// `state --comb` show are limit states (the most compressed point at the
// limit) carrying the combination at its load fraction, in every direction
// alike. A state off the limit once gave a tenth of the fraction at 45°.
TEST(SectionState, TensionDominatedCombinationsAreShownAtTheLimit)
{
    SectionModel m = meshedFixture("surface_circle.sec", "40");
    m.FORCES = {};
    for (const double deg : {0.0, 45.0, 120.0}) {
        TFORCE f;
        f.P = 471;  // tension: the file counts compression negative
        f.MX = 14 * std::sin(deg * 3.14159265358979 / 180);
        f.MY = 14 * std::cos(deg * 3.14159265358979 / 180);
        f.COMB_NAME = "T";
        m.FORCES.append(f);
    }
    AnalysisResults r;
    SolverState st;
    const CheckMinimums none{0, 0, 0};
    const CheckResult check = checkMember(m, st, none);
    ASSERT_TRUE(check.failures.empty());
    keepCheckStates(r, m, check, none);
    r.CRIT_SOURCE = m.MESH_SOURCE;
    for (int i = 1; i <= m.NFORCE(); ++i) {
        const SectionState s = sectionState(m, r, {StateOrigin::Combination, i});
        expectEquilibrium(m, s, Format("combination %D", {i}));
        EXPECT_NEAR(s.controlMax.eps, LIMIT_STRAIN, 1e-12) << "combination " << i;
        // A 24-sided outline with twelve bars is round to within a few
        // tenths of a percent.
        EXPECT_NEAR(m.FORCES[i].LOAD_FRACTION, m.FORCES[1].LOAD_FRACTION, 5e-3 * m.FORCES[1].LOAD_FRACTION);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, StateEquilibrium,
                         ::testing::Values(EquilibriumCase{"analysis_rect_column.sec", "50"},
                                           EquilibriumCase{"surface_encased_i_off_centre.sec", "60"},
                                           EquilibriumCase{"surface_steel_i.sec", "20"}));

TEST(SectionState, RequestsWithoutAStateSayWhyAndShowNoNumbers)
{
    SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    importForceCsvFile(m, std::string(VELT_TEST_DATA_DIR) + "/loads_zero_combination.csv");
    AnalysisResults r;
    SolverState st;
    const CheckMinimums none{0, 0, 0};  // the zero combination then has no direction
    const CheckResult check = checkMember(m, st, none);
    ASSERT_EQ(check.failures.size(), 1u);
    keepCheckStates(r, m, check, none);
    r.CRIT_SOURCE = m.MESH_SOURCE;
    m.PM_STEPS = 3;
    runPmAnalysis(m, r, st, 0);
    r.PM_SOURCE = m.MESH_SOURCE;
    r.PM_OK[4] = 0;  // as a point the solver could not reach

    ASSERT_TRUE(sectionState(m, r, {StateOrigin::Combination, 1}).valid);
    ASSERT_TRUE(sectionState(m, r, {StateOrigin::PmPoint, 3}).valid);

    SectionModel changed = m;
    changed.FORCES[1].MX += 1;
    SectionModel remeshed = m;
    meshSection(remeshed, "40", {});
    AnalysisResults unchecked = r;
    unchecked.CHECK_PLANE.clear();
    const struct {
        const SectionModel* model;
        const AnalysisResults* results;
        StateRequest request;
        const char* says;
    } cases[] = {
        {&m, &r, {StateOrigin::Combination, 2}, "Load combination 2 failed: the check found no load fraction"},
        {&m, &r, {StateOrigin::PmPoint, 4}, "could not be computed"},
        {&m, &r, {StateOrigin::PmPoint, 9}, "There is no point 9"},
        {&m, &r, {StateOrigin::Combination, 3}, "There is no load combination 3"},
        {&m, &r, {StateOrigin::MmPoint, 0}, "Run Mx-My Analysis first"},
        // A plane is refused where its strains are no numbers or beyond 100 %.
        {&m, &r, {StateOrigin::Plane, 0, planeFromCurvatures(1.7e308, 0, 1e308)}, "not finite numbers"},
        {&m, &r, {StateOrigin::Plane, 0, planeFromCurvatures(std::nan(""), 0, 0)}, "not finite numbers"},
        {&m, &r, {StateOrigin::Plane, 0, planeFromCurvatures(1e308, 1e308, 0)}, "beyond 1 (a strain of 100 %)"},
        {&m, &r, {StateOrigin::Plane, 0, planeFromCurvatures(0, 10, 0)}, "beyond 1 (a strain of 100 %)"},
        {&changed, &r, {StateOrigin::Combination, 1}, "has changed since the check"},
        {&remeshed, &r, {StateOrigin::Combination, 1}, "other fibers"},
        {&remeshed, &r, {StateOrigin::PmPoint, 3}, "other fibers"},
        {&m, &unchecked, {StateOrigin::Combination, 1}, "run Check Member first"},
    };
    for (const auto& c : cases) {
        const SectionState s = sectionState(*c.model, *c.results, c.request);
        EXPECT_FALSE(s.valid) << c.says;
        EXPECT_NE(s.problem.find(c.says), std::string::npos) << s.problem;
        EXPECT_TRUE(s.EPS.empty());
        EXPECT_TRUE(stateFiberTable(*c.model, s).empty());
        const TextLines summary = stateSummary(*c.model, s);
        ASSERT_EQ(summary.size(), 2u);
        EXPECT_EQ(summary[1], "No state: " + s.problem);
    }
    // A failed combination is said to have failed, never shown with 999.
    const TextLines failed = stateSummary(m, sectionState(m, r, {StateOrigin::Combination, 2}));
    EXPECT_EQ(failed[0], "Load combination 2 \"NOTHING\": the check failed");

    // A section changed but not meshed again keeps its state, marked.
    SectionModel edited = m;
    edited.BARS[1].DB = 32;
    const SectionState marked = sectionState(edited, r, {StateOrigin::Combination, 1});
    EXPECT_TRUE(marked.valid);
    EXPECT_NE(marked.note.find("Out of date"), std::string::npos);
}

TEST(SectionState, FiberTableCarriesEveryFiberAndItsForcesAddUpToTheState)
{
    const SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    const Vec3 plane = planeFromCurvatures(0.001, 0.02, -0.03);
    EXPECT_DOUBLE_EQ(plane[2], 0.00002);
    EXPECT_DOUBLE_EQ(curvaturesOf(plane)[2], -0.03);
    const SectionState s = sectionState(m, AnalysisResults{}, {StateOrigin::Plane, 0, plane});
    ASSERT_TRUE(s.valid);
    const TextLines table = stateFiberTable(m, s);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(m.NFIB()) + 1);
    EXPECT_EQ(table[0], "Fiber,Kind,Material,X[mm],Y[mm],Area[mm2],Strain,Stress[MPa],Force[kN],Condition");
    double P = 0;
    int bars = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const std::vector<std::string> f = getstr(table[i]);
        ASSERT_EQ(f.size(), 10u) << table[i];
        EXPECT_EQ(StrToInt(f[0]), static_cast<int>(i));
        P += StrToFloat(f[8]);
        bars += f[1] == "rebar" ? 1 : 0;
        EXPECT_NEAR(StrToFloat(f[6]), s.EPS[i], 1e-8);
    }
    EXPECT_EQ(bars, 4);
    EXPECT_NEAR(P, s.forces[1], 1e-6 * m.NFIB());
}

TEST(SectionState, AGivenPlanePastTheLimitStrainIsFlagged)
{
    // The limit of a section with concrete: its most compressed control
    // point at the limit strain; of a steel section, the extreme of smaller
    // magnitude.
    const struct {
        const char* file;
        double top, bottom;  // strains at the top and bottom fibre of the section
        bool past;
    } cases[] = {
        {"analysis_rect_column.sec", 0.0049, -0.01, false}, {"analysis_rect_column.sec", 0.0051, -0.01, true},
        {"surface_steel_i.sec", 0.0049, -0.02, false},      {"surface_steel_i.sec", 0.0051, -0.02, true},
        {"surface_steel_i.sec", 0.006, 0.0055, true},  // one sign, every point beyond
    };
    for (const auto& c : cases) {
        const SectionModel m = meshedFixture(c.file, "50");
        double ymin = 1e300, ymax = -1e300;
        for (const TCFIB& p : m.CFIBS) {
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
        }
        const double ky = (c.top - c.bottom) / (ymax - ymin);
        const Vec3 plane = vec3(c.top - ky * ymax, 0, ky);
        const SectionState s = sectionState(m, AnalysisResults{}, {StateOrigin::Plane, 0, plane});
        ASSERT_TRUE(s.valid) << c.file;
        EXPECT_EQ(!s.pastLimit.empty(), c.past) << c.file << " " << c.top << ": " << s.pastLimit;
        const TextLines summary = stateSummary(m, s);
        const bool said = std::any_of(summary.begin(), summary.end(), [](const std::string& l) {
            return l.find("PAST THE LIMIT") != std::string::npos;
        });
        EXPECT_EQ(said, c.past) << c.file;
    }
}

}  // namespace
}  // namespace velt
