/*
 * Computes the vertices of parametric cross-sections and the dimension marks that label them in a
 * sketch. The shape functions turn sizes into a list of points, the curved ones through arc with
 * its degree-based cosd and sind, and polygon copies such a list into a TPOLYSHAPE. The mark
 * functions work out the corners again from the same sizes, so a change to a shape's vertices has
 * to be carried over to its marks by hand. No state is kept and sizes are taken as given; checking
 * that walls and flanges fit is left to the caller.
 */
#include "builders/section_shapes.h"

#include <cmath>
#include <numbers>

namespace velt::shapes {

// Quarter turns come from a table because std::cos of a rounded π/2 gives about 6e-17 instead of
// 0, which would move points off the axes.
double cosd(double degrees)
{
    const double q = degrees / 90.0;
    if (q == std::nearbyint(q)) {
        static constexpr double values[4] = {1, 0, -1, 0};
        // The remainder of a negative number is negative or zero in C++, hence the added 4: for
        // -90° q is -1, -1 % 4 is -1, and the index becomes 3, whose value is 0.
        return values[((static_cast<long long>(q) % 4) + 4) % 4];
    }
    return std::cos(degrees * std::numbers::pi / 180.0);
}

// Inherits the exact quarter turns through sin θ = cos(90° − θ): sind(270) is cosd(-180), which is
// -1.
double sind(double degrees) { return cosd(90.0 - degrees); }

Points arc(double cx, double cy, double a, double b, double from, double step, int count)
{
    Points p;
    p.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Multiplying by i instead of adding step repeatedly keeps rounding from building up; from
        // 180 in steps of 15 the point i = 6 lies at exactly 270°.
        const double theta = from + i * step;
        p.push_back({cx + a * cosd(theta), cy + b * sind(theta)});
    }
    return p;
}

// Starts one step after 0° and ends at 360°, so the point (D/2, 0) comes last and appears once.
// With 24 segments the angles run 15°, 30°, … 360°.
Points circle(double D, int segments)
{
    const double step = 360.0 / segments;
    return arc(0, 0, D / 2, D / 2, step, step, segments);
}

// The points go up the left side first and so run clockwise with y upwards, whereas the other
// outer rings here run anticlockwise. Code that depends on the sign of an area must allow for
// this.
Points rectangle8(double B, double H)
{
    const double x = B / 2, y = H / 2;
    return {{-x, -y}, {-x, 0}, {-x, y}, {0, y}, {x, y}, {x, 0}, {x, -y}, {0, -y}};
}

// Goes along the bottom flange, up the right web edge, round the top flange and down the left
// edge. With D = 700 and Tt = Tb = 50 the web edges run from y = -300 to y = 300.
Points taperI(double D, double Wt, double Wb, double Tt, double Tb, double tt, double tb)
{
    const double y = D / 2;
    return {{-Wb / 2, -y}, {Wb / 2, -y}, {Wb / 2, -y + Tb}, {tb / 2, -y + Tb}, {tt / 2, y - Tt},   {Wt / 2, y - Tt},
            {Wt / 2, y},   {-Wt / 2, y}, {-Wt / 2, y - Tt}, {-tt / 2, y - Tt}, {-tb / 2, -y + Tb}, {-Wb / 2, -y + Tb}};
}

Points taperT(double D, double W, double T, double tt, double tb)
{
    const double y = D / 2;
    return {{-tb / 2, -y}, {tb / 2, -y}, {tt / 2, y - T}, {W / 2, y - T},
            {W / 2, y},    {-W / 2, y},  {-W / 2, y - T}, {-tt / 2, y - T}};
}

Points channel(double D, double W, double T, double t)
{
    const double x = W / 2, y = D / 2;
    return {{-x, -y}, {x, -y}, {x, -y + T}, {-x + t, -y + T}, {-x + t, y - T}, {x, y - T}, {x, y}, {-x, y}};
}

Points taperAngle(double D, double W, double T, double tt, double tb)
{
    const double x = W / 2, y = D / 2;
    return {{-x, -y}, {x, -y}, {x, -y + T}, {-x + tb, -y + T}, {-x + tt, y}, {-x, y}};
}

Points taper(double D, double Wt, double Wb)
{
    // Half the mean width, so the mid-height vertices lie on the straight slanted sides: Wt = 400
    // and Wb = 600 give 250, halfway between 200 and 300.
    const double y = D / 2, mid = (Wt + Wb) / 4;
    return {{-Wb / 2, -y}, {0, -y}, {Wb / 2, -y}, {mid, 0}, {Wt / 2, y}, {0, y}, {-Wt / 2, y}, {-mid, 0}};
}

Points rectoCircular(double D, double W, int segments)
{
    const double r = W / 2, step = 360.0 / segments;
    // The extra point gives each half circle both of its ends, and the straight sides are the
    // edges between the two arcs. 24 segments give 13 points per arc, 180° to 360° and 0° to 180°;
    // an odd count would stop each arc short.
    const int half = segments / 2 + 1;
    Points p = arc(0, -D / 2 + r, r, r, 180, step, half);
    const Points top = arc(0, D / 2 - r, r, r, 0, step, half);
    p.insert(p.end(), top.begin(), top.end());
    return p;
}

Points rectoCircularEllipse(double D, double d, double W, double w, int segments)
{
    const double a = (W - w) / 2, b = (D - d) / 2;
    // Segments must be at least 4, or this is 0 and the step below is not finite. 24 segments give
    // 6 steps of 15° and 7 points per corner, 28 in all.
    const int perQuarter = segments / 4;
    const double step = 90.0 / perQuarter;
    struct Corner {
        double cx, cy, from;
    };
    // Ordered anticlockwise from the lower left, each arc starting where the flat side after the
    // previous corner ends; another order would make the ring cross itself.
    const Corner corners[4] = {{-w / 2, -d / 2, 180}, {w / 2, -d / 2, 270}, {w / 2, d / 2, 0}, {-w / 2, d / 2, 90}};
    Points p;
    for (const Corner& c : corners) {
        const Points q = arc(c.cx, c.cy, a, b, c.from, step, perQuarter + 1);
        p.insert(p.end(), q.begin(), q.end());
    }
    return p;
}

// The hole is traced clockwise, against the outer ring, so its signed area is subtracted: D = 700,
// W = 500 and walls of 50 leave 350000 − 240000 = 110000. The repeated point (-x, -y + T) opens
// and closes the cut.
Points hollowRectangle(double D, double W, double T, double t)
{
    const double x = W / 2, y = D / 2;
    return {{-x, -y},         {x, -y},         {x, y},         {-x, y},         {-x, -y + T},
            {-x + t, -y + T}, {-x + t, y - T}, {x - t, y - T}, {x - t, -y + T}, {-x, -y + T}};
}

Points tube(double D, double T)
{
    // 25 points at 15° span a full turn, so each circle ends on its starting point and both passes
    // of the cut lie on y = 0. The inner circle's negative step makes the hole count against the
    // outer area.
    Points p = arc(0, 0, D / 2, D / 2, 180, 15, 25);
    const Points inner = arc(0, 0, D / 2 - T, D / 2 - T, 180, -15, 25);
    p.insert(p.end(), inner.begin(), inner.end());
    return p;
}

Points cross(double D, double W, double T, double t)
{
    const double x = t / 2, y = D / 2, X = W / 2, Y = T / 2;
    return {{-x, -y}, {x, -y}, {x, -Y}, {X, -Y}, {X, Y}, {x, Y}, {x, y}, {-x, y}, {-x, Y}, {-X, Y}, {-X, -Y}, {-x, -Y}};
}

// The outline turns at (±w, ±v), where the two webs meet. It stays free of crossings only while
// each web fits between the other section's flanges and the flange tips do not overlap, that is, a
// stays below c − T2 or e below b − T1.
Points cruciform(double W1, double D1, double T1, double t1, double W2, double D2, double T2, double t2)
{
    const double a = W1 / 2, b = D1 / 2, w = t1 / 2;  // section 1, depth along y
    const double c = D2 / 2, e = W2 / 2, v = t2 / 2;  // section 2, depth along x
    return {{-a, -b}, {a, -b},  {a, -b + T1},  {w, -b + T1},  {w, -v},  {c - T2, -v},  {c - T2, -e},
            {c, -e},  {c, e},   {c - T2, e},   {c - T2, v},   {w, v},   {w, b - T1},   {a, b - T1},
            {a, b},   {-a, b},  {-a, b - T1},  {-w, b - T1},  {-w, v},  {-c + T2, v},  {-c + T2, e},
            {-c, e},  {-c, -e}, {-c + T2, -e}, {-c + T2, -v}, {-w, -v}, {-w, -b + T1}, {-a, -b + T1}};
}

TPOLYSHAPE polygon(const Points& points, TPOS spare)
{
    TPOLYSHAPE poly;
    poly.setNPoint(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        poly.PT[i] = points[i];
    // The count set above leaves this element out: it sits at index points.size(), just after the
    // last vertex, and is written even for an empty list.
    poly.PT[points.size()] = spare;
    return poly;
}

}  // namespace velt::shapes

namespace velt {

double markLength(const DimensionMark& mark)
{
    if (mark.level == 0)
        return std::hypot(mark.to.X - mark.from.X, mark.to.Y - mark.from.Y);
    // Only the offset across the side counts, so the end points may be out of line. A depth mark
    // from (-400, -500) to (-200, 500) on the left is 1000 long, not the slanted 1020.
    const bool vertical = mark.side == MarkSide::Left || mark.side == MarkSide::Right;
    return vertical ? std::abs(mark.to.Y - mark.from.Y) : std::abs(mark.to.X - mark.from.X);
}

}  // namespace velt

namespace velt::shapes {

namespace {
using S = MarkSide;
DimensionMark mark(const char* symbol, TPOS from, TPOS to, S side, int level = 1)
{
    return {symbol, from, to, side, level};
}
}  // namespace

// The caller supplies the letters because the same rectangle may be lettered differently; the
// steel builder puts H across x and B up y.
Marks rectangleMarks(const char* widthSymbol, double width, const char* heightSymbol, double height)
{
    const double x = width / 2, y = height / 2;
    return {mark(widthSymbol, {-x, -y}, {x, -y}, S::Below), mark(heightSymbol, {-x, -y}, {-x, y}, S::Left)};
}

Marks circleMarks(double D) { return {mark("D", {-D / 2, 0}, {D / 2, 0}, S::Below)}; }

Marks iMarks(Family f, double D, double Wt, double Wb, double Tt, double Tb, double tt, double tb)
{
    const double y = D / 2;
    if (f == Family::Plain)
        return {mark("D", {-Wt / 2, -y}, {-Wt / 2, y}, S::Left), mark("W", {-Wt / 2, y}, {Wt / 2, y}, S::Above),
                mark("T", {Wt / 2, y - Tt}, {Wt / 2, y}, S::Right), mark("t", {-tt / 2, 0}, {tt / 2, 0}, S::Right, 0)};
    Marks m = {mark("D", {-Wb / 2, -y}, {-Wt / 2, y}, S::Left), mark("Wt", {-Wt / 2, y}, {Wt / 2, y}, S::Above),
               mark("Wb", {-Wb / 2, -y}, {Wb / 2, -y}, S::Below), mark("Tt", {Wt / 2, y - Tt}, {Wt / 2, y}, S::Right),
               mark("Tb", {Wb / 2, -y}, {Wb / 2, -y + Tb}, S::Right)};
    // A web of constant width needs one mark at mid-height; a tapering one is measured at both
    // ends, where it meets the flanges.
    if (f == Family::General) {
        m.push_back(mark("t", {-tt / 2, 0}, {tt / 2, 0}, S::Right, 0));
    } else {
        m.push_back(mark("tt", {-tt / 2, y - Tt}, {tt / 2, y - Tt}, S::Below, 0));
        m.push_back(mark("tb", {-tb / 2, -y + Tb}, {tb / 2, -y + Tb}, S::Above, 0));
    }
    return m;
}

Marks tMarks(Family f, double D, double W, double T, double tt, double tb)
{
    const double y = D / 2;
    Marks m = {mark("D", {-tb / 2, -y}, {-W / 2, y}, S::Left), mark("W", {-W / 2, y}, {W / 2, y}, S::Above),
               mark("T", {W / 2, y - T}, {W / 2, y}, S::Right)};
    if (f == Family::Plain) {
        // The plain stem is drawn from tb alone, so callers pass the same value for tt and tb.
        m.push_back(mark("t", {-tb / 2, -y}, {tb / 2, -y}, S::Below));
    } else {
        m.push_back(mark("tt", {-tt / 2, y - T}, {tt / 2, y - T}, S::Below, 0));
        m.push_back(mark("tb", {-tb / 2, -y}, {tb / 2, -y}, S::Below));
    }
    return m;
}

Marks channelMarks(double D, double W, double T, double t)
{
    const double x = W / 2, y = D / 2;
    return {mark("D", {-x, -y}, {-x, y}, S::Left), mark("W", {-x, y}, {x, y}, S::Above),
            mark("T", {x, y - T}, {x, y}, S::Right), mark("t", {-x, 0}, {-x + t, 0}, S::Right, 0)};
}

// The plain angle marks its vertical leg at the top from tt and leaves tb unused, the reverse of
// the plain T.
Marks angleMarks(Family f, double D, double W, double T, double tt, double tb)
{
    const double x = W / 2, y = D / 2;
    const bool plain = f == Family::Plain;
    Marks m = {mark("D", {-x, -y}, {-x, y}, S::Left), mark("W", {-x, -y}, {x, -y}, S::Below),
               mark("T", {x, -y}, {x, -y + T}, S::Right), mark(plain ? "t" : "tt", {-x, y}, {-x + tt, y}, S::Above)};
    if (!plain)
        m.push_back(mark("tb", {-x, -y + T}, {-x + tb, -y + T}, S::Above, 0));
    return m;
}

Marks taperMarks(double D, double Wt, double Wb)
{
    const double y = D / 2;
    return {mark("D", {-Wb / 2, -y}, {-Wt / 2, y}, S::Left), mark("Wt", {-Wt / 2, y}, {Wt / 2, y}, S::Above),
            mark("Wb", {-Wb / 2, -y}, {Wb / 2, -y}, S::Below)};
}

Marks ellipseMarks(double D, double W)
{
    return {mark("D", {0, -D / 2}, {0, D / 2}, S::Left), mark("W", {-W / 2, 0}, {W / 2, 0}, S::Below)};
}

Marks rectoCircularMarks(double D, double W)
{
    const double y = -D / 2 + W / 2;  // where the bottom arc meets the straight sides
    return {mark("D", {0, -D / 2}, {0, D / 2}, S::Left), mark("W", {-W / 2, y}, {W / 2, y}, S::Below)};
}

Marks rectoCircularEllipseMarks(double D, double d, double W, double w)
{
    return {mark("D", {-w / 2, -D / 2}, {-w / 2, D / 2}, S::Left), mark("d", {W / 2, -d / 2}, {W / 2, d / 2}, S::Right),
            mark("W", {-W / 2, -d / 2}, {W / 2, -d / 2}, S::Below),
            mark("w", {-w / 2, D / 2}, {w / 2, D / 2}, S::Above)};
}

Marks hollowRectangleMarks(double D, double W, double T, double t)
{
    const double x = W / 2, y = D / 2;
    return {mark("D", {-x, -y}, {-x, y}, S::Left), mark("W", {-x, y}, {x, y}, S::Above),
            mark("T", {x, y - T}, {x, y}, S::Right), mark("t", {-x, 0}, {-x + t, 0}, S::Right, 0)};
}

Marks crossMarks(double D, double W, double T, double t)
{
    return {mark("D", {-t / 2, -D / 2}, {-t / 2, D / 2}, S::Left),
            mark("W", {-W / 2, -T / 2}, {W / 2, -T / 2}, S::Below),
            mark("T", {W / 2, -T / 2}, {W / 2, T / 2}, S::Right), mark("t", {-t / 2, D / 2}, {t / 2, D / 2}, S::Above)};
}

Marks tubeMarks(double D, double T)
{
    // T is drawn through the wall at the top of the tube, from the inner to the outer circle, so
    // its straight length is the wall thickness.
    return {mark("D", {-D / 2, 0}, {D / 2, 0}, S::Below), mark("T", {0, D / 2 - T}, {0, D / 2}, S::Right, 0)};
}

}  // namespace velt::shapes
