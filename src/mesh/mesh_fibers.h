#pragma once
// Mesh triangles, fibers and control points: the merged nodes are
// triangulated, the triangles classified by their centroids, and the fiber
// table written that every analysis integrates over.

#include <string>
#include <vector>

#include "model/section_model.h"

namespace velt {

// The stages work in the coordinates the model holds; the mesh command runs
// them on a copy of the section relative to a point of it. Messages quote
// places as `messageOrigin` plus those coordinates.

// Triangulates MASS_NODES into SHELLS; degenerate-circle messages of the
// triangulator are appended to `warnings`.
void GEN_MESH_TRIANGLE(SectionModel& model, std::vector<std::string>* warnings = nullptr,
                       const TPOS& messageOrigin = {});
void CALC_TRI_AREA(SectionModel& model);
// Marks each triangle by the material its centroid lies in; with
// `steelTriangles`, the triangles each steel shape received (1-based).
void CHECK_MESH_AREA(SectionModel& model, const MeshGrades& grades, const TPOS& messageOrigin = {},
                     std::vector<int>* steelTriangles = nullptr);
void GEN_USER_DEFINE_SECTION(SectionModel& model, const MeshGrades& grades);
void GEN_FIB_MAT(SectionModel& model);
void CALC_AREA_RATIO(SectionModel& model);

// Elastic modulus every steel and rebar fiber takes for the section stiffness.
inline constexpr double FIBER_STEEL_E = 205000;

}  // namespace velt
