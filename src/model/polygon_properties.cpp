/*
 * Turns the outline and steel polygons into areas, centroids, a reference point and boxes, and
 * writes the results back into the section model. One sum over a polygon's edges gives signed area
 * and first moments, and centroids are their quotients, taken about a nearby point and shifted
 * back afterwards. The CALC_ functions compute and check their values before they store any, so
 * that a GeometryError leaves the model as that function found it. They also depend on each other
 * through stored fields: the zone step reads the steel centroids and areas that the earlier steps
 * wrote, which is why recomputeGeometry fixes their order.
 */
#include "model/polygon_properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

// Each edge P to Q adds the trapezoid between it and an axis, and a clockwise polygon turns the
// sign of all three sums. The unit square (0,0), (1,0), (1,1), (0,1) about (0,0) gives A = 1 from
// its top edge alone, Qy = 0.5 from its right edge and Qx = 0.5 from its top edge.
PolygonMoments polygonMoments(const TPOLYSHAPE& poly, const TPOS& origin)
{
    PolygonMoments m;
    const int n = poly.NPOINT;
    for (int i = 0; i < n; ++i) {
        const TPOS& P = poly.PT[static_cast<std::size_t>(i)];
        // The modulo closes the polygon by joining the last vertex to the first. With no vertices
        // the loop body is not entered, so there is no division by zero.
        const TPOS& Q = poly.PT[static_cast<std::size_t>((i + 1) % n)];
        const double px = P.X - origin.X, py = P.Y - origin.Y;
        const double qx = Q.X - origin.X, qy = Q.Y - origin.Y;
        m.A += (py + qy) * 0.5 * (px - qx);
        m.Qy += (px * px + px * qx + qx * qx) / 6.0 * (qy - py);
        m.Qx += (py * py + py * qy + qy * qy) / 6.0 * (px - qx);
    }
    return m;
}

PolygonBox polygonBox(const TPOLYSHAPE& poly)
{
    PolygonBox b;
    for (int i = 0; i < poly.NPOINT; ++i) {
        const TPOS& q = poly.PT[static_cast<std::size_t>(i)];
        // The first vertex seeds all four limits. Starting from the zeros of PolygonBox would
        // stretch the box of a polygon far from the origin to include it.
        b.xmin = i == 0 ? q.X : std::min(b.xmin, q.X);
        b.xmax = i == 0 ? q.X : std::max(b.xmax, q.X);
        b.ymin = i == 0 ? q.Y : std::min(b.ymin, q.Y);
        b.ymax = i == 0 ? q.Y : std::max(b.ymax, q.Y);
    }
    return b;
}

// Half the width added to the low side: the difference of two nearby
// coordinates is exact, where their sum far from the origin would round.
TPOS boxCentre(const PolygonBox& box)
{
    return {box.xmin + (box.xmax - box.xmin) / 2, box.ymin + (box.ymax - box.ymin) / 2};
}

double polygonArea(const TPOLYSHAPE& poly) { return polygonMoments(poly, boxCentre(polygonBox(poly))).A; }

namespace {

struct Centroid {
    double cx = 0, cy = 0, area = 0;
};

// Centroid (relative to `origin`) and signed area. An area that is zero, or
// so small against the polygon's extent that it is rounding noise of
// collinear points, has no centroid.
Centroid centroidAbout(const TPOLYSHAPE& poly, const TPOS& origin, const std::string& what)
{
    const PolygonMoments m = polygonMoments(poly, origin);
    const PolygonBox b = polygonBox(poly);
    const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    const double extent2 = w * w + h * h;
    // Coordinates whose products overflow leave nothing to compare with.
    if (!std::isfinite(extent2) || !std::isfinite(m.A) || !std::isfinite(m.Qx) || !std::isfinite(m.Qy))
        throw GeometryError(
            what + " has coordinates too large to compute its area and centroid (up to " +
            Format("%g", {std::max({std::fabs(b.xmin), std::fabs(b.xmax), std::fabs(b.ymin), std::fabs(b.ymax)})}) +
            " mm).");
    // The limit scales with the box, so it works for small and large shapes alike: a 1000 by 1000
    // mm box has extent2 = 2e6 and needs more than 2e-6 mm². Coincident points give 0 > 0, which
    // is false, and are refused here too, before the divisions below.
    if (!(std::abs(m.A) > 1e-12 * extent2))
        throw GeometryError(what + " has no area (its points are coincident or on one line).");
    // Qy carries the x lever arm and Qx the y lever arm, hence the crossed names. Dividing by the
    // signed area cancels the orientation, so a clockwise polygon gets the same centroid.
    const Centroid c{m.Qy / m.A, m.Qx / m.A, m.A};
    if (!std::isfinite(c.cx) || !std::isfinite(c.cy))
        throw GeometryError(what + " has no finite centroid.");
    return c;
}

// Centroid in model coordinates, summed about the polygon's box centre.
Centroid centroidOf(const TPOLYSHAPE& poly, const std::string& what)
{
    const TPOS o = boxCentre(polygonBox(poly));
    Centroid c = centroidAbout(poly, o, what);
    c.cx += o.X;
    c.cy += o.Y;
    return c;
}

std::string steelName(int k) { return "Steel section " + std::to_string(k); }

std::vector<Centroid> steelCentroids(const SectionModel& model)
{
    // One slot more than there are shapes, so that the result is indexed by the same numbers 1 to
    // NSTEELPOLY as the model; slot 0 stays unused.
    std::vector<Centroid> out(static_cast<std::size_t>(model.NSTEELPOLY()) + 1);
    for (int k = 1; k <= model.NSTEELPOLY(); ++k)
        out[static_cast<std::size_t>(k)] = centroidOf(model.STEEL_POLY[k], steelName(k));
    return out;
}

// Area-weighted centroid of the steel shapes relative to `origin`, each shape
// weighted by the size of its area.
TPOS steelCentroidAbout(const SectionModel& model, const TPOS& origin)
{
    double sa = 0, sx = 0, sy = 0;
    for (int k = 1; k <= model.NSTEELPOLY(); ++k) {
        const Centroid c = centroidAbout(model.STEEL_POLY[k], origin, steelName(k));
        // With absolute weights a clockwise shape adds to the steel instead of cancelling it:
        // signed areas 100 at x = 0 and -300 at x = 40 give 12000 / 400 = 30.
        sa += std::abs(c.area);
        sx += std::abs(c.area) * c.cx;
        sy += std::abs(c.area) * c.cy;
    }
    // Also reached with an empty list, where the sum stays 0, so callers check for steel first.
    // The finite test catches a total that overflows although each area was finite.
    if (sa == 0 || !std::isfinite(sa))
        throw GeometryError("The steel sections' areas sum to zero.");
    return {sx / sa, sy / sa};
}

// Centroid of the steel shapes weighted by the given areas, summed about the
// first shape's centroid.
TPOS combinedCentroid(const SectionModel& model, const std::vector<double>& areas)
{
    // Works from the stored CX and CY, not from the vertices, so these must be up to date. At
    // least one steel shape has to exist.
    const double x0 = model.STEEL_POLY[1].CX, y0 = model.STEEL_POLY[1].CY;
    double sa = 0, sx = 0, sy = 0;
    for (int k = 1; k <= model.NSTEELPOLY(); ++k) {
        const double a = areas[static_cast<std::size_t>(k)];
        sa += a;
        sx += a * (model.STEEL_POLY[k].CX - x0);
        sy += a * (model.STEEL_POLY[k].CY - y0);
    }
    if (sa == 0 || !std::isfinite(sa))
        throw GeometryError("The steel sections' areas sum to zero.");
    return {x0 + sx / sa, y0 + sy / sa};
}

}  // namespace

SectionFrame sectionFrame(const SectionModel& model)
{
    SectionFrame f;
    bool any = false;
    PolygonBox box;
    auto add = [&](const TPOLYSHAPE& poly) {
        // A polygon without vertices has an all-zero box, which would wrongly pull the model
        // origin into the frame.
        if (poly.NPOINT <= 0)
            return;
        const PolygonBox b = polygonBox(poly);
        if (!any) {
            box = b;
            any = true;
            return;
        }
        box.xmin = std::min(box.xmin, b.xmin);
        box.xmax = std::max(box.xmax, b.xmax);
        box.ymin = std::min(box.ymin, b.ymin);
        box.ymax = std::max(box.ymax, b.ymax);
    };
    add(model.CONC_POLY);
    for (const TPOLYSHAPE& p : model.STEEL_POLY)
        add(p);
    if (!any)
        return f;
    f.origin = {box.xmin, box.ymin};
    f.size = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    return f;
}

TPOS referencePointFrom(const SectionModel& model, const TPOS& origin)
{
    if (model.CONC_POLY.NPOINT > 0) {
        const Centroid c = centroidAbout(model.CONC_POLY, origin, "The concrete outline");
        return {c.cx, c.cy};
    }
    if (model.NSTEELPOLY() > 0)
        return steelCentroidAbout(model, origin);
    // The model's origin (0, 0), expressed relative to the point passed in like the other two
    // results.
    return {-origin.X, -origin.Y};
}

void CALC_POLY_CENTER_POINT(SectionModel& model)
{
    Centroid conc;
    const bool hasConcrete = model.CONC_POLY.NPOINT > 0;
    if (hasConcrete)
        conc = centroidOf(model.CONC_POLY, "The concrete outline");
    // Done even when the outline decides the reference point, so a steel shape without area throws
    // here, before the first write to the model.
    const std::vector<Centroid> steel = steelCentroids(model);

    // A steel-only section is referred to its combined steel centroid. It is
    // computed here from the shapes as they are now, so that the reference
    // point never lags one computation behind the steel it belongs to.
    double refX = 0, refY = 0;
    if (hasConcrete) {
        refX = conc.cx;
        refY = conc.cy;
    } else if (model.NSTEELPOLY() > 0) {
        // The sums run about the frame's corner to keep their digits, and the corner is added back
        // to return to model coordinates.
        const TPOS o = sectionFrame(model).origin;
        const TPOS c = steelCentroidAbout(model, o);
        refX = o.X + c.X;
        refY = o.Y + c.Y;
    }

    if (hasConcrete) {
        model.CONC_POLY.CX = conc.cx;
        model.CONC_POLY.CY = conc.cy;
    }
    for (int k = 1; k <= model.NSTEELPOLY(); ++k) {
        const Centroid& c = steel[static_cast<std::size_t>(k)];
        model.STEEL_POLY[k].CX = c.cx;
        model.STEEL_POLY[k].CY = c.cy;
        // Signed here. CALC_STEEL_SECTION_AREA replaces it with the absolute value, which the
        // weighting in CALC_POLY_ZONE needs.
        model.STEEL_POLY[k].GAREA = c.area;
    }
    // Without outline and steel this stores (0, 0).
    model.REF_X = refX;
    model.REF_Y = refY;
}

void CALC_STEEL_SECTION_AREA(SectionModel& model)
{
    const std::vector<Centroid> steel = steelCentroids(model);
    for (int k = 1; k <= model.NSTEELPOLY(); ++k) {
        const Centroid& c = steel[static_cast<std::size_t>(k)];
        model.STEEL_POLY[k].CX = c.cx;
        model.STEEL_POLY[k].CY = c.cy;
        model.STEEL_POLY[k].GAREA = std::abs(c.area);
    }
}

namespace {

// Grows point by point, so it can span several polygons. The flag tells an empty box from one that
// lies at the origin.
struct Box {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    void add(const TPOS& p)
    {
        if (!any) {
            xmin = xmax = p.X;
            ymin = ymax = p.Y;
            any = true;
            return;
        }
        xmin = std::min(xmin, p.X);
        xmax = std::max(xmax, p.X);
        ymin = std::min(ymin, p.Y);
        ymax = std::max(ymax, p.Y);
    }
};

}  // namespace

void CALC_POLY_ZONE(SectionModel& model)
{
    // Starting from the stored values means that a model without steel keeps its last steel
    // centroid.
    double steelCx = model.STEEL_CX, steelCy = model.STEEL_CY;
    if (model.NSTEELPOLY() > 0) {
        std::vector<double> areas(static_cast<std::size_t>(model.NSTEELPOLY()) + 1);
        for (int k = 1; k <= model.NSTEELPOLY(); ++k)
            areas[static_cast<std::size_t>(k)] = model.STEEL_POLY[k].GAREA;
        // Can throw, so it runs before the first assignment to the model.
        const TPOS c = combinedCentroid(model, areas);
        steelCx = c.X;
        steelCy = c.Y;
    }
    model.STEEL_CX = steelCx;
    model.STEEL_CY = steelCy;

    Box box;
    // With an outline the zone covers the outline alone, even where steel reaches beyond it;
    // sectionFrame, in contrast, spans both.
    if (model.CONC_POLY.NPOINT == 0) {
        for (int k = 1; k <= model.NSTEELPOLY(); ++k)
            for (int i = 0; i < model.STEEL_POLY[k].NPOINT; ++i)
                box.add(model.STEEL_POLY[k].PT[static_cast<std::size_t>(i)]);
    } else {
        for (int i = 0; i < model.CONC_POLY.NPOINT; ++i)
            box.add(model.CONC_POLY.PT[static_cast<std::size_t>(i)]);
    }
    // Without a single vertex the previous zone stays in place.
    if (!box.any)
        return;
    model.ZONE_XMIN = box.xmin;
    model.ZONE_XMAX = box.xmax;
    model.ZONE_YMIN = box.ymin;
    model.ZONE_YMAX = box.ymax;
}

// The order matters. The first step leaves GAREA signed, the second makes it absolute, and the
// third weights the steel centroids by it; without the second step, shapes of opposite orientation
// would cancel in the combined centroid.
void recomputeGeometry(SectionModel& model)
{
    CALC_POLY_CENTER_POINT(model);
    CALC_STEEL_SECTION_AREA(model);
    CALC_POLY_ZONE(model);
}

}  // namespace velt
