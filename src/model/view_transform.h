#pragma once
// The section view's transform between millimetres relative to the section's
// reference point and pixels of a W × H drawing surface (x to the right, y
// downwards), and the zoom and pan steps that change it.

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

ScreenPoint worldToScreen(const SectionModel& model, double x, double y, int W, int H);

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

// The cursor position as "X=…,Y=…[mm]", each coordinate rounded to a whole
// millimetre; empty while the scale is 0.
std::string mouseReadout(const SectionModel& model, int sx, int sy, int W, int H);

}  // namespace velt
