#pragma once
// The section picture: background and title, fibers, axes, bars, outlines,
// selection marks, diameter labels, the centre cross, and a legend and a
// scale bar, painted from the model onto the main window's view or an image.
//
// Readable at every mesh size and zoom: a fiber's centre dot is drawn only
// where it stays apart from its neighbours' (FIBER_DOT_ROOM), the mesh lines
// fade into the fill where the triangles are too small on screen to show
// them, and diameter labels are drawn above everything else but the cross,
// each where it covers no other label or bar, or not at all.

#include <QRect>

#include "draw/canvas.h"
#include "model/section_model.h"

class QFont;
class QPainter;

namespace velt {

// The context of the section view on `rect`: the model's view scale and
// centre, the centre on the rectangle's.
PaintContext sectionViewContext(const SectionModel& model, const QRect& rect);

// Paints every layer in order onto the context's rectangle, placed by its
// transform; a mesh that no longer belongs to the section is drawn faded.
// The window, images and the command line's `image view` all draw this.
void DRAW_STRU(QPainter& painter, const PaintContext& context, const SectionModel& model);

// Least distance on screen, in pixels, from a fiber's centre to each edge of
// its triangle for the centre dot (radius 2) to be drawn: the centres of any
// two dots then lie at least twice as far apart, the dots 5 pixels apart.
inline constexpr double FIBER_DOT_ROOM = 5;

// The scale bar: a round length (1, 2 or 5 times a power of ten mm) that is
// between 60 and 150 pixels long at `pxPerMm`.
struct ScaleBar {
    double mm = 0;
    double px = 0;
};
ScaleBar scaleBarFor(double pxPerMm);

// Where the picture puts what is not the section: the title block, the legend
// and the scale bar (empty rectangles when not drawn), and the screen point of
// the reference point, through which the axes and the cross go (drawn with
// "Section Center").
struct ViewFurniture {
    QRect title, legend, scaleBar;
    QPoint centre;
};
ViewFurniture viewFurniture(const PaintContext& context, const SectionModel& model);

// The face of every text in the view, in points: a sans-serif face that the
// platform has (Arial, or what the font configuration puts in its place).
QFont viewFont(int pointSize, bool bold = false);

}  // namespace velt
