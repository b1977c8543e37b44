/*
 * Lays out and paints the pages of the printed reports in fixed layout pixels. figureReport,
 * loadCombinationReport and textReport return a PrintedReport whose pages are closures that hold
 * their own data, so nothing is drawn until one is run. paintReport and renderReportPage run them
 * through paintPage, which scales the layout down to the device and adds the footer;
 * writeReportPdf points paintReport at a PDF in memory. The drawing helpers share the painter's
 * current font and pen, so the order of calls within a page matters. Coordinates such as 425,
 * 13553 and 8912 recur in several functions and have to change together.
 */
#include "draw/report_pages.h"

#include <QBuffer>
#include <QDate>
#include <QStringList>
#include <QFont>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <utility>
#include <memory>

#include "draw/curve_plots.h"
#include "draw/file_output.h"
#include "draw/section_plan.h"
#include "model/errors.h"

namespace velt {

namespace {

using canvas::kBlack;

// The style hint steers font substitution where the family is not installed. Points follow the
// device's resolution: 8 pt at 1200 dpi is 8 × 1200 / 72 ≈ 133 pixels.
void setFont(QPainter& p, const QString& family, int points)
{
    QFont f(family);
    if (family == QLatin1String("Courier New")) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    } else {
        f.setStyleHint(QFont::SansSerif);
    }
    f.setPointSize(points);
    p.setFont(f);
}

void line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

struct Label {
    int x, y;
    const char* text;
};

void labels(QPainter& p, std::initializer_list<Label> all)
{
    for (const Label& l : all)
        canvas::textOut(p, l.x, l.y, QString::fromLatin1(l.text), false);
}

// The product and the code under the frame, right-aligned to the title
// band's right edge: well inside the printable area of A4 and Letter.
void productLines(QPainter& p)
{
    const int right = 13553, h = canvas::textHeight(p);
    for (const auto& [y, text] : {std::pair{FOOTER_Y, "VELT SECTION V1.0"}, std::pair{FOOTER_Y + h, "HK-COP-2013"}})
        canvas::textOut(p, right - canvas::textWidth(p, QString::fromLatin1(text)), y, QString::fromLatin1(text),
                        false);
}

// The title block's values in the cells right of its four row labels, top
// to bottom; a long one is set smaller, down to 6 pt, then cut with an
// ellipsis so that it never runs over the frame.
void titleValues(QPainter& p, std::initializer_list<const std::string*> rows)
{
    // Five edges bound four rows: value i lies between rowTops[i] and rowTops[i + 1], so a fifth
    // value would read past the array.
    const int rowTops[] = {324, 552, 779, 995, 1212};
    const int left = 12237 + 60, right = 13553 - 60;
    p.save();
    canvas::setPen(p, kBlack);
    int row = 0;
    for (const std::string* value : rows) {
        const QRect cell(left, rowTops[row], right - left, rowTops[row + 1] - rowTops[row]);
        // Advanced before the empty check, so a missing value leaves its own cell blank and the
        // ones after it stay beside their labels.
        ++row;
        const QString text = QString::fromStdString(*value);
        if (text.isEmpty())
            continue;
        int points = 8;
        setFont(p, QStringLiteral("Arial"), points);
        // Tries 8, then 7, and stops at 6 whether or not the text fits the cell's 13493 − 12297 =
        // 1196 pixels.
        while (points > 6 && p.fontMetrics().horizontalAdvance(text) > cell.width())
            setFont(p, QStringLiteral("Arial"), --points);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
    }
    p.restore();
}

// The project, large, in the middle of the title band, which is otherwise
// empty: what names the page at a glance.
void bandTitle(QPainter& p, const std::string& project)
{
    if (project.empty())
        return;
    const QRect cell(2289 + 150, 324, 11212 - 2289 - 300, 1212 - 324);
    p.save();
    canvas::setPen(p, kBlack);
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    const QString text = QString::fromStdString(project);
    // The font is set before the width is tested, so when no size fits the loop ends with 11 pt
    // still set and the text is elided at that size.
    for (int points = 16; points >= 11; --points) {
        f.setPointSize(points);
        p.setFont(f);
        if (p.fontMetrics().horizontalAdvance(text) <= cell.width())
            break;
    }
    p.drawText(cell, Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
    p.restore();
}

// A note on the table, in the strip between the grid's bottom and the page
// frame, set smaller where it would not fit on one line.
void tableNote(QPainter& p, const QString& note)
{
    if (note.isEmpty())
        return;
    const QRect strip(425 + 40, 8912, 13553 - 425 - 80, PAGE_FRAME.bottom - 8912);
    p.save();
    canvas::setPen(p, kBlack);
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // Steps of 0.5 are exact in binary, so the sizes are 7, 6.5, 6, 5.5 and 5; a note too wide
    // even then is elided.
    for (double points = 7; points >= 5; points -= 0.5) {
        f.setPointSizeF(points);
        p.setFont(f);
        if (p.fontMetrics().horizontalAdvance(note) <= strip.width())
            break;
    }
    p.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(note, Qt::ElideRight, strip.width()));
    p.restore();
}

// The page frame and the title band both reports share.
void pageFrameAndTitleBand(QPainter& p)
{
    const PageRect f = PAGE_FRAME;
    line(p, f.left, f.top, f.right, f.top);
    line(p, f.right, f.top, f.right, f.bottom);
    line(p, f.right, f.bottom, f.left, f.bottom);
    line(p, f.left, f.bottom, f.left, f.top);

    line(p, 425, 324, 13553, 324);
    line(p, 13553, 324, 13553, 1212);
    line(p, 13553, 1212, 425, 1212);
    line(p, 425, 1212, 425, 324);
    for (const int x : {2289, 11212, 12237})
        line(p, x, 324, x, 1212);
    // These lines start at 11212, so the logo and project cells stay whole. titleValues repeats
    // the same y values as its row edges.
    for (const int y : {552, 779, 995})
        line(p, 11212, y, 13553, y);
}

void beginPage(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    canvas::setPen(p, kBlack);
    p.setBrush(Qt::NoBrush);
}

// Letters of the logo as closed outlines on a grid of 6 × 8 units, y down.
struct Outline {
    // The closing edge is implied, so the first point is not repeated at the end.
    std::vector<QPointF> points;
};

const std::vector<Outline>& logoLetters()
{
    static const std::vector<Outline> letters = {
        // V
        {{{0, 0}, {1.6, 0}, {3, 5.6}, {4.4, 0}, {6, 0}, {3.8, 8}, {2.2, 8}}},
        // E
        {{{0, 0},
          {6, 0},
          {6, 1.5},
          {1.6, 1.5},
          {1.6, 3.25},
          {5, 3.25},
          {5, 4.75},
          {1.6, 4.75},
          {1.6, 6.5},
          {6, 6.5},
          {6, 8},
          {0, 8}}},
        // L
        {{{0, 0}, {1.6, 0}, {1.6, 6.5}, {6, 6.5}, {6, 8}, {0, 8}}},
        // T
        {{{0, 0}, {6, 0}, {6, 1.5}, {3.8, 1.5}, {3.8, 8}, {2.2, 8}, {2.2, 1.5}, {0, 1.5}}},
    };
    return letters;
}

// The emblem beside the letters: a section frame holding an I-shape and four
// bars, on 8 × 8 units.
std::vector<Outline> logoEmblem()
{
    std::vector<Outline> parts = {
        {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}},
        {{{2, 1.8},
          {6, 1.8},
          {6, 2.6},
          {4.4, 2.6},
          {4.4, 5.4},
          {6, 5.4},
          {6, 6.2},
          {2, 6.2},
          {2, 5.4},
          {3.6, 5.4},
          {3.6, 2.6},
          {2, 2.6}}},
    };
    for (const QPointF c : {QPointF(1, 1), QPointF(7, 1), QPointF(7, 7), QPointF(1, 7)})
        parts.push_back({{c + QPointF(0, -0.45), c + QPointF(0.45, 0), c + QPointF(0, 0.45), c + QPointF(-0.45, 0)}});
    return parts;
}

// Points are rounded to whole pixels. A corner shared by two segments is computed the same way for
// both, so they meet exactly; the index modulo n closes the outline, and an empty one draws
// nothing.
void drawOutline(QPainter& p, const Outline& o, QPointF origin, double unit)
{
    const std::size_t n = o.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = origin + o.points[i] * unit, b = origin + o.points[(i + 1) % n] * unit;
        p.drawLine(a.toPoint(), b.toPoint());
    }
}

}  // namespace

// The date is that of the moment the footer is painted, not of the report's making. Without a
// source the footer starts with the date.
QString pageFooter(const PrintedReport& report, int page, int count)
{
    QStringList parts;
    if (!report.source.isEmpty())
        parts << report.source;
    parts << QDate::currentDate().toString(Qt::ISODate) << QString("page %1 of %2").arg(page + 1).arg(count);
    return parts.join(QStringLiteral("   "));
}

// Sets its own font and leaves it on the painter, so a caller that draws on afterwards has to set
// the one it needs.
void drawTextPage(QPainter& p, const TextPage& page)
{
    beginPage(p);
    setFont(p, QString::fromStdString(page.fontName), page.fontSize);
    for (const TextPlacement& l : page.lines)
        canvas::textOut(p, l.x, l.y, QString::fromStdString(l.text), false);
    if (page.frame) {
        const PageRect& f = *page.frame;
        p.drawRect(f.left, f.top, f.right - f.left, f.bottom - f.top);
    }
}

void PRINT_PROGRAM_LOGO(QPainter& p)
{
    const QRectF box(525, 509, 2199 - 525, 772 - 509);
    const double unit = box.height() / 8.0;
    const double letterWidth = 6 * unit, gap = 1.5 * unit, emblemGap = 2 * unit;
    const std::vector<Outline>& letters = logoLetters();
    // Four letters of 6 units, three gaps of 1.5, the wider gap of 2 and the emblem's 8 make 38.5
    // units of 263 / 8 = 32.875 pixels, about 1266 of the box's 1674; the rest is split evenly to
    // left and right.
    const double width = letters.size() * letterWidth + (letters.size() - 1) * gap + emblemGap + 8 * unit;
    QPointF origin(box.left() + (box.width() - width) / 2, box.top());
    for (const Outline& letter : letters) {
        drawOutline(p, letter, origin, unit);
        origin.rx() += letterWidth + gap;
    }
    // The loop has added a letter gap after the last letter too; it is exchanged here for the
    // emblem's gap.
    origin.rx() += emblemGap - gap;
    for (const Outline& part : logoEmblem())
        drawOutline(p, part, origin, unit);
}

void PRINT_TABLE_GRID(QPainter& p, const ReportTitle& title)
{
    canvas::setPen(p, kBlack);
    pageFrameAndTitleBand(p);
    line(p, 425, 4095, 3005, 4095);
    line(p, 3005, 4095, 3005, 8912);
    line(p, 425, 4095, 425, 8912);
    line(p, 425, 8912, 3005, 8912);
    labels(p, {{11330, 404, "Project"},
               {11334, 620, "Prepared by"},
               {11341, 841, "Checked by"},
               {11346, 1040, "Date"},
               {514, 875, "SECTION ANALYSIS"},
               {514, 1042, "AND DESIGN"}});
    // Paired with the row labels by position alone, so this order has to follow that of the labels
    // above.
    titleValues(p, {&title.PROJECT, &title.PREPARED_BY, &title.CHECKED_BY, &title.DATE});
    bandTitle(p, title.PROJECT);
    productLines(p);
}

void PRINT_OUT_TABLE_GRID(QPainter& p, const ReportTitle& title)
{
    canvas::setPen(p, kBlack);
    // Takes the size from the painter's font, so the caller must have set one in points: pointSize
    // gives −1 for a font set in pixels.
    const int size = p.font().pointSize();
    setFont(p, QStringLiteral("Arial"), size);
    pageFrameAndTitleBand(p);
    // The blocks are 4300, 4295 and 4307 pixels wide with 113 between them. Columns are stepped by
    // 844, so the fifth takes what is left: 4300 − 4 × 844 = 924 in the first block.
    const struct {
        int left, right;
    } blocks[] = {{425, 4725}, {4838, 9133}, {9246, 13553}};
    const char* const headings[] = {"LOAD COMB", "P(kN)", "Mx(kNm)", "My(kNm)", "LoadFraction"};
    for (const auto& b : blocks) {
        line(p, b.left, 1355, b.right, 1355);
        line(p, b.left, 1535, b.right, 1535);
        line(p, b.left, 8912, b.right, 8912);
        line(p, b.left, 1355, b.left, 8912);
        line(p, b.right, 1355, b.right, 8912);
        for (int c = 0; c < 5; ++c) {
            const int x = b.left + 844 * c;
            if (c > 0)
                line(p, x, 1355, x, 8912);
            labels(p, {{x + 62, 1415, headings[c]}});
        }
    }
    labels(p, {{11553, 404, "Date"},
               {11459, 620, "Calc. by"},
               {11341, 841, "Reviewed. by"},
               {11346, 1040, "Checked. by"},
               {514, 914, "SECTION ANALYSIS"},
               {514, 1081, "AND DESIGN"}});
    titleValues(p, {&title.DATE, &title.PREPARED_BY, &title.REVIEWED_BY, &title.CHECKED_BY});
    bandTitle(p, title.PROJECT);
    productLines(p);
    setFont(p, QStringLiteral("Courier New"), size);
}

namespace {

// A picture's box, WX × WY at (SX, SY): the picture clipped to it, then its
// border drawn again unclipped on the same pixels, so that no viewer loses
// the right and bottom edges to the clip.
template <class Paint>
void pictureBox(QPainter& p, int SX, int SY, int WX, int WY, Paint&& paint)
{
    paint(PaintContext{QRect(SX, SY, WX, WY), 7});
    p.save();
    p.setBrush(Qt::NoBrush);
    canvas::setPen(p, kBlack);
    // Half a pixel in and one pixel less in size puts the border on the centres of the outermost
    // pixels: for SX 425 and WX 2580 the sides lie at 425.5 and 3004.5, in pixels 425 and 3004.
    p.drawRect(QRectF(SX + 0.5, SY + 0.5, WX - 1, WY - 1));
    p.restore();
}

}  // namespace

void PRINT_DESIGN_SECTION(QPainter& p, const SectionModel& model, int SX, int SY, int WX, int WY)
{
    pictureBox(p, SX, SY, WX, WY, [&](const PaintContext& c) { drawSectionPlan(p, c, model); });
}

PrintedReport figureReport(SectionModel model, TextLines sectionData, ReportCurves curves, LoadMarkers markers)
{
    struct Data {
        SectionModel model;
        TextLines sectionData;
        ReportCurves curves;
        LoadMarkers markers;
    };
    // std::function needs a copyable callable. Sharing one constant block keeps copies of the page
    // cheap and the data alive after this function returns.
    auto data =
        std::make_shared<const Data>(Data{std::move(model), std::move(sectionData), std::move(curves), markers});
    PrintedReport report{QStringLiteral("PMM Report"), {}};
    report.pages.push_back([data](QPainter& p) {
        beginPage(p);
        PRINT_DESIGN_SECTION(p, data->model, 425, 1350, 2580, 2580);
        drawTextPage(p, figureReportDataText(data->sectionData));
        // drawTextPage has left the text page's font set, and the grid's labels are drawn in the
        // current one.
        setFont(p, QStringLiteral("Courier New"), 8);
        PRINT_TABLE_GRID(p, data->model);
        PRINT_PROGRAM_LOGO(p);
        // Places of the P-M plots; the fourth, at (8350, 5150), is the Mx-My plot's. Boxes of 5150
        // × 3720 leave 100 pixels between columns (3100 + 5150 = 8250) and 80 between rows (1350 +
        // 3720 = 5070).
        const struct {
            int x, y;
        } places[] = {{3100, 1350}, {8350, 1350}, {3100, 5150}};
        for (std::size_t i = 0; i < 3 && i < data->curves.pm.size(); ++i)
            pictureBox(p, places[i].x, places[i].y, 5150, 3720, [&](const PaintContext& c) {
                GEN_PM_CURVE_IMAGE(p, c, data->curves.pm[i], data->model, data->markers);
            });
        pictureBox(p, 8350, 5150, 5150, 3720, [&](const PaintContext& c) {
            GEN_MM_CURVE_IMAGE(p, c, data->curves.mm, data->model, data->markers);
        });
    });
    return report;
}

// The closures hold the page text, a ReportTitle and the note, not the model or the results, so
// neither has to outlive this call. Null results mean no note and rows from GEN_LOAD_REPORT_TEXT.
PrintedReport loadCombinationReport(const SectionModel& model, const AnalysisResults* results)
{
    PrintedReport report{QStringLiteral("Load Combination Report"), {}};
    // The note on the service limits goes under the grid, on every page:
    // in the columns its lines would be crossed by the grid's lines.
    QString note;
    if (results)
        for (const std::string& l : loadReportServiceNote(model, *results))
            note += (note.isEmpty() ? "" : " ") + QString::fromStdString(l);
    for (TextPage& page : loadReportPages(results ? loadReportRows(model, *results) : GEN_LOAD_REPORT_TEXT(model)))
        report.pages.push_back([page = std::move(page), title = ReportTitle(model), note](QPainter& p) {
            beginPage(p);
            // PRINT_OUT_TABLE_GRID reads its text size from this font, so it has to be set first.
            setFont(p, QStringLiteral("Courier New"), page.fontSize);
            PRINT_PROGRAM_LOGO(p);
            PRINT_OUT_TABLE_GRID(p, title);
            drawTextPage(p, page);
            tableNote(p, note);
        });
    return report;
}

PrintedReport textReport(const QString& title, std::vector<TextPage> pages)
{
    PrintedReport report{title, {}};
    for (TextPage& page : pages)
        report.pages.push_back([page = std::move(page)](QPainter& p) { drawTextPage(p, page); });
    return report;
}

namespace {

void paintPage(QPainter& painter, const QSize& device, const PrintedReport& report, std::size_t index)
{
    // The 1.0 keeps the layout from being enlarged; below that the tighter direction decides, so
    // the proportions hold. A device 4800 pixels high gives 0.5 against the layout's 9600, unless
    // its width asks for less.
    const double scale =
        std::min({1.0, double(device.width()) / LAYOUT_WIDTH, double(device.height()) / LAYOUT_HEIGHT});
    painter.save();
    painter.scale(scale, scale);
    // The inner save confines what a page does to pen, font or clip, while the scale outside it
    // still holds for the footer.
    painter.save();
    report.pages[index](painter);
    painter.restore();
    beginPage(painter);
    setFont(painter, QStringLiteral("Arial"), 8);
    canvas::textOut(painter, FOOTER_X, FOOTER_Y,
                    pageFooter(report, static_cast<int>(index), static_cast<int>(report.pages.size())), false);
    painter.restore();
}

}  // namespace

void paintReport(QPainter& painter, QPagedPaintDevice& device, const PrintedReport& report)
{
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        // The device opens its first page when the painter begins, so a new one is needed just
        // between pages; a report without pages leaves that first page blank.
        if (i > 0)
            device.newPage();
        paintPage(painter, QSize(device.width(), device.height()), report, i);
    }
}

void writeReportPdf(const QString& path, const PrintedReport& report, QPageSize::PageSizeId size)
{
    writeReportPdf(path, report, QPageLayout(QPageSize(size), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
}

void writeReportPdf(const QString& path, const PrintedReport& report, const QPageLayout& layout)
{
    QByteArray bytes;
    {
        // The block ends the lives of painter, writer and buffer, in that order, before the bytes
        // are used.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PAGE_DPI);
        writer.setPageLayout(layout);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("VELT Section v1.0"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw FileError(path.toStdString() + ": cannot make the PDF");
        paintReport(painter, writer, report);
        // Ended by hand because the destructor could not report a failure.
        if (!painter.end())
            throw FileError(path.toStdString() + ": cannot make the PDF");
    }
    // Reached only when the whole PDF exists, so a failure above leaves a file already at the path
    // untouched.
    writeFileBytes(path, bytes);
}

QImage renderReportPage(const PrintedReport& report, int page, int width)
{
    // Multiplied in 64 bits: width × 9600 passes the int range from a width of 223697 on.
    const int height = static_cast<int>(static_cast<long long>(width) * LAYOUT_HEIGHT / LAYOUT_WIDTH);
    QImage image(width, height, QImage::Format_RGB32);
    // Fonts in points take the layout's resolution; the painter scales.
    const int dotsPerMetre = qRound(PAGE_DPI / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    // A page number out of range gives a plain white image. An image larger than the layout is not
    // filled, as paintPage does not enlarge.
    if (page >= 0 && static_cast<std::size_t>(page) < report.pages.size()) {
        QPainter painter(&image);
        paintPage(painter, image.size(), report, static_cast<std::size_t>(page));
    }
    return image;
}

}  // namespace velt
