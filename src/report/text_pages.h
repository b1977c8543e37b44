#pragma once
// Page layouts of the printed text reports, in printer device pixels of a
// 1200 dpi page, without a printer: what goes where, in which font. The
// window hands a TextPage to the printer (or a PDF, or an image in a test).

#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/solver_state.h"
#include "report/text_reports.h"

namespace velt {

struct TextPlacement {
    int x = 0, y = 0;  // top-left corner of the line
    std::string text;
};

struct PageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct TextPage {
    std::string fontName = "Courier New";
    int fontSize = 8;  // points
    std::vector<TextPlacement> lines;
    PageRect frame;  // drawn with a clear brush
};

// "Print Section Data": the summary without its first rule, 140 pixels per
// line, 60 lines per column, columns 3250 pixels apart, in a page frame.
TextPage sectionDataPage(const TextLines& summary);

// Places a block's lines 90 pixels apart from (SX, SY), as the text report
// prints each of its four blocks.
void PRINT_PM_TEXT(TextPage& page, const TextLines& data, int SX, int SY);

// "Print PMM Report(Txt)": P-M curves at 0°, 90° and the typed moment angle
// (used as typed), and the Myy-Mzz contour at the typed axial force, side by
// side on one page. Both texts are read before anything is computed (throws
// ConversionError). The analyses leave their curves in `results` and the last
// fiber state in the model.
TextPage pmmTextReportPage(SectionModel& model, AnalysisResults& results, SolverState& state,
                           std::string_view angleText, std::string_view axialForceText);

}  // namespace velt
