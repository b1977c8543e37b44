// The tables of the "Export Data" window: headings, rows and formats, the CSV
// lines, which curves a choice of tables needs, and the workbook as a
// spreadsheet reader sees it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/errors.h"
#include "report/data_tables.h"
#include "model/mesh_source.h"
#include "report/xlsx_workbook.h"

namespace velt {
namespace {

// Checks the export tables in three forms: the cells and numbers a table holds, the CSV lines made
// from it, and the xlsx workbook written from it. Several tests share one small section whose odd
// coordinates make rounding show, and the analysis results are filled in by hand, so no curve is
// solved here. The workbook tests write into the system's temporary directory; one of them reads
// its file back through a Python script and compares the script's whole output.
SectionModel tableModel()
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(4);
    m.CONC_POLY.PT[0] = {0, 0};
    m.CONC_POLY.PT[1] = {400, 0};
    m.CONC_POLY.PT[2] = {400, 600.0004};
    m.CONC_POLY.PT[3] = {0, 600};
    TPOLYSHAPE plate;
    plate.setNPoint(2);
    plate.PT[0] = {1, 2};
    plate.PT[1] = {3, 4.25};
    m.STEEL_POLY.append(plate);
    m.STEEL_POLY.append(plate);
    m.BARS.append(TBAR{50, 50, 20});
    m.BARS.append(TBAR{350, -50.5, 25.126});
    TFIB f;
    f.X = -12.5;
    f.Y = 7.25;
    f.AREA = 1234.567;
    f.TY = FIB_REBAR;
    f.MAT = 2;
    m.FIBS.append(f);
    m.FORCES.append(TFORCE{-2000, 150, -30.0004, "COMB1", 0.87654});
    return m;
}

// Keeps the shown text alone, so a whole row can be compared with a list of strings. The numeric
// value and decimals of a cell are lost here and need checks of their own.
std::vector<std::string> texts(const std::vector<TableCell>& row)
{
    std::vector<std::string> out;
    for (const TableCell& c : row)
        out.push_back(c.text);
    return out;
}

TEST(DataTables, ModelTablesHeadingsAndRows)
{
    const SectionModel m = tableModel();
    using S = std::vector<std::string>;
    const struct {
        TableKind kind;
        // Counts the heading too: four outline points make 5 rows, and two steel plates of two
        // points each also make 5.
        int rows;
        S heading;
        // Index into the table's rows, where 0 is the heading. Outline points are numbered from 0
        // and bars from 1, so row 3 of the outline is point "2" while row 2 of the bars is bar
        // "2". Steel points start again at 0 in each plate, which makes row 4 plate 2, point 1.
        int row;
        S cells;
    } cases[] = {
        {TableKind::ConcreteSection, 5, {"NUM", "X [mm]", "Y [mm]"}, 3, {"2", "400.000", "600.000"}},
        {TableKind::SteelSection, 5, {"SEC", "NUM", "X [mm]", "Y [mm]"}, 4, {"2", "1", "3.000", "4.250"}},
        {TableKind::Rebars, 3, {"NUM", "X [mm]", "Y [mm]", "Dia [mm]"}, 2, {"2", "350.000", "-50.500", "25.13"}},
        {TableKind::Fibers,
         2,
         {"NUM", "X [mm]", "Y [mm]", "Area [mm2]", "Type", "Mat"},
         1,
         {"1", "-12.500", "7.250", "1234.57", "3", "2"}},
        {TableKind::ConcreteMaterial,
         18,
         {"NUM", "Name", "Ec [MPa]", "fc [MPa]", "eps_0", "eps_cu"},
         1,
         {"1", "C20", "15844", "8.93", "0.00113", "0.00350"}},
        {TableKind::SteelMaterial, 6, {"NUM", "Name", "Es [MPa]", "fy [MPa]"}, 5, {"5", "STEEL5", "200000", "460.0"}},
        {TableKind::Loading,
         2,
         {"NUM", "LoadComb", "P [kN]", "Mx [kNm]", "My [kNm]", "LoadFraction", "SolvedWithMinimums(P;Mx;My) [kN;kNm]"},
         1,
         {"1", "COMB1", "-2000.000", "150.000", "-30.000", "0.877", ""}},
    };
    for (const auto& c : cases) {
        const DataTable t = modelTable(m, c.kind);
        // An assertion that ends the test, because a table that is too short would make the index
        // c.row below run past its end.
        ASSERT_EQ(t.rowCount(), c.rows) << c.heading.back();
        EXPECT_EQ(texts(t.rows[0]), c.heading);
        EXPECT_EQ(texts(t.rows[static_cast<std::size_t>(c.row)]), c.cells) << c.heading.back();
        for (const auto& row : t.rows)
            EXPECT_EQ(row.size(), c.heading.size());
    }

    // Numbers carry their value and the decimals they are shown with; names
    // and headings are text.
    const DataTable conc = modelTable(m, TableKind::ConcreteMaterial);
    EXPECT_FALSE(conc.rows[0][2].number);
    EXPECT_FALSE(conc.rows[1][1].number);
    EXPECT_TRUE(conc.rows[1][2].number);
    // The cell keeps the full modulus although its text is the rounded "15844"; the decimals only
    // say how to show it.
    EXPECT_EQ(conc.rows[1][2].value, m.CONC_MAT[1].EC);
    EXPECT_EQ(conc.rows[1][2].decimals, 0);
    EXPECT_EQ(conc.rows[1][4].decimals, 5);
    EXPECT_EQ(conc.rows[1][0].value, 1);

    // A model without bars: the heading alone.
    SectionModel empty = FormCreate();
    EXPECT_EQ(modelTable(empty, TableKind::Rebars).rowCount(), 1);
}

// With the results of a check, the combinations' table adds the service
// checks at each one's own load, while they belong to it.
TEST(DataTables, LoadingTableWithTheServiceChecks)
{
    SectionModel m = tableModel();
    m.FORCES.append(TFORCE{-9000, 0, 0, "HIGH", 0.5});
    m.FORCES.append(TFORCE{-100, 0, 0, "EDITED", 9});
    AnalysisResults r;
    // Ties the made-up results to this model as it stands, so that the differing force of the
    // third combination is the only reason for a row to lose its checks.
    r.CRIT_SOURCE = meshSourceOf(m);
    // Combinations count from 1, so entry 0 is a filler. The third entry holds P = -200 while the
    // model's combination now has -100.
    r.CHECK_FORCE = {{}, vec3(-2000, 150, -30.0004), vec3(-9000, 0, 0), vec3(-200, 0, 0)};
    r.CHECK_SERVICE.resize(4);
    r.CHECK_SERVICE[1].outcome = CombinationService::Outcome::Carried;
    // The ratio shown is stress over limit: 9 / 12 = 0.750 for concrete and 320 / 400 = 0.800 for
    // the bars. The steel check is left unset and shows as "-".
    r.CHECK_SERVICE[1].check.concrete = {1, 9, 12};
    r.CHECK_SERVICE[1].check.rebar = {1, 320, 400};
    r.CHECK_SERVICE[2].outcome = CombinationService::Outcome::BeyondCapacity;
    // A copy of a carried result, so that row 3 would show numbers if the forces were not
    // compared.
    r.CHECK_SERVICE[3] = r.CHECK_SERVICE[1];
    const DataTable t = modelTable(m, TableKind::Loading, &r);
    ASSERT_EQ(t.rowCount(), 4);
    using S = std::vector<std::string>;
    // Skips the seven columns the table has without results and returns the four added ones.
    auto service = [&](int row) {
        const S all = texts(t.rows[static_cast<std::size_t>(row)]);
        return S(all.begin() + 7, all.end());
    };
    EXPECT_EQ(service(0), (S{"ConcreteStressRatio", "SteelStressRatio", "BarStressRatio", "Cracked"}));
    EXPECT_EQ(service(1), (S{"0.750", "-", "0.800", "no"}));
    EXPECT_EQ(t.rows[1][7].value, 0.75);
    EXPECT_EQ(service(2), S(4, "beyond capacity"));
    // Checked at other forces: no checks of its own.
    EXPECT_EQ(service(3), S(4, ""));
}

TEST(DataTables, CurveTablesListEveryPointAndMarkThoseNotComputed)
{
    AnalysisResults r;
    // 30 steps give 2 * 30 + 2 = 62 points. They count from 1, so the arrays need 63 entries, and
    // entry 0 never reaches the table: one heading and 62 points make 63 rows.
    const int n = 2 * 30 + 2;
    r.PM_P.assign(n + 1, 0);
    r.PM_M.assign(n + 1, 0);
    r.PM_OK.assign(n + 1, 1);
    r.PM_P[62] = -502.6514;
    r.PM_M[62] = 1.2716;
    // A point flagged 0 keeps its row and number, but its cells become "-" as text, so the zeros
    // stored for it can't be taken for results.
    r.PM_OK[5] = 0;
    const DataTable pm = pmCurveTable(r);
    ASSERT_EQ(pm.rowCount(), 63);
    EXPECT_EQ(texts(pm.rows[0]), (std::vector<std::string>{"NUM", "Axial(P) [kN]", "Moment(M) [kNm]"}));
    EXPECT_EQ(texts(pm.rows[62]), (std::vector<std::string>{"62", "-502.651", "1.272"}));
    EXPECT_EQ(texts(pm.rows[5]), (std::vector<std::string>{"5", "-", "-"}));
    EXPECT_FALSE(pm.rows[5][1].number);

    // The moment contour counts from 0, unlike the P-M curve: 25 entries give 26 rows, and row 1
    // carries number "0". With MM_OK left empty the points are shown as computed.
    r.MM_MX.assign(25, 0);
    r.MM_MY.assign(25, 0);
    r.MM_MY[0] = r.MM_MY[24] = 310.5;
    const DataTable mm = mmCurveTable(r);
    ASSERT_EQ(mm.rowCount(), 26);
    EXPECT_EQ(texts(mm.rows[0]), (std::vector<std::string>{"NUM", "Moment(Mx) [kNm]", "Moment(My) [kNm]"}));
    EXPECT_EQ(texts(mm.rows[1]), (std::vector<std::string>{"0", "0.000", "310.500"}));
    EXPECT_EQ(texts(mm.rows[25]), (std::vector<std::string>{"24", "0.000", "310.500"}));
}

TEST(DataTables, CsvLinesEndWithACommaHeadingIncluded)
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(4);
    m.CONC_POLY.PT[1] = {400, 0};
    m.CONC_POLY.PT[2] = {400, 600};
    m.CONC_POLY.PT[3] = {0, 600};
    const std::vector<std::string> expected = {"NUM,X [mm],Y [mm],", "0,0.000,0.000,", "1,400.000,0.000,",
                                               "2,400.000,600.000,", "3,0.000,600.000,"};
    EXPECT_EQ(tableCsvLines(modelTable(m, TableKind::ConcreteSection)), expected);
    // The cleared table is a single row of three cells, each one blank character, and goes through
    // the same comma rule.
    EXPECT_EQ(tableCsvLines(clearedTable()), (std::vector<std::string>{" , , ,"}));
}

TEST(DataTables, EntriesSheetsAndTheCurvesTheyNeed)
{
    // Entries 5 and 9 are not in the list. Choosing 9 by itself gives the cleared table, as the
    // last check of this test shows.
    EXPECT_EQ(allTablesSheetOrder(), (std::vector<int>{13, 12, 11, 10, 8, 7, 6, 4, 3, 2, 1}));
    EXPECT_EQ(tableEntryOfSheet("mesh_information"), 4);
    EXPECT_EQ(tableEntryOfSheet("Mehs_Information"), 4);  // its earlier name
    EXPECT_EQ(tableEntryOfSheet("Loading"), 8);
    EXPECT_FALSE(tableEntryOfSheet("Material"));  // a group has no sheet

    // Only the curves of the chosen tables, P-M curves in the order Mx (90°),
    // My (0°), typed angle; each table takes its own.
    const std::vector<int> entries = {13, 12, 3, 10};
    const ReportCurveRequest request = tableCurveRequest(entries, 45, 800);
    // Entry 12 stands before 10 in the choice, yet 90 comes before the typed 45: the request has
    // its own fixed order. Entry 11 is not chosen, so 0 is absent.
    EXPECT_EQ(request.pmAngles, (std::vector<double>{90, 45}));
    EXPECT_EQ(tableCurveRequest({11}, 45, 800).pmAngles, std::vector<double>{0});
    ASSERT_TRUE(request.mmAxial);
    EXPECT_EQ(*request.mmAxial, 800);
    EXPECT_FALSE(tableCurveRequest({1, 9}, 45, 800).mmAxial);

    ReportCurves curves;
    // The two values tell the curves apart. They are stored in the order of the request, so 111
    // belongs to 90° and 222 to the typed 45°, whatever the order of the entries.
    for (const double p : {111.0, 222.0}) {
        AnalysisResults& r = curves.pm.emplace_back();
        r.PM_P = {0, p, p};
        r.PM_M = {0, 1, 1};
    }
    curves.mm.MM_MX = {5};
    curves.mm.MM_MY = {6};
    const std::vector<DataTable> tables = entryTables(entries, tableModel(), curves);
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0].rows[1][1].text, "5.000");
    EXPECT_EQ(tables[1].rows[1][1].text, "222.000");  // P_Ma_Curve: the second curve computed
    EXPECT_EQ(tables[2].rows[0][3].text, "Dia [mm]");
    EXPECT_EQ(tables[3].rows[1][1].text, "111.000");
    EXPECT_EQ(texts(entryTables({9}, tableModel(), curves)[0].rows[0]), texts(clearedTable().rows[0]));
}

// The system's Python, which the Debian python3-openpyxl package serves.
std::string python() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a Python script on `path`; its standard output, or nothing when the
// script could not run.
std::optional<std::string> runPython(const std::string& script, const std::string& path)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velt_read_workbook.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(file) << script;
    const std::string command = python() + " " + file.string() + " '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buf[4096];
    // Appends exactly the n bytes read, as the buffer has no terminating zero; a read of 0 ends
    // the loop.
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    // Waits for the script to end. An exception in Python gives a nonzero status, which becomes an
    // empty result here.
    if (pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

bool hasOpenpyxl() { return std::system((python() + " -c 'import openpyxl' > /dev/null 2>&1").c_str()) == 0; }

TEST(Workbook, RoundingNoiseIsWrittenAsZero)
{
    // A P-M curve's column holding 1000 and 7.45e-15: the noise is 0 as in
    // the grid, a small value of a column of small values is kept.
    AnalysisResults r;
    r.PM_P = {0, 1000, 7.45e-15, -1e-7};
    r.PM_M = {0, 2e-12, 3e-12, 1e-12};
    const DataTable t = pmCurveTable(r);
    const std::vector<double> largest = columnLargest(t);
    ASSERT_GE(largest.size(), 3u);
    EXPECT_EQ(largest[0], 3.0);  // the point numbers
    EXPECT_EQ(largest[1], 1000.0);
    // The cut-off is relative to the column's largest magnitude. Against 1000, -1e-7 is a share of
    // 1e-10 and becomes 0, while 2e-6 is a share of 2e-9 and stays.
    EXPECT_EQ(workbookNumber(7.45e-15, largest[1]), 0.0);
    EXPECT_EQ(workbookNumber(-1e-7, largest[1]), 0.0);
    EXPECT_EQ(workbookNumber(2e-6, largest[1]), 2e-6);
    EXPECT_EQ(workbookNumber(2e-12, 3e-12), 2e-12);
    // A largest value of 0 gives no scale to measure against, so the number is passed through
    // unchanged.
    EXPECT_EQ(workbookNumber(0.5, 0), 0.5);
    EXPECT_EQ(workbookNumber(0, 0), 0.0);
}

TEST(Workbook, ASpreadsheetReaderFindsTheSheetsInOrderAndNumbersAsNumbers)
{
    if (!hasOpenpyxl()) {
        // Without the Python package the test fails on a CI machine, where a skip could go
        // unnoticed, and is only skipped elsewhere.
        if (std::getenv("CI"))
            FAIL() << "python3-openpyxl is missing: scripts/deps installs it";
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    const SectionModel m = tableModel();
    AnalysisResults r;
    r.PM_P = {0, -502.6514, 100};
    r.PM_M = {0, 1.2716, 150.5};
    r.PM_OK = {1, 1, 0};
    std::vector<WorkbookSheet> sheets;
    for (const int e : allTablesSheetOrder()) {
        const TableEntry& entry = TABLE_ENTRIES[static_cast<std::size_t>(e)];
        // Every curve sheet gets the same P-M table, the Mx-My sheet included; only the sheet
        // names and two cells of P_Mx_Curve are looked at.
        sheets.push_back({entry.sheet, isCurveTable(entry.kind) ? pmCurveTable(r) : modelTable(m, entry.kind)});
    }
    const std::string path = (std::filesystem::temp_directory_path() / "velt_tables_test.xlsx").string();
    // Removes what an earlier run may have left, so the file read below can only come from this
    // write.
    std::filesystem::remove(path);
    writeWorkbook(path, sheets);
    EXPECT_FALSE(std::filesystem::exists(path + ".part~"));

    // For each cell the script prints value, Python type, number format and whether it is bold.
    // Floats are printed with ten significant digits and anything else through repr, hence the
    // quotes around text in the expected output. The last line gives the frozen pane, where A2
    // means that the heading row stays in view.
    const std::optional<std::string> out = runPython(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(",".join(wb.sheetnames))
def cell(sheet, ref):
    c = wb[sheet][ref]
    v = "%.10g" % c.value if isinstance(c.value, float) else repr(c.value)
    print(sheet, ref, v, type(c.value).__name__, c.number_format, c.font.b)
cell("Concrete_Material", "A1")
cell("Concrete_Material", "C2")
cell("Concrete_Material", "E2")
cell("Concrete_Material", "B2")
cell("Loading", "F2")
cell("P_Mx_Curve", "B2")
cell("P_Mx_Curve", "B3")
print(wb["Loading"].freeze_panes, wb["Rebars_Information"].column_dimensions["B"].width > 8)
)",
                                                     path);
    ASSERT_TRUE(out) << "the workbook could not be read";
    // Ten digits tell a stored number from its three-decimal text.
    auto repr = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", v);
        return std::string(buf);
    };
    const std::string expected =
        "Mx_My_Curve,P_Ma_Curve,P_My_Curve,P_Mx_Curve,Loading,Steel_Material,Concrete_Material,Mesh_Information,"
        "Rebars_Information,Steel_Section,Concrete_Section\n"
        "Concrete_Material A1 'NUM' str General True\n"
        "Concrete_Material C2 " +
        repr(m.CONC_MAT[1].EC) +
        " float 0 False\n"
        "Concrete_Material E2 " +
        repr(m.CONC_MAT[1].EPS_0) +
        " float 0.00000 False\n"
        "Concrete_Material B2 'C20' str General False\n"
        "Loading F2 0.87654 float 0.000 False\n"
        "P_Mx_Curve B2 -502.6514 float 0.000 False\n"
        "P_Mx_Curve B3 '-' str General False\n"
        "A2 True\n";
    EXPECT_EQ(*out, expected);
    std::filesystem::remove(path);
}

TEST(Workbook, AFailedWriteLeavesThePreviousFile)
{
    const std::string dir = (std::filesystem::temp_directory_path() / "velt_no_such_dir").string();
    // Makes sure the directory is absent, so that creating a file in it has to fail.
    std::filesystem::remove_all(dir);
    EXPECT_THROW(writeWorkbook(dir + "/tables.xlsx", {{"Loading", modelTable(tableModel(), TableKind::Loading)}}),
                 FileError);
    // A name a workbook cannot hold is refused, and the earlier file stays.
    const std::string path = (std::filesystem::temp_directory_path() / "velt_kept.xlsx").string();
    std::ofstream(path) << "earlier";
    EXPECT_THROW(writeWorkbook(path, {{"a/b", clearedTable()}}), FileError);
    std::ifstream in(path);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "earlier");
    // A refused write must not leave its partial file beside the kept one either.
    EXPECT_FALSE(std::filesystem::exists(path + ".part~"));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace velt
