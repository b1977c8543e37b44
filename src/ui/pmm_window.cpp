/*
 * Computes the PMM surface and shows it in a picture that is turned and zoomed with the mouse.
 * Only run() computes; draw() applies the scale boxes to the surface already in
 * workspace_.results.PMM. The shared state is view_, which the commands, the mouse handling and
 * showCurrency() change and the painter reads, so each change is followed by an update of the
 * picture. loadsShown_ is set by showCurrency() and steers both the painter and margins(), which
 * have to agree for the surface to stay clear of the legend.
 */
#include "ui/pmm_window.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "draw/file_output.h"
#include "draw/pmm_surface_view.h"
#include "model/number_text.h"
#include "ui/moment_axes_sketch.h"
#include "ui/picture_box.h"
#include "ui/prompter.h"
#include "ui/field_number.h"

namespace velt {

namespace {

int failedSurfacePoints(const PmmSurface& s)
{
    int n = 0;
    for (const std::vector<char>& row : s.PMM_OK)
        n += AnalysisResults::failedPoints(row);
    return n;
}

}  // namespace

PmmWindow::PmmWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, QWidget* parent)
    : AnalysisWindow(host, workspace, runner, "TForm17", "Gen PMM Surface", parent)
{
    // Set before the painter and the event filter are installed, since both work on view_.
    view_ = pmmStartView();
    picture_ = new PictureBox("Image1", QSize(614, 517), this);
    picture_->setPainter([this](QPainter& p, const QRect& r) {
        // A null model stands for a picture without load combinations.
        drawPmmSurface(p, PaintContext{r, 1}, workspace_.results.PMM, view_, loadsShown_ ? &workspace_.model : nullptr);
    });
    picture_->setCursor(Qt::CrossCursor);
    // Brings the picture's mouse, wheel and resize events to eventFilter() below.
    picture_->installEventFilter(this);

    auto* scale = new QGroupBox("View Scale", this);
    scale->setObjectName("GroupBox1");
    auto* form = new QFormLayout(scale);
    const char* captions[] = {"Scale in X-Dir", "Scale in Y-Dir", "Scale in Z-Dir"};
    for (int i = 0; i < 3; ++i)
        scaleEdits_[static_cast<std::size_t>(i)] =
            addFormRow(form, QString("Label%1").arg(i + 1), captions[i], QString("Edit%1").arg(i + 1), "1.0");
    scaleEdits_[2]->setToolTip("P is drawn as long as the moments are wide; this factor stretches it further");

    auto* right = new QVBoxLayout;
    right->addWidget(scale);
    addMemo(right, "Label4", this);
    QPushButton* runButton = makeNamedButton("Button1", "Run", this, [this] { run(); });
    lockWhileRunning(runButton);
    auto* buttons = new QGridLayout;
    buttons->addWidget(runButton, 0, 0);
    buttons->addWidget(makeNamedButton("Button2", "Draw", this, [this] { draw(); }), 0, 1);
    buttons->addWidget(makeNamedButton("Button3", "Save Image", this, [this] { saveImage(); }), 1, 0);
    buttons->addWidget(makeNamedButton("Button4", "Save Text", this, [this] { saveText(); }), 1, 1);
    QPushButton* fitButton = makeNamedButton("fitButton", "&Fit", this, [this] { fit(); });
    fitButton->setToolTip("The whole surface in the picture, keeping the turn");
    buttons->addWidget(fitButton, 2, 0);
    right->addLayout(buttons);
    right->addWidget(new MomentAxesSketch(this), 0, Qt::AlignHCenter);
    auto* left = new QVBoxLayout;
    left->addWidget(loweredPanel(picture_, this, true));
    layOutColumns(left, inputColumn(right, 200, this));
}

std::array<double, 3> PmmWindow::scales() const
{
    // A braced list is evaluated from left to right, so the boxes are read in the order X, Y, Z.
    // Callers wrap this in guarded(), as a box may not hold a number.
    return {fieldNumber(scaleEdits_[0], "Scale in X-Dir"), fieldNumber(scaleEdits_[1], "Scale in Y-Dir"),
            fieldNumber(scaleEdits_[2], "Scale in Z-Dir")};
}

void PmmWindow::run()
{
    std::array<double, 3> s{};
    // Read before the run, so that a bad box does not cost a whole computation. The callback uses
    // these values even if the boxes are edited meanwhile.
    if (!guarded([&] { s = scales(); }))
        return;
    startRun([](AnalysisTask& t) { runPmmSurface(t.model, t.results, t.state, &t.feedback); },
             [this, s](AnalysisTask& t) {
                 // Only the surface: the P-M window keeps showing its own curve.
                 AnalysisResults& r = workspace_.results;
                 r.PMM = std::move(t.results.PMM);
                 r.PMM_SOURCE = t.model.MESH_SOURCE;
                 setMemo(GEN_PM_CURVE_TEXT(r.PMM));
                 // The picture's size is taken now, not at the start, so a window resized during
                 // the run still gets a fitting view.
                 pmmDraw(r.PMM, view_, s[0], s[1], s[2], picture_->width(), picture_->height(), margins());
                 picture_->update();
                 const int failed = failedSurfacePoints(r.PMM);
                 setStatus(
                     {failed == 0
                          ? QString()
                          : QString("%1 of %2 points could not be computed.").arg(failed).arg(6 * r.PMM.pointCount())});
             });
}

void PmmWindow::draw()
{
    std::array<double, 3> s{};
    if (!guarded([&] { s = scales(); }))
        return;
    pmmDraw(workspace_.results.PMM, view_, s[0], s[1], s[2], picture_->width(), picture_->height(), margins());
    picture_->update();
}

void PmmWindow::fit()
{
    ZOOM_ALL(workspace_.results.PMM, view_, picture_->width(), picture_->height(), margins());
    picture_->update();
}

PmmMargins PmmWindow::margins() const
{
    return pmmMargins(PaintContext{picture_->rect(), 1}, loadsShown_ ? &workspace_.model : nullptr);
}

void PmmWindow::saveImage()
{
    const QString path =
        host_.prompter().saveFileName(this, "Save Image", "Bitmap (*.bmp);;PNG image (*.png)", QString());
    if (path.isEmpty())
        return;
    // The name alone decides: "a.PNG" is written as PNG, while any other suffix, or none, gives a
    // bitmap.
    const char* format = QFileInfo(path).suffix().compare("png", Qt::CaseInsensitive) == 0 ? "PNG" : "BMP";
    guarded([&] { writeImageFile(path, picture_->picture(), format); });
}

void PmmWindow::saveText() { saveMemo("Save Text", "TextFile (*.txt)"); }

void PmmWindow::showCurrency()
{
    const AnalysisResults& r = workspace_.results;
    // An empty surface is not called out of date, as there is nothing on show to mark.
    const bool stale = r.PMM.pointCount() > 0 && !isCurrent(r.PMM_SOURCE);
    memoStale_->setVisible(stale);
    picture_->setNote(stale ? QString(OUT_OF_DATE_NOTE) : QString());
    // The combinations are marked only while their check and the surface
    // both belong to the section on screen.
    const bool shown = loadsShown_;
    // Assigned before margins() is called below, because margins() reads it; the old value is kept
    // in `shown` to tell whether the legend changed.
    loadsShown_ = !stale && r.PMM.pointCount() > 0 && workspace_.model.NFORCE() > 0 && isCurrent(r.CRIT_SOURCE);
    // The legend's new rows take room from the top: the surface keeps clear.
    if (loadsShown_ != shown)
        pmmKeepInView(r.PMM, view_, picture_->width(), picture_->height(), margins());
    picture_->update();
}

bool PmmWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != picture_)
        return AnalysisWindow::eventFilter(watched, event);
    const int W = picture_->width(), H = picture_->height();
    bool changed = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = e->position().toPoint();
        if (e->button() == Qt::LeftButton)
            pmmMouseDown(view_, PmmButton::Left, at.x(), at.y());
        else if (e->button() == Qt::MiddleButton)
            pmmMouseDown(view_, PmmButton::Middle, at.x(), at.y());
        else if (e->button() == Qt::RightButton)
            pmmMouseDown(view_, PmmButton::Right, at.x(), at.y());
        // The press ends here, also for buttons that start nothing, and does not reach picture_
        // itself.
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Read before the calls below, which are handed view_ and may change its mode; afterwards
        // it might no longer show that this was a turn.
        const bool turning = view_.mode == 4;
        changed = event->type() == QEvent::MouseMove ? pmmMouseMove(view_, at.x(), at.y(), W, H)
                                                     : pmmMouseUp(view_, at.x(), at.y(), W, H);
        // A turn never takes the surface out of the picture.
        if (turning && changed)
            pmmKeepInView(workspace_.results.PMM, view_, W, H, margins());
        break;
    }
    case QEvent::Wheel: {
        // One step per notch; a touch pad's small turns add up to one.
        wheelAngle_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Three turns of 50 add up to 150: one step is made and 30 is kept for the next event. The
        // remainder keeps its sign, so -130 makes one step the other way and leaves -10.
        while (std::abs(wheelAngle_) >= 120) {
            pmmWheel(view_, wheelAngle_ < 0);
            wheelAngle_ -= wheelAngle_ < 0 ? -120 : 120;
            changed = true;
        }
        event->accept();
        if (changed)
            picture_->update();
        return true;
    }
    case QEvent::Resize: {
        const auto* e = static_cast<QResizeEvent*>(event);
        // The old size is known only from the event; W and H already hold the new one.
        scalePmmView(view_, e->oldSize().width(), e->oldSize().height(), e->size().width(), e->size().height());
        break;
    }
    default:
        break;
    }
    if (changed)
        picture_->update();
    return AnalysisWindow::eventFilter(watched, event);
}

}  // namespace velt
