#pragma once
// "About VELT Section".

#include "ui/tool_dialog.h"

namespace velt {

class AboutDialog : public ToolDialog {
    Q_OBJECT
public:
    AboutDialog(CommandHost& host, QWidget* parent);
};

}  // namespace velt
