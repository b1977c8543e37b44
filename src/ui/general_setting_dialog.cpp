/*
 * Edits the step counts of the two analyses and the concrete limit strain as one group that takes
 * effect on Okay. prepare() loads the fields from the model, and okay() parses them and writes
 * them back inside a host command. Until then the model keeps its values, whatever has been typed.
 */
#include "ui/general_setting_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/material_rules.h"
#include "model/model_commands.h"
#include "model/number_text.h"
#include "ui/field_number.h"

namespace velt {

namespace {
// Shown in the list and compared with the box's text in okay(), so both uses must stay the same
// string.
const char* const kGradeLimit = "the grade's eps_cu";
// The step captions label the form rows and also name the field in a conversion error.
const char* const kPmSteps = "P-M Analysis Axial Force Num of Steps";
const char* const kMmSteps = "Mx-My Analysis Angle Num of Steps";
}  // namespace

GeneralSettingDialog::GeneralSettingDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "TForm8", "General Setting ", parent)
{
    auto* group = new QGroupBox("PM/MM Analysis Setting", this);
    auto* form = new QFormLayout(group);
    pmStepsEdit_ = makeEdit("Edit1", "30");
    mmStepsEdit_ = makeEdit("Edit2", "24");
    form->addRow(kPmSteps, pmStepsEdit_);
    form->addRow(kMmSteps, mmStepsEdit_);
    // The limit every analysis holds: the program's 0.005, the concrete
    // grade's own ultimate strain, or a typed value.
    limitStrainBox_ = new QComboBox(group);
    limitStrainBox_->setObjectName("ComboBox1");
    limitStrainBox_->setEditable(true);
    limitStrainBox_->addItems({"0.005", kGradeLimit});
    limitStrainBox_->setToolTip("The compressive strain at which every analysis takes the section to be at its "
                                "limit: 0.005, the concrete grade's ultimate strain eps_cu, or a value up to 0.1");
    form->addRow("Concrete limit strain", limitStrainBox_);
    layOut({group}, {makeButton("Okay", [this] { okay(); })});
}

void GeneralSettingDialog::prepare()
{
    pmStepsEdit_->setText(QString::fromStdString(Format("%D", {host_.model().PM_STEPS})));
    mmStepsEdit_->setText(QString::fromStdString(Format("%D", {host_.model().MM_STEPS})));
    const LimitStrainSetting& l = host_.model().LIMIT_STRAIN_SETTING;
    // The box is editable, so a typed strain that is not among the list entries can be shown as
    // well.
    limitStrainBox_->setCurrentText(l.fromGrade ? QString(kGradeLimit) : QString::fromStdString(limitStrainText(l)));
}

void GeneralSettingDialog::okay()
{
    // A field that does not parse ends the command by an exception; the dialog then stays open
    // with the typed texts.
    const bool ok = host_.runCommand(
        [this] {
            // The three fields are parsed before the model is touched, so a bad limit strain
            // cannot leave new step counts behind.
            const int pm = fieldInteger(pmStepsEdit_, kPmSteps);
            const int mm = fieldInteger(mmStepsEdit_, kMmSteps);
            const QString limit = limitStrainBox_->currentText().trimmed();
            // The list entry is wording for the user; the parser is given "grade" in its place,
            // and other text goes to it trimmed.
            const LimitStrainSetting setting =
                parseLimitStrain(limit == kGradeLimit ? std::string("grade") : limit.toStdString());
            applyGeneralSetting(host_.model(), pm, mm);
            host_.model().LIMIT_STRAIN_SETTING = setting;
        },
        this);
    if (ok)
        close();
}

}  // namespace velt
