#pragma once
// The curve plots of the analysis windows: P-M, Mx-My and M-Phi. Each
// paints the whole picture into the context's rectangle from the results it
// is given, for the rectangle's size; the same functions draw the window's
// image, a PNG file and a printed page (k = 7).
//
// Points that are not results (their flag is 0) are left out: the curve has
// a gap there and the plot says how many are missing. A curve without extent
// or without points is drawn on a unit range with a note.

#include <functional>

#include "analysis/analysis_results.h"
#include "draw/canvas.h"
#include "model/section_model.h"

class QPainter;

namespace velt {

// The P-M curve of the last P-M run (PM_M across, PM_P up) with the note of
// its moment angle PM_ANG (Mx = M·sin, My = M·cos); `markers` marks the
// model's load combinations at their moment projected on that angle and their
// axial force negated, and where the minimums changed a combination, the
// forces solved for.
void GEN_PM_CURVE_IMAGE(QPainter& painter, const PaintContext& context, const AnalysisResults& results,
                        const SectionModel& model, LoadMarkers markers);

// The Mx-My contour of the last run (MM_MX across, MM_MY up) with the note
// of its axial force MM_AXIAL; markers at each combination's (MX, MY), as
// for the P-M curve.
void GEN_MM_CURVE_IMAGE(QPainter& painter, const PaintContext& context, const AnalysisResults& results,
                        const SectionModel& model, LoadMarkers markers);

// The moment-curvature curve of the last run (MPHI_PHI across, MPHI_M up)
// with the note of its moment angle MPHI_SANG.
void GEN_M_fai_CURVE_IMAGE(QPainter& painter, const PaintContext& context, const AnalysisResults& results);

// The load markers of the curve plots, each combination drawn at `place`:
// grey circles for every one (markers.all), blue for the critical one
// (markers.critical), and a square at the load solved for where the check's
// minimums changed a combination.
void drawLoadMarkers(QPainter& painter, const PaintContext& context, const SectionModel& model, LoadMarkers markers,
                     const std::function<QPoint(const TFORCE&)>& place);

// Which curve a plot shows.
enum class CurvePlot { Pm, Mm, Mphi };
// The drawn point of the plot (as painted into `context`) nearest the pixel
// `at`, no farther than `radius` pixels: its index in the results' arrays;
// −1 when there is none.
int curvePointAt(CurvePlot plot, const PaintContext& context, const AnalysisResults& results, QPoint at, int radius);

}  // namespace velt
