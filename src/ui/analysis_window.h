#pragma once
// What the analysis windows share: a run on the worker with its progress
// bar, Cancel button and status line; the fixed-pitch text memo and its
// export; and the marks that say a result belongs to an earlier state of the
// section.

#include <QString>

#include <functional>
#include <vector>

#include "ui/workspace.h"
#include "report/text_reports.h"
#include "ui/analysis_runner.h"
#include "ui/tool_dialog.h"

class QBoxLayout;
class QButtonGroup;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace velt {

// Said over a memo or a picture whose run was made on another state of the
// section.
inline constexpr const char* OUT_OF_DATE_NOTE = "Out of date: the section has changed since this run.";
// Said when a run was stopped.
inline constexpr const char* CANCELLED_NOTE = "Cancelled: the previous results are kept.";

// "3 of 62 points could not be computed." from a curve's flags; empty when
// every point was.
QString notComputedText(const std::vector<char>& ok, int points);
// Numbers as "1, 4–6, 9".
QString numberRanges(const std::vector<int>& numbers);

// A label with its name.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent);
// A group of radio buttons, one below the other, the first one chosen; their
// ids in `group` are 0, 1, … in the order of `items`.
QGroupBox* radioGroup(const QString& name, const QString& caption, const QStringList& items, QButtonGroup*& group,
                      QWidget* parent);
// A bold red note, hidden until shown, that something is out of date.
QLabel* staleLabel(const QString& text, QWidget* parent);
// Tightens the layout of a group box of the narrow input column.
void compactGroup(QGroupBox* group);
// The column of inputs and commands beside a picture, at least `width`
// wide: it asks for no more height than it needs at least, so the window's
// designed height is the picture's.
QWidget* inputColumn(QLayout* layout, int width, QWidget* parent);

class AnalysisWindow : public ToolDialog {
    Q_OBJECT
public:
    AnalysisWindow(CommandHost& host, Workspace& workspace, AnalysisRunner& runner, const QString& name,
                   const QString& caption, QWidget* parent);

    QString statusText() const;
    // The section or the results changed: the out-of-date marks and the
    // pictures follow while the window shows.
    void sectionChanged();

protected:
    // The first size: the laid-out (designed) size where the screen has room
    // for it. Called at the end of each window's constructor.
    void fitToScreen();
    // The row of the progress bar, the Cancel button and the status line.
    QWidget* createRunRow(QWidget* parent);
    // The read-only fixed-pitch "Text Output" memo (memo_), and the note
    // above it that says when its text is out of date (memoStale_); both
    // added to `column` under the label `labelName`.
    void addMemo(QBoxLayout* column, const QString& labelName, QWidget* parent);
    // A row of a form: a named label and a named box with its first text.
    QLineEdit* addFormRow(QFormLayout* form, const QString& labelName, const QString& label, const QString& editName,
                          const QString& initial = QString());
    // The window's layout: `left` (the picture or table) beside the column of
    // inputs, the run row along the bottom; then the first size.
    void layOutColumns(QLayout* left, QWidget* inputs);
    // A print command of a later version: there, disabled, saying so.
    QPushButton* makeLaterButton(const QString& name, const QString& caption, QWidget* parent);
    QPushButton* makeNamedButton(const QString& name, const QString& caption, QWidget* parent,
                                 const std::function<void()>& slot);

    // Replaces the memo's text; the lines are what Export saves.
    void setMemo(TextLines lines);
    // Saves the memo's lines to a file the user picks.
    void saveMemo(const QString& caption, const QString& filter);

    // A control that starts a run, or changes what a run reads or writes:
    // disabled while any analysis runs.
    void lockWhileRunning(QWidget* control);

    // Meshes again if the mesh is out of date (saying so in the status line),
    // then runs `work` on a copy of the section on the worker. `apply` runs
    // on the UI thread only when the run completed; a cancelled or failed run
    // says so and changes nothing. Returns whether the run started.
    bool startRun(AnalysisRunner::Work work, std::function<void(AnalysisTask&)> apply);
    bool ownsRun() const { return runner_.owner() == this; }

    // Shows `texts` (the ones not empty) after the note of the last meshing.
    void setStatus(const QStringList& texts);
    // Shows an error of a command of this window, as the platform's error box.
    void showError(const QString& message);
    // Runs a command whose errors (a bad number) are shown and stop it.
    bool guarded(const std::function<void()>& body);

    // Whether a part computed from `source` belongs to the section as it is.
    bool isCurrent(MeshSource source) const;
    // Sets the out-of-date marks from the results' sources and refreshes
    // what follows the section; on show and whenever the section changes.
    virtual void showCurrency() {}

    // On show: showCurrency().
    void prepare() override;
    void hideEvent(QHideEvent* event) override;

    Workspace& workspace_;
    AnalysisRunner& runner_;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* memoStale_ = nullptr;

private:
    void runningChanged(bool running);

    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    QString meshNote_;
    TextLines memoLines_;
    std::vector<QWidget*> runButtons_;
};

}  // namespace velt
