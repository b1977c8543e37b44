// velt-section-cli image, run as a user would run it: the file it writes, at
// the size asked for, shows the picture; bad usage is refused.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "common/cli_process.h"

namespace {

const QString kColumn = VELT_TEST_DATA_DIR "/analysis_rect_column.sec";

using Run = velt::test::CliProcessRun;
Run runCli(const QStringList& args) { return velt::test::runCliProcess(args); }

// Counts exact matches only: a pixel blended by antialiasing is left out, and an image that failed
// to load has no pixels and gives 0.
int count(const QImage& image, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == c ? 1 : 0;
    return n;
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot it is named after. Each test starts the command as a separate process, so it
// is judged by exit status, error text and the files left behind.
class CliImageTest : public QObject {
    Q_OBJECT

private slots:
    void writesThePicture_data();
    void writesThePicture();
    void markersNeedAndRunTheCheck();
    void dashWritesPngToStandardOutput();
    void refusesBadUsage_data();
    void refusesBadUsage();

private:
    // Shared by all the tests and deleted with the object, so each test needs file names of its
    // own.
    QTemporaryDir dir_;
};

void CliImageTest::writesThePicture_data()
{
    // Rows without --width or --height pin the default sizes, 534 x 439 or, for pmm, 614 x 517.
    // The section row gives only a height and expects the width to stay at 534.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("drawn");  // the curve's, wire frame's or bars' colour
    QTest::newRow("pm") << QStringList{"pm", kColumn} << QSize(534, 439) << QColor(255, 0, 0);
    QTest::newRow("mm enlarged") << QStringList{"mm", kColumn, "--axial", "500", "--width", "900", "--height", "700"}
                                 << QSize(900, 700) << QColor(255, 0, 0);
    QTest::newRow("mphi about y") << QStringList{"mphi", kColumn, "--axis", "y", "--steps", "8"} << QSize(534, 439)
                                  << QColor(255, 0, 0);
    QTest::newRow("pmm") << QStringList{"pmm", kColumn, "--steps", "6", "--mesh-size", "50"} << QSize(614, 517)
                         << QColor(0, 0, 255);
    QTest::newRow("section") << QStringList{"section", kColumn, "--height", "300"} << QSize(534, 300)
                             << QColor(255, 251, 240);
}

void CliImageTest::writesThePicture()
{
    QFETCH(QStringList, args);
    QFETCH(QSize, size);
    QFETCH(QColor, drawn);
    // The row's tag names the file, so rows do not overwrite each other: "mm enlarged" becomes
    // mm_enlarged.png.
    const QString out = dir_.filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".png");
    const Run r = runCli(QStringList{"image"} + args + QStringList{"-o", out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QImage image;
    // Naming the format makes the load fail if the contents are not PNG, whatever the suffix says.
    QVERIFY(image.load(out, "PNG"));
    QCOMPARE(image.size(), size);
    QVERIFY(count(image, drawn) > 50);
}

void CliImageTest::dashWritesPngToStandardOutput()
{
    // The process is run directly because the shared helper keeps only the status and standard
    // error, and here the picture is on standard output.
    QProcess p;
    p.start(VELT_CLI_PATH, {"image", "section", kColumn, "-o", "-"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QImage image;
    // Any message printed ahead of the picture would displace the PNG signature and fail this
    // load.
    QVERIFY(image.loadFromData(p.readAllStandardOutput(), "PNG"));
    QCOMPARE(image.size(), QSize(534, 439));
    // The command inherits this process's working directory, so a file literally named "-" would
    // appear here.
    QVERIFY(!QFile::exists("-"));
}

void CliImageTest::markersNeedAndRunTheCheck()
{
    // The critical combination is found by the check the command runs; the
    // blue marker adds to the blue minor ticks of the plain plot.
    const QString plain = dir_.filePath("plain.png"), marked = dir_.filePath("marked.png");
    QCOMPARE(runCli({"image", "pm", kColumn, "-o", plain}).status, 0);
    const Run r = runCli({"image", "pm", kColumn, "-o", marked, "--markers", "critical"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(r.err.contains("critical load combination"));
    // The plain picture already holds blue pixels, so the two counts are compared, with a margin
    // of 10 for the marker.
    QVERIFY(count(QImage(marked), QColor(0, 0, 255)) > count(QImage(plain), QColor(0, 0, 255)) + 10);

    // Combinations from --loads replace the file's; without any, the check
    // says so and nothing is written.
    const QString none = dir_.filePath("none.png");
    const Run empty = runCli({"image", "mm", kColumn, "-o", none, "--loads",
                              VELT_TEST_DATA_DIR "/loads_header_only.csv", "--markers", "both"});
    // Status 1, not 2: the arguments are well formed and it is the check that cannot go on.
    QCOMPARE(empty.status, 1);
    QVERIFY2(empty.err.contains("no load combinations"), qPrintable(empty.err));
    QVERIFY(!QFile::exists(none));
}

void CliImageTest::refusesBadUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // Status 2 stands for a command line that is refused, status 1 for a good one whose section
    // file cannot be opened.
    QTest::newRow("unknown picture") << QStringList{"plot", kColumn, "-o", "x.png"} << 2;
    QTest::newRow("no output") << QStringList{"pm", kColumn} << 2;
    QTest::newRow("option of another picture") << QStringList{"mphi", kColumn, "-o", "x.png", "--markers", "all"} << 2;
    QTest::newRow("bad markers") << QStringList{"pm", kColumn, "-o", "x.png", "--markers", "some"} << 2;
    QTest::newRow("zero width") << QStringList{"pm", kColumn, "-o", "x.png", "--width", "0"} << 2;
    QTest::newRow("missing file") << QStringList{"section", "/nonexistent/a.sec", "-o", "x.png"} << 1;
}

void CliImageTest::refusesBadUsage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    // The rows name x.png without a directory, so the command must start in the temporary one for
    // the last check to look where the file would have been written. The change lasts for the rest
    // of the process; a test added after this one would start there too.
    QDir::setCurrent(dir_.path());
    QCOMPARE(runCli(QStringList{"image"} + args).status, status);
    QVERIFY(!QFile::exists(dir_.filePath("x.png")));
}

QTEST_MAIN(CliImageTest)
#include "cli_image_test.moc"
