// The secant stiffness M/φ of the moment-curvature steps against closed
// forms: a steel plate in its elastic range, and a concrete rectangle with two
// bar layers whose every fiber stays compressed below the peak strain, where
// the parabola law integrates exactly over the fiber grid.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "analysis/material_laws.h"
#include "analysis/mphi_curve.h"
#include "fiber_models.h"

namespace velt {
namespace {

using testing::rcColumn;
using testing::steelPlate;

// Σ A·y² of an n-row grid of square fibers over the height h: the
// rectangle's b·h³/12 less the fibers' own second moments.
double gridSecondMoment(double b, double h, int ny) { return b * h * h * h / 12 * (1 - 1.0 / (ny * ny)); }

// The extreme strains of the plane over the fibers of one kind.
struct Strains {
    double lo = 1e300, hi = -1e300;
};
Strains strainsOf(const SectionModel& m, const Vec3& plane, bool concrete)
{
    Strains s;
    for (const TFIB& f : m.FIBS)
        if ((f.TY == FIB_CONCRETE) == concrete) {
            const double e = plane[1] + plane[2] * f.X + plane[3] * f.Y;
            s.lo = std::min(s.lo, e);
            s.hi = std::max(s.hi, e);
        }
    return s;
}

TEST(MphiSecantStiffness, ElasticStepsAgainstClosedForms)
{
    // Steel plate 200 × 400 at no axial force: EI = Es·I while no fiber yields.
    {
        SectionModel m = steelPlate(200, 400, 20, 40);
        AnalysisResults r;
        SolverState st;
        runMphiAnalysis(m, r, st, MphiInput{MphiAxis::AboutX, false, 0, 0.004, 20});
        const double epsY = m.FIBS[1].FY1 / STEEL_LAW_ES;
        const double EI = STEEL_LAW_ES * gridSecondMoment(200, 400, 40) / 1e9;  // kNm²
        int elastic = 0;
        for (int i = 1; i <= r.mphiLastIndex(); ++i) {
            SCOPED_TRACE(i);
            const std::optional<double> ei = mphiSecantStiffness(r, i);
            ASSERT_TRUE(ei);
            const Strains s = strainsOf(m, r.MPHI_PLANE[static_cast<std::size_t>(i)], false);
            if (std::max(s.hi, -s.lo) <= epsY) {
                ++elastic;
                EXPECT_NEAR(*ei, EI, 1e-6 * EI);
            } else {
                EXPECT_LT(*ei, EI * (1 - 1e-4));  // yielded: softer
            }
        }
        EXPECT_GE(elastic, 4);
        EXPECT_FALSE(mphiSecantStiffness(r, 0));  // φ = 0: undefined
        EXPECT_FALSE(mphiSecantStiffness(r, r.mphiLastIndex() + 1));
    }

    // Concrete 300 × 500, four 25 mm bars at 50 mm from the faces, 1500 kN.
    // With every concrete strain ε0 + φ·y in (0, ε_c0] the parabola
    // σ = fc·(2ε/ε_c0 − ε²/ε_c0²) summed over the symmetric grid gives
    //   N = fc·(2ε0·A/ε_c0 − (ε0²·A + φ²·I)/ε_c0²) + Es·ε0·As
    //   M = fc·(2/ε_c0)·(1 − ε0/ε_c0)·φ·I + Es·φ·Σ As·y²
    // so EI = E_t(ε0)·I + Es·Σ As·y², ε0 the root of N = P below ε_c0.
    {
        const double b = 300, h = 500, P = 1500e3;
        SectionModel m = rcColumn(b, h, 30, 50);
        AnalysisResults r;
        SolverState st;
        runMphiAnalysis(m, r, st, MphiInput{MphiAxis::AboutX, false, P / 1000, 0.0035, 20});
        const double fc = m.FIBS[1].FC, e0 = m.FIBS[1].EPS_0;
        const double A = b * h, I = gridSecondMoment(b, h, 50);
        double As = 0, AsY2 = 0, epsY = 0;
        for (const TFIB& f : m.FIBS)
            if (f.TY == FIB_REBAR) {
                As += f.AREA;
                AsY2 += f.AREA * f.Y * f.Y;
                epsY = f.FY1 / STEEL_LAW_ES;
            }
        int uncracked = 0, missing = 0;
        for (int i = 1; i <= r.mphiLastIndex(); ++i) {
            SCOPED_TRACE(i);
            const std::optional<double> ei = mphiSecantStiffness(r, i);
            if (!AnalysisResults::pointOk(r.MPHI_OK, i)) {
                ++missing;
                EXPECT_FALSE(ei);  // a step not computed has no stiffness
                continue;
            }
            ASSERT_TRUE(ei);
            const Vec3& plane = r.MPHI_PLANE[static_cast<std::size_t>(i)];
            const Strains c = strainsOf(m, plane, true), s = strainsOf(m, plane, false);
            if (!(c.lo > 0 && c.hi <= e0 && std::max(s.hi, -s.lo) <= epsY))
                continue;
            ++uncracked;
            const double phi = r.MPHI_PHI[static_cast<std::size_t>(i)] / 1000;  // 1/mm
            const double a2 = -fc * A / (e0 * e0), a1 = 2 * fc * A / e0 + STEEL_LAW_ES * As,
                         a0 = -fc * phi * phi * I / (e0 * e0) - P;
            const double eps0 = 2 * a0 / (-a1 - std::sqrt(a1 * a1 - 4 * a2 * a0));  // the smaller root
            ASSERT_GT(eps0, 0);
            ASSERT_LT(eps0, e0);
            const double EI = (2 * fc / e0 * (1 - eps0 / e0) * I + STEEL_LAW_ES * AsY2) / 1e9;
            EXPECT_NEAR(*ei, EI, 1e-5 * EI);
        }
        EXPECT_GE(uncracked, 3);
        EXPECT_GE(missing, 1);  // the first steps' strains carry less than P
    }
}

}  // namespace
}  // namespace velt
