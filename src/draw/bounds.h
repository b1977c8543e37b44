#pragma once
// The box around points as a picture fits them: points that are not finite
// numbers are left out.

#include <algorithm>
#include <cmath>

#include "model/records.h"

namespace velt {

struct Bounds {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;  // a point has been added

    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!any) {
            xmin = xmax = x;
            ymin = ymax = y;
            any = true;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    void add(const TPOLYSHAPE& poly)
    {
        for (int i = 0; i < poly.NPOINT; ++i)
            add(poly.PT[static_cast<std::size_t>(i)].X, poly.PT[static_cast<std::size_t>(i)].Y);
    }
};

}  // namespace velt
