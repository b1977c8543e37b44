#pragma once
// Fitting the section view to a window: the view's business, kept out of the
// commands that build, open, import or mesh a section, so that none of them
// needs a window size.

#include "model/section_model.h"

namespace velt {

// Recomputes the steel areas and the zone, then centres the view on the zone
// and scales it so that the zone fills 60 % of the tighter direction of a
// W × H window (a direction without extent does not limit the scale; an
// empty section keeps the view as it is).
void fitView(SectionModel& model, int W, int H);

}  // namespace velt
