#pragma once
// The questions, messages and file choices the program puts to the user, in
// one place so that the windows can be driven without a person (tests replace
// it with a scripted one).

#include <QString>

class QWidget;

namespace velt {

class SettingsStore;

class Prompter {
public:
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Prompter() = default;

    // A Yes/No question; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& question) = 0;
    // Whether to save the changed section first.
    virtual SaveChoice askSaveFirst(QWidget* parent, const QString& question) = 0;
    virtual void error(QWidget* parent, const QString& message) = 0;
    virtual void information(QWidget* parent, const QString& message) = 0;
    // A file to open or to save to; empty when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                 const QString& suggestion) = 0;
};

// Asks with the platform's message boxes and file dialogs. Each file dialog
// starts in the folder of its last choice, kept in `folders` when given.
class DialogPrompter : public Prompter {
public:
    explicit DialogPrompter(SettingsStore* folders = nullptr) : folders_(folders) {}
    bool confirm(QWidget* parent, const QString& question) override;
    SaveChoice askSaveFirst(QWidget* parent, const QString& question) override;
    void error(QWidget* parent, const QString& message) override;
    void information(QWidget* parent, const QString& message) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& suggestion) override;

private:
    QString startIn(const QString& caption, const QString& suggestion) const;
    QString chosen(const QString& caption, const QString& path);

    SettingsStore* folders_;
};

// Where a file dialog starts: a suggestion that names a folder as it stands,
// a bare name (or nothing) in the folder of the dialog's last choice.
QString dialogStartPath(const QString& lastFolder, const QString& suggestion);

}  // namespace velt
