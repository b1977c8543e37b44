#include "draw/pmm_surface_view.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "draw/plot_axes.h"
#include "model/number_text.h"

namespace velt {

void scalePmmView(PmmView& view, int oldW, int oldH, int W, int H)
{
    if (oldW <= 0 || oldH <= 0 || W <= 0 || H <= 0)
        return;
    view.PMM_ZOOM *= std::max(static_cast<double>(oldW) / W, static_cast<double>(oldH) / H);
}

namespace {

// The blank picture: white, framed, with the titles.
void DRAW_BLANK(QPainter& p, const PaintContext& c, const PmmSurface& s)
{
    using namespace canvas;
    const int ox = c.rect.left(), oy = c.rect.top();
    p.setBrush(kWhite);
    setPen(p, kBlack);
    rectangle(p, ox, oy, ox + c.rect.width(), oy + c.rect.height());
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    p.setFont(f);
    textOut(p, ox + 8 * c.k, oy + 5 * c.k,
            QStringLiteral("P-M-M Surface") +
                (s.LIMIT > 0 ? QString::fromStdString(Format(", limit strain %0.4F", {s.LIMIT})) : QString()),
            false);
    textOut(p, ox + 8 * c.k, oy + 25 * c.k, QStringLiteral("VELT-SEC"), false);
}

// The wire frame and guide frame as the view projects them.
void DRAW_LINE(QPainter& p, const PaintContext& c, const PmmSurface& s, const PmmView& view)
{
    const int W = c.rect.width(), H = c.rect.height();
    const std::vector<PmmPixel> surfaceAt = projectPmmNodes(s.PMM_NODES, view, W, H);
    const std::vector<PmmPixel> boxAt = projectPmmNodes(s.BOX_NODES, view, W, H);
    using namespace canvas;
    // Consecutive lines of one colour go out together, in their order.
    std::vector<QPoint> batch;
    QColor colour;
    auto flush = [&] {
        if (!batch.empty()) {
            setPen(p, colour);
            lines(p, batch.data(), static_cast<int>(batch.size()), false);
        }
        batch.clear();
    };
    auto add = [&](const std::vector<PmmPixel>& nodes, const TFRAME& l, const QColor& want) {
        const auto i = static_cast<std::size_t>(l.I), j = static_cast<std::size_t>(l.J);
        if (i >= nodes.size() || j >= nodes.size())
            return;
        if (want != colour)
            flush();
        colour = want;
        batch.push_back(c.rect.topLeft() + QPoint(nodes[i].DX, nodes[i].DY));
        batch.push_back(c.rect.topLeft() + QPoint(nodes[j].DX, nodes[j].DY));
    };
    for (std::size_t k = 1; k < s.PMM_LINES.size(); ++k) {
        const TFRAME& l = s.PMM_LINES[k];
        if (pmmNodeOk(s, l.I) && pmmNodeOk(s, l.J))
            add(surfaceAt, l, l.CL == FRAME_MERIDIAN ? kGrey : kBlue);
    }
    for (std::size_t k = 1; k < s.BOX_LINES.size(); ++k)
        add(boxAt, s.BOX_LINES[k], kRed);
    flush();
}

}  // namespace

void drawPmmSurface(QPainter& p, const PaintContext& c, const PmmSurface& s, const PmmView& view)
{
    canvas::beginPicture(p, c.rect);
    DRAW_BLANK(p, c, s);
    if (s.NPMMNODE() == 0) {
        canvas::setFixedFont(p, 8);
        canvas::noteLines(p, c.rect.left() + 8 * c.k, c.rect.top() + 45 * c.k, {"No surface to show"});
        p.restore();
        return;
    }
    DRAW_LINE(p, c, s, view);
    int failed = 0;
    for (int node = 1; node <= s.NPMMNODE(); ++node)
        failed += pmmNodeOk(s, node) ? 0 : 1;
    if (failed > 0) {
        canvas::setFixedFont(p, 8);
        canvas::noteLines(p, c.rect.left() + 8 * c.k, c.rect.top() + 45 * c.k, {notComputedNote(failed)});
    }
    p.restore();
}

}  // namespace velt
