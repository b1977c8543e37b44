#pragma once
// "Import Column internal Force": the load combinations as an editable table,
// their import and export, and Check Member, which finds the load fraction of
// every combination and the critical one.

#include <vector>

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

protected:
    void prepare() override;
    void showCurrency() override;

private:
    void fillTable();
    void fillCritical();

    QLineEdit* countEdit_;  // Edit1
    QTableWidget* table_;   // StringGrid1
    CriticalCombinationBox* critical_;  // GroupBox1
    QLineEdit* pMinEdit_;   // Edit10
    QLineEdit* mxMinEdit_;  // Edit9
    QLineEdit* myMinEdit_;  // Edit8
    // The combinations as the table was filled from them: edits apply to
    // these only.
    std::vector<TFORCE> shown_;
    ReportOutput* reports_ = nullptr;
};

}  // namespace velt
