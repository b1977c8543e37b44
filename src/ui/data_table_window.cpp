/*
 * Shows one table at a time, chosen in a tree, and exports it as CSV or a workbook, or exports all
 * tables together. Tables of the model are made at once, while curve tables need an analysis run
 * whose finishing step fills the grid. The window owns the table in shown_, and the grid's model
 * only refers to it, so each replacement has to be followed by a reset. shownEntry_ and
 * shownSource_ record which entry the grid holds and which state its curves were computed for; the
 * out-of-date note is derived from them.
 */
#include "ui/data_table_window.h"

#include <QAbstractTableModel>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "io/text_file.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "report/xlsx_workbook.h"
#include "ui/moment_axes_sketch.h"
#include "ui/pm_window.h"
#include "ui/prompter.h"

namespace velt {

// The grid's cells: the table's heading row as the column headers, its
// first column shaded as the fixed one.
class DataTableModel : public QAbstractTableModel {
public:
    // Keeps a reference, not a copy: the table must outlive the use of this model, and whoever
    // changes it must call reset so that the view asks for the counts and cells again.
    DataTableModel(const DataTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Row 0 of the table is the heading, so a table of 5 rows shows 4; the maximum keeps a
        // table without rows from giving -1. A valid parent has no children, as the grid is flat.
        return parent.isValid() ? 0 : std::max(0, table_.rowCount() - 1);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : table_.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Adds 1 to skip the heading: the view's row 0 is the table's row 1.
        const TableCell& cell =
            table_.rows[static_cast<std::size_t>(index.row() + 1)][static_cast<std::size_t>(index.column())];
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(cell.text);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignVCenter | (cell.number ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::BackgroundRole:
            return index.column() == 0 ? QVariant(QPalette().button()) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= table_.columnCount())
            return {};
        return QString::fromStdString(table_.rows[0][static_cast<std::size_t>(section)].text);
    }

private:
    const DataTable& table_;
};

namespace {

// The tree items carry their index in TABLE_ENTRIES under this role, so an item can be matched to
// its table without comparing texts.
constexpr int kEntryRole = Qt::UserRole;
const char* const kCsvFilter = "CSV File (*.csv)";
const char* const kWorkbookFilter = "Excel Workbook (*.xlsx)";

// Does not check the range; the caller must pass a valid index.
QString entryText(int entry) { return QString::fromLatin1(TABLE_ENTRIES[static_cast<std::size_t>(entry)].text); }

}  // namespace

// The members, shown_ among them, are destroyed before the base class deletes the child widgets.
// Detaching the model first keeps the grid from reading a table that is already gone.
DataTableWindow::~DataTableWindow() { grid_->setModel(nullptr); }

DataTableWindow::DataTableWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, PmWindow& pmWindow,
                                 QWidget* parent)
    : AnalysisWindow(host, workspace, runner, "TForm14", "Export Data", parent), pmWindow_(pmWindow),
      shown_(clearedTable())
{
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < TABLE_ENTRY_COUNT; ++i) {
        const TableEntry& e = TABLE_ENTRIES[static_cast<std::size_t>(i)];
        // An entry's parent is looked up among the items made so far, so in TABLE_ENTRIES a parent
        // must come before its children. A negative parent makes a top-level item.
        auto* item =
            e.parent < 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(items[static_cast<std::size_t>(e.parent)]);
        item->setText(0, entryText(i));
        item->setData(0, kEntryRole, i);
        items.push_back(item);
    }
    tree_->expandAll();
    // Every entry in sight without scrolling.
    int widest = 0;
    for (const TableEntry& e : TABLE_ENTRIES)
        widest = std::max(widest, tree_->fontMetrics().horizontalAdvance(QString::fromLatin1(e.text)));
    // The width allows for two levels of indentation beside the longest text, and the height for
    // one row per entry, which needs the items to be in the tree already.
    tree_->setMinimumSize(widest + 2 * tree_->indentation() + 16,
                          TABLE_ENTRY_COUNT * tree_->sizeHintForRow(0) + 2 * tree_->frameWidth() + 4);
    auto clicked = [this](QTreeWidgetItem* item) {
        if (item)
            selectEntry(item->data(0, kEntryRole).toInt());
    };
    connect(tree_, &QTreeWidget::itemClicked, this, clicked);
    // Activation covers the keyboard as well, such as the Enter key. selectEntry changes the
    // current item from code, which emits neither of these signals, so it does not call itself
    // again.
    connect(tree_, &QTreeWidget::itemActivated, this, clicked);

    heading_ = namedLabel("Label2", "Information", this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    stale_ = staleLabel(OUT_OF_DATE_NOTE, this);

    model_ = new DataTableModel(shown_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("StringGrid1");
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->horizontalHeader()->setDefaultSectionSize(80);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Room for 6 columns of 80 and 20 rows of 18 at the default sizes set above: 504 by 360
    // pixels.
    grid_->setMinimumSize(6 * 80 + 24, 20 * 18);

    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(namedLabel("Label1", "Model Information", this));
    treeColumn->addWidget(tree_, 1);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(heading_);
    gridColumn->addWidget(stale_);
    gridColumn->addWidget(grid_, 1);
    auto* left = new QHBoxLayout;
    left->addLayout(treeColumn);
    left->addLayout(gridColumn, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(makeNamedButton("Button2", "Show Table", this, [this] { showTable(); }));
    buttons->addWidget(makeNamedButton("Button4", "Export CSV File", this, [this] { exportCsv(); }));
    buttons->addWidget(
        makeNamedButton("Button5", "Export Selected Table to Excel", this, [this] { exportSelectedTable(); }));
    QPushButton* all = makeNamedButton("Button1", "Export All Tables to Excel", this, [this] { exportAllTables(); });
    lockWhileRunning(all);
    buttons->addWidget(all);
    buttons->addStretch();
    buttons->addWidget(new MomentAxesSketch(this), 0, Qt::AlignHCenter);
    buttons->addWidget(makeNamedButton("Button3", "Close", this, [this] { close(); }));
    layOutColumns(left, inputColumn(buttons, 200, this));
}

std::optional<int> DataTableWindow::selectedEntry() const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(0, kEntryRole).toInt();
}

// Selects in the tree first, since showTable takes the entry from the tree's current item. An
// index out of range is ignored.
void DataTableWindow::selectEntry(int entry)
{
    if (entry < 0 || entry >= TABLE_ENTRY_COUNT)
        return;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, kEntryRole).toInt() == entry)
            tree_->setCurrentItem(*it);
    heading_->setText(entryText(entry));
    showTable();
}

// Callers that show a curve table must set shownSource_ beforehand, because the note is decided
// here from it. Without an entry, or for a table of the model, the note is hidden.
void DataTableWindow::setTable(DataTable table, std::optional<int> entry)
{
    shown_ = std::move(table);
    shownEntry_ = entry;
    model_->reset();
    stale_->setVisible(entry && isCurveTable(TABLE_ENTRIES[static_cast<std::size_t>(*entry)].kind) &&
                       !isCurrent(shownSource_));
}

void DataTableWindow::clearTable()
{
    shownSource_ = 0;
    setTable(clearedTable(), std::nullopt);
}

// Takes the two numbers from the boxes of the P-M window and stops at the first that does not
// convert, naming it in the message. On false the values must not be used: angle may already be
// set while axial is not.
bool DataTableWindow::readBoxes(double& angle, double& axial)
{
    const struct {
        const char* label;
        std::string text;
        double* value;
    } boxes[] = {{"Moment Angle", pmWindow_.angleText(), &angle}, {"Axial Force (kN)", pmWindow_.axialText(), &axial}};
    for (const auto& b : boxes) {
        try {
            *b.value = StrToFloat(b.text);
        } catch (const ConversionError& e) {
            showError(QString("\"%1\" of \"P-M/Mx-My Curve Analysis\": %2").arg(b.label, e.what()));
            return false;
        }
    }
    return true;
}

void DataTableWindow::showTable()
{
    // Emptying the grid first means that no early return below can leave another entry's table
    // under the new heading.
    clearTable();
    const std::optional<int> entry = selectedEntry();
    if (!entry) {
        setStatus({"Choose an entry of the tree."});
        return;
    }
    double angle = 0, axial = 0;
    if (!readBoxes(angle, axial))
        return;
    const TableKind kind = TABLE_ENTRIES[static_cast<std::size_t>(*entry)].kind;
    // Entries of this kind have no table of their own; the grid simply stays empty.
    if (kind == TableKind::None) {
        setStatus({});
        return;
    }
    if (!isCurveTable(kind)) {
        setTable(modelTable(workspace_.model, kind, &workspace_.results), entry);
        setStatus({});
        return;
    }
    // A curve table needs a run of its own, which cannot start beside another one. Tables of the
    // model have returned by now and remain available meanwhile.
    if (runner_.running()) {
        setStatus({"Not shown: an analysis is running."});
        return;
    }
    const int e = *entry;
    const ReportCurveRequest request = tableCurveRequest({e}, angle, axial);
    // Both functions of the run hold this pointer: the first fills the curves, the second reads
    // them when the run has ended.
    auto curves = std::make_shared<ReportCurves>();
    startRun([request, curves](AnalysisTask& t) { *curves = runReportCurves(t.model, t.state, request, &t.feedback); },
             [this, e, curves](AnalysisTask& t) {
                 // Another entry chosen meanwhile has its own table.
                 if (selectedEntry() != e)
                     return;
                 // Taken from the task's model, not from the workspace, because the curves belong
                 // to the state they were computed for.
                 shownSource_ = t.model.MESH_SOURCE;
                 setTable(entryTables({e}, t.model, *curves).front(), e);
                 // A moment curve reports from mm, the other curve kinds from the first of the pm
                 // results. mmLastIndex is an index, so 1 is added to get a count: a last index of
                 // 35 means 36 points.
                 const bool pm = TABLE_ENTRIES[static_cast<std::size_t>(e)].kind != TableKind::MmCurve;
                 const AnalysisResults& r = pm ? curves->pm.front() : curves->mm;
                 setStatus(
                     {pm ? notComputedText(r.PM_OK, r.pmPointCount()) : notComputedText(r.MM_OK, r.mmLastIndex() + 1)});
             });
}

// Writes whatever the grid holds at the moment. An empty path means that the file dialog was
// cancelled.
void DataTableWindow::exportCsv()
{
    const QString path = host_.prompter().saveFileName(this, "Export CSV File", kCsvFilter, QString());
    if (path.isEmpty())
        return;
    if (guarded([&] { writeTextLines(path.toStdString(), tableCsvLines(shown_)); }))
        setStatus({QString("Wrote %1.").arg(QDir::toNativeSeparators(path))});
}

QString DataTableWindow::askWorkbookPath(const QString& name)
{
    return host_.prompter().saveFileName(this, "Export to Excel", kWorkbookFilter,
                                         QDir::current().filePath(name + ".xlsx"));
}

void DataTableWindow::writeWorkbookFile(const std::vector<WorkbookSheet>& sheets, const QString& path)
{
    // On failure nothing more is said here, so neither the status nor the offer to open the file
    // refers to a workbook that was not written.
    if (!guarded([&] { writeWorkbook(path.toStdString(), sheets); }))
        return;
    const QString where = QDir::toNativeSeparators(path);
    const char* unit = sheets.size() == 1 ? "sheet" : "sheets";
    setStatus({QString("Wrote %1 (%2 %3).").arg(where).arg(sheets.size()).arg(unit)});
    if (host_.prompter().confirm(this, QString("The workbook was written to %1.\nOpen it now?").arg(where)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DataTableWindow::exportSelectedTable()
{
    const std::optional<int> entry = selectedEntry();
    if (!entry || TABLE_ENTRIES[static_cast<std::size_t>(*entry)].kind == TableKind::None) {
        showError("Choose one of the tables in the tree first.");
        return;
    }
    // The selected entry may have no table in the grid yet, for instance while its curves are
    // still being computed. Going on would store the wrong contents under this entry's sheet name.
    if (shownEntry_ != entry) {
        showError(QString("The table \"%1\" is not shown: press Show Table first.").arg(entryText(*entry)));
        return;
    }
    const char* sheet = TABLE_ENTRIES[static_cast<std::size_t>(*entry)].sheet;
    const QString path = askWorkbookPath(sheet);
    if (!path.isEmpty())
        writeWorkbookFile({{sheet, shown_}}, path);
}

void DataTableWindow::exportAllTables()
{
    double angle = 0, axial = 0;
    if (!readBoxes(angle, axial))
        return;
    if (runner_.running()) {
        showError("An analysis is running: wait for it to end, or cancel it, then export.");
        return;
    }
    // Asked before the run starts, so cancelling costs no analysis.
    const QString path = askWorkbookPath("Tables");
    if (path.isEmpty())
        return;
    const std::vector<int> entries = allTablesSheetOrder();
    const ReportCurveRequest request = tableCurveRequest(entries, angle, axial);
    auto curves = std::make_shared<ReportCurves>();
    startRun(
        [request, curves](AnalysisTask& t) { *curves = runReportCurves(t.model, t.state, request, &t.feedback); },
        [this, entries, curves, path](AnalysisTask& t) {
            std::vector<DataTable> tables = entryTables(entries, t.model, *curves, &t.results);
            std::vector<WorkbookSheet> sheets;
            // entries[i] and tables[i] belong together by position, as both follow the sheet
            // order. The tables are moved out and not needed afterwards.
            for (std::size_t i = 0; i < entries.size(); ++i)
                sheets.push_back({TABLE_ENTRIES[static_cast<std::size_t>(entries[i])].sheet, std::move(tables[i])});
            // The grid ends on the concrete outline, the last table the export goes through.
            selectEntry(1);
            // Comes after selectEntry, whose showTable sets the status; in the opposite order the
            // message naming the written file would be lost.
            writeWorkbookFile(sheets, path);
        });
}

// Brings the window in line with the present model. A curve table is only marked, since renewing
// it would take a run; a table of the model is made again and compared.
void DataTableWindow::showCurrency()
{
    if (shownEntry_) {
        const TableKind kind = TABLE_ENTRIES[static_cast<std::size_t>(*shownEntry_)].kind;
        if (isCurveTable(kind)) {
            stale_->setVisible(!isCurrent(shownSource_));
            return;
        }
        // A table of the model follows it (where it changed, so that the
        // grid keeps its place otherwise).
        DataTable current = modelTable(workspace_.model, kind, &workspace_.results);
        auto sameText = [](const TableCell& a, const TableCell& b) { return a.text == b.text; };
        auto sameRow = [&](const std::vector<TableCell>& a, const std::vector<TableCell>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameText);
        };
        // Compares the texts cell by cell; passing both ends to std::equal makes a different
        // number of rows or columns count as a change. Resetting only then keeps the scroll
        // position and selection when nothing differs.
        if (!std::equal(current.rows.begin(), current.rows.end(), shown_.rows.begin(), shown_.rows.end(), sameRow)) {
            shown_ = std::move(current);
            model_->reset();
        }
    }
    // Reached for tables of the model and for an empty grid, neither of which can be out of date.
    stale_->hide();
}

}  // namespace velt
