#pragma once
// Polygon edges made edges of a triangulation. The Delaunay triangulation of
// the mesh nodes need not contain the edges of the outline and the steel
// shapes: a thin plate's long side can be cut by a triangle that reaches from
// the concrete on one side into the plate, and a triangle classified by its
// centroid then puts concrete into the steel or steel into the concrete. Each
// missing edge is restored by flipping the edges that cross it (Sloan's
// method), which leaves every triangle that does not cross a polygon edge as
// it is.

#include <array>
#include <utility>
#include <vector>

#include "mesh/delaunay.h"

namespace velt {

// Makes each segment (a pair of indices into V) an edge of the triangles
// (corner index triples into V, either orientation; they come back
// anticlockwise, in their order). A vertex within `onTolerance` of a segment
// lies on it and splits it in two. Returns the number of segments, or pieces
// of one, that could not be made edges: crossed by a segment made before, or
// leaving the triangulated area.
int recoverSegments(const std::vector<dVertex>& V, std::vector<std::array<int, 3>>& triangles,
                    const std::vector<std::pair<int, int>>& segments, double onTolerance);

}  // namespace velt
