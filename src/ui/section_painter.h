#pragma once
// The section picture: background and title, fibers, bars, outlines,
// selection marks and the centre cross, painted from the model onto any
// surface (the main window's view, an image, a printer page).

#include "model/section_model.h"

class QPainter;

namespace velt {

// Paints every layer in order onto a W × H surface; a mesh that no longer
// belongs to the section is drawn faded.
void DRAW_STRU(QPainter& painter, const SectionModel& model, int W, int H);

}  // namespace velt
