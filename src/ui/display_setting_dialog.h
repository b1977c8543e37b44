#pragma once
// "Display Setting": the six display switches of the section view, and the
// grid that bars placed by clicking snap to. A change shows at once.

#include <array>

#include "ui/tool_dialog.h"

class QCheckBox;

namespace velt {

class DisplaySettingDialog : public ToolDialog {
    Q_OBJECT
public:
    DisplaySettingDialog(CommandHost& host, QWidget* parent);

protected:
    void prepare() override;

private:
    std::array<QCheckBox*, NUM_DISPLAY_FLAGS + 1> boxes_{};
    QCheckBox* snapBox_ = nullptr;
    QLineEdit* stepEdit_ = nullptr;
};

}  // namespace velt
