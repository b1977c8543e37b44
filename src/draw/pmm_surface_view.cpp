#include "draw/pmm_surface_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "draw/curve_plots.h"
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

using namespace canvas;

QFont titleFont()
{
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    return f;
}

// Whether a combination of a checked section was solved with the
// minimums: the markers then draw a square where it was solved.
bool anySolvedWithMinimums(const SectionModel* checked)
{
    if (checked == nullptr)
        return false;
    return std::any_of(checked->FORCES.begin(), checked->FORCES.end(),
                       [](const TFORCE& f) { return f.SOLVED_WITH_MINIMUMS; });
}

// Rows of the legend: rings, meridians and frame; with a check, the
// combinations and the critical one, and the squares where there are any.
int legendRows(const SectionModel* checked) { return checked == nullptr ? 3 : anySolvedWithMinimums(checked) ? 6 : 5; }

// The legend's row pitch: a little more than a line, for the taller glyphs
// of a fallback font (°).
int legendPitch(const QFontMetrics& fm) { return fm.height() + fm.height() / 4; }

// The legend's box in the top-right corner for `rows` rows whose longest
// text is `textWidth` wide.
QRect legendBox(const PaintContext& c, const QFontMetrics& fm, int rows, int textWidth)
{
    const int k = c.k, w = 8 * k + 24 * k + 6 * k + textWidth + 8 * k, h = rows * legendPitch(fm) + 8 * k;
    return QRect(c.rect.right() - 6 * k - w, c.rect.top() + 5 * k, w, h);
}

// The widest text a legend row may have: its box is laid out for it, so the
// margins do not depend on a combination's name.
int legendTextWidth(const QFontMetrics& fm)
{
    return fm.horizontalAdvance(QStringLiteral("Axes; planes Mx=0, My=0, P=0"));
}

// The tops of the two title lines and of the note under them, relative to
// the picture's top: 5, 25 and 45 where the title font (h high) leaves room.
int titleTop(const PaintContext& c, int line, int h)
{
    const int k = c.k;
    const int second = std::max(25 * k, 5 * k + h + 2 * k);
    return line == 0 ? 5 * k : line == 1 ? second : std::max(45 * k, second + h + 4 * k);
}

// The bottom of the titles and the note (in the font of `fm`) under them,
// relative to the picture's top, on `device` (the screen where none).
int titleBlockBottom(const PaintContext& c, const QFontMetrics& fm, const QPaintDevice* device)
{
    const int h = device != nullptr ? QFontMetrics(titleFont(), device).height() : QFontMetrics(titleFont()).height();
    return titleTop(c, 2, h) + fm.height();
}

// What an axis is called and measured in.
struct AxisName {
    const char* name;
    const char* unit;
};
constexpr std::array<AxisName, 3> kAxes = {{{"Mx", "kNm"}, {"My", "kNm"}, {"P, compression +", "kN"}}};

QPointF projected(const PmmProjection& projection, const PaintContext& c, double X, double Y, double Z)
{
    double x = 0, y = 0;
    projection.at(X, Y, Z, x, y);
    return QPointF(c.rect.left() + x, c.rect.top() + y);
}

double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

// Half the extent of a w × h box along the unit direction d.
double halfAlong(const QPointF& d, int w, int h) { return (std::fabs(d.x()) * w + std::fabs(d.y()) * h) / 2; }

QRect boxAt(const QPointF& centre, int w, int h)
{
    return QRect(toPixel(centre.x() - w / 2.0), toPixel(centre.y() - h / 2.0), w, h);
}

// The labels and tick marks of the three axes.
struct AxisMarks {
    std::vector<PmmLabel> labels;
    std::vector<QLineF> ticks;
};

// One axis as the picture shows it: the frame edge it is labelled along, on
// the picture, its direction and the side its labels go.
struct AxisEdge {
    int axis = 0;
    double lo = 0, hi = 0;
    QPointF from, to, along, out;
    double length = 0;
};

AxisMarks axisMarks(const PaintContext& c, const PmmSurface& s, const PmmView& view, const QFontMetrics& fm,
                    std::vector<QRect> taken)
{
    AxisMarks marks;
    if (s.BOX_NODES.size() < 31)
        return marks;
    const int k = c.k, h = fm.height();
    const PmmProjection projection(view, c.rect.width(), c.rect.height());
    double tx = 0, ty = 0;
    projection.turnAt(tx, ty);
    const QPointF turn(c.rect.left() + tx, c.rect.top() + ty);
    const auto& b = s.BOX_NODES;
    // The frame's reach along each axis: its axis lines through zero.
    const double lo[3] = {b[1].X, b[3].Y, b[21].Z}, hi[3] = {b[2].X, b[4].Y, b[22].Z};
    // The frame edges parallel to each axis, by their other two coordinates.
    const double x0 = b[1].X, x1 = b[2].X, y0 = b[3].Y, y1 = b[4].Y, z0 = b[21].Z, z1 = b[22].Z;
    const double others[3][5][2] = {{{0, 0}, {0, z0}, {0, z1}, {y0, 0}, {y1, 0}},
                                    {{0, 0}, {0, z0}, {0, z1}, {x1, 0}, {x0, 0}},
                                    {{0, 0}, {x1, 0}, {x0, 0}, {0, y1}, {0, y0}}};
    auto point = [&](int axis, double t, const double* o) {
        double p[3] = {0, 0, 0};
        p[axis] = t;
        p[axis == 0 ? 1 : 0] = o[0];
        p[axis == 2 ? 1 : 2] = o[1];
        return projected(projection, c, p[0], p[1], p[2]);
    };

    // The band beside an edge its labels take: as deep as a label of seven
    // characters is along the side they go.
    const int labelW = fm.horizontalAdvance(QStringLiteral("-000000"));
    auto band = [&](const AxisEdge& e) {
        const QPointF deep = e.out * (6 * k + 2 * halfAlong(e.out, labelW, h));
        const QPointF ends[] = {e.from, e.to, e.from + deep, e.to + deep};
        QRectF r(ends[0], QSizeF(0, 0));
        for (const QPointF& q : ends)
            r = r.united(QRectF(q, QSizeF(1, 1)));
        return r;
    };
    std::vector<AxisEdge> edges;
    std::vector<QRectF> bands;
    // P first: the axis the picture stands on.
    for (const int a : {2, 0, 1}) {
        if (!(hi[a] > lo[a]) || !std::isfinite(hi[a] - lo[a]))
            continue;
        // The edges by how far their lines pass from the middle of the
        // picture: the labels of the farthest, outside it, keep clear of the
        // surface. One whose labels would lie among another axis's is taken
        // only when no other is left.
        std::vector<std::pair<double, AxisEdge>> candidates;
        for (const auto& o : others[a]) {
            AxisEdge e;
            e.axis = a;
            e.lo = lo[a];
            e.hi = hi[a];
            e.from = point(a, lo[a], o);
            e.to = point(a, hi[a], o);
            const QPointF mid = (e.from + e.to) / 2 - turn, span = e.to - e.from;
            e.length = std::hypot(span.x(), span.y());
            // Seen (nearly) end on: its labels would pile up on one spot.
            if (e.length < 2 * h)
                continue;
            e.along = span / e.length;
            e.out = QPointF(-e.along.y(), e.along.x());
            const double side = dot(e.out, mid);
            if (side < 0 || (side < 1 && e.out.y() < 0))
                e.out = -e.out;
            candidates.emplace_back(std::fabs(side), e);
        }
        if (candidates.empty())
            continue;
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& x, const auto& y) { return x.first > y.first + 0.5; });
        const AxisEdge* chosen = &candidates.front().second;
        for (const auto& [distance, e] : candidates) {
            const QRectF b = band(e);
            if (std::none_of(bands.begin(), bands.end(), [&](const QRectF& other) { return other.intersects(b); })) {
                chosen = &e;
                break;
            }
        }
        edges.push_back(*chosen);
        bands.push_back(band(*chosen));
    }

    auto place = [&](const QRect& box) {
        if (!c.rect.contains(box))
            return false;
        for (const QRect& t : taken)
            if (t.intersects(box))
                return false;
        taken.push_back(box);
        return true;
    };
    auto exponentOf = [](const AxisEdge& e) {
        return labelExponent(std::max(std::fabs(e.lo), std::fabs(e.hi)), false);
    };

    // The titles first, at the positive ends: they name the axes.
    for (const AxisEdge& e : edges) {
        const AxisName& n = kAxes[static_cast<std::size_t>(e.axis)];
        const QString title = QString::fromUtf8(n.name) + QStringLiteral(" [") +
                              QString::fromStdString(scaledUnit(n.unit, exponentOf(e))) + QStringLiteral("]");
        const int w = fm.horizontalAdvance(title);
        const QPointF beyond = e.to + e.along * (6 * k + halfAlong(e.along, w, h));
        const QPointF beside = e.out * (4 * k + halfAlong(e.out, w, h));
        // Where the end has no room: beyond the row of tick labels, from the
        // positive end back.
        std::vector<QPointF> tries = {beyond, beyond + beside, beyond - beside, e.to + beside * 1.5};
        const QPointF behind = e.out * (10 * k + 2 * halfAlong(e.out, labelW, h) + halfAlong(e.out, w, h));
        for (const double t : {1.0, 0.75, 0.5, 0.25, 0.0})
            tries.push_back(e.from + (e.to - e.from) * t + behind);
        for (const QPointF& at : tries) {
            const QRect box = boxAt(at, w, h);
            if (place(box)) {
                marks.labels.push_back(PmmLabel{box, title});
                break;
            }
        }
    }

    // Round ticks on the frame's reach, every one marked; their labels where
    // they keep clear of each other.
    for (const AxisEdge& e : edges) {
        const AxisRange r = roundAxis(e.lo, e.hi);
        const int exponent = exponentOf(e);
        const double tolerance = 1e-9 * (e.hi - e.lo);
        std::vector<double> values;
        for (int i = 0; i < tickCount(r); ++i) {
            const double v = tickValue(r, i);
            if (v >= e.lo - tolerance && v <= e.hi + tolerance)
                values.push_back(v);
        }
        std::vector<QString> texts;
        std::vector<QPointF> at;
        std::vector<int> centres, extents;
        int anchor = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const QPointF p = e.from + e.along * (e.length * (values[i] - e.lo) / (e.hi - e.lo));
            marks.ticks.emplace_back(p, p + e.out * (4 * k));
            texts.push_back(QString::fromStdString(tickLabel(values[i], r.step, exponent)));
            const int w = fm.horizontalAdvance(texts.back());
            at.push_back(p + e.out * (6 * k + halfAlong(e.out, w, h)));
            centres.push_back(toPixel(dot(p - e.from, e.along)));
            extents.push_back(toPixel(2 * halfAlong(e.along, w, h)));
            if (values[i] == 0)
                anchor = static_cast<int>(i);
        }
        const std::vector<bool> kept = labelsThatFit(centres, extents, 4 * k, anchor);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!kept[i])
                continue;
            const QRect box = boxAt(at[i], fm.horizontalAdvance(texts[i]), h);
            if (place(box))
                marks.labels.push_back(PmmLabel{box, texts[i]});
        }
    }
    return marks;
}

// The boxes the titles, notes and legend take, which the axis labels keep
// clear of.
std::vector<QRect> fixedBoxes(const PaintContext& c, const QFontMetrics& fm, const SectionModel* checked,
                              const QPaintDevice* device)
{
    const QRect titles(c.rect.left(), c.rect.top(),
                       8 * c.k + QFontMetrics(titleFont(), device)
                                     .horizontalAdvance(QStringLiteral("P-M-M Surface, limit strain 0.00000")),
                       titleBlockBottom(c, fm, device));
    return {titles, legendBox(c, fm, legendRows(checked), legendTextWidth(fm))};
}

// The blank picture: white, framed, with the titles.
void DRAW_BLANK(QPainter& p, const PaintContext& c, const PmmSurface& s)
{
    const int ox = c.rect.left(), oy = c.rect.top();
    p.setBrush(kWhite);
    setPen(p, kBlack);
    rectangle(p, ox, oy, ox + c.rect.width(), oy + c.rect.height());
    p.setFont(titleFont());
    const int h = p.fontMetrics().height();
    textOut(p, ox + 8 * c.k, oy + titleTop(c, 0, h),
            QStringLiteral("P-M-M Surface") +
                (s.LIMIT > 0 ? QString::fromStdString(Format(", limit strain %0.4F", {s.LIMIT})) : QString()),
            false);
    textOut(p, ox + 8 * c.k, oy + titleTop(c, 1, h), QStringLiteral("VELT-SEC"), false);
}

// The top of the note under the titles, relative to the picture's top.
int noteTop(const QPainter& p, const PaintContext& c)
{
    return titleTop(c, 2, QFontMetrics(titleFont(), p.device()).height());
}

// Rings closer on the picture than this (pixels, at every node) to the last
// ring drawn are left out: more would only fill the surface solid.
constexpr int kRingSpacing = 3;

// The wire frame and guide frame as the view projects them. The rings are
// drawn where they stand kRingSpacing pixels apart, the first and last
// always; each meridian is drawn whole, through every node on it that falls
// on a new pixel, and broken at a node not computed. So a surface of
// thousands of levels draws as fast as one of a few hundred, and its
// meridians are exact.
void DRAW_LINE(QPainter& p, const PaintContext& c, const PmmSurface& s, const PmmView& view)
{
    const int W = c.rect.width(), H = c.rect.height();
    const std::vector<PmmPixel> surfaceAt = projectPmmNodes(s.PMM_NODES, view, W, H);
    const std::vector<PmmPixel> boxAt = projectPmmNodes(s.BOX_NODES, view, W, H);
    const QPoint origin = c.rect.topLeft();
    auto at = [&](const std::vector<PmmPixel>& nodes, int i) {
        const PmmPixel& n = nodes[static_cast<std::size_t>(i)];
        return origin + QPoint(n.DX, n.DY);
    };
    std::vector<QPoint> rings, frame;
    std::vector<std::vector<QPoint>> meridians;
    const int levels = s.NPMMNODE() / 12;
    const bool layered = s.NPMMNODE() == 12 * levels && s.NPMMLINE() == 24 * levels - 12 && levels > 0;
    if (layered) {
        int drawn = -1;
        for (int L = 0; L < levels; ++L) {
            bool apart = drawn < 0 || L == levels - 1;
            for (int j = 1; j <= 12 && !apart; ++j) {
                const PmmPixel &a = surfaceAt[static_cast<std::size_t>(12 * L + j)],
                               &b = surfaceAt[static_cast<std::size_t>(12 * drawn + j)];
                apart = std::abs(a.DX - b.DX) >= kRingSpacing || std::abs(a.DY - b.DY) >= kRingSpacing;
            }
            if (!apart)
                continue;
            for (int j = 1; j <= 12; ++j) {
                const int a = 12 * L + j, b = 12 * L + (j % 12) + 1;
                if (pmmNodeOk(s, a) && pmmNodeOk(s, b)) {
                    rings.push_back(at(surfaceAt, a));
                    rings.push_back(at(surfaceAt, b));
                }
            }
            drawn = L;
        }
        for (int j = 1; j <= 12; ++j) {
            std::vector<QPoint> run;
            for (int L = 0; L < levels; ++L) {
                const int node = 12 * L + j;
                if (!pmmNodeOk(s, node)) {
                    if (run.size() > 1)
                        meridians.push_back(std::move(run));
                    run.clear();
                    continue;
                }
                const QPoint q = at(surfaceAt, node);
                if (run.empty() || run.back() != q)
                    run.push_back(q);
            }
            if (run.size() > 1)
                meridians.push_back(std::move(run));
        }
    } else {
        std::vector<QPoint> pairs;
        for (std::size_t k = 1; k < s.PMM_LINES.size(); ++k) {
            const TFRAME& l = s.PMM_LINES[k];
            if (l.I < 1 || l.J < 1 || l.I > s.NPMMNODE() || l.J > s.NPMMNODE() || !pmmNodeOk(s, l.I) ||
                !pmmNodeOk(s, l.J))
                continue;
            std::vector<QPoint>& to = l.CL == FRAME_MERIDIAN ? pairs : rings;
            to.push_back(at(surfaceAt, l.I));
            to.push_back(at(surfaceAt, l.J));
        }
        for (std::size_t k = 0; k + 1 < pairs.size(); k += 2)
            meridians.push_back({pairs[k], pairs[k + 1]});
    }
    for (std::size_t k = 1; k < s.BOX_LINES.size(); ++k) {
        const TFRAME& l = s.BOX_LINES[k];
        if (l.I >= 1 && l.J >= 1 && static_cast<std::size_t>(l.I) < boxAt.size() &&
            static_cast<std::size_t>(l.J) < boxAt.size()) {
            frame.push_back(at(boxAt, l.I));
            frame.push_back(at(boxAt, l.J));
        }
    }
    // Rings, then meridians over them, then the frame over both.
    if (!rings.empty()) {
        setPen(p, kBlue);
        lines(p, rings.data(), static_cast<int>(rings.size()), false);
    }
    setPen(p, kGrey);
    for (const std::vector<QPoint>& run : meridians)
        lines(p, run.data(), static_cast<int>(run.size()), true);
    if (!frame.empty()) {
        setPen(p, kRed);
        lines(p, frame.data(), static_cast<int>(frame.size()), false);
    }
}

// The critical combination of a checked section, 0 when there is none.
int criticalOf(const SectionModel& m) { return m.CRIT_COMB >= 1 && m.CRIT_COMB <= m.NFORCE() ? m.CRIT_COMB : 0; }

// What each colour and mark is, in the top-right corner.
void drawLegend(QPainter& p, const PaintContext& c, const SectionModel* checked, int outside)
{
    const QFontMetrics fm = p.fontMetrics();
    const int k = c.k, h = legendPitch(fm);
    enum class Mark { Line, Circle, Square };
    struct Row {
        QColor colour;
        Mark mark;
        QString text;
    };
    std::vector<Row> rows = {{kBlue, Mark::Line, QStringLiteral("Rings: P constant")},
                             {kGrey, Mark::Line, QStringLiteral("Meridians: every 30\u00b0")},
                             {kRed, Mark::Line, QStringLiteral("Axes; planes Mx=0, My=0, P=0")}};
    if (checked != nullptr) {
        rows.push_back({kGrey, Mark::Circle,
                        outside == 0 ? QStringLiteral("Load combinations")
                                     : QStringLiteral("Loads, %1 off the picture").arg(outside)});
        if (const int critical = criticalOf(*checked)) {
            // A long name is cut to the legend's width.
            const QString lead = QStringLiteral("Critical: ");
            rows.push_back({kBlue, Mark::Circle,
                            lead + fm.elidedText(QString::fromStdString(checked->FORCES[critical].COMB_NAME),
                                                 Qt::ElideRight, legendTextWidth(fm) - fm.horizontalAdvance(lead))});
        }
        if (anySolvedWithMinimums(checked))
            rows.push_back({kGrey, Mark::Square, QStringLiteral("As solved with the minimums")});
    }
    const QRect box = legendBox(c, fm, legendRows(checked), legendTextWidth(fm));
    setPen(p, kGrey);
    p.setBrush(kWhite);
    rectangle(p, box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int top = box.top() + 4 * k + static_cast<int>(i) * h, mid = top + h / 2, x = box.left() + 8 * k;
        const Row& r = rows[i];
        setPen(p, r.colour, r.mark == Mark::Line ? 1 : k);
        const int l = x + 8 * k, t = mid - 4 * k, rr = x + 16 * k, b = mid + 4 * k;
        if (r.mark == Mark::Circle)
            ellipse(p, l, t, rr, b);
        else if (r.mark == Mark::Square)
            rectangle(p, l, t, rr, b);
        else
            p.drawLine(x, mid, x + 24 * k, mid);
        textOut(p, x + 30 * k, top, rows[i].text, false);
    }
}

}  // namespace

PmmMargins pmmMargins(const PaintContext& c, const SectionModel* checked)
{
    const QFontMetrics fm(fixedFont(8));
    const int k = c.k, h = fm.height();
    const QRect legend = legendBox(c, fm, legendRows(checked), legendTextWidth(fm));
    const int band = std::max(titleBlockBottom(c, fm, nullptr), legend.bottom() + 1 - c.rect.top());
    // Beside the frame: a tick label of seven characters; above and below: a
    // row of labels and a title.
    const int side = 10 * k + fm.horizontalAdvance(QStringLiteral("-000000"));
    return PmmMargins{side, band + h + 6 * k, side, 2 * h + 10 * k};
}

std::vector<PmmLabel> pmmAxisLabels(const PaintContext& c, const PmmSurface& s, const PmmView& view,
                                    const QFontMetrics& fm, std::vector<QRect> taken)
{
    return axisMarks(c, s, view, fm, std::move(taken)).labels;
}

QPoint pmmLoadPoint(const PaintContext& c, const PmmView& view, const TFORCE& f)
{
    const QPointF at = projected(PmmProjection(view, c.rect.width(), c.rect.height()), c, f.MX, f.MY, -f.P);
    return QPoint(toPixel(at.x()), toPixel(at.y()));
}

void drawPmmSurface(QPainter& p, const PaintContext& c, const PmmSurface& s, const PmmView& view,
                    const SectionModel* checked)
{
    beginPicture(p, c.rect);
    DRAW_BLANK(p, c, s);
    setFixedFont(p, 8);
    if (s.NPMMNODE() == 0) {
        noteLines(p, c.rect.left() + 8 * c.k, c.rect.top() + noteTop(p, c), {"No surface to show"});
        p.restore();
        return;
    }
    DRAW_LINE(p, c, s, view);
    int outside = 0;
    if (checked != nullptr) {
        // Each marker on a white disc, so that it stands out of the wire frame.
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        const int halo = 5 * c.k;
        for (const TFORCE& f : checked->FORCES) {
            const QPoint at = pmmLoadPoint(c, view, f);
            outside += c.rect.contains(at) ? 0 : 1;
            p.drawEllipse(at, halo, halo);
        }
        drawLoadMarkers(p, c, *checked, LoadMarkers{true, true},
                        [&](const TFORCE& f) { return pmmLoadPoint(c, view, f); });
    }
    const QFontMetrics fm = p.fontMetrics();
    const AxisMarks marks = axisMarks(c, s, view, fm, fixedBoxes(c, fm, checked, p.device()));
    setPen(p, kBlack);
    p.drawLines(marks.ticks.data(), static_cast<int>(marks.ticks.size()));
    // On white: a label the surface runs behind stays legible.
    for (const PmmLabel& l : marks.labels)
        textOut(p, l.box.left(), l.box.top(), l.text, true);
    drawLegend(p, c, checked, outside);
    int failed = 0;
    for (int node = 1; node <= s.NPMMNODE(); ++node)
        failed += pmmNodeOk(s, node) ? 0 : 1;
    if (failed > 0)
        noteLines(p, c.rect.left() + 8 * c.k, c.rect.top() + noteTop(p, c), {notComputedNote(failed)});
    p.restore();
}

}  // namespace velt
