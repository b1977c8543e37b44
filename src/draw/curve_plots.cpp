#include "draw/curve_plots.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw/plot_axes.h"
#include "model/number_text.h"

namespace velt {

namespace {

using namespace canvas;

QString text(const std::string& s) { return QString::fromStdString(s); }

// The moment angle as every window, report and table gives it.
QString momentAngleNote(double angle)
{
    return text(Format("Moment angle = %0.0F", {angle})) +
           QString::fromUtf8("\u00b0 (Mx = M\u00b7sin, My = M\u00b7cos)");
}

// The limiting strain a curve was computed with, for its title; nothing
// before a run.
QString limitText(double limit) { return limit > 0 ? text(Format(", limit strain %0.4F", {limit})) : QString(); }

// What sets the curve plots apart within their shared frame.
struct FrameStyle {
    QString title, xTitle, yTitle, note;
    // Powers of ten the tick labels are written in (the titles say so).
    int xExponent = 0, yExponent = 0;
};

// An axis title with its unit, the unit scaled to the labels' power of ten.
QString axisTitle(const char* name, const char* unit, int exponent)
{
    return QString::fromUtf8(name) + QStringLiteral(" [") + text(scaledUnit(unit, exponent)) + QStringLiteral("]");
}

// The label exponent of an axis: engineering notation for small quantities.
int exponentOf(const AxisRange& a, bool engineering)
{
    return labelExponent(std::max(std::fabs(a.min), std::fabs(a.max)), engineering);
}

// The tick (index) at zero, or the first.
int zeroTick(const AxisRange& a)
{
    for (int i = 0; i < tickCount(a); ++i)
        if (tickValue(a, i) == 0)
            return i;
    return 0;
}

// The notes under the title: their first line's top.
int notesTop(const PaintContext& c, int h) { return c.rect.top() + 10 * c.k + h + 4 * c.k; }

// The plot area for `noteCount` notes under the title, in the font of
// `fm`: margins of 80·k, wider on the left to hold the row labels and the
// turned title, higher at the top to hold the notes above the angle note.
PlotFrame framedPlot(const PaintContext& c, const AxisRange& x, const AxisRange& y, int yExponent, int noteCount,
                     const QFontMetrics& fm)
{
    const int k = c.k, m = 80 * k, h = fm.height();
    int yLabelWidth = 0;
    for (int i = 0; i < tickCount(y); ++i)
        yLabelWidth = std::max(yLabelWidth, fm.horizontalAdvance(text(tickLabel(tickValue(y, i), y.step, yExponent))));
    const int left = std::max(m, 2 * k + h + 5 * k + yLabelWidth + 5 * k);
    const int top = std::max(m, notesTop(c, h) - c.rect.top() + noteCount * h + 2 * k + h + 5 * k);
    return plotFrame(c.rect.left(), c.rect.top(), c.rect.width(), c.rect.height(), m, x, y, left, top);
}

// The frame, texts, grid, tick labels, minor ticks and axes of a curve plot,
// with `notes` under the title. Tick labels sit outside the plot area, under
// it and left of it, so they never meet the curve or each other; where
// neighbours would touch, only every second (third …) one counted from zero
// is written. The left margin grows to hold the row labels and the turned
// title, the top one to hold the notes above the angle note.
PlotFrame drawFrame(QPainter& p, const PaintContext& c, AxisRange x, AxisRange y, const FrameStyle& s,
                    const std::vector<std::string>& notes)
{
    const int k = c.k, m = 80 * k;
    const int ox = c.rect.left(), oy = c.rect.top(), W = c.rect.width(), H = c.rect.height();

    setPen(p, kBlack);
    p.setBrush(kWhite);
    rectangle(p, ox, oy, ox + W, oy + H);

    const int h = textHeight(p);
    const int nx = tickCount(x), ny = tickCount(y);
    std::vector<QString> xLabels, yLabels;
    for (int i = 0; i < ny; ++i)
        yLabels.push_back(text(tickLabel(tickValue(y, i), y.step, s.yExponent)));
    const PlotFrame f = framedPlot(c, x, y, s.yExponent, static_cast<int>(notes.size()), p.fontMetrics());
    const int left = f.left, top = f.top;
    int yLabelWidth = 0;
    for (const QString& label : yLabels)
        yLabelWidth = std::max(yLabelWidth, textWidth(p, label));
    const int X0 = f.X(0), Y0 = f.Y(0);

    // Tick labels and where they go.
    std::vector<int> xAt, xWide, yAt, yHigh;
    for (int i = 0; i < nx; ++i) {
        xLabels.push_back(text(tickLabel(tickValue(x, i), x.step, s.xExponent)));
        xAt.push_back(f.X(tickValue(x, i)));
        xWide.push_back(textWidth(p, xLabels.back()));
    }
    for (int i = 0; i < ny; ++i) {
        yAt.push_back(f.Y(tickValue(y, i)));
        yHigh.push_back(h);
    }
    const std::vector<bool> xKept = labelsThatFit(xAt, xWide, 2 * textWidth(p, QStringLiteral(" ")), zeroTick(x));
    const std::vector<bool> yKept = labelsThatFit(yAt, yHigh, h / 4, zeroTick(y));

    // Under the plot: the labels (clear of the lowest row label), then the
    // title; left of it: the row labels, then the title turned upwards.
    const int xLabelTop = oy + H - m + h / 2 + 3 * k;
    const int yLabelRight = ox + left - 5 * k;
    textOut(p, ox + 10 * k, oy + 10 * k, s.title, false);
    textOut(p, ox + toPixel(W / 2.0) - textWidth(p, s.xTitle) / 2, xLabelTop + h + 3 * k, s.xTitle, false);
    textOut(p, ox + (W - m) - textWidth(p, s.note), oy + top - h - 5 * k, s.note, false);
    const int yTitleLeft = std::max(ox + 2 * k, yLabelRight - yLabelWidth - 5 * k - h);
    DRAW_ROTATED_TEXT(p, s.yTitle, yTitleLeft, oy + toPixel(H / 2.0) + textWidth(p, s.yTitle) / 2, 90, 8);

    setPen(p, kGrey, 1, true);
    for (int i = 0; i < nx; ++i) {
        const auto n = static_cast<std::size_t>(i);
        p.drawLine(xAt[n], oy + top, xAt[n], oy + H - m);
        if (xKept[n])
            textOut(p, xAt[n] - xWide[n] / 2, xLabelTop, xLabels[n], false);
    }
    for (int i = 0; i < ny; ++i) {
        const auto n = static_cast<std::size_t>(i);
        p.drawLine(ox + left, yAt[n], ox + W - m, yAt[n]);
        if (yKept[n])
            textOut(p, yLabelRight - textWidth(p, yLabels[n]), yAt[n] - h / 2, yLabels[n], false);
    }

    // Five minor ticks a step along the axes through zero.
    setPen(p, kBlue, 1, true);
    for (int o = 0; o <= 5 * (ny - 1); ++o) {
        const int yp = f.Y(y.min + o * y.step / 5);
        p.drawLine(X0, yp, X0 - 5 * k, yp);
    }
    for (int o = 0; o <= 5 * (nx - 1); ++o) {
        const int xp = f.X(x.min + o * x.step / 5);
        p.drawLine(xp, Y0, xp, Y0 + 5 * k);
    }

    setPen(p, kBlack);
    p.drawLine(X0, oy + top, X0, oy + H - m);
    p.drawLine(ox + left, Y0, ox + W - m, Y0);
    return f;
}

// The curve through its drawn points in index order, broken where a point is
// left out.
void drawCurve(QPainter& p, const PlotFrame& f, const std::vector<PlotPoint>& points)
{
    QPolygon run;
    auto flush = [&] {
        if (run.size() > 1)
            lines(p, run.constData(), static_cast<int>(run.size()), true);
        run.clear();
    };
    for (const PlotPoint& q : points) {
        if (q.ok)
            run << QPoint(f.X(q.u), f.Y(q.v));
        else
            flush();
    }
    flush();
}

// A circle of radius r about a plot position, unless it lies wholly outside
// the picture.
void marker(QPainter& p, const PaintContext& c, int x, int y, int r)
{
    if (!c.rect.adjusted(-r, -r, r, r).contains(x, y))
        return;
    ellipse(p, x - r, y - r, x + r, y + r);
}

// A combination as the check solved it: where the minimums changed its
// forces, the forces solved for.
TFORCE asSolved(const TFORCE& f)
{
    TFORCE t = f;
    if (f.SOLVED_WITH_MINIMUMS) {
        t.P = f.SOLVED_P;
        t.MX = f.SOLVED_MX;
        t.MY = f.SOLVED_MY;
    }
    return t;
}

// Grey circles for every combination, then blue for the critical one. A
// combination the minimums changed is also drawn where they put it, as a
// square joined to its circle by a dotted line: its load fraction belongs
// there.
template <class Place>
void drawMarkers(QPainter& p, const PaintContext& c, const SectionModel& model, LoadMarkers markers, Place&& place)
{
    p.setBrush(Qt::NoBrush);
    const int r = 4 * c.k;
    auto mark = [&](const TFORCE& force, const QColor& colour) {
        const QPoint at = place(force);
        setPen(p, colour, c.k);  // k pixels wide: legible on paper
        marker(p, c, at.x(), at.y(), r);
        if (!force.SOLVED_WITH_MINIMUMS)
            return;
        const QPoint to = place(asSolved(force));
        if (!c.rect.adjusted(-r, -r, r, r).contains(to))
            return;
        rectangle(p, to.x() - r, to.y() - r, to.x() + r, to.y() + r);
        // The dotted line between the circle's edge and the square's.
        const QPointF d = QPointF(to - at);
        const double length = std::hypot(d.x(), d.y());
        if (length <= 3 * r)
            return;
        const QPointF u = d / length;
        setPen(p, colour, c.k, true);
        p.drawLine((QPointF(at) + u * (r + 2)).toPoint(), (QPointF(to) - u * (r + 2)).toPoint());
    };
    if (markers.all)
        for (const TFORCE& force : model.FORCES)
            mark(force, kGrey);
    if (markers.critical && model.CRIT_COMB != 0 && model.NFORCE() != 0 && model.CRIT_COMB <= model.NFORCE()) {
        const TFORCE& critical = model.FORCES[model.CRIT_COMB];
        mark(critical, kBlue);
    }
}

// Notes about left-out points or a curve without extent, under the title.
void drawNotes(QPainter& p, const PaintContext& c, const std::vector<std::string>& notes)
{
    noteLines(p, c.rect.left() + 10 * c.k, notesTop(c, textHeight(p)), notes);
}

// How many of the combinations marked were solved with the minimums.
int solvedMarked(const SectionModel& model, LoadMarkers markers)
{
    const bool critical =
        markers.critical && model.CRIT_COMB != 0 && model.NFORCE() != 0 && model.CRIT_COMB <= model.NFORCE();
    int n = 0;
    for (int i = 1; i <= model.NFORCE(); ++i)
        n += (markers.all || (critical && i == model.CRIT_COMB)) && model.FORCES[i].SOLVED_WITH_MINIMUMS ? 1 : 0;
    return n;
}

// A P-M or Mx-My plot: frame, curve, load markers (each at `place` of the
// frame and the combination), notes.
template <class Place>
void curvePlot(QPainter& p, const PaintContext& c, const std::vector<PlotPoint>& points, const CurveExtremes& e,
               AxisRange x, AxisRange y, const FrameStyle& s, const std::string& noCurve, const SectionModel& model,
               LoadMarkers markers, Place&& place, const std::vector<std::string>& moreNotes = {})
{
    beginPicture(p, c.rect);
    setFixedFont(p, 8);
    std::vector<std::string> notes = curveNotes(e, x.unit || y.unit, noCurve);
    notes.insert(notes.end(), moreNotes.begin(), moreNotes.end());
    const int solved = solvedMarked(model, markers);
    if (solved > 0)
        notes.push_back(std::to_string(solved) + (solved == 1 ? " combination" : " combinations") +
                        " solved with the minimums: the square is the load solved for");
    const PlotFrame f = drawFrame(p, c, x, y, s, notes);
    setPen(p, kRed, c.k);
    drawCurve(p, f, points);
    drawMarkers(p, c, model, markers, [&](const TFORCE& t) { return place(f, t); });
    drawNotes(p, c, notes);
    p.restore();
}

}  // namespace

namespace {

// The points a plot draws (the first being result `first`) and its axes.
struct CurveLayout {
    std::vector<PlotPoint> points;
    int first = 0;
    CurveExtremes e;
    AxisRange x, y;
};

// The P-M and Mx-My plots: moments across, on a symmetric axis; up the
// axial force (rounded, taking in zero) or the other moment (symmetric).
CurveLayout momentPlot(std::vector<PlotPoint> points, int first, bool momentsUp)
{
    CurveLayout l;
    l.points = std::move(points);
    l.first = first;
    l.e = curveExtremes(l.points);
    l.x = symmetricAxis(l.e.umin, l.e.umax, 500);
    l.y = momentsUp ? symmetricAxis(l.e.vmin, l.e.vmax, 500) : roundedAxis(l.e.vmin, l.e.vmax, 1000);
    return l;
}

CurveLayout pmLayout(const AnalysisResults& r)
{
    return momentPlot(curvePoints(r.PM_M, r.PM_P, r.PM_OK, 1, r.pmPointCount()), 1, false);
}

CurveLayout mmLayout(const AnalysisResults& r)
{
    return momentPlot(curvePoints(r.MM_MX, r.MM_MY, r.MM_OK, 0, r.mmLastIndex()), 0, true);
}

CurveLayout mphiLayout(const AnalysisResults& r)
{
    CurveLayout l;
    l.points = curvePoints(r.MPHI_PHI, r.MPHI_M, r.MPHI_OK, 0, r.mphiLastIndex());
    // The ranges come from the points after the origin.
    l.e = curveExtremes(l.points.size() > 1 ? std::vector<PlotPoint>(l.points.begin() + 1, l.points.end()) : l.points);
    l.x = positiveAxis(l.e.drawn > 0 ? l.e.umax : 0, 0.001);
    // The idealised line's level may lie above the curve's largest moment.
    const double top = r.MPHI_IDEAL.valid ? std::max(l.e.vmax, r.MPHI_IDEAL.Mn) : l.e.vmax;
    l.y = positiveAxis(l.e.drawn > 0 ? top : 0, 200);
    return l;
}

// A plot's frame as painted on screen: in the fixed font at 8 points, with
// the notes the curve itself gives.
PlotFrame frameOf(const PaintContext& c, const CurveLayout& l, int moreNotes)
{
    const int notes = static_cast<int>(curveNotes(l.e, l.x.unit || l.y.unit, "").size()) + moreNotes;
    return framedPlot(c, l.x, l.y, exponentOf(l.y, false), notes, QFontMetrics(fixedFont(8)));
}

}  // namespace

void drawLoadMarkers(QPainter& painter, const PaintContext& c, const SectionModel& model, LoadMarkers markers,
                     const std::function<QPoint(const TFORCE&)>& place)
{
    drawMarkers(painter, c, model, markers, place);
}

int curvePointAt(CurvePlot plot, const PaintContext& c, const AnalysisResults& r, QPoint at, int radius)
{
    const CurveLayout l = plot == CurvePlot::Pm ? pmLayout(r) : plot == CurvePlot::Mm ? mmLayout(r) : mphiLayout(r);
    const PlotFrame f = frameOf(c, l, plot == CurvePlot::Mm && !r.MM_ENCLOSES ? 1 : 0);
    int best = -1;
    double bestDistance = radius;
    for (std::size_t i = 0; i < l.points.size(); ++i) {
        const PlotPoint& q = l.points[i];
        if (!q.ok)
            continue;
        const double d = std::hypot(f.X(q.u) - at.x(), f.Y(q.v) - at.y());
        if (d <= bestDistance) {
            bestDistance = d;
            best = l.first + static_cast<int>(i);
        }
    }
    return best;
}

void GEN_PM_CURVE_IMAGE(QPainter& painter, const PaintContext& c, const AnalysisResults& r, const SectionModel& model,
                        LoadMarkers markers)
{
    const CurveLayout l = pmLayout(r);
    const std::vector<PlotPoint>& points = l.points;
    const CurveExtremes& e = l.e;
    const FrameStyle s{.title = QStringLiteral("P-M Curve [HK-COP-2013]") + limitText(r.PM_LIMIT),
                       .xTitle = axisTitle("Moment M", "kNm", exponentOf(l.x, false)),
                       .yTitle = axisTitle("Axial force P, compression +", "kN", exponentOf(l.y, false)),
                       .note = momentAngleNote(r.PM_ANG),
                       .xExponent = exponentOf(l.x, false),
                       .yExponent = exponentOf(l.y, false)};
    // The moment of a combination along the curve's bending direction; its
    // axial force with the sign of the curve (compression positive).
    const double a = r.PM_ANG * 3.14159265358979323846 / 180;
    const double sa = std::sin(a), ca = std::cos(a);
    curvePlot(painter, c, points, e, l.x, l.y, s, "No point of the curve could be computed", model, markers,
              [&](const PlotFrame& f, const TFORCE& t) { return QPoint(f.X(t.MX * sa + t.MY * ca), f.Y(-t.P)); });
}

void GEN_MM_CURVE_IMAGE(QPainter& painter, const PaintContext& c, const AnalysisResults& r, const SectionModel& model,
                        LoadMarkers markers)
{
    const CurveLayout l = mmLayout(r);
    std::vector<PlotPoint> points = l.points;
    const CurveExtremes& e = l.e;
    std::vector<std::string> notes;
    if (!r.MM_ENCLOSES) {
        // The contour lies beside the origin: the far crossings of the
        // directions that meet it, then their near crossings back, closed.
        notes.push_back("The contour does not enclose the moment origin");
        const int m = r.mmLastIndex();
        int gap = 0;
        while (gap < m && AnalysisResults::pointOk(r.MM_OK, gap))
            ++gap;
        std::vector<PlotPoint> far, near;
        for (int j = 1; j <= m; ++j) {
            const int i = (gap + j) % m;
            if (!AnalysisResults::pointOk(r.MM_OK, i))
                continue;
            far.push_back(points[static_cast<std::size_t>(i)]);
            if (AnalysisResults::flagSet(r.MM_NEAR_OK, i))
                near.push_back(
                    {r.MM_NEAR_MX[static_cast<std::size_t>(i)], r.MM_NEAR_MY[static_cast<std::size_t>(i)], true});
        }
        points = far;
        points.insert(points.end(), near.rbegin(), near.rend());
        if (!far.empty())
            points.push_back(far.front());
    }
    const FrameStyle s{.title = QStringLiteral("Mx-My Curve [HK-COP-2013]") + limitText(r.MM_LIMIT),
                       .xTitle = axisTitle("Moment Mx", "kNm", exponentOf(l.x, false)),
                       .yTitle = axisTitle("Moment My", "kNm", exponentOf(l.y, false)),
                       .note = text(Format("Axial Load = %0.2F kN", {r.MM_AXIAL})),
                       .xExponent = exponentOf(l.x, false),
                       .yExponent = exponentOf(l.y, false)};
    curvePlot(
        painter, c, points, e, l.x, l.y, s, "No contour at this axial force", model, markers,
        [](const PlotFrame& f, const TFORCE& t) { return QPoint(f.X(t.MX), f.Y(t.MY)); }, notes);
}

namespace {

const QColor kIdealised(0, 128, 0);

void setDashedPen(QPainter& p, const QColor& colour, int width)
{
    QPen pen(colour, width, Qt::DashLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
}

// The idealisation over the curve: the elasto-plastic line of equal area
// dashed, first yield as a circle, and a legend of the three in the lower
// right corner of the plot, where a curve that rises and levels leaves room.
void drawIdealisation(QPainter& p, const PaintContext& c, const PlotFrame& f, const MphiIdealisation& d)
{
    if (!d.valid)
        return;
    const int k = c.k;
    setDashedPen(p, kIdealised, 2 * k);
    const QPoint line[] = {QPoint(f.X(0), f.Y(0)), QPoint(f.X(d.phiY), f.Y(d.Mn)), QPoint(f.X(d.phiU), f.Y(d.Mn))};
    lines(p, line, 3, true);
    p.setBrush(Qt::NoBrush);
    const int r = 4 * k;
    setPen(p, kBlue, 2 * k);
    marker(p, c, f.X(d.firstYieldPhi), f.Y(d.firstYieldM), r);

    const QString texts[] = {
        QStringLiteral("M-Phi curve"),
        QStringLiteral("Idealised: Mn %1 kNm, \u03bc %2").arg(d.Mn, 0, 'f', 1).arg(d.ductility, 0, 'f', 2),
        QStringLiteral("First yield: M'y %1 kNm").arg(d.firstYieldM, 0, 'f', 1)};
    const int h = textHeight(p), swatch = 24 * k, gap = 6 * k;
    int wide = 0;
    for (const QString& t : texts)
        wide = std::max(wide, textWidth(p, t));
    const int right = f.X(f.xmax) - 8 * k, bottom = f.Y(f.ymin) - 8 * k;
    const int left = right - wide - swatch - 3 * gap, top = bottom - 3 * (h + gap) - gap;
    setPen(p, kBlack);
    p.setBrush(kWhite);
    rectangle(p, left, top, right, bottom);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const int y = top + gap + i * (h + gap), mid = y + h / 2;
        const int x0 = left + gap, x1 = x0 + swatch;
        if (i == 0) {
            setPen(p, kRed, 2 * k);
            p.drawLine(x0, mid, x1, mid);
        } else if (i == 1) {
            setDashedPen(p, kIdealised, 2 * k);
            p.drawLine(x0, mid, x1, mid);
        } else {
            setPen(p, kBlue, 2 * k);
            marker(p, c, (x0 + x1) / 2, mid, r);
        }
        setPen(p, kBlack);
        textOut(p, x1 + gap, y, texts[i], false);
    }
}

}  // namespace

void GEN_M_fai_CURVE_IMAGE(QPainter& painter, const PaintContext& c, const AnalysisResults& r)
{
    beginPicture(painter, c.rect);
    setFixedFont(painter, 8);
    const CurveLayout l = mphiLayout(r);
    // Curvature in engineering notation (×10⁻³ 1/m for a usual section).
    const FrameStyle s{.title = QStringLiteral("M-Phi Curve"),
                       .xTitle = axisTitle("Curvature \u03c6", "1/m", exponentOf(l.x, true)),
                       .yTitle = axisTitle("Moment M", "kNm", exponentOf(l.y, false)),
                       .note = momentAngleNote(r.MPHI_SANG),
                       .xExponent = exponentOf(l.x, true),
                       .yExponent = exponentOf(l.y, false)};
    const std::vector<std::string> notes =
        curveNotes(l.e, l.x.unit || l.y.unit, "No point of the curve could be computed");
    const PlotFrame f = drawFrame(painter, c, l.x, l.y, s, notes);
    setPen(painter, kRed, 2 * c.k);
    drawCurve(painter, f, l.points);
    drawIdealisation(painter, c, f, r.MPHI_IDEAL);
    drawNotes(painter, c, notes);
    painter.restore();
}

}  // namespace velt
