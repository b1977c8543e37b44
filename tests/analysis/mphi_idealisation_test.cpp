// The idealised moment-curvature curve against an independent computation:
// first yield found in this test by bisection over the fibers (the axial
// force balanced by bisection on the curvature, the largest control strain by
// bisection on the yield of the most strained bar), the line of equal area
// checked by integrating it and the curve, and a rectangle with two bar
// layers against the classical cracked-section figures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/material_laws.h"
#include "analysis/mphi_curve.h"
#include "analysis/mphi_idealisation.h"
#include "analysis/fiber_section.h"
#include "fiber_models.h"
#include "limit_surface_reference.h"

namespace velt {
namespace {

using testing::addCornerControlPoints;
using testing::addFiberGrid;
using testing::markConcreteOutline;
using testing::rcColumn;
using testing::steelPlate;

// First yield of the curve about X with compression at +y of a section
// symmetric about Y: ε = top − κ·(ymax − y).
struct YieldState {
    double M = 0, phi = 0;  // kNm, 1/m
};
YieldState firstYieldByBisection(const SectionModel& m, double PkN)
{
    const reference::Section ref(m);
    double ymax = -1e300;
    for (const TCFIB& c : m.CFIBS)
        ymax = std::max(ymax, c.Y);
    const double P = PkN * 1000;
    auto kappaAt = [&](double top) {
        double lo = 0, hi = 1e-6;
        while (ref.forces(top - hi * ymax, 0, hi).N > P && hi < 1)
            hi *= 2;
        for (int k = 0; k < 100; ++k) {
            const double mid = (lo + hi) / 2;
            (ref.forces(top - mid * ymax, 0, mid).N > P ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    };
    auto yieldRatio = [&](double top) {
        const double kappa = kappaAt(top);
        double worst = 0;
        for (const TFIB& f : m.FIBS)
            if (f.TY != FIB_CONCRETE)
                worst = std::max(worst, std::fabs(top - kappa * (ymax - f.Y)) / (f.FY1 / STEEL_LAW_ES));
        return worst;
    };
    double lo = 1e-7, hi = 0.05;
    for (int k = 0; k < 70; ++k) {
        const double mid = (lo + hi) / 2;
        (yieldRatio(mid) < 1 ? lo : hi) = mid;
    }
    const double top = (lo + hi) / 2, kappa = kappaAt(top);
    return {ref.forces(top - kappa * ymax, 0, kappa).MY / 1e6, kappa * 1000};
}

struct ValidCase {
    const char* name;
    SectionModel model;
    MphiInput input;
    // The same section turned so that the bending is about X with
    // compression at +y, for the bisection.
    SectionModel reference;
    bool yieldsInTension = true;
};

// First yield against the bisection, the line of equal area against the
// integrals of both lines, the ultimate curvature against the last step.
TEST(MphiIdealisation, FirstYieldAndEqualAreas)
{
    const std::vector<ValidCase> cases = {
        {"rc column, P = 0", rcColumn(300, 500, 30, 50), MphiInput{MphiAxis::AboutX, false, 0, 0.0035, 20},
         rcColumn(300, 500, 30, 50)},
        {"rc column, P = 400 kN", rcColumn(300, 500, 30, 50), MphiInput{MphiAxis::AboutX, false, 400, 0.0035, 12},
         rcColumn(300, 500, 30, 50)},
        {"rc column about Y, negative", rcColumn(500, 300, 50, 30), MphiInput{MphiAxis::AboutY, true, 400, 0.0035, 12},
         rcColumn(300, 500, 30, 50)},
        {"steel plate", steelPlate(200, 400, 20, 40), MphiInput{MphiAxis::AboutX, false, 0, 0.02, 20},
         steelPlate(200, 400, 20, 40)},
        // The first steps' strains carry less than this axial force; the
        // compressed bars yield first.
        {"rc column, P = 2000 kN", rcColumn(300, 500, 30, 50), MphiInput{MphiAxis::AboutX, false, 2000, 0.0035, 20},
         rcColumn(300, 500, 30, 50), false},
    };
    for (ValidCase c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisResults r;
        SolverState st;
        runMphiAnalysis(c.model, r, st, c.input);
        const MphiIdealisation& id = r.MPHI_IDEAL;
        ASSERT_TRUE(id.valid) << id.reason;

        const YieldState y = firstYieldByBisection(c.reference, c.input.P);
        // The solver holds the axial force and the cross moment to its
        // tolerance and the yield ratio to 1e-5: a few parts in ten million
        // seen, but where the axial force makes most of the yield strain
        // (P = 2000 kN) the curvature takes the ratio's error several times
        // over (1.03e-5 seen).
        EXPECT_NEAR(id.firstYieldM, y.M, 1e-5 * y.M);
        EXPECT_NEAR(id.firstYieldPhi, y.phi, 5e-5 * y.phi);
        EXPECT_EQ(c.model.FIBS[id.yieldFiber].TY == FIB_REBAR, id.yieldBar);
        // In concrete the first fiber to yield is a bar on the side in
        // tension (the steel plate's two faces yield together).
        if (c.model.CONC_POLY.NPOINT > 0) {
            const TFIB& first = c.model.FIBS[id.yieldFiber];
            const double side = (c.input.axis == MphiAxis::AboutX ? first.Y : first.X) * (c.input.negative ? -1 : 1);
            EXPECT_EQ(side < 0, c.yieldsInTension);
            EXPECT_EQ(id.yieldTension, c.yieldsInTension);
        }

        const int n = c.input.NSTEP;
        EXPECT_EQ(id.phiU, r.MPHI_PHI[n]);
        EXPECT_EQ(id.Mu, r.MPHI_M[n]);
        // The elastic branch runs through first yield.
        EXPECT_NEAR(id.Mn / id.phiY, id.firstYieldM / id.firstYieldPhi, 1e-9 * id.Mn / id.phiY);
        EXPECT_DOUBLE_EQ(id.ductility, id.phiU / id.phiY);
        ASSERT_LE(id.phiY, id.phiU);
        // The curve integrated: from the origin, every computed step in
        // order, first yield among them, states in increasing curvature.
        ASSERT_EQ(id.curvePhi.size(), id.curveM.size());
        EXPECT_EQ(id.curvePhi[0], 0);
        EXPECT_EQ(id.curveM[0], 0);
        std::size_t at = 0;
        int missing = 0;
        for (int i = 1; i <= n; ++i) {
            if (!r.MPHI_OK[i]) {
                ++missing;
                continue;
            }
            while (at < id.curvePhi.size() && id.curvePhi[at] != r.MPHI_PHI[i])
                ++at;
            ASSERT_LT(at, id.curvePhi.size()) << "step " << i;
            EXPECT_EQ(id.curveM[at], r.MPHI_M[i]) << "step " << i;
        }
        // A state solved for each step that carried none, and first yield.
        EXPECT_EQ(id.curvePhi.size(), static_cast<std::size_t>(n + 2));
        EXPECT_EQ(missing > 0, std::string(c.name).find("2000") != std::string::npos);
        double curve = 0;
        for (std::size_t i = 1; i < id.curvePhi.size(); ++i) {
            EXPECT_GT(id.curvePhi[i], id.curvePhi[i - 1]);
            curve += (id.curvePhi[i] - id.curvePhi[i - 1]) * (id.curveM[i] + id.curveM[i - 1]) / 2;
        }
        EXPECT_NE(std::find(id.curvePhi.begin(), id.curvePhi.end(), id.firstYieldPhi), id.curvePhi.end());
        const double bilinear = id.Mn * id.phiY / 2 + id.Mn * (id.phiU - id.phiY);
        EXPECT_NEAR(bilinear, curve, 1e-9 * curve);

        // The fibers keep the last step's state, not one of the first-yield
        // search.
        const Vec3 last = r.MPHI_PLANE[n];
        const TFIB& f = c.model.FIBS[1];
        EXPECT_NEAR(f.EPS, last[1] + last[2] * f.X + last[3] * f.Y, 1e-12);
    }
}

// The rectangle 300 × 500 with two layers of two 25 mm bars at 50 mm from
// the faces, without axial force, against the classical figures: first yield
// from the cracked transformed section (concrete taken linear with the
// law's initial modulus, which stiffens it: 3 % seen, 6 % allowed), the ultimate curvature
// from the independent integration at the limit strain.
TEST(MphiIdealisation, RectangleWithTwoBarLayersAgainstHandFigures)
{
    SectionModel m = rcColumn(300, 500, 30, 50);
    AnalysisResults r;
    SolverState st;
    runMphiAnalysis(m, r, st, MphiInput{MphiAxis::AboutX, false, 0, 0.0035, 20});
    const MphiIdealisation& id = r.MPHI_IDEAL;
    ASSERT_TRUE(id.valid) << id.reason;
    EXPECT_TRUE(id.yieldBar);
    EXPECT_TRUE(id.yieldTension);

    const TMAT& conc = m.CONC_MAT[3];
    const double Ec = 2 * conc.FC / conc.EPS_0, n = STEEL_LAW_ES / Ec;
    const double b = 300, d = 450, d2 = 50, As = 2 * 25.0 * 25 * 3.14 / 4, fy = 400.2, ey = fy / STEEL_LAW_ES;
    // b·x²/2 + (n − 1)·As'·(x − d') = n·As·(d − x)
    const double qa = b / 2, qb = (n - 1) * As + n * As, qc = -(n - 1) * As * d2 - n * As * d;
    const double x = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
    const double phiY = ey / (d - x) * 1000;
    const double steelForce = As * fy, concStrain = ey * x / (d - x);
    const double compSteel = (n - 1) * As * Ec * concStrain * (x - d2) / x;
    const double concForce = steelForce - compSteel;
    const double My = (concForce * (d - x / 3) + compSteel * (d - d2)) / 1e6;  // about the tension bars
    // Moments about the centroid: the section is symmetric and N = 0, so the
    // couple is the same about any point.
    EXPECT_NEAR(id.firstYieldPhi, phiY, 0.06 * phiY);
    EXPECT_NEAR(id.firstYieldM, My, 0.06 * My);

    const reference::Section ref(m);
    const auto ultimate = ref.curvatureStep(0, 0.0035);
    ASSERT_TRUE(ultimate);
    EXPECT_NEAR(id.phiU, ultimate->second, 1e-4 * ultimate->second);
    // A lightly reinforced beam: the steel plateau carries the moment on, so
    // Mn lies a little above first yield, and the ductility is the ultimate
    // over the yield curvature of the hand figures within the same margins.
    EXPECT_GT(id.Mn, id.firstYieldM);
    EXPECT_LT(id.Mn, 1.3 * id.firstYieldM);
    const double handDuctility = ultimate->second / (phiY * id.Mn / My);
    EXPECT_NEAR(id.ductility, handDuctility, 0.1 * handDuctility);
}

// Where the curve cannot be idealised the result says why and holds no
// number.
TEST(MphiIdealisation, RefusedWithReason)
{
    SectionModel plain = FormCreate();
    markConcreteOutline(plain, 300, 500);
    addFiberGrid(plain, 300, 500, 15, 25, FIB_CONCRETE, 3);
    addCornerControlPoints(plain, 300, 500);
    SectionModel rc = rcColumn(300, 500, 30, 50);
    struct Case {
        const char* name;
        SectionModel* model;
        MphiInput input;
        const char* reason;
    } cases[] = {
        {"no steel", &plain, MphiInput{MphiAxis::AboutX, false, 300, 0.0035, 10}, "no steel"},
        {"yielded at the first step", &rc, MphiInput{MphiAxis::AboutX, false, 0, 0.0035, 1}, "first step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisResults r;
        SolverState st;
        runMphiAnalysis(*c.model, r, st, c.input);
        const MphiIdealisation& id = r.MPHI_IDEAL;
        EXPECT_FALSE(id.valid);
        EXPECT_NE(id.reason.find(c.reason), std::string::npos) << id.reason;
        EXPECT_EQ(id.Mn, 0);
        EXPECT_EQ(id.ductility, 0);
        EXPECT_EQ(id.firstYieldM, 0);
    }

    // A step not computed after the first computed one leaves a hole in the
    // curve.
    AnalysisResults r;
    SolverState st;
    const MphiInput in{MphiAxis::AboutX, false, 0, 0.0035, 10};
    runMphiAnalysis(rc, r, st, in);
    ASSERT_TRUE(r.MPHI_IDEAL.valid) << r.MPHI_IDEAL.reason;
    r.MPHI_OK[4] = 0;
    const MphiIdealisation holed = idealiseMphi(rc, *packedFibers(rc), st, in, r);
    EXPECT_FALSE(holed.valid);
    EXPECT_NE(holed.reason.find("Step 4 of the curve could not be computed"), std::string::npos) << holed.reason;
    EXPECT_EQ(holed.Mn, 0);
}

// The line of equal area of curves whose area is known in closed form.
TEST(MphiIdealisation, EqualAreaLine)
{
    double Mn = 0, phiY = 0;
    // Already elasto-plastic: elastic to (1, 10), level to 4.
    ASSERT_TRUE(equalAreaLine({0, 1, 4}, {0, 10, 10}, 10, Mn, phiY));
    EXPECT_NEAR(Mn, 10, 1e-12);
    EXPECT_NEAR(phiY, 1, 1e-12);
    // A straight line to (2, 20) with slope 10 holds the area of the elastic
    // branch itself: Mn = 20 at φy = 2.
    ASSERT_TRUE(equalAreaLine({0, 1, 2}, {0, 10, 20}, 10, Mn, phiY));
    EXPECT_NEAR(Mn, 20, 1e-9);
    // Steeper than the elastic branch: more area than any such line holds.
    EXPECT_FALSE(equalAreaLine({0, 1, 2}, {0, 30, 30}, 10, Mn, phiY));
    // Curvature going back: not a curve.
    EXPECT_FALSE(equalAreaLine({0, 2, 1}, {0, 10, 12}, 10, Mn, phiY));
}

}  // namespace
}  // namespace velt
