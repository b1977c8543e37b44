#pragma once
// Plastic section moduli of the structural steel shapes: about the plastic
// neutral axis parallel to X (the line halving the steel area) and the one
// parallel to Y, Z = the sum of the first moments of area of both sides about
// the axis. A steel section's plastic moment is Z times its yield stress.

#include "model/section_model.h"

namespace velt {

struct PlasticModuli {
    double ZX = 0;  // mm³, about the axis parallel to X (bending in the Y direction)
    double ZY = 0;  // mm³, about the axis parallel to Y
    // The plastic neutral axes in the model's coordinates, mm: y = axisY and
    // x = axisX.
    double axisY = 0, axisX = 0;
};

// Of the steel shapes as they are drawn (exact on the polygons, not on the
// fibers); all zero without steel shapes.
PlasticModuli plasticModuli(const SectionModel& model);

}  // namespace velt
