// The program as the desktop starts it: a file from the command line, a file
// dropped on the window, Recent Files, settings kept between runs (each run a
// new window on the same settings file) and file dialogs that start where the
// last choice was. Nothing here reads or writes the user's settings: the
// whole run has a configuration folder of its own.

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "ui/application.h"
#include "ui/recent_files_menu.h"
#include "ui/report_output.h"
#include "ui/tool_dialog.h"
#include "ui/window_fit.h"
#include "ui_fixture.h"

using namespace velt;
using namespace velt::test;

namespace {

QString data(const char* file) { return QString(VELT_TEST_DATA_DIR) + "/" + file; }

// A copy of a fixture under another name, so that it can be deleted.
QString copyOf(const char* fixture, const QString& path)
{
    QFile::remove(path);
    return QFile::copy(data(fixture), path) ? path : QString();
}

// Sends a drag of `mime` over the window and, when it is taken, the drop.
bool drop(MainWindow& window, QMimeData& mime)
{
    const QPoint centre = window.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted();
}

// Answers the next file dialog: notes the folder it shows, then types
// `file` (a full path) into its name field and accepts.
void answerFileDialog(const QString& file, QString* shownFolder)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, file, shownFolder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->deleteLater();
        poll->stop();
        *shownFolder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start(10);
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void startArguments();
    void fileFromTheCommandLine();
    void droppedFileOpensAfterTheSaveQuestion();
    void recentFilesAcrossTwoRuns();
    void userSettingsLiveInTheConfigurationFolder();
    void settingsAcrossRunsAndRestoreDefaults();
    void windowLandsOnAScreenThatExists();
    void fileDialogsStartWhereTheLastChoiceWas();
};

void DesktopTest::startArguments()
{
    const QString here = QDir::currentPath();
    const struct {
        QStringList args;
        QString file;
        bool help, version, error;
    } cases[] = {
        {{}, "", false, false, false},
        {{"column.sec"}, here + "/column.sec", false, false, false},
        {{"sub/../column.sec"}, here + "/column.sec", false, false, false},
        // What a file manager hands over for Exec=velt-section %f or %u.
        {{"file:///tmp/a%20b.sec"}, "/tmp/a b.sec", false, false, false},
        {{"--", "-odd.sec"}, here + "/-odd.sec", false, false, false},
        {{"--help"}, "", true, false, false},
        {{"-v"}, "", false, true, false},
        {{"--bogus", "column.sec"}, "", false, false, true},
        {{"a.sec", "b.sec"}, "", false, false, true},
    };
    for (const auto& c : cases) {
        const StartArguments start = parseStartArguments(c.args);
        const QString name = c.args.join(' ');
        QVERIFY2(start.file == c.file, qPrintable(name + " -> " + start.file));
        QVERIFY2(start.help == c.help && start.version == c.version, qPrintable(name));
        QVERIFY2(start.error.isEmpty() != c.error, qPrintable(name + ": " + start.error));
    }
}

void DesktopTest::fileFromTheCommandLine()
{
    QTemporaryDir dir;
    {
        Fixture f(dir.filePath("settings.conf"));
        QVERIFY(f.window->openPath(data("rect_400x600_4bars.sec")));
        QCOMPARE(f.model().NBAR(), 4);
        QCOMPARE(f.window->currentFile(), data("rect_400x600_4bars.sec"));
        QVERIFY(f.window->windowTitle().startsWith("rect_400x600_4bars.sec"));
        QVERIFY(f.prompter->errors.isEmpty());

        // A drawing is imported by its extension, whatever its case: a new
        // section without a file of its own.
        const QString drawing = copyOf("dxf_r12_polyline.dxf", dir.filePath("OUTLINE.DXF"));
        QVERIFY(f.window->openPath(drawing));
        QVERIFY(f.model().CONC_POLY.NPOINT > 0);
        QVERIFY(f.window->currentFile().isEmpty());
        QCOMPARE(f.prompter->notes.size(), 1);
        QCOMPARE(f.window->settings().recentFiles(), (QStringList{drawing, data("rect_400x600_4bars.sec")}));
    }
    // A file that cannot be read: the reader's message, and the program
    // starts empty with nothing added to Recent Files.
    for (const QString& bad : {data("truncated.sec"), dir.filePath("missing.sec")}) {
        Fixture f(dir.filePath("settings.conf"));
        QVERIFY(!f.window->openPath(bad));
        QCOMPARE(f.prompter->errors.size(), 1);
        QVERIFY2(f.prompter->errors[0].contains(QFileInfo(bad).fileName()), qPrintable(f.prompter->errors[0]));
        QCOMPARE(f.model().CONC_POLY.NPOINT, 0);
        QCOMPARE(f.model().NBAR(), 0);
        QVERIFY(f.window->currentFile().isEmpty());
        QVERIFY(f.window->windowTitle().startsWith("Untitled.sec"));
        QCOMPARE(f.window->settings().recentFiles().size(), 2);
    }
}

void DesktopTest::droppedFileOpensAfterTheSaveQuestion()
{
    QTemporaryDir dir;
    const QString sec = copyOf("rect_400x600_4bars.sec", dir.filePath("Column.SEC"));
    const QString dxf = copyOf("dxf_r12_polyline.dxf", dir.filePath("outline.dxf"));
    Fixture f;
    const struct {
        QList<QUrl> urls;
        bool taken;
    } drags[] = {
        {{QUrl::fromLocalFile(sec)}, true},
        {{QUrl::fromLocalFile(dxf)}, true},
        {{QUrl::fromLocalFile(data("loads_basic.csv"))}, false},
        {{QUrl::fromLocalFile(sec), QUrl::fromLocalFile(dxf)}, false},
        {{QUrl("https://example.org/column.sec")}, false},
        {{}, false},
    };
    for (const auto& d : drags) {
        QMimeData mime;
        mime.setUrls(d.urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &enter);
        QCOMPARE(enter.isAccepted(), d.taken);
    }

    // Unsaved work: the question comes first (once the drop is over), and
    // Cancel keeps the work.
    ADD_SINGLE_REBAR(f.model(), 0, 0, 25);
    QMimeData column;
    column.setUrls({QUrl::fromLocalFile(sec)});
    f.prompter->saveAnswers = {Prompter::SaveChoice::Cancel};
    QVERIFY(drop(*f.window, column));
    QTRY_COMPARE(f.prompter->questions.size(), 1);
    QCOMPARE(f.model().NBAR(), 1);
    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    QVERIFY(drop(*f.window, column));
    QTRY_COMPARE(f.model().NBAR(), 4);
    QCOMPARE(f.window->currentFile(), sec);
    QCOMPARE(f.window->settings().recentFiles(), QStringList{sec});

    // Nothing is taken while an analysis runs on the section; the window
    // says why.
    f.window->setSectionLocked(true);
    QMimeData outline;
    outline.setUrls({QUrl::fromLocalFile(dxf)});
    QVERIFY(!drop(*f.window, outline));
    QVERIFY(f.status2(3).contains("analysis runs"));
    f.window->setSectionLocked(false);
    QVERIFY(drop(*f.window, outline));
    QTRY_VERIFY(f.window->currentFile().isEmpty());
    QCOMPARE(f.prompter->notes.size(), 1);  // what the import read
}

void DesktopTest::recentFilesAcrossTwoRuns()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.conf");
    QStringList opened;
    {
        Fixture f(settings);
        for (int i = 0; i < 10; ++i) {
            opened.prepend(copyOf("rect_400x600_4bars.sec", dir.filePath(QString("c%1.sec").arg(i))));
            QVERIFY(f.window->openSectionPath(opened.front()));
        }
        // Opening one again brings it to the top, once; saving adds the file
        // saved to.
        QVERIFY(f.window->openSectionPath(opened[4]));
        opened.move(4, 0);
        QVERIFY(f.window->saveSectionPath(dir.filePath("saved.sec")));
        opened.prepend(dir.filePath("saved.sec"));
        QCOMPARE(f.window->recentFilesMenu()->files(), opened.mid(0, MAX_RECENT_FILES));
        QVERIFY(f.window->close());
    }

    Fixture f(settings);
    RecentFilesMenu* menu = f.window->recentFilesMenu();
    QCOMPARE(menu->files(), opened.mid(0, MAX_RECENT_FILES));
    // The section itself did not come back.
    QCOMPARE(f.model().NBAR(), 0);
    QVERIFY(f.window->currentFile().isEmpty());
    auto entry = [menu](const QString& path) {
        for (QAction* a : menu->actions())
            if (a->data().toString() == path)
                return a;
        return static_cast<QAction*>(nullptr);
    };

    // An entry whose file has gone is said so and taken off, for good.
    const QString gone = opened[1];
    QVERIFY(QFile::remove(gone));
    entry(gone)->trigger();
    QTRY_COMPARE(f.prompter->notes.size(), 1);
    QVERIFY2(f.prompter->notes[0].contains(QFileInfo(gone).fileName()), qPrintable(f.prompter->notes[0]));
    QVERIFY(!menu->files().contains(gone));
    QVERIFY(f.prompter->questions.isEmpty());
    QVERIFY(!Fixture(settings).window->recentFilesMenu()->files().contains(gone));

    entry(opened[2])->trigger();
    QTRY_COMPARE(f.window->currentFile(), opened[2]);
    QCOMPARE(menu->files().front(), opened[2]);
    QCOMPARE(f.model().NBAR(), 4);

    // While an analysis runs the list is out of reach.
    f.window->setSectionLocked(true);
    QVERIFY(!menu->menuAction()->isEnabled());
    f.window->setSectionLocked(false);

    QAction* clear = menu->findChild<QAction*>("ClearRecentFiles");
    QVERIFY(clear && clear->isEnabled());
    clear->trigger();
    QTRY_VERIFY(menu->files().isEmpty());
    QVERIFY(!menu->findChild<QAction*>("ClearRecentFiles")->isEnabled());
    QVERIFY(Fixture(settings).window->recentFilesMenu()->files().isEmpty());
}

void DesktopTest::userSettingsLiveInTheConfigurationFolder()
{
    // Where --help and the manual page say.
    const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/velt-section/velt-section.conf";
    QFile::remove(file);
    SettingsStore::forUser()->addRecentFile(data("empty.sec"));
    QCOMPARE(SettingsStore(file).recentFiles(), QStringList{data("empty.sec")});
}

void DesktopTest::settingsAcrossRunsAndRestoreDefaults()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.conf");
    QRect placed;
    {
        Fixture f(settings);
        MainWindow& w = *f.window;
        w.actions.displaySetting->trigger();
        QTest::mouseClick(w.findChild<QDialog*>("TForm5")->findChild<QCheckBox*>("CheckBox3"), Qt::LeftButton);
        QVERIFY(!f.model().DISPLAY_FLAGS[3]);
        w.actions.generalSetting->trigger();
        auto* general = w.findChild<QDialog*>("TForm8");
        general->findChild<QLineEdit*>("Edit1")->setText("50");
        general->findChild<QLineEdit*>("Edit2")->setText("36");
        QTest::mouseClick(button(general, "Okay"), Qt::LeftButton);
        QCOMPARE(f.model().PM_STEPS, 50);
        w.actions.printerSetting->trigger();
        auto* paper = w.findChild<QDialog*>("TForm10")->findChild<QComboBox*>("ComboBoxPdfPaper");
        paper->setCurrentIndex(paper->findText("Letter"));
        QCOMPARE(w.reportOutput().pdfPaper(), QPageSize::Letter);
        f.open("rect_400x600_4bars.sec");
        // On the second screen.
        w.setGeometry(QRect(QPoint(2000, 60), w.minimumSizeHint()));
        QCOMPARE(w.screen()->name(), QString("right"));
        placed = w.normalGeometry();
        w.showMaximized();
        QVERIFY(w.close());
    }
    {
        Fixture f(settings);
        MainWindow& w = *f.window;
        QVERIFY(w.isMaximized());
        QCOMPARE(w.normalGeometry(), placed);
        QCOMPARE(f.model().DISPLAY_FLAGS, (std::array<bool, 7>{false, true, true, false, true, true, true}));
        QCOMPARE(f.model().PM_STEPS, 50);
        QCOMPARE(f.model().MM_STEPS, 36);
        QCOMPARE(w.reportOutput().pdfPaper(), QPageSize::Letter);
        QCOMPARE(f.model().NBAR(), 0);

        // No keeps everything; Yes brings back the first start's settings,
        // the open dialogs showing them; the recent files stay.
        w.actions.generalSetting->trigger();
        f.prompter->confirmAnswers = {false};
        w.actions.restoreDefaults->trigger();
        QCOMPARE(f.model().PM_STEPS, 50);
        f.prompter->confirmAnswers = {true};
        w.actions.restoreDefaults->trigger();
        QCOMPARE(f.prompter->questions.size(), 2);
        const SectionModel first = FormCreate();
        QCOMPARE(f.model().DISPLAY_FLAGS, first.DISPLAY_FLAGS);
        QCOMPARE(f.model().PM_STEPS, first.PM_STEPS);
        QCOMPARE(f.model().MM_STEPS, first.MM_STEPS);
        QCOMPARE(w.findChild<QDialog*>("TForm8")->findChild<QLineEdit*>("Edit1")->text(), QString("30"));
        // The step counts come back with Undo, as after General Setting.
        w.actions.undo->trigger();
        QCOMPARE(f.model().PM_STEPS, 50);
        w.actions.redo->trigger();
        QCOMPARE(f.model().PM_STEPS, first.PM_STEPS);
        QCOMPARE(w.reportOutput().pdfPaper(), QPageSize::A4);
        QVERIFY(!w.isMaximized());
        QCOMPARE(w.settings().recentFiles().size(), 1);
        QVERIFY(w.close());
    }
    Fixture f(settings);
    QCOMPARE(f.model().PM_STEPS, 30);
    QVERIFY(f.model().DISPLAY_FLAGS[3]);
    QCOMPARE(f.window->reportOutput().pdfPaper(), QPageSize::A4);
}

void DesktopTest::windowLandsOnAScreenThatExists()
{
    // Free areas of made-up screens: a primary, one to its right, one to
    // its left at negative coordinates.
    const QRect primary(0, 0, 1920, 1040), right(1920, 0, 1280, 984), left(-1280, 100, 1280, 1024);
    const QMargins frame = kAssumedWindowFrame;
    const struct {
        const char* name;
        QRect saved;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        {"fits where it was", {100, 120, 1139, 777}, {primary, right}, {100, 120, 1139, 777}},
        {"on the second screen", {2000, 100, 1000, 700}, {primary, right}, {2000, 100, 1000, 700}},
        {"screen at negative coordinates", {-1200, 300, 900, 600}, {primary, left}, {-1200, 300, 900, 600}},
        {"its screen has gone", {2000, 100, 1000, 700}, {primary}, {912, 100, 1000, 700}},
        {"larger than the screen", {-50, -50, 2500, 1400}, {primary}, {8, 32, 1904, 1000}},
        {"hanging off the bottom", {300, 700, 800, 600}, {primary}, {300, 432, 800, 600}},
        {"mostly on the second", {1800, 50, 900, 700}, {primary, right}, {1928, 50, 900, 700}},
        {"on no screen at all", {5000, 5000, 800, 600}, {primary, right}, {1112, 432, 800, 600}},
    };
    for (const auto& c : cases) {
        const QRect placed = placedWindowGeometry(c.saved, c.screens, frame);
        QVERIFY2(placed == c.placed, c.name);
        bool inside = false;
        for (const QRect& s : c.screens)
            inside = inside || s.contains(placed.marginsAdded(frame));
        QVERIFY2(inside, c.name);
    }

    // Whatever screen this machine has, a window kept far off it comes back
    // on it.
    QTemporaryDir dir;
    {
        SettingsStore store(dir.filePath("settings.conf"));
        store.setValue("window/geometry", QRect(-9000, 9000, 900, 700));
    }
    Fixture f(dir.filePath("settings.conf"));
    const QRect window = f.window->geometry();
    bool onAScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onAScreen = onAScreen || screen->availableGeometry().intersects(window);
    QVERIFY(onAScreen);
}

void DesktopTest::fileDialogsStartWhereTheLastChoiceWas()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.conf");
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    const QString inA = copyOf("empty.sec", a + "/one.sec"), inB = copyOf("empty.sec", b + "/two.sec");
    QString shown;
    {
        SettingsStore store(settings);
        DialogPrompter prompter(&store);
        answerFileDialog(inA, &shown);
        QCOMPARE(prompter.openFileName(nullptr, "Open Section", "SectionModel (*.sec)"), inA);
        answerFileDialog(b + "/report.pdf", &shown);
        QCOMPARE(prompter.saveFileName(nullptr, "Export PDF", "PDF File (*.pdf)", "Untitled - Report.pdf"),
                 b + "/report.pdf");
    }
    // The next run: each dialog starts in the folder of its own last choice;
    // a name proposed with a folder of its own keeps that folder.
    SettingsStore store(settings);
    DialogPrompter prompter(&store);
    answerFileDialog(inB, &shown);
    prompter.openFileName(nullptr, "Open Section", "SectionModel (*.sec)");
    QCOMPARE(shown, a);
    answerFileDialog(a + "/again.pdf", &shown);
    prompter.saveFileName(nullptr, "Export PDF", "PDF File (*.pdf)", "Untitled - Report.pdf");
    QCOMPARE(shown, b);
    answerFileDialog(b + "/beside.pdf", &shown);
    prompter.saveFileName(nullptr, "Export PDF", "PDF File (*.pdf)", b + "/column - Report.pdf");
    QCOMPARE(shown, b);
    QCOMPARE(store.lastFolder("Open Section"), b);
}

int main(int argc, char** argv)
{
    // Qt's file dialogs keep their own settings too: both they and ours go
    // to a configuration folder of this run.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Screens of the test's own, whatever the machine has: a primary and
    // one to its right.
    QFile screens(config.filePath("screens.json"));
    if (!screens.open(QIODevice::WriteOnly) || screens.write(R"({"screens": [
            {"name": "primary", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
            {"name": "right", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_test.moc"
