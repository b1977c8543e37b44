#pragma once
// "Move Rebars": moves or replicates the selected bars by an offset, or puts
// them on one X or Y coordinate.

#include "ui/tool_dialog.h"

class QLineEdit;

namespace velt {

class MoveRebarsDialog : public ToolDialog {
    Q_OBJECT
public:
    MoveRebarsDialog(CommandHost& host, QWidget* parent);

    void move();
    void replicate();
    void moveToX();
    void moveToY();

protected:
    void prepare() override;

private:
    // Runs an operation on the selection and closes when it has acted.
    void act(const QString& name, const std::function<bool()>& operation);

    QLineEdit* dxEdit_;
    QLineEdit* dyEdit_;
    QLineEdit* xEdit_;
    QLineEdit* yEdit_;
    QLineEdit* firstXEdit_;
    QLineEdit* firstYEdit_;
};

}  // namespace velt
