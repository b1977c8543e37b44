#include "mesh/fiber_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mesh/mesh_nodes.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/section_check.h"
#include "model/section_properties.h"

namespace velt {

namespace {

void checkGrade(int index, int tableSize, const char* label, const char* kind)
{
    if (index < 1 || index > tableSize)
        throw MeshError(std::string(label) + " number " + std::to_string(index) +
                        " is not in the material table, which has " + std::to_string(tableSize) + " " + kind +
                        " grades.");
}

// The geometry and materials of the section with every coordinate taken
// relative to `origin`; the reference point of the fibers is written where
// the fiber stage reads it (the outline's centroid, else the steel
// centroid), computed relative to `origin` from the polygons themselves.
SectionModel localSection(const SectionModel& model, const TPOS& origin)
{
    SectionModel local;
    auto shift = [&](TPOLYSHAPE& poly) {
        for (int i = 0; i < poly.NPOINT; ++i) {
            poly.PT[static_cast<std::size_t>(i)].X -= origin.X;
            poly.PT[static_cast<std::size_t>(i)].Y -= origin.Y;
        }
    };
    local.CONC_POLY = model.CONC_POLY;
    shift(local.CONC_POLY);
    local.STEEL_POLY = model.STEEL_POLY;
    for (TPOLYSHAPE& p : local.STEEL_POLY)
        shift(p);
    local.BARS = model.BARS;
    for (TBAR& b : local.BARS) {
        b.X -= origin.X;
        b.Y -= origin.Y;
    }
    local.CONC_MAT = model.CONC_MAT;
    local.STEEL_MAT = model.STEEL_MAT;
    local.ZONE_XMIN = model.ZONE_XMIN - origin.X;
    local.ZONE_XMAX = model.ZONE_XMAX - origin.X;
    local.ZONE_YMIN = model.ZONE_YMIN - origin.Y;
    local.ZONE_YMAX = model.ZONE_YMAX - origin.Y;
    const TPOS ref = referencePointFrom(model, origin);
    local.CONC_POLY.CX = local.STEEL_CX = ref.X;
    local.CONC_POLY.CY = local.STEEL_CY = ref.Y;
    return local;
}

void buildMesh(SectionModel& model, double h, const MeshGrades& grades, const TPOS& origin, MeshResult& result)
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
    GEN_MESH_TRIANGLE(model, &result.warnings, origin);
    CALC_TRI_AREA(model);
    std::vector<int> steelFibers;
    CHECK_MESH_AREA(model, grades, origin, &steelFibers);
    for (std::string& w : coarseMeshWarnings(model, h, &steelFibers))
        result.warnings.push_back(std::move(w));
    GEN_USER_DEFINE_SECTION(model, grades);
    GEN_FIB_MAT(model);
    CALC_AREA_RATIO(model);
}

// A mesh whose fibers do not cover what the polygons enclose has triangles
// across a boundary, overlapping or missing: its results would be wrong.
// Steel shapes that overlap or stick out of the concrete are the usual
// reason, and the message names them.
void checkFiberAreas(const SectionModel& model, const SectionModel& local)
{
    const MaterialAreas want = materialAreas(local);
    const struct {
        const char* fibers;
        const char* polygons;
        double got, want;
    } kinds[] = {
        {"concrete", "the concrete outline (net of the steel in it)", local.SECTION_AREA, want.concrete},
        {"steel", "the steel shapes", local.STEEL_AREA, want.steel},
    };
    for (const auto& k : kinds) {
        if (std::abs(k.got - k.want) <= 1e-9 * std::max(std::abs(k.got), std::abs(k.want)))
            continue;
        std::string text = Format("The mesh does not fit the section: its %s fibers cover %0.9G mm² where %s has "
                                  "%0.9G mm²",
                                  {k.fibers, k.got, k.polygons, k.want});
        if (k.want != 0) {
            const double percent = (k.got - k.want) / std::abs(k.want) * 100;
            text += " (" + std::string(percent > 0 ? "+" : "") + Format("%0.3G %%)", {percent});
        }
        text += ". No fibers were made";
        const std::vector<std::string> why = checkSteelShapes(model, 3);
        if (why.empty())
            text += "; another mesh size may fit.";
        else
            for (std::size_t i = 0; i < why.size(); ++i)
                text += (i == 0 ? ": " : " ") + why[i];
        throw MeshError(text);
    }
}

// The mesh of the local section in the model: nodes and triangles back in
// model coordinates, fibers and control points as they are (relative to the
// reference point).
void takeMesh(SectionModel& model, SectionModel& local, const TPOS& origin)
{
    auto place = [&](Counted<TNODE>& to, Counted<TNODE>& from) {
        for (TNODE& n : from) {
            n.PX += origin.X;
            n.PY += origin.Y;
        }
        to = std::move(from);
    };
    place(model.GRID_NODES, local.GRID_NODES);
    place(model.CONC_LINE_NODES, local.CONC_LINE_NODES);
    place(model.STEEL_LINE_NODES, local.STEEL_LINE_NODES);
    place(model.KEY_NODES, local.KEY_NODES);
    place(model.MASS_NODES, local.MASS_NODES);
    for (TSHELL& s : local.SHELLS) {
        for (double* x : {&s.AX, &s.BX, &s.CX, &s.OX})
            *x += origin.X;
        for (double* y : {&s.AY, &s.BY, &s.CY, &s.OY})
            *y += origin.Y;
    }
    model.SHELLS = std::move(local.SHELLS);
    model.FIBS = std::move(local.FIBS);
    model.CFIBS = std::move(local.CFIBS);
    model.SECTION_AREA = local.SECTION_AREA;
    model.STEEL_AREA = local.STEEL_AREA;
    model.REBAR_AREA = local.REBAR_AREA;
    model.STEEL_RATIO = local.STEEL_RATIO;
    model.REBAR_RATIO = local.REBAR_RATIO;
}

}  // namespace

MeshResult meshSection(SectionModel& model, std::string_view meshSizeText, const MeshGrades& grades)
{
    // Settings are checked before anything is cleared: a typing slip names
    // its field and leaves the mesh, its properties and the settings as
    // they were.
    double h = 0;
    try {
        h = StrToFloat(meshSizeText);
    } catch (const ConversionError& e) {
        throw ConversionError(std::string("Mesh Size: ") + e.what());
    }
    if (!(h > 0))
        throw MeshSizeError("The mesh size must be greater than 0 mm.");

    if (model.CONC_POLY.NPOINT > 0)
        checkGrade(grades.concrete, model.NCONCMAT(), "Concrete Grade", "concrete");
    if (model.NSTEELPOLY() > 0)
        checkGrade(grades.steel, model.NSTEELMAT(), "Steel Grade", "steel");
    if (model.NBAR() > 0)
        checkGrade(grades.rebar, model.NSTEELMAT(), "Rebar Grade", "steel");

    // An outline that crosses itself would be meshed as the union of its
    // loops while its centroid and area come from the signed area.
    // A section that cannot be meshed has no mesh.
    auto refuse = [&](const std::string& why) {
        CLEAR_MESH(model);
        model.MESH_SIZE = h;
        model.MESH_GRADES = grades;
        throw MeshError(why + " It cannot be meshed.");
    };
    if (const auto c = findSelfCrossing(model.CONC_POLY))
        refuse(selfCrossingText("The concrete outline", *c));
    for (int k = 1; k <= model.NSTEELPOLY(); ++k)
        if (const auto c = findSelfCrossing(model.STEEL_POLY[k]))
            refuse(selfCrossingText(Format("Steel section %D", {k}), *c));

    CALC_POLY_ZONE(model);

    const double nodes = estimateMeshNodes(model, h);
    if (!(nodes <= MAX_MESH_NODES))
        throw MeshSizeError("A mesh size of " + shortText(meshSizeText) +
                            " mm is too small for this section: it would need about " +
                            std::to_string(static_cast<long long>(std::min(nodes, 9e18))) + " nodes, more than " +
                            std::to_string(static_cast<long long>(MAX_MESH_NODES)) + ".");

    CLEAR_MESH(model);
    model.MESH_SIZE = h;
    model.MESH_GRADES = grades;

    // Everything is computed relative to a point of the section, so that
    // coordinates far from the model origin keep their digits.
    const TPOS origin = sectionFrame(model).origin;
    MeshResult result;
    try {
        SectionModel local = localSection(model, origin);
        // The triangles and fibers are written over the storage of the old
        // ones (emptied above): meshing again does not take and release the
        // largest tables each time.
        std::swap(local.SHELLS, model.SHELLS);
        std::swap(local.FIBS, model.FIBS);
        std::swap(local.CFIBS, model.CFIBS);
        buildMesh(local, h, grades, origin, result);
        checkFiberAreas(model, local);
        takeMesh(model, local, origin);
    } catch (...) {
        CLEAR_MESH(model);
        throw;
    }
    recordMeshSource(model);
    return result;
}

}  // namespace velt
