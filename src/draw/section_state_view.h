#pragma once
// The picture of a section state: every fiber filled by its stress, the
// side in tension hatched, the bars ringed by whether they have yielded, the
// neutral axis with the compressed side marked, the most strained control
// point and the most stretched steel, colour bars with their units, and the
// state's title and figures. The same function paints the window, a PNG and
// a PDF page.
//
// The colour scales stay readable in grey and for colour-blind readers:
// concrete runs from light grey (no stress) through yellow and orange to
// brown at its strength, lightness falling all the way; steel diverges from
// blue (tension) through light grey to orange-brown (compression). In grey
// the sign is also told by the hatch on the tension side, not by the fill
// alone.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

#include <string>
#include <vector>

#include "analysis/section_state.h"
#include "draw/canvas.h"
#include "model/section_model.h"

class QPainter;

namespace velt {

// Fill of a concrete fiber: `ratio` = stress / the largest concrete strength,
// 0 … 1 (held there).
QColor concreteStressColour(double ratio);
// Fill of a steel or rebar fiber: `ratio` = stress / the largest yield stress,
// −1 (tension) … 1 (compression), held there.
QColor steelStressColour(double ratio);

// Where the parts of the picture go in the context's rectangle, and the fit
// of the section (mm from the reference point) into the plot area.
struct StateLayout {
    QRect plot;  // the section
    QRect legend;  // the colour bars, right of the plot
    double scale = 0;  // pixels per mm; 0 when there is nothing to fit
    double midX = 0, midY = 0;  // the section point at the plot's centre

    QPointF toPixel(double x, double y) const;
    QPointF toSection(QPointF pixel) const;
};
StateLayout stateLayout(const PaintContext& context, const SectionModel& model);

// The fibers painted at device resolution over the plot area, and which
// fiber covers each device pixel (0: none), so that the pointer finds the
// fiber exactly as it is drawn. Fibers are filled without seams between
// neighbours; a fiber smaller than a pixel may cover none.
struct FiberImage {
    QImage image;  // the plot area, device pixels
    std::vector<int> fiber;  // per device pixel, row by row
    QRect plot;  // the plot area it covers (logical pixels)
    double pixelRatio = 1;  // device pixels per logical pixel

    // The fiber drawn at a logical position (0: none, or outside the plot).
    int fiberAt(QPointF at) const;
};
FiberImage paintFibers(const StateLayout& layout, const SectionModel& model, const SectionState& state,
                       double pixelRatio);

// The whole picture into the context's rectangle. `fibers` (optional) is the
// fiber layer painted before for this layout, state and device; without it
// the layer is painted here at the device's resolution (four device pixels a
// logical pixel on a printer or PDF page).
void drawSectionState(QPainter& painter, const PaintContext& context, const SectionModel& model,
                      const SectionState& state, const FiberImage* fibers = nullptr);

// The state on an A4 page, upright, as a PDF file: the picture across the
// top, its figures (stateSummary) below, placed by the one file writer ("-"
// is standard output), then `more` lines (the service checks of a state at
// the load). Throws FileError when the file cannot be written.
void writeSectionStatePdf(const std::string& path, const SectionModel& model, const SectionState& state,
                          const TextLines& more = {});

// The fiber under a logical position: a bar's circle first (bars are drawn
// over the concrete), else the fiber layer's pixel. 0 when none.
int fiberUnder(const StateLayout& layout, const SectionModel& model, const FiberImage& fibers, QPointF at);

}  // namespace velt
