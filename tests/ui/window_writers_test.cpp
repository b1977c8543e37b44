// Every export of the windows writes through the one file writer, as the
// batch program's commands do: a read-only file is refused with a message
// and kept, a link is written through and stays a link, a full device gives
// a message and stays a device.

#include <QTemporaryDir>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ui/data_table_window.h"
#include "ui/load_window.h"
#include "ui/pm_window.h"
#include "ui/pmm_window.h"
#include "ui/section_state_window.h"
#include "ui_fixture.h"

using namespace velt;
using namespace velt::test;
namespace fs = std::filesystem;

namespace {

// Null for a missing window or an unknown object name. The exports click the result directly, so
// the names in the table must match the widgets.
QPushButton* buttonOf(QWidget* w, const char* name) { return w ? w->findChild<QPushButton*>(name) : nullptr; }

// Reads in binary so that the "\r\n" some exports begin with compares byte for byte. A file that
// cannot be opened gives an empty string.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so the text is flushed and the file closed before the caller changes
// its permissions or links to it.
void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

class WindowWritersTest : public QObject {
    Q_OBJECT
private slots:
    void everyExportTreatsItsTargetAsTheFileWriterDoes();
};

void WindowWritersTest::everyExportTreatsItsTargetAsTheFileWriterDoes()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    f.window->meshSection();
    // The combinations checked, a state shown, a table shown: every window
    // has something to export.
    f.window->actions.importLoading->trigger();
    LoadWindow* load = f.window->loadWindow();
    QVERIFY(QTest::qWaitForWindowExposed(load));
    buttonOf(load, "Button4")->click();
    // The click only starts the analysis. The table, state and P-M steps below come after it has
    // ended, with up to ten minutes allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->analysisRunner().running(), 600000);
    SectionStateWindow* state = f.window->stateWindow();
    state->showState({StateOrigin::Combination, 1});
    QVERIFY(state->state().valid);
    f.window->actions.showTable->trigger();
    DataTableWindow* table = f.window->dataTableWindow();
    table->selectEntry(1);
    f.window->actions.pmAnalysis->trigger();
    auto* pm = f.window->findChild<PmWindow*>("TForm3");
    f.window->actions.pmmSurface->trigger();
    PmmWindow* pmm = f.window->pmmWindow();
    QVERIFY(pm && pmm);

    // Each row holds the name for failure messages, the bytes a good export starts with, and the
    // action. The lambdas capture by reference, so the fixture and its windows must outlive the
    // loop.
    const struct {
        const char* name;
        std::string begins;
        std::function<void()> run;
    } writers[] = {
        {"Save Section As", "POLY START", [&] { f.window->saveSectionAs(); }},
        {"Export DXF File", "0\r\nSECTION", [&] { f.window->exportDxf(); }},
        {"Export XTRACT Input File", "\r\n\r\nBegin_Global", [&] { f.window->exportXtract(); }},
        {"load window: Export CSV File", "No,LoadComb", [&] { buttonOf(load, "Button6")->click(); }},
        {"load window: Export PDF", "%PDF", [&] { buttonOf(load, "Button8Pdf")->click(); }},
        {"P-M window: Export PDF of the section data", "%PDF", [&] { buttonOf(pm, "Button5Pdf")->click(); }},
        {"Export Data: Export CSV File", "NUM,X [mm],Y [mm],", [&] { buttonOf(table, "Button4")->click(); }},
        {"Export Data: Export Selected Table to Excel", "PK", [&] { buttonOf(table, "Button5")->click(); }},
        {"Section State: Export CSV", "Fiber,", [&] { buttonOf(state, "ExportCsvButton")->click(); }},
        {"Section State: Save PNG", "\x89PNG", [&] { buttonOf(state, "SavePngButton")->click(); }},
        {"Section State: Save PDF", "%PDF", [&] { buttonOf(state, "SavePdfButton")->click(); }},
        {"P-M-M window: Save Image", "BM", [&] { buttonOf(pmm, "Button3")->click(); }},
    };
    QTemporaryDir dir;
    const std::string locked = QDir(dir.path()).filePath("locked").toStdString();
    const std::string target = QDir(dir.path()).filePath("target").toStdString();
    const std::string link = QDir(dir.path()).filePath("link").toStdString();
    for (const auto& w : writers) {
        const QByteArray name(w.name);
        // Runs the current export against one path and returns the messages it raised, joined by
        // newlines. With no scripted answers left, the prompter answers no to any confirmation.
        auto errorsAfter = [&](const std::string& path) -> QString {
            f.prompter->errors.clear();
            f.prompter->confirmAnswers.clear();
            f.prompter->fileToSave = QString::fromStdString(path);
            w.run();
            // An export may still be busy in the runner after its click returns. A timeout yields
            // a text that fails both the "read-only" match and the check for no errors.
            if (!QTest::qWaitFor([&] { return !f.window->analysisRunner().running(); }, 600000))
                return "the run did not end";
            return f.prompter->errors.join('\n');
        };

        put(locked, "old");
        fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
        QVERIFY2(errorsAfter(locked).contains("read-only"), name);
        QVERIFY2(contents(locked) == "old", name);
        // Removing needs write permission on the directory, not on the file, so the read-only mode
        // does not block it. The next writer then starts afresh.
        fs::remove(locked);

        put(target, "old");
        fs::create_symlink(target, link);
        const QString linkErrors = errorsAfter(link);
        QVERIFY2(linkErrors.isEmpty(), name + ": " + linkErrors.toUtf8());
        // symlink_status looks at the link itself. A writer that renamed a new file over the path
        // would leave a regular file here.
        QVERIFY2(fs::is_symlink(fs::symlink_status(link)), name);
        // rfind from position 0 can match only at the start, so this is a prefix test: a PDF must
        // open with "%PDF".
        QVERIFY2(contents(target) != "old" && contents(target).rfind(w.begins, 0) == 0, name);
        // This removes the link, not what it points to, so the target goes separately. A leftover
        // link would make create_symlink throw for the next writer.
        fs::remove(link);
        fs::remove(target);

        // On Linux this device opens normally but fails every write as if the disk were full, so
        // the error arises while writing or flushing, not on opening.
        QVERIFY2(errorsAfter("/dev/full").contains("No space left on device"), name);
        QVERIFY2(fs::is_character_file("/dev/full"), name);
    }
}

QTEST_MAIN(WindowWritersTest)
#include "window_writers_test.moc"
