#pragma once
// What the main window offers its dialogs, and the base of the small modeless
// dialogs: created once, shown and hidden, their fields refreshed each time
// they are shown.

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

#include "model/section_model.h"

class QLineEdit;
class QPushButton;
class QShowEvent;

namespace velt {

class Prompter;

// Added to the tool tip of a command that a later version brings.
inline constexpr const char* NOT_AVAILABLE_NOTE = " (not available in this version)";

// The least width of a window whose title bar shows `title` whole: the title
// in a bold face of the title bars' usual size, and room for the window
// icon and the three buttons of the widest common title bars.
int wholeTitleWidth(const QString& title);

class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual SectionModel& model() = 0;
    // Repaints the section view and refreshes the counts.
    virtual void DRAW_STRU() = 0;
    // Runs a command: any error is shown in a message box over `parent`, the
    // view is repainted either way. Returns whether the command succeeded.
    // What the command changed of the section becomes one step of the undo
    // history named `name` (section_command.h), or after `parent`'s title
    // when the name is empty.
    virtual bool runCommand(const QString& name, const std::function<void()>& body, QWidget* parent = nullptr) = 0;
    bool runCommand(const std::function<void()>& body, QWidget* parent = nullptr)
    {
        return runCommand(QString(), body, parent);
    }
    // Makes sure the fibers belong to the section as it is now, meshing it
    // again with the current mesh size and grades when they do not (with the
    // same check and question as the mesh command). Call it on the UI thread
    // before taking the fibers for an analysis. Returns false, after showing
    // why over `parent`, when there is no current mesh afterwards; `note`
    // gets what was done ("The section was meshed again …"), or is emptied
    // when the mesh was current already.
    virtual bool ensureCurrentMesh(QWidget* parent, QString* note = nullptr) = 0;
    // The questions, messages and file choices of every window.
    virtual Prompter& prompter() = 0;
};

class ToolDialog : public QDialog {
    Q_OBJECT
public:
    ToolDialog(CommandHost& host, const QString& name, const QString& caption, QWidget* parent);

    // Shows the dialog (or brings it forward) with freshly filled fields.
    void present();
    // Fills the fields again if the dialog is showing (the model changed
    // under it).
    void refresh();

protected:
    // Fills the fields from the model; called whenever the dialog is shown.
    virtual void prepare() {}
    void showEvent(QShowEvent* event) override;

    // The text of a field as the number conversion takes it.
    static std::string text(const QLineEdit* edit);
    // A named edit field with its initial text.
    QLineEdit* makeEdit(const QString& name, const QString& initial = QString());
    // A button that runs `slot` when clicked.
    QPushButton* makeButton(const QString& caption, const std::function<void()>& slot);
    // The dialog's layout: the parts one below the other, then the buttons
    // in a row at the bottom right.
    void layOut(std::initializer_list<QWidget*> parts, std::initializer_list<QPushButton*> buttons);

    CommandHost& host_;
};

}  // namespace velt
