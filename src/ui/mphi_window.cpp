/*
 * Runs a moment-curvature analysis from three typed inputs and two choices, and shows the curve as
 * memo text and as a picture. run checks the inputs and gives startRun two functions: one computes
 * into the task's results, the other takes the curve over into the workspace, fills the memo and
 * sets shown_. The painter, the point picker and showCurrency read the workspace results, and
 * shown_ holds them back until this window has a curve. The picker turns memo lines into step
 * numbers by position, so the order of the memo's lines matters.
 */
#include "ui/mphi_window.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/mphi_curve.h"
#include "draw/curve_plots.h"
#include "ui/moment_axes_sketch.h"
#include "ui/picture_box.h"
#include "ui/section_state_window.h"
#include "ui/field_number.h"

namespace velt {

namespace {

// "Steps 15–20 of 20 are not reachable: …", or empty when every step is.
QString unreachableSteps(const AnalysisResults& r)
{
    std::vector<int> steps;
    // Point 0 is the start of the curve and not a step, so the test begins at 1 and the total
    // named in the message is the last index.
    for (int i = 1; i <= r.mphiLastIndex(); ++i)
        if (!AnalysisResults::pointOk(r.MPHI_OK, i))
            steps.push_back(i);
    if (steps.empty())
        return {};
    // Each arg call fills the lowest placeholders still open: %1 and %2, then %3, then %4 and %5.
    // If only step 20 of 20 fails, the text begins "Step 20 of 20 is not reachable: at its
    // strain".
    return QString("%1 %2 of %3 %4 not reachable: at %5 strain the section cannot carry the axial force.")
        .arg(steps.size() == 1 ? "Step" : "Steps", numberRanges(steps))
        .arg(r.mphiLastIndex())
        .arg(steps.size() == 1 ? "is" : "are", steps.size() == 1 ? "its" : "their");
}

}  // namespace

MphiWindow::MphiWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent)
    : AnalysisWindow(host, workspace, runner, "TForm16", "Section M-Phi Analysis", parent)
{
    picture_ = new PictureBox("Image1", QSize(534, 439), this);
    // The function runs at each paint and reads the workspace at that moment, so a new curve needs
    // only a repaint to appear.
    picture_->setPainter([this](QPainter& p, const QRect& r) {
        if (shown_)
            GEN_M_fai_CURVE_IMAGE(p, PaintContext{r, 1}, workspace_.results);
        else
            paintBlank(p, r);
    });

    auto* right = new QVBoxLayout;
    // The two choices side by side, and under them the sketch that names the
    // moments.
    auto* choices = new QHBoxLayout;
    // run reads both groups back by id: the first is cast to MphiAxis, and in the second 1 means
    // Negative. The order of the captions therefore carries meaning.
    choices->addWidget(radioGroup("RadioGroup1", "M-Phi Analysis", {"My, about X Axis", "Mx, about Y Axis"}, axis_,
                                  this),
                       1);
    choices->addWidget(radioGroup("RadioGroup2", "Moment", {"Positive", "Negative"}, sign_, this));
    right->addLayout(choices);
    right->addWidget(new MomentAxesSketch(this), 0, Qt::AlignHCenter);
    auto* inputs = new QGroupBox("M-Phi Analysis", this);
    inputs->setObjectName("GroupBox1");
    auto* form = new QFormLayout(inputs);
    axialEdit_ = addFormRow(form, "Label3", "Axial Force (kN)", "Edit2", "1000");
    strainEdit_ = addFormRow(form, "Label1", "Max Comp strain", "Edit1", "0.0035");
    stepsEdit_ = addFormRow(form, "Label4", "Num of Steps", "Edit3", "20");
    compactGroup(inputs);
    right->addWidget(inputs);
    QPushButton* runButton = makeNamedButton("Button3", "Run M-Phi Analysis", this, [this] { run(); });
    lockWhileRunning(runButton);
    // The run and the export of its text in one row, over the text.
    auto* commands = new QHBoxLayout;
    commands->addWidget(runButton, 1);
    commands->addWidget(makeNamedButton("Button2", "Export CSV", this, [this] { exportCsv(); }));
    right->addLayout(commands);
    addMemo(right, "Label2", this);

    auto* left = new QVBoxLayout;
    left->addWidget(loweredPanel(picture_, this));
    layOutColumns(left, inputColumn(right, 280, this));

    // The memo's first line is its header; the steps start at 0.
    new CurvePointPicker(
        picture_, memo_,
        [this](QPoint at) -> std::optional<StateRequest> {
            if (!shown_)
                return std::nullopt;
            // The rectangle and scale must be the ones the painter is given, or clicks would be
            // compared with points drawn elsewhere. A negative index means that no point was hit.
            const int i = curvePointAt(CurvePlot::Mphi, PaintContext{picture_->rect(), 1}, workspace_.results, at, 6);
            return i < 0 ? std::nullopt : std::optional(StateRequest{StateOrigin::MphiPoint, i});
        },
        [this](int line) -> std::optional<StateRequest> {
            // The idealisation's block follows the steps: no point there.
            if (!shown_ || line < 1 || line - 1 > workspace_.results.mphiLastIndex())
                return std::nullopt;
            return StateRequest{StateOrigin::MphiPoint, line - 1};
        },
        [this](const StateRequest& r) { emit stateRequested(r); });
}

void MphiWindow::run()
{
    MphiInput input;
    const auto axis = static_cast<MphiAxis>(axis_->checkedId());
    const bool negative = sign_->checkedId() == 1;
    // The three field calls serve only to raise an error that names the box: their values are
    // dropped, and mphiInput parses the texts itself. If anything in here fails, no run is
    // started.
    if (!guarded([&] {
            // Each box named where it holds no number.
            fieldNumber(axialEdit_, "Axial Force (kN)");
            fieldNumber(strainEdit_, "Max Comp strain");
            fieldInteger(stepsEdit_, "Num of Steps");
            input = mphiInput(axis, negative, text(axialEdit_), text(strainEdit_), text(stepsEdit_));
            checkMphiSteps(input.NSTEP);
        }))
        return;
    // Both functions hold their own copy of input, so neither depends on the local variables of
    // run.
    startRun([input](AnalysisTask& t) { runMphiAnalysis(t.model, t.results, t.state, input, &t.feedback); },
             [this, input](AnalysisTask& t) {
                 AnalysisResults& r = workspace_.results;
                 takeMphiCurve(r, t.results);
                 r.MPHI_P = input.P;
                 // Keeps the mark of the mesh the curve was computed from; showCurrency compares
                 // it to tell whether the curve is out of date.
                 r.MPHI_SOURCE = t.model.MESH_SOURCE;
                 TextLines memo = GEN_M_fai_CURVE_TEXT(r);
                 // A blank line parts the steps from the idealisation. The steps have to stay
                 // first, because the picker counts lines from the top.
                 memo.emplace_back();
                 for (std::string& line : mphiIdealisationText(r.MPHI_IDEAL))
                     memo.push_back(std::move(line));
                 setMemo(std::move(memo));
                 // Set after the results and the memo are in place, since the painter and the
                 // picker use both once it is true.
                 shown_ = true;
                 setStatus({unreachableSteps(r)});
             });
}

void MphiWindow::exportCsv() { saveMemo("Export CSV", "csv_File (*.csv)"); }

void MphiWindow::showCurrency()
{
    // Without a curve from this window there is nothing to call out of date. When the curve is
    // current, the empty note takes the band off the picture again.
    const bool stale = shown_ && !isCurrent(workspace_.results.MPHI_SOURCE);
    memoStale_->setVisible(stale);
    picture_->setNote(stale ? QString(OUT_OF_DATE_NOTE) : QString());
    picture_->update();
}

}  // namespace velt
