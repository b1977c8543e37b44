#pragma once
// "Move / Place": puts the selected bars at an X and a Y, or moves them by an
// offset, in one go, and keeps them selected so that they can be placed again.
// A field left empty keeps that coordinate. The fields start from the
// coordinates the selected bars share (empty where they differ), and follow
// the selection while the dialog is open.

#include <vector>

#include "ui/tool_dialog.h"

class QLabel;
class QRadioButton;

namespace velt {

class PlaceRebarsDialog : public ToolDialog {
    Q_OBJECT
public:
    PlaceRebarsDialog(CommandHost& host, QWidget* parent);

    // "Apply": true when bars were placed.
    bool apply();
    void setOffsetMode(bool offset);

protected:
    void prepare() override;

private:
    // Fills the fields from the selection (the common coordinates, or zero
    // offsets).
    void fillFields();

    QRadioButton* absolute_;
    QRadioButton* offset_;
    QLineEdit* xEdit_;
    QLineEdit* yEdit_;
    QLabel* summary_;
    // The selection the fields were filled from: bar numbers and positions.
    std::vector<double> shown_;
    bool applying_ = false;
};

}  // namespace velt
