// DXF drawings: a section from one, and one from a section.

#include "bindings.h"
#include "io/dxf_reader.h"
#include "io/dxf_writer.h"

namespace velt::python {

// Adds DXF import and export to the Section class, which must already be on the module: import
// fills a fresh section and keeps the report as its notes, export marks the section busy while its
// model is written.
void bindIo(py::module_& m)
{
    auto section = py::reinterpret_borrow<py::class_<Section>>(m.attr("Section"));
    section.def_static(
        "from_dxf",
        [](const std::string& path, double meshSize) {
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is refused too.
            if (!(meshSize > 0))
                throw VeltError("the mesh size must be greater than 0 mm");
            auto s = std::make_unique<Section>();
            // Set before the import, because the arc tolerance is a share of it: 100 mm allows 1
            // mm.
            s->model.MESH_SIZE = meshSize;
            s->notes = describeDxfImport(importDxfFile(s->model, path));
            return s;
        },
        py::arg("path"), py::arg("mesh_size") = 100.0,
        "A section read from a DXF drawing: the last polyline or circle on layer POLY the outline, polylines and "
        "circles on STEEL steel shapes, circles elsewhere bars; lengths in the drawing's unit ($INSUNITS), mm "
        "without one. Arcs become chords within 1 % of mesh_size (mm) of them. What was read, converted and "
        "skipped goes to notes.");
    section.def(
        "to_dxf",
        [](Section& s, const std::string& path) {
            Busy busy(s);
            exportDxfFile(s.model, path);
        },
        py::arg("path"),
        "Writes the outline (layer POLY), the steel shapes (STEEL) and the bars (circles on REBAR) as a DXF drawing.");
}

}  // namespace velt::python
