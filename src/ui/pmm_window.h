#pragma once
// "Gen PMM Surface": the P-M-M interaction surface from six P-M curves, its
// text, and the wire frame turned with the left mouse button, moved with the
// middle one and zoomed with the wheel; Fit brings all of it back. While the
// load check belongs to the section, its combinations are marked.

#include <array>

#include "analysis/pmm_surface.h"
#include "view/pmm_view.h"
#include "ui/analysis_window.h"

namespace velt {

class PictureBox;

class PmmWindow : public AnalysisWindow {
    Q_OBJECT
public:
    PmmWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent);

    // The commands.
    void run();
    void draw();
    void fit();
    void saveImage();
    void saveText();

    PictureBox* picture() const { return picture_; }
    const PmmView& view() const { return view_; }

protected:
    void showCurrency() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The three View Scale boxes; throws ConversionError for one that is not
    // a number.
    std::array<double, 3> scales() const;
    // The room the picture keeps around the fitted surface.
    PmmMargins margins() const;

    PictureBox* picture_;
    std::array<QLineEdit*, 3> scaleEdits_{};  // Edit1 … Edit3
    PmmView view_;
    int wheelAngle_ = 0;  // wheel turn not yet taken as a step
    bool loadsShown_ = false;  // the load check belongs to the section
};

}  // namespace velt
