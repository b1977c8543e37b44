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
    int drawn = 0;   // points that are drawn
    int failed = 0;  // points that are not
};
CurveExtremes curveExtremes(const std::vector<PlotPoint>& points);

struct AxisRange {
    double min = 0;
    double max = 0;
    bool unit = false;  // the values spanned no range; this is the unit range
};

// [−c, c] with c the largest absolute value rounded up to a whole number of
// units; [−unit, unit] when that is 0.
AxisRange symmetricAxis(double lo, double hi, double unit);
// lo rounded down and hi rounded up to whole units, taking in 0 so that the
// axis through zero lies on the plot; [−unit, unit] when that leaves no range.
AxisRange roundedAxis(double lo, double hi, double unit);

// [0, hi], hi rounded up to whole units when `roundUp`; [0, unit] when hi is
// not positive.
AxisRange positiveAxis(double hi, double unit, bool roundUp);

// The plot area of a W × H picture at (ox, oy) with margin m on all four
// sides, and the transform of a value pair onto it.
struct PlotFrame {
    int ox = 0, oy = 0, W = 0, H = 0, m = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double sx = 0, sy = 0;  // pixels per unit
    double dx = 0, dy = 0;  // grid steps, an eighth of each range

    int X(double u) const { return ox + toPixel(m + (u - xmin) * sx); }
    int Y(double v) const { return oy + toPixel(H - m - (v - ymin) * sy); }
};
// Ranges without extent are not accepted (the axis functions above never
// give one); a picture smaller than its margins gets scales of 0.
PlotFrame plotFrame(int ox, int oy, int W, int H, int m, AxisRange x, AxisRange y);

// "1 point not computed", "N points not computed".
std::string notComputedNote(int failed);

// What a plot says about points it leaves out or a curve without extent
// (`unitRange`: an axis shows a unit range), one line per fact; empty for a
// complete curve. `allFailed` is said when points exist but none is drawn.
std::vector<std::string> curveNotes(const CurveExtremes& e, bool unitRange, const std::string& allFailed);

}  // namespace velt
