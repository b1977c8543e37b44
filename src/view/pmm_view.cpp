#include "view/pmm_view.h"

#include <algorithm>
#include <cmath>

#include "analysis/pmm_surface.h"
#include "view/view_transform.h"

namespace velt {

std::vector<PmmPixel> projectPmmNodes(const std::vector<TPMMNODE>& nodes, const PmmView& v, int W, int H)
{
    constexpr double deg = 3.14159265358979323846 / 180;
    const double a = v.PMM_ALPHA * deg, b = v.PMM_BETA * deg;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const double zoom = v.PMM_ZOOM == 0 ? 1 : v.PMM_ZOOM;
    std::vector<PmmPixel> pixels(nodes.size());
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const TPMMNODE& p = nodes[i];
        const double u = v.PMM_SX * p.X, w2 = v.PMM_SY * p.Y, w = v.PMM_SZ * p.Z;
        const double xr = ca * u - sa * w2;
        const double d = sa * u + ca * w2;
        const double yr = sb * w - cb * d;
        pixels[i] = PmmPixel{toPixel(W / 2.0 + (xr - v.PMM_CX) / zoom), toPixel(H / 2.0 + (yr - v.PMM_CY) / zoom)};
    }
    return pixels;
}

void ZOOM_ALL(const PmmSurface& s, PmmView& v, int W, int H)
{
    // A picture without area (a minimised window) has nothing to fit to.
    if (s.NPMMNODE() == 0 || W <= 0 || H <= 0)
        return;
    const std::vector<PmmPixel> at = projectPmmNodes(s.PMM_NODES, v, W, H);
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (std::size_t i = 1; i < s.PMM_NODES.size(); ++i) {
        if (!pmmNodeOk(s, static_cast<int>(i)))
            continue;
        if (first) {
            minX = maxX = at[i].DX;
            minY = maxY = at[i].DY;
            first = false;
        }
        minX = std::min(minX, at[i].DX);
        maxX = std::max(maxX, at[i].DX);
        minY = std::min(minY, at[i].DY);
        maxY = std::max(maxY, at[i].DY);
    }
    const double fx = (maxX - minX) / (0.8 * W);
    const double fy = (maxY - minY) / (0.8 * H);
    const double f = std::max(fx, fy);
    if (f != 0) {
        // The centre moves to the picture's middle: the screen offset of the
        // extents' middle, taken back into model units with the zoom that
        // made the positions.
        const double zoom = v.PMM_ZOOM == 0 ? 1 : v.PMM_ZOOM;
        v.PMM_CX += ((minX + maxX) / 2.0 - W / 2.0) * zoom;
        v.PMM_CY += ((minY + maxY) / 2.0 - H / 2.0) * zoom;
        v.PMM_ZOOM = zoom * f;
    } else {
        // No extent on the screen (a single point): start over.
        v.PMM_ZOOM = 1;
        v.PMM_CX = 0;
        v.PMM_CY = 0;
    }
}

void pmmDraw(PmmSurface& surface, PmmView& view, double sx, double sy, double sz, int W, int H)
{
    view.PMM_SX = sx;
    view.PMM_SY = sy;
    view.PMM_SZ = sz;
    if (surface.pointCount() == 0)
        return;
    GEN_PMM_NODE(surface);
    GEN_PMM_LINE(surface);
    view.PMM_ZOOM = 1;
    view.PMM_CX = 0;
    view.PMM_CY = 0;
    ZOOM_ALL(surface, view, W, H);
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
        v.PMM_ALPHA = wrapAngle(v.PMM_ALPHA + static_cast<double>(x - v.lastX) / W * 180);
        v.PMM_BETA = wrapAngle(v.PMM_BETA + static_cast<double>(y - v.lastY) / H * 180);
    } else if (v.mode == 2) {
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
