#pragma once
// Mesh nodes of the fiber mesh: a grid over the section's bounding box, points
// along every polygon edge and the polygon vertices, filtered and merged into
// the triangulator's input. h is the working mesh size in mm.

#include <vector>

#include "mesh/polygon_predicates.h"
#include "model/section_model.h"

namespace velt {

void GEN_MESH_GRID_NODE(SectionModel& model, double h);
void GEN_MESH_CONC_LINE_NODE(SectionModel& model, double h);
void GEN_MESH_STEEL_LINE_NODE(SectionModel& model, double h);
void GEN_MESH_KEY_NODE(SectionModel& model);
void CHECK_MESH_POINT(SectionModel& model, double h);
void GEN_MEHS_MASS_NODE(SectionModel& model);

// The grid and edge nodes that meshing at size h would place, computed from
// the bounding box and the edges without placing them.
double estimateMeshNodes(const SectionModel& model, double h);

// The vertices of a polygon in the form the predicates take.
std::vector<TGPointF> polygonPoints(const TPOLYSHAPE& poly);

}  // namespace velt
