#pragma once
// Mesh nodes of the fiber mesh: a grid over the section's bounding box, points
// along every polygon edge and the polygon vertices, filtered and merged into
// the triangulator's input. h is the working mesh size in mm.

#include <vector>

#include "geometry/polygon_predicates.h"
#include "model/section_model.h"

namespace velt {

void GEN_MESH_GRID_NODE(SectionModel& model, double h);
void GEN_MESH_CONC_LINE_NODE(SectionModel& model, double h);
void GEN_MESH_STEEL_LINE_NODE(SectionModel& model, double h);
void GEN_MESH_KEY_NODE(SectionModel& model);
void CHECK_MESH_POINT(SectionModel& model, double h);
void GEN_MEHS_MASS_NODE(SectionModel& model);

// Round(v) of the node counts: to the nearest whole number, halves to even,
// where a quotient within rounding of a half counts as the half (250 mm at
// 100 mm is 2.5 in any unit, however the division rounds).
double roundCount(double v);

// Whether a grid node at `distance` from a boundary node is near enough to be
// dropped: at most 0.8·h, a tie within rounding included.
bool withinReach(double distance, double h);

// Nodes closer than this in both x and y are one node: 1e-7 of the section's
// size (0.0001 mm at 1000 mm).
double nodeMergeTolerance(const SectionModel& model);

// The grid and edge nodes that meshing at size h would place, computed from
// the bounding box and the edges without placing them.
double estimateMeshNodes(const SectionModel& model, double h);

// The vertices of a polygon in the form the predicates take.
std::vector<TGPointF> polygonPoints(const TPOLYSHAPE& poly);

}  // namespace velt
