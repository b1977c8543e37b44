/*
 * Shows the state of a section for a load combination, a curve point, a strain plane or a typed
 * load, as a picture with a tip for the fiber under the pointer and as text figures, and exports
 * it. A new state is made from a request or from a typed load, then handed to the canvas, written
 * out as figures and reflected in the input boxes, always in that order. The request or load is
 * remembered along with the result, so that the state can be computed afresh when the model
 * changes. Canvas and exports read the same state object. A separate event filter turns clicks on
 * a curve's picture or text list into state requests.
 */
#include "ui/section_state_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>

#include "draw/file_output.h"
#include "io/text_file.h"
#include "analysis/load_state.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "model/number_text.h"
#include "ui/field_number.h"
#include "ui/moment_axes_sketch.h"
#include "ui/prompter.h"
#include "ui/window_fit.h"

namespace velt {

namespace {

// The origins in the order of the choice box.
const StateOrigin kOrigins[] = {StateOrigin::Combination, StateOrigin::PmPoint, StateOrigin::MmPoint,
                                StateOrigin::MphiPoint, StateOrigin::Plane};

// The choice box's entry after the origins: a load typed in.
constexpr int kTypedLoadIndex = static_cast<int>(std::size(kOrigins));

// The reverse of kOrigins, from an origin to its row in the choice box. An origin missing from the
// table would show as row 0, the load combination.
int originIndex(StateOrigin origin)
{
    for (int i = 0; i < static_cast<int>(std::size(kOrigins)); ++i)
        if (kOrigins[i] == origin)
            return i;
    return 0;
}

// The style hint and fixed pitch make Qt fall back on another monospaced font where this one is
// not installed, so that columns stay aligned.
QFont fixedFont(int points)
{
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(points);
    return font;
}

QString joined(const TextLines& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out.join('\n');
}

// A name for the exported files from what the state is.
QString fileStem(const StateRequest& r)
{
    switch (r.origin) {
    case StateOrigin::Combination:
        return QString("state_combination_%1").arg(r.index);
    case StateOrigin::PmPoint:
        return QString("state_pm_point_%1").arg(r.index);
    case StateOrigin::MmPoint:
        return QString("state_mm_point_%1").arg(r.index);
    case StateOrigin::MphiPoint:
        return QString("state_mphi_step_%1").arg(r.index);
    // A plane has no index and takes the plain name below.
    case StateOrigin::Plane:
        break;
    }
    return "state_plane";
}

}  // namespace

// ---------------------------------------------------------------- canvas

StateCanvas::StateCanvas(const SectionModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName("StateImage");
    setMinimumSize(360, 270);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and an open tip could not
    // follow the pointer.
    setMouseTracking(true);
    // Focus by click as well as by Tab, so that the stepping keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

// The cache key is cleared although fibers() compares pointers: a new state may be allocated at
// the address the old one has just left and would then pass for the cached one.
void StateCanvas::setState(std::shared_ptr<const SectionState> state)
{
    state_ = std::move(state);
    cachedState_ = nullptr;
    update();
}

// Paints the fibers once and reuses the image for repaints and tips until the state, the size or
// the pixel ratio differs. The model is not among the keys, so after a model change setState has
// to be called to drop the image. state_ is dereferenced here, so callers check it for null first.
const FiberImage& StateCanvas::fibers() const
{
    const double ratio = devicePixelRatioF();
    if (cachedState_ != state_.get() || cachedSize_ != size() || cachedRatio_ != ratio) {
        const StateLayout l = stateLayout(PaintContext{rect(), 1}, model_);
        cache_ = paintFibers(l, model_, *state_, ratio);
        cachedState_ = state_.get();
        cachedSize_ = size();
        cachedRatio_ = ratio;
    }
    return cache_;
}

void StateCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The widget has declared itself opaque, so it must cover its surface even before there is a
    // state.
    if (!state_) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    drawSectionState(p, PaintContext{rect(), 1}, model_, *state_, &fibers());
    // The focus frame belongs to the screen alone; picture() does not draw it, which keeps it out
    // of saved images.
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

// Searches the very image the canvas paints from, with a layout made from the same rectangle as in
// fibers(). The two layouts must stay equal, or the tip would name another fiber than the one
// under the pointer. Fiber 0 stands for none and gives an empty text.
QString StateCanvas::toolTipAt(QPoint at) const
{
    if (!state_)
        return {};
    const StateLayout l = stateLayout(PaintContext{rect(), 1}, model_);
    const int fiber = fiberUnder(l, model_, fibers(), at);
    return fiber == 0 ? QString() : QString::fromStdString(fiberStateText(model_, *state_, fiber));
}

// Tips are answered here because the text depends on the position within the widget, while QWidget
// would show one fixed text. Over a blank spot an open tip is hidden and the event ignored.
bool StateCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// Qt sends a tool tip event only after the pointer has rested, so event() opens the first tip and
// this method keeps it up to date from then on.
void StateCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // A tip already shown follows the pointer from fiber to fiber.
    if (QToolTip::isVisible()) {
        const QString text = toolTipAt(event->position().toPoint());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    }
    QWidget::mouseMoveEvent(event);
}

void StateCanvas::keyPressEvent(QKeyEvent* event)
{
    // A step of 2^30 overshoots the list, and step() clamps it: with indices 1 to 40 and 12 shown,
    // Home ends at 1 and End at 40.
    constexpr int kFar = 1 << 30;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        emit stepRequested(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit stepRequested(1);
        return;
    case Qt::Key_PageUp:
        emit stepRequested(-10);
        return;
    case Qt::Key_PageDown:
        emit stepRequested(10);
        return;
    case Qt::Key_Home:
        emit stepRequested(-kFar);
        return;
    case Qt::Key_End:
        emit stepRequested(kFar);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Lays the drawing out in logical size but with more pixels: 400 × 300 at ratio 2 becomes an image
// of 800 × 600 with the same arrangement. The cached fibers are not passed along, since they were
// painted for the screen's size and ratio.
QImage StateCanvas::picture(QSize size, double pixelRatio) const
{
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    // Has to precede the painter, which takes its scale from the image when it opens; at ratio 2
    // the drawing would otherwise fill only the upper left quarter.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    if (state_) {
        QPainter p(&image);
        drawSectionState(p, PaintContext{QRect(QPoint(0, 0), size), 1}, model_, *state_);
    }
    return image;
}

// ---------------------------------------------------------------- window

SectionStateWindow::SectionStateWindow(CommandHost& host, Workspace& workspace, QWidget* parent)
    : ToolDialog(host, "SectionStateWindow", "Section State", parent), workspace_(workspace)
{
    // setWindowFlags replaces all earlier flags, so title, system menu and close button are named
    // along with the minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    canvas_ = new StateCanvas(workspace_.model, this);
    canvas_->setToolTip({});
    connect(canvas_, &StateCanvas::stepRequested, this, &SectionStateWindow::step);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(canvas_);

    // What to show.
    auto* source = new QGroupBox("Show the state of", this);
    source->setObjectName("StateSource");
    source->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* sourceLayout = new QVBoxLayout(source);
    originBox_ = new QComboBox(source);
    originBox_->setObjectName("OriginBox");
    // The order must be that of kOrigins with the typed load last, because box rows and origins
    // are translated by position alone.
    originBox_->addItems({"Load combination", "P-M curve point", "Mx-My contour point", "M-Phi curve step",
                          "Strain plane", "Load P, Mx, My"});
    sourceLayout->addWidget(originBox_);
    auto* indexRow = new QHBoxLayout;
    indexBox_ = new QSpinBox(source);
    indexBox_->setObjectName("IndexBox");
    // The value then changes on Return or when the focus leaves, so that typing 125 does not
    // compute the states 1 and 12 on the way.
    indexBox_->setKeyboardTracking(false);
    indexBox_->setMinimumWidth(80);
    rangeLabel_ = new QLabel(source);
    rangeLabel_->setObjectName("RangeLabel");
    criticalButton_ = new QPushButton("Critical", source);
    criticalButton_->setObjectName("CriticalButton");
    // An auto-default button in a dialog answers to Return, so confirming a number in the index
    // box could jump to the critical combination.
    criticalButton_->setAutoDefault(false);
    criticalButton_->setToolTip("The critical combination of the last check");
    indexRow->addWidget(indexBox_);
    indexRow->addWidget(rangeLabel_, 1);
    indexRow->addWidget(criticalButton_);
    sourceLayout->addLayout(indexRow);
    atBox_ = new QComboBox(source);
    atBox_->setObjectName("AtBox");
    // Row 1 means at the load; the connection to setAtLoad and updateInputs both count on it.
    atBox_->addItems({"At the limit (load fraction)", "At the load"});
    atBox_->setToolTip("At the limit: the load scaled by its load fraction, as the check ended. At the load: the "
                       "plane whose fibers carry the load itself, with the service checks of its stresses");
    sourceLayout->addWidget(atBox_);

    loadInputs_ = new QWidget(source);
    auto* loadForm = new QFormLayout(loadInputs_);
    loadForm->setContentsMargins(0, 0, 0, 0);
    // The fields start with complete numbers because originChosen computes from them straight away
    // when there is no combination to take a load from.
    loadPEdit_ = makeEdit("LoadPEdit", "-1000");
    loadMxEdit_ = makeEdit("LoadMxEdit", "100");
    loadMyEdit_ = makeEdit("LoadMyEdit", "0");
    loadForm->addRow("P [kN]", loadPEdit_);
    loadForm->addRow("Mx [kNm]", loadMxEdit_);
    loadForm->addRow("My [kNm]", loadMyEdit_);
    loadInputs_->setToolTip("The state at the load itself; P compression negative, as in the load table");
    QPushButton* showLoad = makeButton("Show", [this] { showLoadFields(); });
    showLoad->setObjectName("ShowLoadButton");
    loadForm->addRow(showLoad);
    sourceLayout->addWidget(loadInputs_);

    planeInputs_ = new QWidget(source);
    auto* planeForm = new QFormLayout(planeInputs_);
    planeForm->setContentsMargins(0, 0, 0, 0);
    strainEdit_ = makeEdit("StrainEdit", "0.001");
    kxEdit_ = makeEdit("CurvatureXEdit", "0");
    kyEdit_ = makeEdit("CurvatureYEdit", "0.01");
    planeForm->addRow(QString::fromUtf8("\u03b50 at reference"), strainEdit_);
    planeForm->addRow(QString::fromUtf8("\u03bax [1/m]"), kxEdit_);
    planeForm->addRow(QString::fromUtf8("\u03bay [1/m]"), kyEdit_);
    planeInputs_->setToolTip(QString::fromUtf8("\u03b5 = \u03b50 + \u03bax\u00b7X + \u03bay\u00b7Y, X and Y in m from "
                                               "the reference point, compression positive"));
    auto* planeButtons = new QHBoxLayout;
    QPushButton* showButton = makeButton("Show", [this] { showPlane(); });
    showButton->setObjectName("ShowPlaneButton");
    QPushButton* takeButton = makeButton("Take the plane shown", [this] { takePlane(); });
    takeButton->setObjectName("TakePlaneButton");
    takeButton->setToolTip("Copies the plane of the state shown into the fields, to vary it");
    planeButtons->addWidget(showButton);
    planeButtons->addWidget(takeButton);
    planeForm->addRow(planeButtons);
    sourceLayout->addWidget(planeInputs_);

    figures_ = new QPlainTextEdit(this);
    figures_->setObjectName("FiguresMemo");
    figures_->setReadOnly(true);
    figures_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    figures_->setFont(fixedFont(8));

    QPushButton* csv = makeButton("Export CSV", [this] { exportCsv(); });
    csv->setObjectName("ExportCsvButton");
    csv->setToolTip("The fiber table of the state: number, kind, material, position, area, strain, stress, force");
    QPushButton* png = makeButton("Save PNG", [this] { savePng(); });
    png->setObjectName("SavePngButton");
    QPushButton* pdf = makeButton("Save PDF", [this] { savePdf(); });
    pdf->setObjectName("SavePdfButton");
    QPushButton* closeButton = makeButton("Close", [this] { close(); });
    closeButton->setObjectName("CloseButton");
    auto* buttons = new QGridLayout;
    buttons->addWidget(csv, 0, 0);
    buttons->addWidget(png, 0, 1);
    buttons->addWidget(pdf, 1, 0);
    buttons->addWidget(closeButton, 1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(source);
    right->addWidget(new QLabel("Figures", this));
    right->addWidget(figures_, 1);
    right->addWidget(new MomentAxesSketch(this), 0, Qt::AlignHCenter);
    right->addLayout(buttons);
    auto* column = new QWidget(this);
    right->setContentsMargins(0, 0, 0, 0);
    column->setLayout(right);
    // The fixed width leaves all extra room to the picture. It is measured while load and plane
    // inputs are both still unhidden, so it is wide enough for either.
    column->setFixedWidth(std::max(380, column->sizeHint().width()));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel, 1);
    layout->addWidget(column);

    // Connected after the boxes are filled: addItems selects the first row and would otherwise
    // start a computation before all widgets exist.
    connect(originBox_, &QComboBox::currentIndexChanged, this, [this] { originChosen(); });
    connect(indexBox_, &QSpinBox::valueChanged, this, [this](int i) { showIndex(i); });
    connect(atBox_, &QComboBox::currentIndexChanged, this, [this](int i) { setAtLoad(i == 1); });
    connect(criticalButton_, &QPushButton::clicked, this, [this] {
        // Read at the click, not when the window is built, so that it follows the latest check.
        StateRequest r{StateOrigin::Combination, workspace_.model.CRIT_COMB};
        compute(r);
    });

    if (const QScreen* s = screen())
        resize(fittedWindowGeometry(sizeHint(), s->availableGeometry(), kAssumedWindowFrame).size());
    // Gives state_ a value before a button can be used; hasState and the write methods dereference
    // it without a null check.
    compute(request_);
}

// Computes again from the remembered input, since the old result may belong to an earlier section.
// The typed load is asked about first because request_ still holds the request that preceded it.
void SectionStateWindow::prepare()
{
    if (typedLoad_)
        showTypedLoad(load_[0], load_[1], load_[2]);
    else
        compute(request_);
}

// A hidden window is spared the work and keeps its old state until prepare runs.
void SectionStateWindow::sectionChanged()
{
    if (isVisible())
        prepare();
}

// Only load combinations come in both forms. For other states the choice is merely remembered and
// takes effect with the next combination.
void SectionStateWindow::setAtLoad(bool atLoad)
{
    if (atLoad == atLoad_)
        return;
    atLoad_ = atLoad;
    if (!typedLoad_ && request_.origin == StateOrigin::Combination)
        compute(request_);
    else
        updateInputs();
}

// P has compression negative, as in the load table, so -1000 kN goes to the solver as 1000. The
// fields are rewritten to match a load that came from elsewhere, rounded to three decimals, while
// load_ keeps the full values for a later recomputation. request_ stays untouched.
void SectionStateWindow::showTypedLoad(double P, double MX, double MY)
{
    typedLoad_ = true;
    load_ = {P, MX, MY};
    loadPEdit_->setText(QString::fromStdString(Format("%0.3F", {P})));
    loadMxEdit_->setText(QString::fromStdString(Format("%0.3F", {MX})));
    loadMyEdit_->setText(QString::fromStdString(Format("%0.3F", {MY})));
    // The solver counts compression positive.
    SectionState s = sectionStateAtLoad(workspace_.model, -P, MX, MY);
    // The solver's title is replaced except for a tail that starts with the load fraction: one
    // ending in " (load fraction 0.8)" passes that ending on to the new title, any other adds
    // nothing.
    const std::size_t fraction = s.title.find(" (load fraction");
    s.title = Format("Load P %0.3F kN, Mx %0.3F kNm, My %0.3F kNm at the load", {P, MX, MY}) +
              (fraction == std::string::npos ? std::string() : s.title.substr(fraction));
    state_ = std::make_shared<const SectionState>(std::move(s));
    showComputed();
}

// All three fields are read before showTypedLoad changes anything, so an error in one of them
// leaves the shown state and load as they were.
void SectionStateWindow::showLoadFields()
{
    try {
        const double P = fieldNumber(loadPEdit_, "P [kN]");
        const double MX = fieldNumber(loadMxEdit_, "Mx [kNm]");
        const double MY = fieldNumber(loadMyEdit_, "My [kNm]");
        showTypedLoad(P, MX, MY);
    } catch (const VeltError& e) {
        host_.prompter().error(this, QString::fromStdString(e.what()));
    }
}

// The state is computed before the window comes up, so that the former one does not flash by, and
// the focus lets the arrow keys step at once.
void SectionStateWindow::showState(const StateRequest& request)
{
    compute(request);
    present();
    canvas_->setFocus();
}

// Hands everything to sectionState except a combination at its load, which is solved here from the
// combination's forces. A wrong index is reported through the state's problem text, not by an
// exception, so the window can go on and show it.
SectionState SectionStateWindow::stateOf(const StateRequest& request) const
{
    const SectionModel& m = workspace_.model;
    if (!atLoad_ || request.origin != StateOrigin::Combination)
        return sectionState(m, workspace_.results, request);
    const int i = request.index;
    SectionState s;
    // Combinations count from 1: FORCES[1] is the first and FORCES[NFORCE()] the last.
    if (i < 1 || i > m.NFORCE()) {
        s.title = Format("Load combination %D at the load", {i});
        s.problem =
            m.NFORCE() == 0 ? "There are no load combinations." : Format("There is no load combination %D.", {i});
    } else {
        // The combination's own forces, not those the minimums of the check
        // may have raised; the solver counts compression positive.
        const TFORCE& f = m.FORCES[i];
        s = sectionStateAtLoad(m, -f.P, f.MX, f.MY);
        const std::size_t fraction = s.title.find(" (load fraction");
        s.title = Format("Load combination %D \"%s\" at the load", {i, f.COMB_NAME}) +
                  (fraction == std::string::npos ? std::string() : s.title.substr(fraction));
        // An outdated mesh does not stop the state from being shown, it only adds a note. Without
        // fibers, or with MESH_SOURCE at 0, there is no note.
        if (s.valid && m.NFIB() > 0 && !meshIsCurrent(m) && m.MESH_SOURCE != 0)
            s.note = "Out of date: the section has changed since it was meshed; the state is that of the fibers "
                     "of the earlier section.";
    }
    // The solver was given forces alone, so the request is entered here for both branches.
    s.request = request;
    return s;
}

// Sets the field directly, because setAtLoad could first compute the previous request; this way
// there is a single computation, for the new combination.
void SectionStateWindow::showCombination(int combination, bool atLoad)
{
    atLoad_ = atLoad;
    showState({StateOrigin::Combination, combination});
}

// request_ and typedLoad_ are settled before showComputed, since the input boxes are set from
// them. atLoad_ is not touched, so the choice between limit and load carries over from one
// combination to the next.
void SectionStateWindow::compute(const StateRequest& request)
{
    request_ = request;
    typedLoad_ = false;
    state_ = std::make_shared<const SectionState>(stateOf(request));
    showComputed();
}

void SectionStateWindow::showComputed()
{
    canvas_->setState(state_);
    TextLines lines = stateSummary(workspace_.model, *state_);
    // A state at the load answers the service questions too.
    serviceLines_.clear();
    // The lines are kept in a member because writePdf prints them too. They were emptied above so
    // that a state at the limit does not inherit the checks of the state before it.
    if (state_->valid && state_->atLoad) {
        const ServiceLimits& limits = workspace_.serviceLimits;
        serviceLines_.push_back("");
        for (std::string& line : serviceSummary(checkService(workspace_.model, *state_, limits), limits))
            serviceLines_.push_back(std::move(line));
    }
    lines.insert(lines.end(), serviceLines_.begin(), serviceLines_.end());
    figures_->setPlainText(joined(lines));
    updateInputs();
}

// Sets the boxes from what is shown, never the other way round, and hides those that do not apply.
void SectionStateWindow::updateInputs()
{
    // Without the blockers, setting a box would call originChosen, showIndex or setAtLoad and
    // start another computation from inside this one.
    const QSignalBlocker b1(originBox_), b2(indexBox_), b3(atBox_);
    originBox_->setCurrentIndex(typedLoad_ ? kTypedLoadIndex : originIndex(request_.origin));
    atBox_->setCurrentIndex(atLoad_ ? 1 : 0);
    atBox_->setVisible(!typedLoad_ && request_.origin == StateOrigin::Combination);
    loadInputs_->setVisible(typedLoad_);
    // A typed load has neither index nor plane. Leaving here also keeps the range of the older
    // request_ from being shown.
    if (typedLoad_) {
        indexBox_->setVisible(false);
        rangeLabel_->setVisible(false);
        planeInputs_->setVisible(false);
        criticalButton_->setVisible(false);
        return;
    }
    const bool plane = request_.origin == StateOrigin::Plane;
    const IndexRange range = stateIndexRange(workspace_.model, workspace_.results, request_.origin);
    indexBox_->setVisible(!plane);
    rangeLabel_->setVisible(!plane);
    planeInputs_->setVisible(plane);
    criticalButton_->setVisible(request_.origin == StateOrigin::Combination);
    // A critical number outside the list, such as 0, disables the button, so that it cannot ask
    // for a combination that is not there.
    criticalButton_->setEnabled(workspace_.model.CRIT_COMB >= 1 &&
                                workspace_.model.CRIT_COMB <= workspace_.model.NFORCE());
    if (!plane) {
        // The box keeps the index asked for even where it names nothing, so
        // that it says what is not there.
        indexBox_->setRange(std::min(range.first, request_.index), std::max({range.last, range.first, request_.index}));
        // The range comes first because a spin box clamps its value to it. With indices 1 to 5 and
        // a request for 8, the box is widened to 8 and shows it, while the label still says "of 1
        // … 5".
        indexBox_->setValue(request_.index);
        rangeLabel_->setText(range.last < range.first ? QString("none")
                                                      : QString("of %1 \u2026 %2").arg(range.first).arg(range.last));
    }
}

void SectionStateWindow::originChosen()
{
    // Handled before the table is read, as this row lies one past the end of kOrigins.
    if (originBox_->currentIndex() == kTypedLoadIndex) {
        // The load of the combination shown so far, else the fields as they are.
        const SectionModel& m = workspace_.model;
        const int i = request_.index;
        if (!typedLoad_ && request_.origin == StateOrigin::Combination && i >= 1 && i <= m.NFORCE())
            showTypedLoad(m.FORCES[i].P, m.FORCES[i].MX, m.FORCES[i].MY);
        else
            showLoadFields();
        // A field that cannot be read ends showLoadFields before the inputs are updated; this call
        // then sets the choice box back to the state still shown.
        updateInputs();
        return;
    }
    const StateOrigin origin = kOrigins[originBox_->currentIndex()];
    if (origin == StateOrigin::Plane) {
        // The plane shown so far, in the fields to vary it.
        takePlane();
        StateRequest r;
        // An invalid state has no plane to offer, so the plane of the last request is used, and
        // takePlane has then left the fields alone.
        r.plane = state_ && state_->valid ? state_->plane : request_.plane;
        compute(r);
        return;
    }
    typedLoad_ = false;
    const IndexRange range = stateIndexRange(workspace_.model, workspace_.results, origin);
    // Starts with the critical combination if it lies in the range, otherwise with the first
    // index. An empty range still asks for its first index, and the label then reads "none".
    int index = range.first;
    if (origin == StateOrigin::Combination && workspace_.model.CRIT_COMB >= range.first &&
        workspace_.model.CRIT_COMB <= range.last)
        index = workspace_.model.CRIT_COMB;
    compute({origin, index});
}

// An index already shown is not computed again, and a typed load or a plane has no index to
// follow.
void SectionStateWindow::showIndex(int index)
{
    if (typedLoad_ || request_.origin == StateOrigin::Plane || index == request_.index)
        return;
    compute({request_.origin, index});
}

void SectionStateWindow::step(int by)
{
    if (typedLoad_ || request_.origin == StateOrigin::Plane)
        return;
    const IndexRange range = stateIndexRange(workspace_.model, workspace_.results, request_.origin);
    // std::clamp requires its lower bound not to exceed the upper one, so an empty range has to
    // leave here.
    if (range.last < range.first)
        return;
    // Added in 64 bits, because a step of 2^30 on top of a large index could overflow an int.
    // Index 38 of 1 to 40 with a step of 10 gives 48 and is clamped to 40.
    const long long next = static_cast<long long>(request_.index) + by;
    const int index = static_cast<int>(std::clamp<long long>(next, range.first, range.last));
    // At either end of the range a repeated key computes nothing.
    if (index != request_.index)
        compute({request_.origin, index});
}

// The fields hold the strain at the reference point and two curvatures per metre, which
// planeFromCurvatures turns into the form a request carries; takePlane goes the opposite way.
void SectionStateWindow::showPlane()
{
    try {
        const double e0 = fieldNumber(strainEdit_, QString::fromUtf8("\u03b50 at reference"));
        const double kx = fieldNumber(kxEdit_, QString::fromUtf8("\u03bax [1/m]"));
        const double ky = fieldNumber(kyEdit_, QString::fromUtf8("\u03bay [1/m]"));
        StateRequest r;
        r.plane = planeFromCurvatures(e0, kx, ky);
        compute(r);
    } catch (const VeltError& e) {
        host_.prompter().error(this, QString::fromStdString(e.what()));
    }
}

// Only fills the fields. The state shown does not change until they are put to use, and an invalid
// state leaves them as they are.
void SectionStateWindow::takePlane()
{
    if (!state_ || !state_->valid)
        return;
    const auto k = curvaturesOf(state_->plane);
    // Eight decimals, because strains are small: with the three used for loads, 0.00035 would turn
    // into 0.000.
    strainEdit_->setText(QString::fromStdString(Format("%0.8F", {k[0]})));
    kxEdit_->setText(QString::fromStdString(Format("%0.8F", {k[1]})));
    kyEdit_->setText(QString::fromStdString(Format("%0.8F", {k[2]})));
}

QString SectionStateWindow::fileStem() const
{
    if (typedLoad_)
        return "state_at_load";
    // The qualification is needed, since inside the class the plain name means this member, which
    // takes no argument. Combination 3 at the load gives "state_combination_3_at_load".
    const QString stem = velt::fileStem(request_);
    return atLoad_ && request_.origin == StateOrigin::Combination ? stem + "_at_load" : stem;
}

QString SectionStateWindow::figuresText() const { return figures_->toPlainText(); }

// Answers whether the state is valid and, if not, tells the user why. `what` is a verb that
// completes the message, as in "There is no state to export".
bool SectionStateWindow::hasState(const QString& what)
{
    if (state_->valid)
        return true;
    host_.prompter().error(this,
                           QString("There is no state to %1: %2").arg(what, QString::fromStdString(state_->problem)));
    return false;
}

void SectionStateWindow::writeCsv(const QString& path) const
{
    writeTextLines(path.toStdString(), stateFiberTable(workspace_.model, *state_));
}

void SectionStateWindow::writePng(const QString& path) const
{
    // Twice the screen's resolution, for print.
    writeImageFile(path, canvas_->picture(canvas_->size(), 2), "PNG");
}

// The service lines are those showComputed made for this same state, so the page repeats the
// figures in the window.
void SectionStateWindow::writePdf(const QString& path) const
{
    writeSectionStatePdf(path.toStdString(), workspace_.model, *state_, serviceLines_);
}

// The state is checked before a file name is asked for, so that nobody picks a name for a table
// that cannot be written.
void SectionStateWindow::exportCsv()
{
    if (!hasState("export"))
        return;
    // An empty path means the dialog was cancelled. The command captures the path by reference and
    // therefore has to run before this method returns.
    const QString path = host_.prompter().saveFileName(this, "Export CSV", "CSV File (*.csv)", fileStem() + ".csv");
    if (!path.isEmpty())
        host_.runCommand([&] { writeCsv(path); }, this);
}

void SectionStateWindow::savePng()
{
    const QString path = host_.prompter().saveFileName(this, "Save PNG", "PNG image (*.png)", fileStem() + ".png");
    if (!path.isEmpty())
        host_.runCommand([&] { writePng(path); }, this);
}

void SectionStateWindow::savePdf()
{
    const QString path = host_.prompter().saveFileName(this, "Save PDF", "PDF document (*.pdf)", fileStem() + ".pdf");
    if (!path.isEmpty())
        host_.runCommand([&] { writePdf(path); }, this);
}

// ---------------------------------------------------------------- picker

CurvePointPicker::CurvePointPicker(QWidget* picture, QPlainTextEdit* memo, AtPixel atPixel, AtLine atLine, Pick pick)
    : QObject(picture), picture_(picture), memo_(memo), atPixel_(std::move(atPixel)), atLine_(std::move(atLine)),
      pick_(std::move(pick))
{
    picture_->installEventFilter(this);
    // Needed for the pointing hand, which has to appear while no button is pressed.
    picture_->setMouseTracking(true);
    picture_->setToolTip("Click a point of the curve to see the section's state there");
    // A text edit receives its mouse events on the viewport; a filter on the edit itself would
    // miss the double-click.
    memo_->viewport()->installEventFilter(this);
    memo_->setToolTip("Double-click a line to see the section's state at its point");
}

// The callbacks return a request where there is a point and nothing elsewhere. A hit is passed to
// pick_ and swallowed by returning true; other events go on, so that scrolling and selecting text
// still work.
bool CurvePointPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            picture_->setCursor(atPixel_(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                if (const auto request = atPixel_(mouse->position().toPoint())) {
                    pick_(*request);
                    return true;
                }
        }
    } else if (watched == memo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The position is relative to the viewport, as cursorForPosition expects. The block number
        // counts lines of text from 0, not rows on the screen, so a wrapped line gives one number
        // for all its rows.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (const auto request = atLine_(memo_->cursorForPosition(at).blockNumber())) {
            pick_(*request);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velt
