#pragma once
// The section view's transform between millimetres relative to the section's
// reference point and pixels of a W × H drawing surface (x to the right, y
// downwards), and the zoom and pan steps that change it.

#include <cmath>
#include <string>

#include "model/section_model.h"

namespace velt {

// A pixel position. The coordinates are whole numbers (rounded half to even)
// kept as doubles so that a deep zoom cannot overflow an int.
struct ScreenPoint {
    double x = 0;
    double y = 0;
};

// A reference-relative position, mm.
struct WorldPoint {
    double x = 0;
    double y = 0;
};

// Round half to even (as std::nearbyint in the default rounding mode) without
// a library call: the view rounds every corner of every fiber it draws.
inline double roundHalfEven(double v)
{
    constexpr double SHIFT = 6755399441055744.0;  // 1.5 · 2^52: adding it leaves no fraction
    if (!(std::abs(v) < 2251799813685248.0))  // 2^51 and beyond (or not a number)
        return std::nearbyint(v);
    return v >= 0 ? (v + SHIFT) - SHIFT : (v - SHIFT) + SHIFT;
}

// A pixel from a coordinate: nearest, ties to even, held within ±1e9 (far
// outside any picture) so that any value, at any zoom, converts.
inline int toPixel(double v)
{
    constexpr double LIMIT = 1e9;
    if (!(v > -LIMIT))
        return static_cast<int>(-LIMIT);
    if (!(v < LIMIT))
        return static_cast<int>(LIMIT);
    return static_cast<int>(std::nearbyint(v));
}

// Reference-relative millimetres to whole pixels of a drawing surface: the
// world point (cx, cy) lands on the surface point (centreX, centreY), y up
// becomes y down, `scale` pixels per mm.
struct WorldToDevice {
    double cx = 0, cy = 0;
    double scale = 0;
    double centreX = 0, centreY = 0;

    ScreenPoint map(double x, double y) const
    {
        return {roundHalfEven(centreX + (x - cx) * scale), roundHalfEven(centreY - (y - cy) * scale)};
    }
};

// The view's transform onto a W × H surface whose top-left corner is at
// (left, top).
inline WorldToDevice viewTransformOf(const SectionModel& model, int W, int H, int left = 0, int top = 0)
{
    return {model.VIEW_CX, model.VIEW_CY, model.VIEW_SCALE, left + W / 2.0, top + H / 2.0};
}

inline ScreenPoint worldToScreen(const SectionModel& model, double x, double y, int W, int H)
{
    return viewTransformOf(model, W, H).map(x, y);
}

// Needs VIEW_SCALE ≠ 0.
WorldPoint screenToWorld(const SectionModel& model, double sx, double sy, int W, int H);

// A length in mm as whole pixels at the current scale.
double pixelLength(const SectionModel& model, double mm);

// Each zoom step scales the view about the window centre.
inline constexpr double ZOOM_STEP = 1.1;
void zoomIn(SectionModel& model);
void zoomOut(SectionModel& model);

// Moves the drawing with a mouse movement of (dx, dy) pixels. Does nothing
// while the scale is 0.
void panView(SectionModel& model, int dx, int dy);

// The cursor position as "X=…,Y=…[mm]" in drawing coordinates (those of the
// section file, the rebar tables and the Move/Place dialogs, not relative to
// the reference point), each rounded to a whole millimetre; empty while the
// scale is 0.
std::string mouseReadout(const SectionModel& model, int sx, int sy, int W, int H);

}  // namespace velt
