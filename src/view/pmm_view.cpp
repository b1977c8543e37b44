/*
 * Turns surface nodes into picture pixels and steers the view that does so. pmmDraw sets the
 * scales and the turning point and then fits through ZOOM_ALL; the mouse functions afterwards
 * change only angles, centre, zoom and drag state. Pixel output, fitting and measuring share
 * PmmProjection, so they agree on where a point lands. Scales and turning point must be set before
 * extents are measured, because the projection uses both.
 */
#include "view/pmm_view.h"

#include <algorithm>
#include <cmath>

#include "analysis/pmm_surface.h"
#include "view/view_transform.h"

namespace velt {

PmmView pmmStartView()
{
    PmmView v;
    // Half a quadrant round P and tilted well past its side view, so that
    // neither moment axis nor P is seen end on and compression points up.
    v.PMM_ALPHA = -30;
    v.PMM_BETA = -70;
    return v;
}

// Keeps a reference to the view, which must outlive the projection, but takes angles and zoom
// once: later changes to those do not show here.
PmmProjection::PmmProjection(const PmmView& view, int W, int H) : v_(view), halfW_(W / 2.0), halfH_(H / 2.0)
{
    constexpr double deg = 3.14159265358979323846 / 180;
    const double a = view.PMM_ALPHA * deg, b = view.PMM_BETA * deg;
    ca_ = std::cos(a);
    sa_ = std::sin(a);
    cb_ = std::cos(b);
    sb_ = std::sin(b);
    // A default PmmView has zoom 0, which at() would divide by.
    zoom_ = view.PMM_ZOOM == 0 ? 1 : view.PMM_ZOOM;
}

void PmmProjection::at(double X, double Y, double Z, double& px, double& py) const
{
    const double u = v_.PMM_SX * X - v_.turnX, w2 = v_.PMM_SY * Y - v_.turnY;
    const double w = v_.PMM_SZ * v_.pScale * Z - v_.turnZ;
    // Turns about the P axis by PMM_ALPHA, then tilts by PMM_BETA; the depth d enters only the
    // vertical. With PMM_BETA at −70, sb_ is about −0.94, so under positive scales a larger P
    // gives a smaller py, higher on the picture.
    const double xr = ca_ * u - sa_ * w2;
    const double d = sa_ * u + ca_ * w2;
    const double yr = sb_ * w - cb_ * d;
    px = halfW_ + (xr - v_.PMM_CX) / zoom_;
    py = halfH_ + (yr - v_.PMM_CY) / zoom_;
}

void PmmProjection::turnAt(double& px, double& py) const
{
    px = halfW_ - v_.PMM_CX / zoom_;
    py = halfH_ - v_.PMM_CY / zoom_;
}

std::vector<PmmPixel> projectPmmNodes(const std::vector<TPMMNODE>& nodes, const PmmView& v, int W, int H)
{
    const PmmProjection projection(v, W, H);
    std::vector<PmmPixel> pixels(nodes.size());
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        double x = 0, y = 0;
        projection.at(nodes[i].X, nodes[i].Y, nodes[i].Z, x, y);
        pixels[i] = PmmPixel{toPixel(x), toPixel(y)};
    }
    return pixels;
}

double pmmDataScale(const PmmSurface& s)
{
    const double m = std::max(s.XMAX - s.XMIN, s.YMAX - s.YMIN), p = s.ZMAX - s.ZMIN;
    // Moments reaching 600 and P reaching 3000 give 0.2, so P is drawn 600 long. A zero p gives
    // infinity or NaN here, which the test below turns into 1.
    const double scale = m / p;
    return m > 0 && p > 0 && std::isfinite(scale) && scale > 0 ? scale : 1;
}

namespace {

// The picture less the margins; the whole picture where they leave no room.
struct Area {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0 && y1 > y0); }
};
Area areaOf(int W, int H, const PmmMargins& m)
{
    const Area inside{static_cast<double>(m.left), static_cast<double>(m.top), static_cast<double>(W - m.right),
                      static_cast<double>(H - m.bottom)};
    return inside.empty() ? Area{0, 0, static_cast<double>(W), static_cast<double>(H)} : inside;
}

// Calls `use` with every point the view keeps in the picture: the computed
// surface nodes and the guide frame's nodes.
template <class Use>
void forEachKeptPoint(const PmmSurface& s, Use&& use)
{
    for (std::size_t i = 1; i < s.PMM_NODES.size(); ++i)
        if (pmmNodeOk(s, static_cast<int>(i)))
            use(s.PMM_NODES[i]);
    for (std::size_t i = 1; i < s.BOX_NODES.size(); ++i)
        use(s.BOX_NODES[i]);
}

// The extents of the kept points on a picture: pixels from the turning
// point's place at zoom 1.
Area turnedExtents(const PmmSurface& s, const PmmView& v)
{
    // A copy with zoom 1 and centre 0 on a 0 × 0 picture makes the pixels equal model units from
    // the turning point, whatever the caller's zoom is.
    PmmView unit = v;
    unit.PMM_ZOOM = 1;
    unit.PMM_CX = unit.PMM_CY = 0;
    const PmmProjection projection(unit, 0, 0);
    Area e;
    bool first = true;
    forEachKeptPoint(s, [&](const TPMMNODE& n) {
        double x = 0, y = 0;
        projection.at(n.X, n.Y, n.Z, x, y);
        if (first) {
            e = Area{x, y, x, y};
            first = false;
        }
        e.x0 = std::min(e.x0, x);
        e.y0 = std::min(e.y0, y);
        e.x1 = std::max(e.x1, x);
        e.y1 = std::max(e.y1, y);
    });
    return e;
}

}  // namespace

void ZOOM_ALL(const PmmSurface& s, PmmView& v, int W, int H, PmmMargins margins)
{
    const Area area = areaOf(W, H, margins);
    if (s.NPMMNODE() == 0 || area.empty())
        return;
    const Area e = turnedExtents(s, v);
    // The tighter direction decides: ratios of 2 across and 1.5 down give zoom 2.
    const double zoom = std::max((e.x1 - e.x0) / (area.x1 - area.x0), (e.y1 - e.y0) / (area.y1 - area.y0));
    if (!(zoom > 0) || !std::isfinite(zoom)) {
        // No extent on the screen (a single point): start over.
        v.PMM_ZOOM = 1;
        v.PMM_CX = 0;
        v.PMM_CY = 0;
        return;
    }
    // The middle of the extents goes to the middle of the area.
    v.PMM_ZOOM = zoom;
    // With W 800, an area from 100 to 800, zoom 2 and extents centred on 0, the area's middle is
    // 450, PMM_CX becomes −100 and at() yields 400 + 100 / 2 = 450.
    v.PMM_CX = (e.x0 + e.x1) / 2 - ((area.x0 + area.x1) / 2 - W / 2.0) * zoom;
    v.PMM_CY = (e.y0 + e.y1) / 2 - ((area.y0 + area.y1) / 2 - H / 2.0) * zoom;
}

bool pmmKeepInView(const PmmSurface& s, PmmView& v, int W, int H, PmmMargins margins)
{
    const Area area = areaOf(W, H, margins);
    if (s.NPMMNODE() == 0 || area.empty() || !(v.PMM_ZOOM > 0))
        return false;
    // Extents are measured from the turning point at zoom 1, so tx + e.x0 / zoom is the present
    // left edge in pixels.
    const Area e = turnedExtents(s, v);
    double tx = 0, ty = 0;
    PmmProjection(v, W, H).turnAt(tx, ty);
    // Half a pixel of rounding is not leaving.
    constexpr double slack = 0.5;
    const double zoom = v.PMM_ZOOM;
    if (tx + e.x0 / zoom >= area.x0 - slack && tx + e.x1 / zoom <= area.x1 + slack &&
        ty + e.y0 / zoom >= area.y0 - slack && ty + e.y1 / zoom <= area.y1 + slack)
        return false;
    // The turning point must lie strictly inside, or the divisions below would meet a zero or
    // negative distance.
    if (!(tx > area.x0 && tx < area.x1 && ty > area.y0 && ty < area.y1)) {
        ZOOM_ALL(s, v, W, H, margins);
        return true;
    }
    // The zoom at which each side's extreme reaches that side of the area.
    const double needed =
        std::max({zoom, e.x1 / (area.x1 - tx), -e.x0 / (tx - area.x0), e.y1 / (area.y1 - ty), -e.y0 / (ty - area.y0)});
    v.PMM_ZOOM = needed;
    // The inverse of turnAt(), so the turning point stays at tx, ty under the new zoom.
    v.PMM_CX = (W / 2.0 - tx) * needed;
    v.PMM_CY = (H / 2.0 - ty) * needed;
    return true;
}

void pmmDraw(PmmSurface& surface, PmmView& view, double sx, double sy, double sz, int W, int H, PmmMargins margins)
{
    view.PMM_SX = sx;
    view.PMM_SY = sy;
    view.PMM_SZ = sz;
    if (surface.pointCount() == 0)
        return;
    GEN_PMM_NODE(surface);
    GEN_PMM_LINE(surface);
    // Set before the loop, which measures points in the same scaled units that at() uses.
    view.pScale = pmmDataScale(surface);
    // The turning point: the middle of the scaled surface and frame.
    view.turnX = view.turnY = view.turnZ = 0;
    bool first = true;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    forEachKeptPoint(surface, [&](const TPMMNODE& n) {
        const double p[3] = {sx * n.X, sy * n.Y, sz * view.pScale * n.Z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = first ? p[k] : std::min(lo[k], p[k]);
            hi[k] = first ? p[k] : std::max(hi[k], p[k]);
        }
        first = false;
    });
    view.turnX = (lo[0] + hi[0]) / 2;
    view.turnY = (lo[1] + hi[1]) / 2;
    view.turnZ = (lo[2] + hi[2]) / 2;
    // Reset first, since ZOOM_ALL changes nothing when the picture has no room.
    view.PMM_ZOOM = 1;
    view.PMM_CX = 0;
    view.PMM_CY = 0;
    ZOOM_ALL(surface, view, W, H, margins);
}

bool pmmMouseDown(PmmView& v, PmmButton button, int x, int y)
{
    switch (button) {
    case PmmButton::Left:
        v.lastX = x;
        v.lastY = y;
        v.mode = 4;
        break;
    case PmmButton::Middle:
        v.lastX = x;
        v.lastY = y;
        v.mode = 2;
        break;
    case PmmButton::Right:
        v.mode = 0;
        break;
    }
    return false;
}

namespace {

double wrapAngle(double a) { return std::fabs(a) > 360 ? 0 : a; }

}  // namespace

bool pmmMouseMove(PmmView& v, int x, int y, int W, int H)
{
    if (v.mode == 4) {
        // A drag across the whole width turns 180 degrees; 80 pixels of 800 turn 18. The cast
        // avoids integer division.
        v.PMM_ALPHA = wrapAngle(v.PMM_ALPHA + static_cast<double>(x - v.lastX) / W * 180);
        v.PMM_BETA = wrapAngle(v.PMM_BETA + static_cast<double>(y - v.lastY) / H * 180);
    } else if (v.mode == 2) {
        // Subtracted because at() subtracts the centre, so the surface follows the cursor; the
        // zoom turns pixels into model units.
        v.PMM_CX -= (x - v.lastX) * v.PMM_ZOOM;
        v.PMM_CY -= (y - v.lastY) * v.PMM_ZOOM;
    } else {
        return false;
    }
    v.lastX = x;
    v.lastY = y;
    return true;
}

bool pmmMouseUp(PmmView& v, int x, int y, int W, int H)
{
    const int mode = v.mode;
    if (mode != 4 && mode != 2)
        return false;
    // Takes in the movement since the last event, and must run while mode is still 2 or 4.
    pmmMouseMove(v, x, y, W, H);
    v.mode = mode == 2 ? 1 : 3;
    return true;
}

void pmmWheel(PmmView& v, bool down)
{
    if (down)
        v.PMM_ZOOM *= 0.95;
    else
        v.PMM_ZOOM /= 0.95;
}

}  // namespace velt
