// mesh and fibers: mesh a .sec file and print the mesh figures or the fibers.

#include <iostream>

#include "analysis/section_stiffness.h"
#include "app/cli_common.h"
#include "model/plastic_modulus.h"

namespace velt::cli {

namespace {

// Hands the mesh warnings to warn, which prints a text once per run however often it is raised.
void printWarnings(const MeshResult& r)
{
    for (const std::string& w : r.warnings)
        warn(w);
}

// Collects its output in lines and emits it at the very end, so an exception on the way leaves no
// partial listing. Problems found meanwhile go to stderr through warn and do not mix with the
// figures.
int runMesh(const Args& args)
{
    MeshResult result;
    const SectionModel m = loadAndMesh(args.positional[0], args, &result);
    printWarnings(result);
    // Either option demands all three: "--axial 500 --moment 80" without --stiffness makes the
    // first half true and the inner group false, so it throws. The block for the loaded section
    // below relies on this.
    if ((args.has("axial") || args.has("moment")) &&
        !(args.has("axial") && args.has("moment") && args.has("stiffness")))
        throw UsageError("--axial and --moment go together, with --stiffness");
    // The counts are held as doubles so that one loop can print them with the areas; num writes a
    // whole number such as 1234 without decimals.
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
    // The name is a plain character pointer, so the blank has to be a std::string for the + to
    // join texts.
    for (const auto& [name, value] : rows)
        lines.push_back(name + std::string(" ") + num(value));
    if (args.has("stiffness")) {
        const SectionStiffness k = sectionStiffness(m);
        if (k.valid) {
            const std::pair<const char*, double> more[] = {
                {"EC", k.modulus},
                {"GROSS_ANGLE", k.grossAngle},
                {"GROSS_I1", k.grossI1},
                {"GROSS_I2", k.grossI2},
                {"ANGLE", k.angle},
                {"I1", k.I1},
                {"I2", k.I2},
                {"I1_CRACKED_POSITIVE", k.crackedI1Positive},
                {"I1_CRACKED_NEGATIVE", k.crackedI1Negative},
                {"I2_CRACKED_POSITIVE", k.crackedI2Positive},
                {"I2_CRACKED_NEGATIVE", k.crackedI2Negative},
            };
            for (const auto& [name, value] : more)
                lines.push_back(name + std::string(" ") + num(value));
        } else {
            warn(k.problem);
        }
        // Both options are present here, because the check at the top refused one without the
        // other; the fallbacks of 0 are never used. This block does not depend on k, so it is
        // tried even when the stiffness above was not valid.
        if (args.has("axial") || args.has("moment")) {
            const StiffnessAtLoad a = crackedStiffnessAtLoad(m, args.number("axial", 0), args.number("moment", 0));
            if (a.valid) {
                lines.push_back("AT_LOAD_P " + num(a.P));
                lines.push_back("AT_LOAD_M " + num(a.M));
                // Pairs the label of each side and axis with its result in a, held by pointer so
                // that nothing is copied. The labels are those of the pure bending rows above; the
                // suffixes added below keep the two sets apart.
                const std::pair<const char*, const CrackedAtLoad*> sides[] = {{"I1_CRACKED_POSITIVE", &a.axis1Positive},
                                                                              {"I1_CRACKED_NEGATIVE", &a.axis1Negative},
                                                                              {"I2_CRACKED_POSITIVE", &a.axis2Positive},
                                                                              {"I2_CRACKED_NEGATIVE",
                                                                               &a.axis2Negative}};
                for (const auto& [name, c] : sides) {
                    // A side without a cracked section costs only its own two lines: the reason is
                    // said under its label and the loop goes on with the next side.
                    if (!c->valid) {
                        noteNotComputed();
                        warn(std::string(name) + "_AT_LOAD: " + c->problem);
                        continue;
                    }
                    // Gives, for example, I1_CRACKED_POSITIVE_AT_LOAD, followed by
                    // I1_CRACKED_POSITIVE_DEPTH_AT_LOAD from the next line.
                    lines.push_back(name + std::string("_AT_LOAD ") + num(c->I));
                    lines.push_back(name + std::string("_DEPTH_AT_LOAD ") + num(c->depth));
                }
            } else {
                // Here the calculation failed as a whole, so neither AT_LOAD_P nor any side is
                // printed; the mesh figures still are.
                noteNotComputed();
                warn(a.problem);
            }
        }
        // Depends only on steel shapes being there, not on whether the stiffness results above
        // were valid.
        if (m.NSTEELPOLY() > 0) {
            const PlasticModuli z = plasticModuli(m);
            lines.push_back("STEEL_ZX " + num(z.ZX));
            lines.push_back("STEEL_ZY " + num(z.ZY));
        }
    }
    emitLines(lines, args);
    // Returned even when a side was not computed: noteNotComputed has recorded that, and the run
    // then ends with EXIT_NOT_COMPUTED.
    return 0;
}

// Builds the CSV in memory, one header line and one line per fiber, and emits it in one go.
int runFibers(const Args& args)
{
    MeshResult result;
    const SectionModel m = loadAndMesh(args.positional[0], args, &result);
    printWarnings(result);
    std::vector<std::string> lines = {"NUM,X,Y,AREA,TY,MAT"};
    // One more than the fibers for the header: 250 fibers make 251 lines.
    lines.reserve(static_cast<std::size_t>(m.NFIB()) + 1);
    // FIBS is read from 1 to NFIB inclusive, and the index itself is printed as NUM. A section
    // without fibers gives the header alone.
    for (int i = 1; i <= m.NFIB(); ++i) {
        const TFIB& f = m.FIBS[i];
        // The order of the fields must stay that of the header line above; TY and MAT are whole
        // numbers and bypass num.
        lines.push_back(std::to_string(i) + "," + num(f.X) + "," + num(f.Y) + "," + num(f.AREA) + "," +
                        std::to_string(f.TY) + "," + std::to_string(f.MAT));
    }
    emitLines(lines, args);
    return 0;
}

// Returns a new list on each call, so the mesh command can add its own options without changing
// those of fibers. It starts from meshOptions, which leaves out the --limit-strain of the
// analyses.
std::vector<OptionSpec> withOutput(const std::string& valueName)
{
    std::vector<OptionSpec> options = meshOptions();
    options.push_back(outputOption(valueName));
    return options;
}

// Runs at start-up to register both commands; the constant only gives the lambda a place to run.
const bool registered = [] {
    std::vector<OptionSpec> meshCommand = withOutput("OUT");
    meshCommand.push_back(
        {"stiffness", "",
         "also the second moments of area (mm4) about the principal axes (ANGLE of axis 1 from X, degrees): "
         "the concrete outline's (GROSS_), the uncracked transformed section's (I1, I2, in EC, N/mm2) and the "
         "cracked transformed section's in pure bending with the compression on the positive or negative side; "
         "with steel shapes their plastic moduli STEEL_ZX, STEEL_ZY (mm3)"});
    // The rule that --axial, --moment and --stiffness go together is only described in this help;
    // runMesh enforces it.
    meshCommand.push_back(
        {"axial", "KN",
         "with --stiffness and --moment: also the cracked transformed section under this axial force "
         "(compression positive) and the moment about each principal axis compressing either side, linear-elastic "
         "concrete without tension: AT_LOAD_P, AT_LOAD_M, then I1_CRACKED_POSITIVE_AT_LOAD (mm4, about the "
         "neutral axis, which much compression moves far from the centroid) and I1_CRACKED_POSITIVE_DEPTH_AT_LOAD "
         "(the compressed depth, mm) and so on for each side "
         "and axis; a side with no cracked section (compressed throughout, no concrete compressed, a tension "
         "beyond the steel's yield) has no lines, the reason on stderr and exit status 3"});
    meshCommand.push_back({"moment", "KNM", "the moment's magnitude (kNm) for --axial"});
    registerCommand({"mesh",
                     "FILE.sec [-o OUT] [--stiffness [--axial KN --moment KNM]] [mesh options]",
                     "mesh the section and print NMASSNODE, NSHELL, NFIB, NCFIB, the areas (mm2), ratios and "
                     "REF_X, REF_Y (mm)",
                     {"FILE.sec"},
                     meshCommand,
                     runMesh});
    registerCommand({"fibers",
                     "FILE.sec [-o OUT.csv] [mesh options]",
                     "mesh the section and print its fibers as CSV: NUM,X,Y,AREA,TY,MAT (mm, mm2; coordinates "
                     "relative to the reference point; TY 1 concrete, 2 steel, 3 rebar)",
                     {"FILE.sec"},
                     withOutput("OUT.csv"),
                     runFibers});
    return true;
}();

}  // namespace

}  // namespace velt::cli
