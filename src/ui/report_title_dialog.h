#pragma once
// "Report Title Block": what the printed reports say beside "Project",
// "Prepared by" ("Calc. by"), "Checked by", "Reviewed by" and "Date". The
// section file keeps it; undo takes it back.

#include <array>

#include "ui/tool_dialog.h"

class QLineEdit;

namespace velt {

class ReportTitleDialog : public ToolDialog {
    Q_OBJECT
public:
    ReportTitleDialog(CommandHost& host, QWidget* parent);

    void okay();

protected:
    void prepare() override;

private:
    std::array<QLineEdit*, 5> edits_{};
};

}  // namespace velt
