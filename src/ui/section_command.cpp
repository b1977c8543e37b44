/*
 * Makes undo steps by comparing the section before and after a command body has run. A step holds
 * the side that is not live, and undo and redo both trade it with the live one. The section, path
 * and saved state are held by reference, so they must outlive the stack.
 */
#include "ui/section_command.h"

#include <QUndoStack>

#include <exception>

namespace velt {

SectionCommand::SectionCommand(const QString& name, SectionModel& model, QString& path, ChangeTracker& saved)
    : QUndoCommand(name), model_(model), path_(path), saved_(saved)
{
}

void SectionCommand::record(QUndoStack& stack, SectionModel& model, QString& path, ChangeTracker& saved,
                            const QString& name, const std::function<void()>& body)
{
    SectionModel before = SectionStep::capture(model);
    const QString pathBefore = path;
    const ChangeTracker savedBefore = saved;
    std::exception_ptr failure;
    try {
        body();
    } catch (...) {
        // Held back until the step is on the stack; rethrowing here would leave partial changes
        // that undo cannot reach.
        failure = std::current_exception();
    }
    auto* command = new SectionCommand(name, model, path, saved);
    command->step_ = SectionStep::since(std::move(before), model);
    if (pathBefore != path || !(savedBefore == saved))
        command->otherFile_.emplace(pathBefore, savedBefore);
    if (command->step_ || command->otherFile_)
        stack.push(command);
    else
        delete command;
    if (failure)
        std::rethrow_exception(failure);
}

void SectionCommand::redo()
{
    // QUndoStack::push calls redo at once, when the change is already in place; exchanging then
    // would revert it.
    if (done_) {
        done_ = false;
        return;
    }
    exchange();
}

void SectionCommand::exchange()
{
    // A swap is its own inverse, so one routine serves both directions.
    if (step_)
        step_->swap(model_);
    if (otherFile_) {
        std::swap(path_, otherFile_->first);
        std::swap(saved_, otherFile_->second);
    }
}

}  // namespace velt
