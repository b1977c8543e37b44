// The curves of a meshed rectangular RC section against an independent
// computation: the same material laws integrated in this test over a fine
// grid of the rectangle plus the bars as points, with the plane of strain
// found by bisection. Nothing of the solver, the fiber packing or the mesh is
// used on the independent side; the laws themselves are checked against
// closed-form values in laws_and_algebra_test.cpp.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "analysis/material_laws.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "common/sections.h"
#include "mesh/fiber_mesh.h"

namespace velt {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Forces {
    double N = 0, MX = 0, MY = 0;  // N, N·mm; MX = Σ σ·A·X, MY = Σ σ·A·Y
};

// A b × h rectangle centred on the origin with point bars, the materials
// given by value.
struct Rectangle {
    double b = 0, h = 0;
    double fc = 0, eps0 = 0;  // concrete law
    double fy = 0;  // steel law (modulus STEEL_LAW_ES)
    std::vector<TPOS> bars;
    double barArea = 0;
    double cell = 2;  // grid cell of the concrete, mm

    // A plane whose largest strain over the four corners is `top`, falling
    // by `kappa` (1/mm) along the direction (ux, uy) turned away from the
    // most compressed corner.
    std::function<double(double, double)> plane(double top, double kappa, double ux, double uy) const
    {
        const double dmax = std::fabs(ux) * b / 2 + std::fabs(uy) * h / 2;
        return [=](double x, double y) { return top - kappa * (dmax - (ux * x + uy * y)); };
    }

    Forces forces(const std::function<double(double, double)>& eps) const
    {
        Forces f;
        const int nx = static_cast<int>(std::lround(b / cell)), ny = static_cast<int>(std::lround(h / cell));
        const double dx = b / nx, dy = h / ny, dA = dx * dy;
        for (int i = 0; i < nx; ++i) {
            const double x = -b / 2 + (i + 0.5) * dx;
            for (int j = 0; j < ny; ++j) {
                const double y = -h / 2 + (j + 0.5) * dy;
                const double s = CONCRETE01(fc, eps0, eps(x, y)) * dA;
                f.N += s;
                f.MX += s * x;
                f.MY += s * y;
            }
        }
        for (const TPOS& p : bars) {
            const double s = STEEL01(STEEL_LAW_ES, fy, eps(p.X, p.Y)) * barArea;
            f.N += s;
            f.MX += s * p.X;
            f.MY += s * p.Y;
        }
        return f;
    }

    // The plane with the given top strain and direction whose axial force is
    // P (kN): the curvature by bisection (the axial force falls as the
    // curvature grows).
    Forces atAxialForce(double P, double top, double ux, double uy, double* kappaOut = nullptr) const
    {
        double lo = 0, hi = 1e-3;
        while (forces(plane(top, hi, ux, uy)).N > P * 1000)
            hi *= 2;
        for (int k = 0; k < 50; ++k) {
            const double mid = (lo + hi) / 2;
            (forces(plane(top, mid, ux, uy)).N > P * 1000 ? lo : hi) = mid;
        }
        if (kappaOut)
            *kappaOut = (lo + hi) / 2;
        return forces(plane(top, (lo + hi) / 2, ux, uy));
    }
};

class IndependentCheck : public ::testing::Test {
protected:
    // 400 × 600 C30 with 25 mm bars: four in the corners and two at
    // mid-height, at 50 mm from the faces to their centres; meshed at 20 mm.
    static constexpr double B = 400, H = 600, DB = 25;
    SectionModel m;
    Rectangle rect;

    void SetUp() override
    {
        m = test::withOutline(test::rectangle(0, 0, B, H));
        for (const TPOS& p :
             {TPOS{50, 50}, TPOS{350, 50}, TPOS{350, 550}, TPOS{50, 550}, TPOS{50, 300}, TPOS{350, 300}})
            m.BARS.append(TBAR{p.X, p.Y, DB});
        meshSection(m, "20", MeshGrades{3, 1, 1});

        const TMAT& c30 = m.CONC_MAT[3];
        rect.b = B;
        rect.h = H;
        rect.fc = c30.FC;
        rect.eps0 = c30.EPS_0;
        rect.fy = m.STEEL_MAT[1].FY1;
        // The model's bar area takes π as 3.14.
        rect.barArea = DB * (DB * 3.14) / 4;
        for (const TBAR& bar : m.BARS)
            rect.bars.push_back({bar.X - B / 2, bar.Y - H / 2});
    }
};

TEST_F(IndependentCheck, SquashLoadAndTensionCapacityInClosedForm)
{
    AnalysisResults r;
    CALC_NMAX(m, r);
    const double steel = 6 * rect.barArea * rect.fy;
    EXPECT_NEAR(r.NMAX, (B * H * rect.fc + steel) / 1000, 1e-9 * r.NMAX);
    EXPECT_NEAR(r.NMIN, -steel / 1000, 1e-9 * steel / 1000);

    // The solver reaches the squash load in pure compression: every fiber is
    // past its peak strain and its yield strain at the limiting strain.
    const FiberSection fs(m);
    SolverState st;
    EXPECT_NEAR(CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 1000, 0, 0, 0, 0, 0) * 1000, r.NMAX, 1e-9 * r.NMAX);
}

// Each P-M point is the resistance at its own axial force: the plane with
// 0.005 at the most compressed corner that carries that force. What remains
// is the centroid rule of the 20 mm triangles against the 2 mm grid
// (measured: at most 0.027 % of the largest moment of the curve); the
// tolerance is 0.1 %, a few times that.
TEST_F(IndependentCheck, PmPointsAboutBothAxes)
{
    const struct {
        double ANG;
        double ux, uy;  // towards the compressed face
        double Mmax;  // the largest moment of the curve, kNm, from the run
    } cases[] = {{0, 0, 1, 0}, {-90, -1, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.ANG);
        m.PM_STEPS = 10;
        AnalysisResults r;
        SolverState st;
        runPmAnalysis(m, r, st, c.ANG);
        const int n = m.PM_STEPS;
        for (int k = 1; k <= 2 * n + 2; ++k)
            c.Mmax = std::max(c.Mmax, std::fabs(r.PM_M[k]));
        // The angle side from the ray that starts at the tension capacity up
        // to pure compression, and the first point down the opposite side.
        for (int k = 2; k <= n + 2; ++k) {
            const double side = k <= n + 1 ? 1 : -1;
            const Forces f = rect.atAxialForce(r.PM_P[k], LIMIT_STRAIN, side * c.ux, side * c.uy);
            const double M = side * (c.ux * f.MX + c.uy * f.MY) / 1e6;
            EXPECT_NEAR(r.PM_M[k], M, 0.001 * c.Mmax) << "point " << k << ", P " << r.PM_P[k];
            // No moment about the other axis.
            EXPECT_NEAR(c.uy * r.PM_MX[k] - c.ux * r.PM_MY[k], 0, 1e-3 * c.Mmax) << k;
        }
    }
}

// A Myy-Mzz point off the axes: the plane with 0.005 at a corner whose axial
// force is the contour's and whose moment points the contour point's way,
// found by bisection on the direction of the plane. The contour point holds
// its axial force exactly; the 20 mm triangles against the grid leave
// 0.031 % (measured), so the tolerance is 0.1 %.
TEST_F(IndependentCheck, MmPointAtThirtyDegrees)
{
    m.MM_STEPS = 12;
    AnalysisResults r;
    SolverState st;
    const double P = 1500;
    runMmAnalysis(m, r, st, "1500");
    const int i = 1;  // 30°: MX ∝ sin 30°, MY ∝ cos 30°
    const double theta = mmDirectionAngle(i, 12) * kPi / 180;
    const double mEngine = std::hypot(r.MM_MX[i], r.MM_MY[i]);
    EXPECT_NEAR(r.MM_MX[i] / r.MM_MY[i], std::tan(theta), 1e-9);

    // The moment's direction turns with the plane's: bisect the plane's
    // direction γ until the moment points at θ.
    double lo = theta - kPi / 4, hi = theta + kPi / 4;
    Forces f;
    for (int k = 0; k < 30; ++k) {
        const double g = (lo + hi) / 2;
        f = rect.atAxialForce(P, LIMIT_STRAIN, std::sin(g), std::cos(g));
        (std::atan2(f.MX, f.MY) < theta ? lo : hi) = g;
    }
    const double mIndependent = std::hypot(f.MX, f.MY) / 1e6;
    EXPECT_NEAR(std::atan2(f.MX, f.MY), theta, 1e-6);
    EXPECT_NEAR(mEngine, mIndependent, 0.001 * mIndependent);
}

// An M-Phi point: at step i the top strain is i·εmax/NSTEP and the moment is
// that of the plane carrying the axial force; the curvature is the strain
// difference over the depth. The steps hold the axial force to the solver's
// tolerance; the triangles against the grid leave at most 0.039 % in the
// moment and 0.011 % in the curvature (measured): tolerances 0.15 % and
// 0.05 %.
TEST_F(IndependentCheck, MphiPointAboutX)
{
    AnalysisResults r;
    SolverState st;
    const MphiInput in{MphiAxis::AboutX, false, 1000, 0.0035, 10};
    runMphiAnalysis(m, r, st, in);
    for (int i : {2, 10}) {
        double kappa = 0;
        const Forces f = rect.atAxialForce(in.P, i * in.epsMax / in.NSTEP, 0, 1, &kappa);
        EXPECT_NEAR(r.MPHI_M[i], f.MY / 1e6, 0.0015 * f.MY / 1e6) << i;
        EXPECT_NEAR(r.MPHI_PHI[i], kappa * 1000, 0.0005 * kappa * 1000) << i;
    }
}

}  // namespace
}  // namespace velt
