// The printed pages as painted: every picture in its box of the layout, the
// lines of the frame and the title band where the layout puts them, text in
// its frame; the PDF vector, its text text, and on a smaller paper scaled
// onto it. The pages are written as pictures to be looked at.

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/load_check.h"
#include "common/poppler.h"
#include "draw/report_pages.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/errors.h"

using namespace velt;
using namespace velt::test;

namespace {

// The column of the test data, meshed, its combinations checked.
SectionModel checkedColumn()
{
    SectionModel m = FormCreate();
    openSectionFile(m, VELT_TEST_DATA_DIR "/analysis_rect_column.sec");
    meshSection(m, "100", MeshGrades{});
    SolverState st;
    checkMember(m, st, CheckMinimums{});
    return m;
}

// Layout pixels per image pixel of the pictures here.
constexpr int kReduce = 5;
constexpr int kWidth = LAYOUT_WIDTH / kReduce;

QRect inImage(int l, int t, int r, int b) { return QRect(QPoint(l, t) / kReduce, QPoint(r, b) / kReduce); }

// Lines one layout pixel wide come out as light strokes at this size: any
// ink counts.
bool dark(const QColor& c) { return c.lightness() < 245; }

int countIn(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

void savePicture(const QImage& image, const QString& name)
{
    const QString dir = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    if (!dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath(name + ".png")));
}

}  // namespace

class PagesTest : public QObject {
    Q_OBJECT
private slots:
    void figurePageKeepsEveryPartInItsPlace();
    void textPagesStayInsideTheirFrame();
    void pdfIsVectorWithItsTextAndFitsTheSmallerPaper();
};

void PagesTest::figurePageKeepsEveryPartInItsPlace()
{
    SectionModel m = checkedColumn();
    // The title block's cells hold what the engineer typed; a project name
    // far longer than its cell is cut short there, never runs over the frame.
    m.PROJECT = "Harbour tower, podium columns of grid lines A to K, levels B3 to L12, design stage 3";
    m.PREPARED_BY = "J. Smith";
    m.DATE = "2026-12-18";
    SolverState st;
    ReportCurves curves = runReportCurves(m, st, figureReportCurves(1000));
    const PrintedReport report = figureReport(m, GEN_SECTION_DATA_TEXT(m, m.MESH_GRADES), curves, {true, true});
    QCOMPARE(report.pages.size(), std::size_t(1));
    const QImage page = renderReportPage(report, 0, kWidth);
    savePicture(page, "page_figure");

    // The four plots and the plan, each inside its own box: red (curves,
    // bars) only there.
    const QRect plan = inImage(425, 1350, 3005, 3930);
    const QRect plots[] = {inImage(3100, 1350, 8250, 5070), inImage(8350, 1350, 13500, 5070),
                           inImage(3100, 5150, 8250, 8870), inImage(8350, 5150, 13500, 8870)};
    auto red = [](const QColor& c) { return c.red() > c.green() + 30 && c.red() > c.blue() + 30; };
    QVERIFY(countIn(page, plan, red) > 0);
    QVERIFY(countIn(page, plan, [](const QColor& c) { return c == QColor(255, 251, 240); }) > 100);
    int inside = countIn(page, plan, red);
    for (const QRect& box : plots) {
        const int n = countIn(page, box, red);
        QVERIFY(n > 50);
        inside += n;
    }
    QCOMPARE(countIn(page, page.rect(), red), inside);

    // Lines of the frame, the title band and the text box where the layout
    // has them, and the section data inside its box.
    const QPoint onLines[] = {{262, 4000},  {13740, 4000}, {7000, 162},  {7000, 9060}, {2289, 700},  {11212, 700},
                              {12237, 700}, {12000, 552},  {12000, 995}, {3005, 6000}, {1500, 4095}, {1500, 8912}};
    for (const QPoint& p : onLines)
        QVERIFY2(countIn(page, QRect(p / kReduce - QPoint(3, 3), QSize(7, 7)), dark) > 0,
                 qPrintable(QString("no line at %1, %2").arg(p.x()).arg(p.y())));
    QVERIFY(countIn(page, inImage(430, 4100, 3000, 8900), dark) > 1000);
    QCOMPARE(countIn(page, inImage(3025, 3940, 3080, 9050), dark), 0);  // between text box and plots
    // The logo keeps to its box in the band's left cell.
    QVERIFY(countIn(page, inImage(525, 509, 2199, 772), dark) > 100);
    QCOMPARE(countIn(page, inImage(430, 330, 2280, 500), dark), 0);
    // Project, Prepared by and Date filled, Checked by left blank.
    const int rowTops[] = {324, 552, 779, 995, 1212};
    for (int row = 0; row < 4; ++row) {
        const int ink = countIn(page, inImage(12260, rowTops[row] + 20, 13530, rowTops[row + 1] - 20), dark);
        QVERIFY2(row == 2 ? ink == 0 : ink > 20, qPrintable(QString("row %1: %2").arg(row).arg(ink)));
    }
    QCOMPARE(countIn(page, inImage(13575, 330, 13720, 1205), dark), 0);
}

void PagesTest::textPagesStayInsideTheirFrame()
{
    SectionModel m = checkedColumn();
    for (int i = 0; i < 300; ++i)
        m.BARS.append(TBAR{1.0 * i, 2.0 * i, 16});
    for (int i = 0; i < 200; ++i)
        m.FORCES.append(TFORCE{-10.0 * i, 1, 2, "C", 0.5});
    SolverState st;
    m.PM_STEPS = 120;  // longer than a page
    const ReportCurves curves = runReportCurves(m, st, textReportCurves(30, 1000));
    const struct {
        const char* name;
        PrintedReport report;
        std::size_t pages;
        bool framed;
    } reports[] = {
        {"page_section_data",
         textReport("Section Data", sectionDataPages(GEN_SECTION_SUMMARY(m, m.MESH_GRADES, "100"))), 2, true},
        {"page_pmm_text", textReport("PMM Report", pmmTextReportPages(curves, 30, 1000)), 3, true},
        {"page_loads", loadCombinationReport(m), 2, false},
    };
    for (const auto& r : reports) {
        QCOMPARE(r.report.pages.size(), r.pages);
        for (std::size_t p = 0; p < r.pages; ++p) {
            const QImage page = renderReportPage(r.report, static_cast<int>(p), kWidth);
            savePicture(page, QString("%1-%2").arg(r.name).arg(p + 1));
            QVERIFY(countIn(page, inImage(425, 450, 13500, 9000), dark) > 1000);
            // Nothing past the frame but the footer and the product lines
            // under it, and nothing under them.
            QCOMPARE(countIn(page, QRect(QPoint(13745 / kReduce + 1, 0), page.rect().bottomRight()), dark), 0);
            QCOMPARE(countIn(page, QRect(QPoint(0, 9060 / kReduce + 2), QPoint(page.width(), FOOTER_Y / kReduce - 2)),
                             dark),
                     0);
            QVERIFY(countIn(page, inImage(FOOTER_X, FOOTER_Y, 4000, FOOTER_Y + 160), dark) > 50);
            QCOMPARE(countIn(page, QRect(QPoint(0, 9480 / kReduce), page.rect().bottomRight()), dark), 0);
            if (r.framed)
                QVERIFY(countIn(page, inImage(262, 7000, 262, 7000).adjusted(-1, -1, 1, 1), dark) > 0);
        }
    }
}

void PagesTest::pdfIsVectorWithItsTextAndFitsTheSmallerPaper()
{
    SectionModel m = checkedColumn();
    SolverState st;
    PrintedReport report =
        figureReport(m, GEN_SECTION_DATA_TEXT(m, m.MESH_GRADES), runReportCurves(m, st, figureReportCurves(1000)), {});
    report.source = "column_600.sec";
    QTemporaryDir dir;
    const struct {
        QPageSize::PageSizeId paper;
        const char* file;
        const char* size;
    } papers[] = {{QPageSize::A4, "a4.pdf", "842 x 595 pts (A4)"},
                  {QPageSize::Letter, "letter.pdf", "792 x 612 pts (letter)"}};
    for (const auto& p : papers) {
        const QString path = dir.filePath(p.file);
        writeReportPdf(path, report, p.paper);
        const PdfInfo info = pdfInfo(path);
        QCOMPARE(info.pages, 1);
        QCOMPARE(info.size, QString(p.size));
        const PdfWords words = pdfWords(path);
        QVERIFY(words.allOnPage);
        for (const char* w : {"ANALYSIS", "Prepared", "HK-COP-2013", "Critical", "LoadComb"})
            QVERIFY2(words.words.contains(w), w);
        // The footer names the file, the date and the page; every word lies
        // at least 5 mm from the paper's edges, inside what printers print.
        const QString footer = pdfText(path).simplified();
        QVERIFY2(footer.contains("column_600.sec " + QDate::currentDate().toString(Qt::ISODate) + " page 1 of 1"),
                 qPrintable(footer));
        QVERIFY2(words.nearestEdge >= 5 / 25.4 * 72, qPrintable(QString::number(words.nearestEdge)));
        // Vector: no pictures in it, its text in fonts.
        const QStringList images = runTool("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2);  // the heading of the empty list
        QVERIFY(runTool("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).size() > 2);
    }

    // A file that cannot be written is said, and leaves nothing behind.
    QVERIFY_THROWS_EXCEPTION(FileError, writeReportPdf(dir.filePath("no/such/dir/x.pdf"), report, QPageSize::A4));
}

QTEST_MAIN(PagesTest)
#include "pages_test.moc"
