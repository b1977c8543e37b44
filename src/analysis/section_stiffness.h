#pragma once
// Flexural stiffness of the meshed section: second moments of area about the
// principal axes, uncracked (gross and transformed) and cracked transformed,
// from the fibers as every analysis takes them. Transformed means weighted by
// the grades' moduli over the concrete grade's (as the section properties): steel shapes by n = Es / Ec,
// bars by n − 1 where the concrete they sit in is uncracked (the concrete
// fibers do not take the bars out) and by n where it is cracked. Triangle
// fibers and bars add their own second moments; in the cracked section a
// triangle cut by the neutral axis counts by its centre, as in the analyses.

#include <string>

#include "model/section_model.h"

namespace velt {

struct SectionStiffness {
    bool valid = false;
    std::string problem;  // why there are no figures (valid false)
    double modulus = 0;  // Ec the transformed figures are in, N/mm²
    // The concrete outline (concrete and steel-shape fibers, bars left out)
    // about its own principal axes; angle of axis 1 from X, degrees.
    double grossAngle = 0, grossI1 = 0, grossI2 = 0;  // mm⁴
    // The transformed section, uncracked, about its principal axes: axis 1
    // the one of the larger second moment.
    double angle = 0, I1 = 0, I2 = 0;
    // Cracked transformed, in pure bending about axis 1 (and 2), the
    // compression on the positive side of the axis normal to it (its
    // direction turned 90° counter-clockwise) and on the negative side.
    double crackedI1Positive = 0, crackedI1Negative = 0, crackedI2Positive = 0, crackedI2Negative = 0;
};

// Of the model's fibers (meshed, with concrete); otherwise not valid, saying
// why (a section without concrete does not crack: its transformed figures
// are its steel's).
SectionStiffness sectionStiffness(const SectionModel& model);

}  // namespace velt
