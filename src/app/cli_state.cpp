// The state command of velt-section-cli: the state of the section at a load
// combination at its load fraction, at a load of its own, or at a plane of
// strain. Prints the figures the "Section State" window shows and writes the
// fiber table (CSV) or the picture (PNG, PDF).

#include <array>
#include <cctype>
#include <iostream>
#include <optional>
#include <set>

#include "analysis/load_state.h"
#include "analysis/section_state.h"
#include "analysis/service_check.h"
#include "app/cli_analysis_common.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/load_combinations.h"
#include "model/number_text.h"

#ifdef VELT_CLI_PICTURES
#include <QPainter>

#include "app/cli_pictures.h"
#include "draw/section_state_view.h"
#endif

namespace velt::cli {

namespace {

// The picture's default size.
constexpr int kStateW = 900, kStateH = 680;

// "a,b,c" as three numbers; anything else is bad usage naming the option.
std::array<double, 3> triple(const Args& args, const std::string& name)
{
    // The order of the numbers is the option's own, P,MX,MY or E0,KX,KY, and the caller gives them
    // their meaning. "-500,20" has two parts and is refused.
    const std::vector<std::string> parts = getstr(args.get(name, ""));
    std::array<double, 3> v{};
    if (parts.size() != 3)
        throw UsageError("--" + name + " takes three numbers separated by commas");
    // Stops at the first part that is not a number and quotes it, so the message points at the
    // faulty one of the three.
    for (std::size_t i = 0; i < 3; ++i)
        if (!TryStrToFloat(parts[i], v[i]))
            throw UsageError("--" + name + ": '" + parts[i] + "' is not a valid floating point value");
    return v;
}

// Gives the suffix in lower case, "png" for "State.PNG", and nothing where there is none.
std::string suffixOf(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "run.1/state" has no suffix.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string s = path.substr(dot + 1);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// `format` must already be one of the names runState allows, with jpeg turned into jpg. `more`
// reaches only the PDF page, and W and H only the other pictures.
void writeOutput(const std::string& out, const std::string& format, const SectionModel& m, const SectionState& s, int W,
                 int H, const TextLines& more = {})
{
    // Returns before any painting is set up, so the fiber table also works in a build without the
    // pictures.
    if (format == "csv") {
        writeTextLines(out, stateFiberTable(m, s));
        return;
    }
#ifdef VELT_CLI_PICTURES
    // Set up ahead of both ways of painting, and kept until the picture is written.
    const PaintSession session;
    if (format == "pdf") {
        writeSectionStatePdf(out, m, s, more);
        return;
    }
    // The picture as the window lays it out at its default size, larger
    // when asked: text and lines grow with it.
    writePicture(out, format, W, H, kStateW, kStateH,
                 [&](QPainter& p, const PaintContext& context) { drawSectionState(p, context, m, s); });
#else
    throw VeltError(out + ": pictures need the build with the desktop program; write a .csv fiber table instead");
#endif
}

int runState(const Args& args)
{
    const std::string& path = args.positional[0];
    // Counts the ways of naming a state. Exactly one must be given, and the code below relies on
    // it when it takes whatever is not the others to be --plane.
    const int given = (args.has("comb") ? 1 : 0) + (args.has("load") ? 1 : 0) + (args.has("plane") ? 1 : 0) +
                      (args.has("at-load") ? 1 : 0);
    if (given != 1)
        throw UsageError("give one of --comb N, --load P,MX,MY, --at-load P,MX,MY or --plane E0,KX,KY");
    // --load makes its own load the only combination, so a list from a file has no place beside
    // it.
    if (args.has("load") && args.has("loads"))
        throw UsageError("--loads does not apply to --load");
    // Only the --at-load branch runs the service checks that use these limits.
    for (const char* o : {"concrete-share", "steel-share", "cracking-strain"})
        if (args.has(o) && !args.has("at-load"))
            throw UsageError(std::string("--") + o + " applies to --at-load");
    ServiceLimits limits;
    limits.concreteShare = args.number("concrete-share", limits.concreteShare);
    limits.steelShare = args.number("steel-share", limits.steelShare);
    limits.crackingStrain = args.number("cracking-strain", limits.crackingStrain);
    // The limits come from the command line, so an impossible one is reported as bad usage instead
    // of a failed analysis.
    try {
        checkServiceLimits(limits);
    } catch (const AnalysisError& e) {
        throw UsageError(e.what());
    }
    // Neither of these runs the combination check, the only step that uses the four options.
    for (const char* given : {"plane", "at-load"})
        if (args.has(given))
            for (const char* o : {"loads", "min-p", "min-mx", "min-my"})
                if (args.has(o))
                    throw UsageError(std::string("--") + o + " does not apply to --" + given);
    // Every option is read before the section is meshed: a bad one costs nothing.
    const int W = pictureSide(args, "width", kStateW), H = pictureSide(args, "height", kStateH);
    // Called early only so that a bad value shows before the meshing; the result is read again
    // after the check.
    checkMinimumsOptions(args);
    std::optional<int> comb;
    // Kept as a flag, because the number of the critical combination is taken from the model after
    // the check. `comb` stays empty meanwhile.
    bool critical = false;
    std::array<double, 3> values{};
    if (args.has("comb")) {
        const std::string c = args.get("comb", "");
        critical = c == "critical";
        if (!critical) {
            // Only the lower bound can be tested here, as the number of combinations is not known
            // before the section is loaded. A number too large comes back from sectionState as no
            // state.
            int n = 0;
            if (!TryStrToInt(c, n) || n < 1)
                throw UsageError("--comb takes a combination number (1, 2, ...) or critical, not '" + c + "'");
            comb = n;
        }
    } else {
        values = triple(args, args.has("load") ? "load" : args.has("at-load") ? "at-load" : "plane");
    }
    // Empty when -o is not given: the run then only prints the figures, and the tests of the
    // format are passed over.
    const std::string out = args.get("output", "");
    // The format as --format names it, else as the file's suffix does; on
    // standard output the fiber table unless --format names another.
    std::string format = args.get("format", out == STANDARD_OUTPUT ? "csv" : suffixOf(out));
    if (args.has("format") && out.empty())
        throw UsageError("--format applies to -o");
    // Covers both the typed name and the suffix, and has to come before the comparison with the
    // set, which knows only jpg.
    if (format == "jpeg")
        format = "jpg";
    const std::set<std::string> formats = {"csv", "png", "jpg", "bmp", "svg", "pdf"};
    if (!out.empty() && !formats.count(format))
        throw UsageError(args.has("format") ? "--format must be csv, png, jpg, bmp, svg or pdf, not '" + format + "'"
                                            : "-o writes a .csv fiber table, a .png, .jpg, .bmp or .svg picture or a "
                                              ".pdf page (or --format names which)");
    // Done for every format except csv, the one that needs no painting, and before time is spent
    // on the mesh.
    if (!out.empty() && format != "csv")
        handOverToPictures();

    SectionModel m = meshedSection(path, args);
    AnalysisResults r;
    StateRequest request;
    // This branch ends the run by itself: the load is solved directly, with no load fraction and
    // no check of the combinations.
    if (args.has("at-load")) {
        // The load table's sign: compression negative.
        PlaneAtLoad found;
        // P changes its sign because the solver counts compression as positive: a typed -500 goes
        // in as 500. The moments are passed as typed.
        const SectionState s = sectionStateAtLoad(m, -values[0], values[1], values[2], &found);
        // Printed before the test of `valid`, so the summary also appears when there is no state.
        for (const std::string& line : stateSummary(m, s))
            messageStream(out) << line << "\n";
        // A load beyond the capacity is an answer, the section fails the check, and gets a status
        // apart from a state that could not be computed.
        if (!s.valid) {
            std::cerr << path << ": no state: " << s.problem << "\n";
            return found.outcome == PlaneAtLoad::Outcome::BeyondCapacity ? EXIT_CHECK_FAILS : EXIT_NOT_COMPUTED;
        }
        // Begins with an empty line to part the service checks from the figures above them. The
        // same lines go on to the PDF page.
        TextLines service = {""};
        for (std::string& line : serviceSummary(checkService(m, s, limits), limits))
            service.push_back(std::move(line));
        for (const std::string& line : service)
            messageStream(out) << line << "\n";
        if (!out.empty())
            writeOutput(out, format, m, s, W, H, service);
        return 0;
    }
    // A given plane needs no solving, so the combinations are not checked and `r` stays empty.
    if (args.has("plane")) {
        request.plane = planeFromCurvatures(values[0], values[1], values[2]);
    } else {
        if (args.has("load")) {
            TFORCE f;
            f.COMB_NAME = "LOAD";
            f.P = values[0];
            f.MX = values[1];
            f.MY = values[2];
            // Emptied first, so that the typed load is combination 1 whatever the section file
            // held. Its P keeps the load table's sign and is not turned as for --at-load.
            m.FORCES = {};
            m.FORCES.append(f);
        }
        // Has to come before the request below, which reads the critical combination from the
        // model.
        const CheckResult check = checkCombinations(m, path, args);
        keepCheckStates(r, m, check, checkMinimumsOptions(args));
        r.CRIT_SOURCE = m.MESH_SOURCE;
        // The index counts from 1. `--comb 3` asks for 3, and --load leaves `comb` empty, so it
        // falls back to 1, its only combination.
        request = {StateOrigin::Combination, critical ? m.CRIT_COMB : comb.value_or(1)};
    }
    const SectionState s = sectionState(m, r, request);
    for (const std::string& line : stateSummary(m, s))
        messageStream(out) << line << "\n";
    if (!s.valid) {
        std::cerr << path << ": no state: " << s.problem << "\n";
        // A combination the check could not solve has no result; anything
        // else (no such combination, a plane no fiber can take) is refused.
        const int i = request.index;
        // The bounds are tested first, so that FORCES is read only from 1 to NFORCE. With four
        // combinations, `--comb 9` is therefore refused, while a combination 2 that the check
        // failed to solve counts as not computed.
        const bool unsolved = !args.has("plane") && i >= 1 && i <= m.NFORCE() && checkFailed(m.FORCES[i]);
        return unsolved ? EXIT_NOT_COMPUTED : EXIT_REFUSED;
    }
    // Only a warning: the state is valid, so the output is still written and the status stays 0.
    if (!s.pastLimit.empty())
        std::cerr << path << ": the plane is past the limit state: " << s.pastLimit << "\n";
    if (!out.empty())
        writeOutput(out, format, m, s, W, H);
    return 0;
}

// Runs at program start and enters the command with runState as its handler.
const bool registered = [] {
    // The defaults quoted in these texts are plain words, so a change of kStateW, kStateH or the
    // service limits has to be repeated here.
    std::vector<OptionSpec> options = {
        {"comb", "N|critical",
         "the combination N (1, 2, ...) or the critical one, at its load fraction: the combinations are checked "
         "as the check command checks them"},
        {"load", "P,MX,MY",
         "a load of its own, at its load fraction (kN, kNm; P compression negative as in the load table)"},
        {"at-load", "P,MX,MY",
         "the load itself, not scaled to a limit: the plane whose fibers carry it (kN, kNm; P compression negative "
         "as in the load table), with the service checks of its stresses and cracking; exit status 4 with the load "
         "fraction when the load is beyond the capacity"},
        {"concrete-share", "SHARE",
         "with --at-load: the concrete compression limit as a share of the grade's cube strength (default 0.45)"},
        {"steel-share", "SHARE",
         "with --at-load: the steel and bar stress limit as a share of the characteristic yield stress (default 0.8)"},
        {"cracking-strain", "E",
         "with --at-load: the tensile strain beyond which concrete counts as cracked (default 0.0001)"},
        {"plane", "E0,KX,KY",
         "the plane of strain: strain at the reference point and strain gradients along X and Y per metre "
         "(1/m), compression positive"},
        {"loads", "FORCES.csv", "with --comb: the load combinations, read as Import does (default: the file's)"},
        {"min-p", "KN", "least axial force the check solves, a smaller one is raised to it (default 0: none)"},
        {"min-mx", "KNM", "least moment Mx the check solves, a zero one becomes +KNM (default 0: none)"},
        {"min-my", "KNM", "least moment My the check solves, a zero one becomes +KNM (default 0: none)"},
        {"output", "OUT.csv|OUT.png|OUT.pdf",
         "also write the fiber table (CSV), the picture (PNG, JPEG, BMP or SVG) or the picture and figures on an "
         "A4 page (PDF); - writes it to standard output and the figures to standard error"},
        {"format", "csv|png|jpg|bmp|svg|pdf", "the format of the output (default: as its suffix names it; csv for -)"},
        {"width", "W", "picture width in pixels (default 900)"},
        {"height", "H", "picture height in pixels (default 680)"},
    };
    // The mesh options come last, after the command's own, as meshedSection reads them from the
    // same arguments.
    const std::vector<OptionSpec> mesh = analysisOptions();
    options.insert(options.end(), mesh.begin(), mesh.end());
    registerCommand(
        {"state",
         "FILE.sec (--comb N|critical | --load P,MX,MY | --at-load P,MX,MY | --plane E0,KX,KY) [--min-p ...] "
         "[-o OUT.csv|OUT.png|OUT.svg|OUT.pdf [--format csv|png|jpg|bmp|svg|pdf]] [mesh options]",
         "the state of the section at a load: strain plane, neutral axis, forces from the fibers and "
         "the extreme strains and stresses on stdout; the fiber table or the picture with -o. Where "
         "there is no state, exit status 3 when the check could not solve the combination, 1 when "
         "there is no such combination or the plane puts a strain that is not finite or beyond 1 "
         "(100 %) at a fiber; a plane past the limit strain is said so on stdout and stderr",
         {"FILE.sec"},
         options,
         runState});
    return true;
}();

}  // namespace

}  // namespace velt::cli
