// Plastic section moduli of steel shapes against their closed forms: an I
// (symmetric, both axes), a T (its plastic axis in the flange, away from the
// centroid), drawn far from the origin and clockwise, and two shapes at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../common/sections.h"
#include "model/plastic_modulus.h"

using namespace velt;
using namespace velt::test;

namespace {

TPOLYSHAPE moved(std::vector<TPOS> pts, double dx, double dy, bool clockwise)
{
    for (TPOS& p : pts)
        p = {p.X + dx, p.Y + dy};
    if (clockwise)
        std::reverse(pts.begin(), pts.end());
    TPOLYSHAPE poly;
    poly.setNPoint(static_cast<int>(pts.size()));
    std::copy(pts.begin(), pts.end(), poly.PT.begin());
    return poly;
}

// h deep, flanges b × tf, web tw, centred on (0, 0).
std::vector<TPOS> iShape(double h, double b, double tf, double tw)
{
    const double y0 = h / 2, y1 = h / 2 - tf, x0 = b / 2, x1 = tw / 2;
    return {{-x0, -y0}, {x0, -y0}, {x0, -y1}, {x1, -y1}, {x1, y1},   {x0, y1},
            {x0, y0},   {-x0, y0}, {-x0, y1}, {-x1, y1}, {-x1, -y1}, {-x0, -y1}};
}

TEST(PlasticModulus, ClosedFormsWhereverAndHoweverTheShapesAreDrawn)
{
    const double h = 400, b = 200, tf = 15, tw = 10;
    const double iZx = b * tf * (h - tf) + tw * (h - 2 * tf) * (h - 2 * tf) / 4;
    const double iZy = 2 * tf * b * b / 4 + (h - 2 * tf) * tw * tw / 4;
    // T: flange 300 × 20 on a web 10 × 280, top at y = 0; the axis halving
    // the area (6000 + 2800 mm²) lies d = 4400 / 300 below the top.
    const double d = 4400.0 / 300;
    const double tZx = 300 * d * d / 2 + 300 * (20 - d) * (20 - d) / 2 + 2800 * (20 - d + 140);
    const std::vector<TPOS> t = {{-150, 0}, {-150, -20}, {-5, -20},  {-5, -300},
                                 {5, -300}, {5, -20},    {150, -20}, {150, 0}};
    for (const double offset : {0.0, 1e9})
        for (const bool clockwise : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "offset " << offset << (clockwise ? " clockwise" : ""));
            SectionModel m = FormCreate();
            m.STEEL_POLY.append(moved(iShape(h, b, tf, tw), offset, offset, clockwise));
            PlasticModuli z = plasticModuli(m);
            EXPECT_NEAR(z.ZX, iZx, 1e-9 * iZx);
            EXPECT_NEAR(z.ZY, iZy, 1e-9 * iZy);
            EXPECT_NEAR(z.axisY, offset, 1e-9 * h);
            EXPECT_NEAR(z.axisX, offset, 1e-9 * h);

            m = FormCreate();
            m.STEEL_POLY.append(moved(t, offset, offset, clockwise));
            z = plasticModuli(m);
            EXPECT_NEAR(z.ZX, tZx, 1e-9 * tZx);
            EXPECT_NEAR(z.axisY, offset - d, 1e-9 * 300);

            // Two I shapes side by side, 1000 mm apart: Zx doubles, Zy gains
            // the areas' lever arms about the axis between them.
            m = FormCreate();
            m.STEEL_POLY.append(moved(iShape(h, b, tf, tw), offset - 500, offset, clockwise));
            m.STEEL_POLY.append(moved(iShape(h, b, tf, tw), offset + 500, offset, clockwise));
            z = plasticModuli(m);
            const double area = 2 * b * tf + (h - 2 * tf) * tw;
            EXPECT_NEAR(z.ZX, 2 * iZx, 1e-9 * iZx);
            EXPECT_NEAR(z.ZY, 2 * area * 500, 1e-9 * area * 500);
        }
    EXPECT_EQ(plasticModuli(FormCreate()).ZX, 0);
}

}  // namespace
