// "Section State" driven as a user drives it: a combination's state from the
// load table (double click, the button, the critical one), stepping with the
// arrow keys, a curve point from a click on the P-M picture or a double click
// on a memo line, a typed plane, the tool tip over a fiber, the exports, and
// states that are no states once the combinations or the fibers change.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolTip>

#include "analysis/section_state.h"
#include "draw/curve_plots.h"
#include "model/number_text.h"
#include "io/text_file.h"
#include "ui/analysis_runner.h"
#include "ui/load_window.h"
#include "ui/mphi_window.h"
#include "ui/picture_box.h"
#include "ui/pm_window.h"
#include "ui/section_state_window.h"
#include "ui_fixture.h"
#include "../common/poppler.h"

using namespace velt;
using namespace velt::test;

#define WAIT_FOR_RUN(f) QTRY_VERIFY_WITH_TIMEOUT(!(f).window->analysisRunner().running(), 600000)

namespace {

// Pictures for a person to look at, written when VELT_PICTURE_DIR is set:
// the window once its layout has followed what was shown or hidden.
void savePicture(QWidget* window, const QString& name)
{
    // At its laid-out size: the test screen is smaller than a real one.
    window->resize(window->sizeHint());
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    const QString dir = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    QVERIFY(!image.isNull());
    if (!dir.isEmpty()) {
        QVERIFY(image.save(QDir(dir).filePath(name + ".png")));
        QVERIFY(image.convertToFormat(QImage::Format_Grayscale8).save(QDir(dir).filePath(name + "_grey.png")));
    }
}

QPushButton* buttonOf(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }

// The column of the fixtures, meshed, its three combinations checked in the
// load window, which stays open; null when the check did not end.
LoadWindow* checkedColumn(Fixture& f)
{
    f.open("analysis_rect_column.sec");
    f.window->meshSection();
    f.window->actions.importLoading->trigger();
    LoadWindow* w = f.window->loadWindow();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    buttonOf(w, "Button4")->click();
    const bool ended = QTest::qWaitFor([&] { return !f.window->analysisRunner().running(); }, 600000);
    return ended && f.model().CRIT_COMB != 0 ? w : nullptr;
}

SectionStateWindow* stateWindow(Fixture& f) { return f.window->stateWindow(); }

// Where the state window says it is: origin, index and whether it shows a state.
struct Shown {
    StateOrigin origin;
    int index;
    bool valid;
};
Shown shown(Fixture& f)
{
    const SectionState& s = stateWindow(f)->state();
    return {s.request.origin, s.request.index, s.valid};
}

}  // namespace

class StateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void combinationsFromTheLoadTableAndTheArrowKeys();
    void curvePointsFromThePictureAndTheMemo();
    void typedPlaneAndTheFiberUnderThePointer();
    void exportsWriteTheTableAndThePictures();
    void combinationsChangedOrMeshedAgainHaveNoState();
    void atTheLoadOfACombinationAndOfATypedLoad();
};

void StateWindowTest::combinationsFromTheLoadTableAndTheArrowKeys()
{
    Fixture f;
    LoadWindow* load = checkedColumn(f);
    QVERIFY(load);
    auto* table = load->findChild<QTableWidget*>("StringGrid1");

    // A double click on a row's number shows its state; on a name it edits.
    const QPoint number = table->visualItemRect(table->item(1, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, number);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, number);
    SectionStateWindow* w = stateWindow(f);
    QTRY_VERIFY(w->isVisible());
    QCOMPARE(shown(f).origin, StateOrigin::Combination);
    QCOMPARE(shown(f).index, 2);
    QVERIFY(shown(f).valid);
    QVERIFY(w->figuresText().startsWith("Load combination 2 \"COMB2\" at load fraction"));
    QVERIFY(w->figuresText().contains("Against load fraction x load"));
    QCOMPARE(w->findChild<QSpinBox*>("IndexBox")->value(), 2);

    // The button shows the selected row, or the critical one without a
    // selection.
    table->clearSelection();
    buttonOf(load, "StateButton")->click();
    QCOMPARE(shown(f).index, f.model().CRIT_COMB);
    table->setCurrentCell(0, 2);
    buttonOf(load, "StateButton")->click();
    QCOMPARE(shown(f).index, 1);

    // The arrow keys step through the combinations and stop at the ends.
    StateCanvas* canvas = w->canvas();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    QCOMPARE(shown(f).index, 2);
    QTest::keyClick(canvas, Qt::Key_End);
    QCOMPARE(shown(f).index, 3);
    QTest::keyClick(canvas, Qt::Key_Down);
    QCOMPARE(shown(f).index, 3);
    QTest::keyClick(canvas, Qt::Key_Up);
    QCOMPARE(shown(f).index, 2);
    QCOMPARE(w->findChild<QSpinBox*>("IndexBox")->value(), 2);

    // Combination 3 pulls the column.
    QTest::keyClick(canvas, Qt::Key_Right);
    QVERIFY(shown(f).valid);
    QVERIFY(w->state().forces[1] < 0);
    savePicture(w, "state_window_tension");
    QTest::keyClick(canvas, Qt::Key_Home);
    savePicture(w, "state_window_combination");
}

void StateWindowTest::curvePointsFromThePictureAndTheMemo()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    f.window->actions.pmAnalysis->trigger();
    PmWindow* pm = f.window->pmWindow();
    QVERIFY(QTest::qWaitForWindowExposed(pm));
    buttonOf(pm, "Button3")->click();
    WAIT_FOR_RUN(f);
    QVERIFY(f.workspace.results.pmPointCount() > 0);

    // A click on a drawn point: the pixel where the picture says point k is.
    PictureBox* picture = pm->picture();
    int k = -1;
    QPoint at;
    for (int y = 0; y < picture->height() && k < 5; y += 2)
        for (int x = 0; x < picture->width() && k < 5; x += 2)
            if ((k = curvePointAt(CurvePlot::Pm, PaintContext{picture->rect(), 1}, f.workspace.results, {x, y}, 3)) >=
                5)
                at = {x, y};
    QVERIFY(k >= 5);
    QTest::mouseClick(picture, Qt::LeftButton, {}, at);
    QTRY_VERIFY(stateWindow(f)->isVisible());
    QCOMPARE(shown(f).origin, StateOrigin::PmPoint);
    QCOMPARE(shown(f).index, k);
    QVERIFY(shown(f).valid);
    // Away from the curve a click asks for nothing.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(shown(f).index, k);

    // A double click on the memo's line of point 7 (the first line is the header).
    auto* memo = pm->findChild<QPlainTextEdit*>("Memo1");
    QTextCursor line(memo->document()->findBlockByNumber(7));
    memo->setTextCursor(line);
    memo->ensureCursorVisible();
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(line).center());
    QCOMPARE(shown(f).origin, StateOrigin::PmPoint);
    QCOMPARE(shown(f).index, 7);
    QVERIFY(stateWindow(f)->figuresText().contains("Against the curve point"));
    savePicture(stateWindow(f), "state_window_pm_point");

    // The M-Phi window's memo: line 4 is step 3, run at its axial force.
    f.window->actions.mphiAnalysis->trigger();
    MphiWindow* mphi = f.window->mphiWindow();
    QVERIFY(QTest::qWaitForWindowExposed(mphi));
    mphi->findChild<QLineEdit*>("Edit2")->setText("300");
    buttonOf(mphi, "Button3")->click();
    WAIT_FOR_RUN(f);
    auto* mphiMemo = mphi->findChild<QPlainTextEdit*>("Memo1");
    QTextCursor step(mphiMemo->document()->findBlockByNumber(4));
    QTest::mouseDClick(mphiMemo->viewport(), Qt::LeftButton, {}, mphiMemo->cursorRect(step).center());
    QCOMPARE(shown(f).origin, StateOrigin::MphiPoint);
    QCOMPARE(shown(f).index, 3);
    QVERIFY(shown(f).valid);
    const SectionState& s = stateWindow(f)->state();
    QCOMPARE(s.checks.front().name, std::string("P [kN]"));
    QCOMPARE(s.checks.front().expected, 300.0);
    QVERIFY(std::fabs(s.checks.front().fromFibers - 300) < 1e-3);
}

void StateWindowTest::typedPlaneAndTheFiberUnderThePointer()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    f.window->meshSection();
    f.window->actions.sectionState->trigger();
    SectionStateWindow* w = stateWindow(f);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Before any check there is no combination's state, and it says why.
    QVERIFY(!shown(f).valid);
    QVERIFY(w->figuresText().contains("No state: The load combinations have not been checked"));

    auto* origin = w->findChild<QComboBox*>("OriginBox");
    origin->setCurrentIndex(4);
    QCOMPARE(shown(f).origin, StateOrigin::Plane);
    w->findChild<QLineEdit*>("StrainEdit")->setText("0.0005");
    w->findChild<QLineEdit*>("CurvatureXEdit")->setText("-0.004");
    w->findChild<QLineEdit*>("CurvatureYEdit")->setText("0.01");
    buttonOf(w, "ShowPlaneButton")->click();
    QVERIFY(shown(f).valid);
    const SectionState& s = w->state();
    QCOMPARE(s.plane[1], 0.0005);
    QCOMPARE(s.plane[2], -0.004 / 1000);
    QCOMPARE(s.plane[3], 0.01 / 1000);
    QVERIFY(!s.axis.empty());

    // A field that is not a number is refused, naming the field, and the
    // state stays.
    w->findChild<QLineEdit*>("CurvatureXEdit")->setText("abc");
    buttonOf(w, "ShowPlaneButton")->click();
    QCOMPARE(f.prompter->errors.last(), QString::fromUtf8("\u03bax [1/m]: 'abc' is not a valid floating point value"));
    QCOMPARE(w->state().plane[2], -0.004 / 1000);

    // Over a bar the tip names the bar, its strain and stress; outside the
    // section there is none.
    StateCanvas* canvas = w->canvas();
    const StateLayout l = stateLayout(PaintContext{canvas->rect(), 1}, f.model());
    const int bar = f.model().NFIB();
    const TFIB& b = f.model().FIBS[bar];
    const QPoint over = l.toPixel(b.X, b.Y).toPoint();
    const QString tip = canvas->toolTipAt(over);
    QVERIFY2(tip.startsWith(QString("Fiber %1: rebar").arg(bar)), qPrintable(tip));
    QVERIFY(tip.contains(QString::fromStdString(Format("strain %0.6F", {w->state().EPS[bar]}))));
    QVERIFY(tip.contains("MPa"));
    QVERIFY(canvas->toolTipAt(QPoint(2, 2)).isEmpty());
    const QPoint concrete = l.toPixel(0, 0).toPoint();
    QVERIFY(canvas->toolTipAt(concrete).contains("concrete"));
    QHelpEvent help(QEvent::ToolTip, over, canvas->mapToGlobal(over));
    QApplication::sendEvent(canvas, &help);
    QTRY_COMPARE(QToolTip::text(), tip);
    savePicture(w, "state_window_plane");
}

void StateWindowTest::exportsWriteTheTableAndThePictures()
{
    Fixture f;
    LoadWindow* load = checkedColumn(f);
    QVERIFY(load);
    SectionStateWindow* w = stateWindow(f);
    w->showState({StateOrigin::Combination, 1});
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTemporaryDir dir;

    f.prompter->fileToSave = dir.filePath("fibers.csv");
    buttonOf(w, "ExportCsvButton")->click();
    const std::vector<std::string> lines = readTextLines(f.prompter->fileToSave.toStdString());
    QCOMPARE(static_cast<int>(lines.size()), f.model().NFIB() + 1);
    QCOMPARE(f.prompter->saveSuggestion, QString("state_combination_1.csv"));

    f.prompter->fileToSave = dir.filePath("state.png");
    buttonOf(w, "SavePngButton")->click();
    const QImage png(f.prompter->fileToSave);
    QCOMPARE(png.size(), w->canvas()->size() * 2);

    f.prompter->fileToSave = dir.filePath("state.pdf");
    buttonOf(w, "SavePdfButton")->click();
    QFile pdf(f.prompter->fileToSave);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));

    // A state that is none exports no table.
    w->showState({StateOrigin::Combination, 9});
    QVERIFY(!shown(f).valid);
    const int errors = f.prompter->errors.size();
    f.prompter->fileToSave = dir.filePath("none.csv");
    buttonOf(w, "ExportCsvButton")->click();
    QCOMPARE(f.prompter->errors.size(), errors + 1);
    QVERIFY(f.prompter->errors.last().startsWith("There is no state to export: There is no load combination 9"));
    QVERIFY(!QFile::exists(dir.filePath("none.csv")));
}

void StateWindowTest::combinationsChangedOrMeshedAgainHaveNoState()
{
    Fixture f;
    LoadWindow* load = checkedColumn(f);
    QVERIFY(load);
    SectionStateWindow* w = stateWindow(f);
    w->showState({StateOrigin::Combination, 1});
    QVERIFY(shown(f).valid);

    // Modify a combination's moment: the window follows at once.
    auto* table = load->findChild<QTableWidget*>("StringGrid1");
    table->item(0, 3)->setText("999");
    buttonOf(load, "Button7")->click();
    QVERIFY(!shown(f).valid);
    QVERIFY(w->state().problem.find("has changed since the check") != std::string::npos);
    QVERIFY(w->figuresText().contains("No state:"));
    // Checked again, it has a state again; meshed again, the check belongs to
    // other fibers.
    buttonOf(load, "Button4")->click();
    WAIT_FOR_RUN(f);
    QVERIFY(shown(f).valid);
    f.panelEdit("Edit1")->setText("40");
    f.window->meshSection();
    QVERIFY(!shown(f).valid);
    QVERIFY(w->state().problem.find("other fibers") != std::string::npos);
    savePicture(w, "state_window_none");
}

void StateWindowTest::atTheLoadOfACombinationAndOfATypedLoad()
{
    Fixture f;
    LoadWindow* load = checkedColumn(f);
    QVERIFY(load);
    const SectionModel& m = f.model();
    // A combination the section carries.
    int carried = 0;
    for (int i = 1; i <= m.NFORCE() && carried == 0; ++i)
        if (!checkFailed(m.FORCES[i]) && m.FORCES[i].LOAD_FRACTION > 1.05)
            carried = i;
    QVERIFY(carried != 0);
    SectionStateWindow* w = stateWindow(f);
    w->showState({StateOrigin::Combination, carried});
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const Vec3 atLimit = w->state().forces;

    auto* at = w->findChild<QComboBox*>("AtBox");
    QVERIFY(at->isVisible());
    at->setCurrentIndex(1);
    QVERIFY(w->atLoad());
    QCOMPARE(shown(f).origin, StateOrigin::Combination);
    QCOMPARE(shown(f).index, carried);
    QVERIFY(shown(f).valid);
    // The fibers carry the combination itself (the table's P is compression
    // negative), not its load fraction times it.
    const TFORCE& c = m.FORCES[carried];
    const Vec3& forces = w->state().forces;
    const double scale = std::fabs(c.P) + std::fabs(c.MX) + std::fabs(c.MY);
    QVERIFY2(std::fabs(forces[1] + c.P) < 1e-4 * scale, qPrintable(QString::number(forces[1])));
    QVERIFY(std::fabs(forces[2] - c.MX) < 1e-4 * scale);
    QVERIFY(std::fabs(forces[3] - c.MY) < 1e-4 * scale);
    QVERIFY(std::fabs(atLimit[1] + c.P * c.LOAD_FRACTION) < 1e-3 * scale * c.LOAD_FRACTION);
    const QString text = w->figuresText();
    QVERIFY2(text.startsWith(QString("Load combination %1 \"%2\" at the load (load fraction")
                                 .arg(carried)
                                 .arg(QString::fromStdString(c.COMB_NAME))),
             qPrintable(text));
    QVERIFY(text.contains("Against the load"));
    QVERIFY(text.contains("Service checks"));
    // The arrow keys keep to the load itself.
    w->canvas()->setFocus();
    QTest::keyClick(w->canvas(), carried == 1 ? Qt::Key_Right : Qt::Key_Left);
    QVERIFY(w->figuresText().contains("at the load"));
    QTest::keyClick(w->canvas(), carried == 1 ? Qt::Key_Left : Qt::Key_Right);

    QTemporaryDir dir;
    f.prompter->fileToSave = dir.filePath("fibers.csv");
    buttonOf(w, "ExportCsvButton")->click();
    QCOMPARE(static_cast<int>(readTextLines(f.prompter->fileToSave.toStdString()).size()), m.NFIB() + 1);
    QCOMPARE(f.prompter->saveSuggestion, QString("state_combination_%1_at_load.csv").arg(carried));
    // The page carries the service checks below the figures.
    f.prompter->fileToSave = dir.filePath("at_load.pdf");
    buttonOf(w, "SavePdfButton")->click();
    const QString page = pdfText(f.prompter->fileToSave);
    QVERIFY2(page.contains("Against the load") && page.contains("Service checks") && page.contains("cracked"),
             qPrintable(page));
    savePicture(w, "state_window_at_load");

    // A typed load: the choice starts from the combination shown.
    auto* origin = w->findChild<QComboBox*>("OriginBox");
    origin->setCurrentIndex(origin->count() - 1);
    QVERIFY(shown(f).valid);
    QVERIFY(w->findChild<QLineEdit*>("LoadPEdit")->isVisible());
    QVERIFY(!at->isVisible());
    QVERIFY(std::fabs(w->state().forces[1] + c.P) < 1e-4 * scale);
    // Twice the load fraction times the combination is beyond the capacity:
    // no state, and the figures say so with its load fraction.
    const double k = 2 * c.LOAD_FRACTION;
    w->findChild<QLineEdit*>("LoadPEdit")->setText(QString::number(k * c.P));
    w->findChild<QLineEdit*>("LoadMxEdit")->setText(QString::number(k * c.MX));
    w->findChild<QLineEdit*>("LoadMyEdit")->setText(QString::number(k * c.MY));
    buttonOf(w, "ShowLoadButton")->click();
    QVERIFY(!w->state().valid);
    QVERIFY2(w->figuresText().contains("beyond the capacity: its load fraction is 0.5"), qPrintable(w->figuresText()));
    QVERIFY(!w->figuresText().contains("Service checks"));
    const int errors = f.prompter->errors.size();
    buttonOf(w, "ExportCsvButton")->click();
    QCOMPARE(f.prompter->errors.size(), errors + 1);
    savePicture(w, "state_window_beyond_capacity");

    // Back at a combination, at the limit again.
    origin->setCurrentIndex(0);
    at->setCurrentIndex(0);
    QVERIFY(shown(f).valid);
    QVERIFY(w->figuresText().contains("Against load fraction x load"));

    // From the load table: a double click on a service cell shows the state
    // at the load, on the row's number at the load fraction.
    auto* table = load->findChild<QTableWidget*>("StringGrid1");
    table->scrollToItem(table->item(carried - 1, 7));
    const QPoint service = table->visualItemRect(table->item(carried - 1, 7)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, service);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, service);
    QVERIFY(w->atLoad());
    QCOMPARE(shown(f).index, carried);
    QVERIFY(w->figuresText().contains("Against the load"));
    table->scrollToItem(table->item(carried - 1, 0));
    const QPoint number = table->visualItemRect(table->item(carried - 1, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, number);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, number);
    QVERIFY(!w->atLoad());
    QVERIFY(w->figuresText().contains("Against load fraction x load"));
}

QTEST_MAIN(StateWindowTest)
#include "state_window_test.moc"
