#pragma once
// Geometric properties derived from the section model and stored back into
// it: centroids, the section reference point, the bounding box and the view
// fit. Every command that changes geometry calls them afterwards.

#include "model/section_model.h"

namespace velt {

// Signed area (positive counter-clockwise) and first moments of a polygon.
struct PolygonMoments {
    double A = 0;
    double Qx = 0;  // first moment with lever arm y
    double Qy = 0;  // first moment with lever arm x
};
PolygonMoments polygonMoments(const TPOLYSHAPE& poly);

// The smallest axis-parallel box holding a polygon's vertices (all zero for
// a polygon without any).
struct PolygonBox {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
PolygonBox polygonBox(const TPOLYSHAPE& poly);

// Centroids of the outline and each steel shape (steel GAREA signed) and the
// reference point REF_X, REF_Y. Throws GeometryError, leaving the model
// unchanged, when a polygon has no area.
void CALC_POLY_CENTER_POINT(SectionModel& model);

// Centroid and area (absolute) of each steel shape. Throws GeometryError,
// leaving the model unchanged, when a steel shape has no area.
void CALC_STEEL_SECTION_AREA(SectionModel& model);

// Combined steel centroid, bounding box and view fit for a window of W × H
// pixels (the section fills 60 % of the tighter direction). Throws
// GeometryError, leaving the model unchanged, when the steel areas sum to zero.
void CALC_POLY_ZONE(SectionModel& model, int W, int H);

// The recompute chain after polygons were built, imported or loaded.
void recomputeGeometry(SectionModel& model, int W, int H);

}  // namespace velt
