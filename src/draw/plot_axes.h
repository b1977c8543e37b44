#pragma once
// The arithmetic of the curve plots: which points are drawn, the axis ranges
// and the value-to-pixel transform. Free of Qt, so the screen, an image and a
// printed page share it and tests check it on its own.

#include <string>
#include <vector>

#include "view/view_transform.h"

namespace velt {

// A curve point as a plot sees it: its values and whether it is drawn. A
// point the solver could not compute, or one without finite values, is not.
struct PlotPoint {
    double u = 0;  // along the horizontal axis
    double v = 0;  // along the vertical axis
    bool ok = false;
};

// Points first … last of two result arrays with their flags (missing flags:
// every point is a result). Indices past an array's end count as not computed.
std::vector<PlotPoint> curvePoints(const std::vector<double>& u, const std::vector<double>& v,
                                   const std::vector<char>& ok, int first, int last);

// Smallest and largest values of the drawn points.
struct CurveExtremes {
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    int drawn = 0;  // points that are drawn
    int failed = 0;  // points that are not
};
CurveExtremes curveExtremes(const std::vector<PlotPoint>& points);

// An axis: its range and the step between its ticks, 1, 2, 2.5 or 5 × 10ⁿ,
// with the range a whole number of steps and five to ten ticks on it.
struct AxisRange {
    double min = 0;
    double max = 0;
    bool unit = false;  // the values spanned no range; this is the unit range
    double step = 0;
};

// The smallest round step that puts [lo, hi] (lo < hi, both finite) on at
// most ten ticks, and the range rounded out to it.
AxisRange roundAxis(double lo, double hi);

// [−c, c] with c the largest absolute value rounded up to a whole number of
// steps; [−unit, unit] when that is 0.
AxisRange symmetricAxis(double lo, double hi, double unit);
// lo rounded down and hi rounded up to whole steps, taking in 0 so that the
// axis through zero lies on the plot; [−unit, unit] when that leaves no range.
AxisRange roundedAxis(double lo, double hi, double unit);

// [0, hi], hi rounded up to whole steps; [0, unit] when hi is not positive.
AxisRange positiveAxis(double hi, double unit);

// The ticks of an axis: how many, and the value of tick i (0 … count − 1),
// exactly 0 where the axis crosses zero.
int tickCount(const AxisRange& a);
double tickValue(const AxisRange& a, int i);

// A tick's label: `value` × 10^−exponent with as many decimals as the step
// needs ("2.5", "-1500", "0.25").
std::string tickLabel(double value, double step, int exponent = 0);

// The power of ten, a multiple of 3, in which an axis reaching `largest`
// (absolute) is labelled: 0 between 0.01 and 100 000, else the engineering
// exponent that brings the labels to 1 … 1000.
int labelExponent(double largest, bool engineering);
// The unit of an axis labelled in 10^exponent: "kNm", "×10⁻³ 1/m".
std::string scaledUnit(const std::string& unit, int exponent);

// Which of a row of labels are written so that none overlaps the next: each
// label i is centred at centres[i] and spans extents[i] along the axis;
// every n-th is kept (n as small as possible), counted from label `anchor`
// (the one at zero), with at least `gap` between neighbours.
std::vector<bool> labelsThatFit(const std::vector<int>& centres, const std::vector<int>& extents, int gap, int anchor);

// The plot area of a W × H picture at (ox, oy) with margin m on the right
// and at the bottom, `left` and `top` on the other sides (m where not
// given: room for longer labels and more notes), and the transform of a
// value pair onto it.
struct PlotFrame {
    int ox = 0, oy = 0, W = 0, H = 0, m = 0, left = 0, top = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double sx = 0, sy = 0;  // pixels per unit
    double dx = 0, dy = 0;  // grid steps: the axes' tick steps

    int X(double u) const { return ox + toPixel(left + (u - xmin) * sx); }
    int Y(double v) const { return oy + toPixel(H - m - (v - ymin) * sy); }
};
// Ranges without extent are not accepted (the axis functions above never
// give one); a picture smaller than its margins gets scales of 0.
PlotFrame plotFrame(int ox, int oy, int W, int H, int m, AxisRange x, AxisRange y, int left = -1, int top = -1);

// "1 point not computed", "N points not computed".
std::string notComputedNote(int failed);

// What a plot says about points it leaves out or a curve without extent
// (`unitRange`: an axis shows a unit range), one line per fact; empty for a
// complete curve. `allFailed` is said when points exist but none is drawn.
std::vector<std::string> curveNotes(const CurveExtremes& e, bool unitRange, const std::string& allFailed);

}  // namespace velt
