/*
 * Checks the point-in-polygon and segment predicates against answers worked out by hand, then
 * takes the plain test as the reference for the banded index. The hand-made cases go through both
 * PointInPolygon and PolygonIndex, so the reference is pinned down before the last test compares
 * the two on thousands of probes. Polygons are passed without repeating the first vertex.
 */
#include <gtest/gtest.h>

#include <random>

#include "geometry/polygon_predicates.h"

using namespace velt;

TEST(PointInPolygon, SquareTriangleAndEmpty)
{
    const std::vector<TGPointF> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        TGPointF p;
        int want;
    } cases[] = {
        {{5, 5}, PIP_INSIDE},   {{10, 5}, PIP_ON_EDGE}, {{0, 0}, PIP_ON_EDGE},        {{15, 5}, PIP_OUTSIDE},
        {{5, 10}, PIP_ON_EDGE}, {{5, 0}, PIP_ON_EDGE},  {{-1, 10}, PIP_OUTSIDE},  // ray along the top edge
        {{-1, 0}, PIP_OUTSIDE}, {{5, -1}, PIP_OUTSIDE}, {{9.999, 0.001}, PIP_INSIDE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointInPolygon(square.data(), 4, c.p), c.want) << c.p.x << "," << c.p.y;
        EXPECT_EQ(PolygonIndex(square).locate(c.p), c.want) << c.p.x << "," << c.p.y;
    }
    // The ray passes through the corner (10, 5).
    const std::vector<TGPointF> triangle = {{0, 0}, {10, 5}, {0, 10}};
    // The two edges that end at (10, 5) share one crossing of the ray; counted twice, it would
    // turn inside into outside.
    EXPECT_EQ(PointInPolygon(triangle.data(), 3, {5, 5}), PIP_INSIDE);
    // No vertices means outside, for a null pointer with count 0 and for an index built from an
    // empty list alike.
    EXPECT_EQ(PointInPolygon(nullptr, 0, {5, 5}), PIP_OUTSIDE);
    EXPECT_EQ(PolygonIndex({}).locate({5, 5}), PIP_OUTSIDE);
}

TEST(PointInPolygon, SegmentTests)
{
    const TGSegment a{{0, 0}, {10, 10}};
    EXPECT_TRUE(PointOnSegment(a, {5, 5}));
    // On the line through a, but past its end at (10, 10).
    EXPECT_FALSE(PointOnSegment(a, {11, 11}));
    EXPECT_TRUE(SegmentsIntersect(a, {{10, 10}, {20, 0}}));  // touching counts
    EXPECT_FALSE(SegmentsCross(a, {{10, 10}, {20, 0}}));  // but is no crossing
    EXPECT_TRUE(SegmentsCross(a, {{0, 10}, {10, 0}}));
    EXPECT_FALSE(SegmentsIntersect(a, {{0, 1}, {9, 10}}));  // parallel
}

// The banded index must answer exactly as the plain test, also on the
// boundaries and vertices and on points whose ray grazes vertices.
TEST(PointInPolygon, IndexAgreesWithThePlainTest)
{
    std::vector<std::vector<TGPointF>> polygons;
    polygons.push_back({{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 600}, {0, 600}});  // L
    std::vector<TGPointF> circle;
    for (int i = 0; i < 72; ++i)
        circle.push_back({600 * std::cos(2 * M_PI * i / 72), 600 * std::sin(2 * M_PI * i / 72)});
    polygons.push_back(circle);
    polygons.push_back({{0, 0},
                        {50, 0},
                        {50, 10},
                        {30, 10},
                        {30, 90},
                        {50, 90},
                        {50, 100},
                        {0, 100},
                        {0, 90},
                        {20, 90},
                        {20, 10},
                        {0, 10}});  // I shape with vertices on shared rows

    // The fixed seed gives the same probes on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 rng(7);
    for (const auto& poly : polygons) {
        const PolygonIndex index(poly);
        std::vector<TGPointF> probes;
        for (const TGPointF& v : poly) {
            probes.push_back(v);
            // One step to the left on the vertex's own row, so that the ray to the right grazes
            // the vertex.
            probes.push_back({v.x - 1, v.y});
            probes.push_back({v.x + 1, v.y});
        }
        std::uniform_real_distribution<double> coord(-700, 700);
        // Rounding to whole numbers lands many probes exactly on edges and vertex rows of the L
        // and the I, which raw random values would hardly ever hit. The range of 700 reaches past
        // the circle's radius of 600, so outside points occur for each polygon.
        for (int i = 0; i < 3000; ++i)
            probes.push_back({std::round(coord(rng)), std::round(coord(rng))});
        for (const TGPointF& p : probes)
            ASSERT_EQ(index.locate(p), PointInPolygon(poly.data(), static_cast<int>(poly.size()), p))
                << p.x << "," << p.y;
    }
}
