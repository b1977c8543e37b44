/*
 * Builds the P-M-M surface from six P-M curves and turns it into nodes and lines for drawing.
 * runPmmSurface fills the tables by curve and point; GEN_PMM_NODE then lays them out in levels of
 * twelve nodes and sizes the surrounding box, and GEN_PMM_LINE joins the nodes by number. It must
 * therefore run after GEN_PMM_NODE. pmmNodeOk maps a node number back to its curve point, so its
 * arithmetic has to match the node order.
 */
#include "analysis/pmm_surface.h"

#include <algorithm>
#include <cmath>

#include "analysis/pm_curve.h"

namespace velt {

SolveCounts runPmmSurface(SectionModel& model, AnalysisResults& results, SolverState& state,
                          const AnalysisFeedback* feedback)
{
    const SolveCounts before = state.counts;
    const auto packed = packedFibers(model);
    const FiberSection& fibers = *packed;
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    const int n = model.PM_STEPS;

    // The P-M results end with the 150° curve.
    std::vector<AnalysisResults> curves(6);
    // The curves go to local results, so an exception in any of them leaves the caller's results
    // as they were.
    for (int c = 0; c <= 5; ++c)
        RUN_PM_CURVE_ANALYSIS(model, solver, n, curves[static_cast<std::size_t>(c)], pmmCurveAngle(c),
                              FeedbackSpan(feedback).part(c, 6));
    // Starting from a copy keeps the members not refilled here, among them the nodes whose screen
    // positions GEN_PMM_NODE reuses.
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
    // This moves the arrays out of curves[5], so it has to follow the loop that copies them into
    // the surface.
    takePmCurve(results, curves[5]);
    solver.writeBack(model);
    return state.counts - before;
}

bool pmmNodeOk(const PmmSurface& s, int node)
{
    const int points = s.pointCount();
    // With no point or flag to look up, the node counts as computed.
    if (points < 2 || node < 1 || s.PMM_OK.size() < 6)
        return true;
    // Twelve nodes a level: the angle side of curves 0 … 5, then their
    // opposite side.
    const int n = (points - 2) / 2;
    // With n = 10, node 20 gives L = 1 and r = 7, hence curve 1 and point 2·10 + 2 − 1 = 21 on the
    // opposite side.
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
            // Both sides of a level hold the same axial-force step. Level 0 takes points 1 and 2n
            // + 2, the tension end, and level n takes the neighbours n + 1 and n + 2 at the
            // compression end.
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
        // The first computed node seeds the limits, so values from an earlier surface do not
        // linger in them; if no node was computed, they stay unchanged.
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

    // Scaling about the origin sets the box a tenth beyond the extremes: an XMAX of 200 gives x1 =
    // 220.
    const double f = 1.1;
    const double x0 = f * s.XMIN, x1 = f * s.XMAX, y0 = f * s.YMIN, y1 = f * s.YMAX, z0 = f * s.ZMIN, z1 = f * s.ZMAX;
    // Row 0 is a filler because nodes count from 1. The rows are read in pairs, so their order
    // decides which guide lines are drawn.
    const double box[31][3] = {
        {0, 0, 0},   {x0, 0, 0},  {x1, 0, 0},  // X axis
        {0, y0, 0},  {0, y1, 0},  // Y axis
        {x0, 0, z0}, {x1, 0, z0},  // X and Y lines at the tension level
        {0, y1, z0}, {0, y0, z0}, {x0, 0, z1}, {x1, 0, z1},  // X and Y lines at the compression level
        {0, y1, z1}, {0, y0, z1}, {x1, y0, 0}, {x1, y1, 0},  // rectangle at P = 0
        {x0, y0, 0}, {x0, y1, 0}, {x1, y0, 0}, {x0, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {0, 0, z0}, {0, 0, z1},  // P axis
        {x1, 0, z1}, {x1, 0, z0},  // verticals
        {x0, 0, z1}, {x0, 0, z0}, {0, y1, z1}, {0, y1, z0}, {0, y0, z1}, {0, y0, z0},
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
    // There are 12(n + 1) ring lines and 12n meridians, plus the unused entry 0: 253 entries for n
    // = 10.
    s.PMM_LINES.reserve(static_cast<std::size_t>(24 * n + 12) + 1);
    for (int L = 0; L <= n; ++L) {
        for (int j = 1; j <= 11; ++j)
            s.PMM_LINES.push_back(TFRAME{12 * L + j, 12 * L + j + 1, FRAME_RING});
        // Node 12, on the opposite side of curve 5, joins back to node 1 on the angle side of
        // curve 0.
        s.PMM_LINES.push_back(TFRAME{12 * L + 12, 12 * L + 1, FRAME_RING_CLOSE});
    }
    // Meridians join equal positions on neighbouring levels, so n + 1 levels leave n gaps, and a
    // single level has none.
    for (int L = 0; L < n; ++L)
        for (int j = 1; j <= 12; ++j)
            s.PMM_LINES.push_back(TFRAME{12 * L + j, 12 * (L + 1) + j, FRAME_MERIDIAN});
}

}  // namespace velt
