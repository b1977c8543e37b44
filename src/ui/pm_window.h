#pragma once
// "P-M/Myy-Mzz Curve Analysis": the P-M curve at a moment angle, the Myy-Mzz
// contour at an axial force, their text and picture, the section plan, and
// the critical load combination of the last load check.

#include "analysis/section_state.h"
#include "ui/analysis_window.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;

namespace velt {

class CriticalCombinationBox;
class PictureBox;

class PmWindow : public AnalysisWindow {
    Q_OBJECT
public:
    PmWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent);

    // The commands.
    void runPm();
    void runMm();
    void exportCsv();
    void showSectionImage();

    PictureBox* picture() const { return picture_; }

signals:
    // The section's state at a point of the curve shown is asked for (a
    // click on the point, a double click on its memo line).
    void stateRequested(const velt::StateRequest& request);

protected:
    void showCurrency() override;

private:
    enum class Shown { Nothing, Pm, Mm, Section };

    QWidget* createInputs();
    void paintPicture(QPainter& p, const QRect& rect);

    PictureBox* picture_;
    QButtonGroup* direction_;  // RadioGroup1
    QLineEdit* angleEdit_;     // Edit1
    QLineEdit* axialEdit_;     // Edit2
    QCheckBox* criticalBox_;   // CheckBox1
    QCheckBox* allBox_;        // CheckBox2
    CriticalCombinationBox* loadChecking_;  // GroupBox2
    Shown pictureShows_ = Shown::Nothing;
    Shown memoShows_ = Shown::Nothing;
};

}  // namespace velt
