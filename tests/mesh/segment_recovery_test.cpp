#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "mesh/segment_recovery.h"

using namespace velt;

namespace {

bool hasEdge(const std::vector<std::array<int, 3>>& tris, int a, int b)
{
    return std::any_of(tris.begin(), tris.end(), [&](const std::array<int, 3>& t) {
        for (int k = 0; k < 3; ++k)
            if ((t[k] == a && t[(k + 1) % 3] == b) || (t[k] == b && t[(k + 1) % 3] == a))
                return true;
        return false;
    });
}

}  // namespace

TEST(SegmentRecovery, MissingEdgesAreFlippedInAndCrossingOnesReported)
{
    // A flat rhombus A B C D (slot 0 unused): its Delaunay diagonal is B-D.
    const std::vector<dVertex> V = {{0, 0}, {0, 0}, {3, -1}, {6, 0}, {3, 1}};
    std::vector<std::array<int, 3>> tris = {{1, 2, 4}, {2, 3, 4}};
    EXPECT_EQ(recoverSegments(V, tris, {{1, 3}}, 1e-9), 0);
    EXPECT_TRUE(hasEdge(tris, 1, 3));
    EXPECT_FALSE(hasEdge(tris, 2, 4));
    // B-D would cross the edge just made.
    EXPECT_EQ(recoverSegments(V, tris, {{1, 3}, {2, 4}}, 1e-9), 1);

    // A segment through a vertex is made of its two pieces: the fan of five
    // points round (2, 1) with (1, 0) on the segment from (0, 0) to (2, 0).
    const std::vector<dVertex> W = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {1, 2}, {1, -2}};
    std::vector<std::array<int, 3>> fan = {{1, 2, 4}, {2, 3, 4}, {1, 5, 2}, {2, 5, 3}};
    EXPECT_EQ(recoverSegments(W, fan, {{1, 3}}, 1e-9), 0);
    EXPECT_TRUE(hasEdge(fan, 1, 2));
    EXPECT_TRUE(hasEdge(fan, 2, 3));
}
