#include "model/polygon_properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

PolygonMoments polygonMoments(const TPOLYSHAPE& poly)
{
    PolygonMoments m;
    const int n = poly.NPOINT;
    for (int i = 0; i < n; ++i) {
        const TPOS& p = poly.PT[static_cast<std::size_t>(i)];
        const TPOS& q = poly.PT[static_cast<std::size_t>((i + 1) % n)];
        m.A += (p.Y + q.Y) * 0.5 * (p.X - q.X);
        m.Qy += (p.X * p.X + p.X * q.X + q.X * q.X) / 6.0 * (q.Y - p.Y);
        m.Qx += (p.Y * p.Y + p.Y * q.Y + q.Y * q.Y) / 6.0 * (p.X - q.X);
    }
    return m;
}

PolygonBox polygonBox(const TPOLYSHAPE& poly)
{
    PolygonBox b;
    for (int i = 0; i < poly.NPOINT; ++i) {
        const TPOS& q = poly.PT[static_cast<std::size_t>(i)];
        b.xmin = i == 0 ? q.X : std::min(b.xmin, q.X);
        b.xmax = i == 0 ? q.X : std::max(b.xmax, q.X);
        b.ymin = i == 0 ? q.Y : std::min(b.ymin, q.Y);
        b.ymax = i == 0 ? q.Y : std::max(b.ymax, q.Y);
    }
    return b;
}

namespace {

struct Centroid {
    double cx = 0, cy = 0, area = 0;
};

// An area that is zero, or so small against the polygon's extent that it is
// rounding noise of collinear points, has no centroid.
Centroid centroidOf(const TPOLYSHAPE& poly, const std::string& what)
{
    const PolygonMoments m = polygonMoments(poly);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < poly.NPOINT; ++i) {
        const TPOS& p = poly.PT[static_cast<std::size_t>(i)];
        if (i == 0 || p.X < xmin) xmin = p.X;
        if (i == 0 || p.X > xmax) xmax = p.X;
        if (i == 0 || p.Y < ymin) ymin = p.Y;
        if (i == 0 || p.Y > ymax) ymax = p.Y;
    }
    const double extent2 = (xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin);
    // Coordinates whose products overflow leave nothing to compare with.
    if (!std::isfinite(extent2) || !std::isfinite(m.A) || !std::isfinite(m.Qx) || !std::isfinite(m.Qy))
        throw GeometryError(what + " has coordinates too large to compute its area and centroid (up to " +
                            Format("%g", {std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin),
                                                     std::fabs(ymax)})}) +
                            " mm).");
    if (!(std::abs(m.A) > 1e-12 * extent2))
        throw GeometryError(what + " has no area (its points are coincident or on one line).");
    const Centroid c{m.Qy / m.A, m.Qx / m.A, m.A};
    if (!std::isfinite(c.cx) || !std::isfinite(c.cy))
        throw GeometryError(what + " has no finite centroid.");
    return c;
}

std::string steelName(int k) { return "Steel section " + std::to_string(k); }

std::vector<Centroid> steelCentroids(const SectionModel& model)
{
    std::vector<Centroid> out(static_cast<std::size_t>(model.NSTEELPOLY()) + 1);
    for (int k = 1; k <= model.NSTEELPOLY(); ++k)
        out[static_cast<std::size_t>(k)] = centroidOf(model.STEEL_POLY[k], steelName(k));
    return out;
}

struct Weighted {
    double cx = 0, cy = 0;
};

// Area-weighted centroid of the steel shapes with the given areas.
Weighted combinedCentroid(const SectionModel& model, const std::vector<double>& areas)
{
    double sa = 0, sx = 0, sy = 0;
    for (int k = 1; k <= model.NSTEELPOLY(); ++k) {
        const double a = areas[static_cast<std::size_t>(k)];
        sa += a;
        sx += a * model.STEEL_POLY[k].CX;
        sy += a * model.STEEL_POLY[k].CY;
    }
    if (sa == 0 || !std::isfinite(sa))
        throw GeometryError("The steel sections' areas sum to zero.");
    return {sx / sa, sy / sa};
}

}  // namespace

void CALC_POLY_CENTER_POINT(SectionModel& model)
{
    Centroid conc;
    const bool hasConcrete = model.CONC_POLY.NPOINT > 0;
    if (hasConcrete)
        conc = centroidOf(model.CONC_POLY, "The concrete outline");
    const std::vector<Centroid> steel = steelCentroids(model);

    // A steel-only section is referred to its combined steel centroid. It is
    // computed here from the shapes as they are now, so that the reference
    // point never lags one computation behind the steel it belongs to.
    double refX = 0, refY = 0;
    if (hasConcrete) {
        refX = conc.cx;
        refY = conc.cy;
    } else if (model.NSTEELPOLY() > 0) {
        double sa = 0, sx = 0, sy = 0;
        for (int k = 1; k <= model.NSTEELPOLY(); ++k) {
            const Centroid& c = steel[static_cast<std::size_t>(k)];
            sa += std::abs(c.area);
            sx += std::abs(c.area) * c.cx;
            sy += std::abs(c.area) * c.cy;
        }
        refX = sx / sa;
        refY = sy / sa;
    }

    if (hasConcrete) {
        model.CONC_POLY.CX = conc.cx;
        model.CONC_POLY.CY = conc.cy;
    }
    for (int k = 1; k <= model.NSTEELPOLY(); ++k) {
        const Centroid& c = steel[static_cast<std::size_t>(k)];
        model.STEEL_POLY[k].CX = c.cx;
        model.STEEL_POLY[k].CY = c.cy;
        model.STEEL_POLY[k].GAREA = c.area;
    }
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

// Pixels per mm that make the box fill 60 % of the tighter window direction;
// a direction without extent does not limit the scale.
double fitScale(const Box& b, int W, int H, double current)
{
    double scale = std::numeric_limits<double>::infinity();
    if (b.xmax - b.xmin > 0)
        scale = std::min(scale, W * 0.6 / (b.xmax - b.xmin));
    if (b.ymax - b.ymin > 0)
        scale = std::min(scale, H * 0.6 / (b.ymax - b.ymin));
    return (std::isfinite(scale) && scale > 0) ? scale : current;
}

}  // namespace

void CALC_POLY_ZONE(SectionModel& model, int W, int H)
{
    double steelCx = model.STEEL_CX, steelCy = model.STEEL_CY;
    if (model.NSTEELPOLY() > 0) {
        std::vector<double> areas(static_cast<std::size_t>(model.NSTEELPOLY()) + 1);
        for (int k = 1; k <= model.NSTEELPOLY(); ++k)
            areas[static_cast<std::size_t>(k)] = model.STEEL_POLY[k].GAREA;
        const Weighted w = combinedCentroid(model, areas);
        steelCx = w.cx;
        steelCy = w.cy;
    }
    model.STEEL_CX = steelCx;
    model.STEEL_CY = steelCy;

    Box box;
    double cx = 0, cy = 0;
    if (model.CONC_POLY.NPOINT == 0) {
        for (int k = 1; k <= model.NSTEELPOLY(); ++k)
            for (int i = 0; i < model.STEEL_POLY[k].NPOINT; ++i)
                box.add(model.STEEL_POLY[k].PT[static_cast<std::size_t>(i)]);
        cx = steelCx;
        cy = steelCy;
    } else {
        for (int i = 0; i < model.CONC_POLY.NPOINT; ++i)
            box.add(model.CONC_POLY.PT[static_cast<std::size_t>(i)]);
        cx = model.CONC_POLY.CX;
        cy = model.CONC_POLY.CY;
    }
    if (!box.any)
        return;
    model.ZONE_XMIN = box.xmin;
    model.ZONE_XMAX = box.xmax;
    model.ZONE_YMIN = box.ymin;
    model.ZONE_YMAX = box.ymax;
    model.VIEW_CX = (box.xmax + box.xmin) / 2 - cx;
    model.VIEW_CY = (box.ymax + box.ymin) / 2 - cy;
    model.VIEW_SCALE = fitScale(box, W, H, model.VIEW_SCALE);
}

void recomputeGeometry(SectionModel& model, int W, int H)
{
    CALC_POLY_CENTER_POINT(model);
    CALC_STEEL_SECTION_AREA(model);
    CALC_POLY_ZONE(model, W, H);
}

}  // namespace velt
