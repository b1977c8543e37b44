// velt_section.Section: the model, its mesh, load combinations and properties.

#include <pybind11/stl.h>

#include <cmath>

#include "analysis/section_stiffness.h"
#include "bindings.h"
#include "io/force_csv.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/material_rules.h"
#include "model/mesh_source.h"
#include "model/number_text.h"
#include "model/plastic_modulus.h"
#include "model/section_check.h"
#include "model/section_properties.h"

namespace velt::python {

namespace {

// What the mesh made, by the names the batch program's mesh command prints.
py::dict meshFigures(const SectionModel& m)
{
    // Read straight from the model, so the figures are those of its latest mesh; mesh() calls this
    // right after meshing, while it still holds the section busy.
    py::dict d;
    d["NMASSNODE"] = m.MASS_NODES.count();
    d["NSHELL"] = m.NSHELL();
    d["NFIB"] = m.NFIB();
    d["NCFIB"] = m.NCFIB();
    d["SECTION_AREA"] = m.SECTION_AREA;
    d["STEEL_AREA"] = m.STEEL_AREA;
    d["REBAR_AREA"] = m.REBAR_AREA;
    d["STEEL_RATIO"] = m.STEEL_RATIO;
    d["REBAR_RATIO"] = m.REBAR_RATIO;
    d["REF_X"] = m.REF_X;
    d["REF_Y"] = m.REF_Y;
    return d;
}

// Grade names and size are settled first with the interpreter lock held, then the meshing runs on
// a worker thread. The busy mark spans both, so no other Python thread can alter the model while
// the lock is released.
py::dict mesh(Section& s, std::optional<double> size, std::optional<std::string> concrete,
              std::optional<std::string> steel, std::optional<std::string> rebar)
{
    Busy busy(s);
    SectionModel& m = s.model;
    // A copy, so that grades given for this call override the section's own one by one, and an
    // unknown name met halfway leaves the stored grades as they were.
    MeshGrades grades = m.MESH_GRADES;
    if (concrete)
        grades.concrete = gradeNamed(m.CONC_MAT, *concrete, "concrete");
    if (steel)
        grades.steel = gradeNamed(m.STEEL_MAT, *steel, "steel");
    // Bars share the steel table with the steel shapes, hence the same table and the same word as
    // above.
    if (rebar)
        grades.rebar = gradeNamed(m.STEEL_MAT, *rebar, "steel");
    // A size given by the caller keeps 17 significant digits, while the stored one is written with
    // six, as in ensureMeshed: 12.3456789 becomes "12.3457" from the model but stays whole as an
    // argument.
    const std::string sizeText = size ? numberText(*size) : Format("%g", {m.MESH_SIZE});
    // Filled on the worker thread and moved into the section only after runWithoutLock has
    // returned. If the check or the meshing throws, the section keeps its earlier notes.
    std::vector<std::string> notes;
    // A fine mesh takes a while: other Python threads go on meanwhile.
    runWithoutLock([&](const AnalysisFeedback*) {
        // The section's own problems come before the mesh warnings, the same order as in
        // ensureMeshed. The feedback is not used here, so a KeyboardInterrupt is raised only once
        // the meshing has ended.
        notes = checkSection(m);
        const MeshResult r = meshSection(m, sizeText, grades);
        notes.insert(notes.end(), r.warnings.begin(), r.warnings.end());
    });
    s.notes = std::move(notes);
    return meshFigures(m);
}

// Needs no mesh and never makes one. One idle check is enough for the whole function: the
// interpreter lock is held throughout, so no analysis can start in between.
py::dict properties(const Section& s)
{
    const SectionProperties p = sectionProperties(idle(s).model);
    auto region = [](const CentroidalProperties& c) -> py::object {
        // A region without valid properties becomes None, so Python code has to test "gross" and
        // "transformed" before reading their entries.
        if (!c.valid)
            return py::none();
        py::dict d;
        d["A_mm2"] = c.A;
        d["CX_mm"] = c.CX;
        d["CY_mm"] = c.CY;
        d["IXX_mm4"] = c.IXX;
        d["IYY_mm4"] = c.IYY;
        return d;
    };
    py::dict d;
    d["SECTION_AREA_mm2"] = p.SECTION_AREA;
    d["STEEL_AREA_mm2"] = p.STEEL_AREA;
    d["REBAR_AREA_mm2"] = p.REBAR_AREA;
    d["STEEL_RATIO_percent"] = p.STEEL_RATIO;
    d["REBAR_RATIO_percent"] = p.REBAR_RATIO;
    d["gross"] = region(p.gross);
    d["transformed"] = region(p.transformed);
    d["N_STEEL"] = p.N_STEEL;
    d["N_REBAR"] = p.N_REBAR;
    // Without steel shapes the two plastic moduli are left out of the dict altogether, rather than
    // given as zero or None.
    if (s.model.NSTEELPOLY() > 0) {
        const PlasticModuli z = plasticModuli(s.model);
        d["STEEL_ZX_mm3"] = z.ZX;
        d["STEEL_ZY_mm3"] = z.ZY;
    }
    return d;
}

// Takes the section as non-const because it may have to mesh it, which also replaces the notes.
// The busy mark is taken before that, so a section in use is refused before anything changes.
py::dict stiffness(Section& s)
{
    Busy busy(s);
    ensureMeshed(s);
    const SectionStiffness k = sectionStiffness(s.model);
    // The solver's own explanation reaches Python as a NotComputedError, so no dict is returned
    // with figures that do not hold.
    if (!k.valid)
        throw NotComputed(k.problem);
    py::dict d;
    d["EC_MPa"] = k.modulus;
    d["GROSS_ANGLE_deg"] = k.grossAngle;
    d["GROSS_I1_mm4"] = k.grossI1;
    d["GROSS_I2_mm4"] = k.grossI2;
    d["ANGLE_deg"] = k.angle;
    d["I1_mm4"] = k.I1;
    d["I2_mm4"] = k.I2;
    d["I1_CRACKED_POSITIVE_mm4"] = k.crackedI1Positive;
    d["I1_CRACKED_NEGATIVE_mm4"] = k.crackedI1Negative;
    d["I2_CRACKED_POSITIVE_mm4"] = k.crackedI2Positive;
    d["I2_CRACKED_NEGATIVE_mm4"] = k.crackedI2Negative;
    return d;
}

py::dict fibers(Section& s)
{
    Busy busy(s);
    ensureMeshed(s);
    const SectionModel& m = s.model;
    // Read after ensureMeshed, since meshing can change the number of fibers.
    const py::ssize_t n = m.NFIB();
    // These arrays own their memory. The values are copied, so a later mesh does not alter what
    // Python already holds.
    py::array_t<double> x(n), y(n), area(n);
    py::array_t<int> kind(n), material(n);
    for (py::ssize_t i = 0; i < n; ++i) {
        // The model counts fibers from 1 and numpy from 0: row 0 is fiber 1, and row n - 1 is
        // fiber n.
        const TFIB& f = m.FIBS[static_cast<int>(i) + 1];
        x.mutable_data()[i] = f.X;
        y.mutable_data()[i] = f.Y;
        area.mutable_data()[i] = f.AREA;
        kind.mutable_data()[i] = f.TY;
        material.mutable_data()[i] = f.MAT;
    }
    py::dict d;
    d["x_mm"] = x;
    d["y_mm"] = y;
    d["area_mm2"] = area;
    d["kind"] = kind;
    d["material"] = material;
    return d;
}

py::array_t<double> loads(const Section& s)
{
    const SectionModel& m = idle(s).model;
    // Without load combinations this is an empty table of shape (0, 3), so code that takes columns
    // from it still works.
    py::array_t<double> a({static_cast<py::ssize_t>(m.NFORCE()), py::ssize_t{3}});
    auto r = a.mutable_unchecked<2>();
    // Runs over the model's 1-based numbers, hence the i - 1: combination 1 goes to row 0.
    for (int i = 1; i <= m.NFORCE(); ++i) {
        r(i - 1, 0) = m.FORCES[i].P;
        r(i - 1, 1) = m.FORCES[i].MX;
        r(i - 1, 2) = m.FORCES[i].MY;
    }
    return a;
}

std::vector<std::string> loadNames(const Section& s)
{
    // pybind11 turns the vector into a new Python list, so changing that list does not rename the
    // combinations.
    std::vector<std::string> names;
    for (const TFORCE& f : idle(s).model.FORCES)
        names.push_back(f.COMB_NAME);
    return names;
}

}  // namespace

// Everything is checked and gathered in a local list first, and the section is touched only in the
// last lines. A bad table therefore leaves the old combinations whole. The array type lets numpy
// convert nested lists and integers to doubles before the call.
void setLoads(Section& s, const py::array_t<double, py::array::c_style | py::array::forcecast>& table,
              const std::optional<std::vector<std::string>>& names)
{
    // The number of dimensions is tested first, because asking a one-dimensional array for
    // shape(1) would throw an index error instead of this message. A single combination must thus
    // be given as [[P, MX, MY]].
    if (table.ndim() != 2 || table.shape(1) != 3)
        throw VeltError("the load combinations must be a table of rows P, MX, MY (n x 3)");
    const py::ssize_t n = table.shape(0);
    if (names && static_cast<py::ssize_t>(names->size()) != n)
        throw VeltError("the load combinations have " + std::to_string(n) + " rows but " +
                        std::to_string(names->size()) + " names");
    auto r = table.unchecked<2>();
    Counted<TFORCE> forces;
    for (py::ssize_t i = 0; i < n; ++i) {
        TFORCE f;
        // Default names count from 1, so the first row is "1".
        f.COMB_NAME = names ? (*names)[static_cast<std::size_t>(i)] : std::to_string(i + 1);
        f.P = r(i, 0);
        f.MX = r(i, 1);
        f.MY = r(i, 2);
        // Refuses infinities as well as NaN. The message counts from 1: a bad value in row index 2
        // is reported as load combination 3.
        if (!std::isfinite(f.P) || !std::isfinite(f.MX) || !std::isfinite(f.MY))
            throw VeltError("load combination " + std::to_string(i + 1) + " has a force that is not a number");
        forces.append(f);
    }
    // Marked only now, as the checks above do not touch the section; it throws when an analysis is
    // running, before the list is replaced.
    Busy busy(s);
    s.model.FORCES = std::move(forces);
    // Cleared together with the list, so that no value set for the earlier combinations stays
    // beside the new ones.
    s.model.CRIT_COMB = 0;
}

// Has to run before bindBuilders and bindIo, which fetch the Section class from the module to add
// their own functions to it.
void bindModel(py::module_& m)
{
    // Uses pybind11's default holder, std::unique_ptr, which is why the static functions that make
    // a section can return a unique_ptr and hand its ownership to Python.
    py::class_<Section>(m, "Section",
                        "A cross-section: concrete outline, steel shapes, bars, material table, load combinations and "
                        "the mesh settings. Analyses mesh it first when it has no mesh or its mesh is out of date, "
                        "with its mesh size and grades (as the batch program does).")
        .def(py::init<>(), "An empty section with the default material table.")
        .def_static(
            "read",
            [](const std::string& path) {
                // Released to Python only after the file has been read; when reading throws, the
                // partly filled section is destroyed here.
                auto s = std::make_unique<Section>();
                openSectionFile(s->model, path);
                return s;
            },
            py::arg("path"), "Reads a section file (.sec). Raises FileError (an OSError) naming the path and line.")
        .def(
            "write",
            [](Section& s, const std::string& path) {
                // The mark is cleared by the destructor, so a failed save does not leave the
                // section busy for good.
                Busy busy(s);
                saveSectionFile(s.model, path);
            },
            py::arg("path"),
            "Writes the section file (.sec); an existing file is replaced only once the new one is whole.")
        .def("mesh", &mesh, py::arg("size") = py::none(), py::arg("concrete") = py::none(),
             py::arg("steel") = py::none(), py::arg("rebar") = py::none(),
             "Meshes the section into fibers: size in mm (default: the section's, else 100), grades by name "
             "(default: the section's). Returns the mesh figures by the batch program's names (areas in mm2, "
             "ratios in %, REF_X and REF_Y in mm). Warnings go to notes.")
        .def_property_readonly(
            "meshed", [](const Section& s) { return meshIsCurrent(idle(s).model); },
            "Whether the section has a mesh made from it as it is now.")
        .def_property_readonly(
            "notes", [](const Section& s) { return idle(s).notes; },
            "What the last mesh or import had to say (problems Check Section finds, mesh warnings, the DXF report).")
        .def_property_readonly(
            "grades",
            [](const Section& section) {
                const Section& s = idle(section);
                auto names = [](const Counted<TMAT>& table) {
                    std::vector<std::string> out;
                    for (const TMAT& g : table)
                        out.push_back(g.NAME);
                    return out;
                };
                const MeshGrades& chosen = s.model.MESH_GRADES;
                auto name = [](const Counted<TMAT>& table, int i) {
                    // Grade numbers are 1-based. In a table of three, 1 to 3 give a name, while 0
                    // or 4 gives None instead of reading outside the table.
                    return i >= 1 && i <= table.count() ? py::object(py::str(table[i].NAME)) : py::object(py::none());
                };
                py::dict d;
                d["concrete"] = names(s.model.CONC_MAT);
                d["steel"] = names(s.model.STEEL_MAT);
                d["mesh"] = py::dict(py::arg("concrete") = name(s.model.CONC_MAT, chosen.concrete),
                                     py::arg("steel") = name(s.model.STEEL_MAT, chosen.steel),
                                     py::arg("rebar") = name(s.model.STEEL_MAT, chosen.rebar));
                return d;
            },
            "The grade names of the material table ('concrete', 'steel': bars and steel shapes) and those the "
            "section is meshed with ('mesh').")
        .def_property(
            "mesh_size", [](const Section& s) { return idle(s).model.MESH_SIZE; },
            [](Section& s, double h) {
                // Tested ahead of the busy mark, so a zero, negative or NaN size is reported as
                // such even while an analysis is running.
                if (!(h > 0))
                    throw VeltError("the mesh size must be greater than 0 mm");
                Busy busy(s);
                s.model.MESH_SIZE = h;
            },
            "Mesh size in mm used when the section is meshed without a size.")
        .def_property(
            "limit_strain", [](const Section& s) { return limitStrainText(idle(s).model.LIMIT_STRAIN_SETTING); },
            [](Section& s, const py::object& v) {
                // Numbers are turned into text so that parseLimitStrain judges both forms by the
                // same rules; 17 digits keep the value exact, 0.005 going through as
                // "0.0050000000000000001".
                const std::string text =
                    py::isinstance<py::str>(v) ? v.cast<std::string>() : numberText(v.cast<double>());
                // Parsed before the section is marked or changed, so a refused setting leaves the
                // earlier one in force.
                const LimitStrainSetting setting = parseLimitStrain(text);
                Busy busy(s);
                s.model.LIMIT_STRAIN_SETTING = setting;
            },
            "Compressive strain every analysis holds at the limit: a number (default 0.005) or 'grade' for the "
            "concrete grade's ultimate strain.")
        .def("properties", &properties,
             "Section properties from the geometry alone: areas (mm2), ratios (%), the gross and transformed "
             "centroid (mm) and second moments (mm4, about axes through the centroid), and the steel shapes' plastic "
             "moduli (mm3).")
        .def("stiffness", &stiffness,
             "Second moments of area (mm4) of the mesh about its principal axes (angles in degrees from X): the "
             "concrete outline's, the uncracked and the cracked transformed section's in EC_MPa.")
        .def("fibers", &fibers,
             "The fibers: x_mm, y_mm (from the reference point), area_mm2, kind (1 concrete, 2 steel, 3 rebar) and "
             "material (1-based grade).")
        .def_property_readonly("loads", &loads,
                               "The load combinations as rows P (kN, compression negative, as in the load table), "
                               "MX, MY (kNm); shape (n, 3).")
        .def_property_readonly("load_names", &loadNames, "The names of the load combinations.")
        .def("set_loads", &setLoads, py::arg("loads"), py::arg("names") = py::none(),
             "Replaces the load combinations with the rows P, MX, MY of `loads` (kN, kNm, P compression negative; "
             "anything numpy reads as an (n, 3) table), named 1, 2, ... unless `names` are given.")
        .def(
            "import_loads",
            [](Section& s, const std::string& path) {
                Busy busy(s);
                // The report goes back to the caller and is not put into the section's notes,
                // unlike that of a DXF import.
                return importForceCsvFile(s.model, path).notes;
            },
            py::arg("path"), "Reads the load combinations from a load file as Import does; returns how it was read.")
        .def(
            "export_loads",
            [](Section& s, const std::string& path) {
                Busy busy(s);
                exportForceCsvFile(s.model, path);
            },
            py::arg("path"), "Writes the load table with the last check's load fractions as Export CSV File does.")
        .def("__repr__", [](const Section& s) {
            // Tests the flag itself instead of calling idle(), which would throw: printing a
            // section from another thread must work while an analysis runs, without reading a
            // model that may be changing.
            if (s.busy)
                return std::string("<velt_section.Section in use by an analysis>");
            const SectionModel& m = s.model;
            // The fiber count is added only while the mesh is current, so an outdated mesh is not
            // shown as if it belonged to the section.
            return "<velt_section.Section: outline of " + std::to_string(m.CONC_POLY.NPOINT) + " points, " +
                   std::to_string(m.NSTEELPOLY()) + " steel shapes, " + std::to_string(m.NBAR()) + " bars, " +
                   std::to_string(m.NFORCE()) + " load combinations" +
                   (meshIsCurrent(m) ? ", " + std::to_string(m.NFIB()) + " fibers" : std::string()) + ">";
        });
}

}  // namespace velt::python
