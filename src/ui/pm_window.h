#pragma once
// "P-M/Mx-My Curve Analysis": the P-M curve at a moment angle, the Mx-My
// contour at an axial force, their text and picture, the section plan, and
// the critical load combination of the last load check.

#include "analysis/section_state.h"
#include "draw/canvas.h"
#include "report/report_curves.h"
#include "ui/analysis_window.h"
#include "ui/report_output.h"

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

    // The printed reports, to the printer or (pdf) to a PDF file:
    // "Print PMM Report(Fig)", "Print PMM Report(Txt)", "Print Section Data".
    // The boxes are read first; the reports' curves are computed on the
    // worker into results of their own.
    void printFigureReport(bool pdf);
    void printTextReport(bool pdf);
    void printSectionData(bool pdf);
    // Where the reports go; the print commands do nothing without it.
    void setReportOutput(ReportOutput* output) { reports_ = output; }

    // The "Moment Angle" and "Axial Force (kN)" boxes as typed.
    std::string angleText() const { return text(angleEdit_); }
    std::string axialText() const { return text(axialEdit_); }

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
    LoadMarkers markers() const;
    // Whether a report can start now; says why not.
    bool reportCanStart();
    // Computes the curves of `request` on the worker, then sends what
    // `build` makes of them to `target`.
    void runReport(const ReportOutput::Target& target, const ReportCurveRequest& request,
                   std::function<PrintedReport(AnalysisTask&, ReportCurves&)> build);
    void deliver(const ReportOutput::Target& target, const PrintedReport& report);

    PictureBox* picture_;
    QButtonGroup* direction_;  // RadioGroup1
    QLineEdit* angleEdit_;  // Edit1
    QLineEdit* axialEdit_;  // Edit2
    QCheckBox* criticalBox_;  // CheckBox1
    QCheckBox* allBox_;  // CheckBox2
    CriticalCombinationBox* loadChecking_;  // GroupBox2
    ReportOutput* reports_ = nullptr;
    Shown pictureShows_ = Shown::Nothing;
    Shown memoShows_ = Shown::Nothing;
};

}  // namespace velt
