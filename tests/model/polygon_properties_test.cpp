/*
 * Checks how a section model derives areas, centroids, its reference point, its extent and its
 * view from the polygons. recomputeGeometry runs the derivation as a whole and fitView then sets
 * the view, while the CALC_ functions are called singly where a test needs the state between two
 * steps. Shapes are drawn in both directions because the area carries a sign at one stage and
 * loses it at the next. Outlines without area must end in a GeometryError.
 */
#include <gtest/gtest.h>

#include "model/errors.h"
#include "common/sections.h"
#include "model/polygon_properties.h"
#include "view/view_fit.h"

using namespace velt;

using test::polygon;

namespace {

TPOLYSHAPE rectangle(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    // The clockwise order climbs the left side first, which makes the signed area negative with y
    // pointing up.
    return clockwise ? polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}) : test::rectangle(x0, y0, x1, y1);
}

}  // namespace

TEST(PolygonProperties, RectangleCentroidReferencePointAndFit)
{
    for (const double shift : {0.0, 1000.0}) {
        SectionModel m = FormCreate();
        // The centre is (shift, shift / 2), so the expected centroid and reference point can be
        // read off directly.
        m.CONC_POLY = rectangle(-200 + shift, -300 + shift / 2, 200 + shift, 300 + shift / 2);
        recomputeGeometry(m);
        fitView(m, 1000, 800);
        EXPECT_DOUBLE_EQ(m.CONC_POLY.CX, shift);
        EXPECT_DOUBLE_EQ(m.CONC_POLY.CY, shift / 2);
        EXPECT_DOUBLE_EQ(m.REF_X, shift);
        EXPECT_DOUBLE_EQ(m.REF_Y, shift / 2);
        // The view is relative to the reference point, so a shift changes nothing drawn.
        EXPECT_DOUBLE_EQ(m.VIEW_SCALE, 0.8);
        EXPECT_NEAR(m.VIEW_CX, 0, 1e-9);
        EXPECT_NEAR(m.VIEW_CY, 0, 1e-9);
        EXPECT_DOUBLE_EQ(m.ZONE_XMAX - m.ZONE_XMIN, 400);
    }
}

TEST(PolygonProperties, ClockwiseSteelShapeKeepsCentroidAndSignOfArea)
{
    SectionModel m = FormCreate();
    m.STEEL_POLY.setCount(1);
    m.STEEL_POLY[1] = rectangle(-200, -300, 200, 300, true);
    // GAREA keeps the drawing direction after this call: 400 × 600 clockwise gives −240000.
    // CALC_STEEL_SECTION_AREA then makes it positive, so code running between the two must expect
    // either sign.
    CALC_POLY_CENTER_POINT(m);
    EXPECT_DOUBLE_EQ(m.STEEL_POLY[1].GAREA, -240000);
    EXPECT_NEAR(m.STEEL_POLY[1].CX, 0, 1e-9);
    CALC_STEEL_SECTION_AREA(m);
    EXPECT_DOUBLE_EQ(m.STEEL_POLY[1].GAREA, 240000);
}

TEST(PolygonProperties, SteelOnlySectionIsReferredToItsCombinedCentroid)
{
    // Areas 100 and 300 with centroids at x = 0 and x = 40.
    SectionModel m = FormCreate();
    m.STEEL_POLY.setCount(2);
    m.STEEL_POLY[1] = rectangle(-5, 0, 5, 10);
    m.STEEL_POLY[2] = rectangle(40 - 15, 0, 40 + 15, 10, true);
    recomputeGeometry(m);
    // (100 · 0 + 300 · 40) / 400 = 30. The second shape is clockwise; with its area left negative
    // the result would be −12000 / −200 = 60.
    EXPECT_DOUBLE_EQ(m.STEEL_CX, 30);
    EXPECT_DOUBLE_EQ(m.STEEL_CY, 5);
    // The reference point is the steel centroid of this computation, not a
    // previous one.
    EXPECT_DOUBLE_EQ(m.REF_X, 30);
    EXPECT_DOUBLE_EQ(m.REF_Y, 5);
    // The extent stays in section coordinates, from the first shape's left edge to 40 + 15, and is
    // not taken relative to the reference point.
    EXPECT_DOUBLE_EQ(m.ZONE_XMIN, -5);
    EXPECT_DOUBLE_EQ(m.ZONE_XMAX, 55);
}

TEST(PolygonProperties, DegenerateGeometryIsRefusedAndLeavesTheModelUnchanged)
{
    SectionModel m = FormCreate();
    m.CONC_POLY = rectangle(0, 0, 400, 600);
    recomputeGeometry(m);
    const double cx = m.CONC_POLY.CX, scale = m.VIEW_SCALE;

    // The copy already carries a reference point at x = 200, which a computation that stops
    // halfway could overwrite.
    SectionModel flat = m;
    flat.CONC_POLY = polygon({{0, 0}, {100, 0}, {200, 0}});
    try {
        recomputeGeometry(flat);
        ADD_FAILURE() << "a flat outline was accepted";
    } catch (const GeometryError& e) {
        EXPECT_STREQ(e.what(), "The concrete outline has no area (its points are coincident or on one line).");
    }
    EXPECT_EQ(flat.REF_X, cx);
    EXPECT_EQ(flat.VIEW_SCALE, scale);

    SectionModel twoPoints = m;
    twoPoints.STEEL_POLY.setCount(1);
    twoPoints.STEEL_POLY[1] = polygon({{0, 0}, {10, 10}});
    // The two functions are called separately, so each has to refuse the two-point shape by
    // itself.
    EXPECT_THROW(CALC_POLY_CENTER_POINT(twoPoints), GeometryError);
    EXPECT_THROW(CALC_STEEL_SECTION_AREA(twoPoints), GeometryError);

    // Signed areas that cancel (as CALC_POLY_CENTER_POINT leaves them) make no
    // combined centroid.
    SectionModel cancel = FormCreate();
    cancel.STEEL_POLY.setCount(2);
    cancel.STEEL_POLY[1] = rectangle(0, 0, 10, 10);
    cancel.STEEL_POLY[2] = rectangle(20, 0, 30, 10, true);
    // The areas are now +100 and −100, a total of 0 to divide by. Running CALC_STEEL_SECTION_AREA
    // in between would turn them into 200 and remove the case.
    CALC_POLY_CENTER_POINT(cancel);
    EXPECT_THROW(CALC_POLY_ZONE(cancel), GeometryError);

    EXPECT_EQ(m.VIEW_SCALE, scale);
}

TEST(PolygonProperties, ZoneWithoutGeometryLeavesTheViewAlone)
{
    SectionModel m = FormCreate();
    m.VIEW_SCALE = 3;
    m.ZONE_XMAX = 12;
    // With neither concrete nor steel there is no extent to compute, so the values set above must
    // survive.
    CALC_POLY_ZONE(m);
    EXPECT_EQ(m.VIEW_SCALE, 3);
    EXPECT_EQ(m.ZONE_XMAX, 12);
}
