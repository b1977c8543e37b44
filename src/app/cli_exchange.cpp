// Exchange commands of velt-section-cli: a section file to a DXF drawing or
// an XTRACT input file, and a DXF drawing to a section file.

#include <iostream>

#include "app/cli_common.h"
#include "io/dxf_reader.h"
#include "io/dxf_writer.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "io/xtract_file.h"
#include "model/errors.h"

namespace velt::cli {

namespace {

// Gives the path of -o, or ends the command as bad usage with the wanted name in the message, such
// as "missing -o OUT.dxf". The commands below call it first, so a forgotten -o costs no reading of
// the input.
std::string outputOf(const Args& args, const char* what)
{
    if (!args.has("output"))
        throw UsageError(std::string("missing -o ") + what);
    // The empty fallback is not reached, since has() was just checked; when -o is repeated its
    // last value counts.
    return args.get("output", "");
}

// Reads the file into a fresh model without meshing it, unlike loadAndMesh, so the model has no
// fibers from this step.
SectionModel openSection(const std::string& path)
{
    SectionModel model = FormCreate();
    openSectionFile(model, path);
    return model;
}

// Call it only after the writer has returned, since the line says the file is written.
// messageStream picks stderr when the path is "-", which keeps this line out of a drawing sent to
// standard output.
void printWritten(const std::string& path, const SectionModel& m)
{
    const std::string where = path == STANDARD_OUTPUT ? std::string("standard output") : path;
    messageStream(path) << "wrote " << where << ": CONC_NPOINT " << m.CONC_POLY.NPOINT << ", NSTEELPOLY "
                        << m.NSTEELPOLY() << ", NBAR " << m.NBAR() << "\n";
}

int runExportDxf(const Args& args)
{
    const std::string out = outputOf(args, "OUT.dxf");
    const SectionModel model = openSection(args.positional[0]);
    exportDxfFile(model, out);
    printWritten(out, model);
    return 0;
}

int runImportDxf(const Args& args)
{
    const std::string out = outputOf(args, "OUT.sec");
    SectionModel model = FormCreate();
    // Set before the import because the chords of arcs are made for this size; without the option
    // the fresh model keeps its own value.
    model.MESH_SIZE = args.number("mesh-size", model.MESH_SIZE);
    // Written as a negated comparison so that a NaN is refused too; MESH_SIZE <= 0 would let it
    // pass.
    if (!(model.MESH_SIZE > 0))
        throw UsageError("--mesh-size must be greater than 0 mm");
    const DxfImportReport report = importDxfFile(model, args.positional[0]);
    // Reached only when the import did not throw, so a refused drawing leaves the output as it
    // was.
    saveSectionFile(model, out);
    for (const std::string& line : describeDxfImport(report))
        messageStream(out) << line << "\n";
    return 0;
}

int runExportXtract(const Args& args)
{
    const std::string out = outputOf(args, "OUT");
    const double h = args.number("mesh-size", 100);
    if (!(h > 0))
        throw UsageError("--mesh-size must be greater than 0 mm");
    // Asked before the input is opened. With --force the condition ends at its first half and the
    // output is not looked at.
    if (!args.has("force") && isSectionFile(out))
        throw VeltError(out + ": a section file; the XTRACT input file is not written over it (--force does)");
    SectionModel model = openSection(args.positional[0]);
    // Assigned after the section is opened, so that the option, or 100 without it, wins over a
    // mesh size the file gave.
    model.MESH_SIZE = h;
    exportXtractFile(model, out);
    printWritten(out, model);
    return 0;
}

// The value is not used: initializing it runs the lambda at start-up, which puts the three
// commands in the registry.
const bool registered = [] {
    registerCommand({"export-dxf",
                     "FILE.sec -o OUT.dxf",
                     "write the outline (layer POLY), steel shapes (STEEL) and bars (circles on REBAR) as a "
                     "DXF drawing",
                     {"FILE.sec"},
                     {{"output", "OUT.dxf", "the drawing to write (short form -o); - writes it to standard output"}},
                     runExportDxf});
    registerCommand({"import-dxf",
                     "IN.dxf -o OUT.sec [--mesh-size H]",
                     "read a section from a DXF drawing (the last polyline or circle on layer POLY, polylines and "
                     "circles on STEEL, circles elsewhere as bars; layer names in any case; lengths in the unit of "
                     "$INSUNITS, mm without one) and save it; prints what was read, converted and skipped",
                     {"IN.dxf"},
                     {{"output", "OUT.sec",
                       "the section file to write (short form -o); - writes it to standard "
                       "output and the report to standard error"},
                      {"mesh-size", "H",
                       "mesh size in mm the arcs' chords are made for: each within 1 % of it from its arc "
                       "(default 100)"}},
                     runImportDxf});
    registerCommand({"export-xtract",
                     "FILE.sec -o OUT [--mesh-size H] [--force]",
                     "write an XTRACT input file of the section's geometry",
                     {"FILE.sec"},
                     {{"output", "OUT", "the file to write (short form -o); - writes it to standard output"},
                      {"mesh-size", "H", "mesh size of the shapes in mm (default 100)"},
                      {"force", "", "write even over a section file"}},
                     runExportXtract});
    return true;
}();

}  // namespace

}  // namespace velt::cli
