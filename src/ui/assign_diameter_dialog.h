#pragma once
// "Assign Rebar Diameter": sets one diameter for every selected bar.

#include "ui/tool_dialog.h"

class QLineEdit;

namespace velt {

class AssignDiameterDialog : public ToolDialog {
    Q_OBJECT
public:
    AssignDiameterDialog(CommandHost& host, QWidget* parent);

    void assign();

protected:
    void prepare() override;

private:
    QLineEdit* diameterEdit_;
};

}  // namespace velt
