#pragma once
// What the window tests share: a prompter that answers from a script and
// records what it was shown, and a main window on a workspace of its own.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <memory>

#include "ui/workspace.h"
#include "ui/main_window.h"
#include "ui/panel_status_bar.h"
#include "ui/prompter.h"
#include "ui/section_view.h"
#include "ui/settings_store.h"

namespace velt::test {

class ScriptedPrompter : public Prompter {
public:
    std::deque<bool> confirmAnswers;
    std::deque<SaveChoice> saveAnswers;
    QString fileToOpen, fileToSave;
    QString saveSuggestion;  // the name the last save dialog proposed
    QStringList questions, errors, notes;

    bool confirm(QWidget*, const QString& question) override
    {
        questions << question;
        if (confirmAnswers.empty())
            return false;
        const bool a = confirmAnswers.front();
        confirmAnswers.pop_front();
        return a;
    }
    SaveChoice askSaveFirst(QWidget*, const QString& question) override
    {
        questions << question;
        if (saveAnswers.empty())
            return SaveChoice::Cancel;
        const SaveChoice a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    void error(QWidget*, const QString& message) override { errors << message; }
    void information(QWidget*, const QString& message) override { notes << message; }
    QString openFileName(QWidget*, const QString&, const QString&) override { return fileToOpen; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString& suggestion) override
    {
        saveSuggestion = suggestion;
        return fileToSave;
    }
};

// A shown main window with a scripted prompter; its settings are kept in
// `settingsFile` when one is given, else nowhere.
struct Fixture {
    Workspace workspace;
    std::unique_ptr<MainWindow> window;
    ScriptedPrompter* prompter = nullptr;

    explicit Fixture(const QString& settingsFile = QString())
    {
        window = settingsFile.isEmpty()
                     ? std::make_unique<MainWindow>(workspace)
                     : std::make_unique<MainWindow>(workspace, std::make_unique<SettingsStore>(settingsFile));
        auto scripted = std::make_unique<ScriptedPrompter>();
        prompter = scripted.get();
        window->setPrompter(std::move(scripted));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    SectionModel& model() { return workspace.model; }
    SectionView* view() { return window->view(); }

    template <class T>
    T* find(const char* container, const char* name)
    {
        QWidget* parent = window->findChild<QWidget*>(container);
        return parent ? parent->findChild<T*>(name) : nullptr;
    }
    QLineEdit* panelEdit(const char* name) { return find<QLineEdit>("Panel1", name); }
    QToolButton* speedButton(int n) { return find<QToolButton>("Panel1", qPrintable(QString("SpeedButton%1").arg(n))); }
    QToolButton* toolButton(int n) { return find<QToolButton>("ToolBar1", qPrintable(QString("ToolButton%1").arg(n))); }
    QString status1(int panel) { return window->findChild<PanelStatusBar*>("StatusBar1")->panelText(panel); }
    QString status2(int panel) { return window->findChild<PanelStatusBar*>("StatusBar2")->panelText(panel); }

    void open(const char* fixture) { QVERIFY(window->openSectionPath(QString(VELT_TEST_DATA_DIR) + "/" + fixture)); }
    // Opens a copy of a fixture in `dir`, so that saving cannot touch the
    // fixture; returns the copy's path.
    QString openCopy(const char* fixture, const QString& dir)
    {
        const QString path = dir + "/" + fixture;
        QFile::remove(path);
        if (!QFile::copy(QString(VELT_TEST_DATA_DIR) + "/" + fixture, path) || !window->openSectionPath(path))
            return {};
        return path;
    }
};

// The button of a dialog with this caption.
inline QPushButton* button(QWidget* dialog, const QString& caption)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

}  // namespace velt::test
