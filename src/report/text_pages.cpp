#include "report/text_pages.h"

#include <algorithm>
#include <functional>

#include "analysis/mm_curve.h"
#include "analysis/pm_curve.h"
#include "model/number_text.h"

namespace velt {

namespace {

// Text of `points` at 1200 dpi is about 1.15 em high (Courier New and its
// metric twin); a line whose top lies above `bottom` less that fits.
int lineHeight(int points) { return (points * 1200 * 115 / 72 + 99) / 100; }

// How many lines `pitch` apart from `top` fit above the frame's bottom.
int linesPerPage(int top, int pitch, int points)
{
    return std::max(1, (PAGE_FRAME.bottom - lineHeight(points) - top) / pitch + 1);
}

TextPage framedPage(int fontSize)
{
    TextPage page;
    page.fontSize = fontSize;
    page.frame = PAGE_FRAME;
    return page;
}

// The line cut into pieces of at most `width` characters, at the last blank
// of each piece where there is one.
TextLines wrapLine(const std::string& line, int width)
{
    if (width <= 0 || static_cast<int>(line.size()) <= width)
        return {line};
    TextLines out;
    std::string rest = line;
    while (static_cast<int>(rest.size()) > width) {
        std::size_t cut = rest.rfind(' ', static_cast<std::size_t>(width));
        if (cut == std::string::npos || cut == 0)
            cut = static_cast<std::size_t>(width);
        out.push_back(rest.substr(0, cut));
        const std::size_t start = rest.find_first_not_of(' ', cut);
        rest = start == std::string::npos ? std::string() : rest.substr(start);
    }
    if (!rest.empty())
        out.push_back(rest);
    return out;
}

}  // namespace

void PRINT_SECTION_DATA_TEXT(TextPage& page, const TextLines& data, int SX, int SY, int TH)
{
    for (std::size_t k = 0; k < data.size(); ++k)
        page.lines.push_back({SX, SY + TH * static_cast<int>(k), data[k]});
}

void PRINT_PM_TEXT(TextPage& page, const TextLines& data, int SX, int SY)
{
    PRINT_SECTION_DATA_TEXT(page, data, SX, SY, 90);
}

std::vector<TextPage> sectionDataPages(const TextLines& summary)
{
    constexpr int kPerColumn = 60, kColumns = 4;
    std::vector<TextPage> pages;
    for (std::size_t i = 1; i < summary.size(); ++i) {
        const int n = static_cast<int>(i) - 1;
        const int page = n / (kPerColumn * kColumns);
        const int column = n / kPerColumn % kColumns;
        const int row = n % kPerColumn + 1;
        if (page >= static_cast<int>(pages.size()))
            pages.push_back(framedPage(8));
        pages.back().lines.push_back({425 + 3250 * column, 450 + 140 * row, summary[i]});
    }
    if (pages.empty())
        pages.push_back(framedPage(8));
    return pages;
}

std::vector<TextBlock> pmmTextBlocks(const ReportCurves& curves, double angle, double axial)
{
    const double angles[] = {0, 90, angle};
    const int xs[] = {425, 3825, 7225};
    std::vector<TextBlock> blocks;
    for (std::size_t i = 0; i < 3 && i < curves.pm.size(); ++i)
        blocks.push_back({xs[i], GEN_PM_analysis_result(curves.pm[i], angles[i]), 5, 62});
    blocks.push_back({10625, GEN_MM_analysis_result(curves.mm, axial), 5, 29});
    return blocks;
}

namespace {

// A block's lines cut to its width, in pieces of at most `room(k)` lines
// for piece k; every piece after the first starts with the block's heading
// again.
std::vector<TextLines> blockPieces(const TextBlock& block, const std::function<int(std::size_t)>& room)
{
    TextLines lines;
    for (const std::string& l : block.lines)
        for (std::string& piece : wrapLine(l, block.width))
            lines.push_back(std::move(piece));
    const TextLines heading(lines.begin(), lines.begin() + std::min<std::size_t>(block.headingLines, lines.size()));
    std::vector<TextLines> pieces;
    for (std::size_t next = 0; next < lines.size();) {
        TextLines piece = pieces.empty() ? TextLines{} : heading;
        const std::size_t end =
            std::min(lines.size(), next + static_cast<std::size_t>(
                                              std::max(1, room(pieces.size()) - static_cast<int>(piece.size()))));
        piece.insert(piece.end(), lines.begin() + static_cast<std::ptrdiff_t>(next),
                     lines.begin() + static_cast<std::ptrdiff_t>(end));
        pieces.push_back(std::move(piece));
        next = end;
    }
    return pieces;
}

}  // namespace

std::vector<TextPage> pmmTextReportPages(const ReportCurves& curves, double angle, double axial)
{
    const int perPage = linesPerPage(PMM_PAGE_TOP, PMM_PAGE_PITCH, PMM_PAGE_FONT);
    std::vector<TextPage> pages;
    auto place = [&](std::size_t page, const TextLines& piece, int x, int row) {
        while (pages.size() <= page)
            pages.push_back(framedPage(PMM_PAGE_FONT));
        PRINT_SECTION_DATA_TEXT(pages[page], piece, x, PMM_PAGE_TOP + row * PMM_PAGE_PITCH, PMM_PAGE_PITCH);
    };
    std::vector<TextBlock> blocks = pmmTextBlocks(curves, angle, axial);
    // The P-M tables side by side, each going on to the next pages in its
    // own column.
    std::size_t pmPages = 0;
    int lastPageRows = perPage;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        const std::vector<TextLines> pieces = blockPieces(blocks[i], [&](std::size_t) { return perPage; });
        for (std::size_t k = 0; k < pieces.size(); ++k)
            place(k, pieces[k], PMM_PAGE_LEFT + static_cast<int>(i) * PMM_PM_COLUMN, 0);
        if (pieces.size() > pmPages)
            lastPageRows = 0;
        pmPages = std::max(pmPages, pieces.size());
        if (pieces.size() == pmPages)
            lastPageRows = std::max(lastPageRows, static_cast<int>(pieces.back().size()));
    }
    // The Mx-My table after them, its pieces in narrow columns across the
    // page: under the P-M tables where their last page has room for its
    // heading and a few rows, else from a new page.
    const TextBlock& mm = blocks.back();
    const std::size_t columns = static_cast<std::size_t>((PAGE_FRAME.right - PMM_PAGE_LEFT) / PMM_MM_COLUMN);
    const int below = pmPages == 0 ? 0 : lastPageRows + 1;
    const bool under = pmPages > 0 && perPage - below >= mm.headingLines + 5;
    const std::size_t first = under ? pmPages - 1 : pmPages;
    auto rowOf = [&](std::size_t k) { return under && k < columns ? below : 0; };
    const std::vector<TextLines> pieces = blockPieces(mm, [&](std::size_t k) { return perPage - rowOf(k); });
    for (std::size_t k = 0; k < pieces.size(); ++k)
        place(first + k / columns, pieces[k], PMM_PAGE_LEFT + static_cast<int>(k % columns) * PMM_MM_COLUMN, rowOf(k));
    if (pages.empty())
        pages.push_back(framedPage(PMM_PAGE_FONT));
    return pages;
}

TextPage pmmTextReportPage(SectionModel& model, AnalysisResults& results, SolverState& state,
                           std::string_view angleText, std::string_view axialForceText)
{
    const double angle = StrToFloat(angleText);
    const double axial = StrToFloat(axialForceText);
    ReportCurves curves = runReportCurves(model, state, textReportCurves(angle, axial));
    TextPage page;
    page.fontSize = 5;
    for (const TextBlock& block : pmmTextBlocks(curves, angle, axial))
        PRINT_PM_TEXT(page, block.lines, block.x, 450);
    takePmCurve(results, curves.pm.back());
    takeMmCurve(results, curves.mm);
    return page;
}

std::vector<TextPage> loadReportPages(const TextLines& lines)
{
    constexpr int kPerColumn = 60, kPerPage = 180;
    std::vector<TextPage> pages;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i);
        if (n % kPerPage == 0) {
            pages.emplace_back();
            pages.back().fontSize = 7;
        }
        const int column = n % kPerPage / kPerColumn;
        const int row = n % kPerColumn + 1;
        pages.back().lines.push_back({column * 4400 + 500, 1500 + 120 * row, lines[i]});
    }
    if (pages.empty()) {
        pages.emplace_back();
        pages.back().fontSize = 7;
    }
    return pages;
}

TextPage figureReportDataText(const TextLines& sectionData)
{
    TextPage page;
    page.fontSize = 8;
    // A block longer than its box (the critical combination with the forces
    // the minimums made of it) closes up, in a smaller font, to stay inside.
    constexpr int kTop = 4100, kLineHeight = 140, kRoom = 8912 - 4100 - 20;
    int step = kLineHeight;
    if (sectionData.size() > 1 && static_cast<int>(sectionData.size()) * kLineHeight > kRoom + kLineHeight) {
        step = kRoom / static_cast<int>(sectionData.size());
        page.fontSize = 7;
    }
    PRINT_SECTION_DATA_TEXT(page, sectionData, 425, kTop, step);
    return page;
}

}  // namespace velt
