#pragma once
// Geometric properties derived from the section model and stored back into
// it: centroids, the section reference point, the bounding box and the view
// fit. Every command that changes geometry calls them afterwards.

#include "model/section_model.h"

namespace velt {

// Signed area (positive counter-clockwise) and first moments of a polygon
// about `origin`, summed over the vertices taken relative to it: with a point
// of the polygon as origin the sums keep their digits wherever the polygon
// lies.
struct PolygonMoments {
    double A = 0;
    double Qx = 0;  // first moment with lever arm y − origin.Y
    double Qy = 0;  // first moment with lever arm x − origin.X
};
PolygonMoments polygonMoments(const TPOLYSHAPE& poly, const TPOS& origin);

// The smallest axis-parallel box holding a polygon's vertices (all zero for
// a polygon without any).
struct PolygonBox {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
PolygonBox polygonBox(const TPOLYSHAPE& poly);

// The centre of a polygon's box.
TPOS boxCentre(const PolygonBox& box);

// Signed area of a polygon (positive counter-clockwise), summed about the
// centre of its box.
double polygonArea(const TPOLYSHAPE& poly);

// A point of the section and its size. Meshes and section sums are computed
// on coordinates relative to the point, and their tolerances are fractions of
// the size, so that neither the place nor the scale of a section changes its
// results. The point is the lower left corner of the box around the outline
// and the steel shapes (bars are not geometry to mesh): a coordinate minus a
// nearby corner is exact, so a section whose coordinates are moved exactly by
// any offset keeps its relative coordinates bit for bit. Without outline or
// steel the point is the model origin and the size 0.
struct SectionFrame {
    TPOS origin;
    double size = 0;  // the larger side of the box, mm
};
SectionFrame sectionFrame(const SectionModel& model);

// The reference point of the fibers (the outline's centroid, else the steel
// shapes' area-weighted centroid, else the origin of the frame) relative to
// `origin`, from the polygons as they are now. Throws GeometryError when the
// polygon it is taken from has no area.
TPOS referencePointFrom(const SectionModel& model, const TPOS& origin);

// Centroids of the outline and each steel shape (steel GAREA signed) and the
// reference point REF_X, REF_Y. Throws GeometryError, leaving the model
// unchanged, when a polygon has no area.
void CALC_POLY_CENTER_POINT(SectionModel& model);

// Centroid and area (absolute) of each steel shape. Throws GeometryError,
// leaving the model unchanged, when a steel shape has no area.
void CALC_STEEL_SECTION_AREA(SectionModel& model);

// Combined steel centroid and the bounding box ZONE of the outline (of the
// steel shapes where there is no outline). Fitting the view to it is the
// view's business (view/view_fit.h). Throws GeometryError, leaving the model
// unchanged, when the steel areas sum to zero.
void CALC_POLY_ZONE(SectionModel& model);

// The recompute chain after polygons were built, imported or loaded.
void recomputeGeometry(SectionModel& model);

}  // namespace velt
