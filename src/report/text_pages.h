#pragma once
// Page layouts of the printed text reports, in printer device pixels of a
// 1200 dpi landscape page, without a printer: what goes where, in which font.
// The window hands the pages to the printer (or a PDF, or an image in a
// test).
//
// Every report is laid out on one landscape page whose frame runs from
// (262, 162) to (13740, 9060); text that would pass the frame's bottom goes
// on to a next page, so that all of it lands on the paper.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/solver_state.h"
#include "report/report_curves.h"
#include "report/text_reports.h"

namespace velt {

struct TextPlacement {
    int x = 0, y = 0;  // top-left corner of the line
    std::string text;
};

struct PageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The frame of every printed page.
inline constexpr PageRect PAGE_FRAME{262, 162, 13740, 9060};

struct TextPage {
    std::string fontName = "Courier New";
    int fontSize = 8;  // points
    std::vector<TextPlacement> lines;
    std::optional<PageRect> frame;  // drawn with a clear brush
};

// Places lines TH pixels apart from (SX, SY).
void PRINT_SECTION_DATA_TEXT(TextPage& page, const TextLines& data, int SX, int SY, int TH);
// Places a block's lines 90 pixels apart from (SX, SY), as the text report
// prints each of its blocks.
void PRINT_PM_TEXT(TextPage& page, const TextLines& data, int SX, int SY);

// "Print Section Data": the summary without its first rule, 140 pixels per
// line from y = 590, 60 lines per column, columns 3250 pixels apart from
// x = 425, four columns to a page, in the page frame.
std::vector<TextPage> sectionDataPages(const TextLines& summary);

// A block of the text report: its lines, the first `headingLines` of which
// are repeated where the block goes on to a next page, at `x`; lines longer
// than `width` characters are wrapped at blanks.
struct TextBlock {
    int x = 0;
    TextLines lines;
    int headingLines = 0;
    int width = 0;
};

// The four blocks of "Print PMM Report(Txt)": the P-M tables of the three
// curves at x = 425, 3825 and 7225 and the Mx-My table at 10625.
// `curves` holds the P-M curves at 0°, 90° and `angle`, and the contour at
// `axial`.
std::vector<TextBlock> pmmTextBlocks(const ReportCurves& curves, double angle, double axial);

// "Print PMM Report(Txt)" in 7-point type, in the page frame, from y = 450
// at 130 pixels a line: the three P-M tables side by side in columns 4400
// pixels apart (62 characters of 70 pixels), then the Mx-My table in
// columns 2200 pixels apart (29 characters): a line under the P-M tables
// where their last page has room for its heading and five rows, else from a
// new page. A table longer than its room goes on under its repeated heading:
// a P-M table on the next page in its own column, the Mx-My table in the
// next column.
inline constexpr int PMM_PAGE_FONT = 7, PMM_PAGE_TOP = 450, PMM_PAGE_PITCH = 130, PMM_PAGE_LEFT = 425;
inline constexpr int PMM_PM_COLUMN = 4400, PMM_MM_COLUMN = 2200;
std::vector<TextPage> pmmTextReportPages(const ReportCurves& curves, double angle, double axial);

// The text report run as one command: both texts are read before anything is
// computed (throws ConversionError), the curves at 0°, 90° and the typed
// angle and the contour at the typed axial force are computed, and the four
// blocks are placed on one page without a frame, however long. The last P-M
// curve and the contour are left in `results`, the last fiber state in the
// model.
TextPage pmmTextReportPage(SectionModel& model, AnalysisResults& results, SolverState& state,
                           std::string_view angleText, std::string_view axialForceText);

// The load-combination report: 60 lines to a column at x = 500, 4900 and
// 9300, from y = 1620 at 120 pixels a line, 180 lines to a page, font size 7,
// without a frame (the table grid is drawn with the page).
std::vector<TextPage> loadReportPages(const TextLines& lines);

// The figure report's section-data text box: lines 140 pixels apart from
// (425, 4100), font size 8, without a frame; a block too long for its box
// (which ends at y = 8912) closes up in font size 7 to fit.
TextPage figureReportDataText(const TextLines& sectionData);

}  // namespace velt
