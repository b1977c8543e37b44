#pragma once
// "General Setting ": the step counts of the P-M and Mx-My analyses and the
// concrete limit strain every analysis holds.

#include "ui/tool_dialog.h"

class QComboBox;
class QLineEdit;

namespace velt {

class GeneralSettingDialog : public ToolDialog {
    Q_OBJECT
public:
    GeneralSettingDialog(CommandHost& host, QWidget* parent);

    void okay();

protected:
    void prepare() override;

private:
    QLineEdit* pmStepsEdit_;
    QLineEdit* mmStepsEdit_;
    QComboBox* limitStrainBox_;
};

}  // namespace velt
