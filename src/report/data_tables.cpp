/*
 * Turns the section model and the analysis results into tables of cells, and those into CSV lines
 * or values for a workbook. TABLE_ENTRIES ties each table to a list position and a sheet name, and
 * callers pass those positions around as entries. For curve tables the order matters:
 * tableCurveRequest first says which curves are needed, and entryTables then finds each curve by
 * its place in that request, so both must get the same entries. Tables that need no curve are read
 * directly from the model.
 */
#include "report/data_tables.h"

#include <algorithm>
#include <cmath>
#include <cctype>

#include "analysis/load_check.h"
#include "io/force_csv.h"
#include "model/number_text.h"
#include "report/text_reports.h"

namespace velt {

// The second field is the position of the parent entry in this same array, or -1 at the top level:
// "Rebars Properties" names 0, "Steel" 5, "Mx-My Curve" 9. Inserting or moving a row therefore
// means adjusting these numbers. Rows of kind None are headings without a sheet; "Loading" is at
// the top level yet has a table of its own.
const std::array<TableEntry, TABLE_ENTRY_COUNT> TABLE_ENTRIES = {{
    {"Section Model", -1, TableKind::None, ""},
    {"Concrete Section Information", 0, TableKind::ConcreteSection, "Concrete_Section"},
    {"Steel Section Information", 0, TableKind::SteelSection, "Steel_Section"},
    {"Rebars Properties", 0, TableKind::Rebars, "Rebars_Information"},
    {"Mesh Information", 0, TableKind::Fibers, "Mesh_Information"},
    {"Material", -1, TableKind::None, ""},
    {"Concrete", 5, TableKind::ConcreteMaterial, "Concrete_Material"},
    {"Steel", 5, TableKind::SteelMaterial, "Steel_Material"},
    {"Loading", -1, TableKind::Loading, "Loading"},
    {"Analysis Result", -1, TableKind::None, ""},
    {"P-Mx Curve", 9, TableKind::PmCurveMx, "P_Mx_Curve"},
    {"P-My Curve", 9, TableKind::PmCurveMy, "P_My_Curve"},
    {"P-M(ang)Curve", 9, TableKind::PmCurveAngle, "P_Ma_Curve"},
    {"Mx-My Curve", 9, TableKind::MmCurve, "Mx_My_Curve"},
}};

std::vector<int> allTablesSheetOrder()
{
    // Each sheet is added in front of the one before, so the last table's
    // sheet comes first.
    std::vector<int> order;
    // Headings are skipped, so the order runs 13, 12, 11, 10, 8, 7, 6, 4, 3, 2, 1.
    for (int i = TABLE_ENTRY_COUNT - 1; i >= 0; --i)
        if (TABLE_ENTRIES[static_cast<std::size_t>(i)].kind != TableKind::None)
            order.push_back(i);
    return order;
}

std::optional<int> tableEntryOfSheet(std::string_view sheet)
{
    auto lower = [](std::string_view s) {
        std::string out(s);
        // The lambda takes an unsigned char because tolower is undefined for negative values,
        // which a plain char can hold for non-ASCII text.
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    for (int i = 0; i < TABLE_ENTRY_COUNT; ++i) {
        const TableEntry& e = TABLE_ENTRIES[static_cast<std::size_t>(i)];
        // Headings are passed over, so their empty sheet names cannot match an empty argument.
        if (e.kind != TableKind::None && lower(e.sheet) == lower(sheet))
            return i;
    }
    // The sheet's earlier, misspelt name still finds it in scripts written
    // for it.
    if (lower(sheet) == "mehs_information")
        return tableEntryOfSheet("Mesh_Information");
    return std::nullopt;
}

bool isCurveTable(TableKind kind)
{
    return kind == TableKind::PmCurveMx || kind == TableKind::PmCurveMy || kind == TableKind::PmCurveAngle ||
           kind == TableKind::MmCurve;
}

namespace {

TableCell text(std::string s) { return {std::move(s), false, 0, 0}; }
TableCell whole(long long v) { return {Format("%D", {v}), true, static_cast<double>(v), 0}; }
// The text is rounded to the given decimals but the cell keeps the full value: 1.23456 with 3
// decimals reads 1.235 and still carries 1.23456.
TableCell fixed(double v, int decimals)
{
    return {Format("%0." + std::to_string(decimals) + "F", {v}), true, v, decimals};
}

std::vector<TableCell> heading(std::initializer_list<const char*> names)
{
    std::vector<TableCell> row;
    for (const char* n : names)
        row.push_back(text(n));
    return row;
}

void addVertices(DataTable& t, const TPOLYSHAPE& poly, std::optional<int> shape)
{
    // Bounded by the stored points as well as NPOINT, so a count larger than the array lists only
    // the points that exist. Vertices are numbered from 0, unlike bars and fibers, which start at
    // 1.
    for (int k = 0; k < poly.NPOINT && static_cast<std::size_t>(k) < poly.PT.size(); ++k) {
        const TPOS& p = poly.PT[static_cast<std::size_t>(k)];
        std::vector<TableCell> row;
        if (shape)
            row.push_back(whole(*shape));
        row.insert(row.end(), {whole(k), fixed(p.X, 3), fixed(p.Y, 3)});
        t.rows.push_back(std::move(row));
    }
}

// A curve point: its number, then its two values, or "-" where the solver
// found no result.
void addPoint(DataTable& t, int number, bool ok, double a, double b)
{
    t.rows.push_back({whole(number), ok ? fixed(a, 3) : text("-"), ok ? fixed(b, 3) : text("-")});
}

}  // namespace

// One row of three blank cells, standing in where there is no table to show: modelTable returns it
// for headings and curve kinds, entryTables for a curve that was not delivered.
DataTable clearedTable() { return DataTable{{{text(" "), text(" "), text(" ")}}}; }

DataTable modelTable(const SectionModel& m, TableKind kind, const AnalysisResults* results)
{
    DataTable t;
    switch (kind) {
    case TableKind::ConcreteSection:
        t.rows.push_back(heading({"NUM", "X [mm]", "Y [mm]"}));
        addVertices(t, m.CONC_POLY, std::nullopt);
        break;
    case TableKind::SteelSection:
        t.rows.push_back(heading({"SEC", "NUM", "X [mm]", "Y [mm]"}));
        for (int j = 1; j <= m.NSTEELPOLY(); ++j)
            addVertices(t, m.STEEL_POLY[j], j);
        break;
    case TableKind::Rebars:
        t.rows.push_back(heading({"NUM", "X [mm]", "Y [mm]", "Dia [mm]"}));
        for (int i = 1; i <= m.NBAR(); ++i) {
            const TBAR& b = m.BARS[i];
            t.rows.push_back({whole(i), fixed(b.X, 3), fixed(b.Y, 3), fixed(b.DB, 2)});
        }
        break;
    case TableKind::Fibers:
        t.rows.push_back(heading({"NUM", "X [mm]", "Y [mm]", "Area [mm2]", "Type", "Mat"}));
        for (int i = 1; i <= m.NFIB(); ++i) {
            const TFIB& f = m.FIBS[i];
            t.rows.push_back({whole(i), fixed(f.X, 3), fixed(f.Y, 3), fixed(f.AREA, 2), whole(f.TY), whole(f.MAT)});
        }
        break;
    case TableKind::ConcreteMaterial:
        t.rows.push_back(heading({"NUM", "Name", "Ec [MPa]", "fc [MPa]", "eps_0", "eps_cu"}));
        for (int i = 1; i <= m.NCONCMAT(); ++i) {
            const TMAT& c = m.CONC_MAT[i];
            t.rows.push_back(
                {whole(i), text(c.NAME), fixed(c.EC, 0), fixed(c.FC, 2), fixed(c.EPS_0, 5), fixed(c.EPS_CU, 5)});
        }
        break;
    case TableKind::SteelMaterial:
        t.rows.push_back(heading({"NUM", "Name", "Es [MPa]", "fy [MPa]"}));
        for (int i = 1; i <= m.NSTEELMAT(); ++i) {
            const TMAT& s = m.STEEL_MAT[i];
            t.rows.push_back({whole(i), text(s.NAME), fixed(s.ES, 0), fixed(s.FY, 1)});
        }
        break;
    case TableKind::Loading:
        t.rows.push_back(heading({"NUM", "LoadComb", "P [kN]", "Mx [kNm]", "My [kNm]", "LoadFraction",
                                  "SolvedWithMinimums(P;Mx;My) [kN;kNm]"}));
        // The same test on results decides the heading here and the cells of each row below. The
        // two must agree, or the rows would no longer line up: 7 columns without results, 11 with
        // them.
        if (results)
            for (const char* h : {"ConcreteStressRatio", "SteelStressRatio", "BarStressRatio", "Cracked"})
                t.rows.back().push_back(text(h));
        for (int i = 1; i <= m.NFORCE(); ++i) {
            const TFORCE& f = m.FORCES[i];
            // A combination the check could not solve shows no number.
            t.rows.push_back({whole(i), text(f.COMB_NAME), fixed(f.P, 3), fixed(f.MX, 3), fixed(f.MY, 3),
                              f.CHECK_ERROR.empty() ? fixed(f.LOAD_FRACTION, 3) : text(FAILED_CHECK_CELL),
                              text(solvedForcesText(f))});
            if (!results)
                continue;
            // The service checks at the combination's own load: a ratio per
            // kind ("-" without fibers of it), or why there is none.
            std::vector<TableCell> service(4, text(""));
            // Without a service result for this combination the four cells stay empty, which keeps
            // the row at full width.
            if (const CombinationService* c = serviceOfCheck(m, *results, i)) {
                auto ratio = [](const StressCheck& k) { return k.fiber == 0 ? text("-") : fixed(k.ratio(), 3); };
                if (c->outcome == CombinationService::Outcome::Carried)
                    service = {ratio(c->check.concrete), ratio(c->check.steel), ratio(c->check.rebar),
                               text(c->check.cracked ? "yes" : "no")};
                else
                    service.assign(4, text(c->outcome == CombinationService::Outcome::BeyondCapacity ? "beyond capacity"
                                                                                                     : "no state"));
            }
            t.rows.back().insert(t.rows.back().end(), service.begin(), service.end());
        }
        break;
    default:
        return clearedTable();
    }
    return t;
}

DataTable pmCurveTable(const AnalysisResults& r)
{
    DataTable t;
    t.rows.push_back(heading({"NUM", "Axial(P) [kN]", "Moment(M) [kNm]"}));
    for (int i = 1; i <= r.pmPointCount(); ++i)
        addPoint(t, i, AnalysisResults::pointOk(r.PM_OK, i), r.PM_P[i], r.PM_M[i]);
    return t;
}

DataTable mmCurveTable(const AnalysisResults& r)
{
    DataTable t;
    t.rows.push_back(heading({"NUM", "Moment(Mx) [kNm]", "Moment(My) [kNm]"}));
    // Points run from 0 up to and including the last index, whereas the P-M points start at 1.
    for (int i = 0; i <= r.mmLastIndex(); ++i)
        addPoint(t, i, AnalysisResults::pointOk(r.MM_OK, i), r.MM_MX[i], r.MM_MY[i]);
    return t;
}

namespace {

// The P-M tables in the order their curves are requested.
constexpr TableKind kPmTables[] = {TableKind::PmCurveMx, TableKind::PmCurveMy, TableKind::PmCurveAngle};

bool hasKind(const std::vector<int>& entries, TableKind kind)
{
    // Positions outside TABLE_ENTRIES are ignored here; entryTables gives them a blank table.
    return std::any_of(entries.begin(), entries.end(), [&](int e) {
        return e >= 0 && e < TABLE_ENTRY_COUNT && TABLE_ENTRIES[static_cast<std::size_t>(e)].kind == kind;
    });
}

}  // namespace

ReportCurveRequest tableCurveRequest(const std::vector<int>& entries, double angle, double axial)
{
    // The moment angle of each: Mx = M·sin, My = M·cos.
    const double angles[] = {90, 0, angle};
    ReportCurveRequest request;
    // The angles follow the order of kPmTables, not that of entries, and a kind listed twice is
    // requested once. Entries 12, 10 with angle 30 give the angles 90, 30.
    for (std::size_t i = 0; i < std::size(kPmTables); ++i)
        if (hasKind(entries, kPmTables[i]))
            request.pmAngles.push_back(angles[i]);
    if (hasKind(entries, TableKind::MmCurve))
        request.mmAxial = axial;
    return request;
}

// Returns one table per entry, in the order of entries, repeated and out-of-range ones included,
// so the caller can pair them by position.
std::vector<DataTable> entryTables(const std::vector<int>& entries, const SectionModel& model,
                                   const ReportCurves& curves, const AnalysisResults* results)
{
    std::vector<DataTable> tables;
    for (const int e : entries) {
        const TableKind kind =
            e >= 0 && e < TABLE_ENTRY_COUNT ? TABLE_ENTRIES[static_cast<std::size_t>(e)].kind : TableKind::None;
        // Tested before isCurveTable, which is also true for this kind; the search below covers
        // only the P-M kinds.
        if (kind == TableKind::MmCurve) {
            tables.push_back(mmCurveTable(curves.mm));
        } else if (isCurveTable(kind)) {
            // The curve's index is the number of requested P-M kinds that come before this one in
            // kPmTables. For entries 12, 10 the table of entry 12 skips P-Mx (counted) and P-My
            // (not requested) and takes curves.pm[1].
            std::size_t index = 0;
            for (const TableKind k : kPmTables) {
                if (k == kind)
                    break;
                index += hasKind(entries, k) ? 1 : 0;
            }
            tables.push_back(index < curves.pm.size() ? pmCurveTable(curves.pm[index]) : clearedTable());
        } else {
            tables.push_back(modelTable(model, kind, results));
        }
    }
    return tables;
}

std::vector<std::string> tableCsvLines(const DataTable& table)
{
    std::vector<std::string> lines;
    lines.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        std::string line;
        // A comma follows the last cell too, so cells 1, 2, 3 give "1,2,3,".
        for (const TableCell& c : row)
            line += c.text + ",";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<double> columnLargest(const DataTable& table)
{
    std::vector<double> largest(static_cast<std::size_t>(table.columnCount()), 0.0);
    // Row 0 holds the headings. Text cells and non-finite values are left out, so a column without
    // usable numbers keeps 0.
    for (std::size_t r = 1; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.rows[r].size() && c < largest.size(); ++c) {
            const TableCell& cell = table.rows[r][c];
            if (cell.number && std::isfinite(cell.value))
                largest[c] = std::max(largest[c], std::fabs(cell.value));
        }
    return largest;
}

// Replaces rounding residue by zero, judged against the largest magnitude of its column: with 5000
// as the largest, everything up to 0.000005 in size becomes 0. When the largest is 0, only zero
// itself meets the test. A NaN fails the comparison and is returned unchanged.
double workbookNumber(double value, double columnLargest)
{
    return std::fabs(value) <= 1e-9 * columnLargest ? 0.0 : value;
}

}  // namespace velt
