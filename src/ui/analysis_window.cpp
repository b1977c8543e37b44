/*
 * Provides the shared behaviour of the analysis windows: layout helpers, the text memo, and the
 * handling of a run from button to result. startRun() has the host bring the mesh up to date,
 * passes the work to the runner, and turns the outcome into a status text, a redraw or an error
 * box. The runner is shared, so its signals reach each window; ownsRun() decides whether progress
 * and Cancel concern this one. createRunRow() and addMemo() create the widgets that the run and
 * memo methods use without a null check, so they have to come first.
 */
#include "ui/analysis_window.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "io/text_file.h"
#include "model/mesh_source.h"
#include "ui/prompter.h"
#include "ui/window_fit.h"

namespace velt {

QString notComputedText(const std::vector<char>& ok, int points)
{
    const int failed = AnalysisResults::failedPoints(ok);
    if (failed == 0)
        return {};
    return QString("%1 of %2 points could not be computed.").arg(failed).arg(points);
}

QString numberRanges(const std::vector<int>& numbers)
{
    QStringList parts;
    // Each pass takes one run of consecutive numbers. For 1, 4, 5, 6, 9 the passes cover indices
    // 0, 1 to 3 and 4, giving "1, 4–6, 9". The input should be ascending without repeats: 4, 4
    // would come out as two parts.
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        parts << (j == i ? QString::number(numbers[i]) : QString("%1\u2013%2").arg(numbers[i]).arg(numbers[j]));
        i = j + 1;
    }
    return parts.join(", ");
}

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QGroupBox* radioGroup(const QString& name, const QString& caption, const QStringList& items, QButtonGroup*& group,
                      QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        column->addWidget(b);
    }
    // Needs at least one item, as button(0) is null for an empty list.
    group->button(0)->setChecked(true);
    compactGroup(box);
    return box;
}

QLabel* staleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(176, 0, 0));
    label->setPalette(red);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->hide();
    return label;
}

void compactGroup(QGroupBox* group)
{
    if (QLayout* layout = group->layout()) {
        layout->setContentsMargins(8, 4, 8, 6);
        layout->setSpacing(3);
    }
}

namespace {

class InputColumn : public QWidget {
public:
    using QWidget::QWidget;
    // Keeps the preferred width but offers the minimum height as the preferred one, so a tall
    // column doesn't stretch the window.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), minimumSizeHint().height()}; }
};

}  // namespace

QWidget* inputColumn(QLayout* layout, int width, QWidget* parent)
{
    auto* column = new InputColumn(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    column->setLayout(layout);
    // Measured after the layout is set, as the hint comes from it. If `width` is 200 and the
    // contents ask for 230, the column is fixed at 230, so nothing is cut off.
    column->setFixedWidth(std::max(width, column->QWidget::sizeHint().width()));
    return column;
}

AnalysisWindow::AnalysisWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, const QString& name,
                               const QString& caption, QWidget* parent)
    : ToolDialog(host, name, caption, parent), workspace_(workspace), runner_(runner)
{
    // A window of its own with the usual frame buttons, not a small dialog.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Connected for the life of the window, because a run started elsewhere has to lock this
    // window's controls too.
    connect(&runner_, &AnalysisRunner::runningChanged, this, &AnalysisWindow::runningChanged);
    connect(&runner_, &AnalysisRunner::progressed, this, [this](int percent) {
        if (ownsRun())
            progress_->setValue(percent);
    });
}

void AnalysisWindow::fitToScreen()
{
    // The hint is computed from the layout, so the layout must be complete by now.
    const QSize designed = sizeHint();
    if (const QScreen* s = screen())
        resize(fittedWindowGeometry(designed, s->availableGeometry(), kAssumedWindowFrame).size());
    else
        resize(designed);
}

QWidget* AnalysisWindow::createRunRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    progress_ = new QProgressBar(row);
    progress_->setObjectName("ProgressBar1");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFixedWidth(160);
    cancel_ = new QPushButton("Cancel", row);
    cancel_->setObjectName("CancelButton");
    // Keeps Enter in an input box from pressing Cancel, as it can with auto-default buttons in a
    // dialog.
    cancel_->setAutoDefault(false);
    cancel_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (ownsRun())
            runner_.cancel();
    });
    status_ = new QLabel(row);
    status_->setObjectName("StatusLine");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The text's width is ignored, so a long message wraps instead of widening the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Two lines, always: the picture above keeps its size whatever is said.
    status_->setFixedHeight(2 * status_->fontMetrics().lineSpacing() + 2);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(progress_);
    layout->addWidget(cancel_);
    layout->addWidget(status_, 1);
    return row;
}

namespace {

// The memo asks for little room and takes what the window leaves it.
class Memo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override { return {220, 120}; }
};

}  // namespace

void AnalysisWindow::addMemo(QBoxLayout* column, const QString& labelName, QWidget* parent)
{
    column->addWidget(namedLabel(labelName, "Text Output", parent));
    memoStale_ = staleLabel(OUT_OF_DATE_NOTE, parent);
    column->addWidget(memoStale_);
    memo_ = new Memo(parent);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Courier New");
    // If Courier New is not installed, the hint steers Qt to another typewriter font, which keeps
    // the columns of the text aligned.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(9);
    memo_->setFont(font);
    column->addWidget(memo_, 1);
}

QLineEdit* AnalysisWindow::addFormRow(QFormLayout* form, const QString& labelName, const QString& label,
                                      const QString& editName, const QString& initial)
{
    QLineEdit* edit = makeEdit(editName, initial);
    form->addRow(namedLabel(labelName, label, this), edit);
    return edit;
}

void AnalysisWindow::layOutColumns(QLayout* left, QWidget* inputs)
{
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(inputs);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->addLayout(columns, 1);
    layout->addWidget(createRunRow(this));
    // Comes last, so that the size hint counts the run row as well.
    fitToScreen();
}

QPushButton* AnalysisWindow::makeNamedButton(const QString& name, const QString& caption, QWidget* parent,
                                             const std::function<void()>& slot)
{
    QPushButton* button = makeButton(caption, slot);
    button->setParent(parent);
    button->setObjectName(name);
    return button;
}

QPushButton* AnalysisWindow::makeLaterButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setEnabled(false);
    button->setToolTip(caption + NOT_AVAILABLE_NOTE);
    return button;
}

void AnalysisWindow::setMemo(TextLines lines)
{
    memoLines_ = std::move(lines);
    QStringList text;
    text.reserve(static_cast<qsizetype>(memoLines_.size()));
    for (const std::string& line : memoLines_)
        text << QString::fromStdString(line);
    memo_->setPlainText(text.join('\n'));
}

void AnalysisWindow::saveMemo(const QString& caption, const QString& filter)
{
    const QString path = host_.prompter().saveFileName(this, caption, filter, QString());
    // An empty path means the user dismissed the file dialog, which is not an error.
    if (path.isEmpty())
        return;
    guarded([&] { writeTextLines(path.toStdString(), memoLines_); });
}

void AnalysisWindow::lockWhileRunning(QWidget* control)
{
    runButtons_.push_back(control);
    // A control registered during a run starts out disabled; later changes come through
    // runningChanged().
    control->setEnabled(!runner_.running());
}

void AnalysisWindow::runningChanged(bool running)
{
    for (QWidget* w : runButtons_)
        w->setEnabled(!running);
    // The runner sets its owner and thread before it emits the signal, so ownsRun() already gives
    // the answer for the new run.
    cancel_->setEnabled(running && ownsRun());
    if (!running)
        progress_->setValue(0);
}

bool AnalysisWindow::startRun(AnalysisRunner::Work work, std::function<void(AnalysisTask&)> apply)
{
    // Checked here although runner_.start() refuses as well: by then the meshing and the status
    // line would already have been touched.
    if (runner_.running())
        return false;
    // Emptied first, so that a note from an earlier meshing is not shown again; setStatus() puts
    // whatever ensureCurrentMesh() leaves here in front of its own texts.
    meshNote_.clear();
    if (!host_.ensureCurrentMesh(this, &meshNote_)) {
        setStatus({"Not run: the section has no current mesh."});
        return false;
    }
    setStatus({"Running\u2026"});
    progress_->setValue(0);
    // The callback holds `this`, and the runner calls it without checking that the owner still
    // exists. The window must therefore outlive the run, or shutdown() must drop the callback
    // first.
    return runner_.start(this, std::move(work), [this, apply = std::move(apply)](AnalysisTask& task) {
        switch (task.outcome) {
        case AnalysisTask::Outcome::Done:
            // Cleared before apply(), so that a status text set by apply() stays.
            setStatus({});
            apply(task);
            host_.DRAW_STRU();
            break;
        case AnalysisTask::Outcome::Cancelled:
            setStatus({CANCELLED_NOTE});
            break;
        case AnalysisTask::Outcome::Failed:
            setStatus({QString::fromStdString(task.error)});
            // A window closed during the run gets only the status text, not an error box.
            if (isVisible())
                showError(QString::fromStdString(task.error));
            break;
        }
        // Done after every outcome, since the meshing before the run may have changed which
        // results are current.
        showCurrency();
    });
}

void AnalysisWindow::setStatus(const QStringList& texts)
{
    QStringList shown;
    if (!meshNote_.isEmpty())
        shown << meshNote_;
    for (const QString& t : texts)
        if (!t.isEmpty())
            shown << t;
    status_->setText(shown.join(' '));
    // The label has a fixed height of two lines; the tooltip gives the full text when it needs
    // more.
    status_->setToolTip(status_->text());
}

QString AnalysisWindow::statusText() const { return status_->text(); }

void AnalysisWindow::showError(const QString& message) { host_.prompter().error(this, message); }

bool AnalysisWindow::guarded(const std::function<void()>& body)
{
    // True only if `body` ran to its end. What it did before throwing is not undone, and
    // exceptions not derived from std::exception pass through.
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()));
    }
    return false;
}

bool AnalysisWindow::isCurrent(MeshSource source) const
{
    // A source of 0 never counts as current, even if the model's own source is 0 too.
    return source != 0 && source == meshSourceOf(workspace_.model);
}

void AnalysisWindow::sectionChanged()
{
    // A hidden window skips the refresh and catches up in prepare() when it is next shown.
    if (isVisible())
        showCurrency();
}

void AnalysisWindow::prepare() { showCurrency(); }

// A spontaneous hide comes from the window system, for example on minimising, and leaves the run
// going. Only a hide made by the program itself cancels, and only if the run is this window's own.
void AnalysisWindow::hideEvent(QHideEvent* event)
{
    // Closing the window stops its run: nobody is left to see the result.
    if (!event->spontaneous() && ownsRun())
        runner_.cancel();
    ToolDialog::hideEvent(event);
}

}  // namespace velt
