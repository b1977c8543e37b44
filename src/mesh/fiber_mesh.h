#pragma once
// The "Fiber Section Mesh" command without its window: turns the section
// model into the fiber model every analysis reads.

#include <string>
#include <string_view>
#include <vector>

#include "mesh/mesh_fibers.h"
#include "model/section_model.h"

namespace velt {

// Meshes beyond this many nodes are refused: at about two triangles per node
// the fiber model alone would take gigabytes.
inline constexpr double MAX_MESH_NODES = 4'000'000;

struct MeshResult {
    std::vector<std::string> warnings;  // triangulator messages, each once
};

// Empties the old mesh, reads the mesh size from its text, fits the view to a
// W × H window, places and merges the nodes, triangulates them and writes the
// fibers, control points, areas and ratios. The mesh size and the grades
// become the model's MESH_SIZE and MESH_GRADES, and the fibers record what
// they were computed from (mesh_source.h).
//
// The mesh is computed on coordinates relative to a point of the section
// (sectionFrame) with tolerances in proportion to its size; nodes and
// triangles are kept in model coordinates, fibers and control points
// relative to the reference point.
//
// Throws, with the model as it was: ConversionError naming the field when the
// text is not a number; MeshSizeError for a mesh size of zero or below or a
// mesh that would need more than MAX_MESH_NODES nodes; MeshError for a grade
// index outside the material table for a material the section contains.
// Throws, with the mesh left empty: MeshError for an outline or steel shape
// that crosses itself or goes round twice (the message says where), or for
// fibers whose areas of concrete or steel differ from what the
// polygons enclose by more than 1e-9 of it (the message gives both).
MeshResult meshSection(SectionModel& model, std::string_view meshSizeText, const MeshGrades& grades);

}  // namespace velt
