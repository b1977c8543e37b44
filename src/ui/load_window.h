#pragma once
// "Import Column internal Force": the load combinations as an editable table,
// their import and export, and Check Member, which finds the load fraction of
// every combination and the critical one.

#include <vector>

#include "analysis/section_state.h"
#include "ui/analysis_window.h"

class QTableWidget;

namespace velt {

class CriticalCombinationBox;
class ReportOutput;

class LoadWindow : public AnalysisWindow {
    Q_OBJECT
public:
    LoadWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent);

    // The commands.
    void importCsv();
    void exportCsv();
    void refresh();
    void checkMember();
    // Applies the table's names, P, MX and MY to the combinations: every
    // row, or none when a cell is not a number.
    void modify();
    // "Print Report": the combinations with their load fractions, to the
    // printer or (pdf) to a PDF file.
    void printReport(bool pdf);
    // Where the report goes; printing does nothing without it.
    void setReportOutput(ReportOutput* output) { reports_ = output; }

    // Asks for the section's state at the selected combination, or at the
    // critical one when no row is selected.
    void showSectionState();

signals:
    // The section's state at a combination is asked for: at its load
    // fraction, or (atLoad) at the load itself.
    void stateRequested(int combination, bool atLoad);

protected:
    void prepare() override;
    void showCurrency() override;

private:
    void fillTable();
    void fillCritical();
    // The service columns from the last check where it belongs to these
    // fibers and combinations; empty cells otherwise.
    void fillService();
    void requestState(int combination, bool atLoad = false);

    QLineEdit* countEdit_;  // Edit1
    QTableWidget* table_;  // StringGrid1
    CriticalCombinationBox* critical_;  // GroupBox1
    QLineEdit* pMinEdit_;  // Edit10
    QLineEdit* mxMinEdit_;  // Edit9
    QLineEdit* myMinEdit_;  // Edit8
    QLineEdit* concreteShareEdit_;
    QLineEdit* steelShareEdit_;
    QLineEdit* crackingStrainEdit_;
    // The combinations as the table was filled from them: edits apply to
    // these only.
    std::vector<TFORCE> shown_;
    ReportOutput* reports_ = nullptr;
};

}  // namespace velt
