/*
 * Gives the user a small dialog over one shared QPrinter and over the paper size of exported PDF
 * files. The buttons act directly on the printer that was passed in, so a change made here holds
 * for whatever prints with it next. The PDF paper is a separate setting owned by the ReportOutput,
 * which arrives later through setReportOutput; until then the paper box stays disabled.
 */
#include "ui/printer_setting_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/report_output.h"

namespace velt {

PrinterSettingDialog::PrinterSettingDialog(CommandHost& host, QPrinter& printer, QWidget* parent)
    : ToolDialog(host, "TForm10", "Printer Setting", parent), printer_(printer)
{
    dpiEdit_ = makeEdit("Edit1");
    dpiEdit_->setReadOnly(true);
    dpiEdit_->setFocusPolicy(Qt::ClickFocus);
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Set PDF Printer", this), 0, 0);
    grid->addWidget(makeButton("Set Printer", [this] { setPrinter(); }), 0, 1);
    grid->addWidget(new QLabel("Set 1200 dpi", this), 1, 0);
    grid->addWidget(makeButton("Set Resolution = 1200", [this] { setResolution1200(); }), 1, 1);
    grid->addWidget(new QLabel("DPI", this), 2, 0);
    grid->addWidget(makeButton("Check Printer DPI", [this] { checkDpi(); }), 2, 1);
    grid->addWidget(dpiEdit_, 2, 2);
    // The paper of the PDF files written by "Export PDF…"; the printer's own
    // paper is chosen with "Set Printer".
    paperBox_ = new QComboBox(this);
    paperBox_->setObjectName("ComboBoxPdfPaper");
    paperBox_->addItem("A4", int(QPageSize::A4));
    paperBox_->addItem("Letter", int(QPageSize::Letter));
    paperBox_->setEnabled(false);
    // Connected after the items are in, so filling the box reports nothing. The null test covers
    // the time before setReportOutput has been called.
    connect(paperBox_, &QComboBox::currentIndexChanged, this, [this] {
        if (reports_)
            reports_->setPdfPaper(static_cast<QPageSize::PageSizeId>(paperBox_->currentData().toInt()));
    });
    grid->addWidget(new QLabel("PDF Paper", this), 3, 0);
    grid->addWidget(paperBox_, 3, 1);
    layOut({rows}, {makeButton("CLOSE", [this] { close(); })});
}

void PrinterSettingDialog::setPrinter()
{
    // The dialog works on the shared printer itself, so its result code is not needed here.
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle("Set Printer");
    dialog.exec();
}

void PrinterSettingDialog::setResolution1200()
{
    if (printer_.resolution() != 1200)
        printer_.setResolution(1200);
}

void PrinterSettingDialog::setReportOutput(ReportOutput* output)
{
    reports_ = output;
    // A null output switches the box off again, and prepare() then leaves the selection as it is.
    paperBox_->setEnabled(output != nullptr);
    prepare();
}

void PrinterSettingDialog::prepare()
{
    // Selecting the entry can fire currentIndexChanged, which only writes the same paper back. The
    // lookup goes by the stored page size id and not by row, so the items may be reordered freely.
    if (reports_)
        paperBox_->setCurrentIndex(paperBox_->findData(int(reports_->pdfPaper())));
}

// The box shows a reading taken at this moment; it does not follow a later change of printer or
// resolution until the button is pressed again.
void PrinterSettingDialog::checkDpi() { dpiEdit_->setText(QString::number(printer_.logicalDpiX())); }

}  // namespace velt
