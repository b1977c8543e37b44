#pragma once
// "General Setting ": the step counts of the P-M and Mx-My analyses.

#include "ui/tool_dialog.h"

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
};

}  // namespace velt
