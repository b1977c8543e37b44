#include "ui/printer_setting_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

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
    layOut({rows}, {makeButton("CLOSE", [this] { close(); })});
}

void PrinterSettingDialog::setPrinter()
{
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle("Set Printer");
    dialog.exec();
}

void PrinterSettingDialog::setResolution1200()
{
    if (printer_.resolution() != 1200)
        printer_.setResolution(1200);
}

void PrinterSettingDialog::checkDpi() { dpiEdit_->setText(QString::number(printer_.logicalDpiX())); }

}  // namespace velt
