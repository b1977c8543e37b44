#include "draw/curve_plots.h"

#include <QPainter>
#include <QPolygon>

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
    return text(Format("Moment angle = %0.0F", {angle})) + QString::fromUtf8("\u00b0 (Mx = M\u00b7sin, My = M\u00b7cos)");
}

// The limiting strain a curve was computed with, for its title; nothing
// before a run.
QString limitText(double limit)
{
    return limit > 0 ? text(Format(", limit strain %0.4F", {limit})) : QString();
}

// What sets the P-M and the Mx-My plot apart within their shared frame.
struct FrameStyle {
    QString title, xTitle, yTitle, note;
    bool textsOnWhite = false;       // title, axis titles and note on white boxes
    bool gridLabelsOnWhite = false;  // grid labels on white boxes
    const char* rowLabelPattern = "%0.0F";
    int rowLabelGap = 0;  // right edge of the row labels this far left of the vertical axis
    // Unit of the title offset, the note's gap, the gap under the axis and the
    // tick length: k, or 1 where they stay plain pixel counts.
    int u = 1;
};

// The frame, texts, grid, minor ticks and axes of a curve plot.
PlotFrame drawFrame(QPainter& p, const PaintContext& c, AxisRange x, AxisRange y, const FrameStyle& s)
{
    const int k = c.k, u = s.u, m = 80 * k;
    const int ox = c.rect.left(), oy = c.rect.top(), W = c.rect.width(), H = c.rect.height();

    setPen(p, kBlack);
    p.setBrush(kWhite);
    rectangle(p, ox, oy, ox + W, oy + H);

    const PlotFrame f = plotFrame(ox, oy, W, H, m, x, y);
    const int X0 = f.X(0), Y0 = f.Y(0);

    const int h = textHeight(p);
    textOut(p, ox + 10 * u, oy + 10 * u, s.title, s.textsOnWhite);
    textOut(p, ox + toPixel(W / 2.0) - textWidth(p, s.xTitle) / 2, oy + (H - m) + h, s.xTitle, s.textsOnWhite);
    textOut(p, ox + (W - m) - textWidth(p, s.note), oy + m - h - 5 * u, s.note, s.textsOnWhite);
    DRAW_ROTATED_TEXT(p, s.yTitle, ox + m - h - 20 * k, oy + toPixel(H / 2.0) + textWidth(p, s.yTitle) / 2, 90, 8);

    setPen(p, kGrey, 1, true);
    for (int o = 0; o <= 8; ++o) {
        const double xv = f.xmin + o * f.dx;
        const int xp = f.X(xv);
        p.drawLine(xp, oy + m, xp, oy + H - m);
        const QString label = text(Format("%0.0F", {xv}));
        textOut(p, xp - textWidth(p, label) / 2, Y0 + 5 * u, label, s.gridLabelsOnWhite);

        const double yv = f.ymin + o * f.dy;
        const int yp = f.Y(yv);
        p.drawLine(ox + m, yp, ox + W - m, yp);
        const QString row = text(Format(s.rowLabelPattern, {yv}));
        textOut(p, X0 - s.rowLabelGap - textWidth(p, row), yp - h / 2, row, s.gridLabelsOnWhite);
    }

    setPen(p, kBlue, 1, true);
    for (int o = 0; o <= 40; ++o) {
        const int yp = f.Y(f.ymin + o * f.dy / 5);
        p.drawLine(X0, yp, X0 - 5 * u, yp);
        const int xp = f.X(f.xmin + o * f.dx / 5);
        p.drawLine(xp, Y0, xp, Y0 + 5 * u);
    }

    setPen(p, kBlack);
    p.drawLine(X0, oy + m, X0, oy + H - m);
    p.drawLine(ox + m, Y0, ox + W - m, Y0);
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
// there. Returns how many were.
template <class Place>
int drawMarkers(QPainter& p, const PaintContext& c, const SectionModel& model, LoadMarkers markers, Place&& place)
{
    p.setBrush(Qt::NoBrush);
    const int r = 4 * c.k;
    int solved = 0;
    auto mark = [&](const TFORCE& force, const QColor& colour) {
        const QPoint at = place(force);
        setPen(p, colour);
        marker(p, c, at.x(), at.y(), r);
        if (!force.SOLVED_WITH_MINIMUMS)
            return;
        ++solved;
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
        setPen(p, colour, 1, true);
        p.drawLine((QPointF(at) + u * (r + 2)).toPoint(), (QPointF(to) - u * (r + 2)).toPoint());
    };
    if (markers.all)
        for (const TFORCE& force : model.FORCES)
            mark(force, kGrey);
    if (markers.critical && model.CRIT_COMB != 0 && model.NFORCE() != 0 && model.CRIT_COMB <= model.NFORCE()) {
        const TFORCE& critical = model.FORCES[model.CRIT_COMB];
        // Drawn twice when all are shown: counted once.
        solved -= markers.all && critical.SOLVED_WITH_MINIMUMS ? 1 : 0;
        mark(critical, kBlue);
    }
    return solved;
}

// Notes about left-out points or a curve without extent, under the title.
void drawNotes(QPainter& p, const PaintContext& c, int u, const std::vector<std::string>& notes)
{
    const int h = textHeight(p);
    noteLines(p, c.rect.left() + 10 * u, c.rect.top() + 10 * u + h + 4 * c.k, notes);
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
    const PlotFrame f = drawFrame(p, c, x, y, s);
    setPen(p, kRed);
    drawCurve(p, f, points);
    const int solved = drawMarkers(p, c, model, markers, [&](const TFORCE& t) { return place(f, t); });
    std::vector<std::string> notes = curveNotes(e, x.unit || y.unit, noCurve);
    notes.insert(notes.end(), moreNotes.begin(), moreNotes.end());
    if (solved > 0)
        notes.push_back(std::to_string(solved) + (solved == 1 ? " combination" : " combinations") +
                        " solved with the minimums: the square is the load solved for");
    drawNotes(p, c, s.u, notes);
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
    l.e = curveExtremes(l.points.size() > 1 ? std::vector<PlotPoint>(l.points.begin() + 1, l.points.end())
                                            : l.points);
    l.x = positiveAxis(l.e.drawn > 0 ? l.e.umax : 0, 1, false);
    l.y = positiveAxis(l.e.drawn > 0 ? l.e.vmax : 0, 200, true);
    return l;
}

// Every plot's frame: a margin of 80·k on all four sides.
PlotFrame frameOf(const PaintContext& c, const CurveLayout& l)
{
    return plotFrame(c.rect.left(), c.rect.top(), c.rect.width(), c.rect.height(), 80 * c.k, l.x, l.y);
}

}  // namespace

int curvePointAt(CurvePlot plot, const PaintContext& c, const AnalysisResults& r, QPoint at, int radius)
{
    const CurveLayout l = plot == CurvePlot::Pm ? pmLayout(r) : plot == CurvePlot::Mm ? mmLayout(r) : mphiLayout(r);
    const PlotFrame f = frameOf(c, l);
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
                       .xTitle = QStringLiteral("Moment[kNm]"),
                       .yTitle = QStringLiteral("Axial Force[kN]"),
                       .note = momentAngleNote(r.PM_ANG),
                       .textsOnWhite = false,
                       .gridLabelsOnWhite = true,
                       .rowLabelPattern = "%0.0F",
                       .rowLabelGap = 5 * c.k,
                       .u = c.k};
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
                near.push_back({r.MM_NEAR_MX[static_cast<std::size_t>(i)], r.MM_NEAR_MY[static_cast<std::size_t>(i)], true});
        }
        points = far;
        points.insert(points.end(), near.rbegin(), near.rend());
        if (!far.empty())
            points.push_back(far.front());
    }
    const FrameStyle s{.title = QStringLiteral("Mx-My Curve [HK-COP-2013]") + limitText(r.MM_LIMIT),
                       .xTitle = QStringLiteral("Moment Mx[kNm]"),
                       .yTitle = QStringLiteral("Moment My[kNm]"),
                       .note = text(Format("Axial Load = %0.2F kN", {r.MM_AXIAL})),
                       .textsOnWhite = true,
                       .gridLabelsOnWhite = false,
                       .rowLabelPattern = "%0.0F  ",
                       .rowLabelGap = 0,
                       .u = 1};
    curvePlot(painter, c, points, e, l.x, l.y, s, "No contour at this axial force", model, markers,
              [](const PlotFrame& f, const TFORCE& t) { return QPoint(f.X(t.MX), f.Y(t.MY)); }, notes);
}

void GEN_M_fai_CURVE_IMAGE(QPainter& painter, const PaintContext& c, const AnalysisResults& r)
{
    beginPicture(painter, c.rect);
    setFixedFont(painter, 8);
    const int k = c.k, m = 80 * k;
    const int ox = c.rect.left(), oy = c.rect.top(), W = c.rect.width(), H = c.rect.height();

    setPen(painter, kBlack);
    painter.setBrush(kWhite);
    rectangle(painter, ox, oy, ox + W, oy + H);

    const CurveLayout l = mphiLayout(r);
    const std::vector<PlotPoint>& points = l.points;
    const CurveExtremes& e = l.e;
    const AxisRange x = l.x, y = l.y;
    const PlotFrame f = frameOf(c, l);

    const int h = textHeight(painter);
    const QString xTitle = QStringLiteral("Curvature[1/m]"), yTitle = QStringLiteral("Moment[kNm]");
    const QString note = momentAngleNote(r.MPHI_SANG);
    textOut(painter, ox + 10 * k, oy + 10 * k, QStringLiteral("M-Phi Curve"), false);
    textOut(painter, ox + toPixel(W / 2.0) - textWidth(painter, xTitle) / 2, oy + H - m + h + 5 * k, xTitle, false);
    textOut(painter, ox + W - m - textWidth(painter, note), oy + m - h - 5 * k, note, false);
    DRAW_ROTATED_TEXT(painter, yTitle, ox + m - h - 40 * k, oy + toPixel(H / 2.0) + textWidth(painter, yTitle) / 2,
                      90, 8);

    setPen(painter, kGrey, 1, true);
    for (int o = 0; o <= 4; ++o) {
        const double xv = o * 2 * f.dx;
        const int xp = f.X(xv);
        painter.drawLine(xp, oy + m, xp, oy + H - m);
        const QString label = text(Format("%0.3e", {xv}));
        textOut(painter, xp - textWidth(painter, label) / 2, oy + H - m + 5 * k, label, true);
    }
    for (int o = 0; o <= 8; ++o) {
        const double yv = o * f.dy;
        const int yp = f.Y(yv);
        painter.drawLine(ox + m, yp, ox + W - m, yp);
        const QString label = text(Format("%0.0F", {yv}));
        textOut(painter, ox + m - 5 * k - textWidth(painter, label), yp - h / 2, label, true);
    }

    setPen(painter, kBlue, 1, true);
    for (int o = 0; o <= 40; ++o) {
        const int yp = f.Y(o / 5.0 * f.dy);
        painter.drawLine(ox + m, yp, ox + m - 5 * k, yp);
        const int xp = f.X(o / 5.0 * f.dx);
        painter.drawLine(xp, oy + H - m, xp, oy + H - m + 5 * k);
    }

    setPen(painter, kBlack);
    painter.drawLine(ox + m, oy + m, ox + m, oy + H - m);
    painter.drawLine(ox + m, oy + H - m, ox + W - m, oy + H - m);

    setPen(painter, kRed, 2);
    drawCurve(painter, f, points);

    drawNotes(painter, c, k, curveNotes(e, x.unit || y.unit, "No point of the curve could be computed"));
    painter.restore();
}

}  // namespace velt
