#pragma once
// The tables of the "Export Data" window: the section model and the curves as
// rows of cells, each cell the text the grid shows and, for a number, the
// value and the decimals it is shown with, so that a spreadsheet can store
// the number itself and show it as the grid does.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_results.h"
#include "model/section_model.h"
#include "report/report_curves.h"

namespace velt {

struct TableCell {
    std::string text;  // as the grid shows it and the CSV writes it
    bool number = false;  // `value` is the number `text` shows
    double value = 0;
    int decimals = 0;  // of `text`; 0 for whole numbers
};

// Row 0 is the heading; data rows follow. Every row has the heading's
// number of cells.
struct DataTable {
    std::vector<std::vector<TableCell>> rows;

    int rowCount() const { return static_cast<int>(rows.size()); }
    int columnCount() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
};

// What an entry of the tree shows.
enum class TableKind {
    None,  // a group entry
    ConcreteSection,
    SteelSection,
    Rebars,
    Fibers,
    ConcreteMaterial,
    SteelMaterial,
    Loading,
    PmCurveMx,  // P-M curve of Mx alone: moment angle 90°
    PmCurveMy,  // of My alone: 0°
    PmCurveAngle,  // at the analysis window's moment angle
    MmCurve,  // Mx-My curve at the analysis window's axial force
};

struct TableEntry {
    const char* text;  // the tree entry's caption
    int parent;  // index of the group entry it sits under, −1 at the top
    TableKind kind;
    const char* sheet;  // worksheet name, empty for a group entry
};

// The tree's entries by their absolute index 0 … 13.
inline constexpr int TABLE_ENTRY_COUNT = 14;
extern const std::array<TableEntry, TABLE_ENTRY_COUNT> TABLE_ENTRIES;

// The entries "Export All Tables" writes, in the order of the workbook's
// sheets from the left.
std::vector<int> allTablesSheetOrder();

// The entry whose worksheet is `sheet` (compared without regard to case), or
// nothing.
std::optional<int> tableEntryOfSheet(std::string_view sheet);

bool isCurveTable(TableKind kind);

// The grid after "Clear Table": three heading cells holding a single space.
DataTable clearedTable();

// The tables of the model: outline, steel shapes, rebars, fibers, concrete
// and steel grades, load combinations. `kind` must be one of those. With
// `results`, the load combinations' table adds the service checks the last
// check found at each one's own load (serviceOfCheck; empty cells where it
// has none).
DataTable modelTable(const SectionModel& model, TableKind kind, const AnalysisResults* results = nullptr);

// The P-M table of `results` (points 1 … 2n + 2) and the Mx-My table
// (points 0 … m). A point that could not be computed shows "-" in its value
// cells, which then hold no number.
DataTable pmCurveTable(const AnalysisResults& results);
DataTable mmCurveTable(const AnalysisResults& results);

// The curves the tables of `entries` show: the P-M curves at 90° (Mx), 0°
// (My) and `angle`, in that order, for those of them among the entries, and
// the contour at `axial` when it is among them.
ReportCurveRequest tableCurveRequest(const std::vector<int>& entries, double angle, double axial);

// The table of each entry (a group entry gives the cleared grid), from the
// model and from the curves computed for tableCurveRequest(entries, …).
std::vector<DataTable> entryTables(const std::vector<int>& entries, const SectionModel& model,
                                   const ReportCurves& curves, const AnalysisResults* results = nullptr);

// "Export CSV File": every row, heading included, as each cell's text
// followed by a comma.
std::vector<std::string> tableCsvLines(const DataTable& table);

// The largest absolute number of each column's data rows (0 for a column
// without numbers), and a number as a workbook stores it: 0 where it lies
// within 1e-9 of its column's largest, so that rounding noise (7.45e-15
// beside 1000) is what the grid shows, 0.000.
std::vector<double> columnLargest(const DataTable& table);
double workbookNumber(double value, double columnLargest);

}  // namespace velt
