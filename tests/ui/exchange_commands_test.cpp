// The "CAD" tab's commands and the XTRACT export on the tool bar: what the
// user is asked, what is written, and that a failed or cancelled import
// leaves the section on screen as it was.

#include <QFile>
#include <QTemporaryDir>

#include "../io/cad_stand_in.h"
#include "io/dxf_writer.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "io/xtract_file.h"
#include "ui_fixture.h"

using namespace velt;
using namespace velt::test;

namespace {

// Remembers the filter of each file dialog.
class FilterPrompter : public ScriptedPrompter {
public:
    // Holds one entry per dialog in call order, open and save mixed, so last() is the latest
    // dialog's filter and an empty list proves that no file dialog was reached.
    QStringList filters;
    QString openFileName(QWidget* p, const QString& c, const QString& filter) override
    {
        // Recorded before the scripted answer is taken, so a cancelled dialog leaves its filter
        // here too.
        filters << filter;
        return ScriptedPrompter::openFileName(p, c, filter);
    }
    QString saveFileName(QWidget* p, const QString& c, const QString& filter, const QString& s) override
    {
        filters << filter;
        return ScriptedPrompter::saveFileName(p, c, filter, s);
    }
};

// Call this before scripting answers: whatever was set on the fixture's earlier prompter does not
// carry over to the new one.
FilterPrompter* useFilterPrompter(Fixture& f)
{
    auto p = std::make_unique<FilterPrompter>();
    FilterPrompter* raw = p.get();
    // The window takes ownership, so the raw pointer is good only while the window keeps this
    // prompter.
    f.window->setPrompter(std::move(p));
    // The fixture's own pointer must follow the swap, or f.prompter would still refer to the
    // replaced prompter.
    f.prompter = raw;
    return raw;
}

QString data(const char* file) { return QString(VELT_TEST_DATA_DIR) + "/" + file; }

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds a new Fixture, so no
// section, prompter or window state passes between them.
class ExchangeCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void exportsWriteWhereTheUserSays();
    void xtractAsksBeforeWritingOverASectionFile();
    void dxfImportAsksToSaveFirstAndReplacesTheSection();
    void failedDxfImportKeepsTheSection();
    void cadImportWithAndWithoutACadApplication();
};

void ExchangeCommandsTest::exportsWriteWhereTheUserSays()
{
    Fixture f;
    FilterPrompter* p = useFilterPrompter(f);
    const QString sec = data("surface_encased_i_off_centre.sec");
    f.open("surface_encased_i_off_centre.sec");
    QTemporaryDir dir;

    // The side panel's button, the tool bar's and the menu's are one command.
    QCOMPARE(f.speedButton(19)->defaultAction(), f.window->actions.exportDxf);
    QCOMPARE(f.toolButton(37)->defaultAction(), f.window->actions.exportDxf);
    QCOMPARE(f.toolButton(41)->defaultAction(), f.window->actions.exportXtract);
    for (int n : {17, 18, 19})
        QVERIFY(f.speedButton(n)->isEnabled());

    p->fileToSave = dir.filePath("drawing.dxf");
    QTest::mouseClick(f.speedButton(19), Qt::LeftButton);
    QCOMPARE(p->filters.last(), QString("AutoCAD_DXF (*.dxf)"));
    // The suggested name is the open section's folder and base name with the extension changed to
    // .dxf.
    QCOMPARE(p->saveSuggestion, QFileInfo(sec).dir().filePath("surface_encased_i_off_centre.dxf"));
    // Comparing with the writer's own lines checks that the command writes this model to the
    // chosen path; it does not check the DXF format itself.
    QCOMPARE(readTextLines(p->fileToSave.toStdString()), exportDxfLines(f.model()));

    p->fileToSave = dir.filePath("section.xpj");
    f.panelEdit("Edit1")->setText("40");
    QTest::mouseClick(f.toolButton(41), Qt::LeftButton);
    QCOMPARE(p->filters.last(), QString("XTRACT input (*.xpj);;All files (*)"));
    QCOMPARE(readTextLines(p->fileToSave.toStdString()), EXPORT_XTARCT_FILE(f.model()));
    const std::vector<std::string> xtract = readTextLines(p->fileToSave.toStdString());
    // The comparison above would hold even if the typed 40 never reached the model, since both
    // sides come from the same writer. This literal line proves that the mesh size box feeds the
    // export.
    QVERIFY(std::find(xtract.begin(), xtract.end(), "\t\tMESH = 40.00 ") != xtract.end());
    QVERIFY(QFile::exists(p->fileToSave));
    QVERIFY(p->errors.isEmpty());
    QVERIFY(p->questions.isEmpty());

    // Cancelling writes nothing; a place that cannot be written is said.
    p->fileToSave.clear();
    f.window->exportDxf();
    // The two files are drawing.dxf and section.xpj from the exports above.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    p->fileToSave = dir.filePath("no_such_folder/drawing.dxf");
    f.window->exportDxf();
    QCOMPARE(p->errors.size(), 1);
    QVERIFY(p->errors.front().contains("cannot write the file"));
}

void ExchangeCommandsTest::xtractAsksBeforeWritingOverASectionFile()
{
    Fixture f;
    QTemporaryDir dir;
    // Works on a copy because the test overwrites the file, and the shared test data must stay as
    // it is.
    const QString path = f.openCopy("rect_400x600_4bars.sec", dir.path());
    QVERIFY(!path.isEmpty());
    const std::vector<std::string> section = readTextLines(path.toStdString());
    f.prompter->fileToSave = path;

    f.prompter->confirmAnswers = {false};
    f.window->exportXtract();
    QCOMPARE(f.prompter->questions.size(), 1);
    QVERIFY(f.prompter->questions.front().contains("is a section file"));
    QCOMPARE(readTextLines(path.toStdString()), section);

    f.prompter->confirmAnswers = {true};
    f.window->exportXtract();
    QCOMPARE(readTextLines(path.toStdString()), EXPORT_XTARCT_FILE(f.model()));
    // Another file of ours (an XTRACT file) is replaced without a question.
    f.window->exportXtract();
    // One question came from the refused export and one from the accepted one. The third adds none
    // although the path still ends in .sec, so the file's contents decide, not its name.
    QCOMPARE(f.prompter->questions.size(), 2);
}

void ExchangeCommandsTest::dxfImportAsksToSaveFirstAndReplacesTheSection()
{
    Fixture f;
    FilterPrompter* p = useFilterPrompter(f);
    f.open("rect_400x600_4bars.sec");
    f.model().BARS.append(TBAR{1, 1, 10});  // unsaved work
    f.window->DRAW_STRU();
    // The saved form serves as a snapshot of the section, here including the extra bar, so one
    // comparison covers everything a section file keeps.
    const std::vector<std::string> before = SAVE_VELT_SEC_DATA(f.model());
    p->fileToOpen = data("dxf_r12_polyline.dxf");

    // Cancel at the save question: no file dialog, nothing changes.
    p->saveAnswers = {Prompter::SaveChoice::Cancel};
    QTest::mouseClick(f.speedButton(18), Qt::LeftButton);
    QCOMPARE(p->questions.size(), 1);
    QVERIFY(p->filters.isEmpty());
    QCOMPARE(SAVE_VELT_SEC_DATA(f.model()), before);

    // While an analysis runs the import is off, even called directly.
    f.window->setSectionLocked(true);
    QVERIFY(!f.speedButton(18)->isEnabled());
    // The path is the one that imports successfully below, so the lock alone causes this refusal.
    QVERIFY(!f.window->importDxfPath(p->fileToOpen));
    f.window->importDxf();
    // Still the one question from the cancelled import: the locked command stops before asking
    // anything.
    QCOMPARE(p->questions.size(), 1);
    f.window->setSectionLocked(false);

    p->saveAnswers = {Prompter::SaveChoice::Discard};
    f.window->actions.importDxf->trigger();
    QCOMPARE(p->filters.last(), QString("AutoCAD_DXF (*.dxf)"));
    QCOMPARE(f.model().CONC_POLY.NPOINT, 4);
    QCOMPARE(f.model().CONC_POLY.PT[0].X, -300.0);
    QCOMPARE(f.model().NSTEELPOLY(), 1);
    // Five bars were in the model, four from the file and one appended. A count of 2 shows that
    // the drawing replaces them and is not added to them.
    QCOMPARE(f.model().NBAR(), 2);
    QCOMPARE(f.status1(7), QString("2"));
    QCOMPARE(p->notes.last(), QString("The drawing names no unit ($INSUNITS): it was read as mm.\n"
                                      "Read an outline of 4 points, 1 steel shape and 2 bars (2 × 20 mm).\n"
                                      "Skipped what the section cannot use: 1 ARC."));
    // A drawing is a section without a file of its own, not yet saved.
    QVERIFY(f.window->currentFile().isEmpty());
    QVERIFY(f.window->isModified());
    QVERIFY(f.window->windowTitle().startsWith("Untitled.sec"));
}

void ExchangeCommandsTest::failedDxfImportKeepsTheSection()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    // Meshed first, so that the loop can also tell whether a failed import drops the mesh.
    QVERIFY(f.window->meshSectionFrom(f.window.get()));
    const std::vector<std::string> before = SAVE_VELT_SEC_DATA(f.model());
    // Counted separately because the mesh is not part of what a section file keeps, so the
    // snapshot would not show its loss.
    const int fibers = f.model().NFIB();
    for (const char* file : {"dxf_cut_in_entity.dxf", "dxf_no_geometry.dxf", "dxf_binary.dxf"}) {
        // Cleared on each pass so that the size check counts this file's message alone.
        f.prompter->errors.clear();
        QVERIFY(!f.window->importDxfPath(data(file)));
        QCOMPARE(f.prompter->errors.size(), 1);
        QVERIFY2(f.prompter->errors.front().startsWith(data(file) + ": "), qPrintable(f.prompter->errors.front()));
        QCOMPARE(SAVE_VELT_SEC_DATA(f.model()), before);
        QCOMPARE(f.model().NFIB(), fibers);
        QVERIFY(f.window->currentFile().endsWith("rect_400x600_4bars.sec"));
        QVERIFY(!f.window->isModified());
    }
}

void ExchangeCommandsTest::cadImportWithAndWithoutACadApplication()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    const std::vector<std::string> before = SAVE_VELT_SEC_DATA(f.model());

    // This platform has no CAD application: the command says so, asks
    // nothing and changes nothing.
    QTest::mouseClick(f.speedButton(17), Qt::LeftButton);
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY(f.prompter->errors.front().startsWith("No CAD application can be reached"));
    QVERIFY(f.prompter->questions.isEmpty());
    QCOMPARE(SAVE_VELT_SEC_DATA(f.model()), before);

    CadScript s;
    // The coordinates are x, y pairs, giving a 300 by 300 square, and the circle's last number
    // comes back below as the bar's DB of 32.
    s.picks = {lwPolyline("POLY", {0, 0, 300, 0, 300, 300, 0, 300}), cadCircle("REBAR", 150, 150, 32)};
    f.window->setCadConnector(standInConnector(s));
    f.model().BARS.append(TBAR{1, 1, 10});  // unsaved work: asked about first
    f.prompter->saveAnswers = {Prompter::SaveChoice::Cancel};
    f.window->actions.importFromCad->trigger();
    QCOMPARE(f.prompter->questions.size(), 1);
    // The log holds the connection and nothing more: the application is reached before the save
    // question, and Cancel stops the command before anything is picked.
    QCOMPARE(s.log, std::vector<std::string>{"connect autocad.application.20"});
    QCOMPARE(f.model().NBAR(), 5);

    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    f.window->actions.importFromCad->trigger();
    // Four corners are picked but five points are expected, so do not take NPOINT for the number
    // of corners here.
    QCOMPARE(f.model().CONC_POLY.NPOINT, 5);
    QCOMPARE(f.model().NBAR(), 1);
    // Bars are numbered from 1, so the only bar is BARS[1], whereas the outline's PT starts at 0.
    QCOMPARE(f.model().BARS[1].DB, 32.0);
    QCOMPARE(f.prompter->notes.last(), QString("Read an outline of 5 points, 0 steel shapes and 1 bar."));
    QVERIFY(f.window->currentFile().isEmpty());
    QCOMPARE(f.status1(5), QString("5"));
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included after
// it, or the test would not link.
QTEST_MAIN(ExchangeCommandsTest)
#include "exchange_commands_test.moc"
