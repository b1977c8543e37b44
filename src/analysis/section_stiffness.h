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

// The cracked section under an axial force and a moment about one principal
// axis, linear-elastic: the concrete in compression at its grade's modulus
// and none in tension, the steel and bars at theirs (weighted as above). The
// neutral axis lies parallel to the principal axis, where the moment of the
// stresses about that axis over their axial force is M / P.
struct CrackedAtLoad {
    bool valid = false;
    std::string problem;  // why there is no cracked section (valid false)
    // The neutral axis's distance from the principal axis through the
    // transformed centroid, positive towards the compressed side, and the
    // compressed depth from the farthest control point on that side, mm.
    double neutralAxis = 0, depth = 0;
    // Transformed second moment about the neutral axis, mm⁴: the moment of
    // the stresses about it is Ec·κ·I. Taken about an axis that much
    // compression moves far from the centroid, it can exceed the uncracked
    // figure.
    double I = 0;
};
struct StiffnessAtLoad {
    bool valid = false;
    std::string problem;
    double P = 0, M = 0;  // kN (compression positive), kNm
    double modulus = 0;  // Ec, N/mm²
    double angle = 0;  // of axis 1 from X, degrees (the uncracked transformed section's)
    // About axis 1 (and 2) with the compression on the positive side of the
    // axis normal to it (its direction turned 90° counter-clockwise) and on
    // the negative side.
    CrackedAtLoad axis1Positive, axis1Negative, axis2Positive, axis2Negative;
};

// Of the model's fibers under P (kN, compression positive) and a moment of
// magnitude M (kNm) about each principal axis in turn, compressing either
// side. A direction is not valid, saying why, where the section is
// compressed throughout (M / P within the core: nothing cracks), where no
// concrete is compressed (a tension whose eccentricity leaves it all to the
// steel) and where the tension is more than the steel carries at yield.
// P = 0 is pure bending, as in sectionStiffness. Not valid at all for the
// reasons sectionStiffness gives and for a load that is not finite.
StiffnessAtLoad crackedStiffnessAtLoad(const SectionModel& model, double P, double M);

}  // namespace velt
