#include "mesh/fiber_mesh.h"

#include <algorithm>

#include "mesh/mesh_nodes.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/section_check.h"

namespace velt {

namespace {

void checkGrade(int index, int tableSize, const char* label, const char* kind)
{
    if (index < 1 || index > tableSize)
        throw MeshError(std::string(label) + " number " + std::to_string(index) +
                        " is not in the material table, which has " + std::to_string(tableSize) + " " + kind +
                        " grades.");
}

void buildMesh(SectionModel& model, double h, const MeshGrades& grades, MeshResult& result)
{
    GEN_MESH_GRID_NODE(model, h);
    if (model.CONC_POLY.NPOINT > 0)
        GEN_MESH_CONC_LINE_NODE(model, h);
    else
        model.CONC_LINE_NODES.setCount(0);
    if (model.NSTEELPOLY() > 0)
        GEN_MESH_STEEL_LINE_NODE(model, h);
    else
        model.STEEL_LINE_NODES.setCount(0);
    GEN_MESH_KEY_NODE(model);
    CHECK_MESH_POINT(model, h);
    GEN_MEHS_MASS_NODE(model);
    GEN_MESH_TRIANGLE(model, &result.warnings);
    CALC_TRI_AREA(model);
    CHECK_MESH_AREA(model, grades);
    GEN_USER_DEFINE_SECTION(model, grades);
    GEN_FIB_MAT(model);
    CALC_AREA_RATIO(model);
}

}  // namespace

MeshResult meshSection(SectionModel& model, std::string_view meshSizeText, const MeshGrades& grades, int W, int H)
{
    CLEAR_MESH(model);
    const double h = StrToFloat(meshSizeText);
    if (!(h > 0))
        throw MeshSizeError("The mesh size must be greater than 0 mm.");
    model.MESH_SIZE = h;
    model.MESH_GRADES = grades;

    if (model.CONC_POLY.NPOINT > 0)
        checkGrade(grades.concrete, model.NCONCMAT(), "Concrete Grade", "concrete");
    if (model.NSTEELPOLY() > 0)
        checkGrade(grades.steel, model.NSTEELMAT(), "Steel Grade", "steel");
    if (model.NBAR() > 0)
        checkGrade(grades.rebar, model.NSTEELMAT(), "Rebar Grade", "steel");

    // An outline that crosses itself would be meshed as the union of its
    // loops while its centroid and area come from the signed area.
    if (const auto c = findSelfCrossing(model.CONC_POLY))
        throw MeshError(selfCrossingText("The concrete outline", *c) + " It cannot be meshed.");
    for (int k = 1; k <= model.NSTEELPOLY(); ++k)
        if (const auto c = findSelfCrossing(model.STEEL_POLY[k]))
            throw MeshError(selfCrossingText(Format("Steel section %D", {k}), *c) + " It cannot be meshed.");

    CALC_POLY_ZONE(model, W, H);

    const double nodes = estimateMeshNodes(model, h);
    if (!(nodes <= MAX_MESH_NODES))
        throw MeshSizeError("A mesh size of " + shortText(meshSizeText) +
                        " mm is too small for this section: it would need about " +
                        std::to_string(static_cast<long long>(std::min(nodes, 9e18))) + " nodes, more than " +
                        std::to_string(static_cast<long long>(MAX_MESH_NODES)) + ".");

    MeshResult result;
    try {
        buildMesh(model, h, grades, result);
    } catch (...) {
        CLEAR_MESH(model);
        throw;
    }
    recordMeshSource(model);
    return result;
}

}  // namespace velt
