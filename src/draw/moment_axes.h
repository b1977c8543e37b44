#pragma once
// The small sketch every analysis window shows beside its results: which
// moment turns about which axis, which side a positive moment compresses,
// and how the moment angle is measured. Mx = Σ σ·A·x (lever arm x) turns
// about the Y axis, My = Σ σ·A·y about the X axis; the moment angle θ runs
// from +y towards +x, with Mx = M·sin θ and My = M·cos θ.

#include <QSize>

class QPainter;
class QRect;

namespace velt {

// The size the sketch is drawn for at k = 1; larger rectangles centre it.
inline constexpr QSize MOMENT_AXES_SIZE{250, 100};

// Paints the sketch into `rect` on a white ground.
void drawMomentAxes(QPainter& p, const QRect& rect);

}  // namespace velt
