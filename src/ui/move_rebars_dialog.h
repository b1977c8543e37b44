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
    // Runs the command; closes the dialog after it when `close` (Move to X
    // and to Y keep it open, with the bars still selected, for the other
    // co-ordinate).
    void act(const QString& name, const std::function<bool()>& operation, bool close = true);

    QLineEdit* dxEdit_;
    QLineEdit* dyEdit_;
    QLineEdit* xEdit_;
    QLineEdit* yEdit_;
    QLineEdit* firstXEdit_;
    QLineEdit* firstYEdit_;
};

}  // namespace velt
