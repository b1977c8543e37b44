// The printed reports and the "Export Data" window driven as a user drives
// them: reports compute on the worker into results of their own, go to the
// printer or a PDF that poppler reads back, stop on a bad box before anything
// starts, and print nothing when their analysis fails or is cancelled.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>

#include "io/text_file.h"
#include "ui/analysis_runner.h"
#include "ui/data_table_window.h"
#include "ui/load_window.h"
#include "ui/picture_box.h"
#include "ui/pm_window.h"
#include "ui/report_output.h"
#include "ui_fixture.h"
#include "../common/cli_process.h"
#include "../common/poppler.h"

using namespace velt;
using namespace velt::test;

#define WAIT_FOR_RUN(f) QTRY_VERIFY_WITH_TIMEOUT(!(f).window->analysisRunner().running(), 600000)

namespace {

QPushButton* buttonOf(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
QLineEdit* editOf(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
QString status(QWidget* w) { return w->findChild<QLabel*>("StatusLine")->text(); }

template <class W>
W* showWindow(Fixture& f, QAction* action, const char* name)
{
    action->trigger();
    auto* w = f.window->findChild<W*>(name);
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

QStringList gridRow(QTableView* grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        cells << grid->model()->index(row, c).data().toString();
    return cells;
}

QStringList gridHeading(QTableView* grid)
{
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        cells << grid->model()->headerData(c, Qt::Horizontal).toString();
    return cells;
}

}  // namespace

class ReportWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void figureReportPrintsAndExportsWithoutTouchingTheWindowsCurves();
    void textPrintoutsLandOnThePaper();
    void loadReportPrintsEveryCombination();
    void aBadBoxOrAFailedOrCancelledAnalysisPrintsNothing();
    void exportDataShowsExportsAndKeepsTheWindowsCurves();
    void oneMomentAngleAndOneNameEverywhere();
};

void ReportWindowsTest::figureReportPrintsAndExportsWithoutTouchingTheWindowsCurves()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    f.window->meshSection();
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    QVERIFY(pm);
    buttonOf(pm, "Button3")->click();  // the user's own curve, about X
    WAIT_FOR_RUN(f);
    const std::vector<double> curve = f.workspace.results.PM_P;
    const QString memo = pm->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    const QImage picture = pm->picture()->grab().toImage();

    // To the printer, here one that prints to a file.
    QTemporaryDir dir;
    f.window->printer().setOutputFileName(dir.filePath("printed.pdf"));
    editOf(pm, "Edit2")->setText("1500");
    pm->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    buttonOf(pm, "Button1")->click();
    QVERIFY(f.window->analysisRunner().running());  // the curves are computed on the worker
    WAIT_FOR_RUN(f);
    QVERIFY2(f.prompter->errors.isEmpty(), qPrintable(f.prompter->errors.join('\n')));
    QVERIFY2(status(pm).startsWith("Printed 1 page on "), qPrintable(status(pm)));
    QCOMPARE(f.window->printer().resolution(), 1200);
    PdfInfo info = pdfInfo(dir.filePath("printed.pdf"));
    QCOMPARE(info.pages, 1);
    QCOMPARE(info.size, QString("842 x 595 pts (A4)"));  // landscape
    const QString text = pdfText(dir.filePath("printed.pdf"));
    for (const char* expected :
         {"SECTION ANALYSIS", "AND DESIGN", "Project", "Prepared by", "P-M Curve [HK-COP-2013]", "Moment angle = 0",
          "Moment angle = 90", "Moment angle = 45", "Mx-My Curve [HK-COP-2013]", "Axial Load = 1500.00 kN",
          "Material Properties", "Section Area(mm2)", "VELT SECTION V1.0", "HK-COP-2013"})
        QVERIFY2(text.contains(expected), expected);

    // The window keeps its own curve, text and picture.
    QCOMPARE(f.workspace.results.PM_P, curve);
    QCOMPARE(f.workspace.results.PM_ANG, 0.0);
    QCOMPARE(pm->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), memo);
    pm->findChild<QCheckBox*>("CheckBox2")->setChecked(false);
    QCOMPARE(pm->picture()->grab().toImage(), picture);

    // The same page as a PDF file, on Letter paper chosen in Printer Setting.
    f.window->actions.printerSetting->trigger();
    f.window->findChild<QComboBox*>("ComboBoxPdfPaper")->setCurrentIndex(1);
    f.prompter->fileToSave = dir.filePath("figure.pdf");
    buttonOf(pm, "Button1Pdf")->click();
    WAIT_FOR_RUN(f);
    QVERIFY(f.prompter->saveSuggestion.endsWith("analysis_rect_column - PMM Report (Fig).pdf"));
    info = pdfInfo(dir.filePath("figure.pdf"));
    QCOMPARE(info.pages, 1);
    QCOMPARE(info.size, QString("792 x 612 pts (letter)"));
    const PdfWords words = pdfWords(dir.filePath("figure.pdf"));
    QVERIFY(words.allOnPage);  // the layout is scaled down to the smaller paper
    QVERIFY(words.words.contains("HK-COP-2013"));
    QVERIFY(!QFile::exists(dir.filePath("figure.pdf") + ".part~"));
    savePdfPages(dir.filePath("figure.pdf"), "report_figure_letter");
    savePdfPages(dir.filePath("printed.pdf"), "report_figure_a4");
}

void ReportWindowsTest::textPrintoutsLandOnThePaper()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    QTemporaryDir dir;

    // Section Data needs no mesh and no run.
    f.prompter->fileToSave = dir.filePath("data.pdf");
    buttonOf(pm, "Button5Pdf")->click();
    QVERIFY(!f.window->analysisRunner().running());
    QCOMPARE(pdfInfo(dir.filePath("data.pdf")).pages, 1);
    const QString data = pdfText(dir.filePath("data.pdf"));
    for (const char* expected : {"(1). Material Properties", "MeshSize", "(3). Rebar Information", "550.000"})
        QVERIFY2(data.contains(expected), expected);

    // The text report: four blocks, the fourth far right, all on the page.
    editOf(pm, "Edit1")->setText("30");
    f.prompter->fileToSave = dir.filePath("pmm.pdf");
    buttonOf(pm, "Button7Pdf")->click();
    WAIT_FOR_RUN(f);
    QVERIFY2(f.prompter->errors.isEmpty(), qPrintable(f.prompter->errors.join('\n')));
    QCOMPARE(pdfInfo(dir.filePath("pmm.pdf")).pages, 1);
    const PdfWords words = pdfWords(dir.filePath("pmm.pdf"));
    QVERIFY(words.allOnPage);
    for (const char* expected : {"P-M", "Angle", "30.0", "90.0", "Mx-My", "My[kNm]"})
        QVERIFY2(words.words.contains(expected), expected);
    QVERIFY(words.words.contains("24"));  // the last point of the contour
    savePdfPages(dir.filePath("data.pdf"), "report_section_data");
    savePdfPages(dir.filePath("pmm.pdf"), "report_pmm_text");
}

void ReportWindowsTest::loadReportPrintsEveryCombination()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    auto* load = showWindow<LoadWindow>(f, f.window->actions.importLoading, "TForm9");
    QTemporaryDir dir;
    f.window->printer().setOutputFileName(dir.filePath("loads.pdf"));
    buttonOf(load, "Button8")->click();
    QVERIFY2(status(load).startsWith("Printed 1 page"), qPrintable(status(load)));
    const QString text = pdfText(dir.filePath("loads.pdf"));
    // The combinations keep their names.
    for (const char* expected : {"LOAD COMB", "LoadFraction", "Calc. by", "COMB1", "TENSION", "-2000.000", "300.000"})
        QVERIFY2(text.contains(expected), expected);
    QVERIFY(!text.contains("COMB_1"));

    // 178 combinations: a second page with one line.
    for (int i = 4; i <= 178; ++i)
        f.model().FORCES.append(TFORCE{-100.0 * i, 1, 2, "ULS" + std::to_string(i), 0});
    f.prompter->fileToSave = dir.filePath("loads178.pdf");
    buttonOf(load, "Button8Pdf")->click();
    QCOMPARE(pdfInfo(dir.filePath("loads178.pdf")).pages, 2);
    const QString second = pdfText(dir.filePath("loads178.pdf"), 2, 2);
    QVERIFY(second.contains("ULS178"));
    QVERIFY(!second.contains("ULS177"));
    // Each page names the section's file and its place in the report.
    QVERIFY2(second.contains("analysis_rect_column.sec") && second.contains("page 2 of 2"), qPrintable(second));
    savePdfPages(dir.filePath("loads178.pdf"), "report_loads");

    // The File menu's Export PDF writes the same report.
    const QList<QAction*> fromMenu = f.window->findChild<QMenu*>("ExportPdfMenu")->actions();
    QCOMPARE(fromMenu.size(), 4);
    QCOMPARE(fromMenu[3]->text(), QString("&Load Combination Report\u2026"));
    f.prompter->fileToSave = dir.filePath("menu.pdf");
    fromMenu[3]->trigger();
    QCOMPARE(pdfInfo(dir.filePath("menu.pdf")).pages, 2);

    // Checked, each combination has its service checks under it.
    f.model().FORCES.setCount(3);
    f.window->meshSection();
    buttonOf(load, "Button4")->click();
    WAIT_FOR_RUN(f);
    f.prompter->fileToSave = dir.filePath("service.pdf");
    buttonOf(load, "Button8Pdf")->click();
    const QString service = pdfText(dir.filePath("service.pdf"));
    QCOMPARE(service.count("service "), 3);
    QVERIFY2(service.contains("beyond") && service.contains("0.45 fcu"), qPrintable(service));
    savePdfPages(dir.filePath("service.pdf"), "report_loads_service");
}

void ReportWindowsTest::aBadBoxOrAFailedOrCancelledAnalysisPrintsNothing()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    f.window->meshSection();
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    f.prompter->fileToSave = pdf;

    // A box that is not a number: said, and nothing asked or started.
    const struct {
        const char* edit;
        const char* button;
    } bad[] = {{"Edit2", "Button1Pdf"}, {"Edit1", "Button7Pdf"}, {"Edit2", "Button7"}};
    for (const auto& b : bad) {
        editOf(pm, b.edit)->setText("abc");
        f.prompter->errors.clear();
        f.prompter->saveSuggestion.clear();
        buttonOf(pm, b.button)->click();
        // The box is named: Edit1 is the moment angle, Edit2 the axial force.
        const QString field = b.edit == QString("Edit1") ? "Moment Angle" : "Axial Force (kN)";
        QCOMPARE(f.prompter->errors, QStringList{field + ": 'abc' is not a valid floating point value"});
        QVERIFY(f.prompter->saveSuggestion.isEmpty());
        QVERIFY(!f.window->analysisRunner().running());
        editOf(pm, b.edit)->setText(b.edit == QString("Edit1") ? "45" : "1000");
    }
    // Printing without a printer says so before anything is computed.
    f.prompter->errors.clear();
    f.window->printer().setOutputFormat(QPrinter::PdfFormat);
    f.window->printer().setOutputFileName(QString());
    buttonOf(pm, "Button1")->click();
    QVERIFY(!f.window->analysisRunner().running());
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY(f.prompter->errors[0].startsWith("No printer is available"));

    // An analysis that fails: its reason once, no file.
    f.prompter->errors.clear();
    f.model().PM_STEPS = 1;
    buttonOf(pm, "Button1Pdf")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(f.prompter->errors.size(), 1);
    QVERIFY(status(pm).contains(f.prompter->errors[0]));
    QVERIFY(!QFile::exists(pdf));

    // Cancelled: no file either.
    f.prompter->errors.clear();
    f.model().PM_STEPS = 5000;
    buttonOf(pm, "Button1Pdf")->click();
    buttonOf(pm, "CancelButton")->click();
    WAIT_FOR_RUN(f);
    QCOMPARE(status(pm), QString(CANCELLED_NOTE));
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(f.prompter->errors.isEmpty());
}

void ReportWindowsTest::exportDataShowsExportsAndKeepsTheWindowsCurves()
{
    Fixture f;
    f.open("analysis_rect_column.sec");
    f.window->meshSection();
    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    buttonOf(pm, "Button3")->click();
    WAIT_FOR_RUN(f);
    const std::vector<double> curve = f.workspace.results.PM_P;

    auto* w = showWindow<DataTableWindow>(f, f.window->actions.showTable, "TForm14");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Export Data"));
    auto* tree = w->findChild<QTreeWidget*>("TreeView1");
    auto* grid = w->findChild<QTableView*>("StringGrid1");
    auto* heading = w->findChild<QLabel*>("Label2");
    QCOMPARE(heading->text(), QString("Information"));
    QCOMPARE(tree->topLevelItemCount(), 4);
    QCOMPARE(tree->topLevelItem(0)->child(3)->text(0), QString("Mesh Information"));
    QCOMPARE(tree->topLevelItem(3)->child(2)->text(0), QString("P-M(ang)Curve"));

    // A click on an entry shows its table.
    const QRect rebars = tree->visualItemRect(tree->topLevelItem(0)->child(2));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rebars.center());
    QCOMPARE(heading->text(), QString("Rebars Properties"));
    QCOMPARE(gridHeading(grid), (QStringList{"NUM", "X [mm]", "Y [mm]", "Dia [mm]"}));
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(gridRow(grid, 2), (QStringList{"3", "350.000", "550.000", "20.00"}));

    // Export CSV File: the grid's rows, each cell followed by a comma.
    QTemporaryDir dir;
    w->selectEntry(1);
    f.prompter->fileToSave = dir.filePath("outline.csv");
    buttonOf(w, "Button4")->click();
    const std::vector<std::string> csv = readTextLines(dir.filePath("outline.csv").toStdString());
    QCOMPARE(csv, (std::vector<std::string>{"NUM,X [mm],Y [mm],", "0,0.000,0.000,", "1,400.000,0.000,",
                                            "2,400.000,600.000,", "3,0.000,600.000,"}));

    // A curve table is computed on the worker, at the analysis window's box.
    editOf(pm, "Edit1")->setText("30");
    w->selectEntry(12);
    QVERIFY(f.window->analysisRunner().running());
    WAIT_FOR_RUN(f);
    QCOMPARE(heading->text(), QString("P-M(ang)Curve"));
    QCOMPARE(gridHeading(grid), (QStringList{"NUM", "Axial(P) [kN]", "Moment(M) [kNm]"}));
    QCOMPARE(grid->model()->rowCount(), 62);
    QCOMPARE(f.workspace.results.PM_P, curve);  // the analysis window keeps its curve
    QCOMPARE(f.workspace.results.PM_ANG, 0.0);

    // Export Selected Table: the grid as it stands, one sheet; then the offer
    // to open it.
    f.prompter->fileToSave = dir.filePath("selected.xlsx");
    f.prompter->questions.clear();
    buttonOf(w, "Button5")->click();
    QVERIFY(QFile::exists(dir.filePath("selected.xlsx")));
    QCOMPARE(f.prompter->questions.size(), 1);
    QVERIFY(f.prompter->questions[0].endsWith("Open it now?"));
    QVERIFY(status(w).contains("(1 sheet)"));

    // A bad box stops Show Table and Export All before anything starts; the
    // grid stays cleared.
    editOf(pm, "Edit1")->setText("x");
    f.prompter->errors.clear();
    w->selectEntry(3);
    const QString badAngle =
        "\"Moment Angle\" of \"P-M/Mx-My Curve Analysis\": 'x' is not a valid floating point value";
    QCOMPARE(f.prompter->errors, QStringList{badAngle});
    QCOMPARE(grid->model()->rowCount(), 0);
    QCOMPARE(gridHeading(grid), (QStringList{" ", " ", " "}));
    f.prompter->fileToSave = dir.filePath("all.xlsx");
    f.prompter->saveSuggestion.clear();
    buttonOf(w, "Button1")->click();
    QVERIFY(f.prompter->saveSuggestion.isEmpty());
    QVERIFY(!f.window->analysisRunner().running());
    QVERIFY(!QFile::exists(dir.filePath("all.xlsx")));

    // A group entry has no table to export.
    editOf(pm, "Edit1")->setText("45");
    w->selectEntry(5);
    f.prompter->errors.clear();
    buttonOf(w, "Button5")->click();
    QCOMPARE(f.prompter->errors, QStringList{"Choose one of the tables in the tree first."});

    // Export All Tables: every sheet, then the grid shows the concrete outline.
    f.prompter->errors.clear();
    buttonOf(w, "Button1")->click();
    WAIT_FOR_RUN(f);
    QVERIFY2(f.prompter->errors.isEmpty(), qPrintable(f.prompter->errors.join('\n')));
    QVERIFY(QFile::exists(dir.filePath("all.xlsx")));
    QVERIFY(status(w).contains("(11 sheets)"));
    QCOMPARE(heading->text(), QString("Concrete Section Information"));
    QCOMPARE(w->shownEntry(), std::optional<int>(1));
    QCOMPARE(f.workspace.results.PM_P, curve);

    // A table of the model follows the model.
    f.model().BARS.append(TBAR{200, 300, 25});
    w->selectEntry(3);
    QCOMPARE(grid->model()->rowCount(), 5);
    f.model().BARS.setCount(4);
    f.window->DRAW_STRU();
    QCOMPARE(grid->model()->rowCount(), 4);

    const QString dirName = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    if (!dirName.isEmpty()) {
        w->selectEntry(6);
        QVERIFY(w->grab().toImage().save(QDir(dirName).filePath("TForm14_concrete_material.png")));
    }
}

void ReportWindowsTest::oneMomentAngleAndOneNameEverywhere()
{
    // An unequal angle: its curve at +30° is not its curve at −30°, so a
    // sign lost anywhere shows.
    Fixture f;
    QTemporaryDir dir;
    const QString path = f.openCopy("surface_angle.sec", dir.path());
    QVERIFY(!path.isEmpty());
    f.find<QComboBox>("Panel1", "ComboBox2")->setCurrentIndex(2);  // C30
    f.panelEdit("Edit1")->setText("40");
    f.window->meshSection();
    QVERIFY(f.window->saveSection());  // the batch program meshes the file as the window did

    auto* pm = showWindow<PmWindow>(f, f.window->actions.pmAnalysis, "TForm3");
    f.model().PM_STEPS = 8;
    pm->findChild<QButtonGroup*>()->button(2)->setChecked(true);  // "M with Angle"
    editOf(pm, "Edit1")->setText("30");
    buttonOf(pm, "Button3")->click();
    WAIT_FOR_RUN(f);
    const AnalysisResults window = f.workspace.results;
    QCOMPARE(window.PM_ANG, 30.0);
    // On the angle side both moments are positive: Mx = M·sin 30°, My = M·cos 30°.
    for (int k = 3; k <= 8; ++k) {
        QVERIFY(window.PM_MX[k] > 0 && window.PM_MY[k] > 0);
        QVERIFY(std::fabs(window.PM_MX[k] / window.PM_MY[k] - std::tan(M_PI / 6)) < 1e-9);
    }

    // The batch program at --angle 30: the same points.
    const QString csv = dir.filePath("pm.csv");
    const CliProcessRun cli = runCliProcess({"pm", path, "--angle", "30", "--steps", "8", "-o", csv});
    QCOMPARE(cli.status, 0);
    const std::vector<std::string> rows = readTextLines(csv.toStdString());
    QCOMPARE(rows.size(), std::size_t(19));
    QCOMPARE(rows[0], std::string("Point,P,MX,MY,M,Converged"));
    for (int k = 1; k <= 18; ++k) {
        const QStringList c = QString::fromStdString(rows[static_cast<std::size_t>(k)]).split(',');
        QVERIFY2(std::fabs(c[2].toDouble() - window.PM_MX[k]) <= 1e-8 * std::fabs(window.PM_MX[k]) + 1e-9,
                 qPrintable(QString::fromStdString(rows[static_cast<std::size_t>(k)])));
        QVERIFY(std::fabs(c[3].toDouble() - window.PM_MY[k]) <= 1e-8 * std::fabs(window.PM_MY[k]) + 1e-9);
    }

    // The data table at the window's box: the same points.
    auto* tables = showWindow<DataTableWindow>(f, f.window->actions.showTable, "TForm14");
    auto* grid = tables->findChild<QTableView*>("StringGrid1");
    tables->selectEntry(12);
    WAIT_FOR_RUN(f);
    QCOMPARE(grid->model()->rowCount(), 18);
    for (int k = 1; k <= 18; ++k)
        QCOMPARE(gridRow(grid, k - 1), (QStringList{QString::number(k), QString::asprintf("%.3f", window.PM_P[k]),
                                                    QString::asprintf("%.3f", window.PM_M[k])}));

    // The text report: the angle as typed, the same points.
    f.prompter->fileToSave = dir.filePath("pmm.pdf");
    buttonOf(pm, "Button7Pdf")->click();
    WAIT_FOR_RUN(f);
    const QString report = pdfText(dir.filePath("pmm.pdf"));
    QVERIFY(report.contains("P-M Angle = 30.0"));
    QVERIFY(report.contains(QString::asprintf("%.3f", window.PM_M[3])));

    // One pair of names: the boxes, the tables and the reports say Mx and My.
    QCOMPARE(pm->findChild<QLabel*>("Label6")->text(), QString("Moment Mx[kNm]"));
    QCOMPARE(pm->findChild<QLabel*>("Label7")->text(), QString("Moment My[kNm]"));
    QVERIFY(pm->findChild<QWidget*>("MomentAxesSketch"));
    QVERIFY(tables->findChild<QWidget*>("MomentAxesSketch"));
    tables->selectEntry(8);
    QCOMPARE(gridHeading(grid).mid(3, 2), (QStringList{"Mx [kNm]", "My [kNm]"}));
    tables->selectEntry(13);
    WAIT_FOR_RUN(f);
    QCOMPARE(gridHeading(grid), (QStringList{"NUM", "Moment(Mx) [kNm]", "Moment(My) [kNm]"}));
    QVERIFY(report.contains("Mx[kNm]") && !report.contains("Myy") && !report.contains("Mzz"));
    savePdfPages(dir.filePath("pmm.pdf"), "report_pmm_text_angle");
    if (const QString pictures = qEnvironmentVariable("VELT_PICTURE_DIR"); !pictures.isEmpty())
        pm->grab().save(QDir(pictures).filePath("TForm3_angle_30.png"));
}

QTEST_MAIN(ReportWindowsTest)
#include "report_windows_test.moc"
