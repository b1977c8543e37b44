// mesh and fibers: mesh a .sec file and print the mesh figures or the fibers.

#include <iostream>

#include "app/cli_common.h"

namespace velt::cli {

namespace {

void printWarnings(const MeshResult& r)
{
    for (const std::string& w : r.warnings)
        warn(w);
}

int runMesh(const Args& args)
{
    MeshResult result;
    const SectionModel m = loadAndMesh(args.positional[0], args, &result);
    printWarnings(result);
    const std::pair<const char*, double> rows[] = {
        {"NMASSNODE", m.MASS_NODES.count()},
        {"NSHELL", m.NSHELL()},
        {"NFIB", m.NFIB()},
        {"NCFIB", m.NCFIB()},
        {"SECTION_AREA", m.SECTION_AREA},
        {"STEEL_AREA", m.STEEL_AREA},
        {"REBAR_AREA", m.REBAR_AREA},
        {"STEEL_RATIO", m.STEEL_RATIO},
        {"REBAR_RATIO", m.REBAR_RATIO},
        {"REF_X", m.REF_X},
        {"REF_Y", m.REF_Y},
    };
    std::vector<std::string> lines;
    for (const auto& [name, value] : rows)
        lines.push_back(name + std::string(" ") + num(value));
    emitLines(lines, args);
    return 0;
}

int runFibers(const Args& args)
{
    MeshResult result;
    const SectionModel m = loadAndMesh(args.positional[0], args, &result);
    printWarnings(result);
    std::vector<std::string> lines = {"NUM,X,Y,AREA,TY,MAT"};
    lines.reserve(static_cast<std::size_t>(m.NFIB()) + 1);
    for (int i = 1; i <= m.NFIB(); ++i) {
        const TFIB& f = m.FIBS[i];
        lines.push_back(std::to_string(i) + "," + num(f.X) + "," + num(f.Y) + "," + num(f.AREA) + "," +
                        std::to_string(f.TY) + "," + std::to_string(f.MAT));
    }
    emitLines(lines, args);
    return 0;
}

std::vector<OptionSpec> withOutput(const std::string& valueName)
{
    std::vector<OptionSpec> options = meshOptions();
    options.push_back(outputOption(valueName));
    return options;
}

const bool registered = [] {
    registerCommand({"mesh", "FILE.sec [-o OUT] [mesh options]",
                     "mesh the section and print NMASSNODE, NSHELL, NFIB, NCFIB, the areas (mm2), ratios and "
                     "REF_X, REF_Y (mm)",
                     {"FILE.sec"}, withOutput("OUT"), runMesh});
    registerCommand({"fibers", "FILE.sec [-o OUT.csv] [mesh options]",
                     "mesh the section and print its fibers as CSV: NUM,X,Y,AREA,TY,MAT (mm, mm2; coordinates "
                     "relative to the reference point; TY 1 concrete, 2 steel, 3 rebar)",
                     {"FILE.sec"}, withOutput("OUT.csv"), runFibers});
    return true;
}();

}  // namespace

}  // namespace velt::cli
