/*
 * Wraps drawMomentAxes in a stateless widget of fixed size and explains the moment conventions in
 * its tooltip.
 */
#include "ui/moment_axes_sketch.h"

#include <QPainter>

#include "draw/moment_axes.h"

namespace velt {

MomentAxesSketch::MomentAxesSketch(QWidget* parent) : QWidget(parent)
{
    setObjectName("MomentAxesSketch");
    setFixedSize(MOMENT_AXES_SIZE);
    // Worked with M = 100 and θ = 30°: Mx = 50 and My = 86.6. At θ = 0 the whole moment is My.
    setToolTip(QString::fromUtf8(
        "Mx = \u03a3 \u03c3\u00b7A\u00b7x has the lever arm x and turns about the Y axis; My = \u03a3 "
        "\u03c3\u00b7A\u00b7y "
        "has the lever arm y and turns about the X axis. A positive moment compresses the shaded side. The moment "
        "angle \u03b8 runs from +y towards +x: Mx = M\u00b7sin \u03b8, My = M\u00b7cos \u03b8. The load files' Mx and "
        "My "
        "columns are these moments."));
}

void MomentAxesSketch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawMomentAxes(p, rect());
}

}  // namespace velt
