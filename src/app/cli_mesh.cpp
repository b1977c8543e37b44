// mesh and fibers: mesh a .sec file and print the mesh figures or the fibers.

#include <iostream>

#include "app/cli_common.h"

namespace velt::cli {

namespace {

void printWarnings(const MeshResult& r)
{
    for (const std::string& w : r.warnings)
        std::cerr << "warning: " << w << "\n";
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
    for (const auto& [name, value] : rows)
        std::cout << name << " " << num(value) << "\n";
    return 0;
}

int runFibers(const Args& args)
{
    MeshResult result;
    const SectionModel m = loadAndMesh(args.positional[0], args, &result);
    printWarnings(result);
    std::cout << "NUM,X,Y,AREA,TY,MAT\n";
    for (int i = 1; i <= m.NFIB(); ++i) {
        const TFIB& f = m.FIBS[i];
        std::cout << i << "," << num(f.X) << "," << num(f.Y) << "," << num(f.AREA) << "," << f.TY << "," << f.MAT
                  << "\n";
    }
    return 0;
}

const bool registered = [] {
    registerCommand({"mesh", "FILE.sec [--mesh-size H] [--concrete GRADE] [--steel GRADE] [--rebar GRADE]",
                     "mesh the section and print NMASSNODE, NSHELL, NFIB, NCFIB, the areas, ratios and REF_X, REF_Y",
                     {"FILE.sec"}, meshOptions(), runMesh});
    registerCommand({"fibers", "FILE.sec [mesh options]",
                     "mesh the section and print its fibers as CSV: NUM,X,Y,AREA,TY,MAT (coordinates relative "
                     "to the reference point; TY 1 concrete, 2 steel, 3 rebar)",
                     {"FILE.sec"}, meshOptions(), runFibers});
    return true;
}();

}  // namespace

}  // namespace velt::cli
