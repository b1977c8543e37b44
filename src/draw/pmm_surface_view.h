#pragma once
// The view of the P-M-M surface: the wire frame (rings blue, meridians grey)
// and its guide frame (red: the axes and the planes Mx = 0, My = 0 and P = 0)
// projected with the window's view for the size of the rectangle it is drawn
// in, with labelled axes, a legend and the load combinations of a check.

#include <QRect>
#include <QString>

#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/pmm_surface.h"
#include "view/pmm_view.h"
#include "draw/canvas.h"
#include "model/section_model.h"

class QFontMetrics;
class QPainter;

namespace velt {

// The view for a picture resized from oldW × oldH to W × H: the zoom follows
// the smaller change of the two directions, so the surface grows or shrinks
// with the picture, keeps its place relative to the centre and its turn, and
// still fits where it fitted. A size without area changes nothing.
void scalePmmView(PmmView& view, int oldW, int oldH, int W, int H);

// The room a picture in `context` keeps around the fitted surface: the titles
// and the legend above it (with the rows of the load combinations of
// `checked`, when given), the axis labels on every side.
PmmMargins pmmMargins(const PaintContext& context, const SectionModel* checked);

// A text of the picture and the box it is written in.
struct PmmLabel {
    QRect box;
    QString text;
};

// The axis titles and tick labels as the picture writes them, in the font
// of `fm`: each axis is labelled along the edge of the guide frame parallel
// to it that lies farthest out on the picture, its ticks round (1, 2, 2.5
// or 5 × 10ⁿ), its title at its positive end. A label that would meet
// another, one of the boxes in `taken` or the picture's edge is left out; an
// axis seen end on gets none.
std::vector<PmmLabel> pmmAxisLabels(const PaintContext& context, const PmmSurface& surface, const PmmView& view,
                                    const QFontMetrics& fm, std::vector<QRect> taken = {});

// Where the load combination `force` (P compression negative, as the load
// table gives it) is drawn, pixels in the painter's coordinates.
QPoint pmmLoadPoint(const PaintContext& context, const PmmView& view, const TFORCE& force);

// Blank picture with its titles, then every line of the wire frame between
// computed nodes and the guide frame, projected for the rectangle's size
// (projectPmmNodes, relative to its top-left corner), the axis labels and the
// legend. `checked`, when given, is the section whose load check belongs to
// the surface: its combinations are marked, every one grey and the critical
// one blue. Before any run, the blank picture with a note.
void drawPmmSurface(QPainter& painter, const PaintContext& context, const PmmSurface& surface, const PmmView& view,
                    const SectionModel* checked = nullptr);

}  // namespace velt
