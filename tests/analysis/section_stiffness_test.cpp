// Second moments of area of the meshed section against the classical
// transformed-section formulas: a rectangle with two bar layers, uncracked
// and cracked in either sense, far from the origin; a turned rectangle's
// principal axes; a section that cannot crack; and the cracked section under
// an axial force by the classical equations of the rectangle.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "analysis/section_stiffness.h"
#include "common/sections.h"
#include "mesh/fiber_mesh.h"
#include "model/section_properties.h"

namespace velt {
namespace {

constexpr double kPi = 3.14159265358979323846;

// 300 × 500 with 3 bars of 20 mm 50 mm above the bottom and 2 of 16 mm 50 mm
// below the top, its centre at (x0, y0).
SectionModel column(double x0, double y0)
{
    SectionModel m = test::withOutline(test::rectangle(x0 - 150, y0 - 250, x0 + 150, y0 + 250));
    for (const double x : {-100.0, 0.0, 100.0})
        m.BARS.append(TBAR{x0 + x, y0 - 200, 20});
    for (const double x : {-100.0, 100.0})
        m.BARS.append(TBAR{x0 + x, y0 + 200, 16});
    meshSection(m, "10", {});
    return m;
}

// The classical figures: b·h³/12 and the bars by (n − 1), the cracked
// section's neutral axis from b·x²/2 + (n − 1)·As'·(x − d') = n·As·(d − x).
struct Classical {
    double I, crackedTopCompressed, crackedBottomCompressed;
};
Classical classical(const SectionModel& m, double n)
{
    const double b = 300, h = 500;
    double As = 0, As2 = 0, own = 0;
    for (const TBAR& bar : m.BARS)
        (bar.Y < m.REF_Y ? As : As2) += rebarArea(bar.DB);
    for (const TFIB& f : m.FIBS)
        if (f.TY == FIB_REBAR)
            own += f.AREA * f.AREA / (4 * kPi);
    // Uncracked, about the transformed centroid (heights from the bottom).
    const double A = b * h + (n - 1) * (As + As2);
    const double yc = (b * h * h / 2 + (n - 1) * (As * 50 + As2 * 450)) / A;
    const double I = b * h * h * h / 12 + b * h * (h / 2 - yc) * (h / 2 - yc) +
                     (n - 1) * (As * (yc - 50) * (yc - 50) + As2 * (450 - yc) * (450 - yc)) + (n - 1) * own;
    auto cracked = [&](double tension, double compression, double ownTension, double ownCompression) {
        // b/2·x² + ((n − 1)·As' + n·As)·x − ((n − 1)·As'·d' + n·As·d) = 0, d' = 50, d = 450.
        const double p = (n - 1) * compression + n * tension, q = (n - 1) * compression * 50 + n * tension * 450;
        const double x = (-p + std::sqrt(p * p + 2 * b * q)) / b;
        return b * x * x * x / 3 + (n - 1) * compression * (x - 50) * (x - 50) + n * tension * (450 - x) * (450 - x) +
               (n - 1) * ownCompression + n * ownTension;
    };
    const double ownBottom = own * 3 * 400 / (3 * 400 + 2 * 256.0), ownTop = own - ownBottom;
    return {I, cracked(As, As2, ownBottom, ownTop), cracked(As2, As, ownTop, ownBottom)};
}

TEST(SectionStiffness, RectangleWithTwoBarLayersAsTheClassicalFormulasGiveIt)
{
    for (const double offset : {0.0, 1e7}) {
        SCOPED_TRACE(::testing::Message() << "offset " << offset);
        const SectionModel m = column(offset, offset);
        const SectionStiffness s = sectionStiffness(m);
        ASSERT_TRUE(s.valid) << s.problem;
        const double n = m.STEEL_MAT[m.FIBS[m.NFIB()].MAT].ES / s.modulus;  // the last fiber is a bar
        const Classical c = classical(m, n);
        EXPECT_NEAR(s.grossI1, 300 * 500.0 * 500 * 500 / 12, 1e-9 * s.grossI1);
        EXPECT_NEAR(s.grossI2, 500 * 300.0 * 300 * 300 / 12, 1e-9 * s.grossI2);
        EXPECT_NEAR(std::remainder(s.angle, 180.0), 0, 1e-6);  // axis 1 along X
        EXPECT_NEAR(s.I1, c.I, 1e-9 * c.I);
        // The cracked section counts a triangle cut by the neutral axis by its
        // centre: at a 10 mm mesh that is within 0.2 %.
        EXPECT_NEAR(s.crackedI1Positive, c.crackedTopCompressed, 2e-3 * c.crackedTopCompressed);
        EXPECT_NEAR(s.crackedI1Negative, c.crackedBottomCompressed, 2e-3 * c.crackedBottomCompressed);
        EXPECT_LT(s.crackedI1Positive, s.I1);
    }
}

// The cracked section of the same rectangle under P and M, by the classical
// equations with x the compressed depth from the compressed face: the bars at
// depths 50 ("near", As1) and 450 ("far", As2), the transformed centroid at
// depth dc; the stresses' axial force and moment about the centroid over
// Ec·κ are
//   S(x) = b·x²/2 + w1·As1·(x − 50) + w2·As2·(x − 450)
//   T(x) = b·(x²·dc/2 − x³/6) + w1·(As1·(x − 50)·(dc − 50) + own1) + w2·(As2·(x − 450)·(dc − 450) + own2)
// (w = n − 1 for a bar in compressed concrete, n in tension), T = (M/P)·S
// gives x by bisection, and I = b·x³/3 + Σ w·(As·(x − d)² + own).
struct HandCracked {
    double x, I;
};
HandCracked handCracked(double n, double P, double M, double As1, double own1, double As2, double own2, double dc)
{
    const double b = 300;
    auto w = [&](double x, double d) { return x > d ? n - 1 : n; };
    auto S = [&](double x) { return b * x * x / 2 + w(x, 50) * As1 * (x - 50) + w(x, 450) * As2 * (x - 450); };
    auto T = [&](double x) {
        return b * (x * x * dc / 2 - x * x * x / 6) + w(x, 50) * (As1 * (x - 50) * (dc - 50) + own1) +
               w(x, 450) * (As2 * (x - 450) * (dc - 450) + own2);
    };
    auto f = [&](double x) { return P == 0 ? S(x) : T(x) - M / P * S(x); };
    double lo = 1, hi = 499;
    EXPECT_LT(f(lo) * f(hi), 0);
    for (int k = 0; k < 100; ++k) {
        const double mid = (lo + hi) / 2;
        ((f(mid) > 0) == (f(hi) > 0) ? hi : lo) = mid;
    }
    const double x = (lo + hi) / 2;
    const double I = b * x * x * x / 3 + w(x, 50) * (As1 * (x - 50) * (x - 50) + own1) +
                     w(x, 450) * (As2 * (450 - x) * (450 - x) + own2);
    return {x, I};
}

TEST(SectionStiffness, CrackedUnderAnAxialForceAsTheClassicalEquationsGiveIt)
{
    for (const double offset : {0.0, 1e7}) {
        SCOPED_TRACE(::testing::Message() << "offset " << offset);
        const SectionModel m = column(offset, offset);
        const double n = m.STEEL_MAT[m.FIBS[m.NFIB()].MAT].ES / sectionStiffness(m).modulus;
        double bottom = 0, top = 0, own = 0;
        for (const TBAR& bar : m.BARS)
            (bar.Y < m.REF_Y ? bottom : top) += rebarArea(bar.DB);
        for (const TFIB& f : m.FIBS)
            if (f.TY == FIB_REBAR)
                own += f.AREA * f.AREA / (4 * kPi);
        const double ownBottom = own * 3 * 400 / (3 * 400 + 2 * 256.0), ownTop = own - ownBottom;
        const double A = 300 * 500 + (n - 1) * (bottom + top);
        const double yc = (300 * 500 * 250 + (n - 1) * (bottom * 50 + top * 450)) / A;  // from the bottom

        // Compression with the moment either way, a small tension, and no
        // axial force (pure bending, as sectionStiffness gives it).
        const double loads[][2] = {{500, 150}, {1500, 200}, {-100, 80}, {0, 50}};  // kN, kNm
        for (const auto& [P, M] : loads) {
            SCOPED_TRACE(::testing::Message() << "P " << P << " M " << M);
            const StiffnessAtLoad s = crackedStiffnessAtLoad(m, P, M);
            ASSERT_TRUE(s.valid) << s.problem;
            const HandCracked topCompressed =
                handCracked(n, P * 1e3, M * 1e6, top, ownTop, bottom, ownBottom, 500 - yc);
            const HandCracked bottomCompressed = handCracked(n, P * 1e3, M * 1e6, bottom, ownBottom, top, ownTop, yc);
            for (const auto& [got, hand, centroidDepth] :
                 {std::tuple{s.axis1Positive, topCompressed, 500 - yc}, {s.axis1Negative, bottomCompressed, yc}}) {
                ASSERT_TRUE(got.valid) << got.problem;
                // A triangle cut by the neutral axis counts by its centre (10 mm mesh).
                EXPECT_NEAR(got.I, hand.I, 2e-3 * hand.I);
                EXPECT_NEAR(got.depth, hand.x, 0.5);
                EXPECT_NEAR(got.neutralAxis, centroidDepth - hand.x, 0.5);
            }
        }
        const SectionStiffness pure = sectionStiffness(m);
        const StiffnessAtLoad bending = crackedStiffnessAtLoad(m, 0, 50);
        EXPECT_EQ(bending.axis1Positive.I, pure.crackedI1Positive);
        EXPECT_EQ(bending.axis2Negative.I, pure.crackedI2Negative);

        // Refused: compressed throughout (M/P within the core), tension that
        // leaves no concrete compressed, tension beyond the steel's yield.
        const struct {
            double P, M;
            const char* says;
        } refused[] = {{3000, 10, "compressed throughout"},
                       {-100, 1, "No concrete is compressed"},
                       {-5000, 50, "more than the steel carries"}};
        for (const auto& r : refused) {
            const StiffnessAtLoad s = crackedStiffnessAtLoad(m, r.P, r.M);
            ASSERT_TRUE(s.valid);
            for (const CrackedAtLoad& c : {s.axis1Positive, s.axis1Negative, s.axis2Positive, s.axis2Negative}) {
                EXPECT_FALSE(c.valid);
                EXPECT_NE(c.problem.find(r.says), std::string::npos) << c.problem;
            }
        }
    }
    EXPECT_FALSE(crackedStiffnessAtLoad(FormCreate(), 100, 10).valid);
    EXPECT_FALSE(crackedStiffnessAtLoad(column(0, 0), NAN, 10).valid);
}

TEST(SectionStiffness, TurnedSectionsTurnTheirAxesAndSteelAloneDoesNotCrack)
{
    // The plain rectangle turned by 30°: the same second moments, axis 1 at 30°.
    SectionModel m = FormCreate();
    const double t = 30 * kPi / 180;
    TPOLYSHAPE poly;
    poly.setNPoint(4);
    const double corners[4][2] = {{-150, -250}, {150, -250}, {150, 250}, {-150, 250}};
    for (int k = 0; k < 4; ++k) {
        const double x = corners[k][0], y = corners[k][1];
        poly.PT[static_cast<std::size_t>(k)] = {x * std::cos(t) - y * std::sin(t), x * std::sin(t) + y * std::cos(t)};
    }
    m.CONC_POLY = poly;
    recomputeGeometry(m);
    meshSection(m, "20", {});
    const SectionStiffness s = sectionStiffness(m);
    ASSERT_TRUE(s.valid) << s.problem;
    EXPECT_NEAR(s.I1, 300 * 500.0 * 500 * 500 / 12, 1e-9 * s.I1);
    EXPECT_NEAR(s.I2, 500 * 300.0 * 300 * 300 / 12, 1e-9 * s.I1);
    EXPECT_NEAR(std::remainder(s.angle - 30, 180.0), 0, 1e-6);
    // Plain concrete has nothing to hold tension: cracked, it is no stiffer.
    EXPECT_LE(s.crackedI1Positive, s.I1 * (1 + 1e-9));

    // A square's axes are X and Y, not whatever direction rounding picks.
    SectionModel square = test::squareColumn(400, 3, 20);
    meshSection(square, "50", {});
    EXPECT_EQ(sectionStiffness(square).grossAngle, 0);
    EXPECT_EQ(sectionStiffness(square).angle, 0);

    SectionModel steel = FormCreate();
    steel.STEEL_POLY.append(test::rectangle(0, 0, 200, 20));
    recomputeGeometry(steel);
    meshSection(steel, "10", {});
    const SectionStiffness none = sectionStiffness(steel);
    EXPECT_FALSE(none.valid);
    EXPECT_NE(none.problem.find("no concrete"), std::string::npos);
    EXPECT_FALSE(sectionStiffness(FormCreate()).valid);
}

}  // namespace
}  // namespace velt
