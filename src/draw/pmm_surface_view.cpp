#include "draw/pmm_surface_view.h"

#include <QFont>
#include <QPainter>

#include "draw/plot_axes.h"

namespace velt {

bool pmmNodeOk(const PmmSurface& s, int node)
{
    const int points = s.pointCount();
    if (points < 2 || node < 1 || s.PMM_OK.size() < 6)
        return true;
    // Twelve nodes a level: the angle side of curves 0 … 5, then their
    // opposite side.
    const int n = (points - 2) / 2;
    const int L = (node - 1) / 12, r = (node - 1) % 12;
    const int c = r % 6, j = r < 6 ? L + 1 : 2 * n + 2 - L;
    return AnalysisResults::pointOk(s.PMM_OK[static_cast<std::size_t>(c)], j);
}

void DRAW_BLANK(QPainter& p, const PaintContext& c)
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
    textOut(p, ox + 8 * c.k, oy + 5 * c.k, QStringLiteral("P-M-M Surface"), false);
    textOut(p, ox + 8 * c.k, oy + 25 * c.k, QStringLiteral("VELT-SEC"), false);
}

void DRAW_LINE(QPainter& p, const PaintContext& c, const PmmSurface& s)
{
    using namespace canvas;
    const QPoint o = c.rect.topLeft();
    auto line = [&](const std::vector<TPMMNODE>& nodes, const TFRAME& l) {
        const auto i = static_cast<std::size_t>(l.I), j = static_cast<std::size_t>(l.J);
        if (i >= nodes.size() || j >= nodes.size())
            return;
        p.drawLine(o + QPoint(nodes[i].DX, nodes[i].DY), o + QPoint(nodes[j].DX, nodes[j].DY));
    };
    int pen = 0;
    for (std::size_t k = 1; k < s.PMM_LINES.size(); ++k) {
        const TFRAME& l = s.PMM_LINES[k];
        if (!pmmNodeOk(s, l.I) || !pmmNodeOk(s, l.J))
            continue;
        const int want = l.CL == FRAME_MERIDIAN ? 2 : 1;
        if (want != pen) {
            setPen(p, want == 2 ? kGrey : kBlue);
            pen = want;
        }
        line(s.PMM_NODES, l);
    }
    setPen(p, kRed);
    for (std::size_t k = 1; k < s.BOX_LINES.size(); ++k)
        line(s.BOX_NODES, s.BOX_LINES[k]);
}

void drawPmmSurface(QPainter& p, const PaintContext& c, PmmSurface& s, const PmmView& view)
{
    p.save();
    p.setClipRect(c.rect);
    DRAW_BLANK(p, c);
    if (s.NPMMNODE() == 0) {
        canvas::setFixedFont(p, 8);
        canvas::noteLines(p, c.rect.left() + 8 * c.k, c.rect.top() + 45 * c.k, {"No surface to show"});
        p.restore();
        return;
    }
    CAL_NODE_POINT(s, view, c.rect.width(), c.rect.height());
    DRAW_LINE(p, c, s);
    int failed = 0;
    for (int node = 1; node <= s.NPMMNODE(); ++node)
        failed += pmmNodeOk(s, node) ? 0 : 1;
    if (failed > 0) {
        canvas::setFixedFont(p, 8);
        canvas::noteLines(p, c.rect.left() + 8 * c.k, c.rect.top() + 45 * c.k,
                          {notComputedNote(failed)});
    }
    p.restore();
}

}  // namespace velt
