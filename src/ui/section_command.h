#pragma once
// The undo history of the section: one QUndoCommand per command that changed
// the section, holding the changed parts on the other side (a SectionStep,
// model/section_history.h) and, when the command also changed it, the file
// the section belongs to with what was last read from or written to it. So
// the window title, Save and the unsaved-changes state follow undo and redo:
// undoing back to what was saved is "unchanged" again.
//
// Making a command undoable takes nothing but running it through
// CommandHost::runCommand (MainWindow::runCommand), or through
// MainWindow::recordCommand where the caller reports errors itself: the
// section is captured before the command, compared after it, and a step is
// pushed only when something it covers changed. A command that changes the
// section's file (opening, generating a new section) does that inside the
// body it passes, so that the step takes it along.

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <optional>
#include <utility>

#include "model/section_history.h"
#include "ui/change_tracker.h"

class QUndoStack;

namespace velt {

class SectionCommand : public QUndoCommand {
public:
    // Runs `body` on `model` and pushes what it changed of the section or of
    // its file (`path`, `saved`) onto `stack` as one step named `name`. An
    // exception from `body` is passed on after the step is pushed, so that
    // whatever a failing command left changed can be undone too.
    static void record(QUndoStack& stack, SectionModel& model, QString& path, ChangeTracker& saved, const QString& name,
                       const std::function<void()>& body);

    void undo() override { exchange(); }
    void redo() override;

private:
    SectionCommand(const QString& name, SectionModel& model, QString& path, ChangeTracker& saved);
    void exchange();

    SectionModel& model_;
    QString& path_;
    ChangeTracker& saved_;
    std::optional<SectionStep> step_;
    std::optional<std::pair<QString, ChangeTracker>> otherFile_;
    bool done_ = true;  // pushed after the command ran: the first redo has nothing to do
};

}  // namespace velt
