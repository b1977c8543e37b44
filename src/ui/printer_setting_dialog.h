#pragma once
// "Printer Setting": chooses the printer (a PDF printer among them), sets its
// resolution to 1200 dpi for the printed reports and shows its resolution.

#include "ui/tool_dialog.h"

class QComboBox;
class QLineEdit;
class QPrinter;

namespace velt {

class ReportOutput;

class PrinterSettingDialog : public ToolDialog {
    Q_OBJECT
public:
    PrinterSettingDialog(CommandHost& host, QPrinter& printer, QWidget* parent);

    void setPrinter();
    void setResolution1200();
    void checkDpi();
    // The paper of the PDF files the reports write ("PDF Paper").
    void setReportOutput(ReportOutput* output);

protected:
    void prepare() override;

private:
    QPrinter& printer_;
    QLineEdit* dpiEdit_;
    QComboBox* paperBox_;
    ReportOutput* reports_ = nullptr;
};

}  // namespace velt
