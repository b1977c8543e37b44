#pragma once
// The printed reports' pages, painted with QPainter in the device pixels of a
// 1200 dpi landscape page: the same functions print, write a PDF and render
// an image. Fonts are given in points and so follow the device's resolution:
// the device a report is painted on must have a logical resolution of
// PAGE_DPI (a printer or PDF writer set to it, or an image whose dots per
// metre say so; renderReportPage makes such an image).

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "model/section_model.h"
#include "report/report_curves.h"
#include "report/text_pages.h"

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace velt {

inline constexpr int PAGE_DPI = 1200;
// What the layouts occupy: the page frame with its margin on every side and
// the texts under it. An A4 landscape page (14031 × 9921 pixels) holds it as
// it is; a smaller page gets it scaled down to fit.
inline constexpr int LAYOUT_WIDTH = PAGE_FRAME.right + PAGE_FRAME.left;
inline constexpr int LAYOUT_HEIGHT = 9600;

// A report ready to be painted: its pages, each painting itself in layout
// pixels, and the title a PDF or a print job carries.
struct PrintedReport {
    QString title;
    std::vector<std::function<void(QPainter&)>> pages;
    // The section's file name, said on every page with the date and "page n
    // of m" (the footer paintReport adds); empty: the section has no file.
    QString source;
};

// Where the footer goes: its left end and top, under the page frame, inside
// the printable area of A4 and Letter paper.
inline constexpr int FOOTER_X = 425, FOOTER_Y = 9131;
// The footer of page `page` (from 0) of `count`: "FILE   DATE   page n of m".
QString pageFooter(const PrintedReport& report, int page, int count);

// The lines of a text page in its font, and its frame with a clear brush.
void drawTextPage(QPainter& p, const TextPage& page);

// The product logo: outlined letters drawn as black line segments in the box
// (525, 509)–(2199, 772) of the title band.
void PRINT_PROGRAM_LOGO(QPainter& p);
// The figure report's page frame, title band with its texts, and the frame
// of the section-data text box, in the current font; the title's project,
// preparer, checker and date in the cells beside their labels.
void PRINT_TABLE_GRID(QPainter& p, const ReportTitle& title);
// The load report's page frame and title band, and its table of three blocks
// of five columns with their headings, in "Arial" at the current font size;
// the font is "Courier New" again afterwards. The title's date, preparer
// ("Calc. by"), reviewer and checker beside their labels.
void PRINT_OUT_TABLE_GRID(QPainter& p, const ReportTitle& title);
// The section plan in the box of top-left (SX, SY), WX × WY.
void PRINT_DESIGN_SECTION(QPainter& p, const SectionModel& model, int SX, int SY, int WX, int WY);

// "Print PMM Report(Fig)": one page with the section plan, the section-data
// text of `sectionData`, the P-M plots of curves.pm[0 … 2] (0°, 90°, 45°) and
// the Mx-My plot of curves.mm, under the title band. `model` gives the
// section and the load combinations the markers show.
PrintedReport figureReport(SectionModel model, TextLines sectionData, ReportCurves curves, LoadMarkers markers);
// "Print Report" of the load window: the combinations' lines in pages of
// three columns under the logo, the title band and the table grid.
// With `results`, the service checks the last check found at each
// combination's own load go under it (GEN_LOAD_REPORT_TEXT).
PrintedReport loadCombinationReport(const SectionModel& model, const AnalysisResults* results = nullptr);
// Pages of text ("Print Section Data", "Print PMM Report(Txt)").
PrintedReport textReport(const QString& title, std::vector<TextPage> pages);

// Paints the report's pages on `device`, on which `painter` is active,
// starting a new page between them. The layout keeps its pixels where the
// device's page holds it and is scaled down uniformly where not.
void paintReport(QPainter& painter, QPagedPaintDevice& device, const PrintedReport& report);

// Writes the report as a PDF of landscape pages of `size` at PAGE_DPI without
// margins; text stays text and lines stay lines. The PDF is made in memory
// and placed by the one file writer ("-" is standard output). Throws
// FileError.
void writeReportPdf(const QString& path, const PrintedReport& report, QPageSize::PageSizeId size);
// The same on pages of `layout` (a printer's paper and margins).
void writeReportPdf(const QString& path, const PrintedReport& report, const QPageLayout& layout);

// Page `page` (from 0) as an image `width` pixels wide, the layout scaled to
// it, for a look at it.
QImage renderReportPage(const PrintedReport& report, int page, int width);

}  // namespace velt
