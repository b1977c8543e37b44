// The main window: start-up, commands, mouse modes, the Delete key and the
// unsaved-changes question.

#include <QDialog>

#include <cmath>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "io/sec_file.h"
#include "model/mesh_source.h"
#include "model/rebar_edit.h"
#include "view/view_transform.h"
#include "ui/application.h"
#include "ui/tool_dialog.h"
#include "ui/typical_section_dialog.h"
#include "ui_fixture.h"

using namespace velt;
using namespace velt::test;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpCreatesEveryWindowOnce();
    void splashStaysOverTheReadyWindowThenClosesByItself();
    void toolButtonsCarryTheirCommands();
    void meshFromTheButton();
    void builderFromTheSidePanelReplacesTheSection();
    void meshSizeThatIsNotANumber();
    void meshThatDoesNotFitTheSectionIsAMessage();
    void openingAMalformedFileKeepsTheModel();
    void bandSelectsWithInclusiveLeftTopEdges();
    void rightClickCancelsModeAndSelection();
    void threeClicksAddThreeBars();
    void deleteKeyDeletesSelectedBarsButNotWhileTyping();
    void deleteCommandsAskFirst();
    void unsavedChangesAreNeverLostSilently();
    void newAndOpenAskToSaveFirst();
    void gradesAndMeshSizeComeBackWithTheFile();
    void undoAndRedoFollowTheSectionTheFileAndTheMesh();
    void clickedBarsTakeTheLastDiameterAndTheGrid();
};

void MainWindowTest::startUpCreatesEveryWindowOnce()
{
    Workspace workspace;
    ApplicationWindows windows = startUp(workspace, 0);
    QVERIFY(windows.splash);
    QCOMPARE(windows.splash->objectName(), QString("TForm15"));
    QVERIFY(!windows.splash->isVisible());
    QCOMPARE(windows.splash->size(), QSize(665, 274));

    MainWindow& main = *windows.main;
    QCOMPARE(main.objectName(), QString("TForm1"));
    QCOMPARE(main.windowTitle(), QString("Untitled.sec[*] - VELT Section v1.0 (2021-11-24)"));
    const std::pair<const char*, const char*> dialogs[] = {
        {"TForm4", "Concrete and Steel Material"},
        {"TForm5", "Display Setting"},
        {"TForm6", "Assign Rebar Diameter"},
        {"TForm7", "Move Rebars"},
        {"TForm8", "General Setting "},
        {"TForm10", "Printer Setting"},
        {"TForm11", "Add Rebar From Start Point to End Point"},
        {"TForm12", "About VELT Section"},
        {"TForm2", "Build Typical Section"},
        {"TForm13", "Build Steel Section"},
        {"TForm18", "Build Composite Section"},
    };
    for (const auto& [name, caption] : dialogs) {
        const QList<QDialog*> found = main.findChildren<QDialog*>(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.front()->windowTitle(), QString(caption));
        QVERIFY(!found.front()->isVisible());
    }

    // Showing a dialog twice shows the same window.
    main.show();
    main.actions.materialSetting->trigger();
    main.actions.materialSetting->trigger();
    QCOMPARE(main.findChildren<QDialog*>("TForm4").size(), 1);
    QVERIFY(main.findChild<QDialog*>("TForm4")->isVisible());
    // The model was built with the window.
    QCOMPARE(workspace.model.NCONCMAT(), 17);
}

void MainWindowTest::splashStaysOverTheReadyWindowThenClosesByItself()
{
    Workspace workspace;
    // Long enough that building the windows cannot use it up.
    ApplicationWindows windows = startUp(workspace, 60000);
    QVERIFY(windows.main);
    QVERIFY(windows.splash->isVisible());
    QVERIFY(windows.splash->windowFlags() & Qt::WindowStaysOnTopHint);
    windows.main->show();
    QVERIFY(windows.splash->isVisible());

    Workspace quick;
    ApplicationWindows shortSplash = startUp(quick, 300);
    QVERIFY(shortSplash.main);
    // Closed by the event loop, not by a wait inside startUp.
    QTRY_VERIFY(!shortSplash.splash->isVisible());
}

void MainWindowTest::toolButtonsCarryTheirCommands()
{
    Fixture f;
    const int numbers[] = {1,  2,  3,  41, 42, 6,  17, 12, 16, 7,  9,  10, 11, 15, 13, 24, 20, 18, 21,
                           23, 14, 37, 38, 25, 39, 40, 8,  34, 33, 27, 36, 31, 32, 35, 29, 30, 28};
    for (int n : numbers) {
        QToolButton* b = f.toolButton(n);
        QVERIFY2(b, qPrintable(QString("ToolButton%1").arg(n)));
        QVERIFY(!b->icon().isNull());
        QVERIFY(!b->toolTip().isEmpty());
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    // Tool tips name the command as the side panel does, and say when a
    // command comes with a later version.
    QCOMPARE(f.toolButton(20)->toolTip(), QString("Fiber Section Mesh"));
    QCOMPARE(f.toolButton(33)->toolTip(), QString("Select the Rebars"));
    QVERIFY(f.toolButton(13)->isEnabled());
    QCOMPARE(f.toolButton(13)->toolTip(), QString("Build Typical Section"));
    QVERIFY(f.speedButton(1)->isEnabled());
    QVERIFY(f.toolButton(25)->isEnabled());
    QVERIFY(f.speedButton(2)->isEnabled());
    QCOMPARE(f.toolButton(25)->toolTip(), QString("Run PMM Analysis"));
    QVERIFY(f.toolButton(34)->isEnabled());
    QCOMPARE(f.toolButton(34)->toolTip(), QString("Show Table"));
    QVERIFY(f.speedButton(17)->isEnabled());
    QVERIFY(f.toolButton(6)->isEnabled());
    QCOMPARE(f.toolButton(6)->toolTip(), QString("General Setting"));
    // A command switched off says so in its tool tip, and only while off.
    f.window->actions.showTable->setEnabled(false);
    QVERIFY(f.toolButton(34)->toolTip().startsWith("Show Table ("));
    f.window->actions.showTable->setEnabled(true);
    QVERIFY(f.toolButton(34)->isEnabled());
    QCOMPARE(f.toolButton(34)->toolTip(), QString("Show Table"));

    QCOMPARE(f.speedButton(3)->text(), QString("Fiber Section Mesh"));
    QCOMPARE(f.speedButton(11)->text(), QString("Add Single Point Rebar"));
    QCOMPARE(f.window->actions.meshSection->text(), QString("&Mesh Section"));
    QCOMPARE(f.status1(0), QString("Operation"));
    QCOMPARE(f.status1(1), QString());
    QCOMPARE(f.status2(0), QString("Mouse Point"));
}

void MainWindowTest::builderFromTheSidePanelReplacesTheSection()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    QTest::mouseClick(f.speedButton(1), Qt::LeftButton);
    QDialog* typical = f.window->findChild<QDialog*>("TForm2");
    QVERIFY(typical->isVisible());
    QTest::mouseClick(typical->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QVERIFY(f.prompter->errors.isEmpty());
    // The default rectangle column replaces the opened section, and the
    // status bar shows its counts at once.
    QVERIFY(f.model().NBAR() != 4);
    QCOMPARE(f.status1(7), QString::number(f.model().NBAR()));
    QCOMPARE(f.status1(5), QString::number(f.model().CONC_POLY.NPOINT));
    QVERIFY(f.model().VIEW_SCALE > 0);
}

void MainWindowTest::meshFromTheButton()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    QCOMPARE(f.status1(5), QString("4"));
    QCOMPARE(f.status1(7), QString("4"));
    QTest::mouseClick(f.speedButton(3), Qt::LeftButton);
    QVERIFY(f.prompter->errors.isEmpty());
    QCOMPARE(f.model().NFIB(), 70);
    QCOMPARE(f.status1(3), QString("70"));
    QCOMPARE(f.panelEdit("Edit2")->text(), QString("240000"));
    QCOMPARE(f.panelEdit("Edit3")->text(), QString("1256"));
    QCOMPARE(f.panelEdit("Edit4")->text(), QString("0.52"));
    QCOMPARE(f.panelEdit("Edit5")->text(), QString("0"));

    // The grade boxes choose the fibers' materials.
    f.find<QComboBox>("Panel1", "ComboBox2")->setCurrentIndex(2);
    f.window->actions.meshSection->trigger();
    QCOMPARE(f.model().FIBS[1].MAT, 3);
    QCOMPARE(f.model().FIBS[1].FC, f.model().CONC_MAT[3].FC);
}

void MainWindowTest::meshSizeThatIsNotANumber()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    f.window->meshSection();
    QCOMPARE(f.model().NFIB(), 70);
    // A slip ("5O" for 50) names the field and wipes nothing: the mesh, its
    // fiber count and the area fields stay.
    f.panelEdit("Edit1")->setText("5O");
    QTest::mouseClick(f.speedButton(3), Qt::LeftButton);
    QCOMPARE(f.prompter->errors, QStringList{"Mesh Size: '5O' is not a valid floating point value"});
    QCOMPARE(f.model().NFIB(), 70);
    QCOMPARE(f.status1(3), QString("70"));
    QCOMPARE(f.panelEdit("Edit2")->text(), QString("240000"));
}

void MainWindowTest::meshThatDoesNotFitTheSectionIsAMessage()
{
    Fixture f;
    f.open("steel_sticks_out.sec");
    f.prompter->confirmAnswers = {true};  // mesh although Check Section objects
    QTest::mouseClick(f.speedButton(3), Qt::LeftButton);
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY(f.prompter->errors.front().startsWith("The mesh does not fit the section"));
    QVERIFY(f.prompter->errors.front().endsWith("Steel section 1 sticks out of the concrete."));
    QCOMPARE(f.model().NFIB(), 0);
    QCOMPARE(f.status1(3), QString("0"));
}

void MainWindowTest::openingAMalformedFileKeepsTheModel()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    const double scale = f.model().VIEW_SCALE;
    for (const char* bad : {"not_a_number.sec", "index_out_of_range.sec", "missing-file.sec"}) {
        f.prompter->errors.clear();
        QVERIFY(!f.window->openSectionPath(QString(VELT_TEST_DATA_DIR) + "/" + bad));
        QCOMPARE(f.prompter->errors.size(), 1);
        QVERIFY(f.prompter->errors.front().contains(bad));
        QCOMPARE(f.model().NBAR(), 4);
        QCOMPARE(f.model().CONC_POLY.NPOINT, 4);
        QCOMPARE(f.model().VIEW_SCALE, scale);
    }
}

void MainWindowTest::bandSelectsWithInclusiveLeftTopEdges()
{
    Fixture f;
    SectionModel& m = f.model();
    m.VIEW_SCALE = 1;
    const int W = f.window->viewWidth(), H = f.window->viewHeight();
    // Bars 100 mm apart on a horizontal line through the centre.
    for (int k = 0; k < 4; ++k)
        ADD_SINGLE_REBAR(m, 100.0 * k, 0, 20);
    f.window->actions.selectRebars->trigger();
    QCOMPARE(f.status1(1), QString("Select Rebars"));

    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(f.view(), Qt::LeftButton, {}, from);
        QTest::mouseMove(f.view(), (from + to) / 2);
        QTest::mouseMove(f.view(), to);
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, to);
    };
    // The bars' screen points, exactly.
    auto screen = [&](int bar) {
        const ScreenPoint s = worldToScreen(m, m.BARS[bar].X, m.BARS[bar].Y, W, H);
        return QPoint(int(s.x), int(s.y));
    };
    // Bar 1 on the left and top edges is in; bar 3 on the right edge is out.
    drag(screen(1), screen(3) + QPoint(0, 10));
    QCOMPARE(m.NSEL(), 2);
    QCOMPARE(m.SEL[1], 1);
    QCOMPARE(m.SEL[2], 2);
    QCOMPARE(f.status1(9), QString("2"));
    // Bar 3 on the bottom edge is out; then an overlapping band adds it once.
    drag(screen(2) + QPoint(-5, -10), screen(3) + QPoint(5, 0));
    QCOMPARE(m.NSEL(), 2);
    drag(screen(2) + QPoint(-5, -10), screen(4) + QPoint(0, 1));
    QCOMPARE(m.NSEL(), 3);
    QCOMPARE(m.SEL[3], 3);
    QCOMPARE(f.view()->editState().EDIT_MODE, int(MODE_SELECT));
}

void MainWindowTest::rightClickCancelsModeAndSelection()
{
    Fixture f;
    SectionModel& m = f.model();
    m.VIEW_SCALE = 1;
    ADD_SINGLE_REBAR(m, 0, 0, 20);
    m.SEL.append(1);
    f.window->addSingleRebar();
    QTest::mouseClick(f.view(), Qt::RightButton, {}, QPoint(30, 30));
    QCOMPARE(f.status1(1), QString("None"));
    QCOMPARE(m.NSEL(), 0);
    QCOMPARE(m.NBAR(), 1);
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(m.NBAR(), 1);

    // A middle drag pans from any mode, which comes back on release.
    f.window->selectRebars();
    const double cx = m.VIEW_CX;
    QTest::mousePress(f.view(), Qt::MiddleButton, {}, QPoint(100, 100));
    QTest::mouseMove(f.view(), QPoint(140, 100));
    QCOMPARE(f.status1(1), QString("Move View"));
    QTest::mouseRelease(f.view(), Qt::MiddleButton, {}, QPoint(140, 100));
    QCOMPARE(m.VIEW_CX, cx - 40);
    QCOMPARE(f.status1(1), QString("Select Rebars"));
}

void MainWindowTest::threeClicksAddThreeBars()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    SectionModel& m = f.model();
    f.window->actions.addSingleRebar->trigger();
    const int W = f.window->viewWidth(), H = f.window->viewHeight();
    for (int i = 1; i <= 3; ++i) {
        QTest::mouseClick(f.view(), Qt::LeftButton, {}, QPoint(W / 2 + 20 * i, H / 2));
        QCOMPARE(m.NBAR(), 4 + i);
        QCOMPARE(f.status1(7), QString::number(4 + i));
        QCOMPARE(m.BARS[4 + i].DB, 20.0);
    }
    // The bar lies where the click was, in model coordinates.
    const WorldPoint p = screenToWorld(m, W / 2 + 20, H / 2, W, H);
    QCOMPARE(m.BARS[5].X, p.x + m.REF_X);
    QCOMPARE(m.BARS[5].Y, p.y + m.REF_Y);
    QVERIFY(std::abs(m.BARS[5].Y - 300) < 1);
    QVERIFY(f.window->isModified());
}

void MainWindowTest::deleteKeyDeletesSelectedBarsButNotWhileTyping()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    SectionModel& m = f.model();
    // Nothing selected: nothing happens.
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key_Delete);
    QCOMPARE(m.NBAR(), 4);

    m.SEL.append(2);
    m.SEL.append(4);
    QLineEdit* meshSize = f.panelEdit("Edit1");
    meshSize->setFocus();
    meshSize->setCursorPosition(0);
    QTest::keyClick(meshSize, Qt::Key_Delete);
    QCOMPARE(meshSize->text(), QString("00"));
    QCOMPARE(m.NBAR(), 4);

    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key_Delete);
    QCOMPARE(m.NBAR(), 2);
    QCOMPARE(m.NSEL(), 0);
    // Bars 1 (50, 50) and 3 (350, 550) remain, bar 3 in the freed slot.
    QCOMPARE(m.BARS[1].X, 50.0);
    QCOMPARE(m.BARS[2].X, 350.0);
    QCOMPARE(m.BARS[2].Y, 550.0);
}

void MainWindowTest::deleteCommandsAskFirst()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    f.window->meshSection();
    SectionModel& m = f.model();
    const double scale = m.VIEW_SCALE;

    f.prompter->confirmAnswers = {false};
    QTest::mouseClick(f.speedButton(5), Qt::LeftButton);
    QCOMPARE(f.prompter->questions.back(), QString("Are You Sure to delete Section??"));
    QCOMPARE(m.NBAR(), 4);

    // Deleting the mesh asks nothing and refits.
    m.VIEW_SCALE = 5;
    QTest::mouseClick(f.speedButton(6), Qt::LeftButton);
    QCOMPARE(m.NFIB(), 0);
    QCOMPARE(m.VIEW_SCALE, scale);
    QCOMPARE(f.prompter->questions.size(), 1);

    f.prompter->confirmAnswers = {true};
    QTest::mouseClick(f.speedButton(7), Qt::LeftButton);
    QCOMPARE(f.prompter->questions.back(), QString("Are You Sure to delete Steel Section??"));
    QCOMPARE(m.CONC_POLY.NPOINT, 4);

    f.prompter->confirmAnswers = {true};
    f.window->actions.deleteAllSection->trigger();
    QCOMPARE(m.NBAR(), 0);
    QCOMPARE(m.CONC_POLY.NPOINT, 0);
    QCOMPARE(m.VIEW_SCALE, 1.0);
    QCOMPARE(f.status1(5), QString("0"));
}

void MainWindowTest::unsavedChangesAreNeverLostSilently()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("column.sec");
    QVERIFY(QFile::copy(QString(VELT_TEST_DATA_DIR) + "/rect_400x600_4bars.sec", path));
    {
        // An untouched start closes without a question.
        Fixture f;
        QVERIFY(f.window->close());
        QVERIFY(f.prompter->questions.isEmpty());
    }
    Fixture f;
    QSignalSpy closed(f.window.get(), &MainWindow::closed);
    QVERIFY(f.window->openSectionPath(path));
    QVERIFY(!f.window->isModified());
    // Meshing, zooming and selecting change nothing a file keeps.
    f.window->meshSection();
    f.window->zoomIn();
    QVERIFY(!f.window->isModified());

    ADD_SINGLE_REBAR(f.model(), 0, 0, 25);
    QVERIFY(f.window->isModified());
    f.prompter->saveAnswers = {Prompter::SaveChoice::Cancel};
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
    QCOMPARE(closed.count(), 0);

    // Yes, but the save fails (a folder stands where its temporary goes):
    // the window stays open with the error shown, the file as it was.
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    QVERIFY(QDir().mkdir(path + ".part~"));
    f.prompter->saveAnswers = {Prompter::SaveChoice::Save};
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY2(f.prompter->errors[0].contains("column.sec"), qPrintable(f.prompter->errors[0]));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
    QVERIFY(QDir().rmdir(path + ".part~"));

    // Yes: the section goes back into its own file, then the window closes.
    f.prompter->saveAnswers = {Prompter::SaveChoice::Save};
    QVERIFY(f.window->close());
    QCOMPARE(closed.count(), 1);

    Fixture g;
    QVERIFY(g.window->openSectionPath(path));
    QCOMPARE(g.model().NBAR(), 5);
    g.model().CONC_MAT[1].EC = 20000;  // the material editor's work counts too
    g.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    QVERIFY(g.window->close());

    // A section without a file: Yes and a cancelled file dialog keep the
    // window open; Yes and a file save it there.
    Fixture h;
    ADD_SINGLE_REBAR(h.model(), 0, 0, 25);
    h.prompter->saveAnswers = {Prompter::SaveChoice::Save};
    QVERIFY(!h.window->close());
    h.prompter->saveAnswers = {Prompter::SaveChoice::Save};
    h.prompter->fileToSave = dir.filePath("new.sec");
    QVERIFY(h.window->close());
    QVERIFY(QFile::exists(dir.filePath("new.sec")));
}

void MainWindowTest::newAndOpenAskToSaveFirst()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    // Without changes New asks whether to clear; No stops.
    f.prompter->confirmAnswers = {false};
    f.window->newSection();
    QCOMPARE(f.prompter->questions, QStringList{"Are You Sure to clear the Section??"});
    QCOMPARE(f.model().NBAR(), 4);

    // With changes it asks once, whether to save them; Cancel clears nothing.
    ADD_SINGLE_REBAR(f.model(), 0, 0, 25);
    f.prompter->questions.clear();
    f.prompter->saveAnswers = {Prompter::SaveChoice::Cancel};
    f.window->newSection();
    QCOMPARE(f.prompter->questions.size(), 1);
    QVERIFY(f.prompter->questions.front().endsWith("Save it first?"));
    QCOMPARE(f.model().NBAR(), 5);

    // Open after a change: Cancel keeps the model and opens nothing.
    f.prompter->fileToOpen = QString(VELT_TEST_DATA_DIR) + "/empty.sec";
    f.prompter->saveAnswers = {Prompter::SaveChoice::Cancel};
    f.window->openSection();
    QCOMPARE(f.model().NBAR(), 5);

    // No (do not save): cleared after that one question, nothing left to save.
    f.prompter->questions.clear();
    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    f.window->newSection();
    QCOMPARE(f.prompter->questions.size(), 1);
    QCOMPARE(f.model().NBAR(), 0);
    QCOMPARE(f.model().CONC_POLY.NPOINT, 0);
    QVERIFY(!f.window->isModified());
    QVERIFY(f.window->currentFile().isEmpty());
    f.window->openSection();
    QCOMPARE(f.prompter->questions.size(), 1);
}

void MainWindowTest::gradesAndMeshSizeComeBackWithTheFile()
{
    QTemporaryDir dir;
    Fixture f;
    const QString path = f.openCopy("rect_400x600_4bars.sec", dir.path());
    auto* concrete = f.find<QComboBox>("Panel1", "ComboBox2");
    auto* rebar = f.find<QComboBox>("Panel1", "ComboBox3");
    // Choosing a grade or a mesh size is a change the file keeps.
    concrete->setCurrentIndex(2);  // C30
    QVERIFY(f.window->isModified());
    rebar->setCurrentIndex(3);
    f.panelEdit("Edit1")->setText("40");
    QVERIFY(f.window->saveSection());

    // Another section in between, then the file again (as from Recent
    // Files): its boxes come back.
    f.prompter->confirmAnswers = {true};
    f.window->newSection();
    concrete->setCurrentIndex(0);
    f.panelEdit("Edit1")->setText("100");
    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    f.window->openRecentFile(path);
    QCOMPARE(concrete->currentIndex(), 2);
    QCOMPARE(rebar->currentIndex(), 3);
    QCOMPARE(f.panelEdit("Edit1")->text(), QString("40"));
    QCOMPARE(f.model().MESH_GRADES.concrete, 3);
    QCOMPARE(f.model().MESH_SIZE, 40.0);
    QVERIFY(!f.window->isModified());
    // The mesh is made with them.
    f.window->meshSection();
    int concreteFibers = 0;
    for (const TFIB& fib : f.model().FIBS)
        if (fib.TY == FIB_CONCRETE) {
            ++concreteFibers;
            QCOMPARE(fib.FC, f.model().CONC_MAT[3].FC);
        }
    QVERIFY(concreteFibers > 0);
}

void MainWindowTest::undoAndRedoFollowTheSectionTheFileAndTheMesh()
{
    QTemporaryDir dir;
    Fixture f;
    SectionModel& m = f.model();
    QAction* undo = f.window->actions.undo;
    QAction* redo = f.window->actions.redo;
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    QCOMPARE(undo->text(), QString("&Undo"));
    QVERIFY(f.window->menuBar()->actions().at(1)->menu()->actions().contains(undo));  // Edit, after File

    const QString path = f.openCopy("rect_400x600_4bars.sec", dir.path());
    QCOMPARE(undo->text(), QString("&Undo Open Section"));
    f.window->meshSection();  // the mesh is no step of the history
    QCOMPARE(undo->text(), QString("&Undo Open Section"));
    QCOMPARE(meshState(m), MeshState::Current);
    const std::vector<std::string> opened = SAVE_VELT_SEC_DATA(m);

    // Three edits: a bar by click, a diameter, a deletion.
    const int W = f.window->viewWidth(), H = f.window->viewHeight();
    f.window->addSingleRebar();
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    QCOMPARE(undo->text(), QString("&Undo Add Rebar"));
    m.SEL.append(1);
    f.window->assignRebarProperties();
    auto* assign = f.window->findChild<ToolDialog*>("TForm6");
    assign->findChild<QLineEdit*>("Edit1")->setText("32");
    QTest::mouseClick(button(assign, "Assign"), Qt::LeftButton);
    QCOMPARE(undo->text(), QString("&Undo Assign Rebar Diameter"));
    m.SEL.append(2);
    f.window->deleteSelectedRebars();
    QCOMPARE(m.NBAR(), 4);
    QVERIFY(f.window->isModified());
    QCOMPARE(f.status2(4), QString("Mesh out of date"));

    // Back to what was opened, by the keys: unchanged, the mesh current again.
    f.view()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(SAVE_VELT_SEC_DATA(m), opened);
    QVERIFY(!f.window->isModified());
    QVERIFY(!f.window->windowTitle().isEmpty() && !f.window->isWindowModified());
    QCOMPARE(meshState(m), MeshState::Current);
    QCOMPARE(f.status2(4), QString());
    QCOMPARE(redo->text(), QString("&Redo Add Rebar"));
    QTest::keyClick(f.view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m.NBAR(), 5);
    QVERIFY(f.window->isModified());
    QCOMPARE(f.status2(4), QString("Mesh out of date"));
    QCOMPARE(f.status1(7), QString("5"));

    // A new edit drops what could be redone.
    f.prompter->confirmAnswers = {true};
    f.window->deleteAllSection();
    QCOMPARE(m.NBAR(), 0);
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QCOMPARE(m.NBAR(), 5);
    QCOMPARE(m.CONC_POLY.NPOINT, 4);

    // Undoing the opening goes back to the untitled start, file and all.
    undo->trigger();
    QCOMPARE(undo->text(), QString("&Undo Open Section"));
    undo->trigger();
    QCOMPARE(m.NBAR(), 0);
    QVERIFY(f.window->currentFile().isEmpty());
    QVERIFY(!f.window->isModified());
    QVERIFY(f.window->windowTitle().startsWith("Untitled.sec"));
    redo->trigger();
    QCOMPARE(f.window->currentFile(), path);
    QVERIFY(!f.window->isModified());

    // A generated section leaves its file; undone, the file comes back.
    redo->trigger();
    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    QVERIFY(f.window->findChild<TypicalSectionDialog*>("TForm2")->generate());
    QVERIFY(f.window->currentFile().isEmpty());
    QCOMPARE(undo->text(), QString("&Undo Build Typical Section"));
    undo->trigger();
    QCOMPARE(f.window->currentFile(), path);
    QCOMPARE(m.NBAR(), 5);

    // Nothing moves in the history while an analysis has the section.
    f.window->setSectionLocked(true);
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    f.window->undo();
    QCOMPARE(m.NBAR(), 5);
    f.window->setSectionLocked(false);
    QVERIFY(undo->isEnabled() && redo->isEnabled());
}

void MainWindowTest::clickedBarsTakeTheLastDiameterAndTheGrid()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    SectionModel& m = f.model();
    m.SEL.append(1);
    assignRebarDiameter(m, 28);
    m.SNAP_GRID = true;
    m.SNAP_STEP = 100;
    f.window->addSingleRebar();
    QVERIFY(f.status2(3).contains("28 mm") && f.status2(3).contains("100 mm grid"));
    const int W = f.window->viewWidth(), H = f.window->viewHeight();
    const QPoint click(W / 2 + 37, H / 2 - 23);
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, click);
    QTest::mouseClick(f.view(), Qt::LeftButton, Qt::ShiftModifier, click);
    QCOMPARE(m.NBAR(), 6);
    const WorldPoint p = screenToWorld(m, click.x(), click.y(), W, H);
    QCOMPARE(m.BARS[5].X, 100 * std::nearbyint((p.x + m.REF_X) / 100));
    QCOMPARE(m.BARS[5].Y, 100 * std::nearbyint((p.y + m.REF_Y) / 100));
    QCOMPARE(m.BARS[5].DB, 28.0);
    QCOMPARE(m.BARS[6].X, p.x + m.REF_X);
    QCOMPARE(m.BARS[6].Y, p.y + m.REF_Y);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
