#pragma once
// One-dimensional root finding within a bracket, for the searches of the
// solvers where a quantity changes sign along a parameter.

#include <algorithm>
#include <cmath>

namespace velt {

// A root of f between a and b, where f(a) and f(b) differ in sign, by the
// Illinois variant of the false-position method: it keeps the bracket, and
// halving the weight of a retained end makes it converge superlinearly where
// plain false position stalls. Stops when `done(value)` or after `steps`
// evaluations; returns the evaluation with the smallest |f|. A Point holds
// the parameter as `x` and the function's value there as `f`.
template <class Point, class F, class Done>
Point illinois(F&& f, Point a, Point b, int steps, Done&& done)
{
    Point best = std::fabs(a.f) < std::fabs(b.f) ? a : b;
    int side = 0;
    for (int k = 0; k < steps && !done(best); ++k) {
        double x = (a.x * b.f - b.x * a.f) / (b.f - a.f);
        if (!(x > std::min(a.x, b.x) && x < std::max(a.x, b.x)))
            x = (a.x + b.x) / 2;
        const Point c = f(x);
        if (std::fabs(c.f) < std::fabs(best.f))
            best = c;
        if ((c.f < 0) == (b.f < 0)) {
            b = c;
            if (side == -1)
                a.f /= 2;
            side = -1;
        } else {
            a = c;
            if (side == 1)
                b.f /= 2;
            side = 1;
        }
    }
    return best;
}

}  // namespace velt
