// Second moments of area of the meshed section against the classical
// transformed-section formulas: a rectangle with two bar layers, uncracked
// and cracked in either sense, far from the origin; a turned rectangle's
// principal axes; and a section that cannot crack.

#include <gtest/gtest.h>

#include <cmath>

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
