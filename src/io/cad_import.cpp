/*
 * Lets the user pick objects in a CAD drawing and turns them into the outline, steel shapes and
 * bars of a section. importFromCad first gathers the picked objects into local variables, then
 * changes a copy of the model and moves it over the original as its last step, so an exception on
 * the way leaves the model as it was. describeCadImport words the resulting report, and
 * unreachableCadConnector supplies a connector that fails with an explanation.
 */
#include "io/cad_import.h"

#include "model/polygon_properties.h"

namespace velt {

namespace {

// A polyline's vertex array as a closed shape: the n = size / 2 vertices (an
// odd last element is ignored) and the first once more.
TPOLYSHAPE shapeOf(const std::vector<double>& xy)
{
    // Integer division drops an unpaired value: 7 numbers give 3 vertices and a shape of 4 points,
    // the last repeating the first.
    const int n = static_cast<int>(xy.size() / 2);
    TPOLYSHAPE shape;
    if (n == 0)
        return shape;
    shape.setNPoint(n + 1);
    for (int i = 0; i < n; ++i)
        shape.PT[static_cast<std::size_t>(i)] =
            TPOS{xy[2 * static_cast<std::size_t>(i)], xy[2 * static_cast<std::size_t>(i) + 1]};
    shape.PT[static_cast<std::size_t>(n)] = shape.PT[0];
    return shape;
}

}  // namespace

CadImportReport importFromCad(SectionModel& model, CadDocument& doc)
{
    // The count is taken once and index 0 is erased each time, since the remaining sets move down
    // as one goes.
    for (int n = doc.selectionSetCount(); n > 0; --n)
        doc.selectionSet(0)->erase();
    std::unique_ptr<CadSelectionSet> set = doc.addSelectionSet(CAD_SELECTION_SET);
    set->clear();
    doc.prompt(CAD_PICK_PROMPT);
    set->selectOnScreen();

    CadImportReport report;
    report.picked = set->count();
    TPOLYSHAPE outline;
    std::vector<TPOLYSHAPE> steel;
    std::vector<TBAR> bars;
    for (int r = 0; r < report.picked; ++r) {
        const std::unique_ptr<CadObject> object = set->item(r);
        const std::string name = object->objectName();
        if (name == "AcDbPolyline") {
            const std::string layer = object->layer();
            if (layer == "POLY") {
                outline = shapeOf(object->coordinates());
                report.outlineTaken = true;
            } else if (layer == "STEEL") {
                steel.push_back(shapeOf(object->coordinates()));
            } else {
                ++report.ignored;
            }
        } else if (name == "AcDbCircle") {
            // Throwing here is still harmless to the model, which is not touched until the loop is
            // done.
            const std::vector<double> centre = object->center();
            if (centre.size() < 2)
                throw CadError("a picked circle's centre has " + std::to_string(centre.size()) + " coordinates");
            bars.push_back(TBAR{centre[0], centre[1], object->diameter()});
        } else {
            ++report.ignored;
        }
    }
    report.steelShapes = static_cast<int>(steel.size());
    report.bars = static_cast<int>(bars.size());
    if (!report.changed())
        return report;

    SectionModel next = model;
    if (report.outlineTaken) {
        // Clearing comes before the outline is assigned, as it would otherwise wipe the new one.
        CLEAR_MODEL(next);
        next.CONC_POLY = outline;
    }
    // Steel shapes and bars are replaced even when none of that kind was picked: picking two
    // circles alone keeps the outline, removes the steel shapes and leaves two bars.
    next.STEEL_POLY.setCount(0);
    for (const TPOLYSHAPE& s : steel)
        next.STEEL_POLY.append(s);
    next.BARS.setCount(0);
    for (const TBAR& b : bars)
        next.BARS.append(b);
    // The selection named bars that are gone.
    next.SEL.reset();
    recomputeGeometry(next);
    // The repeated first vertex is included, so a four-cornered outline reports 5 points.
    report.outlinePoints = next.CONC_POLY.NPOINT;
    model = std::move(next);
    return report;
}

std::vector<std::string> describeCadImport(const CadImportReport& r)
{
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (!r.changed())
        return {"Nothing usable was picked (" + count(r.picked, "object", "objects") +
                    "): a lightweight polyline on layer POLY or STEEL, or a circle.",
                "The section is unchanged."};
    std::vector<std::string> out;
    out.push_back((r.outlineTaken ? "Read an outline of " + count(r.outlinePoints, "point", "points")
                                  : std::string("Kept the outline (no polyline on layer POLY was picked)")) +
                  ", " + count(r.steelShapes, "steel shape", "steel shapes") + " and " + count(r.bars, "bar", "bars") +
                  ".");
    if (r.ignored > 0)
        out.push_back("Ignored " + count(r.ignored, "picked object", "picked objects") +
                      " of other kinds or on other layers.");
    return out;
}

CadConnector unreachableCadConnector()
{
    // The return type is spelled out because a body that only throws would deduce void, which does
    // not fit CadConnector.
    return [](const std::string& progId) -> std::unique_ptr<CadDocument> {
        throw CadError("No CAD application can be reached from this computer ('" + progId +
                       "' is an automation interface of Windows). Save the drawing as DXF in the CAD program "
                       "and use Import DXF File instead. The section is unchanged.");
    };
}

}  // namespace velt
