#include "analysis/pmm_surface.h"

#include <algorithm>
#include <cmath>

#include "analysis/pm_curve.h"
#include "model/view_transform.h"

namespace velt {

SolveCounts runPmmSurface(SectionModel& model, AnalysisResults& results, SolverState& state,
                          const AnalysisFeedback* feedback)
{
    const SolveCounts before = state.counts;
    const FiberSection fibers(model);
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    const int n = model.PM_STEPS;

    // The P-M results end with the 150° curve.
    std::vector<AnalysisResults> curves(6);
    for (int c = 0; c <= 5; ++c)
        RUN_PM_CURVE_ANALYSIS(model, solver, n, curves[static_cast<std::size_t>(c)], pmmCurveAngle(c),
                              FeedbackSpan(feedback).part(c, 6));
    PmmSurface surface = results.PMM;
    const std::size_t columns = static_cast<std::size_t>(2 * n + 3);
    surface.PMM_P.assign(6, std::vector<double>(columns, 0));
    surface.PMM_MX = surface.PMM_P;
    surface.PMM_MY = surface.PMM_P;
    surface.PMM_OK.assign(6, std::vector<char>(columns, 1));
    for (int c = 0; c <= 5; ++c) {
        const AnalysisResults& pm = curves[static_cast<std::size_t>(c)];
        for (int j = 1; j <= 2 * n + 2; ++j) {
            surface.PMM_P[c][j] = pm.PM_P[j];
            surface.PMM_MX[c][j] = pm.PM_MX[j];
            surface.PMM_MY[c][j] = pm.PM_MY[j];
            surface.PMM_OK[c][j] = pm.PM_OK[j];
        }
    }

    surface.LIMIT = fibers.limitStrain();
    results.PMM = std::move(surface);
    takePmCurve(results, curves[5]);
    solver.writeBack(model);
    return state.counts - before;
}

bool pmmNodeOk(const PmmSurface& s, int node)
{
    const int points = s.pointCount();
    if (points < 2 || node < 1 || s.PMM_OK.size() < 6)
        return true;
    // Twelve nodes a level: the angle side of curves 0 … 5, then their
    // opposite side.
    const int n = (points - 2) / 2;
    const int L = (node - 1) / 12, r = (node - 1) % 12;
    const int c = r % 6, j = r < 6 ? L + 1 : 2 * n + 2 - L;
    return AnalysisResults::pointOk(s.PMM_OK[static_cast<std::size_t>(c)], j);
}

void GEN_PMM_NODE(PmmSurface& s)
{
    const int points = s.pointCount();
    if (points < 2 || s.PMM_P.size() < 6) {
        s.PMM_NODES.assign(1, TPMMNODE{});
        return;
    }
    const int n = (points - 2) / 2;
    // Nodes keep their last screen positions, from which a new fit starts.
    s.PMM_NODES.resize(static_cast<std::size_t>(12 * (n + 1)) + 1);
    int k = 0;
    for (int L = 0; L <= n; ++L) {
        for (int side = 0; side < 2; ++side) {
            const int j = side == 0 ? L + 1 : 2 * n + 2 - L;
            for (int c = 0; c <= 5; ++c) {
                TPMMNODE& node = s.PMM_NODES[static_cast<std::size_t>(++k)];
                node.X = s.PMM_MX[c][j];
                node.Y = s.PMM_MY[c][j];
                node.Z = s.PMM_P[c][j];
            }
        }
    }

    // A point that could not be computed has no place in the frame.
    bool first = true;
    for (std::size_t i = 1; i < s.PMM_NODES.size(); ++i) {
        if (!pmmNodeOk(s, static_cast<int>(i)))
            continue;
        const TPMMNODE& p = s.PMM_NODES[i];
        if (first) {
            s.XMIN = s.XMAX = p.X;
            s.YMIN = s.YMAX = p.Y;
            s.ZMIN = s.ZMAX = p.Z;
            first = false;
        }
        s.XMIN = std::min(s.XMIN, p.X);
        s.XMAX = std::max(s.XMAX, p.X);
        s.YMIN = std::min(s.YMIN, p.Y);
        s.YMAX = std::max(s.YMAX, p.Y);
        s.ZMIN = std::min(s.ZMIN, p.Z);
        s.ZMAX = std::max(s.ZMAX, p.Z);
    }

    const double f = 1.1;
    const double x0 = f * s.XMIN, x1 = f * s.XMAX, y0 = f * s.YMIN, y1 = f * s.YMAX, z0 = f * s.ZMIN,
                 z1 = f * s.ZMAX;
    const double box[31][3] = {
        {0, 0, 0},
        {x0, 0, 0}, {x1, 0, 0},      // X axis
        {0, y0, 0}, {0, y1, 0},      // Y axis
        {x0, 0, z0}, {x1, 0, z0},    // X and Y lines at the tension level
        {0, y1, z0}, {0, y0, z0},
        {x0, 0, z1}, {x1, 0, z1},    // X and Y lines at the compression level
        {0, y1, z1}, {0, y0, z1},
        {x1, y0, 0}, {x1, y1, 0},    // rectangle at P = 0
        {x0, y0, 0}, {x0, y1, 0},
        {x1, y0, 0}, {x0, y0, 0},
        {x1, y1, 0}, {x0, y1, 0},
        {0, 0, z0}, {0, 0, z1},      // P axis
        {x1, 0, z1}, {x1, 0, z0},    // verticals
        {x0, 0, z1}, {x0, 0, z0},
        {0, y1, z1}, {0, y1, z0},
        {0, y0, z1}, {0, y0, z0},
    };
    s.BOX_NODES.resize(31);
    for (int i = 1; i <= 30; ++i) {
        s.BOX_NODES[static_cast<std::size_t>(i)].X = box[i][0];
        s.BOX_NODES[static_cast<std::size_t>(i)].Y = box[i][1];
        s.BOX_NODES[static_cast<std::size_t>(i)].Z = box[i][2];
    }
    s.BOX_LINES.assign(16, TFRAME{});
    for (int k2 = 1; k2 <= 15; ++k2)
        s.BOX_LINES[static_cast<std::size_t>(k2)] = TFRAME{2 * k2 - 1, 2 * k2, FRAME_GUIDE};
}

void GEN_PMM_LINE(PmmSurface& s)
{
    s.PMM_LINES.assign(1, TFRAME{});
    const int nodes = s.NPMMNODE();
    if (nodes < 12)
        return;
    const int n = nodes / 12 - 1;
    s.PMM_LINES.reserve(static_cast<std::size_t>(24 * n + 12) + 1);
    for (int L = 0; L <= n; ++L) {
        for (int j = 1; j <= 11; ++j)
            s.PMM_LINES.push_back(TFRAME{12 * L + j, 12 * L + j + 1, FRAME_RING});
        s.PMM_LINES.push_back(TFRAME{12 * L + 12, 12 * L + 1, FRAME_RING_CLOSE});
    }
    for (int L = 0; L < n; ++L)
        for (int j = 1; j <= 12; ++j)
            s.PMM_LINES.push_back(TFRAME{12 * L + j, 12 * (L + 1) + j, FRAME_MERIDIAN});
}

namespace {

void project(std::vector<TPMMNODE>& nodes, const PmmView& v, int W, int H)
{
    constexpr double deg = 3.14159265358979323846 / 180;
    const double a = v.PMM_ALPHA * deg, b = v.PMM_BETA * deg;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const double zoom = v.PMM_ZOOM == 0 ? 1 : v.PMM_ZOOM;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        TPMMNODE& p = nodes[i];
        const double u = v.PMM_SX * p.X, w2 = v.PMM_SY * p.Y, w = v.PMM_SZ * p.Z;
        const double xr = ca * u - sa * w2;
        const double d = sa * u + ca * w2;
        const double yr = sb * w - cb * d;
        p.DX = toPixel(W / 2.0 + (xr - v.PMM_CX) / zoom);
        p.DY = toPixel(H / 2.0 + (yr - v.PMM_CY) / zoom);
    }
}

}  // namespace

void CAL_NODE_POINT(PmmSurface& surface, const PmmView& view, int W, int H)
{
    project(surface.PMM_NODES, view, W, H);
    project(surface.BOX_NODES, view, W, H);
}

void ZOOM_ALL(PmmSurface& s, PmmView& v, int W, int H)
{
    // A picture without area (a minimised window) has nothing to fit to.
    if (s.NPMMNODE() == 0 || W <= 0 || H <= 0)
        return;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (std::size_t i = 1; i < s.PMM_NODES.size(); ++i) {
        if (!pmmNodeOk(s, static_cast<int>(i)))
            continue;
        if (first) {
            minX = maxX = s.PMM_NODES[i].DX;
            minY = maxY = s.PMM_NODES[i].DY;
            first = false;
        }
        minX = std::min(minX, s.PMM_NODES[i].DX);
        maxX = std::max(maxX, s.PMM_NODES[i].DX);
        minY = std::min(minY, s.PMM_NODES[i].DY);
        maxY = std::max(maxY, s.PMM_NODES[i].DY);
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
        // No extent on the screen (never projected, or one point): start over.
        v.PMM_ZOOM = 1;
        v.PMM_CX = 0;
        v.PMM_CY = 0;
    }
    CAL_NODE_POINT(s, v, W, H);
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
    ZOOM_ALL(surface, view, W, H);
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
