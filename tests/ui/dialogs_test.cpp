// The rebar dialogs and the settings dialogs, driven through their fields
// and buttons.

#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QSignalSpy>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include "io/sec_file.h"

#include "model/rebar_edit.h"
#include "ui/tool_dialog.h"
#include "ui_fixture.h"

using namespace velt;
using namespace velt::test;

// Drives the rebar and settings dialogs the way a user does and checks the model, the error
// messages and which dialogs stay open. A test usually puts bars into the model's selection, opens
// a dialog by its action or window method, types into its fields, clicks a button and reads the
// model back. Qt Test runs init before each test function and cleanup after it, so every test has
// its own window and the same three starting bars. Within a test the steps build on each other:
// typed texts, the selection and open dialogs carry over from one block to the next. Bars,
// materials and display flags are indexed from 1 here, combo box items from 0.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void assignDiameter();
    void moveAndReplicate();
    void moveToCoordinates();
    void addAlongLine();
    void dialogsAppearOnlyWithTheirSelection();
    void alignCommands();
    void materialEditorShowsAndModifiesGrades();
    void materialEditorFollowsAnOpenedFile();
    void materialEditorChangesNothingOnABadField();
    void displaySettingsCopyTheSwitches();
    void placeDialogSetsBothCoordinatesAndKeepsTheSelection();
    void dialogsShowTheirWholeTitles();
    void generalSetting();
    void reportTitleTravelsWithTheSectionAndUndo();
    void printerSetting();

private:
    // Looks the dialog up by object name on every call. findChild gives null for an unknown name,
    // and the callers use the result unchecked, so a renamed dialog stops the run with a crash
    // rather than a failed check.
    ToolDialog* dialog(const char* name) { return f->window->findChild<ToolDialog*>(name); }
    QLineEdit* edit(const char* dialogName, const char* name)
    {
        return dialog(dialogName)->findChild<QLineEdit*>(name);
    }
    // QVERIFY2 returns only from this helper. When the button is missing the test is marked as
    // failed, but the calling function still runs on after the call.
    void click(const char* dialogName, const QString& caption)
    {
        QPushButton* b = button(dialog(dialogName), caption);
        QVERIFY2(b, qPrintable(caption));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Appends to the selection and keeps the order given, which matters where the first selected
    // bar is the reference. It does not clear what is already selected; callers that need a fresh
    // set call SEL.setCount(0) first. It writes to the model directly, so a dialog already open
    // has to be refreshed by a window call before its fields are compared.
    void select(std::initializer_list<int> bars)
    {
        for (int b : bars)
            f->model().SEL.append(b);
    }

    // Holds a window only while a test runs: made in init, reset in cleanup.
    std::unique_ptr<Fixture> f;
};

// Bars 1 and 2 lie on the line y = 0, 300 apart, and bar 3 is above their middle with a smaller
// diameter. The expected numbers in the tests come from these positions, so changing one means
// working through the tests again.
void DialogsTest::init()
{
    f = std::make_unique<Fixture>();
    SectionModel& m = f->model();
    m.VIEW_SCALE = 1;
    ADD_SINGLE_REBAR(m, 0, 0, 25);
    ADD_SINGLE_REBAR(m, 300, 0, 25);
    ADD_SINGLE_REBAR(m, 150, 90, 16);
}

// Runs after a failed test as well, so no open dialog or changed model reaches the next one.
void DialogsTest::cleanup() { f.reset(); }

void DialogsTest::assignDiameter()
{
    // Bar 3 comes first, so the field shows its 16.00 and not the 25 of bar 1.
    select({3, 1});
    f->window->actions.assignRebarProperties->trigger();
    QVERIFY(dialog("TForm6")->isVisible());
    QCOMPARE(edit("TForm6", "Edit1")->text(), QString("16.00"));

    // A text that is no number must leave diameters, selection and dialog as they were, so that
    // the user can correct the field and try again.
    edit("TForm6", "Edit1")->setText("abc");
    click("TForm6", "Assign");
    QCOMPARE(f->prompter->errors, QStringList{"Rebar Diameter (mm): 'abc' is not a valid floating point value"});
    QCOMPARE(f->model().BARS[3].DB, 16.0);
    QCOMPARE(f->model().NSEL(), 2);
    QVERIFY(dialog("TForm6")->isVisible());

    // A valid value goes to both selected bars but not to bar 2, then the selection is emptied and
    // the dialog closes.
    edit("TForm6", "Edit1")->setText("32");
    click("TForm6", "Assign");
    QCOMPARE(f->model().BARS[3].DB, 32.0);
    QCOMPARE(f->model().BARS[1].DB, 32.0);
    QCOMPARE(f->model().BARS[2].DB, 25.0);
    QCOMPARE(f->model().NSEL(), 0);
    QVERIFY(!dialog("TForm6")->isVisible());
}

void DialogsTest::moveAndReplicate()
{
    // Opened without a selection: the coordinate fields stay empty and Move
    // does nothing, the dialog stays.
    f->window->actions.moveReplicateRebars->trigger();
    QVERIFY(dialog("TForm7")->isVisible());
    QCOMPARE(edit("TForm7", "Edit5")->text(), QString());
    QVERIFY(!edit("TForm7", "Edit5")->isEnabled());
    edit("TForm7", "Edit1")->setText("100");
    click("TForm7", "Move");
    QVERIFY(dialog("TForm7")->isVisible());
    QCOMPARE(f->model().BARS[1].X, 0.0);

    select({2, 3});
    // The dialog is still open from above; this second call fills the coordinate fields from the
    // first selected bar, number 2 at (300, 0).
    f->window->moveReplicateRebars();
    QCOMPARE(edit("TForm7", "Edit5")->text(), QString("300.000"));
    QCOMPARE(edit("TForm7", "Edit6")->text(), QString("0.000"));
    edit("TForm7", "Edit2")->setText("x1");
    click("TForm7", "Replicate");
    QCOMPARE(f->prompter->errors, QStringList{"Transition Y-Dir(mm): 'x1' is not a valid floating point value"});
    QCOMPARE(f->model().NBAR(), 3);

    // Edit1 still holds the 100 typed earlier, so the offset is (100, -10). Bar 2 at (300, 0) is
    // copied to bar 4 at (400, -10), and bar 3 to bar 5 with its diameter of 16: 3 + 2 = 5 bars.
    edit("TForm7", "Edit2")->setText("-10");
    click("TForm7", "Replicate");
    QCOMPARE(f->model().NBAR(), 5);
    QCOMPARE(f->model().BARS[4].X, 400.0);
    QCOMPARE(f->model().BARS[4].Y, -10.0);
    QCOMPARE(f->model().BARS[5].DB, 16.0);
    QCOMPARE(f->model().NSEL(), 0);
    QVERIFY(!dialog("TForm7")->isVisible());

    select({1});
    // Nothing is typed this time: the offset (100, -10) is still in the fields from the Replicate
    // above, and it takes bar 1 from (0, 0) to (100, -10).
    f->window->moveReplicateRebars();
    click("TForm7", "Move");
    QCOMPARE(f->model().BARS[1].X, 100.0);
    QCOMPARE(f->model().BARS[1].Y, -10.0);
    QCOMPARE(f->status1(9), QString("1"));  // still selected for the next move
}

void DialogsTest::moveToCoordinates()
{
    select({1, 3});
    f->window->moveReplicateRebars();
    // Move to X sets one coordinate for the whole selection: both bars get x = -40, while bar 3
    // keeps its y of 90.
    edit("TForm7", "Edit3")->setText("-40");
    click("TForm7", "Move to X");
    QCOMPARE(f->model().BARS[1].X, -40.0);
    QCOMPARE(f->model().BARS[3].X, -40.0);
    QCOMPARE(f->model().BARS[3].Y, 90.0);
    QCOMPARE(f->model().NSEL(), 2);

    // Move to X left bars 1 and 3 selected and select only appends, so without this line they
    // would be moved along with bar 2.
    f->model().SEL.setCount(0);
    select({2});
    f->window->moveReplicateRebars();
    edit("TForm7", "Edit4")->setText("12.5");
    click("TForm7", "Move to Y");
    QCOMPARE(f->model().BARS[2].Y, 12.5);
    QCOMPARE(f->model().BARS[2].X, 300.0);
    // The dialog stays with the bar selected, its co-ordinates shown in the
    // drawing's system: X follows without selecting again.
    QVERIFY(dialog("TForm7")->isVisible());
    QCOMPARE(edit("TForm7", "Edit6")->text(), QString("12.500"));
    edit("TForm7", "Edit3")->setText("250");
    click("TForm7", "Move to X");
    QCOMPARE(f->model().BARS[2].X, 250.0);
    QCOMPARE(f->model().BARS[2].Y, 12.5);
    QCOMPARE(edit("TForm7", "Edit5")->text(), QString("250.000"));
}

void DialogsTest::addAlongLine()
{
    select({1, 2});
    f->window->actions.addAlongLineRebars->trigger();
    QVERIFY(dialog("TForm11")->isVisible());
    QCOMPARE(edit("TForm11", "Edit1")->text(), QString("3"));
    QCOMPARE(edit("TForm11", "Edit2")->text(), QString("20"));

    // The count must be a whole number; 2.5 is refused and no bar is added.
    edit("TForm11", "Edit1")->setText("2.5");
    click("TForm11", "Add Rebar");
    QCOMPARE(f->prompter->errors, QStringList{"Number of New Rebars: '2.5' is not a valid integer value"});
    QCOMPARE(f->model().NBAR(), 3);

    edit("TForm11", "Edit1")->setText("3");
    click("TForm11", "Add Rebar");
    QCOMPARE(f->model().NBAR(), 6);
    // Three new bars divide the 300 between bars 1 and 2 into four equal parts, 300 / 4 = 75, so
    // bars 4, 5 and 6 stand at 75, 150 and 225. The end bars are not duplicated.
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(f->model().BARS[3 + k].X, 75.0 * k);
        QCOMPARE(f->model().BARS[3 + k].DB, 20.0);
    }
    QCOMPARE(f->model().NSEL(), 0);
    QVERIFY(!dialog("TForm11")->isVisible());
}

void DialogsTest::dialogsAppearOnlyWithTheirSelection()
{
    // Nothing is selected yet, and assigning a diameter needs at least one bar.
    f->window->assignRebarProperties();
    QVERIFY(!dialog("TForm6")->isVisible());
    select({1});
    f->window->addAlongLineRebars();
    QVERIFY(!dialog("TForm11")->isVisible());
    // Added to bar 1, this makes three bars. The line needs exactly two ends, so one bar and three
    // bars are both refused.
    select({2, 3});
    f->window->addAlongLineRebars();
    QVERIFY(!dialog("TForm11")->isVisible());
}

void DialogsTest::alignCommands()
{
    // The first bar selected is the reference: bar 3 is at y = 90, and bars 1 and 2 are brought to
    // it.
    select({3, 1, 2});
    QTest::mouseClick(f->speedButton(12), Qt::LeftButton);
    QCOMPARE(f->model().BARS[1].Y, 90.0);
    QCOMPARE(f->model().BARS[2].Y, 90.0);
    QCOMPARE(f->model().NSEL(), 0);

    // Bar 2 is the reference now, so bar 1 takes its x of 300. The selection needs no clearing
    // first, as the alignment above emptied it.
    select({2, 1});
    QTest::mouseClick(f->speedButton(13), Qt::LeftButton);
    QCOMPARE(f->model().BARS[1].X, 300.0);

    // Along a direction: the first and last selected bars are the ends.
    f->model().BARS[1] = TBAR{0, 0, 25};
    f->model().BARS[2] = TBAR{300, 0, 25};
    f->model().BARS[3] = TBAR{10, 7, 16};
    // Bar 3 is selected between the two ends, so it leaves (10, 7) for the midpoint of (0, 0) and
    // (300, 0), which is (150, 0). It is moved, not replaced: the bar count and its diameter stay.
    select({1, 3, 2});
    f->window->actions.alignRebarsDir->trigger();
    QCOMPARE(f->model().NBAR(), 3);
    QCOMPARE(f->model().BARS[3].X, 150.0);
    QCOMPARE(f->model().BARS[3].Y, 0.0);
    QCOMPARE(f->model().BARS[3].DB, 16.0);
}

void DialogsTest::materialEditorShowsAndModifiesGrades()
{
    f->window->actions.materialSetting->trigger();
    ToolDialog* d = dialog("TForm4");
    QVERIFY(d->isVisible());
    auto* type = d->findChild<QComboBox*>("ComboBox1");
    auto* names = d->findChild<QComboBox*>("ComboBox2");
    QCOMPARE(names->count(), 17);
    QCOMPARE(names->itemText(0), QString("C20"));
    QCOMPARE(names->itemText(16), QString("C100"));
    QCOMPARE(edit("TForm4", "Edit1")->text(), QString("C20"));
    QCOMPARE(edit("TForm4", "Edit2")->text(), QString("15844.13"));
    QCOMPARE(edit("TForm4", "Edit4")->text(), QString("0.00113"));
    QCOMPARE(edit("TForm4", "Edit5")->text(), QString("0.00350"));

    // Combo items count from 0 and the grades from 1, so item 2 is C30, held in CONC_MAT[3].
    names->setCurrentIndex(2);
    QCOMPARE(edit("TForm4", "Edit1")->text(), QString("C30"));
    edit("TForm4", "Edit3")->setText("14");
    click("TForm4", "Modify");
    QCOMPARE(f->model().CONC_MAT[3].FC, 14.0);
    QVERIFY(d->isVisible());

    // Switching to steel refills the name list and hides the two strain fields, which apply to
    // concrete only.
    type->setCurrentIndex(1);
    QCOMPARE(names->count(), 5);
    QCOMPARE(names->itemText(4), QString("STEEL5"));
    QVERIFY(!edit("TForm4", "Edit4")->isVisible());
    QVERIFY(!edit("TForm4", "Edit5")->isVisible());
    // The label is found by its text and must also be visible, since a hidden label with the right
    // caption would not help the user.
    bool labelShown = false;
    for (QLabel* l : d->findChildren<QLabel*>())
        labelShown |= l->text() == "Yield Stress Fy(MPa)" && l->isVisible();
    QVERIFY(labelShown);
    names->setCurrentIndex(1);
    edit("TForm4", "Edit3")->setText("500");
    click("TForm4", "Modify");
    QCOMPARE(f->model().STEEL_MAT[2].FY, 500.0);
    // Only Fy was typed, but FY1 has to follow it. The expected value is rounded to two decimals,
    // hence the tolerance of 0.005.
    QVERIFY(std::abs(f->model().STEEL_MAT[2].FY1 - 434.78) < 0.005);
    QCOMPARE(f->model().STEEL_MAT[1].FY, 460.0);
    QCOMPARE(f->model().STEEL_MAT[2].NAME, std::string("STEEL2"));
    QVERIFY(f->window->isModified());
}

void DialogsTest::materialEditorFollowsAnOpenedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("renamed.sec");
    SectionModel other = FormCreate();
    // Two grades, the first renamed, cannot be mistaken for the 17 the editor lists for a new
    // section.
    other.CONC_MAT.setCount(2);
    other.CONC_MAT[1].NAME = "G32";
    saveSectionFile(other, path.toStdString());

    // The editor is opened before the file on purpose: this checks that a dialog already on screen
    // is refilled. In the other order, filling it on opening would be enough to pass.
    f->window->actions.materialSetting->trigger();
    QVERIFY(f->window->openSectionPath(path));
    auto* names = dialog("TForm4")->findChild<QComboBox*>("ComboBox2");
    QCOMPARE(names->count(), 2);
    QCOMPARE(edit("TForm4", "Edit1")->text(), QString("G32"));
}

void DialogsTest::materialEditorChangesNothingOnABadField()
{
    f->window->actions.materialSetting->trigger();
    // A copy and not a reference, so that it keeps the values from before the click.
    const TMAT before = f->model().CONC_MAT[1];
    // Edit2 is valid and Edit4 is not, because of its decimal comma. EC must stay unchanged too,
    // which holds only if every field is read before the first one is stored.
    edit("TForm4", "Edit2")->setText("30000");
    edit("TForm4", "Edit4")->setText("0,002");
    click("TForm4", "Modify");
    QCOMPARE(f->prompter->errors, QStringList{"Yield Strain eps_0: '0,002' is not a valid floating point value"});
    QCOMPARE(f->model().CONC_MAT[1].EC, before.EC);
    QCOMPARE(f->model().CONC_MAT[1].EPS_0, before.EPS_0);
}

void DialogsTest::displaySettingsCopyTheSwitches()
{
    // Switched off before the dialog opens, to show that the boxes are set from the model. The
    // number in a box's name is the index of its flag.
    f->model().DISPLAY_FLAGS[5] = false;
    f->window->actions.displaySetting->trigger();
    ToolDialog* d = dialog("TForm5");
    QVERIFY(!d->findChild<QCheckBox*>("CheckBox5")->isChecked());
    QVERIFY(d->findChild<QCheckBox*>("CheckBox1")->isChecked());
    QCOMPARE(d->findChild<QCheckBox*>("CheckBox6")->text(), QString("Section Center"));
    // A click shows at once: the view is painted again without anything
    // else asking for it.
    QApplication::processEvents();
    // Created after the pending events are handled, so that paints left over from opening the
    // dialog are not counted.
    QSignalSpy painted(f->view(), &SectionView::painted);
    // (Clicked on the box itself: a check box is wider than its caption.)
    auto tick = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
    tick(d->findChild<QCheckBox*>("CheckBox1"));
    QVERIFY(!f->model().DISPLAY_FLAGS[1]);
    QVERIFY(!f->model().DISPLAY_FLAGS[5]);
    QVERIFY(f->model().DISPLAY_FLAGS[2]);
    QTRY_VERIFY(painted.count() > 0);

    // The snap grid of bars placed by clicking: on, and a step taken only
    // when it is a length.
    auto* snap = d->findChild<QCheckBox*>("SnapCheckBox");
    QLineEdit* step = d->findChild<QLineEdit*>("SnapStepEdit");
    QVERIFY(!snap->isChecked());
    tick(snap);
    QVERIFY(f->model().SNAP_GRID);
    // The step is taken as the text changes, with no button to press. Texts that are no positive
    // number leave the last good step in place: 50 survives "abc" and "-5", then 12.5 replaces it.
    for (const auto& [text, taken] :
         {std::pair{"50", 50.0}, std::pair{"abc", 50.0}, std::pair{"-5", 50.0}, std::pair{"12.5", 12.5}}) {
        step->setText(text);
        QCOMPARE(f->model().SNAP_STEP, taken);
    }
}

void DialogsTest::placeDialogSetsBothCoordinatesAndKeepsTheSelection()
{
    SectionModel& m = f->model();
    select({1, 2});
    f->window->actions.placeRebars->trigger();
    ToolDialog* d = dialog("PlaceRebarsDialog");
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->windowTitle(), QString("Move / Place"));
    QLineEdit* x = d->findChild<QLineEdit*>("PlaceX");
    QLineEdit* y = d->findChild<QLineEdit*>("PlaceY");
    // Bars 1 and 2 share y = 0 but not x: an empty x leaves each its own.
    QCOMPARE(x->text(), QString());
    QCOMPARE(y->text(), QString("0.000"));
    y->setText("75");
    click("PlaceRebarsDialog", "Apply");
    QCOMPARE(m.BARS[1].X, 0.0);
    QCOMPARE(m.BARS[2].X, 300.0);
    QCOMPARE(m.BARS[1].Y, 75.0);
    QCOMPARE(m.BARS[2].Y, 75.0);
    QCOMPARE(m.NSEL(), 2);
    QVERIFY(d->isVisible());
    QVERIFY(d->findChild<QLabel*>("Summary")->text().startsWith("2 rebars selected"));

    // By an offset, applied twice.
    QTest::mouseClick(d->findChild<QRadioButton*>("PlaceOffset"), Qt::LeftButton);
    // Changing to offsets replaces the coordinates in the fields with zeros, so the 75 typed for y
    // is not added as an offset. Two clicks then give 0 + 10 + 10 = 20 and 300 + 20 = 320.
    QCOMPARE(x->text(), QString("0"));
    x->setText("10");
    click("PlaceRebarsDialog", "Apply");
    click("PlaceRebarsDialog", "Apply");
    QCOMPARE(m.BARS[1].X, 20.0);
    QCOMPARE(m.BARS[2].X, 320.0);
    QCOMPARE(m.BARS[1].Y, 75.0);

    // One bar at exact co-ordinates; a bad field changes nothing.
    QTest::mouseClick(d->findChild<QRadioButton*>("PlaceAbsolute"), Qt::LeftButton);
    m.SEL.setCount(0);
    select({3});
    // The selection was changed in the model behind the window's back; this redraw is what brings
    // the open dialog up to date.
    f->window->DRAW_STRU();
    QCOMPARE(x->text(), QString("150.000"));  // the selection changed: the fields follow
    x->setText("-12.5");
    y->setText("abc");
    click("PlaceRebarsDialog", "Apply");
    QCOMPARE(f->prompter->errors.size(), 1);
    QCOMPARE(f->prompter->errors[0], QString("Y-Dir(mm): 'abc' is not a valid floating point value"));
    QCOMPARE(m.BARS[3].X, 150.0);
    y->setText("40");
    // Return in a field works like Apply. The x field still holds -12.5 from the refused attempt,
    // so both coordinates are set now.
    QTest::keyClick(y, Qt::Key_Return);
    QCOMPARE(m.BARS[3].X, -12.5);
    QCOMPARE(m.BARS[3].Y, 40.0);
    QCOMPARE(f->window->undoStack().undoText(), QString("Place Rebars"));
}

void DialogsTest::dialogsShowTheirWholeTitles()
{
    // Title bars draw the title in a bold face about a fifth larger than the
    // dialogs' text, beside an icon and three buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    for (const char* name : {"TForm2", "TForm4", "TForm5", "TForm6", "TForm7", "TForm8", "TForm10", "TForm11",
                             "TForm12", "TForm13", "TForm18", "PlaceRebarsDialog"}) {
        auto* d = f->window->findChild<QDialog*>(name);
        QVERIFY2(d, name);
        // The dialog has to be shown and its events handled before its width is the one a user
        // would see.
        d->show();
        QApplication::processEvents();
        // The 150 pixels are the allowance for the icon and the buttons.
        const int needed = QFontMetrics(titleFont).horizontalAdvance(d->windowTitle()) + 150;
        QVERIFY2(d->width() >= needed,
                 qPrintable(QString("%1 \"%2\": %3 < %4").arg(name, d->windowTitle()).arg(d->width()).arg(needed)));
        d->hide();
    }
}

void DialogsTest::generalSetting()
{
    f->window->actions.generalSetting->trigger();
    QCOMPARE(edit("TForm8", "Edit1")->text(), QString("30"));
    QCOMPARE(edit("TForm8", "Edit2")->text(), QString("24"));

    // A good first value with an unreadable second one, then each value below its lower limit in
    // turn. In the first pair the 40 is valid, yet it must not be stored on its own.
    const std::pair<const char*, const char*> bad[] = {{"40", "x"}, {"1", "24"}, {"30", "0"}};
    for (const auto& [pm, mm] : bad) {
        // Emptied on each round so that exactly one error is counted per pair; after the loop the
        // list holds the message for the last pair, with its 0.
        f->prompter->errors.clear();
        edit("TForm8", "Edit1")->setText(pm);
        edit("TForm8", "Edit2")->setText(mm);
        click("TForm8", "Okay");
        QCOMPARE(f->prompter->errors.size(), 1);
        QCOMPARE(f->model().PM_STEPS, 30);
        QCOMPARE(f->model().MM_STEPS, 24);
        QVERIFY(dialog("TForm8")->isVisible());
    }
    // One rule for the dialog, the analyses and the command line, naming the value typed.
    QCOMPARE(f->prompter->errors.front(), QString("The Mx-My angle steps must be 1 \u2026 10000; it is 0."));
    // A text that is no number names its field.
    f->prompter->errors.clear();
    edit("TForm8", "Edit2")->setText("2x");
    click("TForm8", "Okay");
    QCOMPARE(f->prompter->errors.value(0),
             QString("Mx-My Analysis Angle Num of Steps: '2x' is not a valid integer value"));

    edit("TForm8", "Edit1")->setText("40");
    edit("TForm8", "Edit2")->setText("36");
    click("TForm8", "Okay");
    QCOMPARE(f->model().PM_STEPS, 40);
    QCOMPARE(f->model().MM_STEPS, 36);
    QVERIFY(!dialog("TForm8")->isVisible());
}

void DialogsTest::reportTitleTravelsWithTheSectionAndUndo()
{
    f->window->actions.reportTitle->trigger();
    const char* const names[] = {"ProjectEdit", "PreparedByEdit", "CheckedByEdit", "ReviewedByEdit", "DateEdit"};
    for (const char* name : names)
        QVERIFY(edit("ReportTitleDialog", name)->text().isEmpty());
    // The spaces around the title are there to be trimmed before it is stored.
    edit("ReportTitleDialog", "ProjectEdit")->setText("  Tower A, level 3 ");
    edit("ReportTitleDialog", "DateEdit")->setText("2026-12-18");
    click("ReportTitleDialog", "Okay");
    QVERIFY(!dialog("ReportTitleDialog")->isVisible());
    QCOMPARE(f->model().PROJECT, std::string("Tower A, level 3"));
    QCOMPARE(f->model().DATE, std::string("2026-12-18"));

    // One step of the history; shown again, the dialog says what the section holds.
    f->window->actions.undo->trigger();
    QVERIFY(f->model().PROJECT.empty());
    f->window->actions.reportTitle->trigger();
    QVERIFY(edit("ReportTitleDialog", "ProjectEdit")->text().isEmpty());
    // The dialog is open during this redo, so its field has to change without being shown again.
    f->window->actions.redo->trigger();
    QCOMPARE(edit("ReportTitleDialog", "ProjectEdit")->text(), QString("Tower A, level 3"));
    dialog("ReportTitleDialog")->close();
}

void DialogsTest::printerSetting()
{
    f->window->actions.printerSetting->trigger();
    click("TForm10", "Set Resolution = 1200");
    QCOMPARE(f->window->printer().resolution(), 1200);
    // Reads the resolution back from the printer into a field that the user cannot edit.
    click("TForm10", "Check Printer DPI");
    QCOMPARE(edit("TForm10", "Edit1")->text(), QString("1200"));
    QVERIFY(edit("TForm10", "Edit1")->isReadOnly());

    // The printer-setup dialog opens over it and closes again.
    bool shown = false;
    // Set before the click, because the click does not return while the modal dialog is open. The
    // timer fires inside that dialog's own event loop, notes that it appeared and closes it, which
    // lets the click finish.
    QTimer::singleShot(100, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    click("TForm10", "Set Printer");
    QVERIFY(shown);
}

// Supplies main: it creates the application object and runs the private slots of the class as
// tests.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
