#pragma once
// "Section M-Phi Analysis": the moment-curvature curve about the X or the Y
// axis at a fixed axial force, as text and picture.

#include "analysis/section_state.h"
#include "ui/analysis_window.h"

class QButtonGroup;

namespace velt {

class PictureBox;

class MphiWindow : public AnalysisWindow {
    Q_OBJECT
public:
    MphiWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent);

    void run();
    void exportCsv();

    PictureBox* picture() const { return picture_; }

signals:
    // The section's state at a step of the curve is asked for (a click on
    // the point, a double click on its memo line).
    void stateRequested(const velt::StateRequest& request);

protected:
    void showCurrency() override;

private:
    PictureBox* picture_;
    QButtonGroup* axis_;  // RadioGroup1
    QButtonGroup* sign_;  // RadioGroup2
    QLineEdit* axialEdit_;  // Edit2
    QLineEdit* strainEdit_;  // Edit1
    QLineEdit* stepsEdit_;  // Edit3
    bool shown_ = false;  // a curve has been computed here
};

}  // namespace velt
