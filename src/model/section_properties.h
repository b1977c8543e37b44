#pragma once
// Properties of the section as it stands, computed from its geometry alone
// (no mesh needed): the areas and ratios the "Section Properties" group
// shows, and the centroid and second moments of area of the gross concrete
// and of the transformed section.
//
// Axes: model coordinates in mm, x to the right and y upwards. IXX is the
// second moment of area about the axis parallel to x through the centroid
// (∫(y − CY)² dA), IYY the one about the axis parallel to y (∫(x − CX)² dA),
// in mm⁴.

#include "model/section_model.h"

namespace velt {

// Area of a bar as its fiber takes it (π taken as 3.14), mm².
inline double rebarArea(double DB) { return DB * (DB * 3.14) / 4; }

// Area, centroid and centroidal second moments of a region.
struct CentroidalProperties {
    bool valid = false;  // false: there is no such region, or it has no area
    double A = 0;  // mm²
    double CX = 0, CY = 0;
    double IXX = 0, IYY = 0;
};

struct SectionProperties {
    // As the mesh sums them over the fibers: the concrete area net of the
    // steel shapes (bars are not taken out), the steel shapes, the bars, and
    // the ratios in per cent of the concrete area.
    double SECTION_AREA = 0, STEEL_AREA = 0, REBAR_AREA = 0;
    double STEEL_RATIO = 0, REBAR_RATIO = 0;

    // The concrete outline as a whole.
    CentroidalProperties gross;

    // Concrete net of the steel shapes and of the bars inside it, plus the
    // steel shapes and the bars weighted by their modulus ratio n = Es / E of
    // the reference material: the concrete grade chosen for meshing, or,
    // without concrete, the chosen steel grade. Not valid when a chosen grade
    // is not in the material table or its modulus is not above 0.
    CentroidalProperties transformed;
    double N_STEEL = 0, N_REBAR = 0;
};

SectionProperties sectionProperties(const SectionModel& model);

// What the fibers of each kind cover when the mesh fits the section: the
// concrete outline net of the steel shapes inside it (bars are not taken
// out), and the steel shapes, mm².
struct MaterialAreas {
    double concrete = 0;
    double steel = 0;
};
MaterialAreas materialAreas(const SectionModel& model);

// Area shared by two polygons (either vertex order), mm². Edges that lie on
// one another count once when both polygons lie on the same side of them.
double overlapArea(const TPOLYSHAPE& a, const TPOLYSHAPE& b);

// Shortest distance from (x, y) to the edges of a polygon, mm; infinite for a
// polygon without edges.
double distanceToEdges(const TPOLYSHAPE& poly, double x, double y);

}  // namespace velt
