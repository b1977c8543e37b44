// Analysis commands of velt-section-cli: P-M and Mx-My curves, moment-
// curvature, the P-M-M surface, load checking and the text reports. Each
// loads and meshes a .sec file as `mesh` does, runs the analysis as its
// window would (the section type set from the concrete outline) and prints
// CSV at full precision, or with --text the text the window shows.

#include <iostream>
#include <optional>
#include <set>

#include "analysis/load_check.h"
#include "io/force_csv.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "app/cli_analysis_common.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/load_combinations.h"
#include "report/text_pages.h"
#include "report/text_reports.h"

namespace velt::cli {

namespace {

// The mesh options, --limit-strain unless the command holds a strain of its
// own (M-Phi), and the command's own.
std::vector<OptionSpec> withMesh(std::vector<OptionSpec> own, bool limitStrain = true)
{
    std::vector<OptionSpec> all = limitStrain ? analysisOptions() : meshOptions();
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

const OptionSpec kText{"text", "", "print the text the analysis window shows instead of CSV"};
const OptionSpec kOutput = outputOption("OUT.csv", "the file to write the table to instead of standard output");

// A CSV line: the index, then each value at full precision.
std::string csvRow(int index, std::initializer_list<double> values)
{
    std::string line = std::to_string(index);
    for (const double v : values)
        line += "," + num(v);
    return line;
}

// A curve point's line with its Converged field: a point the solver could
// not compute has empty value fields, never numbers that are not a result.
// `fixed` values (the index's companions, such as an angle) are printed
// either way.
std::string curveRow(int index, std::initializer_list<double> fixed, std::initializer_list<double> values, bool ok)
{
    // The number of fields is the same either way, so the columns keep their places: index 3 with
    // the fixed value 45 and two values that could not be computed gives 3,45,,,0.
    std::string line = csvRow(index, fixed);
    for (const double v : values)
        line += "," + (ok ? num(v) : std::string());
    return line + (ok ? ",1" : ",0");
}

// A curve: with --text the window's text, else the CSV header and a row for
// each point first … last.
template <class Row>
int emitCurve(const Args& args, const TextLines& text, const char* header, int first, int last, Row&& row)
{
    // The text is an argument, so the caller has built it in either case; row is called only for
    // the CSV.
    if (args.has("text")) {
        emitLines(text, args);
        return 0;
    }
    TextLines out = {header};
    for (int i = first; i <= last; ++i)
        out.push_back(row(i));
    emitLines(out, args);
    return 0;
}

// An option every run needs.
void require(const Args& args, const std::string& name)
{
    // The throw ends in main as EXIT_USAGE with the command's synopsis. The callers do this before
    // meshedSection, so a forgotten option is reported without reading the section.
    if (!args.has(name))
        throw UsageError("--" + name + " is required");
}

// The options are checked first, then the section is meshed, and the step count has to be in the
// model before the analysis runs, as runPmAnalysis is handed it in no other way. With the default
// of 30 steps the curve has 2·30 + 2 = 62 points, read from index 1 on.
int runPm(const Args& args)
{
    require(args, "angle");
    const double ANG = args.number("angle", 0);
    const int steps = stepsOption(args, "pm-steps", 30, checkPmSteps);
    SectionModel m = meshedSection(args.positional[0], args);
    m.PM_STEPS = steps;
    AnalysisResults r;
    SolverState st;
    analyse(args.positional[0], st, [&] { runPmAnalysis(m, r, st, ANG); });
    return emitCurve(args, GEN_PM_CURVE_TEXT(r), "Point,P,MX,MY,M,Converged", 1, r.pmPointCount(), [&](int i) {
        return curveRow(i, {}, {r.PM_P[i], r.PM_MX[i], r.PM_MY[i], r.PM_M[i]}, AnalysisResults::pointOk(r.PM_OK, i));
    });
}

int runMm(const Args& args)
{
    require(args, "axial");
    args.number("axial", 0);  // not a number: bad usage
    const int steps = stepsOption(args, "mm-steps", 24, checkMmSteps);
    SectionModel m = meshedSection(args.positional[0], args);
    m.MM_STEPS = steps;
    AnalysisResults r;
    SolverState st;
    // The axial force is handed over as the text typed; the call of number above only makes sure
    // that it reads as a number.
    analyse(args.positional[0], st, [&] { runMmAnalysis(m, r, st, args.get("axial", "")); });
    if (!r.MM_ENCLOSES)
        std::cerr << args.positional[0]
                  << ": the contour does not enclose the moment origin at this axial force: a direction that meets "
                     "it twice has its nearer crossing in Near_MX, Near_MY\n";
    // The nearer crossings follow the columns scripts already read.
    return emitCurve(args, GEN_MM_CURVE_TEXT(r), "Point,Angle,MX,MY,Converged,Near_MX,Near_MY", 0, r.mmLastIndex(),
                     [&](int i) {
                         const bool near = AnalysisResults::flagSet(r.MM_NEAR_OK, i);
                         const std::size_t k = static_cast<std::size_t>(i);
                         // curveRow ends with the Converged field, so the nearer crossing is
                         // appended behind it. Without one, two empty fields are added to keep all
                         // seven columns: a computed point then ends in 1,, after its moments.
                         return curveRow(i, {mmDirectionAngle(i, steps)}, {r.MM_MX[i], r.MM_MY[i]},
                                         AnalysisResults::pointOk(r.MM_OK, i)) +
                                (near ? "," + num(r.MM_NEAR_MX[k]) + "," + num(r.MM_NEAR_MY[k]) : std::string(",,"));
                     });
}

// The curve is computed in every case; --idealise only swaps what is printed and returns before
// the curve's table. Steps that cannot be reached are noted before the output is chosen, so they
// count for the exit status with --idealise and --text as well.
int runMphi(const Args& args)
{
    require(args, "axial");
    const MphiInput in = mphiOptions(args);
    SectionModel m = meshedSection(args.positional[0], args);
    AnalysisResults r;
    SolverState st;
    analyse(args.positional[0], st, [&] { runMphiAnalysis(m, r, st, in); });
    const int failed = AnalysisResults::failedPoints(r.MPHI_OK);
    if (failed > 0)
        noteNotComputed();
    if (failed > 0)
        std::cerr << args.positional[0] << ": " << failed << " of " << in.NSTEP
                  << " steps are not reachable: at their strain no state carries the axial force (Converged 0)\n";
    if (args.has("idealise")) {
        const MphiIdealisation& d = r.MPHI_IDEAL;
        // An idealisation that could not be computed does not stop the run: the reason goes to
        // standard error, the run is marked as not fully computed, and the CSV still has its
        // header, with no row below it.
        if (!d.valid) {
            noteNotComputed();
            std::cerr << args.positional[0] << ": the idealisation is not computed: " << d.reason << "\n";
        }
        if (args.has("text")) {
            emitLines(mphiIdealisationText(d), args);
            return 0;
        }
        // The nine values pushed below must keep the order of these names. The last one joins the
        // kind of fiber and the sense of its strain in one field, such as bar tension or steel
        // compression.
        TextLines out = {"FirstYield_M,FirstYield_Phi,Mn,Phi_y,Phi_u,M_u,Ductility,Yield_Fiber,Yield_Kind"};
        if (d.valid)
            out.push_back(num(d.firstYieldM) + "," + num(d.firstYieldPhi) + "," + num(d.Mn) + "," + num(d.phiY) + "," +
                          num(d.phiU) + "," + num(d.Mu) + "," + num(d.ductility) + "," + std::to_string(d.yieldFiber) +
                          "," + (d.yieldBar ? "bar" : "steel") + (d.yieldTension ? " tension" : " compression"));
        emitLines(out, args);
        return 0;
    }
    // The neutral axis's angle and the secant stiffness follow the columns
    // scripts already read; the stiffness is empty where it is undefined.
    return emitCurve(args, GEN_M_fai_CURVE_TEXT(r), "Step,M,Phi,Converged,NA_Angle,Secant_EI", 0, r.mphiLastIndex(),
                     [&](int i) {
                         const bool ok = AnalysisResults::pointOk(r.MPHI_OK, i);
                         const std::optional<double> ei = mphiSecantStiffness(r, i);
                         // The two later columns are appended behind Converged. The angle is empty
                         // for a step not computed; the stiffness goes by its own optional, as a
                         // computed step with Phi = 0 has none either.
                         return curveRow(i, {}, {r.MPHI_M[i], r.MPHI_PHI[i]}, ok) + "," +
                                (ok ? num(r.MPHI_NA[static_cast<std::size_t>(i)]) : std::string()) + "," +
                                (ei ? num(*ei) : std::string());
                     });
}

int runPmm(const Args& args)
{
    const int steps = stepsOption(args, "pm-steps", 30, checkPmSteps);
    SectionModel m = meshedSection(args.positional[0], args);
    m.PM_STEPS = steps;
    AnalysisResults r;
    SolverState st;
    analyse(args.positional[0], st, [&] { runPmmSurface(m, r, st); });
    // Row k of the six curves in order: curve k / points, point k % points + 1.
    const int points = r.PMM.pointCount();
    // The six curves are printed as one run of rows, and the running number k is split back into
    // curve and point. With 30 steps a curve has 62 points: k = 61 is point 62 of curve 0, k = 62
    // is point 1 of curve 1, and the last, k = 371, is point 62 of curve 5. Without points the
    // range 0 … -1 is empty, so nothing is divided by zero.
    return emitCurve(args, GEN_PM_CURVE_TEXT(r.PMM), "Curve,Angle,Point,P,MX,MY,Converged", 0, 6 * points - 1,
                     [&](int k) {
                         const int c = k / points, j = k % points + 1;
                         return std::to_string(c) + "," + num(pmmCurveAngle(c)) + "," +
                                curveRow(j, {}, {r.PMM.PMM_P[c][j], r.PMM.PMM_MX[c][j], r.PMM.PMM_MY[c][j]},
                                         AnalysisResults::pointOk(r.PMM.PMM_OK[c], j));
                     });
}

// Used by check as it stands and by report with a prefix on each help text, so a change to an
// option here reaches both commands.
const std::vector<OptionSpec> kCheckOptions = {
    {"loads", "FORCES.csv",
     "load combinations to check, read as Import does: by the header (the program's own export in kN, kNm; "
     "columns named P, Mx, My with units such as P[kN], Mx[kNm], N and N.mm without), else by position "
     "No,LoadComb,P,Mx,My in N and N.mm; P negative in compression; how it was read is said on stderr; - reads "
     "standard input; default: the combinations of the section file"},
    {"min-p", "KN", "least axial force the check solves, a smaller one is raised to it (default 0: none)"},
    {"min-mx", "KNM", "least moment Mx the check solves, a zero one becomes +KNM (default 0: none)"},
    {"min-my", "KNM", "least moment My the check solves, a zero one becomes +KNM (default 0: none)"},
};

// The load table as "Export CSV File" writes it, at full precision: the
// load file's own header, so the table can be read back as a load file.
TextLines checkTable(const SectionModel& m)
{
    // Fields are written without quotes, so a comma in a name or an error text would shift the
    // columns after it, and a line break would split the row. The name "Wind, left" becomes "Wind;
    // left".
    auto field = [](std::string text) {
        for (char& c : text)
            c = c == ',' ? ';' : (c == '\r' || c == '\n') ? ' ' : c;
        return text;
    };
    TextLines out = {FORCE_CSV_HEADER};
    for (int i = 1; i <= m.NFORCE(); ++i) {
        const TFORCE& f = m.FORCES[i];
        const bool failed = checkFailed(f);
        // Either Load_Fraction or Failure is filled, and both branches write the comma between
        // them. After My and its comma, a combination solved at 1.25 without minimums goes on with
        // "1.25,,," and a failed one with ",reason,,"; the last comma ends the row in both. The
        // forces solved for are joined with semicolons to stay in one field.
        out.push_back(std::to_string(i) + "," + field(f.COMB_NAME) + "," + num(f.P) + "," + num(f.MX) + "," +
                      num(f.MY) + "," + (failed ? "," + field(f.CHECK_ERROR) : num(f.LOAD_FRACTION) + ",") + "," +
                      (f.SOLVED_WITH_MINIMUMS ? num(f.SOLVED_P) + ";" + num(f.SOLVED_MX) + ";" + num(f.SOLVED_MY)
                                              : std::string()) +
                      ",");
    }
    return out;
}

// checkCombinations puts the fractions and failures into the model's combinations, so it must run
// before checkTable reads them. The table is written before the status is decided, so a section
// that fails still gets its full output.
int runCheck(const Args& args)
{
    SectionModel m = meshedSection(args.positional[0], args);
    checkCombinations(m, args.positional[0], args);
    emitLines(checkTable(m), args);
    // The section fails as soon as one load fraction is below 1, whatever
    // the combinations that could not be solved.
    if (m.CRIT_COMB > 0 && m.FORCES[m.CRIT_COMB].LOAD_FRACTION < 1)
        return EXIT_CHECK_FAILS;
    // The comparison above takes the unrounded fraction: 0.99999999999 prints as 1 but counts as
    // not carried, while exactly 1 passes. Combinations that could not be solved do not change the
    // value returned here; main turns it into EXIT_NOT_COMPUTED.
    return EXIT_DONE;
}

int runReport(const Args& args)
{
    const std::string kind = args.get("kind", "summary");
    if (kind != "summary" && kind != "data" && kind != "pm")
        throw UsageError("--kind must be summary, data or pm, not '" + shortText(kind) + "'");
    // An option of another kind of report would be ignored: refused instead.
    const std::set<std::string> others = kind == "pm" ? std::set<std::string>{"loads", "min-p", "min-mx", "min-my"}
                                                      : std::set<std::string>{"angle", "axial", "pm-steps", "mm-steps"};
    // For kind data the curve options are refused, for pm the load options; summary refuses both
    // groups, the second through the condition after the set. rfind at position 0 tests how the
    // name begins, so min-p, min-mx and min-my all match.
    for (const auto& [name, values] : args.values)
        if (others.count(name) || (kind == "summary" && (name == "loads" || name.rfind("min-", 0) == 0)))
            throw UsageError("--" + name + " does not apply to report --kind " + kind);
    // Minimums and step counts are checked before the mesh, so a bad one is refused without
    // reading the section. They are looked at for every kind; where they do not apply, the loop
    // above has left only the defaults.
    checkMinimumsOptions(args);
    const int pmSteps = stepsOption(args, "pm-steps", 30, checkPmSteps);
    const int mmSteps = stepsOption(args, "mm-steps", 24, checkMmSteps);
    SectionModel m = meshedSection(args.positional[0], args);
    const MeshGrades grades = meshGrades(m, args);
    if (kind == "summary") {
        emitLines(GEN_SECTION_SUMMARY(m, grades, args.get("mesh-size", meshSizeText(m))), args);
    } else if (kind == "data") {
        // A section with no combinations of its own and no load file gets its data block without a
        // check being run.
        if (args.has("loads") || m.NFORCE() > 0)
            checkCombinations(m, args.positional[0], args);
        emitLines(GEN_SECTION_DATA_TEXT(m, grades), args);
    } else {
        m.PM_STEPS = pmSteps;
        m.MM_STEPS = mmSteps;
        const std::string angle = args.get("angle", "45"), axial = args.get("axial", "1000");
        // The page takes both values as text, and these calls serve only to throw when one is not
        // a number. The fallbacks above, 45 and 1000, are used when the option is absent; the 0
        // given here never reaches the page.
        args.number("angle", 0);  // not a number: bad usage
        args.number("axial", 0);
        AnalysisResults r;
        SolverState st;
        TextPage page;
        analyse(args.positional[0], st, [&] { page = pmmTextReportPage(m, r, st, angle, axial); });
        // The page's four blocks one after another, in printing order.
        TextLines out;
        // A change of x is taken as the start of the next block. Beginning with the first line's
        // own x keeps a blank line from the top: x values of 10, 10, 90, 90 give two lines, a
        // blank one and two more. Neighbouring blocks must therefore differ in x to be parted.
        int lastX = page.lines.empty() ? 0 : page.lines.front().x;
        for (const TextPlacement& p : page.lines) {
            if (p.x != lastX)
                out.emplace_back();
            lastX = p.x;
            out.push_back(p.text);
        }
        emitLines(out, args);
    }
    return 0;
}

// The lambda runs while static objects are initialised, so its commands are in the registry when
// main looks for them. Within one source file that happens in the order of definition: kText,
// kOutput and kCheckOptions are used here and must stay above, or they would be copied before they
// are built.
const bool registered = [] {
    // Each command gives its name, synopsis, summary, names of the positional arguments, options
    // and function, in this order. The dot in FILE.sec is more than a label: readStandardInput
    // goes by it to accept - for the section file.
    registerCommand(
        {"pm",
         "FILE.sec --angle DEG [--pm-steps N] [--text] [-o OUT.csv] [mesh options]",
         "P-M interaction curve at the moment angle DEG in degrees, taken as given (MX with its sine, "
         "MY with its cosine): CSV Point,P,MX,MY,M,Converged of the 2N+2 points (kN, kNm; a point the "
         "solver could not compute has no values and Converged 0, and the exit status is 3)",
         {"FILE.sec"},
         withMesh({{"angle", "DEG", "moment angle in degrees (required)"}, pmStepsOption(true), kText, kOutput}),
         runPm});
    registerCommand({"mm",
                     "FILE.sec --axial KN [--mm-steps N] [--text] [-o OUT.csv] [mesh options]",
                     "Mx-My moment contour at the axial force KN (kN, compression positive): CSV "
                     "Point,Angle,MX,MY,Converged,Near_MX,Near_MY of points 0 ... N (no values and Converged 0 where a "
                     "point could not be computed; where the contour does not enclose the moment origin, a direction "
                     "that meets it twice has its nearer crossing in Near_MX, Near_MY); an axial force at or beyond "
                     "the squash load or the tension capacity is refused (exit status 1) with the range the section "
                     "carries",
                     {"FILE.sec"},
                     withMesh({{"axial", "KN", "axial force in kN, compression positive (required)"},
                               mmStepsOption(true),
                               kText,
                               kOutput}),
                     runMm});
    // The defaults named in these texts are literals, so a change to those mphiOptions applies has
    // to be repeated here.
    registerCommand(
        {"mphi",
         "FILE.sec --axial KN [--max-strain 0.0035] [--mphi-steps 20] [--axis x|y] [--negative] "
         "[--idealise] [--text] "
         "[-o OUT.csv] [mesh options]",
         "moment-curvature curve at the axial force KN: CSV Step,M,Phi,Converged,NA_Angle,Secant_EI of steps "
         "0 ... N (kNm, 1/m, the neutral axis's angle from the X axis in degrees, the secant stiffness M/Phi in "
         "kNm2, empty at Phi = 0 where it is undefined; each step's moment lies along "
         "the axis, the neutral axis turning as a section unsymmetric about it needs; a "
         "step whose strain cannot carry the axial force has no values and Converged 0, exit status 3); an axial force "
         "at or beyond the squash load or the tension capacity is refused (exit status 1) with the range "
         "the section carries",
         {"FILE.sec"},
         withMesh({{"axial", "KN", "axial force in kN, compression positive (required)"},
                   {"max-strain", "E", "largest compressive strain of the last step (default 0.0035)"},
                   mphiStepsOption(),
                   {"axis", "x|y", "x: My, about the X axis (default); y: Mx, about the Y axis"},
                   {"negative", "", "negative moment"},
                   {"idealise", "",
                    "instead of the curve, its idealisation: CSV columns FirstYield_M, FirstYield_Phi, "
                    "Mn, Phi_y, Phi_u, M_u, Ductility, Yield_Fiber, Yield_Kind (kNm, 1/m): first yield "
                    "(the first steel or bar fiber at its yield strain, solved between the steps), then "
                    "the line from the origin through it up to Mn at Phi_y, level to the last step's "
                    "Phi_u, of the same area as the curve; Ductility = Phi_u/Phi_y; with --text the block "
                    "the window shows; where it cannot be computed (a step not computed, no steel, yield "
                    "at the first step) the reason on stderr, no row, exit status 3"},
                   kText,
                   kOutput},
                  false),
         runMphi});
    registerCommand({"pmm",
                     "FILE.sec [--pm-steps N] [--text] [-o OUT.csv] [mesh options]",
                     "P-M-M surface: the six P-M curves at 0, 30, ... 150 degrees in order, CSV "
                     "Curve,Angle,Point,P,MX,MY,Converged (curves 0 ... 5, points 1 ... 2N+2)",
                     {"FILE.sec"},
                     withMesh({pmStepsOption(true), kText, kOutput}),
                     runPmm});
    // A copy, as report takes the same list and adds an output option with a text of its own.
    std::vector<OptionSpec> checkOptions = kCheckOptions;
    checkOptions.push_back(kOutput);
    registerCommand({"check",
                     "FILE.sec [--loads FORCES.csv] [--min-p KN] [--min-mx KNM] [--min-my KNM] [-o OUT.csv] "
                     "[mesh options]",
                     "load fraction of every load combination, the factor by which it can grow before the section "
                     "reaches its limit (above 1: carried with margin; below 1: not carried): prints the table as "
                     "\"Export CSV File\" writes it, at full precision, CSV "
                     "No,LoadComb,P,Mx,My,Load_Fraction,Failure,Solved_With_Minimums, (kN, kNm; a combination "
                     "the solver could not solve has an empty Load_Fraction and the reason under Failure; one the "
                     "minimums changed has the forces solved for under Solved_With_Minimums as P;Mx;My); the "
                     "failed combinations, those solved with the minimums and the critical one on stderr. Exit "
                     "status 0 when every load fraction is 1 or more (the section passes), 4 when one is below 1 "
                     "(the section fails), else 3 when a combination could not be solved",
                     {"FILE.sec"},
                     withMesh(checkOptions),
                     runCheck});
    // The kind named in each help text repeats what runReport enforces. An option added here for
    // one kind must also go into the sets there, or the other kinds would ignore it silently.
    std::vector<OptionSpec> reportOptions = {
        {"kind", "summary|data|pm",
         "summary: section summary; data: section data block (checks the load combinations first when there "
         "are any; exit status 3 when any could not be solved); pm: P-M tables at 0, 90 and --angle degrees and "
         "the Mx-My table at --axial"},
        {"angle", "DEG", "pm: moment angle of the third P-M table (default 45)"},
        {"axial", "KN", "pm: axial force of the Mx-My table (default 1000)"},
    };
    // Both loops change copies, so the prefix that tells which kind of report an option belongs to
    // stays out of the help of pm, mm and check.
    for (OptionSpec o : {pmStepsOption(false), mmStepsOption(false)}) {
        o.help = "pm: " + o.help;
        reportOptions.push_back(o);
    }
    for (OptionSpec o : kCheckOptions) {
        o.help = "data: " + o.help;
        reportOptions.push_back(o);
    }
    reportOptions.push_back(outputOption("OUT.txt", "the file to write the report to instead of standard output"));
    registerCommand({"report",
                     "FILE.sec [--kind summary|data|pm] [options] [-o OUT.txt] [mesh options]",
                     "text reports of the section and its analyses",
                     {"FILE.sec"},
                     withMesh(reportOptions),
                     runReport});
    return true;
}();

}  // namespace

}  // namespace velt::cli
