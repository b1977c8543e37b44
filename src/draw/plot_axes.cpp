#include "draw/plot_axes.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_results.h"

namespace velt {

std::vector<PlotPoint> curvePoints(const std::vector<double>& u, const std::vector<double>& v,
                                   const std::vector<char>& ok, int first, int last)
{
    std::vector<PlotPoint> points;
    for (int i = std::max(first, 0); i <= last; ++i) {
        PlotPoint p;
        const auto k = static_cast<std::size_t>(i);
        if (k < u.size() && k < v.size()) {
            p.u = u[k];
            p.v = v[k];
            p.ok = AnalysisResults::pointOk(ok, i) && std::isfinite(p.u) && std::isfinite(p.v);
        }
        points.push_back(p);
    }
    return points;
}

CurveExtremes curveExtremes(const std::vector<PlotPoint>& points)
{
    CurveExtremes e;
    for (const PlotPoint& p : points) {
        if (!p.ok) {
            ++e.failed;
            continue;
        }
        if (e.drawn++ == 0) {
            e.umin = e.umax = p.u;
            e.vmin = e.vmax = p.v;
        }
        e.umin = std::min(e.umin, p.u);
        e.umax = std::max(e.umax, p.u);
        e.vmin = std::min(e.vmin, p.v);
        e.vmax = std::max(e.vmax, p.v);
    }
    return e;
}

AxisRange symmetricAxis(double lo, double hi, double unit)
{
    const double c = std::ceil(std::max(std::fabs(lo), std::fabs(hi)) / unit) * unit;
    if (c > 0)
        return {-c, c, false};
    return {-unit, unit, true};
}

AxisRange roundedAxis(double lo, double hi, double unit)
{
    const double a = std::min(std::floor(lo / unit) * unit, 0.0);
    const double b = std::max(std::ceil(hi / unit) * unit, 0.0);
    if (b > a)
        return {a, b, false};
    return {-unit, unit, true};
}

AxisRange positiveAxis(double hi, double unit, bool roundUp)
{
    const double b = roundUp ? std::ceil(hi / unit) * unit : hi;
    if (b > 0)
        return {0, b, false};
    return {0, unit, true};
}

PlotFrame plotFrame(int ox, int oy, int W, int H, int m, AxisRange x, AxisRange y)
{
    PlotFrame f;
    f.ox = ox;
    f.oy = oy;
    f.W = W;
    f.H = H;
    f.m = m;
    f.xmin = x.min;
    f.xmax = x.max;
    f.ymin = y.min;
    f.ymax = y.max;
    f.sx = std::max(W - 2 * m, 0) / (f.xmax - f.xmin);
    f.sy = std::max(H - 2 * m, 0) / (f.ymax - f.ymin);
    f.dx = (f.xmax - f.xmin) / 8;
    f.dy = (f.ymax - f.ymin) / 8;
    return f;
}

std::string notComputedNote(int failed)
{
    return std::to_string(failed) + (failed == 1 ? " point" : " points") + " not computed";
}

std::vector<std::string> curveNotes(const CurveExtremes& e, bool unitRange, const std::string& allFailed)
{
    std::vector<std::string> notes;
    if (e.drawn == 0) {
        notes.push_back(e.failed == 0 ? "No curve to show" : allFailed);
        return notes;
    }
    if (e.failed > 0)
        notes.push_back(notComputedNote(e.failed));
    if (unitRange)
        notes.push_back("Curve without extent: unit scale");
    return notes;
}

}  // namespace velt
