// The report commands of velt-section-cli: the printed reports as PDF files,
// painted by the same page functions as the desktop program's printouts, and
// the data tables as a spreadsheet workbook or one table as CSV.

#include <QPageSize>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "analysis/mm_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/section_state.h"
#include "analysis/service_check.h"
#include "app/cli_analysis_common.h"
#include "app/cli_pictures.h"
#include "draw/report_pages.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "report/data_tables.h"
#include "report/report_curves.h"
#include "report/xlsx_workbook.h"

namespace velt::cli {

namespace {

// The words `print` takes as its first argument. A new one needs three more things in runPrint: an
// entry in `own`, because `own.at(kind)` throws for a missing key, a case in the curve request if
// it shows curves, and a branch of its own, because the last `else` treats whatever is not figure,
// loads or data as pmm.
const std::vector<std::string> kReports = {"figure", "loads", "data", "pmm"};

// The title block's cells, each in place of what the section file says.
const struct {
    // One row serves twice: the option is added to the help of `print`, and its name is what
    // runPrint looks up. A new row must also be named in `own` there, or refuseOthers turns the
    // option down.
    OptionSpec option;
    // A pointer to a member of ReportTitle, applied to the section itself, which works because
    // SectionModel derives from ReportTitle. The cell is replaced whenever the option is given, so
    // an empty text blanks it instead of keeping the file's.
    std::string ReportTitle::*field;
} kTitleOptions[] = {
    {{"project", "TEXT", "figure, loads: the project in the title block (default: the section file's)"},
     &ReportTitle::PROJECT},
    {{"prepared-by", "NAME", "figure, loads: \"Prepared by\" (\"Calc. by\") of the title block"},
     &ReportTitle::PREPARED_BY},
    {{"checked-by", "NAME", "figure, loads: \"Checked by\" of the title block"}, &ReportTitle::CHECKED_BY},
    {{"reviewed-by", "NAME", "loads: \"Reviewed by\" of the title block"}, &ReportTitle::REVIEWED_BY},
    {{"date", "TEXT", "figure, loads: the date of the title block, as typed"}, &ReportTitle::DATE},
};

// Collected from analysisOptions(), the list that the registration below appends to both commands,
// so a new mesh option is accepted here without a change.
std::set<std::string> meshOptionNames()
{
    std::set<std::string> names;
    for (const OptionSpec& o : analysisOptions())
        names.insert(o.name);
    return names;
}

// Options a report or the tables command takes besides --output and the mesh
// options; anything else is refused.
void refuseOthers(const Args& args, const std::set<std::string>& own, const std::string& what)
{
    // The registered options of `print` are the union over its reports, and this narrows them to
    // one. With `print data --angle 30`, "angle" is registered, but it is neither in the set for
    // data nor a mesh option, so the run ends as bad usage.
    const std::set<std::string> mesh = meshOptionNames();
    for (const auto& [name, values] : args.values)
        if (name != "output" && !own.count(name) && !mesh.count(name))
            throw UsageError("--" + name + " does not apply to " + what);
}

// What every report and table reads before the section is touched: the
// moment angle and axial force of its curves, the load check's minimums and
// the step counts.
struct ReportOptions {
    // In degrees.
    double angle = 45;
    // In kN, compression positive, the opposite of the load table's sign.
    double axial = 1000;
    int pmSteps = 30;
    int mmSteps = 24;
};

// The initial values of ReportOptions double as the fallbacks, so a default is changed in the
// struct, and the help texts that quote it must follow.
ReportOptions reportOptions(const Args& args)
{
    ReportOptions o;
    o.angle = args.number("angle", o.angle);
    o.axial = args.number("axial", o.axial);
    // The result is dropped here, since this call only brings the reading forward.
    // checkWithService reads the minimums again where it needs them.
    checkMinimumsOptions(args);
    o.pmSteps = stepsOption(args, "pm-steps", o.pmSteps, checkPmSteps);
    o.mmSteps = stepsOption(args, "mm-steps", o.mmSteps, checkMmSteps);
    return o;
}

// The section file loaded and meshed as the mesh options say, with the
// step counts of the options.
SectionModel reportSection(const std::string& path, const Args& args, const ReportOptions& o)
{
    SectionModel m = meshedSection(path, args);
    // Set after the section is loaded, so that the counts from the options win. This holds for the
    // defaults of 30 and 24 too: they replace whatever the model held.
    m.PM_STEPS = o.pmSteps;
    m.MM_STEPS = o.mmSteps;
    return m;
}

// Compared exactly, so "A4" in capitals is refused.
QPageSize::PageSizeId pageOption(const Args& args)
{
    const std::string page = args.get("page", "a4");
    if (page == "a4")
        return QPageSize::A4;
    if (page == "letter")
        return QPageSize::Letter;
    throw UsageError("--page must be a4 or letter, not '" + page + "'");
}

// `what` only completes the message, as in "-o OUT.pdf is required"; the suffix of the path is not
// looked at here.
std::string requiredOutput(const Args& args, const char* what)
{
    if (!args.has("output"))
        throw UsageError(std::string("-o ") + what + " is required");
    return args.get("output", "");
}

// Only `s` is lowered, so `suffix` must be passed in lower case: "T.CSV" ends with ".csv", but
// nothing ends with ".CSV".
bool endsWith(const std::string& s, const std::string& suffix)
{
    // Needed before the comparison, which walks back from both ends for the length of `suffix` and
    // would run past the start of a shorter `s`.
    if (s.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Checks the combinations as the check command does, then finds each one's
// state at its own load and its service checks with the default limits.
AnalysisResults checkWithService(SectionModel& m, const std::string& path, const Args& args)
{
    // Filled in order: the check solves the combinations in `m`, keepCheckStates takes over its
    // result, and the service checks then work on the checked model with a solver state of their
    // own.
    AnalysisResults r;
    const CheckResult check = checkCombinations(m, path, args);
    keepCheckStates(r, m, check, checkMinimumsOptions(args));
    // Copied after the check, so that the results carry the mesh source the model has at this
    // point.
    r.CRIT_SOURCE = m.MESH_SOURCE;
    SolverState st;
    analyse(path, st, [&] { r.CHECK_SERVICE = serviceOfCombinations(m, st, ServiceLimits{}); });
    return r;
}

int runPrint(const Args& args)
{
    const std::string kind = args.positional[0];
    const std::string& path = args.positional[1];
    if (std::find(kReports.begin(), kReports.end(), kind) == kReports.end())
        throw UsageError("the report must be figure, loads, data or pmm, not '" + kind + "'");
    // Which options each report takes, apart from --output and the mesh options. The help texts
    // name the reports separately, in kCommonOptions and kTitleOptions, so both places have to
    // change together.
    static const std::map<std::string, std::set<std::string>> own = {
        {"figure",
         {"axial", "loads", "min-p", "min-mx", "min-my", "pm-steps", "mm-steps", "page", "project", "prepared-by",
          "checked-by", "reviewed-by", "date", "markers"}},
        {"loads",
         {"loads", "min-p", "min-mx", "min-my", "page", "project", "prepared-by", "checked-by", "reviewed-by", "date"}},
        {"data", {"page"}},
        {"pmm", {"angle", "axial", "pm-steps", "mm-steps", "page"}},
    };
    // Comes before the readers below, which run for every kind of report. An option that the
    // report does not take has been refused by then, so its reader just gives the default.
    refuseOthers(args, own.at(kind), "print " + kind);
    // Everything typed is read before the section is touched.
    const std::string out = requiredOutput(args, "OUT.pdf");
    const QPageSize::PageSizeId page = pageOption(args);
    const ReportOptions o = reportOptions(args);
    const LoadMarkers markers = markersOption(args);

    SectionModel m = reportSection(path, args, o);
    for (const auto& t : kTitleOptions)
        if (args.has(t.option.name))
            m.*t.field = args.get(t.option.name, "");
    const MeshGrades grades = meshGrades(m, args);
    // A combination that failed is shown as failed on the pages; the status
    // tells a script.
    AnalysisResults checked;
    // The loads report is always given the service checks. The figure report needs only what the
    // check leaves in the model, so the returned result is dropped, and without combinations there
    // is nothing to check.
    if (kind == "loads")
        checked = checkWithService(m, path, args);
    else if (kind == "figure" && (args.has("loads") || m.NFORCE() > 0))
        checkCombinations(m, path, args);

    ReportCurves curves;
    SolverState st;
    // The figure report chooses its own moment angles and takes only the axial force, while pmm
    // takes both. For loads and data `curves` stays empty and no curve is solved.
    if (kind == "figure" || kind == "pmm") {
        const ReportCurveRequest request =
            kind == "figure" ? figureReportCurves(o.axial) : textReportCurves(o.angle, o.axial);
        analyse(path, st, [&] { curves = runReportCurves(m, st, request); });
    }

    // Must outlive the building and writing of the pages, which need the application for their
    // fonts. As it is declared before `report`, it is also destroyed after it.
    const PaintSession session;
    PrintedReport report;
    if (kind == "figure")
        report = figureReport(m, GEN_SECTION_DATA_TEXT(m, grades), std::move(curves), markers);
    else if (kind == "loads")
        report = loadCombinationReport(m, &checked);
    else if (kind == "data")
        report = textReport("Section Data",
                            sectionDataPages(GEN_SECTION_SUMMARY(m, grades, args.get("mesh-size", meshSizeText(m)))));
    else
        report = textReport("PMM Report", pmmTextReportPages(curves, o.angle, o.axial));
    // The footer names the section's file, as the window's reports do.
    report.source = QString::fromStdString(std::filesystem::path(path).filename().string());
    writeReportPdf(QString::fromStdString(out), report, page);
    return EXIT_DONE;
}

int runTables(const Args& args)
{
    const std::string& path = args.positional[0];
    refuseOthers(args,
                 {"table", "format", "loads", "min-p", "min-mx", "min-my", "angle", "axial", "pm-steps", "mm-steps"},
                 "tables");
    const std::string out = requiredOutput(args, "OUT.xlsx or OUT.csv");
    // The format: as --format names it, else as the file's suffix does; on
    // standard output a workbook unless --format says csv.
    std::string format = args.get("format", "");
    // The order settles precedence: a typed --format wins, then "-" means a workbook, and only
    // then does the suffix count.
    if (format.empty() && out == STANDARD_OUTPUT)
        format = "xlsx";
    // The first match fills `format`, which stops the later turns from testing. "T.CSV" gives csv,
    // whereas a typed --format has to be in lower case.
    for (const char* suffix : {"xlsx", "csv"})
        if (format.empty() && endsWith(out, std::string(".") + suffix))
            format = suffix;
    if (format.empty())
        throw UsageError("the output must be a .xlsx workbook or a .csv file (or --format names it), not '" + out +
                         "'");
    // Only a typed --format can fail here, because the steps above put in nothing but xlsx or csv.
    if (format != "xlsx" && format != "csv")
        throw UsageError("--format must be xlsx or csv, not '" + format + "'");
    const bool csv = format == "csv";
    // Indices into TABLE_ENTRIES. Their order becomes the order of the sheets in the workbook.
    std::vector<int> entries;
    if (args.has("table")) {
        const std::optional<int> entry = tableEntryOfSheet(args.get("table", ""));
        if (!entry)
            throw UsageError("no table named '" + args.get("table", "") + "'");
        entries = {*entry};
    } else if (csv) {
        // This refusal is what guarantees that a CSV run has exactly one entry, which the writing
        // at the end relies on.
        throw UsageError("a CSV file holds one table: name it with --table");
    } else {
        entries = allTablesSheetOrder();
    }
    const ReportOptions o = reportOptions(args);

    SectionModel m = reportSection(path, args, o);
    // The result is dereferenced without a test, so "Loading" has to remain a sheet name that
    // tableEntryOfSheet knows.
    const bool loading = std::find(entries.begin(), entries.end(), *tableEntryOfSheet("Loading")) != entries.end();
    AnalysisResults checked;
    // The combinations are solved only when the Loading table is among the entries. With `--table
    // Steel_Section --loads F.csv` the file is still imported into the model, but no load is
    // checked.
    if (loading && (args.has("loads") || m.NFORCE() > 0))
        checked = checkWithService(m, path, args);
    else if (args.has("loads"))
        importLoads(m, args.get("loads", ""));

    // Only the curves a table shows are computed.
    const ReportCurveRequest request = tableCurveRequest(entries, o.angle, o.axial);
    ReportCurves curves;
    SolverState st;
    // Skipped when the request holds neither a P-M angle nor an axial force for the Mx-My curve;
    // `curves` then goes on empty.
    if (!request.pmAngles.empty() || request.mmAxial)
        analyse(path, st, [&] { curves = runReportCurves(m, st, request); });
    // Must hold one table for each entry in the same order, because the loop below pairs the two
    // by index.
    std::vector<DataTable> tables = entryTables(entries, m, curves, &checked);
    std::vector<WorkbookSheet> sheets;
    for (std::size_t i = 0; i < entries.size(); ++i)
        sheets.push_back({TABLE_ENTRIES[static_cast<std::size_t>(entries[i])].sheet, std::move(tables[i])});
    // A CSV run has a single sheet, so the front one is the whole output. A CSV file has no place
    // for the sheet's name, which is left out.
    if (csv)
        writeTextLines(out, tableCsvLines(sheets.front().table));
    else
        writeWorkbook(out, sheets);
    return EXIT_DONE;
}

// The options print and tables share; `kinds` says which reports of print
// take one (empty: the tables command only).
struct SharedReportOption {
    OptionSpec option;
    // Only put before the help text of `print`. Whether a report accepts the option is decided by
    // `own` in runPrint.
    const char* kinds;
};

// Both commands append these rows in this order, so a row added here is offered by `tables` as
// well and must also be named in the set runTables passes to refuseOthers.
const SharedReportOption kCommonOptions[] = {
    {{"loads", "FORCES.csv",
      "load combinations read as Import does (default: the combinations of the section file); they are "
      "checked for their load fractions first"},
     "figure, loads"},
    {{"min-p", "KN", "least axial force of the load check (default 0: none)"}, "figure, loads"},
    {{"min-mx", "KNM", "least moment Mx of the load check (default 0: none)"}, "figure, loads"},
    {{"min-my", "KNM", "least moment My of the load check (default 0: none)"}, "figure, loads"},
    {{"axial", "KN", "axial force of the Mx-My curve, compression positive (default 1000)"}, "figure, pmm"},
    {pmStepsOption(false), "figure, pmm"},
    {mmStepsOption(false), "figure, pmm"},
};

// Runs while the program starts, as the initializer of a constant, so that the commands are known
// without a call from elsewhere. Initialization within a file follows the order of definition, so
// the option tables it reads have to stay above it.
const bool registered = [] {
    std::vector<OptionSpec> print = {
        outputOption("OUT.pdf", "the PDF file to write (required)"),
        {"angle", "DEG",
         "pmm: moment angle of the third P-M table, as typed in the window (default 45); the "
         "figure report draws its third plot at 45 degrees"},
        {"page", "a4|letter", "paper of the landscape pages (default a4)"},
        {"markers", "none|critical|all|both",
         "figure: load combinations marked on the curves (default none): the critical one in blue, all in grey, or "
         "both"},
    };
    // Works on a copy, since `tables` uses the same rows without the prefix. In `print` the help
    // of --min-p begins "figure, loads: least axial force".
    for (const SharedReportOption& o : kCommonOptions) {
        OptionSpec option = o.option;
        option.help = std::string(o.kinds) + ": " + option.help;
        print.push_back(option);
    }
    for (const auto& t : kTitleOptions)
        print.push_back(t.option);
    // Fetched once and appended to both commands, after their own options.
    const std::vector<OptionSpec> mesh = analysisOptions();
    print.insert(print.end(), mesh.begin(), mesh.end());
    registerCommand(
        {"print",
         "figure|loads|data|pmm FILE.sec -o OUT.pdf [--page a4|letter] [options] "
         "[mesh options]",
         "a printed report as a PDF: figure (\"Print PMM Report(Fig)\"), loads (the load-combination "
         "report, after a load check), data (\"Print Section Data\") or pmm (\"Print PMM Report(Txt)\"); an option "
         "names the reports that take it. Exit status 3 when a load combination of the report could not "
         "be solved (the report is written and shows it as failed)",
         {"REPORT", "FILE.sec"},
         print,
         runPrint});

    std::vector<OptionSpec> tables = {
        outputOption("OUT.xlsx|OUT.csv",
                     "a workbook of every table (or of the one named by --table), or one table as CSV (required)"),
        {"format", "xlsx|csv", "the format of the output (default: as its suffix names it; xlsx for -)"},
        {"table", "NAME",
         "the table by its sheet name: Concrete_Section, Steel_Section, Rebars_Information, Mesh_Information, "
         "Concrete_Material, Steel_Material, Loading, P_Mx_Curve, P_My_Curve, P_Ma_Curve, Mx_My_Curve"},
        {"angle", "DEG", "moment angle of P_Ma_Curve, as typed in the window (default 45)"},
    };
    // Here the help goes in as it stands, without the names of the reports.
    for (const SharedReportOption& o : kCommonOptions)
        tables.push_back(o.option);
    tables.insert(tables.end(), mesh.begin(), mesh.end());
    registerCommand({"tables",
                     "FILE.sec -o OUT.xlsx|OUT.csv [--format xlsx|csv] [--table NAME] [--loads FORCES.csv] "
                     "[mesh options]",
                     "the tables of the \"Export Data\" window: all of them as sheets of a workbook, or one as the "
                     "workbook's only sheet or as CSV as \"Export CSV File\" writes it. Exit status 3 when a load "
                     "combination of the Loading table failed (the tables are written and show it as failed)",
                     {"FILE.sec"},
                     tables,
                     runTables});
    // The value has no meaning of its own; it gives the constant something to be initialized with.
    return true;
}();

}  // namespace

}  // namespace velt::cli
