/*
 * Shows the load combinations as a table, lets the user import, export and edit them, and checks
 * them against the section's capacity and the service limits. fillTable() writes the cells from
 * the model and keeps a copy of the forces in shown_; showCurrency() and modify() compare that
 * copy with the model to learn whether the cells are out of date. checkMember() computes on a
 * task's own model, then copies the results into the workspace and refills the table. Combinations
 * count from 1, table rows from 0.
 */
#include "ui/load_window.h"

#include "model/model_commands.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/load_check.h"
#include "analysis/service_check.h"
#include "io/force_csv.h"
#include "draw/report_pages.h"
#include "report/text_reports.h"
#include "model/errors.h"
#include "model/model_commands.h"
#include "model/number_text.h"
#include "ui/critical_combination_box.h"
#include "ui/field_number.h"
#include "ui/moment_axes_sketch.h"
#include "ui/prompter.h"
#include "ui/report_output.h"

namespace velt {

namespace {

const char* const kCsvFilter = "CSV File (*.csv)";
// The values are the table's column numbers. Those below COL_CONCRETE also index
// FORCE_TABLE_HEADER and the cells of forceTableRow(), so the three orders must agree; the rest
// are filled by fillService().
enum Column {
    COL_NO,
    COL_NAME,
    COL_P,
    COL_MX,
    COL_MY,
    COL_FRACTION,
    COL_SOLVED,
    // The service checks of the state at the combination's own load.
    COL_CONCRETE,
    COL_STEEL,
    COL_REBAR,
    COL_CRACKED,
    COLUMNS
};
// With COL_CONCRETE at 7 and COLUMNS at 11 this is 4, the width of the span a message takes across
// the service cells.
constexpr int kServiceColumns = COLUMNS - COL_CONCRETE;

// The counts are compared first, so the loop cannot run past the end of `shown`; combination i
// sits at shown[i - 1].
bool sameForces(const Counted<TFORCE>& forces, const std::vector<TFORCE>& shown)
{
    if (static_cast<std::size_t>(forces.count()) != shown.size())
        return false;
    for (int i = 1; i <= forces.count(); ++i)
        if (forces[i] != shown[static_cast<std::size_t>(i - 1)])
            return false;
    return true;
}

}  // namespace

// Builds the widgets and connects them; the table starts with no rows and is filled by prepare().
LoadWindow::LoadWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent)
    : AnalysisWindow(host, workspace, runner, "TForm9", "Import Column internal Force", parent)
{
    countEdit_ = makeEdit("Edit1", "0");
    countEdit_->setReadOnly(true);
    countEdit_->setMaximumWidth(90);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(namedLabel("Label1", "Number of Load Comb", this));
    countRow->addWidget(countEdit_);
    countRow->addStretch();

    table_ = new QTableWidget(0, COLUMNS, this);
    table_->setObjectName("StringGrid1");
    QStringList header;
    for (const std::string& h : FORCE_TABLE_HEADER)
        header << QString::fromStdString(h);
    // The four service headings follow those of FORCE_TABLE_HEADER, in the order of the enum;
    // header[c] is read by column number below.
    header << QString::fromUtf8("Concrete \u03c3/lim") << QString::fromUtf8("Steel \u03c3/lim")
           << QString::fromUtf8("Bar \u03c3/lim") << "Cracked";
    table_->setHorizontalHeaderLabels(header);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(18);
    table_->horizontalHeader()->setDefaultSectionSize(75);
    table_->setColumnWidth(COL_NO, 35);
    table_->setColumnWidth(COL_NAME, 130);
    // The load fraction's column as wide as its heading; the solved forces'
    // as wide as three numbers.
    table_->setColumnWidth(COL_FRACTION,
                           std::max(75, table_->fontMetrics().horizontalAdvance(header[COL_FRACTION]) + 16));
    table_->setColumnWidth(COL_SOLVED,
                           table_->fontMetrics().horizontalAdvance("-10000.000; -10000.000; -10000.000") + 16);
    table_->horizontalHeaderItem(COL_SOLVED)
        ->setToolTip("The forces the check solved for where the minimums changed the combination's own; its load "
                     "fraction belongs to these");
    for (int c = COL_CONCRETE; c < COLUMNS; ++c) {
        table_->setColumnWidth(c, std::max(75, table_->fontMetrics().horizontalAdvance(header[c]) + 16));
        table_->horizontalHeaderItem(c)->setToolTip(
            "At the combination's own load (not scaled to its load fraction, minimums not applied): the largest "
            "stress of the kind over its service limit, or whether a concrete fiber is stretched beyond the "
            "cracking strain. Computed by Check Member with the service limits.");
    }
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    int serviceWidth = 0;
    for (int c = COL_CONCRETE; c < COLUMNS; ++c)
        serviceWidth += table_->columnWidth(c);
    // Number, name and the three force columns take 35 + 130 + 225 = 390 pixels, and the measured
    // columns and the scroll bar come on top. A width changed above has to be changed here too, or
    // columns drop out of view at the smallest window size.
    table_->setMinimumWidth(35 + 130 + 3 * 75 + table_->columnWidth(COL_FRACTION) + table_->columnWidth(COL_SOLVED) +
                            serviceWidth + table_->verticalScrollBar()->sizeHint().width() + 4);

    // What the import expects, where the engineer picks the file.
    auto* units = namedLabel("UnitsLabel",
                             QString::fromUtf8("Import CSV File reads P in N, Mx and My in N\u00b7mm (No,LoadComb,P,"
                                               "Mx,My), unless the header names the units, e.g. P[kN],Mx[kNm],My[kNm]; "
                                               "a file exported here is read in kN and kNm."),
                             this);
    units->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addLayout(countRow);
    left->addWidget(table_, 1);
    left->addWidget(units);

    critical_ = new CriticalCombinationBox("GroupBox1", "Critical Load Comb",
                                           {{{"Critical Load Comb", "Label4", "Edit2"},
                                             {"Comb Name", "Label2", "Edit4"},
                                             {"Min Load Fraction", "Label3", "Edit3"},
                                             {"Axial Force P[kN]", "Label5", "Edit5"},
                                             {"Moment Mx[kNm]", "Label6", "Edit6"},
                                             {"Moment My[kNm]", "Label7", "Edit7"}}},
                                           this);

    // An engineer may ask for a least axial force or moment; by default the
    // forces solved are the forces given.
    auto* minimums = new QGroupBox("Min Axial and Moment", this);
    minimums->setObjectName("GroupBox2");
    minimums->setToolTip("A force or moment smaller than its minimum is solved at the minimum (a zero moment at "
                         "+minimum); the table shows the forces solved where that changes a combination. 0: none.");
    auto* minimumForm = new QFormLayout(minimums);
    // The minimums start at 0 and are read when a check starts; unlike the service limits below
    // they are not loaded from the workspace.
    pMinEdit_ = addFormRow(minimumForm, "Label10", " P_min[kN]", "Edit10", "0");
    mxMinEdit_ = addFormRow(minimumForm, "Label8", "Min Mx[kNm]", "Edit9", "0");
    myMinEdit_ = addFormRow(minimumForm, "Label9", "Min My[kNm]", "Edit8", "0");

    // The limits of the service columns.
    auto* service = new QGroupBox("Service Limits", this);
    service->setObjectName("ServiceLimits");
    service->setToolTip("Check Member also finds each combination's state at its own load and compares its "
                        "stresses with these: concrete compression as a share of the cube strength fcu, steel and "
                        "bar stress as a share of the yield stress fy; concrete stretched beyond the cracking "
                        "strain is cracked.");
    auto* serviceForm = new QFormLayout(service);
    // checkMember() stores the limits it accepts in the workspace, so a window built later starts
    // with the ones last used.
    const ServiceLimits& limits = workspace_.serviceLimits;
    concreteShareEdit_ = addFormRow(serviceForm, "ConcreteShareLabel", "Concrete [x fcu]", "ConcreteShareEdit",
                                    QString::fromStdString(Format("%g", {limits.concreteShare})));
    steelShareEdit_ = addFormRow(serviceForm, "SteelShareLabel", "Steel, bars [x fy]", "SteelShareEdit",
                                 QString::fromStdString(Format("%g", {limits.steelShare})));
    crackingStrainEdit_ = addFormRow(serviceForm, "CrackingStrainLabel", "Cracking strain", "CrackingStrainEdit",
                                     QString::fromStdString(Format("%g", {limits.crackingStrain})));

    QPushButton* import = makeNamedButton("Button1", "Import CSV File", this, [this] { importCsv(); });
    QPushButton* exportButton = makeNamedButton("Button6", "Export CSV File", this, [this] { exportCsv(); });
    QPushButton* refreshButton = makeNamedButton("Button3", "Refresh", this, [this] { refresh(); });
    // Clear Table redisplays the table, as Refresh does.
    QPushButton* clear = makeNamedButton("Button2", "Clear Table", this, [this] { refresh(); });
    QPushButton* modifyButton = makeNamedButton("Button7", "Modify", this, [this] { modify(); });
    modifyButton->setToolTip("Apply the edited names, P, Mx and My of the table to the load combinations");
    QPushButton* check = makeNamedButton("Button4", "Check Member", this, [this] { checkMember(); });
    QPushButton* print = makeNamedButton("Button8", "Print Report", this, [this] { printReport(false); });
    QPushButton* pdf = makeNamedButton("Button8Pdf", "Export PDF\u2026", this, [this] { printReport(true); });
    pdf->setToolTip("The load combination report as a PDF file");
    QPushButton* closeButton = makeNamedButton("Button5", "Close", this, [this] { close(); });
    QPushButton* state = makeNamedButton("StateButton", "Show Section State", this, [this] { showSectionState(); });
    state->setToolTip("The strain plane, neutral axis and fiber stresses of the selected combination at its load "
                      "fraction (the critical one when no row is selected)");
    // Import and Modify change the combinations a running check will write its results to by
    // index, and Check Member starts such a run.
    for (QWidget* w :
         {static_cast<QWidget*>(import), static_cast<QWidget*>(modifyButton), static_cast<QWidget*>(check)})
        lockWhileRunning(w);
    auto* buttons = new QGridLayout;
    buttons->addWidget(import, 0, 0);
    buttons->addWidget(exportButton, 0, 1);
    buttons->addWidget(refreshButton, 1, 0);
    buttons->addWidget(clear, 1, 1);
    buttons->addWidget(modifyButton, 2, 0);
    buttons->addWidget(check, 2, 1);
    buttons->addWidget(print, 3, 0);
    buttons->addWidget(pdf, 3, 1);
    buttons->addWidget(closeButton, 4, 1);
    buttons->addWidget(state, 5, 0, 1, 2);

    // A row's state: a double click on its number or load fraction (at the
    // load fraction) or on a service cell (at the load itself; the other
    // cells edit), or the context menu; the critical one's from the critical
    // group's context menu.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // A double click in the top row's number cell has row 0 and asks for combination 1.
        if (column == COL_NO || column == COL_FRACTION)
            requestState(row + 1);
        else if (column >= COL_CONCRETE)
            requestState(row + 1, true);
    });
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // rowAt() gives -1 below the last row, where there is no combination to show. The position
        // is in viewport coordinates, which is why the viewport maps it to the screen below.
        const int row = table_->rowAt(at.y());
        if (row < 0)
            return;
        QMenu menu(this);
        menu.addAction("Show Section State", this, [this, row] { requestState(row + 1); });
        menu.addAction("Show Section State at the Load", this, [this, row] { requestState(row + 1, true); });
        menu.exec(table_->viewport()->mapToGlobal(at));
    });
    critical_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(critical_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu menu(this);
        // CRIT_COMB is 0 while there is no critical combination, and the entry is greyed out then.
        menu.addAction("Show Section State", this, [this] { requestState(workspace_.model.CRIT_COMB); })
            ->setEnabled(workspace_.model.CRIT_COMB != 0);
        menu.exec(critical_->mapToGlobal(at));
    });

    auto* right = new QVBoxLayout;
    right->addWidget(critical_);
    right->addWidget(minimums);
    right->addWidget(service);
    right->addWidget(new MomentAxesSketch(this), 0, Qt::AlignHCenter);
    right->addStretch();
    right->addLayout(buttons);
    layOutColumns(left, inputColumn(right, 260, this));
}

// Refills the table whether or not the forces changed, so edits typed but not applied by Modify
// are lost.
void LoadWindow::prepare()
{
    fillTable();
    showCurrency();
}

// Brings the window up to date with the workspace. With the forces unchanged only the service
// cells and the critical group are redrawn; neither takes edits to the combinations, so nothing
// typed is lost.
void LoadWindow::showCurrency()
{
    // Typed edits stay until the combinations themselves change.
    if (!sameForces(workspace_.model.FORCES, shown_))
        fillTable();
    else
        fillService();
    fillCritical();
}

// Rewrites the table from the model, one row for each combination. setItem() hands the item to the
// table, which deletes the one it replaces, so pointers to old cells must not be kept across a
// call.
void LoadWindow::fillTable()
{
    const SectionModel& m = workspace_.model;
    countEdit_->setText(QString::fromStdString(Format("%D", {m.NFORCE()})));
    table_->setRowCount(m.NFORCE());
    // Taken together with the cells, so that shown_ describes the forces on display; modify()
    // relies on this when it pairs rows with combinations.
    shown_.assign(m.FORCES.begin(), m.FORCES.end());
    for (int i = 1; i <= m.NFORCE(); ++i) {
        const std::vector<std::string> cells = forceTableRow(m, i);
        for (int c = 0; c < COL_CONCRETE; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(c)]));
            // The number, the load fraction and the solved forces are not read back by modify(),
            // so they are closed to editing.
            if (c == COL_NO || c == COL_FRACTION || c == COL_SOLVED)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c != COL_NAME)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A combination the check could not solve says why.
            if (c == COL_FRACTION && checkFailed(m.FORCES[i]))
                item->setToolTip(QString::fromStdString(m.FORCES[i].CHECK_ERROR));
            table_->setItem(i - 1, c, item);
        }
    }
    fillService();
}

// Rewrites the service cells alone, from the results of the last check. It can run again over rows
// that already have content, so old spans are removed and the cells blanked before anything is
// written.
void LoadWindow::fillService()
{
    const SectionModel& m = workspace_.model;
    const AnalysisResults& r = workspace_.results;
    // A row that showed one message across the service cells may now hold four separate values.
    table_->clearSpans();
    // Makes a new item on each call instead of changing the text of the old one, so a red colour
    // or a centred alignment from an earlier result cannot linger.
    auto put = [&](int row, int column, const QString& text, const QString& tip) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(tip);
        table_->setItem(row, column, item);
    };
    // The limits kept with the results, not those in the boxes, which may have been edited since
    // the check; the tooltips quote the limits the ratios were computed with.
    const ServiceLimits& limits = r.CHECK_SERVICE_LIMITS;
    auto ratio = [&](int row, int column, const StressCheck& s, const char* kind, double share, const char* of) {
        // Fiber number 0 marks a kind the section has no fibers of; a dash is shown, as there is
        // no stress to compare.
        if (s.fiber == 0) {
            put(row, column, QString::fromUtf8("\u2013"), QString("The section has no %1 fibers").arg(kind));
            return;
        }
        put(row, column, QString::fromStdString(Format("%0.3F", {s.ratio()})),
            QString::fromStdString(Format("%0.1F N/mm2 of %0.1F N/mm2 (%g %s) at fiber %D: %s",
                                          {s.stress, s.limit, share, of, s.fiber, s.passes() ? "passes" : "FAILS"})));
        // item() returns what put() has just placed, so the colour has to come after it.
        if (!s.passes())
            table_->item(row, column)->setForeground(Qt::red);
    };
    for (int i = 1; i <= m.NFORCE(); ++i) {
        const int row = i - 1;
        for (int c = COL_CONCRETE; c < COLUMNS; ++c)
            put(row, c, QString(), QString());
        const CombinationService* shown = serviceOfCheck(m, r, i);
        // Without a service result for the combination the row keeps the blanks written above.
        if (!shown)
            continue;
        const CombinationService& s = *shown;
        switch (s.outcome) {
        case CombinationService::Outcome::Carried:
            ratio(row, COL_CONCRETE, s.check.concrete, "concrete", limits.concreteShare, "fcu");
            ratio(row, COL_STEEL, s.check.steel, "steel", limits.steelShare, "fy");
            ratio(row, COL_REBAR, s.check.rebar, "bar", limits.steelShare, "fy");
            put(row, COL_CRACKED, s.check.cracked ? "yes" : "no",
                QString::fromStdString(
                    Format("Largest concrete tension strain %0.6F, cracking strain %0.6F; %D "
                           "fibers beyond it",
                           {s.check.largestConcreteTension, limits.crackingStrain, s.check.crackedFibers})));
            break;
        case CombinationService::Outcome::BeyondCapacity:
            put(row, COL_CONCRETE, "beyond capacity",
                QString::fromStdString(Format("The section does not carry the combination's own load: its load "
                                              "fraction is %0.4F, so it has no state at the load.",
                                              {s.loadFraction})));
            table_->item(row, COL_CONCRETE)->setTextAlignment(Qt::AlignCenter);
            // The text sits in the first service cell and is stretched over one row and four
            // columns; the cells it covers were blanked above.
            table_->setSpan(row, COL_CONCRETE, 1, kServiceColumns);
            break;
        case CombinationService::Outcome::NotComputed:
            // The reason the state could not be found is in the tooltip; the cell itself has only
            // a short text.
            put(row, COL_CONCRETE, "not found", QString::fromStdString(s.problem));
            table_->item(row, COL_CONCRETE)->setTextAlignment(Qt::AlignCenter);
            table_->setSpan(row, COL_CONCRETE, 1, kServiceColumns);
            break;
        }
    }
}

void LoadWindow::fillCritical()
{
    // Passes on whether the critical result still belongs to the present state of the section;
    // checkMember() records the source it was computed from.
    critical_->showCritical(workspace_.model, isCurrent(workspace_.results.CRIT_SOURCE));
}

// Goes back to the model's values, dropping typed edits.
void LoadWindow::refresh() { prepare(); }

// Hands the request on as a signal. `combination` counts from 1, and `atLoad` asks for the state
// at the combination's own load instead of at its load fraction.
void LoadWindow::requestState(int combination, bool atLoad) { emit stateRequested(combination, atLoad); }

void LoadWindow::showSectionState()
{
    // The table allows a single selection, so the first item gives the row.
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    requestState(selected.isEmpty() ? workspace_.model.CRIT_COMB : selected.front()->row() + 1);
}

void LoadWindow::importCsv()
{
    const QString path = host_.prompter().openFileName(this, "Import CSV File", kCsvFilter);
    if (path.isEmpty())
        return;
    // Filled inside the command and read only after the command has succeeded.
    LoadFileRead read;
    if (host_.runCommand([&] { read = importForceCsvFile(workspace_.model, path.toStdString()); }, this)) {
        // The table and shown_ are renewed before the status is written, so the message stands
        // beside the imported rows.
        prepare();
        // "Imported 3 load combinations, read as N, N·mm: header not
        // recognised." and any doubt about the values after it.
        QStringList status;
        // The first note completes the sentence with the count, which is the model's number of
        // combinations after the import; a later note stands as its own sentence and gets a
        // capital.
        for (std::size_t i = 0; i < read.notes.size(); ++i) {
            QString note = QString::fromStdString(read.notes[i]);
            if (i == 0)
                note = QString("Imported %1 load combinations, %2").arg(workspace_.model.NFORCE()).arg(note);
            else
                note[0] = note[0].toUpper();
            status << note + ".";
        }
        setStatus(status);
    }
}

void LoadWindow::exportCsv()
{
    const QString path = host_.prompter().saveFileName(this, "Export CSV File", kCsvFilter, QString());
    // Writes the model's combinations, not the cells, so edits not yet applied by Modify are not
    // in the file. The model is only read, hence guarded() and no host command.
    if (!path.isEmpty())
        guarded([&] { exportForceCsvFile(workspace_.model, path.toStdString()); });
}

// Applies the table's edits in three stages: it refuses when the table no longer matches the
// model, reads all rows into a list, and then changes the model in a single command. A number that
// cannot be read in a late row therefore leaves the earlier combinations untouched too.
void LoadWindow::modify()
{
    SectionModel& m = workspace_.model;
    // Rows are matched to combinations by position alone, so with other forces in the model the
    // edits would land on the wrong combinations.
    if (!sameForces(m.FORCES, shown_) || table_->rowCount() != m.NFORCE()) {
        showError("The load combinations changed since the table was filled: press Refresh, then edit again.");
        return;
    }
    auto cell = [&](int row, int column) {
        const QTableWidgetItem* item = table_->item(row, column);
        return item ? item->text().toStdString() : std::string();
    };
    std::vector<LoadCombinationEdit> rows;
    const bool read = guarded([&] {
        for (int i = 1; i <= m.NFORCE(); ++i) {
            // The row as fillTable() would write it now, which is what an unedited cell still
            // contains.
            const std::vector<std::string> before = forceTableRow(m, i);
            const TFORCE& f = m.FORCES[i];
            // A cell left as shown keeps the stored value, not its rounded text.
            auto number = [&](Column c, double stored) {
                const std::string t = cell(i - 1, c);
                if (t == before[static_cast<std::size_t>(c)])
                    return stored;
                try {
                    return StrToFloat(t);
                } catch (const ConversionError& e) {
                    // The message gains the row number as the table shows it and the column
                    // heading, since the parser knows only the text.
                    throw ConversionError(Format("Row %D, column \"%s\": %s",
                                                 {i, FORCE_TABLE_HEADER[static_cast<std::size_t>(c)], e.what()}));
                }
            };
            rows.push_back({cell(i - 1, COL_NAME), number(COL_P, f.P), number(COL_MX, f.MX), number(COL_MY, f.MY)});
        }
    });
    if (!read)
        return;
    bool anyForceChanged = false;
    // If the command fails the refill below is not reached, so the typed values remain for
    // correction.
    if (!host_.runCommand(
            "Modify Load Combinations", [&] { anyForceChanged = modifyLoadCombinations(m, rows); }, this))
        return;
    prepare();
    // A renamed combination keeps its check; changed forces need a new one, and anyForceChanged,
    // set inside the command, selects the message.
    setStatus({anyForceChanged ? QString("The load combinations were changed; check them again for their load "
                                         "fractions.")
                               : QString("The names were changed.")});
}

void LoadWindow::printReport(bool pdf)
{
    // Without a report output there is nowhere to send the report; an empty target below likewise
    // ends the call with nothing written.
    if (!reports_)
        return;
    const std::optional<ReportOutput::Target> target = reports_->choose(this, host_.prompter(), pdf, "Load Report");
    if (!target)
        return;
    // The report is built from the model and the last results, so cells edited but not applied do
    // not appear in it.
    const ReportOutput::Sent sent =
        reports_->trySend(*target, loadCombinationReport(workspace_.model, &workspace_.results));
    setStatus({sent.text});
    // A failure is put in a message as well as in the status line.
    if (!sent.ok)
        showError(sent.text);
}

// Reads the boxes, then starts a run with two steps: the first lambda computes with the task's own
// model and fills the shared results, the second copies them into the workspace and updates the
// widgets. The combinations are checked as the model has them, not as typed in the table.
void LoadWindow::checkMember()
{
    CheckMinimums minimums;
    ServiceLimits limits;
    if (!guarded([&] {
            // Each box named where it holds no number.
            fieldNumber(pMinEdit_, "P_min[kN]");
            fieldNumber(mxMinEdit_, "Min Mx[kNm]");
            fieldNumber(myMinEdit_, "Min My[kNm]");
            // checkMinimums() takes the texts themselves; the values of the three calls before it
            // are discarded, as those calls are there for their error messages.
            minimums = checkMinimums(text(pMinEdit_), text(mxMinEdit_), text(myMinEdit_));
            limits.concreteShare = fieldNumber(concreteShareEdit_, "Concrete [x fcu]");
            limits.steelShare = fieldNumber(steelShareEdit_, "Steel, bars [x fy]");
            limits.crackingStrain = fieldNumber(crackingStrainEdit_, "Cracking strain");
            checkServiceLimits(limits);
        }))
        return;
    // Stored once every box has been accepted, and before the test for combinations, so the limits
    // are kept even when there is nothing to check.
    workspace_.serviceLimits = limits;
    if (workspace_.model.NFORCE() == 0) {
        showError("There are no load combinations to check: import a load file first.");
        return;
    }
    // Held by both lambdas, so the results outlive this function, which returns once the run is
    // started.
    auto result = std::make_shared<CheckResult>();
    auto service = std::make_shared<std::vector<CombinationService>>();
    startRun(
        [minimums, limits, result, service](AnalysisTask& t) {
            // The load fractions, then the states at the loads themselves.
            *result = velt::checkMember(t.model, t.state, minimums, &t.feedback);
            // The load fractions stand without the service columns: a
            // section the states cannot be found on leaves those empty.
            if (t.model.NFIB() > 0) {
                try {
                    *service = serviceOfCombinations(t.model, t.state, limits, &t.feedback);
                } catch (const AnalysisCancelled&) {
                    // Caught ahead of VeltError so that a cancelled run ends as cancelled and is
                    // not taken for a section whose states cannot be found.
                    throw;
                } catch (const VeltError&) {
                    // Drops whatever was there, so the service results are either complete or
                    // empty.
                    service->clear();
                }
            }
        },
        [this, result, minimums, limits, service](AnalysisTask& t) {
            SectionModel& m = workspace_.model;
            // The loop below uses one index for both models, which has no meaning when their
            // counts differ.
            if (m.NFORCE() != t.model.NFORCE()) {
                setStatus({"The load combinations changed during the check: its results were dropped."});
                return;
            }
            for (int i = 1; i <= m.NFORCE(); ++i) {
                TFORCE& f = m.FORCES[i];
                const TFORCE& checked = t.model.FORCES[i];
                // Only the outcome of the check is copied; names and forces stay as the workspace
                // has them.
                f.LOAD_FRACTION = checked.LOAD_FRACTION;
                f.CHECK_ERROR = checked.CHECK_ERROR;
                f.SOLVED_WITH_MINIMUMS = checked.SOLVED_WITH_MINIMUMS;
                f.SOLVED_P = checked.SOLVED_P;
                f.SOLVED_MX = checked.SOLVED_MX;
                f.SOLVED_MY = checked.SOLVED_MY;
            }
            m.CRIT_COMB = t.model.CRIT_COMB;
            // The source of the task's model, which is what was actually checked; fillCritical()
            // tests it to tell whether the result is still current.
            workspace_.results.CRIT_SOURCE = t.model.MESH_SOURCE;
            keepCheckStates(workspace_.results, t.model, *result, minimums);
            // The vector is moved out here, so the summary further down counts from the workspace
            // and not from `service`.
            workspace_.results.CHECK_SERVICE = std::move(*service);
            workspace_.results.CHECK_SERVICE_LIMITS = limits;
            // Has to follow the assignments above, because it ends in fillService(), which reads
            // the stored results and limits. It also discards edits typed during the run.
            fillTable();
            fillCritical();
            QString failed;
            if (!result->failures.empty()) {
                failed = QString("%1 of %2 combinations could not be solved: they show \"%3\" and are "
                                 "not considered for the critical one.")
                             .arg(result->failures.size())
                             .arg(m.NFORCE())
                             .arg(FAILED_CHECK_CELL);
                const std::vector<std::string> messages = result->messages();
                // Said once, and not thousands of lines long.
                const std::size_t shown = std::min<std::size_t>(messages.size(), 50);
                QStringList lines;
                for (std::size_t i = 0; i < shown; ++i)
                    lines << QString::fromStdString(messages[i] + "  " + result->failures[i].reason);
                if (shown < messages.size())
                    lines << QString("\u2026 and %1 more.").arg(messages.size() - shown);
                showError(lines.join('\n'));
            }
            QString raised;
            if (const int n = solvedWithMinimumsCount(m); n > 0)
                raised = QString("%1 of %2 were solved with the minimums in place of their own forces (see "
                                 "\"Solved with minimums\").")
                             .arg(n)
                             .arg(m.NFORCE());
            // What the service columns found, in one line.
            QString service;
            // A combination can count as both cracked and over a limit. One whose state was not
            // found is in none of the three counts.
            int beyond = 0, cracked = 0, over = 0;
            for (const CombinationService& c : workspace_.results.CHECK_SERVICE) {
                beyond += c.outcome == CombinationService::Outcome::BeyondCapacity ? 1 : 0;
                // The stress check is consulted only for a combination the section carries; the
                // others have no state at their load to judge.
                const bool carried = c.outcome == CombinationService::Outcome::Carried;
                cracked += carried && c.check.cracked ? 1 : 0;
                over += carried && !c.check.passes() ? 1 : 0;
            }
            // An empty list means that no states were computed, and a line of three zeros would
            // read as a good result.
            if (!workspace_.results.CHECK_SERVICE.empty())
                service = QString("At their own loads: %1 beyond the capacity, %2 over a stress limit, %3 "
                                  "cracked.")
                              .arg(beyond)
                              .arg(over)
                              .arg(cracked);
            setStatus({QString("Checked %1 load combinations.").arg(m.NFORCE()), raised, failed, service});
        });
}

}  // namespace velt
