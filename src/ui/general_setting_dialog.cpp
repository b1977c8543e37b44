#include "ui/general_setting_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/model_commands.h"
#include "model/number_text.h"

namespace velt {

GeneralSettingDialog::GeneralSettingDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "TForm8", "General Setting ", parent)
{
    auto* group = new QGroupBox("PM/MM Analysis Setting", this);
    auto* form = new QFormLayout(group);
    pmStepsEdit_ = makeEdit("Edit1", "30");
    mmStepsEdit_ = makeEdit("Edit2", "24");
    form->addRow("P-M Analysis Axial Force Num of Steps", pmStepsEdit_);
    form->addRow("Mx-My Analysis Angle Num of Steps", mmStepsEdit_);
    layOut({group}, {makeButton("Okay", [this] { okay(); })});
}

void GeneralSettingDialog::prepare()
{
    pmStepsEdit_->setText(QString::fromStdString(Format("%D", {host_.model().PM_STEPS})));
    mmStepsEdit_->setText(QString::fromStdString(Format("%D", {host_.model().MM_STEPS})));
}

void GeneralSettingDialog::okay()
{
    const bool ok = host_.runCommand(
        [this] {
            const int pm = StrToInt(text(pmStepsEdit_));
            const int mm = StrToInt(text(mmStepsEdit_));
            applyGeneralSetting(host_.model(), pm, mm);
        },
        this);
    if (ok)
        close();
}

}  // namespace velt
