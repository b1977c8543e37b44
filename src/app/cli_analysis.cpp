// Analysis commands of velt-section-cli: P-M and Myy-Mzz curves, load
// checking, moment-curvature, the P-M-M surface and the text reports.

#include <iostream>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "app/cli_common.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "report/text_pages.h"
#include "report/text_reports.h"

namespace velt::cli {

namespace {

std::vector<OptionSpec> withMesh(std::vector<OptionSpec> own)
{
    std::vector<OptionSpec> all = meshOptions();
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

const OptionSpec kOutput{"output", "FILE", "write the text to FILE (CR LF line ends) instead of standard output"};
const OptionSpec kFormat{"format", "text|csv",
                         "text: the lines the analysis window shows and exports (default); csv: every value "
                         "of every point at full precision"};

bool csvFormat(const Args& args)
{
    const std::string f = args.get("format", "text");
    if (f != "text" && f != "csv")
        throw UsageError("--format must be text or csv, not '" + f + "'");
    return f == "csv";
}

void emit(const TextLines& lines, const Args& args)
{
    if (args.has("output")) {
        writeTextLines(args.get("output", ""), lines);
        return;
    }
    for (const std::string& l : lines)
        std::cout << l << "\n";
}

// Prints a curve: the window's text, or with --format csv one row per point
// (its number, then the values `row` gives) at full precision.
template <class Row>
int emitCurve(const Args& args, const TextLines& text, const char* header, int first, int last, Row&& row)
{
    if (!csvFormat(args)) {
        emit(text, args);
        return 0;
    }
    TextLines out = {header};
    for (int i = first; i <= last; ++i) {
        std::string line = std::to_string(i);
        for (const double v : row(i))
            line += "," + num(v);
        out.push_back(std::move(line));
    }
    emit(out, args);
    return 0;
}

// Steps of an analysis: the option's value, or the setting's default.
int steps(const Args& args, int fallback) { return args.integer("steps", fallback); }

int runPm(const Args& args)
{
    SectionModel m = loadAndMesh(args.positional[0], args);
    m.PM_STEPS = steps(args, m.PM_STEPS);
    csvFormat(args);  // a bad --format is refused before the work
    const std::string dir = args.get("direction", args.has("angle") ? "angle" : "mxx");
    PmDirection d = PmDirection::Mxx;
    if (dir == "myy")
        d = PmDirection::Myy;
    else if (dir == "angle")
        d = PmDirection::Angle;
    else if (dir != "mxx")
        throw UsageError("--direction must be mxx, myy or angle, not '" + dir + "'");
    double ANG = 0;
    try {
        ANG = pmRunAngle(d, args.get("angle", "45"));
    } catch (const ConversionError& e) {
        throw UsageError(std::string("--angle: ") + e.what());
    }
    AnalysisResults r;
    SolverState st;
    runPmAnalysis(m, r, st, ANG);
    return emitCurve(args, GEN_PM_CURVE_TEXT(r), "NUM,P,MX,MY,M", 1, r.pmPointCount(), [&](int i) {
        return std::vector<double>{r.PM_P[i], r.PM_MX[i], r.PM_MY[i], r.PM_M[i]};
    });
}

int runMm(const Args& args)
{
    SectionModel m = loadAndMesh(args.positional[0], args);
    m.MM_STEPS = steps(args, m.MM_STEPS);
    csvFormat(args);  // a bad --format is refused before the work
    AnalysisResults r;
    SolverState st;
    try {
        runMmAnalysis(m, r, st, args.get("axial", "1000"));
    } catch (const ConversionError& e) {
        throw UsageError(std::string("--axial: ") + e.what());
    }
    const int last = r.mmLastIndex();
    return emitCurve(args, GEN_MM_CURVE_TEXT(r), "NUM,ANGLE,MX,MY", 0, last, [&](int i) {
        return std::vector<double>{static_cast<double>(i * 360) / last, r.MM_MX[i], r.MM_MY[i]};
    });
}

CheckMinimums minimumsOf(const Args& args)
{
    CheckMinimums k;
    k.K_P = args.number("p-min", k.K_P);
    k.K_MX = args.number("mx-min", k.K_MX);
    k.K_MY = args.number("my-min", k.K_MY);
    return k;
}

// Loads the combinations of --loads (when given) and checks them all;
// failures and the critical combination are reported on standard error.
void checkCombinations(SectionModel& m, const Args& args)
{
    if (args.has("loads"))
        importForceCsvFile(m, args.get("loads", ""));
    if (m.NFORCE() == 0)
        throw VeltError("no load combinations to check: give --loads FILE.csv or a section file with combinations");
    SolverState st;
    const CheckResult result = checkMember(m, st, minimumsOf(args));
    for (const CheckFailure& f : result.failures)
        std::cerr << "case Error:" << f.index << " (" << f.reason << ")\n";
    if (const auto c = criticalCombinationText(m))
        std::cerr << "critical load combination " << c->number << " " << c->name << ": load fraction "
                  << c->loadFraction << " (P " << c->P << ", Mx " << c->MX << ", My " << c->MY << ")\n";
}

const std::vector<OptionSpec> kCheckOptions = {
    {"loads", "FILE.csv", "load combinations to import (No,LoadComb,P[N],Mx[Nmm],My[Nmm]; first line a header); "
                          "default: the combinations of the section file"},
    {"p-min", "KN", "smallest axial force the solver uses (default 1000)"},
    {"mx-min", "KNM", "smallest moment Mx the solver uses (default 1000)"},
    {"my-min", "KNM", "smallest moment My the solver uses (default 1000)"},
};

int runCheck(const Args& args)
{
    SectionModel m = loadAndMesh(args.positional[0], args);
    checkCombinations(m, args);
    emit(SAVE_FORCE_CSV_FILE(m), args);
    return 0;
}

int runMphi(const Args& args)
{
    SectionModel m = loadAndMesh(args.positional[0], args);
    csvFormat(args);  // a bad --format is refused before the work
    const std::string axis = args.get("axis", "x");
    if (axis != "x" && axis != "y")
        throw UsageError("--axis must be x or y, not '" + axis + "'");
    MphiInput in;
    try {
        in = mphiInput(axis == "x" ? MphiAxis::AboutX : MphiAxis::AboutY, args.has("negative"),
                       args.get("axial", "1000"), args.get("max-strain", "0.0035"), args.get("steps", "20"));
    } catch (const ConversionError& e) {
        throw UsageError(e.what());
    }
    AnalysisResults r;
    SolverState st;
    runMphiAnalysis(m, r, st, in);
    return emitCurve(args, GEN_M_fai_CURVE_TEXT(r), "NUM,M,PHI", 0, r.mphiLastIndex(),
                     [&](int i) { return std::vector<double>{r.MPHI_M[i], r.MPHI_PHI[i]}; });
}

int runPmm(const Args& args)
{
    SectionModel m = loadAndMesh(args.positional[0], args);
    m.PM_STEPS = steps(args, m.PM_STEPS);
    AnalysisResults r;
    SolverState st;
    runPmmSurface(m, r, st);
    emit(GEN_PM_CURVE_TEXT(r.PMM), args);
    return 0;
}

int gradeByName(const Counted<TMAT>& table, const Args& args, const std::string& option)
{
    const std::string name = args.get(option, "");
    for (int i = 1; i <= table.count(); ++i)
        if (table[i].NAME == name)
            return i;
    return 1;  // not given: the first grade, as the mesh took it
}

int runReport(const Args& args)
{
    SectionModel m = loadAndMesh(args.positional[0], args);
    const std::string kind = args.get("kind", "summary");
    MeshGrades grades;
    grades.concrete = gradeByName(m.CONC_MAT, args, "concrete");
    grades.steel = gradeByName(m.STEEL_MAT, args, "steel");
    grades.rebar = gradeByName(m.STEEL_MAT, args, "rebar");
    if (kind == "summary") {
        emit(GEN_SECTION_SUMMARY(m, grades, args.get("mesh-size", "100")), args);
    } else if (kind == "data") {
        if (args.has("loads") || m.NFORCE() > 0)
            checkCombinations(m, args);
        emit(GEN_SECTION_DATA_TEXT(m, grades), args);
    } else if (kind == "pm") {
        m.PM_STEPS = args.integer("pm-steps", m.PM_STEPS);
        m.MM_STEPS = args.integer("mm-steps", m.MM_STEPS);
        AnalysisResults r;
        SolverState st;
        TextPage page;
        try {
            page = pmmTextReportPage(m, r, st, args.get("angle", "45"), args.get("axial", "1000"));
        } catch (const ConversionError& e) {
            throw UsageError(e.what());
        }
        // The page's four blocks one after another, in printing order.
        TextLines out;
        int lastX = page.lines.empty() ? 0 : page.lines.front().x;
        for (const TextPlacement& p : page.lines) {
            if (p.x != lastX)
                out.emplace_back();
            lastX = p.x;
            out.push_back(p.text);
        }
        emit(out, args);
    } else {
        throw UsageError("--kind must be summary, data or pm, not '" + kind + "'");
    }
    return 0;
}

const bool registered = [] {
    registerCommand({"pm", "FILE.sec [mesh options] [--direction mxx|myy|angle] [--angle DEG] [--steps N]",
                     "P-M interaction curve (kN, kNm) as \"Run P-M Analysis\" computes it; --angle implies "
                     "--direction angle and, as in the window, runs at the negated angle",
                     {"FILE.sec"},
                     withMesh({{"direction", "mxx|myy|angle", "bending direction (default mxx)"},
                               {"angle", "DEG", "moment angle of --direction angle (default 45)"},
                               {"steps", "N", "axial-force steps per side (default 30)"},
                               kFormat,
                               kOutput}),
                     runPm});
    registerCommand({"mm", "FILE.sec [mesh options] [--axial KN] [--steps N]",
                     "Myy-Mzz moment contour at an axial force (kN, compression positive)",
                     {"FILE.sec"},
                     withMesh({{"axial", "KN", "axial force (default 1000)"},
                               {"steps", "N", "angle steps over the full circle (default 24)"},
                               kFormat,
                               kOutput}),
                     runMm});
    std::vector<OptionSpec> checkOptions = kCheckOptions;
    checkOptions.push_back(kOutput);
    registerCommand({"check", "FILE.sec [mesh options] [--loads FILE.csv] [--p-min KN] [--mx-min KNM] [--my-min KNM]",
                     "load fraction of every load combination and the critical one; prints the table as "
                     "\"Export CSV File\" writes it (kN, kNm), the critical combination and failures on stderr",
                     {"FILE.sec"}, withMesh(checkOptions), runCheck});
    registerCommand({"mphi", "FILE.sec [mesh options] [--axis x|y] [--negative] [--axial KN] [--max-strain E] "
                             "[--steps N]",
                     "moment-curvature curve (kNm, 1/m) at a fixed axial force",
                     {"FILE.sec"},
                     withMesh({{"axis", "x|y", "bend about the X axis (moment Mxx, default) or the Y axis"},
                               {"negative", "", "negative moment"},
                               {"axial", "KN", "axial force, compression positive (default 1000)"},
                               {"max-strain", "E", "largest compressive strain of the last step (default 0.0035)"},
                               {"steps", "N", "number of steps (default 20)"},
                               kFormat,
                               kOutput}),
                     runMphi});
    registerCommand({"pmm", "FILE.sec [mesh options] [--steps N]",
                     "P-M-M surface: the points of the P-M curves at 0, 30, ... 150 degrees (P, MX, MY)",
                     {"FILE.sec"},
                     withMesh({{"steps", "N", "axial-force steps per side (default 30)"}, kOutput}), runPmm});
    std::vector<OptionSpec> reportOptions = {
        {"kind", "summary|data|pm",
         "summary: section summary; data: section data block (checks the load combinations first when there "
         "are any); pm: P-M tables at 0, 90 and --angle degrees and the Myy-Mzz table at --axial"},
        {"angle", "DEG", "moment angle of the third P-M table (default 45)"},
        {"axial", "KN", "axial force of the Myy-Mzz table (default 1000)"},
        {"pm-steps", "N", "P-M axial-force steps per side (default 30)"},
        {"mm-steps", "N", "Myy-Mzz angle steps (default 24)"},
    };
    reportOptions.insert(reportOptions.end(), kCheckOptions.begin(), kCheckOptions.end());
    reportOptions.push_back(kOutput);
    registerCommand({"report", "FILE.sec [mesh options] [--kind summary|data|pm] [options]",
                     "text reports of the section and its analyses", {"FILE.sec"}, withMesh(reportOptions),
                     runReport});
    return true;
}();

}  // namespace

}  // namespace velt::cli
