#pragma once
// The questions, messages and file choices the program puts to the user, in
// one place so that the windows can be driven without a person (tests replace
// it with a scripted one).

#include <QString>

class QWidget;

namespace velt {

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

// Asks with the platform's message boxes and file dialogs.
class DialogPrompter : public Prompter {
public:
    bool confirm(QWidget* parent, const QString& question) override;
    SaveChoice askSaveFirst(QWidget* parent, const QString& question) override;
    void error(QWidget* parent, const QString& message) override;
    void information(QWidget* parent, const QString& message) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& suggestion) override;
};

}  // namespace velt
