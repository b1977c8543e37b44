// velt-section-cli print and tables, run as a user would run them: the PDF
// read back with poppler, the workbook with a spreadsheet reader, the CSV as
// "Export CSV File" writes it; bad usage refused before anything is written.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/cli_process.h"
#include "common/poppler.h"

using namespace velt::test;

namespace {

// The two literals are joined at compile time, so VELT_TEST_DATA_DIR has to expand to a string
// literal.
const QString kColumn = VELT_TEST_DATA_DIR "/analysis_rect_column.sec";

using Run = velt::test::CliProcessRun;
Run runCli(const QStringList& args) { return velt::test::runCliProcess(args); }

// The system's Python, which the Debian python3-openpyxl package serves.
QString python() { return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row, so
// renaming one without the other breaks the link.
class CliReportTest : public QObject {
    Q_OBJECT
private slots:
    void printsEachReport_data();
    void printsEachReport();
    void writesTheTables();
    void failedCombinationsAreShownAndSetTheStatus();
    void refusesBadUsageBeforeWriting_data();
    void refusesBadUsageBeforeWriting();

private:
    // Shared by all the tests, so their output names have to differ. The directory is deleted
    // together with this object.
    QTemporaryDir dir_;
};

void CliReportTest::printsEachReport_data()
{
    // Column names and types have to match the QFETCH variables in printsEachReport.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QStringList>("words");
    // The words are looked up one at a time as they stand in the PDF, which is why the project
    // "Tower 7" is represented by "Tower".
    QTest::newRow("figure") << QStringList{"figure",  kColumn,  "--axial",    "800",       "--project",
                                           "Tower 7", "--date", "2026-12-18", "--markers", "both"}
                            << "842 x 595 pts (A4)"
                            << QStringList{"ANALYSIS", "800.00", "Critical", "LoadComb", "Tower", "2026-12-18"};
    QTest::newRow("loads") << QStringList{"loads", kColumn, "--reviewed-by", "R.Jones"} << "842 x 595 pts (A4)"
                           << QStringList{"LOAD", "TENSION", "300.000", "R.Jones"};  // the combination's own name
    QTest::newRow("data letter") << QStringList{"data", kColumn, "--page", "letter", "--mesh-size", "75"}
                                 << "792 x 612 pts (letter)" << QStringList{"MeshSize", "75", "Rebar"};
    QTest::newRow("pmm") << QStringList{"pmm", kColumn, "--angle", "30", "--pm-steps", "10"} << "842 x 595 pts (A4)"
                         << QStringList{"30.0", "22", "Mx-My"};
}

void CliReportTest::printsEachReport()
{
    QFETCH(QStringList, args);
    QFETCH(QString, size);
    QFETCH(QStringList, words);
    // The row's name becomes the file name, with underscores for spaces, which keeps the rows from
    // overwriting each other.
    const QString out = dir_.filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".pdf");
    const Run r = runCli(QStringList{"print"} + args + QStringList{"-o", out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const PdfInfo info = pdfInfo(out);
    QCOMPARE(info.pages, 1);
    QCOMPARE(info.size, size);
    const PdfWords found = pdfWords(out);
    // Finding a word in the PDF does not prove that it lies on the paper, so this is checked
    // separately.
    QVERIFY(found.allOnPage);
    // Every page names the section's file, as the window's reports do.
    for (const QString& w : words + QStringList{"analysis_rect_column.sec", "page", "1", "of"})
        QVERIFY2(found.words.contains(w), qPrintable(w));
    // A failed QVERIFY or QCOMPARE returns from the slot, so pages are saved only for a report
    // that passed the checks above.
    savePdfPages(out, "cli_print_" + QString(QTest::currentDataTag()).replace(' ', '_'));
}

void CliReportTest::writesTheTables()
{
    // One table as CSV, named by its sheet.
    const QString csv = dir_.filePath("rebars.csv");
    // The sheet is called Rebars_Information; the lower-case spelling here shows that case does
    // not matter in --table.
    Run r = runCli({"tables", kColumn, "--table", "rebars_information", "-o", csv});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QFile file(csv);
    // Opened without QIODevice::Text, so the \r\n line ends reach the comparison unchanged on any
    // platform.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes must match exactly: a comma after the last cell of each row, heading included,
    // three decimals for coordinates and two for diameters.
    QCOMPARE(file.readAll(),
             QByteArray("NUM,X [mm],Y [mm],Dia [mm],\r\n1,50.000,50.000,20.00,\r\n2,350.000,50.000,20.00,\r\n"
                        "3,350.000,550.000,20.00,\r\n4,50.000,550.000,20.00,\r\n"));

    // Every table into one workbook, in the order of the sheets.
    const QString xlsx = dir_.filePath("all.xlsx");
    r = runCli({"tables", kColumn, "--pm-steps", "10", "--mm-steps", "12", "-o", xlsx});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(QFile::exists(xlsx));
    // Without openpyxl the slot is skipped, after the CSV checks have already run. Where the CI
    // variable is set it goes on and cannot pass, so the workbook check does not drop out there
    // unnoticed.
    if (QProcess::execute(python(), {"-c", "import openpyxl"}) != 0 &&
        !QProcessEnvironment::systemEnvironment().contains("CI"))
        QSKIP("python3-openpyxl is not installed");
    // With -c, the argument after the script text arrives as sys.argv[1], here the workbook's
    // path.
    const QString read = runTool(python(), {"-c", R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(",".join(wb.sheetnames))
for name, ref in (("P_Mx_Curve", "B2"), ("Mx_My_Curve", "C2"), ("Loading", "B2")):
    ws = wb[name]
    print(name, ws.max_row, type(ws[ref].value).__name__, ws[ref].number_format)
)",
                                            xlsx});
    // max_row counts the heading too: 23 is 22 points for 10 P-M steps, and 14 is 13 points for 12
    // M-M steps. The curve cells must be real numbers shown with three decimals, not text; B2 of
    // Loading holds a combination's name and so is a string.
    QCOMPARE(read, QString("Mx_My_Curve,P_Ma_Curve,P_My_Curve,P_Mx_Curve,Loading,Steel_Material,Concrete_Material,"
                           "Mesh_Information,Rebars_Information,Steel_Section,Concrete_Section\n"
                           "P_Mx_Curve 23 float 0.000\n"
                           "Mx_My_Curve 14 float 0.000\n"
                           "Loading 4 str General\n"));
}

// With zero minimums the all-zero combination has no direction: the report
// and the Loading table are written with it marked failed, and the status
// says so, as `check` does.
void CliReportTest::failedCombinationsAreShownAndSetTheStatus()
{
    // Both commands below get the same loads and minimums, so the report and the table can be held
    // to the same failure.
    const QStringList loads{"--loads",  VELT_TEST_DATA_DIR "/loads_zero_combination.csv",
                            "--min-p",  "0",
                            "--min-mx", "0",
                            "--min-my", "0"};
    const QString pdf = dir_.filePath("failed_loads.pdf");
    Run r = runCli(QStringList{"print", "loads", kColumn} + loads + QStringList{"-o", pdf});
    // Status 3 means that the output was written but a combination failed; it differs from 0 for
    // success and from 2 for refused usage.
    QVERIFY2(r.status == 3, qPrintable(r.err));
    QVERIFY2(r.err.contains("1 of 2 load combinations failed"), qPrintable(r.err));
    const PdfWords found = pdfWords(pdf);
    QVERIFY(found.words.contains("NOTHING"));
    QVERIFY(found.words.contains("failed"));
    QVERIFY(!found.words.contains("999.000"));
    // Each combination's service checks at its own load: no load, no strain.
    QCOMPARE(found.words.count("service"), 2);
    QVERIFY(found.words.contains("uncracked"));

    const QString csv = dir_.filePath("failed_loading.csv");
    r = runCli(QStringList{"tables", kColumn, "--table", "Loading"} + loads + QStringList{"-o", csv});
    QVERIFY2(r.status == 3, qPrintable(r.err));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting at \n leaves the \r at the end of each row, which is why the last check accepts
    // both endings.
    const QList<QByteArray> rows = file.readAll().split('\n');
    // Row 0 holds the headings and rows 1 and 2 the combinations; the size is checked first
    // because indexing past the end of a QList is invalid.
    QVERIFY(rows.size() >= 3);
    // The commas around "failed" make it match a whole cell and not part of a longer text.
    QVERIFY2(rows[2].startsWith("2,NOTHING,") && rows[2].contains(",failed,"), rows[2].constData());
    // With the service checks at each combination's own load: no load, no crack.
    QVERIFY2(rows[0].contains("ConcreteStressRatio,SteelStressRatio,BarStressRatio,Cracked,"), rows[0].constData());
    QVERIFY2(rows[2].endsWith(",no,") || rows[2].endsWith(",no,\r"), rows[2].constData());
}

void CliReportTest::refusesBadUsageBeforeWriting_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // These rows start with the command itself, unlike those of printsEachReport, where the test
    // puts "print" in front.
    QTest::newRow("axial not a number") << QStringList{"print", "figure", kColumn, "--axial", "abc"} << "--axial";
    // An option that belongs to another report is refused and not quietly ignored: --angle goes
    // with pmm, and --markers, tried further down, with figure.
    QTest::newRow("angle of the figure") << QStringList{"print", "figure", kColumn, "--angle", "30"}
                                         << "does not apply";
    QTest::newRow("unknown report") << QStringList{"print", "poster", kColumn} << "poster";
    QTest::newRow("markers") << QStringList{"print", "figure", kColumn, "--markers", "red"} << "--markers must be";
    QTest::newRow("markers of the data") << QStringList{"print", "data", kColumn, "--markers", "all"}
                                         << "does not apply";
    QTest::newRow("paper") << QStringList{"print", "data", kColumn, "--page", "a3"} << "a4 or letter";
    // This row writes to a .csv file, which holds a single table, so --table has to say which.
    QTest::newRow("csv of every table") << QStringList{"tables", kColumn} << "--table";
    // Part of a name is not enough: Steel_Material and Concrete_Material both contain "Material".
    QTest::newRow("no such table") << QStringList{"tables", kColumn, "--table", "Material"} << "Material";
    QTest::newRow("steps") << QStringList{"tables", kColumn, "--pm-steps", "1"} << "";
}

void CliReportTest::refusesBadUsageBeforeWriting()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // For tables the suffix decides between a CSV file and a workbook. The --pm-steps row has to
    // ask for a workbook, since a CSV without --table would be refused for that reason and the
    // step count would go untested.
    const QString out =
        dir_.filePath(QString(QTest::currentDataTag()).replace(' ', '_') + (args[0] == "print"            ? ".pdf"
                                                                            : args.contains("--pm-steps") ? ".xlsx"
                                                                                                          : ".csv"));
    const Run r = runCli(args + QStringList{"-o", out});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The name is unique to this row, so a file found here can only come from the run that should
    // have been refused.
    QVERIFY(!QFile::exists(out));
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included below it,
// where the class is already known.
QTEST_MAIN(CliReportTest)
#include "cli_report_test.moc"
