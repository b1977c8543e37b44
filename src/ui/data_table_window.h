#pragma once
// "Export Data": the section model and the curves as tables. An entry of the
// tree shows its table in the grid; a table is saved as CSV, or one or all
// of them as a spreadsheet workbook. The curve tables are computed on the
// worker into results of the window's own, at the analysis window's "Moment
// Angle" and "Axial Force (kN)" boxes; the analysis window keeps its curves.

#include <optional>

#include "report/data_tables.h"
#include "report/xlsx_workbook.h"
#include "ui/analysis_window.h"

class QLabel;
class QTableView;
class QTreeWidget;

namespace velt {

class DataTableModel;
class PmWindow;

class DataTableWindow : public AnalysisWindow {
    Q_OBJECT
public:
    DataTableWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, PmWindow& pmWindow,
                    QWidget* parent);
    // The grid's model reads the table this window holds: it is taken from
    // the grid before the table goes, as hiding the grid on the way out
    // still asks it for rows.
    ~DataTableWindow() override;

    // The commands.
    // Selects the tree entry of absolute index `entry` and shows its table
    // (TreeView1Click).
    void selectEntry(int entry);
    // "Show Table": the table of the selected entry, after clearing the grid.
    void showTable();
    void exportCsv();
    void exportSelectedTable();
    void exportAllTables();

    // The table the grid shows, and the entry it belongs to (none while the
    // grid is cleared).
    const DataTable& shownTable() const { return shown_; }
    std::optional<int> shownEntry() const { return shownEntry_; }
    // The selected entry's absolute index, or none.
    std::optional<int> selectedEntry() const;

protected:
    void showCurrency() override;

private:
    // The boxes of the analysis window as numbers; false after saying which
    // box is not a number.
    bool readBoxes(double& angle, double& axial);
    void setTable(DataTable table, std::optional<int> entry);
    void clearTable();
    // Writes `sheets` to a workbook the user names, then offers to open it.
    void writeWorkbookFile(const std::vector<WorkbookSheet>& sheets, const QString& path);
    QString askWorkbookPath(const QString& name);

    PmWindow& pmWindow_;
    QTreeWidget* tree_;  // TreeView1
    QLabel* heading_;  // Label2
    QTableView* grid_;  // StringGrid1
    DataTableModel* model_;
    QLabel* stale_;
    DataTable shown_;
    std::optional<int> shownEntry_;
    MeshSource shownSource_ = 0;  // of a curve table's run
};

}  // namespace velt
