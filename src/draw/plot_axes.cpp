/*
 * Does the arithmetic behind a plot without painting: it selects points, finds their extremes,
 * chooses round axis ranges, words tick labels and notes, and computes the pixel scale. Points
 * from curvePoints feed curveExtremes, whose limits suit the axis functions; the resulting
 * AxisRange drives tickCount, tickValue and plotFrame. Results depend on the arguments alone, as
 * no mutable state is shared.
 */
#include "draw/plot_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/analysis_results.h"

namespace velt {

// Returns one entry per index, even for failed points or indices past the arrays, so gaps survive
// and entry j stands for index max(first, 0) + j.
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
        // The first drawn point seeds all four limits, so a curve lying wholly below zero does not
        // pick up a false maximum of 0.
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

namespace {

// Values within this fraction of a step of a whole number of steps are taken
// as on it, so that 1500 / 500 does not round up to 4 steps.
constexpr double kOnStep = 1e-9;

// The round steps 1, 2, 2.5, 5 × 10ⁿ from the one below `span` / 100 upwards,
// until `fits` accepts one.
template <class Fits>
double firstRoundStep(double span, Fits&& fits)
{
    static const double kMantissas[] = {1, 2, 2.5, 5};
    // Needs a positive, finite span for the logarithm. A span of 1700 starts at 10, then tries 20,
    // 25, 50, 100 and so on.
    double decade = std::pow(10.0, std::floor(std::log10(span)) - 2);
    for (int d = 0; d < 6; ++d, decade *= 10)
        for (double m : kMantissas)
            if (fits(m * decade))
                return m * decade;
    return decade;
}

// The tolerance also works downwards: 0.3 / 0.1 is 2.9999999999999996 in doubles, yet counts as 3
// steps.
double stepsDown(double v, double step) { return std::floor(v / step + kOnStep); }
double stepsUp(double v, double step) { return std::ceil(v / step - kOnStep); }

}  // namespace

AxisRange roundAxis(double lo, double hi)
{
    AxisRange a;
    // Allows at most 10 ticks, both ends included. For 0 to 1700 a step of 100 needs 18, while 200
    // needs 10, giving an axis from 0 to 1800. Requires lo < hi.
    a.step = firstRoundStep(hi - lo, [&](double s) { return stepsUp(hi, s) - stepsDown(lo, s) + 1 <= 10; });
    a.min = stepsDown(lo, a.step) * a.step;
    a.max = stepsUp(hi, a.step) * a.step;
    return a;
}

AxisRange symmetricAxis(double lo, double hi, double unit)
{
    // Zero stays in the middle: -300 to 700 has reach 700, step 200 and range -800 to 800. The
    // negated comparison below also catches a NaN reach, which falls back to `unit`.
    const double c = std::max(std::fabs(lo), std::fabs(hi));
    const bool none = !(c > 0) || !std::isfinite(c);
    const double reach = none ? unit : c;
    AxisRange a;
    // An odd number of ticks, at most 9: at most 4 steps each side.
    a.step = firstRoundStep(2 * reach, [&](double s) { return stepsUp(reach, s) <= 4; });
    a.max = stepsUp(reach, a.step) * a.step;
    a.min = -a.max;
    a.unit = none;
    return a;
}

AxisRange roundedAxis(double lo, double hi, double unit)
{
    // Zero is pulled into the range, so 200 to 900 becomes 0 to 900. If that leaves no finite
    // extent, the axis runs from about -unit to unit and is flagged.
    const double a = std::min(lo, 0.0), b = std::max(hi, 0.0);
    if (b > a && std::isfinite(b - a))
        return roundAxis(a, b);
    AxisRange r = roundAxis(-unit, unit);
    r.unit = true;
    return r;
}

AxisRange positiveAxis(double hi, double unit)
{
    if (hi > 0 && std::isfinite(hi))
        return roundAxis(0, hi);
    AxisRange r = roundAxis(0, unit);
    r.unit = true;
    return r;
}

int tickCount(const AxisRange& a)
{
    // Rounds because the quotient may fall just short of a whole number; the extra one counts both
    // ends, so 0 to 1800 by 200 has 10 ticks.
    return a.step > 0 ? static_cast<int>(std::lround((a.max - a.min) / a.step)) + 1 : 0;
}

double tickValue(const AxisRange& a, int i)
{
    const double v = a.min + i * a.step;
    // A residue below a millionth of a step is the origin, and would otherwise surface as a tiny
    // nonzero value.
    return std::fabs(v) < a.step * kOnStep * 1e3 ? 0.0 : v;
}

std::string tickLabel(double value, double step, int exponent)
{
    const double scale = std::pow(10.0, -exponent);
    const double v = value * scale, s = step * scale;
    int decimals = 0;
    // The step, not the value, sets the decimals, so an axis keeps one format: step 250 at
    // exponent 3 is 0.25, needs two, and 1500 reads "1.50". The cap of 12 ends the search for
    // steps without a short decimal form.
    while (decimals < 12 && std::fabs(s * std::pow(10.0, decimals) - std::round(s * std::pow(10.0, decimals))) >
                                1e-6 * s * std::pow(10.0, decimals))
        ++decimals;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string text = buffer;
    // No "-0" at the origin.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
        text.erase(0, 1);
    return text;
}

int labelExponent(double largest, bool engineering)
{
    const double a = std::fabs(largest);
    if (!(a > 0) || !std::isfinite(a) || (!engineering && a >= 0.01 && a < 1e5))
        return 0;
    // Floors to a multiple of three, also below zero: 250000 gives 3 and 0.004 gives -3.
    return 3 * static_cast<int>(std::floor(std::log10(a) / 3));
}

std::string scaledUnit(const std::string& unit, int exponent)
{
    if (exponent == 0)
        return unit;
    static const char* const kDigits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                          "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::string power;
    // The sign is added separately below, so only digits index the table; exponent -3 becomes
    // "×10⁻³".
    for (char c : std::to_string(std::abs(exponent)))
        power += kDigits[c - '0'];
    return std::string("\u00d710") + (exponent < 0 ? "\u207b" : "") + power + " " + unit;
}

std::vector<bool> labelsThatFit(const std::vector<int>& centres, const std::vector<int>& extents, int gap, int anchor)
{
    const int n = static_cast<int>(centres.size());
    // Tries every label, then every second, third and so on, counted from `anchor` so that tick
    // keeps its label. At a stride of n just one label remains, which fits by itself.
    for (int every = 1; every <= std::max(n, 1); ++every) {
        std::vector<bool> kept(static_cast<std::size_t>(n), false);
        for (int i = 0; i < n; ++i)
            kept[static_cast<std::size_t>(i)] = ((i - anchor) % every + every) % every == 0;
        bool fits = true;
        int last = -1;
        for (int i = 0; i < n && fits; ++i) {
            if (!kept[static_cast<std::size_t>(i)])
                continue;
            if (last >= 0) {
                const auto a = static_cast<std::size_t>(last), b = static_cast<std::size_t>(i);
                const int room = std::abs(centres[b] - centres[a]);
                // Half of each label, rounded up, plus the gap: extents 30 and 31 with gap 4 need
                // 35 between centres.
                fits = room >= (extents[a] + extents[b] + 1) / 2 + gap;
            }
            last = i;
        }
        if (fits)
            return kept;
    }
    return std::vector<bool>(static_cast<std::size_t>(n), false);
}

PlotFrame plotFrame(int ox, int oy, int W, int H, int m, AxisRange x, AxisRange y, int left, int top)
{
    PlotFrame f;
    f.ox = ox;
    f.oy = oy;
    f.W = W;
    f.H = H;
    f.m = m;
    f.left = left < 0 ? m : left;
    f.top = top < 0 ? m : top;
    f.xmin = x.min;
    f.xmax = x.max;
    f.ymin = y.min;
    f.ymax = y.max;
    // Pixels per unit, with `m` as the right margin: W 400, left 60, m 20 and a range of 1800 give
    // 320 / 1800. The ranges must not be empty, while an area smaller than its margins scales to
    // 0.
    f.sx = std::max(W - f.left - m, 0) / (f.xmax - f.xmin);
    f.sy = std::max(H - f.top - m, 0) / (f.ymax - f.ymin);
    f.dx = x.step;
    f.dy = y.step;
    return f;
}

std::string notComputedNote(int failed)
{
    return std::to_string(failed) + (failed == 1 ? " point" : " points") + " not computed";
}

std::vector<std::string> curveNotes(const CurveExtremes& e, bool unitRange, const std::string& allFailed)
{
    std::vector<std::string> notes;
    // With nothing drawn a single note suffices: no failures means there were no points at all,
    // and the unit-scale note is left out.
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
