#pragma once
// Vertex lists of the parametric shapes, in mm about the centre of the
// shape's bounding box, x to the right and y upwards. The typical, steel and
// composite builders share them, and a rebar line is the same shape with its
// sizes reduced by twice the cover, so every list here is written once.

#include <string>
#include <vector>

#include "model/records.h"

namespace velt {

// Side of a dimension: where its line (or, for one drawn through the feature
// itself, its letter) goes.
enum class MarkSide { Left, Right, Above, Below };

// One dimension of a sketch. A mark outside the shape (level 1) measures
// the distance of two points across its side's direction (a Left/Right mark
// measures y, an Above/Below mark x); a mark drawn through the feature
// itself (level 0) measures from one point to the other and has its letter
// on its side.
struct DimensionMark {
    std::string symbol;  // the letter shown: "D", "Wt", "d1"
    TPOS from, to;
    MarkSide side = MarkSide::Left;
    int level = 1;  // 0: drawn through the points; 1: a row outside the shape
};

// The length a mark stands for.
double markLength(const DimensionMark& mark);

}  // namespace velt

namespace velt::shapes {

using Points = std::vector<TPOS>;

// Cosine and sine of an angle in degrees, exact at multiples of 90°, so that
// round shapes reach their nominal extent exactly.
double cosd(double degrees);
double sind(double degrees);

// count points (cx + a·cos θ, cy + b·sin θ) for θ = from, from + step, …
Points arc(double cx, double cy, double a, double b, double from, double step, int count);

// Circle of diameter D with `segments` points at 360°/segments, 2·360°/segments,
// … 360°.
Points circle(double D, int segments);

// B wide in x, H high in y: corners and side midpoints, from the lower left
// corner anticlockwise.
Points rectangle8(double B, double H);

// The I family: depth D, flanges Wt × Tt on top and Wb × Tb below, a web
// tapering from tb at the bottom flange to tt at the top flange. With
// tt = tb it is the general I, with equal flanges as well the plain I.
Points taperI(double D, double Wt, double Wb, double Tt, double Tb, double tt, double tb);

// T of depth D with a flange W × T on top and a stem tb wide at its foot and
// tt under the flange.
Points taperT(double D, double W, double T, double tt, double tb);

// Channel open to +x: flanges W × T, web t along the left side.
Points channel(double D, double W, double T, double t);

// Angle with its horizontal leg W × T along the bottom and its vertical leg
// along the left side, tb wide at the bottom leg and tt at the top.
Points taperAngle(double D, double W, double T, double tt, double tb);

// Trapezoid with top width Wt and bottom width Wb, with vertices at the
// midpoints of the horizontal sides and at mid-height of the slanted ones.
Points taper(double D, double Wt, double Wb);

// Two half circles of diameter W joined by straight sides, D overall, with
// `segments` points per full circle (a multiple of 2).
Points rectoCircular(double D, double W, int segments);

// A rounded rectangle D × W with flat sides d (vertical) and w (horizontal)
// and elliptical corners, `segments` points per full turn (a multiple of 4).
Points rectoCircularEllipse(double D, double d, double W, double w, int segments);

// Rectangular hollow section D high and W wide with walls T (top and
// bottom) and t (sides): one ring reaching its hole through a zero-width cut
// along the left side at the height of the bottom wall.
Points hollowRectangle(double D, double W, double T, double t);

// Circular tube of outer diameter D and wall T: the outer circle from 180°
// round to 540°, a cut along the negative x axis, the inner circle the other
// way round, 25 points each.
Points tube(double D, double T);

// Cross: a vertical bar t wide and D high crossing a horizontal bar W wide
// and T high.
Points cross(double D, double W, double T, double t);

// Two I sections crossing at their webs: section 1 (W1, D1, T1, t1) with its
// depth along y, section 2 (W2, D2, T2, t2) with its depth along x.
Points cruciform(double W1, double D1, double T1, double t1, double W2, double D2, double T2, double t2);

// Dimension marks of the shapes above, lettered as the builders' captions.
using Marks = std::vector<DimensionMark>;
// A rectangle `width` wide in x and `height` high in y.
Marks rectangleMarks(const char* widthSymbol, double width, const char* heightSymbol, double height);
// A circle's diameter "D".
Marks circleMarks(double D);
// Plain I (D, W, T, t), general I (D, Wt, Wb, Tt, Tb, t) or taper I
// (… tt, tb); the plain I takes Wt, Tt, tt as W, T, t and the general I tt
// as t.
enum class Family { Plain, General, Taper };
Marks iMarks(Family f, double D, double Wt, double Wb, double Tt, double Tb, double tt, double tb);
// T (D, W, T, t) or taper T (D, W, T, tt, tb); the plain T takes t as tt.
Marks tMarks(Family f, double D, double W, double T, double tt, double tb);
Marks channelMarks(double D, double W, double T, double t);
// Angle (D, W, T, t) or taper angle (D, W, T, tt, tb); the plain angle
// takes t as tt.
Marks angleMarks(Family f, double D, double W, double T, double tt, double tb);
Marks taperMarks(double D, double Wt, double Wb);
Marks ellipseMarks(double D, double W);
Marks rectoCircularMarks(double D, double W);
Marks rectoCircularEllipseMarks(double D, double d, double W, double w);
Marks hollowRectangleMarks(double D, double W, double T, double t);
Marks crossMarks(double D, double W, double T, double t);
Marks tubeMarks(double D, double T);

// A polygon holding the points, its spare trailing element set to `spare`.
TPOLYSHAPE polygon(const Points& points, TPOS spare = {});

}  // namespace velt::shapes
