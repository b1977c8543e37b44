#include "mesh/fiber_mesh.h"

#include <algorithm>

#include "mesh/mesh_nodes.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"

namespace velt {

namespace {

void checkGrade(int index, int tableSize, const char* label, const char* kind)
{
    if (index < 1 || index > tableSize)
        throw MeshError(std::string(label) + " number " + std::to_string(index) +
                        " is not in the material table, which has " + std::to_string(tableSize) + " " + kind +
                        " grades.");
}

}  // namespace

MeshResult meshSection(SectionModel& model, std::string_view meshSizeText, const MeshGrades& grades, int W, int H)
{
    CLEAR_MESH(model);
    const double h = StrToFloat(meshSizeText);
    if (!(h > 0))
        throw MeshError("The mesh size must be greater than 0 mm.");
    model.MESH_SIZE = h;
    model.MESH_GRADES = grades;

    if (model.CONC_POLY.NPOINT > 0)
        checkGrade(grades.concrete, model.NCONCMAT(), "Concrete Grade", "concrete");
    if (model.NSTEELPOLY() > 0)
        checkGrade(grades.steel, model.NSTEELMAT(), "Steel Grade", "steel");
    if (model.NBAR() > 0)
        checkGrade(grades.rebar, model.NSTEELMAT(), "Rebar Grade", "steel");

    CALC_POLY_ZONE(model, W, H);

    const double nodes = estimateMeshNodes(model, h);
    if (!(nodes <= MAX_MESH_NODES))
        throw MeshError("A mesh size of " + std::string(meshSizeText) +
                        " mm is too small for this section: it would need about " +
                        std::to_string(static_cast<long long>(std::min(nodes, 9e18))) + " nodes, more than " +
                        std::to_string(static_cast<long long>(MAX_MESH_NODES)) + ".");

    MeshResult result;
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
    recordMeshSource(model);
    return result;
}

}  // namespace velt
