/*
 * Runs the P-M and Mx-My analyses, shows their curves as picture and text, and sends reports to
 * the printer or a PDF file. A run reads its boxes first, computes in an AnalysisTask given to
 * startRun(), and in its second callback takes the results into workspace_.results and refills
 * memo and picture. pictureShows_ and memoShows_ are separate because the section plan can replace
 * the picture while the memo keeps its curve. Report runs keep their curves in a ReportCurves of
 * their own, so the curves on screen stay. showCurrency() marks whatever no longer belongs to the
 * present section.
 */
#include "ui/pm_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/mm_curve.h"
#include "analysis/pm_curve.h"
#include "draw/curve_plots.h"
#include "draw/report_pages.h"
#include "draw/section_plan.h"
#include "model/number_text.h"
#include "report/text_pages.h"
#include "ui/critical_combination_box.h"
#include "ui/field_number.h"
#include "ui/moment_axes_sketch.h"
#include "ui/picture_box.h"
#include "ui/section_state_window.h"

namespace velt {

PmWindow::PmWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent)
    : AnalysisWindow(host, workspace, runner, "TForm3", "P-M/Mx-My Curve Analysis", parent)
{
    picture_ = new PictureBox("Image1", QSize(534, 439), this);
    // The painter reads criticalBox_ and allBox_, which createInputs() makes further down, so
    // nothing may paint the picture before the constructor has got that far.
    picture_->setPainter([this](QPainter& p, const QRect& r) { paintPicture(p, r); });

    auto* left = new QVBoxLayout;
    left->addWidget(loweredPanel(picture_, this), 1);
    // The memo, and beside it the sketch of the moments and their angle.
    auto* memoColumn = new QVBoxLayout;
    addMemo(memoColumn, "Label2", this);
    auto* memoRow = new QHBoxLayout;
    memoRow->addLayout(memoColumn, 1);
    memoRow->addWidget(new MomentAxesSketch(this), 0, Qt::AlignBottom);
    left->addLayout(memoRow);
    // The picture takes what an enlarged window gains.
    left->setStretchFactor(memoRow, 0);
    memo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    left->addWidget(createRunRow(this));

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(8, 8, 8, 6);
    columns->addLayout(left, 1);
    columns->addWidget(createInputs());
    fitToScreen();

    // The memo's first line is its header; the P-M points start at 1, the
    // contour's at 0.
    new CurvePointPicker(
        picture_, memo_,
        [this](QPoint at) -> std::optional<StateRequest> {
            // Only the two curves have points to pick; the section plan and the blank picture
            // answer with no request.
            if (pictureShows_ != Shown::Pm && pictureShows_ != Shown::Mm)
                return std::nullopt;
            const bool pm = pictureShows_ == Shown::Pm;
            // The context is built in the same way as in paintPicture(), with scale 1, so that
            // points are looked for where they are drawn. Change both together.
            const int i = curvePointAt(pm ? CurvePlot::Pm : CurvePlot::Mm, PaintContext{picture_->rect(), 1},
                                       workspace_.results, at, 6);
            if (i < 0)
                return std::nullopt;
            return StateRequest{pm ? StateOrigin::PmPoint : StateOrigin::MmPoint, i};
        },
        [this](int line) -> std::optional<StateRequest> {
            if (line < 1 || (memoShows_ != Shown::Pm && memoShows_ != Shown::Mm))
                return std::nullopt;
            return memoShows_ == Shown::Pm ? StateRequest{StateOrigin::PmPoint, line}
                                           : StateRequest{StateOrigin::MmPoint, line - 1};
        },
        [this](const StateRequest& r) { emit stateRequested(r); });
}

QWidget* PmWindow::createInputs()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);

    // runPm() casts the checked id of direction_ to PmDirection, so the ids of these three choices
    // have to agree with the values of that enumeration.
    QGroupBox* radio = radioGroup("RadioGroup1", "P-M Curve Analysis",
                                  {"My (about X Axis)", "Mx (about Y Axis)", "M with Angle"}, direction_, this);
    // The cast relies on radioGroup() giving its box a QVBoxLayout; with another kind of layout it
    // would be undefined behaviour.
    auto* radioColumn = static_cast<QVBoxLayout*>(radio->layout());
    auto* angleRow = new QFormLayout;
    radioColumn->addLayout(angleRow);
    angleEdit_ = addFormRow(angleRow, "Label1", "Moment Angle", "Edit1", "45");
    QPushButton* runPmButton = makeNamedButton("Button3", "Run P-M Analysis", radio, [this] { runPm(); });
    radioColumn->addWidget(runPmButton);
    lockWhileRunning(runPmButton);
    column->addWidget(radio);

    auto* mm = new QGroupBox("Mx-My Curve Analysis", this);
    mm->setObjectName("GroupBox1");
    auto* mmColumn = new QVBoxLayout(mm);
    auto* axialRow = new QFormLayout;
    mmColumn->addLayout(axialRow);
    axialEdit_ = addFormRow(axialRow, "Label3", "Axial Force (kN)", "Edit2", "1000");
    QPushButton* runMmButton = makeNamedButton("Button4", "Run Mx-My Analysis", mm, [this] { runMm(); });
    mmColumn->addWidget(runMmButton);
    lockWhileRunning(runMmButton);
    compactGroup(mm);
    column->addWidget(mm);

    loadChecking_ = new CriticalCombinationBox("GroupBox2", "Load Checking",
                                               {{{"Critical LoadComb", "Label4", "Edit3"},
                                                 {"Comb Name", "Label8", "Edit7"},
                                                 {"Critical Load Fraction", "Label9", "Edit8"},
                                                 {"Axial Force P[kN]", "Label5", "Edit4"},
                                                 {"Moment Mx[kNm]", "Label6", "Edit5"},
                                                 {"Moment My[kNm]", "Label7", "Edit6"}}},
                                               this);
    column->addWidget(loadChecking_);

    auto* imageSetting = new QHBoxLayout;
    imageSetting->addWidget(namedLabel("Label10", "Image Setting", this));
    criticalBox_ = new QCheckBox("Critical Load Comb", this);
    criticalBox_->setObjectName("CheckBox1");
    allBox_ = new QCheckBox("All Load Comb", this);
    allBox_->setObjectName("CheckBox2");
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(criticalBox_);
    boxes->addWidget(allBox_);
    imageSetting->addLayout(boxes);
    column->addLayout(imageSetting);
    // The markers follow the boxes at once.
    for (QCheckBox* box : {criticalBox_, allBox_})
        connect(box, &QCheckBox::toggled, picture_, qOverload<>(&QWidget::update));

    auto* buttons = new QGridLayout;
    buttons->addWidget(makeNamedButton("Button2", "Export CSV", this, [this] { exportCsv(); }), 0, 0);
    buttons->addWidget(makeNamedButton("Button6", "Show Section Image", this, [this] { showSectionImage(); }), 0, 1);
    // Each print command with its PDF twin beside it.
    const struct {
        const char* name;
        const char* pdfName;
        const char* caption;
        // Both buttons of a row call this one method, with false for the printer and true for the
        // PDF file.
        void (PmWindow::*command)(bool);
        bool runs;  // computes curves first
    } prints[] = {{"Button1", "Button1Pdf", "Print PMM Report(Fig)", &PmWindow::printFigureReport, true},
                  {"Button7", "Button7Pdf", "Print PMM Report(Txt)", &PmWindow::printTextReport, true},
                  {"Button5", "Button5Pdf", "Print Section Data", &PmWindow::printSectionData, false}};
    int row = 1;
    for (const auto& p : prints) {
        // The member pointer is copied into the lambda, since p and the table are gone when a
        // button is clicked.
        QPushButton* print = makeNamedButton(p.name, p.caption, this, [this, c = p.command] { (this->*c)(false); });
        QPushButton* pdf =
            makeNamedButton(p.pdfName, "Export PDF\u2026", this, [this, c = p.command] { (this->*c)(true); });
        // "Print PMM Report(Fig)" turns into "PMM Report(Fig) as a PDF file".
        pdf->setToolTip(QString(p.caption).replace("Print ", "") + " as a PDF file");
        // "Print Section Data" needs no curves, so its two buttons stay usable during a run.
        if (p.runs) {
            lockWhileRunning(print);
            lockWhileRunning(pdf);
        }
        buttons->addWidget(print, row, 0);
        buttons->addWidget(pdf, row, 1);
        ++row;
    }
    column->addLayout(buttons);
    column->addStretch();
    return inputColumn(column, 290, this);
}

void PmWindow::runPm()
{
    double angle = 0;
    const auto direction = static_cast<PmDirection>(direction_->checkedId());
    // The angle is settled before startRun(), so text that does not convert ends the command with
    // nothing started.
    if (!guarded([&] {
            try {
                angle = pmRunAngle(direction, text(angleEdit_));
            } catch (const ConversionError& e) {
                // pmRunAngle() is given only the text, not the box it came from, so the caption is
                // put in front here for the message to say which box is meant.
                throw ConversionError(std::string("Moment Angle: ") + e.what());
            }
        }))
        return;
    // The angle is captured by value because the callbacks are kept beyond this call. The
    // computation works on the task's own model and results, not on the workspace.
    startRun([angle](AnalysisTask& t) { runPmAnalysis(t.model, t.results, t.state, angle, &t.feedback); },
             [this](AnalysisTask& t) {
                 AnalysisResults& r = workspace_.results;
                 // Takes over the P-M curve alone instead of assigning all of the task's results,
                 // which would overwrite the contour and the surface of earlier runs.
                 takePmCurve(r, t.results);
                 // The source comes from the model that was computed, not from workspace_.model.
                 // If the section was edited during the run, isCurrent() can then tell that the
                 // curve is out of date.
                 r.PM_SOURCE = t.model.MESH_SOURCE;
                 setMemo(GEN_PM_CURVE_TEXT(r));
                 memoShows_ = pictureShows_ = Shown::Pm;
                 setStatus({notComputedText(r.PM_OK, r.pmPointCount())});
             });
}

void PmWindow::runMm()
{
    const std::string axial = text(axialEdit_);
    // Only a check: the number is dropped, and runMmAnalysis() gets the text as it was typed.
    if (!guarded([&] { fieldNumber(axialEdit_, "Axial Force (kN)"); }))
        return;
    startRun([axial](AnalysisTask& t) { runMmAnalysis(t.model, t.results, t.state, axial, &t.feedback); },
             [this](AnalysisTask& t) {
                 AnalysisResults& r = workspace_.results;
                 takeMmCurve(r, t.results);
                 r.MM_SOURCE = t.model.MESH_SOURCE;
                 setMemo(GEN_MM_CURVE_TEXT(r));
                 memoShows_ = pictureShows_ = Shown::Mm;
                 // Contour points count from 0, so a last index of 36 means 37 points.
                 setStatus({notComputedText(r.MM_OK, r.mmLastIndex() + 1)});
             });
}

// Works from the memo, so the curve's text can still be exported while the picture shows the
// section plan.
void PmWindow::exportCsv() { saveMemo("Export CSV", "csv_File (*.csv)"); }

void PmWindow::showSectionImage()
{
    // memoShows_ is left alone, as the memo still holds the curve. showCurrency() is called rather
    // than a bare update so that an out-of-date note belonging to the replaced curve goes too.
    pictureShows_ = Shown::Section;
    showCurrency();
}

void PmWindow::paintPicture(QPainter& p, const QRect& rect)
{
    const PaintContext context{rect, 1};
    const LoadMarkers markers{criticalBox_->isChecked(), allBox_->isChecked()};
    switch (pictureShows_) {
    case Shown::Pm:
        GEN_PM_CURVE_IMAGE(p, context, workspace_.results, workspace_.model, markers);
        break;
    case Shown::Mm:
        GEN_MM_CURVE_IMAGE(p, context, workspace_.results, workspace_.model, markers);
        break;
    case Shown::Section:
        drawSectionPlan(p, context, workspace_.model);
        break;
    case Shown::Nothing:
        paintBlank(p, rect);
        break;
    }
}

LoadMarkers PmWindow::markers() const { return {criticalBox_->isChecked(), allBox_->isChecked()}; }

// For the reports that compute curves. A window without an output stays silent; a run in progress
// is reported to the user, since a report needs a run of its own.
bool PmWindow::reportCanStart()
{
    if (!reports_)
        return false;
    if (runner_.running()) {
        showError("An analysis is running: wait for it to end, or cancel it, then print.");
        return false;
    }
    return true;
}

void PmWindow::deliver(const ReportOutput::Target& target, const PrintedReport& report)
{
    // The outcome goes to the status line either way; a failure is also shown as an error.
    const ReportOutput::Sent sent = reports_->trySend(target, report);
    setStatus({sent.text});
    if (!sent.ok)
        showError(sent.text);
}

void PmWindow::runReport(const ReportOutput::Target& target, const ReportCurveRequest& request,
                         std::function<PrintedReport(AnalysisTask&, ReportCurves&)> build)
{
    // Shared by the two callbacks: the first fills the curves, the second builds the report from
    // them after this method has returned. The target and the request are captured by value for
    // the same reason. `build` gets the curves by reference and may move out of them, as
    // printFigureReport() does.
    auto curves = std::make_shared<ReportCurves>();
    startRun([request, curves](AnalysisTask& t) { *curves = runReportCurves(t.model, t.state, request, &t.feedback); },
             [this, target, curves, build = std::move(build)](AnalysisTask& t) { deliver(target, build(t, *curves)); });
}

void PmWindow::printFigureReport(bool pdf)
{
    double axial = 0;
    // The order matters to the user: the output and the running analysis are checked first, then
    // the box, and only then is a target asked for, so nobody picks a file for a report that
    // cannot start. No target ends the command quietly.
    if (!reportCanStart() || !guarded([&] { axial = fieldNumber(axialEdit_, "Axial Force (kN)"); }))
        return;
    const auto target = reports_->choose(this, host_.prompter(), pdf, "PMM Report (Fig)");
    if (!target)
        return;
    // markers() is called while the lambda is being made, so the report shows the load markers as
    // ticked when it was asked for, whatever is ticked during the run.
    runReport(*target, figureReportCurves(axial), [m = markers()](AnalysisTask& t, ReportCurves& curves) {
        // The section data come from the task's model, the one the curves were computed from, so
        // both parts of the report describe the same section.
        return figureReport(t.model, GEN_SECTION_DATA_TEXT(t.model, t.model.MESH_GRADES), std::move(curves), m);
    });
}

void PmWindow::printTextReport(bool pdf)
{
    double angle = 0, axial = 0;
    if (!reportCanStart() || !guarded([&] {
            // Takes the angle box as it stands; unlike runPm(), it does not consult the direction
            // buttons.
            angle = fieldNumber(angleEdit_, "Moment Angle");
            axial = fieldNumber(axialEdit_, "Axial Force (kN)");
        }))
        return;
    const auto target = reports_->choose(this, host_.prompter(), pdf, "PMM Report (Txt)");
    if (!target)
        return;
    runReport(*target, textReportCurves(angle, axial), [angle, axial](AnalysisTask&, ReportCurves& curves) {
        return textReport("PMM Report", pmmTextReportPages(curves, angle, axial));
    });
}

void PmWindow::printSectionData(bool pdf)
{
    // Does without reportCanStart(): nothing is computed, so this report may be sent while an
    // analysis runs.
    if (!reports_)
        return;
    const std::optional<ReportOutput::Target> target = reports_->choose(this, host_.prompter(), pdf, "Section Data");
    if (!target)
        return;
    // Reads the section on screen directly, as the report is built and delivered before this
    // method returns.
    const SectionModel& m = workspace_.model;
    deliver(*target, textReport("Section Data",
                                sectionDataPages(GEN_SECTION_SUMMARY(m, m.MESH_GRADES, Format("%g", {m.MESH_SIZE})))));
}

void PmWindow::showCurrency()
{
    const AnalysisResults& r = workspace_.results;
    // Only a curve can be out of date. The section plan is drawn from the present model at each
    // paint, and an empty view has nothing to mark.
    auto stale = [&](Shown shown) {
        return (shown == Shown::Pm && !isCurrent(r.PM_SOURCE)) || (shown == Shown::Mm && !isCurrent(r.MM_SOURCE));
    };
    // Memo and picture are judged separately: with the section plan shown over an outdated P-M
    // run, the memo is marked and the picture is not.
    memoStale_->setVisible(stale(memoShows_));
    picture_->setNote(stale(pictureShows_) ? QString(OUT_OF_DATE_NOTE) : QString());
    // The plan and the load markers follow the section.
    picture_->update();
    // The load check has its own source, so it can be current while the curve is not, and the
    // other way round.
    loadChecking_->showCritical(workspace_.model, isCurrent(r.CRIT_SOURCE));
}

}  // namespace velt
