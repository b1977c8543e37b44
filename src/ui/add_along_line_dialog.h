#pragma once
// "Add Rebar From Start Point to End Point": fills bars in between the two
// selected bars.

#include "ui/tool_dialog.h"

class QLineEdit;

namespace velt {

class AddAlongLineDialog : public ToolDialog {
    Q_OBJECT
public:
    AddAlongLineDialog(CommandHost& host, QWidget* parent);

    void addRebar();

private:
    QLineEdit* countEdit_;
    QLineEdit* diameterEdit_;
};

}  // namespace velt
