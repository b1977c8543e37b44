/*
 * Rebuilds the strains, stresses and forces of a meshed section from one plane of strain and turns
 * them into text. sectionState finds the plane a request names, refuses with a reason when the
 * stored results no longer fit the model, and hands the plane to sectionStateAt, which evaluates
 * the fibers; the text functions then read the finished state. For load combinations the chain
 * starts earlier: keepCheckStates must have stored the planes and loads of a check, and the caller
 * must have recorded CRIT_SOURCE. Fibers, combinations and P-M points are counted from 1, so
 * vectors indexed by them carry an extra element 0.
 */
#include "analysis/section_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "analysis/fiber_section.h"
#include "analysis/load_fraction_solver.h"
#include "analysis/material_laws.h"
#include "analysis/mm_curve.h"
#include "model/mesh_source.h"
#include "model/number_text.h"

namespace velt {

namespace {

constexpr double kDeg = 180 / std::numbers::pi;

// The cast turns a negative index into a huge one, so indices that come from a request are
// range-checked before they get here.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A fiber extreme replaced only by a strictly larger (or smaller) strain, so
// that among equals the first fiber stays.
void takeMax(FiberExtreme& e, int fiber, double eps, double stress)
{
    // Fiber 0 marks an empty extreme. Without that test the initial strain of 0 would beat a
    // section wholly in tension: for -0.001 then -0.002 the first fiber is taken because the slot
    // is empty, and it stays.
    if (e.fiber == 0 || eps > e.eps)
        e = {fiber, eps, stress};
}
void takeMin(FiberExtreme& e, int fiber, double eps, double stress)
{
    // The empty slot matters here for the opposite case, a kind of fiber whose strains are all
    // positive and so never below the initial 0.
    if (e.fiber == 0 || eps < e.eps)
        e = {fiber, eps, stress};
}

// The pieces of the line of zero strain inside the fibers' cells: each
// convex cell the line crosses gives an interval of the line's parameter;
// the intervals of neighbouring cells touch and are merged.
std::vector<AxisSegment> neutralAxis(const SectionModel& model, const Vec3& plane)
{
    const double A = plane[1], B = plane[2], C = plane[3];
    const double g2 = B * B + C * C;
    // The negated comparison also catches NaN. A zero gradient has no line of zero strain, and the
    // divisions below would fail on it.
    if (!(g2 > 0) || !std::isfinite(g2))
        return {};
    const double g = std::sqrt(g2);
    // The line: the point nearest the reference point plus t along it.
    const double px = -A * B / g2, py = -A * C / g2;
    // Unit direction at right angles to the gradient, so t is a length in mm. With A = 0.001, B =
    // 0, C = 0.00001 the nearest point is (0, -100) and the direction (-1, 0): the line Y = -100.
    const double dx = -C / g, dy = B / g;

    // A first pass finds out whether any fiber has a cell of its own. Bars get a substitute square
    // only when none has, since otherwise they lie within the concrete they overlap.
    bool anyCell = false;
    for (const TFIB& f : model.FIBS) {
        std::array<TPOS, 4> q;
        if (fiberCell(f, q) > 0) {
            anyCell = true;
            break;
        }
    }
    std::vector<std::pair<double, double>> pieces;
    double extent = 0;
    for (const TFIB& f : model.FIBS) {
        std::array<TPOS, 4> q;
        int n = fiberCell(f, q);
        if (n == 0 && !anyCell && f.DB > 0) {
            // Bars alone: their bounding squares.
            const double r = f.DB / 2;
            q = {TPOS{f.X - r, f.Y - r}, TPOS{f.X + r, f.Y - r}, TPOS{f.X + r, f.Y + r}, TPOS{f.X - r, f.Y + r}};
            n = 4;
        }
        if (n == 0)
            continue;
        double eps[4];
        bool pos = false, neg = false;
        int zeros = 0;
        for (int i = 0; i < n; ++i) {
            eps[i] = A + B * q[at(i)].X + C * q[at(i)].Y;
            pos = pos || eps[i] > 0;
            neg = neg || eps[i] < 0;
            // Exact zeros are counted apart from the signs: a cell with two corners on the line
            // has an edge or a diagonal there and must give an interval, even if its other corners
            // lie on one side.
            zeros += eps[i] == 0 ? 1 : 0;
            // The largest coordinate met, kept to scale the merging tolerance below to the size of
            // the section.
            extent = std::max({extent, std::fabs(q[at(i)].X), std::fabs(q[at(i)].Y)});
        }
        // A cell the line crosses, or one with an edge on it.
        if (!(pos && neg) && zeros < 2)
            continue;
        // The corners on the line and the crossings of the edges.
        double lo = 0, hi = 0;
        // Until the first point is added, lo and hi hold no real parameter; starting from 0 would
        // stretch the interval to the foot point of the line.
        bool first = true;
        auto add = [&](double x, double y) {
            // Projection onto the line's direction; it gives the parameter t of a point that lies
            // on the line.
            const double t = (x - px) * dx + (y - py) * dy;
            lo = first ? t : std::min(lo, t);
            hi = first ? t : std::max(hi, t);
            first = false;
        };
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const double ei = eps[i], ej = eps[j];
            // Each corner is the start of exactly one edge, so a corner on the line is added once;
            // the strict signs of the crossing test below leave it out there.
            if (ei == 0)
                add(q[at(i)].X, q[at(i)].Y);
            if ((ei > 0 && ej < 0) || (ei < 0 && ej > 0)) {
                // Linear interpolation along the edge: ei = 0.002 and ej = -0.001 give s = 0.002 /
                // 0.003, two thirds of the way from corner i to corner j. The signs differ, so the
                // divisor is never zero.
                const double s = ei / (ei - ej);
                add(q[at(i)].X + s * (q[at(j)].X - q[at(i)].X), q[at(i)].Y + s * (q[at(j)].Y - q[at(i)].Y));
            }
        }
        // Drops intervals without length, which would draw nothing.
        if (!first && hi > lo)
            pieces.emplace_back(lo, hi);
    }
    // Ordered by their start, the pieces can be merged in a single pass.
    std::sort(pieces.begin(), pieces.end());
    // Neighbouring cells share their edges; rounding leaves gaps far below
    // this.
    const double touch = 1e-9 * std::max(extent, 1.0);
    std::vector<AxisSegment> out;
    auto point = [&](double t) { return TPOS{px + t * dx, py + t * dy}; };
    // The inner loop advances k past all pieces merged into the current one, so this header has no
    // step of its own. Pieces (0, 10), (10, 20) and (30, 40) come out as 0 to 20 and 30 to 40; a
    // gap stays where the line leaves the section, as at an opening.
    for (std::size_t k = 0; k < pieces.size();) {
        double lo = pieces[k].first, hi = pieces[k].second;
        // The maximum is needed because a later piece can end before an earlier one does.
        for (++k; k < pieces.size() && pieces[k].first <= hi + touch; ++k)
            hi = std::max(hi, pieces[k].second);
        out.push_back({point(lo), point(hi)});
    }
    return out;
}

std::string fixed(const char* pattern, double v) { return Format(pattern, {v}); }

// The results' part a curve request reads: its source, points and flags.
struct CurvePart {
    const char* name;  // "P-M curve"
    const char* run;  // the command that makes it
    MeshSource source;
    IndexRange range;
    // Both pointers refer into the AnalysisResults given to curvePart, so a CurvePart must not
    // outlive it.
    const std::vector<char>* ok;
    const std::vector<Vec3>* planes;
};

// Gives the three curve origins one shape so that sectionState can test them with the same code.
// The default branch is the M-Phi curve, so callers must deal with Combination and Plane before
// calling.
CurvePart curvePart(const AnalysisResults& r, StateOrigin origin)
{
    switch (origin) {
    case StateOrigin::PmPoint:
        return {"P-M curve", "Run P-M Analysis", r.PM_SOURCE, {1, r.pmPointCount()}, &r.PM_OK, &r.PM_PLANE};
    case StateOrigin::MmPoint:
        return {"Mx-My contour", "Run Mx-My Analysis", r.MM_SOURCE, {0, r.mmLastIndex()}, &r.MM_OK, &r.MM_PLANE};
    default:
        return {"M-Phi curve", "Run M-Phi Analysis", r.MPHI_SOURCE, {0, r.mphiLastIndex()}, &r.MPHI_OK, &r.MPHI_PLANE};
    }
}

// Why no state is shown for a given plane: a strain that is not a finite
// number, or beyond 1 (100 %), at a fiber or a control point.
std::optional<std::string> implausiblePlane(const SectionModel& model, const Vec3& plane)
{
    double worst = 0;
    // Tests the coefficients themselves too, so that a bad plane is caught even when there is no
    // fiber or control point to evaluate.
    bool finite = std::isfinite(plane[1]) && std::isfinite(plane[2]) && std::isfinite(plane[3]);
    // A NaN must be flagged separately: std::max(worst, NaN) returns worst and would lose it.
    // Finite coefficients can still overflow to infinity in the product, which is caught here as
    // well.
    auto take = [&](double x, double y) {
        const double eps = plane[1] + plane[2] * x + plane[3] * y;
        if (!std::isfinite(eps))
            finite = false;
        else
            worst = std::max(worst, std::fabs(eps));
    };
    for (const TFIB& f : model.FIBS)
        take(f.X, f.Y);
    for (const TCFIB& c : model.CFIBS)
        take(c.X, c.Y);
    if (!finite)
        return std::string("The plane gives strains that are not finite numbers: there is no state to show.");
    // A strain of exactly 1 still passes.
    if (worst > 1)
        return "The plane gives strains up to " + Format("%0.4G", {worst}) +
               ", beyond 1 (a strain of 100 %): no section reaches such a state, so there is none to show.";
    return std::nullopt;
}

// Said of a given plane beyond the limit state the analyses scale to: the
// most compressed control point past the limit strain (a section with
// concrete), or the extreme of smaller magnitude (steel and rebars only).
std::string pastTheLimit(const SectionModel& model, const SectionState& s)
{
    // Without control points there is no strain to hold against the limit, so nothing is said.
    if (s.controlMax.point == 0)
        return {};
    // The small relative margin keeps a plane that sits on the limit from being reported because
    // of rounding in the last digits.
    const double strain = limitStrainOf(model), limit = strain * (1 + 1e-9);
    const double hi = s.controlMax.eps, lo = s.controlMin.eps;
    if (sectionTypeOf(model) == SECTION_CONCRETE)
        return hi > limit
                   ? Format("the largest compressive strain %0.6F is beyond the limit strain %0.4F", {hi, strain})
                   : std::string();
    // Steel and rebars are judged by the extreme nearer to zero: strains of 0.004 and -0.002 give
    // 0.002, which stays within a limit of 0.003 although the other extreme is past it.
    const double smaller = hi > 0 && lo < 0 ? std::min(hi, -lo) : std::min(std::fabs(hi), std::fabs(lo));
    return smaller > limit ? Format("the extreme strain of smaller magnitude, %0.6F, is beyond the limit strain %0.4F",
                                    {smaller, strain})
                           : std::string();
}

// Takes the state by value, so the request and title already set on it survive beside the reason.
SectionState noState(SectionState s, std::string why)
{
    s.valid = false;
    s.problem = std::move(why);
    return s;
}

}  // namespace

// Both an empty load table and a plane give 1 … 0, the empty range. For curves the range says only
// how many points are stored; whether they belong to the present mesh is tested in sectionState.
IndexRange stateIndexRange(const SectionModel& model, const AnalysisResults& results, StateOrigin origin)
{
    switch (origin) {
    case StateOrigin::Combination:
        return {1, model.NFORCE()};
    case StateOrigin::Plane:
        return {1, 0};
    default:
        return curvePart(results, origin).range;
    }
}

// Coordinates are in mm, so gradients per metre are divided by 1000: kx = 0.01 becomes 0.00001 per
// mm and adds a strain of 0.002 at X = 200.
Vec3 planeFromCurvatures(double e0, double kx, double ky) { return vec3(e0, kx / 1000, ky / 1000); }

// The result counts from 0 while the plane's coefficients are read from 1: element 0 is plane[1],
// the strain at the reference point.
std::array<double, 3> curvaturesOf(const Vec3& plane) { return {plane[1], plane[2] * 1000, plane[3] * 1000}; }

// Corners are given in order around the cell, because neutralAxis walks the edges from each corner
// to the next. Only as many corners as the returned count may be used: a triangle's fourth is a
// filler, and on 0 the array is left untouched.
int fiberCell(const TFIB& f, std::array<TPOS, 4>& corners)
{
    if (f.SHAPE == SHAPE_TRIANGLE) {
        corners = {f.POS[0], f.POS[1], f.POS[2], TPOS{}};
        return 3;
    }
    if (f.SHAPE == SHAPE_CIRCLE || !(f.AREA > 0))
        return 0;
    // Half the side of the square: an area of 400 mm² gives a side of 20 and h = 10.
    const double h = std::sqrt(f.AREA) / 2;
    corners = {TPOS{f.X - h, f.Y - h}, TPOS{f.X + h, f.Y - h}, TPOS{f.X + h, f.Y + h}, TPOS{f.X - h, f.Y + h}};
    return 4;
}

const char* fiberKindName(int TY)
{
    switch (TY) {
    case FIB_CONCRETE:
        return "concrete";
    case FIB_STEEL:
        return "steel";
    case FIB_REBAR:
        return "rebar";
    default:
        return "?";
    }
}

std::string fiberMaterialName(const SectionModel& model, const TFIB& f)
{
    // Steel and rebar fibers share one material table; concrete has its own. Grades count from 1.
    const Counted<TMAT>& table = f.TY == FIB_CONCRETE ? model.CONC_MAT : model.STEEL_MAT;
    if (f.MAT < 1 || f.MAT > table.count())
        return "?";
    return table[f.MAT].NAME;
}

bool fiberYielded(const TFIB& f, double eps)
{
    // The yield strain is the stress FY1 over the law's modulus, and the absolute value makes the
    // test the same in tension and compression. If FY1 were 400 and the modulus 200000, yielding
    // would begin beyond 0.002.
    return (f.TY == FIB_STEEL || f.TY == FIB_REBAR) && std::fabs(eps) > f.FY1 / STEEL_LAW_ES;
}

// The bounds belong to the lower stage: with EPS_0 = 0.002 a concrete strain of 0 is "no stress",
// 0.002 is still "rising" and 0.0021 is "plateau". Concrete in tension also reads "no stress".
const char* fiberCondition(const TFIB& f, double eps)
{
    if (f.TY == FIB_CONCRETE)
        return eps <= 0 ? "no stress" : (eps <= f.EPS_0 ? "rising" : "plateau");
    return fiberYielded(f, eps) ? "yielded" : "elastic";
}

// One pass over the fibers gives strains, stresses, sums and extremes; a second over the control
// points gives the strains compared with the limit. The neutral axis comes last, since the
// compressed depth needs both it and the largest control strain. The plane is not checked for
// plausibility here; sectionState does that for a plane given directly.
SectionState sectionStateAt(const SectionModel& model, const Vec3& plane)
{
    SectionState s;
    s.plane = plane;
    const int n = model.NFIB();
    if (n == 0)
        return noState(s, "The section has no fibers: mesh it first (Fiber Section Mesh).");
    s.valid = true;
    // One element more than there are fibers, so that the fiber number is the index.
    s.EPS.assign(at(n) + 1, 0);
    s.STRESS.assign(at(n) + 1, 0);
    const double A = plane[1], B = plane[2], C = plane[3];
    double N = 0, MX = 0, MY = 0;
    int i = 0;
    for (const TFIB& f : model.FIBS) {
        ++i;
        const double eps = A + B * f.X + C * f.Y;
        const double sigma = fiberStress(f, eps);
        s.EPS[at(i)] = eps;
        s.STRESS[at(i)] = sigma;
        const double force = sigma * f.AREA;
        N += force;
        MX += force * f.X;
        MY += force * f.Y;
        if (eps > 0)
            s.compressedArea += f.AREA;
        switch (f.TY) {
        case FIB_CONCRETE:
            // For concrete only the largest strain is kept; steel and rebars below keep both ends
            // because they can yield in tension and in compression.
            takeMax(s.concreteMax, i, eps, sigma);
            if (eps > 0)
                s.compressedConcreteArea += f.AREA;
            break;
        case FIB_REBAR:
        case FIB_STEEL: {
            const bool bar = f.TY == FIB_REBAR;
            takeMax(bar ? s.rebarMax : s.steelMax, i, eps, sigma);
            takeMin(bar ? s.rebarMin : s.steelMin, i, eps, sigma);
            ++(bar ? s.rebars : s.steelFibers);
            (bar ? s.rebarsYielded : s.steelYielded) += fiberYielded(f, eps) ? 1 : 0;
            break;
        }
        default:
            break;
        }
    }
    // Forces are summed in N and N·mm, then turned into kN and kNm. A stress of 10 N/mm² on 400
    // mm² at X = 250 mm is 4000 N, giving 4 kN and 1000000 N·mm, or 1 kNm.
    s.forces = vec3(N / 1000, MX / 1000000, MY / 1000000);

    int k = 0;
    for (const TCFIB& c : model.CFIBS) {
        ++k;
        const double eps = A + B * c.X + C * c.Y;
        // As with the fibers, point 0 means none yet, and among equal strains the first point
        // stays.
        if (s.controlMax.point == 0 || eps > s.controlMax.eps)
            s.controlMax = {k, eps};
        if (s.controlMin.point == 0 || eps < s.controlMin.eps)
            s.controlMin = {k, eps};
    }

    s.gradient = std::hypot(B, C);
    if (s.gradient > 0 && std::isfinite(s.gradient)) {
        // The strain grows along this unit vector, so it points towards the compressed side.
        s.gradX = B / s.gradient;
        s.gradY = C / s.gradient;
        s.axis = neutralAxis(model, plane);
        // The strain falls by the gradient for each mm towards the axis, so a largest strain of
        // 0.003 with a gradient of 0.00001 per mm reaches zero after 300 mm. When the axis misses
        // the section, as under full compression, the depth stays 0.
        if (!s.axis.empty() && s.controlMax.point != 0 && s.controlMax.eps > 0)
            s.compressionDepth = s.controlMax.eps / s.gradient;
    } else {
        s.gradient = 0;
    }
    return s;
}

// Every origin follows the same order: set the title, refuse with a reason if the result is absent
// or stale, then evaluate the stored plane and set the expected figures beside the fiber sums. The
// tests run from general to particular, so the first reason that applies is the one reported.
SectionState sectionState(const SectionModel& model, const AnalysisResults& r, const StateRequest& request)
{
    SectionState s;
    s.request = request;
    const int i = request.index;
    // Identifies the mesh the fibers come from. Results carry the source they were computed on,
    // and a stored plane is used only when the two agree.
    const MeshSource fibers = model.MESH_SOURCE;
    // sectionStateAt returns a fresh state, so request and title are put on it here. The title is
    // taken from s, not st: a branch that changes the title must do so on s before calling this.
    auto finish = [&](SectionState st) {
        st.request = request;
        st.title = s.title;
        if (st.valid && model.NFIB() > 0 && !meshIsCurrent(model) && model.MESH_SOURCE != 0)
            st.note = "Out of date: the section has changed since it was meshed; the state is that of the "
                      "fibers of the earlier section.";
        return st;
    };

    if (request.origin == StateOrigin::Plane) {
        const auto k = curvaturesOf(request.plane);
        // A figure no section reaches is shown short, never in 300 digits.
        auto figure = [](double v) { return Format(std::fabs(v) < 1e6 ? "%0.6F" : "%0.4E", {v}); };
        s.title =
            "Strain plane e0 = " + figure(k[0]) + ", kx = " + figure(k[1]) + " 1/m, ky = " + figure(k[2]) + " 1/m";
        // A strain of 100 % is no state of a section, and one that cannot be
        // computed is not shown as a number.
        if (const std::optional<std::string> why = implausiblePlane(model, request.plane))
            return noState(s, *why);
        SectionState st = sectionStateAt(model, request.plane);
        if (st.valid)
            st.pastLimit = pastTheLimit(model, st);
        return finish(std::move(st));
    }

    if (request.origin == StateOrigin::Combination) {
        const int n = model.NFORCE();
        // Must come before FORCES and the CHECK_ vectors are indexed with i.
        if (i < 1 || i > n) {
            s.title = Format("Load combination %D", {i});
            return noState(s, n == 0 ? "There are no load combinations: import a load file first."
                                     : Format("There is no load combination %D: there are %D.", {i, n}));
        }
        const TFORCE& f = model.FORCES[i];
        s.title = checkFailed(f)
                      ? Format("Load combination %D \"%s\": the check failed", {i, f.COMB_NAME})
                      : Format("Load combination %D \"%s\" at load fraction %0.3F", {i, f.COMB_NAME, f.LOAD_FRACTION});
        if (f.SOLVED_WITH_MINIMUMS)
            s.title += Format(" (solved with the minimums as P %0.3F, Mx %0.3F, My %0.3F)",
                              {f.SOLVED_P, f.SOLVED_MX, f.SOLVED_MY});
        // keepCheckStates gives all four vectors one element per combination plus element 0.
        // Another size means that no check was kept or that the number of combinations has changed
        // since.
        if (r.CHECK_PLANE.size() != at(n) + 1 || r.CHECK_OK.size() != at(n) + 1 || r.CHECK_FORCE.size() != at(n) + 1 ||
            r.CHECK_LOAD.size() != at(n) + 1 || r.CRIT_SOURCE == 0)
            return noState(s, "The load combinations have not been checked: run Check Member first.");
        if (r.CRIT_SOURCE != fibers || model.NFIB() == 0)
            return noState(s, "The check was made on other fibers (the section has been meshed again since): "
                              "run Check Member again.");
        // The load as entered at the time of the check. The values were copied, not recomputed, so
        // exact comparison is right: changing MX from 120 to 121 is enough to make the stored
        // plane stale.
        const Vec3& asChecked = r.CHECK_FORCE[at(i)];
        if (asChecked[1] != f.P || asChecked[2] != f.MX || asChecked[3] != f.MY)
            return noState(s, Format("Load combination %D has changed since the check: run Check Member again.", {i}));
        if (!r.CHECK_OK[at(i)])
            return noState(s, Format("Load combination %D failed: the check found no load fraction for it (%s), so "
                                     "there is no state to show.",
                                     {i, f.CHECK_ERROR.empty() ? std::string("no limit state") : f.CHECK_ERROR}));
        SectionState st = sectionStateAt(model, r.CHECK_PLANE[at(i)]);
        const Vec3& load = r.CHECK_LOAD[at(i)];
        const double lf = f.LOAD_FRACTION;
        // The expected side is the load fraction times the solved load: a P of 500 kN at a
        // fraction of 1.2 should be met by 600 kN from the fibers. Both sides count compression
        // positive.
        st.checks = {{"P [kN]", lf * load[1], st.forces[1]},
                     {"Mx [kNm]", lf * load[2], st.forces[2]},
                     {"My [kNm]", lf * load[3], st.forces[3]}};
        return finish(std::move(st));
    }

    const CurvePart part = curvePart(r, request.origin);
    const char* pointName = request.origin == StateOrigin::MphiPoint ? "step" : "point";
    s.title = Format("%s %s %D", {part.name, pointName, i});
    // An empty range or a source of 0 means there is no curve at all, which calls for another
    // message than a wrong index or an old mesh.
    if (part.range.last < part.range.first || part.source == 0)
        return noState(s, Format("There is no %s: %s first.", {part.name, part.run}));
    if (i < part.range.first || i > part.range.last)
        return noState(s, Format("There is no %s %D: the %s has %s %D … %D.",
                                 {pointName, i, part.name, std::string(pointName) + "s", part.range.first,
                                  part.range.last}));
    if (part.source != fibers || model.NFIB() == 0)
        return noState(s, Format("The %s was computed on other fibers (the section has been meshed again "
                                 "since): %s again.",
                                 {part.name, part.run}));
    // The flag is tested before the plane is read, and the size test guards against a plane list
    // shorter than the curve.
    if (!AnalysisResults::pointOk(*part.ok, i) || part.planes->size() <= at(i))
        return noState(s, Format("%s %D of the %s could not be computed: the solver found no state there.",
                                 {request.origin == StateOrigin::MphiPoint ? "Step" : "Point", i, part.name}));

    SectionState st = sectionStateAt(model, (*part.planes)[at(i)]);
    const Vec3& F = st.forces;
    switch (request.origin) {
    case StateOrigin::PmPoint:
        s.title = Format("P-M curve point %D of %D (moment angle %0.1F deg)", {i, part.range.last, r.PM_ANG});
        st.checks = {{"P [kN]", r.PM_P[at(i)], F[1]},
                     {"Mx [kNm]", r.PM_MX[at(i)], F[2]},
                     {"My [kNm]", r.PM_MY[at(i)], F[3]}};
        break;
    case StateOrigin::MmPoint:
        s.title = Format("Mx-My contour point %D (moment angle %0.1F deg) at P = %0.2F kN",
                         {i, mmDirectionAngle(i, part.range.last), r.MM_AXIAL});
        // The contour is taken at one axial force, so P is expected to be the same at each of its
        // points.
        st.checks = {{"P [kN]", r.MM_AXIAL, F[1]},
                     {"Mx [kNm]", r.MM_MX[at(i)], F[2]},
                     {"My [kNm]", r.MM_MY[at(i)], F[3]}};
        break;
    default: {
        // The moment about the bending axis: about X its lever arm is Y.
        const bool aboutX = r.MPHI_SANG == 0 || r.MPHI_SANG == 180;
        s.title = Format("M-Phi step %D of %D (about the %s axis)", {i, part.range.last, aboutX ? "X" : "Y"});
        // Step 0 is left without an axial check, as is a run whose axial force is not a finite
        // number.
        if (i > 0 && std::isfinite(r.MPHI_P))
            st.checks.push_back({"P [kN]", r.MPHI_P, F[1]});
        // The fibers' moment can have either sign depending on the side that is compressed, so its
        // magnitude is compared with the curve's value.
        st.checks.push_back({"M [kNm]", r.MPHI_M[at(i)], std::fabs(aboutX ? F[3] : F[2])});
        // The moment lies along the axis: none about the other one.
        st.checks.push_back({aboutX ? "MX [kNm]" : "MY [kNm]", 0, aboutX ? F[2] : F[3]});
        // Gradient times direction component recovers the size of the plane's coefficient: 0.00002
        // per mm along Y, bending about X, is a curvature of 0.02 per metre.
        st.checks.push_back(
            {"Phi [1/m]", r.MPHI_PHI[at(i)], st.gradient * std::fabs(aboutX ? st.gradY : st.gradX) * 1000});
        break;
    }
    }
    return finish(std::move(st));
}

// `checked` must be the model exactly as it was checked: the loads copied here are what
// sectionState later compares with the current ones to notice an edit.
void keepCheckStates(AnalysisResults& results, const SectionModel& checked, const CheckResult& check,
                     const CheckMinimums& minimums)
{
    const int n = checked.NFORCE();
    results.CHECK_LIMIT = limitStrainOf(checked);
    results.CHECK_PLANE = check.planes;
    // Brings the planes to the same length as the other vectors, whatever number the check
    // returned.
    results.CHECK_PLANE.resize(at(n) + 1);
    // Combinations start as solved and the listed failures are then cleared, with indices outside
    // the table ignored.
    results.CHECK_OK.assign(at(n) + 1, 1);
    results.CHECK_OK[0] = 1;
    for (const CheckFailure& f : check.failures)
        if (f.index >= 1 && f.index <= n)
            results.CHECK_OK[at(f.index)] = 0;
    results.CHECK_FORCE.assign(at(n) + 1, Vec3{});
    results.CHECK_LOAD.assign(at(n) + 1, Vec3{});
    for (int i = 1; i <= n; ++i) {
        const TFORCE& f = checked.FORCES[i];
        // Two versions of the load are kept: the figures as entered, to detect changes, and below
        // them the effective load with the minimums applied, to compare with the fibers. The
        // latter takes -P, which makes compression positive as in the fiber sums.
        results.CHECK_FORCE[at(i)] = vec3(f.P, f.MX, f.MY);
        results.CHECK_LOAD[at(i)] = effectiveLoad(-f.P, f.MX, f.MY, minimums.K_P, minimums.K_MX, minimums.K_MY);
    }
}

TextLines stateSummary(const SectionModel& model, const SectionState& s)
{
    TextLines out = {s.title};
    if (!s.valid) {
        out.push_back("No state: " + s.problem);
        return out;
    }
    if (!s.note.empty())
        out.push_back(s.note);
    // A name in a column of 20, then its value.
    auto row = [&](std::string name, const std::string& value) {
        // Pads to 20 characters, but always by at least one space, so a name of 24 characters
        // becomes 25 and never runs into its value.
        name.resize(std::max<std::size_t>(name.size() + 1, 20), ' ');
        out.push_back(name + value);
    };
    const auto k = curvaturesOf(s.plane);
    out.push_back("");
    out.push_back("Strain plane (compression +)");
    row("  e0 at reference", fixed("%0.6F", k[0]));
    row("  kx [1/m]", fixed("%0.6F", k[1]));
    row("  ky [1/m]", fixed("%0.6F", k[2]));
    if (s.gradient > 0) {
        // The axis runs across the gradient; its angle to X within −90 … 90°.
        double angle = std::atan2(s.gradX, -s.gradY) * kDeg;
        // A line has no sense of direction, so half a turn may be added or taken off: 135 becomes
        // -45 and -90 becomes 90. A gradient along Y gives atan2(0, -1) = 180, shown as 0,
        // parallel to X.
        if (angle > 90)
            angle -= 180;
        else if (angle <= -90)
            angle += 180;
        row("  curvature [1/m]", fixed("%0.6F", s.gradient * 1000));
        if (s.axis.empty()) {
            row("  neutral axis", "outside the section");
        } else {
            row("  neutral axis", fixed("%0.1F", angle) + " deg to X");
            row("  compressed depth", fixed("%0.1F", s.compressionDepth) + " mm");
        }
    } else {
        row("  neutral axis", "none (uniform strain)");
    }
    out.push_back("");
    out.push_back("Forces from the fibers");
    row("  P [kN]", fixed("%0.3F", s.forces[1]));
    row("  Mx [kNm]", fixed("%0.3F", s.forces[2]));
    row("  My [kNm]", fixed("%0.3F", s.forces[3]));
    if (!s.checks.empty()) {
        out.push_back("");
        out.push_back(s.atLoad                                       ? "Against the load"
                      : s.request.origin == StateOrigin::Combination ? "Against load fraction x load"
                                                                     : "Against the curve point");
        out.push_back("              expected     fibers   difference");
        for (const StateCheck& c : s.checks) {
            std::string name = "  " + c.name;
            name.resize(std::max<std::size_t>(name.size(), 12), ' ');
            // The difference is printed in exponent form, so a residual of 0.00001 remains visible
            // where three decimals would show zero.
            out.push_back(name + Format("%11.3F%11.3F%13.2E", {c.expected, c.fromFibers, c.fromFibers - c.expected}));
        }
    }
    out.push_back("");
    out.push_back("Control points (limit " + fixed("%0.4F", limitStrainOf(model)) + ")");
    // Both control extremes are filled in the same loop, so a largest point implies a smallest
    // one.
    if (s.controlMax.point != 0) {
        row("  largest strain", fixed("%0.6F", s.controlMax.eps) + Format("  point %D", {s.controlMax.point}));
        row("  smallest strain", fixed("%0.6F", s.controlMin.eps) + Format("  point %D", {s.controlMin.point}));
        if (!s.pastLimit.empty())
            out.push_back("  PAST THE LIMIT: " + s.pastLimit);
    } else {
        out.push_back("  none");
    }
    // Reads the fiber from the model by its number, so the extreme must not be empty and the model
    // must still hold the fibers the state was made from.
    auto fiberRows = [&](const char* what, const FiberExtreme& e) {
        row(std::string("  ") + what, fixed("%0.6F", e.eps) + "  " + fixed("%0.2F", e.stress) + " MPa");
        row("", Format("fiber %D, %s", {e.fiber, fiberCondition(model.FIBS[e.fiber], e.eps)}));
    };
    out.push_back("");
    out.push_back("Fibers: strain, stress");
    if (s.concreteMax.fiber != 0) {
        // A largest strain of 0 or less means that no concrete fiber is compressed, so there is no
        // stress worth a row.
        if (s.concreteMax.eps > 0)
            fiberRows("concrete, comp.", s.concreteMax);
        else
            row("  concrete", "none in compression");
    }
    // A count above zero guarantees that both extremes name a fiber, as fiberRows requires.
    if (s.rebars > 0) {
        fiberRows("rebar, comp.", s.rebarMax);
        fiberRows("rebar, tension", s.rebarMin);
        row("  rebars yielded", Format("%D of %D", {s.rebarsYielded, s.rebars}));
    }
    if (s.steelFibers > 0) {
        fiberRows("steel, comp.", s.steelMax);
        fiberRows("steel, tension", s.steelMin);
        row("  steel yielded", Format("%D of %D fibers", {s.steelYielded, s.steelFibers}));
    }
    out.push_back("");
    out.push_back("Compressed area [mm2]");
    row("  all fibers", fixed("%0.0F", s.compressedArea));
    row("  concrete", fixed("%0.0F", s.compressedConcreteArea));
    return out;
}

TextLines stateFiberTable(const SectionModel& model, const SectionState& s)
{
    if (!s.valid)
        return {};
    TextLines out;
    // The strain vector has one element more than there are fibers, which is just the room for the
    // header line.
    out.reserve(s.EPS.size());
    out.emplace_back("Fiber,Kind,Material,X[mm],Y[mm],Area[mm2],Strain,Stress[MPa],Force[kN],Condition");
    int i = 0;
    for (const TFIB& f : model.FIBS) {
        ++i;
        // Indexed by the model's fibers without a bounds check: the state must come from this same
        // mesh.
        const double eps = s.EPS[at(i)], sigma = s.STRESS[at(i)];
        // N/mm² times mm² is N; the division by 1000 gives kN.
        out.push_back(Format("%D,%s,%s,%0.3F,%0.3F,%0.4F,%0.8F,%0.4F,%0.6F,%s",
                             {i, fiberKindName(f.TY), fiberMaterialName(model, f), f.X, f.Y, f.AREA, eps, sigma,
                              sigma * f.AREA / 1000, fiberCondition(f, eps)}));
    }
    return out;
}

std::string fiberStateText(const SectionModel& model, const SectionState& s, int fiber)
{
    if (fiber < 1 || fiber > model.NFIB())
        return {};
    const TFIB& f = model.FIBS[fiber];
    std::string text = Format("Fiber %D: %s %s\nX %0.1F mm, Y %0.1F mm, area %0.1F mm2",
                              {fiber, fiberKindName(f.TY), fiberMaterialName(model, f), f.X, f.Y, f.AREA});
    // The strain lines are added only when the state covers this fiber; otherwise the text ends
    // with position and area, so a fiber can be described without a valid state.
    if (s.valid && at(fiber) < s.EPS.size())
        text += Format("\nstrain %0.6F\nstress %0.3F MPa (%s)",
                       {s.EPS[at(fiber)], s.STRESS[at(fiber)], fiberCondition(f, s.EPS[at(fiber)])});
    return text;
}

}  // namespace velt
