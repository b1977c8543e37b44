// The analysis windows driven as a user drives them: runs go on a worker
// while the window answers, results arrive only from runs that completed,
// boxes are checked before anything is touched, and what is shown says
// when it no longer belongs to the section.

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "analysis/fiber_section.h"
#include "analysis/load_state.h"
#include "analysis/service_check.h"
#include "io/text_file.h"
#include "model/mesh_source.h"
#include "model/number_text.h"
#include "report/text_reports.h"
#include "ui/analysis_runner.h"
#include "ui/load_window.h"
#include "ui/mphi_window.h"
#include "ui/picture_box.h"
#include "ui/pm_window.h"
#include "draw/pmm_surface_view.h"
#include "ui/pmm_window.h"
#include "ui_fixture.h"

using namespace velt;
using namespace velt::test;

// Long enough for the largest runs here on a slow, shared machine.
#define WAIT_FOR_RUN(f) QTRY_VERIFY_WITH_TIMEOUT(!(f).window->analysisRunner().running(), 600000)

namespace {

// Pictures for a person to look at, written when VELT_PICTURE_DIR is set.
void savePicture(const QImage& image, const QString& name)
{
    const QString dir = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    QVERIFY(!image.isNull());
    if (!dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath(name + ".png")));
}

template <class W>
W* showWindow(Fixture& f, QAction* action, const char* name)
{
    action->trigger();
    auto* w = f.window->findChild<W*>(name);
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

QPushButton* buttonOf(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
QLineEdit* editOf(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
QStringList memoLines(QWidget* w) { return w->findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n'); }
QString status(AnalysisWindow* w) { return w->findChild<QLabel*>("StatusLine")->text(); }

QStringList fileLines(const QString& path)
{
    QStringList lines;
    for (const std::string& l : readTextLines(path.toStdString()))
        lines << QString::fromStdString(l);
    return lines;
}

// The section with the fixture's three combinations, meshed.
void meshedColumn(Fixture& f)
{
    f.open("analysis_rect_column.sec");
    f.window->meshSection();
}

bool memoMarkedOutOfDate(QWidget* w)
{
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == OUT_OF_DATE_NOTE && l->isVisible())
            return true;
    return false;
}

}  // namespace

class AnalysisWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void pmAndMmRunOnTheWorkerAndExportTheMemo();
    void runOnAStaleOrMissingMeshMeshesFirstAndSaysSo();
    void badBoxChangesNothing();
    void cancelledOrFailedRunKeepsThePreviousResultsAndUnlocks();
    void closingAWindowCancelsItsRun();
    void modifyAppliesEveryRowOrNone();
    void checkMemberReportsFailedCombinationsOnce();
    void serviceColumnsAtTheLoadsThemselves();
    void resultsAreMarkedOutOfDateWhenTheSectionChanges();
    void surfaceRunsTurnsZoomsAndSaves();
    void surfaceMarksTheCheckedCombinations();
    void mphiSaysWhichStepsAreNotReachable();
    void sectionWithoutSteelEndsItsCurveAtTheOrigin();
    void windowsAndPicturesAtDesignSizeAndEnlarged();
};

void AnalysisWindowsTest::pmAndMmRunOnTheWorkerAndExportTheMemo()
{
    Fixture f;
    meshedColumn(f);
    auto* w = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("P-M/Mx-My Curve Analysis"));
    for (const char* print : {"Button1", "Button5", "Button7", "Button1Pdf", "Button5Pdf", "Button7Pdf"})
        QVERIFY(buttonOf(w, print)->isEnabled());

    w->findChild<QButtonGroup*>()->button(2)->setChecked(true);  // "M with Angle"
    editOf(w, "Edit1")->setText("30");
    QSignalSpy progress(&f.window->analysisRunner(), &AnalysisRunner::progressed);
    buttonOf(w, "Button3")->click();
    // The run goes on a copy: the section is locked and no second run starts
    // until it ends, from any window.
    QVERIFY(f.window->analysisRunner().running());
    QVERIFY(f.window->sectionLocked());
    QVERIFY(!buttonOf(w, "Button4")->isEnabled());
    QVERIFY(!buttonOf(f.window->mphiWindow(), "Button3")->isEnabled());
    QVERIFY(buttonOf(w, "CancelButton")->isEnabled());
    WAIT_FOR_RUN(f);
    QVERIFY(!f.window->sectionLocked());
    QVERIFY(buttonOf(w, "Button4")->isEnabled());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(w->findChild<QProgressBar*>("ProgressBar1")->value(), 0);

    // The markers follow the "Image Setting" boxes at once.
    const QImage plain = w->picture()->picture();
    w->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    QVERIFY(w->picture()->picture() != plain);

    const AnalysisResults& r = f.workspace.results;
    QCOMPARE(r.PM_ANG, 30.0);  // the typed angle, as every report takes it
    QCOMPARE(r.pmPointCount(), 62);
    QCOMPARE(r.PM_SOURCE, meshSourceOf(f.model()));
    QStringList memo = memoLines(w);
    QCOMPARE(memo.size(), 63);
    QCOMPARE(memo[0], QString("      P[kN],     M[kNm],"));
    QCOMPARE(memo[1], QString::fromStdString(GEN_PM_CURVE_TEXT(r)[1]));
    QVERIFY(f.prompter->errors.isEmpty());
    // The fibers of the workspace hold the state of the run's last solve.
    bool stressed = false;
    for (const TFIB& fib : f.model().FIBS)
        stressed = stressed || fib.STRESS != 0;
    QVERIFY(stressed);

    QTemporaryDir dir;
    f.prompter->fileToSave = dir.filePath("pm.csv");
    buttonOf(w, "Button2")->click();
    QCOMPARE(fileLines(dir.filePath("pm.csv")), memo);

    editOf(w, "Edit2")->setText("1500");
    buttonOf(w, "Button4")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(r.MM_AXIAL, 1500.0);
    memo = memoLines(w);
    QCOMPARE(memo.size(), 26);
    QCOMPARE(memo[0], QString("     Mx[kNm]     My[kNm]"));
    QVERIFY(!memo[5].contains(','));
    f.prompter->fileToSave = dir.filePath("mm.csv");
    buttonOf(w, "Button2")->click();
    QCOMPARE(fileLines(dir.filePath("mm.csv")), memo);
    QVERIFY(status(w).isEmpty());
    // The P-M curve stays as its run left it.
    QCOMPARE(r.PM_ANG, 30.0);

    // Beyond the squash load there is no contour: the run is refused with
    // the range the section carries, and the contour shown stays.
    const std::vector<double> contour = r.MM_MX;
    editOf(w, "Edit2")->setText("1e6");
    buttonOf(w, "Button4")->click();
    WAIT_FOR_RUN(f);
    QVERIFY2(status(w).startsWith("The axial force 1000000 kN is outside what the section can carry: it must lie "
                                  "between -"),
             qPrintable(status(w)));
    QVERIFY(status(w).contains("kN (the squash load)."));
    QVERIFY(!f.prompter->errors.isEmpty());
    QCOMPARE(f.prompter->errors.last(), status(w));
    QCOMPARE(r.MM_MX, contour);
    QCOMPARE(memoLines(w), memo);
    savePicture(w->grab().toImage(), "TForm3_axial_force_refused");
}

// A section without steel carries no tension and no moment without axial
// force: its curve ends at the origin, a computed state at the tension end,
// shown as the number it is.
void AnalysisWindowsTest::sectionWithoutSteelEndsItsCurveAtTheOrigin()
{
    Fixture f;
    f.open("plain_concrete.sec");
    f.panelEdit("Edit1")->setText("80");
    f.window->meshSection();
    f.model().PM_STEPS = 4;
    auto* w = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    buttonOf(w, "Button3")->click();
    WAIT_FOR_RUN(f);
    const AnalysisResults& r = f.workspace.results;
    for (int i : {1, 2, r.pmPointCount() - 1, r.pmPointCount()}) {
        QCOMPARE(r.PM_OK[static_cast<std::size_t>(i)], '\1');
        QCOMPARE(r.PM_P[i], 0.0);
        QVERIFY(std::abs(r.PM_M[i]) < 1e-5);  // within the solver tolerance of 160 kNm
    }
    const QStringList memo = memoLines(w);
    QCOMPARE(memo[2], QString::fromStdString(PAD_LEFT(12, "0.000,") + PAD_LEFT(12, "0.000,")));
    QVERIFY2(status(w).isEmpty(), qPrintable(status(w)));
}

void AnalysisWindowsTest::runOnAStaleOrMissingMeshMeshesFirstAndSaysSo()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    auto* w = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    buttonOf(w, "Button3")->click();
    WAIT_FOR_RUN(f);
    QVERIFY(status(w).startsWith("The section was meshed (mesh size 100 mm): it had no mesh."));
    QVERIFY(meshIsCurrent(f.model()));
    QCOMPARE(f.workspace.results.pmPointCount(), 62);

    // A finer mesh size typed in the main window makes the mesh out of date.
    f.panelEdit("Edit1")->setText("50");
    QVERIFY(!meshIsCurrent(f.model()));
    const int coarse = f.model().NFIB();
    buttonOf(w, "Button4")->click();
    WAIT_FOR_RUN(f);
    QVERIFY(status(w).startsWith("The section was meshed again (mesh size 50 mm): the mesh was out of date."));
    QVERIFY(meshIsCurrent(f.model()));
    QVERIFY(f.model().NFIB() > coarse);
    QCOMPARE(f.workspace.results.MM_SOURCE, meshSourceOf(f.model()));
}

void AnalysisWindowsTest::badBoxChangesNothing()
{
    Fixture f;
    meshedColumn(f);
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    buttonOf(pm, "Button3")->click();
    WAIT_FOR_RUN(f);
    const AnalysisResults before = f.workspace.results;
    const QStringList memo = memoLines(pm);
    const QImage picture = pm->picture()->picture();
    auto* mphi = showWindow<MphiWindow>(f, f.window->actions.mphiAnalysis, "TForm16");
    auto* pmm = showWindow<PmmWindow>(f, f.window->actions.pmmSurface, "TForm17");
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    pm->findChild<QButtonGroup*>()->button(2)->setChecked(true);

    const struct {
        QWidget* window;
        const char* edit;
        const char* text;
        const char* button;
        const char* message;
    } cases[] = {
        {pm, "Edit1", "abc", "Button3", "Moment Angle: 'abc' is not a valid floating point value"},
        {pm, "Edit2", "1e", "Button4", "Axial Force (kN): '1e' is not a valid floating point value"},
        {mphi, "Edit3", "2.5", "Button3", "Num of Steps: '2.5' is not a valid integer value"},
        {mphi, "Edit1", "", "Button3", "Max Comp strain: '' is not a valid floating point value"},
        {mphi, "Edit3", "0", "Button3", nullptr},  // outside the step range
        {pmm, "Edit3", "z", "Button1", "Scale in Z-Dir: 'z' is not a valid floating point value"},
        {pmm, "Edit2", "z", "Button2", "Scale in Y-Dir: 'z' is not a valid floating point value"},
        {load, "Edit10", "1,5", "Button4", "P_min[kN]: '1,5' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        QLineEdit* edit = editOf(c.window, c.edit);
        const QString good = edit->text();
        edit->setText(c.text);
        f.prompter->errors.clear();
        buttonOf(c.window, c.button)->click();
        QVERIFY2(!f.window->analysisRunner().running(), c.text);
        QCOMPARE(f.prompter->errors.size(), 1);
        if (c.message)
            QCOMPARE(f.prompter->errors[0], QString(c.message));
        edit->setText(good);
    }
    QCOMPARE(f.workspace.results.PM_P, before.PM_P);
    QVERIFY(f.workspace.results.MPHI_M.empty());
    QCOMPARE(f.workspace.results.PMM.pointCount(), 0);
    QCOMPARE(f.model().FORCES[1].LOAD_FRACTION, 0.0);
    QCOMPARE(memoLines(pm), memo);
    QCOMPARE(pm->picture()->picture(), picture);
    QVERIFY(!f.window->sectionLocked());
}

void AnalysisWindowsTest::cancelledOrFailedRunKeepsThePreviousResultsAndUnlocks()
{
    Fixture f;
    meshedColumn(f);
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    buttonOf(pm, "Button3")->click();
    WAIT_FOR_RUN(f);
    const std::vector<double> curve = f.workspace.results.PM_P;
    const QStringList memo = memoLines(pm);
    const QImage picture = pm->picture()->picture();

    // Cancel right after the start: a long curve, stopped at once.
    f.model().PM_STEPS = 5000;
    buttonOf(pm, "Button3")->click();
    QVERIFY(f.window->sectionLocked());
    buttonOf(pm, "CancelButton")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(status(pm), QString(CANCELLED_NOTE));
    QCOMPARE(f.workspace.results.PM_P, curve);
    QCOMPARE(memoLines(pm), memo);
    QCOMPARE(pm->picture()->picture(), picture);
    QVERIFY(!f.window->sectionLocked());
    QVERIFY(f.window->actions.meshSection->isEnabled());
    QVERIFY(buttonOf(pm, "Button3")->isEnabled());
    QVERIFY(!buttonOf(pm, "CancelButton")->isEnabled());
    QVERIFY(f.prompter->errors.isEmpty());

    // Cancel when the run reports its first progress: a long M-Phi curve.
    auto* mphi = showWindow<MphiWindow>(f, f.window->actions.mphiAnalysis, "TForm16");
    editOf(mphi, "Edit3")->setText("10000");
    QPushButton* cancel = buttonOf(mphi, "CancelButton");
    connect(&f.window->analysisRunner(), &AnalysisRunner::progressed, cancel, &QPushButton::click);
    buttonOf(mphi, "Button3")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(status(mphi), QString(CANCELLED_NOTE));
    QVERIFY(f.workspace.results.MPHI_M.empty());
    QVERIFY(memoLines(mphi) == QStringList{QString()});
    QVERIFY(!f.window->sectionLocked());
    disconnect(&f.window->analysisRunner(), nullptr, cancel, nullptr);

    // A run that fails says why, once, and changes nothing: bars alone have
    // no control points to take a curvature from.
    editOf(mphi, "Edit3")->setText("20");
    f.model().CONC_POLY.setNPoint(0);
    f.prompter->confirmAnswers = {true};  // mesh the bars although Check Section objects
    buttonOf(mphi, "Button3")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY(status(mphi).endsWith(f.prompter->errors[0]));
    QVERIFY(f.workspace.results.MPHI_M.empty());
    QCOMPARE(f.workspace.results.PM_P, curve);
    QVERIFY(!f.window->sectionLocked());
}

void AnalysisWindowsTest::closingAWindowCancelsItsRun()
{
    Fixture f;
    meshedColumn(f);
    auto* pmm = showWindow<PmmWindow>(f, f.window->actions.pmmSurface, "TForm17");
    f.model().PM_STEPS = 3000;
    buttonOf(pmm, "Button1")->click();
    QVERIFY(f.window->analysisRunner().running());
    pmm->close();
    QVERIFY(!pmm->isVisible());
    WAIT_FOR_RUN(f);
    QCOMPARE(f.workspace.results.PMM.pointCount(), 0);
    QCOMPARE(status(pmm), QString(CANCELLED_NOTE));
    QVERIFY(!f.window->sectionLocked());
    QVERIFY(f.prompter->errors.isEmpty());

    // Another window's run goes on when this one closes.
    f.model().PM_STEPS = 30;
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    showWindow<PmmWindow>(f, f.window->actions.pmmSurface, "TForm17");
    buttonOf(pm, "Button3")->click();
    pmm->close();
    WAIT_FOR_RUN(f);
    QCOMPARE(f.workspace.results.pmPointCount(), 62);
}

void AnalysisWindowsTest::modifyAppliesEveryRowOrNone()
{
    Fixture f;
    meshedColumn(f);
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    auto* table = load->findChild<QTableWidget*>("StringGrid1");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(editOf(load, "Edit1")->text(), QString("3"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QString("Mx[kNm]"));
    QCOMPARE(table->item(0, 3)->text(), QString("150.000"));  // MX under "Mx"
    QCOMPARE(table->item(0, 4)->text(), QString("-30.000"));  // MY under "My"
    buttonOf(load, "Button4")->click();  // Check Member
    WAIT_FOR_RUN(f);
    QVERIFY(f.model().CRIT_COMB != 0);
    const Counted<TFORCE> checked = f.model().FORCES;

    // A bad cell in the last row: nothing changes, and the message names it.
    table->item(0, 1)->setText("FIRST");
    table->item(0, 2)->setText("-2500");
    table->item(2, 4)->setText("abc");
    buttonOf(load, "Button7")->click();
    QCOMPARE(f.prompter->errors.size(), 1);
    QCOMPARE(f.prompter->errors[0], QString("Row 3, column \"My[kNm]\": 'abc' is not a valid floating point value"));
    QCOMPARE(f.model().FORCES[1].COMB_NAME, std::string("COMB1"));
    QCOMPARE(f.model().FORCES[1].P, -2000.0);
    QCOMPARE(f.model().FORCES[3].MY, 0.0);

    // Corrected, every row applies; a row whose forces changed loses its
    // load fraction, the others keep theirs, and the critical one is gone.
    table->item(2, 4)->setText("12.5");
    buttonOf(load, "Button7")->click();
    QCOMPARE(f.prompter->errors.size(), 1);
    QCOMPARE(f.model().FORCES[1].COMB_NAME, std::string("FIRST"));
    QCOMPARE(f.model().FORCES[1].P, -2500.0);
    QCOMPARE(f.model().FORCES[1].LOAD_FRACTION, 0.0);
    QCOMPARE(f.model().FORCES[3].MY, 12.5);
    QCOMPARE(f.model().FORCES[2].LOAD_FRACTION, checked[2].LOAD_FRACTION);
    QCOMPARE(f.model().FORCES[2].MX, checked[2].MX);
    QCOMPARE(f.model().CRIT_COMB, 0);
    QCOMPARE(editOf(load, "Edit2")->text(), QString());
    // The edit is one step of the history, undone on its own: the checked
    // combinations and the critical one come back, the import stays.
    QAction* undo = f.window->actions.undo;
    QCOMPARE(undo->text(), QString("&Undo Modify Load Combinations"));
    const Counted<TFORCE> modified = f.model().FORCES;
    undo->trigger();
    QVERIFY(f.model().FORCES == checked);
    QVERIFY(f.model().CRIT_COMB != 0);
    QCOMPARE(table->item(0, 1)->text(), QString("COMB1"));
    f.window->actions.redo->trigger();
    QVERIFY(f.model().FORCES == modified);
    QCOMPARE(f.model().CRIT_COMB, 0);
    QVERIFY(f.window->isModified());

    // Export writes what the combinations hold now.
    QTemporaryDir dir;
    f.prompter->fileToSave = dir.filePath("loads.csv");
    buttonOf(load, "Button6")->click();
    const QStringList lines = fileLines(dir.filePath("loads.csv"));
    QCOMPARE(lines[0], QString("No,LoadComb,P,Mx,My,Load_Fraction,Failure,Solved_With_Minimums,"));
    QCOMPARE(lines[1], QString("1,FIRST,-2500.000,150.000,-30.000,0.000,,,"));

    // An export that cannot be written says so and leaves the file alone.
    f.prompter->errors.clear();
    QVERIFY(QDir().mkdir(dir.filePath("loads.csv.part~")));
    f.model().FORCES[1].COMB_NAME = "CHANGED";
    buttonOf(load, "Button6")->click();
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY2(f.prompter->errors[0].contains("loads.csv"), qPrintable(f.prompter->errors[0]));
    QCOMPARE(fileLines(dir.filePath("loads.csv")), lines);
}

void AnalysisWindowsTest::checkMemberReportsFailedCombinationsOnce()
{
    Fixture f;
    meshedColumn(f);
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    f.prompter->fileToOpen = QString(VELT_TEST_DATA_DIR) + "/loads_zero_combination.csv";
    buttonOf(load, "Button1")->click();
    auto* table = load->findChild<QTableWidget*>("StringGrid1");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 1)->text(), QString("NOTHING"));
    // Without minimums (there are none unless asked for) the empty
    // combination has no direction to grow in.
    for (const char* name : {"Edit10", "Edit9", "Edit8"})
        QCOMPARE(editOf(load, name)->text(), QString("0"));
    buttonOf(load, "Button4")->click();
    QVERIFY(!buttonOf(load, "Button1")->isEnabled());  // no import during the check
    WAIT_FOR_RUN(f);
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY(f.prompter->errors[0].startsWith("case Error:2"));
    // The failed combination shows no number that could read as a safe
    // result; its cell says why.
    QCOMPARE(table->item(1, 5)->text(), QString("failed"));
    QCOMPARE(table->item(1, 5)->toolTip().toStdString(), f.model().FORCES[2].CHECK_ERROR);
    QVERIFY(!f.model().FORCES[2].CHECK_ERROR.empty());
    QVERIFY(table->item(0, 5)->text().toDouble() > 0);
    QCOMPARE(editOf(load, "Edit2")->text(), QString("1"));
    QCOMPARE(editOf(load, "Edit4")->text(), QString("COMB1"));
    QCOMPARE(editOf(load, "Edit3")->text(), table->item(0, 5)->text());
    QVERIFY(status(load).contains("1 of 2 combinations could not be solved: they show \"failed\""));
    savePicture(load->grab().toImage(), "TForm9_failed_combination");
    QCOMPARE(load->findChild<QProgressBar*>("ProgressBar1")->value(), 0);

    // The analysis window shows the critical combination when it is shown.
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    QCOMPARE(editOf(pm, "Edit3")->text(), QString("1"));
    QCOMPARE(editOf(pm, "Edit7")->text(), QString("COMB1"));
    QCOMPARE(editOf(pm, "Edit4")->text(), QString("-2000.000"));
    QCOMPARE(editOf(pm, "Edit5")->text(), QString("150.000"));
    QCOMPARE(editOf(pm, "Edit6")->text(), QString("-30.000"));

    // A load file without a header keeps its first combination, and the
    // window says it read the first line as one.
    f.prompter->fileToOpen = QString(VELT_TEST_DATA_DIR) + "/loads_no_header.csv";
    buttonOf(load, "Button1")->click();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 1)->text(), QString("COMB1"));
    QVERIFY2(status(load).contains(QString::fromUtf8("Imported 2 load combinations, read as N, N\u00b7mm: the file "
                                                     "has no header line (its first line was read as combination 1).")),
             qPrintable(status(load)));
    // A header the import does not understand is said to be one.
    f.prompter->fileToOpen = QString(VELT_TEST_DATA_DIR) + "/loads_header_not_recognised.csv";
    buttonOf(load, "Button1")->click();
    QVERIFY2(status(load).contains(QString::fromUtf8("read as N, N\u00b7mm: header not recognised.")),
             qPrintable(status(load)));

    // Minimums asked for change a combination: the table, the critical
    // boxes and the status line say what was solved instead.
    f.prompter->fileToOpen = QString(VELT_TEST_DATA_DIR) + "/loads_zero_combination.csv";
    buttonOf(load, "Button1")->click();
    editOf(load, "Edit9")->setText("200");
    buttonOf(load, "Button4")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(table->horizontalHeaderItem(6)->text(), QString("Solved with minimums (P; Mx; My)"));
    QCOMPARE(table->item(0, 6)->text(), QString("-2000.000; 200.000; -30.000"));
    QCOMPARE(table->item(1, 6)->text(), QString("0.000; 200.000; 0.000"));
    QVERIFY2(status(load).contains("2 of 2 were solved with the minimums in place of their own forces"),
             qPrintable(status(load)));
    auto* solved = load->findChild<QLabel*>("SolvedLabel");
    QVERIFY(solved && solved->isVisible());
    QVERIFY2(solved->text().startsWith("Solved with the minimums as P "), qPrintable(solved->text()));
    savePicture(load->grab().toImage(), "TForm9_solved_with_minimums");
}

void AnalysisWindowsTest::serviceColumnsAtTheLoadsThemselves()
{
    Fixture f;
    meshedColumn(f);
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    auto* table = load->findChild<QTableWidget*>("StringGrid1");
    enum { P = 2, MX = 3, MY = 4, FRACTION = 5, CONCRETE = 7, STEEL = 8, BAR = 9, CRACKED = 10 };
    QCOMPARE(table->columnCount(), 11);
    QCOMPARE(table->horizontalHeaderItem(CRACKED)->text(), QString("Cracked"));
    // A small uniform compression (carried, uncracked), COMB2 as it is
    // (carried, its far side stretched: cracked) and twice COMB2 beyond
    // its load fraction 1.24 (beyond the capacity).
    auto set = [&](int row, const char* p, const char* mx, const char* my) {
        table->item(row, P)->setText(p);
        table->item(row, MX)->setText(mx);
        table->item(row, MY)->setText(my);
    };
    set(0, "-300", "0", "0");
    set(2, "-1000", "40", "400");
    buttonOf(load, "Button7")->click();
    QCOMPARE(editOf(load, "ConcreteShareEdit")->text(), QString("0.45"));
    QCOMPARE(editOf(load, "SteelShareEdit")->text(), QString("0.8"));
    QCOMPARE(editOf(load, "CrackingStrainEdit")->text(), QString("0.0001"));
    buttonOf(load, "Button4")->click();
    WAIT_FOR_RUN(f);
    const SectionModel& m = f.model();

    // Each carried row shows what the state at its own load checks to.
    for (int row : {0, 1}) {
        const TFORCE& c = m.FORCES[row + 1];
        QVERIFY(c.LOAD_FRACTION > 1);
        const SectionState s = sectionStateAtLoad(m, -c.P, c.MX, c.MY);
        QVERIFY(s.valid);
        const ServiceCheck check = checkService(m, s, ServiceLimits{});
        QCOMPARE(table->item(row, CONCRETE)->text().toStdString(), Format("%0.3F", {check.concrete.ratio()}));
        QCOMPARE(table->item(row, BAR)->text().toStdString(), Format("%0.3F", {check.rebar.ratio()}));
        QCOMPARE(table->item(row, STEEL)->text(), QString::fromUtf8("\u2013"));  // no structural steel
        QVERIFY(table->item(row, CONCRETE)->toolTip().contains("of"));
    }
    QCOMPARE(table->item(0, CRACKED)->text(), QString("no"));
    QCOMPARE(table->item(1, CRACKED)->text(), QString("yes"));
    // The uniform compression stresses every bar alike, well within.
    QVERIFY(table->item(0, CONCRETE)->text().toDouble() > 0);
    QVERIFY(table->item(0, CONCRETE)->text().toDouble() < 1);
    // Beyond the capacity: no ratios, the load fraction the check found.
    QVERIFY(m.FORCES[3].LOAD_FRACTION < 1);
    QCOMPARE(table->item(2, CONCRETE)->text(), QString("beyond capacity"));
    QCOMPARE(table->columnSpan(2, CONCRETE), 4);
    QVERIFY2(table->item(2, CONCRETE)
                 ->toolTip()
                 .contains(QString::fromStdString(Format("load fraction is %0.4F", {m.FORCES[3].LOAD_FRACTION}))),
             qPrintable(table->item(2, CONCRETE)->toolTip()));
    QVERIFY2(status(load).contains("At their own loads: 1 beyond the capacity, 0 over a stress limit, 1 cracked."),
             qPrintable(status(load)));
    savePicture(load->grab().toImage(), "TForm9_service_columns");

    // Twice the concrete share halves its ratio; a share beyond 1 is
    // refused before anything runs.
    const double before = table->item(1, CONCRETE)->text().toDouble();
    editOf(load, "ConcreteShareEdit")->setText("0.9");
    buttonOf(load, "Button4")->click();
    WAIT_FOR_RUN(f);
    QVERIFY(std::fabs(table->item(1, CONCRETE)->text().toDouble() - before / 2) <= 0.001);
    QCOMPARE(f.workspace.serviceLimits.concreteShare, 0.9);
    const int errors = f.prompter->errors.size();
    editOf(load, "SteelShareEdit")->setText("1.5");
    buttonOf(load, "Button4")->click();
    QCOMPARE(f.prompter->errors.size(), errors + 1);
    QVERIFY(!f.window->analysisRunner().running());
    QCOMPARE(f.workspace.serviceLimits.steelShare, 0.8);

    // A combination changed, or the fibers meshed again: no checks shown
    // that no longer belong to them.
    set(0, "-400", "0", "0");
    buttonOf(load, "Button7")->click();
    QVERIFY(table->item(0, CONCRETE)->text().isEmpty());
    QCOMPARE(table->item(2, CONCRETE)->text(), QString("beyond capacity"));
    f.panelEdit("Edit1")->setText("40");
    f.window->meshSection();
    load->refresh();
    QVERIFY(table->item(1, CRACKED)->text().isEmpty());
    QCOMPARE(table->columnSpan(2, CONCRETE), 1);
}

void AnalysisWindowsTest::resultsAreMarkedOutOfDateWhenTheSectionChanges()
{
    Fixture f;
    meshedColumn(f);
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    auto* pmm = showWindow<PmmWindow>(f, f.window->actions.pmmSurface, "TForm17");
    buttonOf(load, "Button4")->click();
    WAIT_FOR_RUN(f);
    buttonOf(pm, "Button3")->click();
    WAIT_FOR_RUN(f);
    buttonOf(pmm, "Button1")->click();
    WAIT_FOR_RUN(f);
    for (QWidget* w : {static_cast<QWidget*>(pm), static_cast<QWidget*>(pmm)})
        QVERIFY(!memoMarkedOutOfDate(w));
    QVERIFY(pm->picture()->note().isEmpty());

    // Another concrete grade: the fibers, and so every result, belong to
    // another section now.
    auto* grade = f.find<QComboBox>("Panel1", "ComboBox2");
    grade->setCurrentIndex(4);
    for (QWidget* w : {static_cast<QWidget*>(pm), static_cast<QWidget*>(pmm)})
        QVERIFY(memoMarkedOutOfDate(w));
    QCOMPARE(pm->picture()->note(), QString(OUT_OF_DATE_NOTE));
    QCOMPARE(pmm->picture()->note(), QString(OUT_OF_DATE_NOTE));
    const QString staleCheck = "Out of date: the section has changed since this check.";
    auto criticalStale = [&](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == staleCheck)
                return l->isVisible();
        return false;
    };
    QVERIFY(criticalStale(load));
    QVERIFY(criticalStale(pm));
    // The plan is drawn from the section as it is: never out of date.
    buttonOf(pm, "Button6")->click();
    QVERIFY(pm->picture()->note().isEmpty());
    QVERIFY(memoMarkedOutOfDate(pm));

    // Back to the grade of the run: current again.
    grade->setCurrentIndex(0);
    QVERIFY(!memoMarkedOutOfDate(pm));
    QVERIFY(!memoMarkedOutOfDate(pmm));
    QVERIFY(pmm->picture()->note().isEmpty());
    QVERIFY(!criticalStale(load));
    // A window hidden meanwhile marks on its next show.
    pm->close();
    grade->setCurrentIndex(2);
    QVERIFY(!memoMarkedOutOfDate(pm));
    f.window->actions.pmAnalysis->trigger();
    QVERIFY(memoMarkedOutOfDate(pm));
}

void AnalysisWindowsTest::surfaceRunsTurnsZoomsAndSaves()
{
    Fixture f;
    meshedColumn(f);
    auto* pmm = showWindow<PmmWindow>(f, f.window->actions.pmmSurface, "TForm17");
    QCOMPARE(pmm->windowTitle(), QString("Gen PMM Surface"));
    PictureBox* picture = pmm->picture();
    const QImage blank = picture->picture();
    buttonOf(pmm, "Button1")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(memoLines(pmm).size(), 2 + 6 * 62);
    QCOMPARE(memoLines(pmm)[0], QString("PMM_CURVE_DATA"));
    const QImage front = picture->picture();
    QVERIFY(front != blank);
    // The P-M window's curve is not replaced by the surface's last one.
    QCOMPARE(f.workspace.results.pmPointCount(), 0);

    // Left drag turns the view and keeps all of the surface in the picture,
    // the wheel zooms, the middle button pans.
    const PmmView start = pmm->view();
    QVERIFY(start.PMM_ZOOM > 0);
    const QPoint c = picture->rect().center();
    QTest::mousePress(picture, Qt::LeftButton, {}, c);
    QTest::mouseMove(picture, c + QPoint(picture->width() / 4, picture->height() / 8));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, c + QPoint(picture->width() / 4, picture->height() / 8));
    QVERIFY(qAbs(pmm->view().PMM_ALPHA - start.PMM_ALPHA - 45) < 1);
    QVERIFY(pmm->view().PMM_BETA - start.PMM_BETA > 20);
    const PmmSurface& surface = f.workspace.results.PMM;
    auto inPicture = [&] {
        const std::vector<PmmPixel> at =
            projectPmmNodes(surface.PMM_NODES, pmm->view(), picture->width(), picture->height());
        for (std::size_t i = 1; i < at.size(); ++i)
            if (!picture->rect().contains(at[i].DX, at[i].DY))
                return false;
        return true;
    };
    QVERIFY(inPicture());
    const double zoom = pmm->view().PMM_ZOOM;
    const QImage turned = picture->picture();
    QVERIFY(turned != front);
    savePicture(front, "TForm17_surface_front");
    savePicture(turned, "TForm17_surface_turned");
    QWheelEvent wheel(QPointF(c), picture->mapToGlobal(QPointF(c)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(picture, &wheel);
    QCOMPARE(pmm->view().PMM_ZOOM, zoom * 0.95);
    const double cx = pmm->view().PMM_CX;
    QTest::mousePress(picture, Qt::MiddleButton, {}, c);
    QTest::mouseRelease(picture, Qt::MiddleButton, {}, c + QPoint(10, 0));
    QCOMPARE(pmm->view().PMM_CX, cx - 10 * pmm->view().PMM_ZOOM);

    // Zoomed in and moved away, Fit brings the whole surface back, turn kept.
    for (int i = 0; i < 30; ++i)
        QApplication::sendEvent(picture, &wheel);
    QTest::mousePress(picture, Qt::MiddleButton, {}, c);
    QTest::mouseRelease(picture, Qt::MiddleButton, {}, c + QPoint(picture->width(), 0));
    QVERIFY(!inPicture());
    const double turnedTo = pmm->view().PMM_ALPHA;
    buttonOf(pmm, "fitButton")->click();
    QVERIFY(inPicture());
    QCOMPARE(pmm->view().PMM_ALPHA, turnedTo);

    // Draw refits the view with the scale boxes and keeps its turn.
    const double alpha = pmm->view().PMM_ALPHA;
    editOf(pmm, "Edit3")->setText("0.5");
    buttonOf(pmm, "Button2")->click();
    QCOMPARE(pmm->view().PMM_SZ, 0.5);
    QCOMPARE(pmm->view().PMM_ALPHA, alpha);

    // The picture grows with the window: twice the size, half the zoom.
    const double fitted = pmm->view().PMM_ZOOM;
    const QSize before = picture->size();
    pmm->resize(pmm->size() + before);
    QTRY_COMPARE(picture->size(), before * 2);
    QVERIFY(qAbs(pmm->view().PMM_ZOOM - fitted / 2) < 1e-9 * fitted);

    QTemporaryDir dir;
    for (const char* name : {"surface.bmp", "surface.png"}) {
        f.prompter->fileToSave = dir.filePath(name);
        buttonOf(pmm, "Button3")->click();
        const QImage saved(dir.filePath(name));
        QCOMPARE(saved.size(), picture->size());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), picture->picture());
    }
    QFile bmp(dir.filePath("surface.bmp"));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    QCOMPARE(bmp.read(2), QByteArray("BM"));
    f.prompter->fileToSave = dir.filePath("surface.txt");
    buttonOf(pmm, "Button4")->click();
    QCOMPARE(fileLines(dir.filePath("surface.txt")), memoLines(pmm));
}

void AnalysisWindowsTest::surfaceMarksTheCheckedCombinations()
{
    // After Check Member the surface marks the combinations, the critical
    // one in blue where the view puts it; once the section changes, no more.
    Fixture f;
    meshedColumn(f);
    auto* pmm = showWindow<PmmWindow>(f, f.window->actions.pmmSurface, "TForm17");
    buttonOf(pmm, "Button1")->click();
    WAIT_FOR_RUN(f);
    PictureBox* picture = pmm->picture();
    const QImage before = picture->picture();
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    buttonOf(load, "Button4")->click();  // Check Member
    WAIT_FOR_RUN(f);
    const int critical = f.model().CRIT_COMB;
    QVERIFY(critical != 0);
    const QImage after = picture->picture();
    savePicture(after, "TForm17_surface_loads");
    savePicture(pmm->grab().toImage(), "TForm17_window");
    const QPoint at = pmmLoadPoint(PaintContext{picture->rect(), 1}, pmm->view(), f.model().FORCES[critical]);
    // The circle's left and top pixels blue, its middle cleared.
    auto marked = [&](const QImage& image) {
        const QColor blue(0, 0, 255);
        return image.pixelColor(at.x() - 4, at.y()) == blue && image.pixelColor(at.x(), at.y() - 4) == blue &&
               image.pixelColor(at) == QColor(255, 255, 255);
    };
    QVERIFY(picture->rect().contains(at));
    QVERIFY(marked(after));
    QVERIFY(!marked(before));
    // The legend grew by the combinations' rows: the surface and its frame
    // keep below it.
    const int top = pmmMargins(PaintContext{picture->rect(), 1}, &f.model()).top;
    const PmmSurface& surface = f.workspace.results.PMM;
    for (const std::vector<TPMMNODE>* nodes : {&surface.PMM_NODES, &surface.BOX_NODES}) {
        const std::vector<PmmPixel> at = projectPmmNodes(*nodes, pmm->view(), picture->width(), picture->height());
        for (std::size_t i = 1; i < at.size(); ++i)
            QVERIFY(at[i].DY >= top - 1);
    }

    // Another concrete grade: the check and the surface are out of date.
    f.find<QComboBox>("Panel1", "ComboBox2")->setCurrentIndex(4);
    QCOMPARE(picture->note(), QString(OUT_OF_DATE_NOTE));
    QVERIFY(!marked(picture->picture()));
}

void AnalysisWindowsTest::mphiSaysWhichStepsAreNotReachable()
{
    Fixture f;
    meshedColumn(f);
    auto* mphi = showWindow<MphiWindow>(f, f.window->actions.mphiAnalysis, "TForm16");
    QCOMPARE(mphi->windowTitle(), QString("Section M-Phi Analysis"));
    // Without axial force every step has its state.
    editOf(mphi, "Edit2")->setText("0");
    buttonOf(mphi, "Button3")->click();
    WAIT_FOR_RUN(f);
    // The header and steps 0 … 20, a blank line, then the idealisation.
    const TextLines ideal = mphiIdealisationText(f.workspace.results.MPHI_IDEAL);
    QVERIFY(f.workspace.results.MPHI_IDEAL.valid);
    QCOMPARE(memoLines(mphi).size(), 22 + 1 + static_cast<qsizetype>(ideal.size()));
    QCOMPARE(memoLines(mphi)[0], QString("     M[kNm],     Phi[1/m],    NA[deg],     EI[kNm2],"));
    QCOMPARE(memoLines(mphi)[22], QString());
    QCOMPARE(memoLines(mphi)[23], QString("Idealised M-Phi (elasto-plastic, equal areas):"));
    QVERIFY(memoLines(mphi).last().contains("equal to that under the curve"));
    QVERIFY2(status(mphi).isEmpty(), qPrintable(status(mphi)));

    // Beyond the squash load the run is refused with the range the section
    // carries, and the curve shown stays.
    const FiberSection fibers(f.model());
    const QStringList before = memoLines(mphi);
    editOf(mphi, "Edit2")->setText(QString::number(fibers.squashLoad() / 1000 * 1.01));
    buttonOf(mphi, "Button3")->click();
    WAIT_FOR_RUN(f);
    QVERIFY2(status(mphi).contains("is outside what the section can carry"), qPrintable(status(mphi)));
    QCOMPARE(memoLines(mphi), before);

    // Near the squash load the small strains of the first steps cannot carry
    // the axial force.
    editOf(mphi, "Edit2")->setText(QString::number(fibers.squashLoad() / 1000 * 0.9));
    buttonOf(mphi, "Button3")->click();
    WAIT_FOR_RUN(f);
    const AnalysisResults& r = f.workspace.results;
    std::vector<int> failed;
    for (int i = 1; i <= r.mphiLastIndex(); ++i)
        if (!AnalysisResults::pointOk(r.MPHI_OK, i))
            failed.push_back(i);
    QVERIFY(!failed.empty());
    QVERIFY2(status(mphi).contains(numberRanges(failed) + " of 20"), qPrintable(status(mphi)));
    QVERIFY(status(mphi).contains("not reachable"));
    QVERIFY(memoLines(mphi)[failed.front() + 1].contains("not computed"));
    // The idealisation's block ends the memo, as the results give it.
    const TextLines block = mphiIdealisationText(r.MPHI_IDEAL);
    const QStringList shown = memoLines(mphi);
    QVERIFY(shown.size() > static_cast<qsizetype>(block.size()));
    for (std::size_t k = 0; k < block.size(); ++k)
        QCOMPARE(shown[shown.size() - static_cast<qsizetype>(block.size()) + static_cast<qsizetype>(k)],
                 QString::fromStdString(block[k]));

    QTemporaryDir dir;
    f.prompter->fileToSave = dir.filePath("mphi.csv");
    buttonOf(mphi, "Button2")->click();
    QCOMPARE(fileLines(dir.filePath("mphi.csv")), memoLines(mphi));
}

void AnalysisWindowsTest::windowsAndPicturesAtDesignSizeAndEnlarged()
{
    Fixture f;
    meshedColumn(f);
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    auto* mphi = showWindow<MphiWindow>(f, f.window->actions.mphiAnalysis, "TForm16");
    auto* pmm = showWindow<PmmWindow>(f, f.window->actions.pmmSurface, "TForm17");
    // At its designed size (where the screen has room for it; the headless
    // screen is smaller) each window shows its picture at the picture's own.
    for (QWidget* w : {static_cast<QWidget*>(pm), static_cast<QWidget*>(load), static_cast<QWidget*>(mphi),
                       static_cast<QWidget*>(pmm)})
        w->resize(w->sizeHint());
    QTRY_COMPARE(pm->picture()->size(), QSize(534, 439));
    QCOMPARE(mphi->picture()->size(), QSize(534, 439));
    QCOMPARE(pmm->picture()->size(), QSize(614, 517));

    buttonOf(load, "Button4")->click();
    WAIT_FOR_RUN(f);
    pm->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    pm->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    buttonOf(pm, "Button3")->click();
    WAIT_FOR_RUN(f);
    buttonOf(mphi, "Button3")->click();
    WAIT_FOR_RUN(f);
    buttonOf(pmm, "Button1")->click();
    WAIT_FOR_RUN(f);
    pm->activateWindow();

    const struct {
        QWidget* window;
        const char* name;
    } windows[] = {{pm, "TForm3_pm"}, {load, "TForm9"}, {mphi, "TForm16"}, {pmm, "TForm17"}};
    for (const auto& w : windows) {
        const QSize design = w.window->size();
        savePicture(w.window->grab().toImage(), QString(w.name) + "_design");
        w.window->resize(design * 3 / 2);
        QTRY_COMPARE(w.window->size(), design * 3 / 2);
        savePicture(w.window->grab().toImage(), QString(w.name) + "_enlarged");
        w.window->resize(design);
    }
    // The enlarged picture is drawn for its size: its curve reaches further.
    buttonOf(pm, "Button4")->click();
    WAIT_FOR_RUN(f);
    savePicture(pm->grab().toImage(), "TForm3_mm_design");
    buttonOf(pm, "Button6")->click();
    savePicture(pm->grab().toImage(), "TForm3_section_design");
    f.find<QComboBox>("Panel1", "ComboBox2")->setCurrentIndex(3);
    savePicture(pmm->grab().toImage(), "TForm17_out_of_date");
}

QTEST_MAIN(AnalysisWindowsTest)
#include "analysis_windows_test.moc"
