// What the main window shows always belongs to the section on screen: the
// mesh (current, out of date or none), the section properties, the title and
// the file name a save proposes; and the commands that replace or change the
// section ask, check, refuse or wait as a user expects.

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include "view/view_fit.h"
#include "model/mesh_source.h"
#include "model/rebar_edit.h"
#include "view/view_transform.h"
#include "ui/typical_section_dialog.h"
#include "ui/window_fit.h"
#include "ui_fixture.h"

using namespace velt;
using namespace velt::test;

namespace {

// Pictures for a person to look at, written when VELT_PICTURE_DIR is set.
void savePicture(const QImage& image, const char* name)
{
    const QString dir = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    QVERIFY(!image.isNull());
    if (!dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath(QString(name) + ".png")));
}

QPoint barOnScreen(Fixture& f, int bar)
{
    const SectionModel& m = f.model();
    const ScreenPoint s = worldToScreen(m, m.BARS[bar].X - m.REF_X, m.BARS[bar].Y - m.REF_Y, f.window->viewWidth(),
                                        f.window->viewHeight());
    return QPoint(int(s.x), int(s.y));
}

QString shown(Fixture& f, const char* name) { return f.panelEdit(name)->text(); }

// Generates the typical builder's default section of `shape`.
void buildTypical(Fixture& f, int shape)
{
    f.window->actions.buildTypicalSection->trigger();
    auto* d = f.window->findChild<ShapeDialog*>("TForm2");
    d->setShape(shape);
    QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton);
}

}  // namespace

class SectionStateTest : public QObject {
    Q_OBJECT

private slots:
    void openingAfterAMeshedSectionLeavesNothingOfIt();
    void propertiesFollowEveryChangeWithoutAMesh();
    void editingMakesTheMeshOutOfDateAndAnAnalysisMeshesAgain();
    void aNewSectionOrMeshLeavesNoStaleDetail();
    void checkBeforeMeshingAsksToGoOn();
    void materialEditorRefusesValuesThatCannotBe();
    void genSectionAsksOnceAboutUnsavedWork();
    void titleAndSaveProposalNameTheSectionsOwnFile();
    void standardKeysAndAccessKeys();
    void lockDisablesWhatChangesTheSection();
    void windowFitsSmallScreensAndPanelsTheirText();
};

void SectionStateTest::openingAfterAMeshedSectionLeavesNothingOfIt()
{
    Fixture f;
    buildTypical(f, 3);  // an I section: outline, rebar line and bars
    QVERIFY(f.prompter->errors.isEmpty());
    QVERIFY(f.model().REBAR_POLY.NPOINT > 0);
    f.window->meshSection();
    QVERIFY(f.model().NFIB() > 0);

    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    f.prompter->fileToOpen = QString(VELT_TEST_DATA_DIR) + "/rect_400x600_4bars.sec";
    f.window->openSection();
    // Nothing of the I section stays: no mesh, no rebar line; the counts
    // and the areas are the rectangle's before it is meshed.
    QCOMPARE(f.model().NFIB(), 0);
    QCOMPARE(f.model().REBAR_POLY.NPOINT, 0);
    QCOMPARE(f.status1(3), QString("0"));
    QCOMPARE(f.status1(7), QString("4"));
    QCOMPARE(f.status2(4), QString());
    QCOMPARE(shown(f, "Edit2"), QString("240000"));
    QCOMPARE(shown(f, "Edit3"), QString("1256"));
    QCOMPARE(shown(f, "Edit4"), QString("0.52"));
    QCOMPARE(shown(f, "GrossCX"), QString("200.0"));
    QCOMPARE(shown(f, "GrossCY"), QString("300.0"));
    QCOMPARE(shown(f, "GrossIXX"), QString("7200.00"));
    QCOMPARE(shown(f, "GrossIYY"), QString("3200.00"));
}

void SectionStateTest::propertiesFollowEveryChangeWithoutAMesh()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    // Meshing changes none of them: they come from the geometry.
    const char* fields[] = {"Edit2", "Edit3", "Edit4", "GrossA", "TransformedA", "TransformedCX", "TransformedIXX"};
    QStringList before;
    for (const char* name : fields)
        before << shown(f, name);
    f.window->meshSection();
    for (std::size_t i = 0; i < std::size(fields); ++i)
        QCOMPARE(shown(f, fields[i]), before[static_cast<int>(i)]);
    QVERIFY(before.back().toDouble() > 7200);

    // A generated 800 × 1000 column: its own areas at once.
    auto* d = f.window->findChild<ShapeDialog*>("TForm2");
    f.window->actions.buildTypicalSection->trigger();
    d->setShape(0);
    d->findChild<QLineEdit*>("KEdit1")->setText("800");
    d->findChild<QLineEdit*>("KEdit2")->setText("1000");
    QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QVERIFY2(f.prompter->errors.isEmpty(), qPrintable(f.prompter->errors.join("\n")));
    QCOMPARE(shown(f, "GrossA"), QString("800000"));
    QCOMPARE(shown(f, "Edit2"), QString("800000"));

    // A steel plate, then Delete Steel Section.
    f.model().STEEL_POLY.append(TPOLYSHAPE{{{-100, -50}, {100, -50}, {100, 50}, {-100, 50}, {0, 0}}, 4});
    f.window->DRAW_STRU();
    QCOMPARE(shown(f, "Edit5"), QString("20000"));
    QCOMPARE(shown(f, "Edit2"), QString("780000"));
    savePicture(f.find<QWidget>("Panel1", "GroupBox2")->grab().toImage(), "section_properties");
    f.prompter->confirmAnswers = {true};
    f.window->deleteSteelSection();
    QCOMPARE(shown(f, "Edit5"), QString("0"));
    QCOMPARE(shown(f, "Edit2"), QString("800000"));

    // A rebar edit, and a mesh size that is not a number (which keeps the
    // mesh): the areas are those of the geometry either way.
    const QString rebar = shown(f, "Edit3");
    f.model().SEL.append(1);
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key_Delete);
    QVERIFY(shown(f, "Edit3") != rebar);
    f.panelEdit("Edit1")->setText("abc");
    f.window->meshSection();
    QCOMPARE(f.prompter->errors.last(), QString("Mesh Size: 'abc' is not a valid floating point value"));
    QCOMPARE(shown(f, "Edit2"), QString("800000"));

    // New: an empty section has no areas and no centroid.
    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    f.window->newSection();
    QCOMPARE(shown(f, "Edit2"), QString("0"));
    QCOMPARE(shown(f, "Edit3"), QString("0"));
    QCOMPARE(shown(f, "GrossCX"), QString("-"));
    QCOMPARE(shown(f, "TransformedIXX"), QString("-"));
}

void SectionStateTest::editingMakesTheMeshOutOfDateAndAnAnalysisMeshesAgain()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    f.window->meshSection();
    QCOMPARE(f.model().NFIB(), 70);
    QCOMPARE(f.status2(4), QString());
    const QPoint bar1 = barOnScreen(f, 1);
    QCOMPARE(f.view()->grab().toImage().pixelColor(bar1), QColor(255, 0, 0));

    // Deleting a bar: the old fibers stay, drawn faded, and the status bar
    // says the mesh is out of date.
    f.model().SEL.append(1);
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key_Delete);
    QCOMPARE(f.model().NBAR(), 3);
    QCOMPARE(f.status2(4), QString("Mesh out of date"));
    const QImage stale = f.view()->grab().toImage();
    QVERIFY(stale.pixelColor(bar1) != QColor(255, 0, 0));
    QCOMPARE(stale.pixelColor(bar1), QColor(255, 210, 210));
    savePicture(f.window->grab().toImage(), "stale_mesh");

    // An analysis asks for a current mesh: meshed again, and said so.
    QString note;
    QVERIFY(f.window->ensureCurrentMesh(f.window.get(), &note));
    QCOMPARE(note, QString("The section was meshed again (mesh size 100 mm): the mesh was out of date."));
    QCOMPARE(f.status2(3), note);
    QCOMPARE(f.model().NFIB(), 69);
    QCOMPARE(f.status2(4), QString());
    const MeshSource source = f.model().MESH_SOURCE;
    QVERIFY(f.window->ensureCurrentMesh(f.window.get(), &note));
    QVERIFY(note.isEmpty());
    QCOMPARE(f.model().MESH_SOURCE, source);

    // The grade boxes and the mesh size are what the mesh was made with:
    // changing them makes it out of date, changing them back current again.
    auto* concrete = f.find<QComboBox>("Panel1", "ComboBox2");
    concrete->setCurrentIndex(3);
    QCOMPARE(f.model().MESH_GRADES.concrete, 4);
    QCOMPARE(f.status2(4), QString("Mesh out of date"));
    concrete->setCurrentIndex(0);
    QCOMPARE(f.status2(4), QString());
    f.panelEdit("Edit1")->setText("50");
    QCOMPARE(f.status2(4), QString("Mesh out of date"));
    f.panelEdit("Edit1")->setText("100");
    QCOMPARE(f.status2(4), QString());

    // A material edit too.
    f.window->actions.materialSetting->trigger();
    auto* material = f.window->findChild<ToolDialog*>("TForm4");
    material->findChild<QLineEdit*>("Edit3")->setText("10");
    QTest::mouseClick(button(material, "Modify"), Qt::LeftButton);
    QCOMPARE(f.status2(4), QString("Mesh out of date"));

    // A mesh that cannot be made: the analysis is told so and must not run.
    f.panelEdit("Edit1")->setText("abc");
    QVERIFY(!f.window->ensureCurrentMesh(f.window.get(), &note));
    QCOMPARE(f.prompter->errors.back(), QString("Mesh Size: 'abc' is not a valid floating point value"));
    // The slip wipes nothing: the old mesh stays, said to be out of date.
    QVERIFY(f.model().NFIB() > 0);
    QCOMPARE(f.status2(4), QString("Mesh out of date"));
    f.panelEdit("Edit1")->setText("100");
    QVERIFY(f.window->ensureCurrentMesh(nullptr, &note));
    QCOMPARE(note, QString("The section was meshed again (mesh size 100 mm): the mesh was out of date."));
    QVERIFY(meshIsCurrent(f.model()));
}

void SectionStateTest::checkBeforeMeshingAsksToGoOn()
{
    Fixture f;
    f.open("bar_outside.sec");
    f.prompter->confirmAnswers = {false};
    f.window->meshSection();
    QCOMPARE(f.prompter->questions.size(), 1);
    const QString question = f.prompter->questions.back();
    QVERIFY(question.contains("Bar 5 at (500.0, 300.0) lies outside the concrete."));
    QVERIFY(question.endsWith("Mesh the section anyway?"));
    QCOMPARE(f.model().NFIB(), 0);
    f.prompter->confirmAnswers = {true};
    f.window->meshSection();
    QCOMPARE(f.model().NFIB(), 71);

    f.window->actions.checkSection->trigger();
    QCOMPARE(f.prompter->notes.back(), "Check Section found what cannot be right:\n" + question.section('\n', 1, 1));

    // The question as the platform shows it.
    QMessageBox box(QMessageBox::Question, "VELT Section v1.0", question, QMessageBox::Yes | QMessageBox::No,
                    f.window.get());
    box.show();
    savePicture(box.grab().toImage(), "check_before_mesh");

    f.open("rect_400x600_4bars.sec");
    f.window->checkSection();
    QCOMPARE(f.prompter->notes.back(), QString("Check Section found nothing that cannot be right."));
    const int asked = f.prompter->questions.size();
    f.window->meshSection();
    QCOMPARE(f.prompter->questions.size(), asked);
    QCOMPARE(f.model().NFIB(), 70);
}

void SectionStateTest::materialEditorRefusesValuesThatCannotBe()
{
    Fixture f;
    f.window->actions.materialSetting->trigger();
    auto* d = f.window->findChild<ToolDialog*>("TForm4");
    auto* type = d->findChild<QComboBox*>("ComboBox1");
    auto edit = [&](const char* name) { return d->findChild<QLineEdit*>(name); };
    const struct {
        int type;  // 0 concrete, 1 steel
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {0, "Edit3", "-5", "Yield Stress Fc(MPa) must be greater than 0."},
        {0, "Edit2", "0", "Elastic Modulus E (MPa) must be greater than 0."},
        {0, "Edit4", "0", "Yield Strain eps_0 must be greater than 0."},
        {0, "Edit5", "-0.0035", "Ultimate Strain eps_cu must be greater than 0."},
        {0, "Edit4", "0.004", "Yield Strain eps_0 must be below the ultimate strain eps_cu."},
        {1, "Edit2", "0", "Elastic Modulus E (MPa) must be greater than 0."},
        {1, "Edit3", "-460", "Yield Stress Fy(MPa) must be greater than 0."},
    };
    const SectionModel before = f.model();
    for (const auto& c : cases) {
        type->setCurrentIndex(c.type);
        f.prompter->errors.clear();
        edit(c.field)->setText(c.text);
        QTest::mouseClick(button(d, "Modify"), Qt::LeftButton);
        QCOMPARE(f.prompter->errors, QStringList{c.message});
        QCOMPARE(d->focusWidget(), edit(c.field));
        // Nothing changed, the valid fields included.
        QCOMPARE(SAVE_VELT_SEC_DATA(f.model()), SAVE_VELT_SEC_DATA(before));
        type->setCurrentIndex(1 - c.type);  // refills the fields
    }
}

void SectionStateTest::aNewSectionOrMeshLeavesNoStaleDetail()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    f.window->meshSection();
    QCOMPARE(f.status2(3), QString("Meshed (mesh size 100 mm): 70 fibers."));

    // Meshed again by an analysis, then by hand at 50 mm: the note speaks of
    // the mesh on screen, not of the one before.
    ADD_SINGLE_REBAR(f.model(), 200, 300, 25);
    f.window->refreshView();
    QString note;
    QVERIFY(f.window->ensureCurrentMesh(f.window.get(), &note));
    QVERIFY(f.status2(3).contains("meshed again (mesh size 100 mm)"));
    f.panelEdit("Edit1")->setText("50");
    f.window->meshSection();
    QVERIFY(!f.status2(3).contains("again"));
    QVERIFY(f.status2(3).startsWith("Meshed (mesh size 50 mm): "));
    QCOMPARE(f.status2(3), QString("Meshed (mesh size 50 mm): %1 fibers.").arg(f.model().NFIB()));
    // An edit that makes the mesh out of date takes the note away.
    ADD_SINGLE_REBAR(f.model(), 200, 400, 25);
    f.window->refreshView();
    QCOMPARE(f.status2(3), QString());

    // The composite builder's Gen Section: the old column's fibers are gone
    // from the model, the view, the fiber count and the properties.
    f.prompter->saveAnswers = {Prompter::SaveChoice::Discard};
    f.window->actions.buildCompositeSection->trigger();
    auto* d = f.window->findChild<QDialog*>("TForm18");
    QVERIFY(d);
    QTest::mouseClick(d->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QCOMPARE(f.model().NFIB(), 0);
    QCOMPARE(f.status1(3), QString("0"));
    QCOMPARE(f.status2(4), QString());
    QCOMPARE(f.status2(3), QString());
    const QImage view = f.view()->grab().toImage();
    int faded = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            faded += view.pixelColor(x, y) == QColor(255, 210, 210) ? 1 : 0;
    QCOMPARE(faded, 0);
    QVERIFY(shown(f, "Edit2") != QString("240000"));
}

void SectionStateTest::genSectionAsksOnceAboutUnsavedWork()
{
    QTemporaryDir dir;
    Fixture f;
    const QString path = f.openCopy("rect_400x600_4bars.sec", dir.path());
    QVERIFY(!path.isEmpty());
    auto* d = f.window->findChild<ShapeDialog*>("TForm2");

    // Without changes Gen Section asks nothing.
    f.window->actions.buildTypicalSection->trigger();
    d->setShape(0);
    QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QVERIFY(f.prompter->questions.isEmpty());
    QCOMPARE(f.model().NBAR(), 12);
    QVERIFY(f.window->currentFile().isEmpty());

    // With changes it asks once; Cancel keeps the work and the dialog.
    ADD_SINGLE_REBAR(f.model(), 0, 0, 25);
    f.window->actions.buildTypicalSection->trigger();
    d->setShape(2);
    f.prompter->saveAnswers = {Prompter::SaveChoice::Cancel};
    QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(f.prompter->questions.size(), 1);
    QCOMPARE(f.model().NBAR(), 13);
    QVERIFY(d->isVisible());
    // A refused field asks nothing.
    d->findChild<QLineEdit*>("KEdit1")->setText("abc");
    QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(f.prompter->questions.size(), 1);
    QCOMPARE(f.prompter->errors, QStringList{"Section Dia D(mm): 'abc' is not a valid floating point value"});
    // Save: the work goes to a file first, then the circle replaces it.
    d->findChild<QLineEdit*>("KEdit1")->setText("800");
    f.prompter->saveAnswers = {Prompter::SaveChoice::Save};
    f.prompter->fileToSave = dir.filePath("work.sec");
    QTest::mouseClick(d->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(f.prompter->questions.size(), 2);
    QCOMPARE(f.prompter->saveSuggestion, dir.filePath("Untitled.sec"));
    QVERIFY(!d->isVisible());
    SectionModel saved = FormCreate();
    openSectionFile(saved, dir.filePath("work.sec").toStdString());
    QCOMPARE(saved.NBAR(), 13);
    QCOMPARE(f.model().CONC_POLY.NPOINT, 24);
}

void SectionStateTest::titleAndSaveProposalNameTheSectionsOwnFile()
{
    QTemporaryDir dir;
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QString("Untitled.sec[*] - VELT Section v1.0 (2021-11-24)"));
    QVERIFY(!f.window->isWindowModified());
    const QString path = f.openCopy("rect_400x600_4bars.sec", dir.path());
    QCOMPARE(f.window->windowTitle(), QString("rect_400x600_4bars.sec[*] - VELT Section v1.0 (2021-11-24)"));
    QVERIFY(!f.window->isWindowModified());
    f.window->meshSection();
    QVERIFY(!f.window->isWindowModified());
    f.window->actions.addSingleRebar->trigger();
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, QPoint(f.window->viewWidth() / 2, f.window->viewHeight() / 2));
    QVERIFY(f.window->isWindowModified());

    // Save As proposes the section's own file; Save writes it without asking.
    f.prompter->fileToSave.clear();
    f.window->saveSectionAs();
    QCOMPARE(f.prompter->saveSuggestion, path);
    f.prompter->saveSuggestion.clear();
    QVERIFY(f.window->saveSection());
    QVERIFY(f.prompter->saveSuggestion.isEmpty());
    QVERIFY(!f.window->isWindowModified());
    SectionModel back = FormCreate();
    openSectionFile(back, path.toStdString());
    QCOMPARE(back.NBAR(), 5);

    // A generated section is not that file: an untitled name is proposed.
    buildTypical(f, 0);
    QCOMPARE(f.window->windowTitle(), QString("Untitled.sec[*] - VELT Section v1.0 (2021-11-24)"));
    QVERIFY(f.window->isWindowModified());
    f.window->saveSection();
    QCOMPARE(f.prompter->saveSuggestion, dir.filePath("Untitled.sec"));
    // A steel shape added to an opened section keeps its file.
    QVERIFY(f.window->openSectionPath(path));
    f.window->actions.buildSteelSection->trigger();
    QTest::mouseClick(f.window->findChild<QDialog*>("TForm13")->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(f.model().NSTEELPOLY(), 1);
    QCOMPARE(f.window->currentFile(), path);
}

void SectionStateTest::standardKeysAndAccessKeys()
{
    QTemporaryDir dir;
    Fixture f;
    const QString path = f.openCopy("rect_400x600_4bars.sec", dir.path());
    ADD_SINGLE_REBAR(f.model(), 0, 0, 25);
    f.window->DRAW_STRU();
    QVERIFY(f.window->isModified());
    f.view()->setFocus();

    // Ctrl+S saves; it does not start selecting rebars.
    QTest::keyClick(f.view(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f.window->isModified());
    QCOMPARE(f.status1(1), QString());
    // Selecting is Ctrl+R, and Escape ends the mode, keeping the selection.
    QTest::keyClick(f.view(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.status1(1), QString("Select Rebars"));
    f.model().SEL.append(2);
    QTest::keyClick(f.view(), Qt::Key_Escape);
    QCOMPARE(f.status1(1), QString("None"));
    QCOMPARE(f.model().NSEL(), 1);
    QTest::keyClick(f.view(), Qt::Key_Escape);

    // Zoom in and out.
    const double scale = f.model().VIEW_SCALE;
    QTest::keyClick(f.view(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(f.model().VIEW_SCALE, scale * 1.1);
    QTest::keyClick(f.view(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(f.model().VIEW_SCALE, scale);
    // Ctrl+O opens (here the dialog is cancelled), Ctrl+N asks to clear.
    QTest::keyClick(f.view(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.window->currentFile(), path);
    f.prompter->confirmAnswers = {false};
    QTest::keyClick(f.view(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.prompter->questions, QStringList{"Are You Sure to clear the Section??"});

    // Every menu and every item in it has an access key of its own.
    QSet<QChar> menuKeys;
    for (QAction* menu : f.window->menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        QVERIFY2(!key.isEmpty(), qPrintable(menu->text()));
        QVERIFY2(!menuKeys.contains(menu->text()[menu->text().indexOf('&') + 1].toLower()), qPrintable(menu->text()));
        menuKeys.insert(menu->text()[menu->text().indexOf('&') + 1].toLower());
        QSet<QChar> itemKeys;
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator())
                continue;
            const int amp = item->text().indexOf('&');
            QVERIFY2(amp >= 0, qPrintable(item->text()));
            const QChar k = item->text()[amp + 1].toLower();
            QVERIFY2(!itemKeys.contains(k), qPrintable(item->text()));
            itemKeys.insert(k);
        }
    }

    // Every command of the tool bar and the side panel is reachable from a
    // menu, and so by keyboard; M-Phi and the P-M-M surface under Analysis.
    QSet<QAction*> inMenus;
    for (QMenu* menu : f.window->menuBar()->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            inMenus.insert(item);
    int buttons = 0;
    for (const char* holder : {"ToolBar1", "Panel1"})
        for (QToolButton* button : f.window->findChild<QWidget*>(holder)->findChildren<QToolButton*>()) {
            if (!button->defaultAction())
                continue;
            ++buttons;
            QVERIFY2(inMenus.contains(button->defaultAction()), qPrintable(button->defaultAction()->text()));
        }
    QVERIFY(buttons > 40);
    QMenu* analysis = nullptr;
    for (QAction* menu : f.window->menuBar()->actions())
        if (menu->text() == "&Analysis")
            analysis = menu->menu();
    QVERIFY(analysis);
    QVERIFY(analysis->actions().contains(f.window->actions.mphiAnalysis));
    QVERIFY(analysis->actions().contains(f.window->actions.pmmSurface));
    // A command that needs what this system may not have says so before it
    // is chosen.
    QVERIFY(f.window->actions.importFromCad->toolTip().contains("needs AutoCAD running on Windows"));
}

void SectionStateTest::lockDisablesWhatChangesTheSection()
{
    Fixture f;
    f.open("rect_400x600_4bars.sec");
    MainWindow::Actions& a = f.window->actions;
    f.window->addSingleRebar();
    QAction* changing[] = {a.newSection,
                           a.openSection,
                           a.buildTypicalSection,
                           a.buildSteelSection,
                           a.buildCompositeSection,
                           a.meshSection,
                           a.deleteAllSection,
                           a.deleteAllMesh,
                           a.deleteSteelSection,
                           a.assignRebarProperties,
                           a.addSingleRebar,
                           a.addAlongLineRebars,
                           a.deleteSelectedRebars,
                           a.moveReplicateRebars,
                           a.alignRebarsX,
                           a.alignRebarsY,
                           a.alignRebarsDir,
                           a.materialSetting,
                           a.generalSetting,
                           a.importDxf,
                           a.importFromCad,
                           a.placeRebars,
                           a.undo};
    QVERIFY(!a.redo->isEnabled());
    // A command switched off (as one not built yet is) stays off through a
    // lock and an unlock.
    a.showTable->setEnabled(false);
    f.window->setSectionLocked(true);
    for (QAction* action : changing) {
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        QVERIFY2(action->toolTip().endsWith("(not while an analysis runs)"), qPrintable(action->toolTip()));
    }
    for (QAction* action : {a.saveSection, a.zoomIn, a.fitView, a.displaySetting, a.selectRebars, a.checkSection})
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    QVERIFY(!f.find<QComboBox>("Panel1", "ComboBox2")->isEnabled());
    QVERIFY(!f.panelEdit("Edit1")->isEnabled());
    QVERIFY(!f.window->findChild<QDialog*>("TForm2")->isEnabled());
    // The mouse adds no more bars, the Delete key deletes none.
    QCOMPARE(f.status1(1), QString("None"));
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, QPoint(50, 50));
    f.model().SEL.append(1);
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key_Delete);
    QCOMPARE(f.model().NBAR(), 4);

    // Unlocked, each command is as it was: commands not built yet stay off.
    f.window->setSectionLocked(false);
    for (QAction* action : changing)
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    QVERIFY(!a.redo->isEnabled());
    QVERIFY(!a.showTable->isEnabled());
    QVERIFY(a.showTable->toolTip().endsWith("(not available in this version)"));
    QVERIFY(f.find<QComboBox>("Panel1", "ComboBox2")->isEnabled());
    QVERIFY(f.window->findChild<QDialog*>("TForm2")->isEnabled());
    QTest::keyClick(f.view(), Qt::Key_Delete);
    QCOMPARE(f.model().NBAR(), 3);
}

void SectionStateTest::windowFitsSmallScreensAndPanelsTheirText()
{
    // Screens in logical pixels, task bar taken off.
    const struct {
        const char* what;
        QRect available;
    } screens[] = {
        {"1920 x 1080 at 150 %", QRect(0, 0, 1280, 720 - 32)},
        {"1366 x 768 at 125 %", QRect(0, 0, 1093, 614 - 32)},
        {"1366 x 768 at 100 %", QRect(0, 0, 1366, 768 - 40)},
        {"2560 x 1440 at 100 %, second screen", QRect(1920, 0, 2560, 1440 - 40)},
    };
    Fixture f;
    const QSize minimum = f.window->minimumSizeHint().expandedTo(f.window->minimumSize());
    for (const auto& s : screens) {
        const QRect g = fittedWindowGeometry({1139, 777}, s.available, kAssumedWindowFrame);
        QVERIFY2(s.available.contains(g.marginsAdded(kAssumedWindowFrame)), s.what);
        QVERIFY2(g.width() == std::min(1139, s.available.width() - 16), s.what);
        // The window can shrink to that size.
        QVERIFY2(minimum.width() <= g.width() && minimum.height() <= g.height(),
                 qPrintable(QString("%1: minimum %2 x %3 in %4 x %5")
                                .arg(s.what)
                                .arg(minimum.width())
                                .arg(minimum.height())
                                .arg(g.width())
                                .arg(g.height())));
    }
    // The window opened on this screen (800 × 600 here) is no larger than
    // the screen allows or the window needs.
    const QRect available = f.window->screen()->availableGeometry();
    qDebug() << "screen" << available << "window" << f.window->size() << "minimum" << minimum;
    QVERIFY(f.window->height() <= available.height() - kAssumedWindowFrame.top() - kAssumedWindowFrame.bottom());
    QVERIFY(f.window->width() <= std::max(minimum.width(), available.width()));

    // Every status panel holds its longest text.
    f.model().FIBS.setCount(1210060);
    f.window->DRAW_STRU();
    f.window->selectRebars();
    QTest::mouseMove(f.view(), QPoint(5, 5));
    QCOMPARE(f.status1(3), QString("1210060"));
    for (const char* bar : {"StatusBar1", "StatusBar2"})
        for (QLabel* panel : f.window->findChild<QWidget*>(bar)->findChildren<QLabel*>())
            QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                     qPrintable(QString("%1 %2: '%3'").arg(bar, panel->objectName(), panel->text())));
}

QTEST_MAIN(SectionStateTest)
#include "section_state_test.moc"
