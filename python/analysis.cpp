// The analyses at the limit: P-M curve, Mx-My contour, moment-curvature,
// P-M-M surface and the load check. Each runs without the interpreter lock
// and stops on KeyboardInterrupt; points the solver could not compute are
// NaN with their converged flag False.

#include <pybind11/stl.h>

#include <cmath>
#include <limits>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "analysis/section_state.h"
#include "bindings.h"
#include "model/load_combinations.h"
#include "model/step_limits.h"

namespace velt::python {

namespace {

// Stands in the float arrays for a value the solver did not reach, so each array keeps its full
// length and an index means the same point in all of them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The arrays run in parallel: entry i of each belongs to the same point, and converged[i] tells
// whether its numbers mean anything. pmCurve fills it and Python reads the members through the
// names given in bindAnalysis.
struct PmCurve {
    double angle = 0, squash = 0, tension = 0;
    py::array_t<double> P, MX, MY, M, planes;
    py::array_t<bool> converged;
};

// nearMX and nearMY are as long as MX and MY but follow flags of their own, so a direction can
// have an outer point and still hold NaN here.
struct MmContour {
    double axial = 0;
    bool enclosesOrigin = true;
    py::array_t<double> angle, MX, MY, planes, nearMX, nearMY;
    py::array_t<bool> converged;
};

// idealisation is a plain Python object because it carries a dict whose keys depend on whether the
// idealisation is valid.
struct MphiCurve {
    double axial = 0;
    py::array_t<double> M, phi, naAngle, planes;
    py::array_t<bool> converged;
    py::object idealisation;
};

// One row per curve and one column per point; angles has one entry per row.
struct PmmSurfaceResult {
    py::array_t<double> angles, P, MX, MY;
    py::array_t<bool> converged;
};

// critical and passes are Python objects, not an int and a bool, because both can also be None.
// The arrays, names and failures have one entry per combination, in the order of the load table.
struct CheckOutcome {
    py::array_t<double> P, MX, MY, loadFraction, planes, solved;
    py::array_t<bool> converged, solvedWithMinimums;
    std::vector<std::string> names, failures;
    py::object critical, passes;
};

// "n points, m converged".
std::string pointsText(const py::array_t<bool>& ok, const char* done = "converged")
{
    // The loop walks the flags as one flat run, so it also serves the two-dimensional array of the
    // surface: six curves of 62 points count as 372 points.
    long n = 0;
    for (py::ssize_t i = 0; i < ok.size(); ++i)
        n += ok.data()[i] ? 1 : 0;
    return std::to_string(ok.size()) + " points, " + std::to_string(n) + " " + done;
}

// A step setting of the model for the length of one run.
class StepsFor {
public:
    // old_ takes its copy in the initialiser list, before the body overwrites the setting; the
    // setting must outlive this object, which holds a reference to it.
    StepsFor(int& setting, int steps) : setting_(setting), old_(setting) { setting = steps; }
    // Runs on an exception too, so a run that fails or is interrupted leaves the model with the
    // step count it had.
    ~StepsFor() { setting_ = old_; }
    // A copy would write the old value back a second time, possibly over a setting made in
    // between.
    StepsFor(const StepsFor&) = delete;
    StepsFor& operator=(const StepsFor&) = delete;

private:
    int& setting_;
    int old_;
};

// Runs the P-M analysis with a temporary step count, then copies the results into numpy arrays.
// mmContour, mphiCurve and pmmSurface follow the same order: check the input, hold the section,
// run without the lock, convert.
PmCurve pmCurve(Section& s, double angle, int steps)
{
    // Comes before the section is held and the setting written, so a refused step count changes
    // nothing.
    checkPmSteps(steps);
    // Declared before StepsFor and so destroyed after it: the old step count is back in the model
    // before the section is released.
    Busy busy(s);
    const StepsFor set(s.model.PM_STEPS, steps);
    AnalysisResults r;
    SolverState st;
    // No Python object may be created or touched in this lambda, as the interpreter lock is
    // released; the numpy arrays are therefore made after it returns. Meshing is inside as well,
    // so that other Python threads can go on during it.
    runWithoutLock([&](const AnalysisFeedback* feedback) {
        ensureMeshed(s);
        runPmAnalysis(s.model, r, st, angle, feedback);
    });
    PmCurve c;
    c.angle = r.PM_ANG;
    c.squash = r.NMAX;
    c.tension = r.NMIN;
    // Each value array is paired with the same PM_OK flags, which keeps the NaN entries and
    // converged in step.
    c.P = computed(r.PM_P, r.PM_OK);
    c.MX = computed(r.PM_MX, r.PM_OK);
    c.MY = computed(r.PM_MY, r.PM_OK);
    c.M = computed(r.PM_M, r.PM_OK);
    c.converged = flags(r.PM_OK);
    c.planes = planes(r.PM_PLANE, r.PM_OK);
    return c;
}

// Like pmCurve, but for a fixed axial force and with MM_STEPS as the borrowed setting.
MmContour mmContour(Section& s, double axial, int steps)
{
    checkMmSteps(steps);
    Busy busy(s);
    const StepsFor set(s.model.MM_STEPS, steps);
    AnalysisResults r;
    SolverState st;
    runWithoutLock([&](const AnalysisFeedback* feedback) {
        ensureMeshed(s);
        // The analysis takes the axial force as text, so the number is formatted first.
        runMmAnalysis(s.model, r, st, numberText(axial), feedback);
    });
    MmContour c;
    // The axial force reported is the one the run stored, not the argument.
    c.axial = r.MM_AXIAL;
    c.enclosesOrigin = r.MM_ENCLOSES;
    // The last index is itself a point, hence the + 1: a last index of 24 gives 25 entries.
    const int n = r.mmLastIndex() + 1;
    c.angle = py::array_t<double>(n);
    c.nearMX = py::array_t<double>(n);
    c.nearMY = py::array_t<double>(n);
    for (int i = 0; i < n; ++i) {
        // The nearer crossing has its own flags, apart from MM_OK, so it is tested here and not
        // through computed() with the main points.
        const bool near = AnalysisResults::flagSet(r.MM_NEAR_OK, i);
        // The angle follows from the index and the step count alone, so it is given for points
        // that did not converge too.
        c.angle.mutable_data()[i] = mmDirectionAngle(i, steps);
        c.nearMX.mutable_data()[i] = near ? r.MM_NEAR_MX[static_cast<std::size_t>(i)] : kNaN;
        c.nearMY.mutable_data()[i] = near ? r.MM_NEAR_MY[static_cast<std::size_t>(i)] : kNaN;
    }
    // The 0 goes with points counted from 0, as in the loop above; the P-M calls leave it out
    // because their points count from 1. All the calls for one curve must agree on it, or values
    // and flags shift against each other.
    c.MX = computed(r.MM_MX, r.MM_OK, 0);
    c.MY = computed(r.MM_MY, r.MM_OK, 0);
    c.converged = flags(r.MM_OK, 0);
    c.planes = planes(r.MM_PLANE, r.MM_OK, 0);
    return c;
}

// Needs no StepsFor: the step count travels in MphiInput and the model's settings stay untouched.
MphiCurve mphiCurve(Section& s, double axial, double maxStrain, int steps, const std::string& axis, bool negative)
{
    // Only the exact lower-case letters pass. Without this test the choice below would take any
    // other text for y.
    if (axis != "x" && axis != "y")
        throw VeltError("the axis must be x or y, not '" + axis + "'");
    checkMphiSteps(steps);
    const MphiInput in{axis == "x" ? MphiAxis::AboutX : MphiAxis::AboutY, negative, axial, maxStrain, steps};
    Busy busy(s);
    AnalysisResults r;
    SolverState st;
    runWithoutLock([&](const AnalysisFeedback* feedback) {
        ensureMeshed(s);
        runMphiAnalysis(s.model, r, st, in, feedback);
    });
    MphiCurve c;
    c.axial = axial;
    c.M = computed(r.MPHI_M, r.MPHI_OK, 0);
    c.phi = computed(r.MPHI_PHI, r.MPHI_OK, 0);
    c.naAngle = computed(r.MPHI_NA, r.MPHI_OK, 0);
    c.converged = flags(r.MPHI_OK, 0);
    c.planes = planes(r.MPHI_PLANE, r.MPHI_OK, 0);
    const MphiIdealisation& d = r.MPHI_IDEAL;
    // Built after the run, with the lock held again, since it creates Python objects.
    py::dict ideal;
    ideal["valid"] = d.valid;
    // The numbers are present only when valid is True, and reason only when it is False, so a
    // caller must look at valid before reading any other key.
    if (d.valid) {
        ideal["first_yield_M_kNm"] = d.firstYieldM;
        ideal["first_yield_phi_per_m"] = d.firstYieldPhi;
        ideal["Mn_kNm"] = d.Mn;
        ideal["phi_y_per_m"] = d.phiY;
        ideal["phi_u_per_m"] = d.phiU;
        ideal["M_u_kNm"] = d.Mu;
        ideal["ductility"] = d.ductility;
        ideal["yield_fiber"] = d.yieldFiber;
        // Gives one of four texts, such as "bar tension" or "steel compression".
        ideal["yield_kind"] =
            std::string(d.yieldBar ? "bar" : "steel") + (d.yieldTension ? " tension" : " compression");
    } else {
        ideal["reason"] = d.reason;
    }
    c.idealisation = ideal;
    return c;
}

// Borrows PM_STEPS just as pmCurve does, since the surface consists of P-M curves; the results are
// copied into arrays of curves × points.
PmmSurfaceResult pmmSurface(Section& s, int steps)
{
    checkPmSteps(steps);
    Busy busy(s);
    const StepsFor set(s.model.PM_STEPS, steps);
    AnalysisResults r;
    SolverState st;
    runWithoutLock([&](const AnalysisFeedback* feedback) {
        ensureMeshed(s);
        runPmmSurface(s.model, r, st, feedback);
    });
    // Refers into r, which lives to the end of the function, so nothing is copied before the
    // loops.
    const PmmSurface& pmm = r.PMM;
    const py::ssize_t curves = static_cast<py::ssize_t>(pmm.PMM_P.size()), points = pmm.pointCount();
    PmmSurfaceResult out;
    out.angles = py::array_t<double>(curves);
    out.P = py::array_t<double>({curves, points});
    out.MX = py::array_t<double>({curves, points});
    out.MY = py::array_t<double>({curves, points});
    out.converged = py::array_t<bool>({curves, points});
    // These accessors do not check indices; the loops below stay inside because they run over the
    // same curves and points that gave the arrays their shape.
    auto P = out.P.mutable_unchecked<2>(), MX = out.MX.mutable_unchecked<2>(), MY = out.MY.mutable_unchecked<2>();
    auto ok = out.converged.mutable_unchecked<2>();
    for (py::ssize_t c = 0; c < curves; ++c) {
        const auto k = static_cast<std::size_t>(c);
        out.angles.mutable_data()[c] = pmmCurveAngle(static_cast<int>(c));
        for (py::ssize_t j = 0; j < points; ++j) {
            // The analysis counts points from 1 and numpy from 0: column 0 reads point 1 and, with
            // 30 steps, column 61 reads point 62.
            const int point = static_cast<int>(j) + 1;
            const bool done = AnalysisResults::pointOk(pmm.PMM_OK[k], point);
            ok(c, j) = done;
            P(c, j) = done ? pmm.PMM_P[k][static_cast<std::size_t>(point)] : kNaN;
            MX(c, j) = done ? pmm.PMM_MX[k][static_cast<std::size_t>(point)] : kNaN;
            MY(c, j) = done ? pmm.PMM_MY[k][static_cast<std::size_t>(point)] : kNaN;
        }
    }
    return out;
}

// Takes in the loads if given, solves each combination, keeps the states on the section and builds
// the outcome. checkMember leaves its results in the model's own FORCES, which the loop below
// reads back; only the planes come from result.
CheckOutcome check(Section& s, const py::object& loads, const std::optional<std::vector<std::string>>& names,
                   double minP, double minMx, double minMy)
{
    // forcecast lets lists and integer arrays through by converting them to doubles. ensure()
    // returns a null array instead of raising when that is impossible, so setLoads receives that
    // case too.
    if (!loads.is_none())
        setLoads(s, py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(loads), names);
    else if (names)
        throw VeltError("names are given without loads");
    // Tested after any given loads are taken in, so it covers both sources of combinations.
    if (s.model.NFORCE() == 0)
        throw VeltError("the section holds no load combinations (give them as loads)");
    const CheckMinimums k{minP, minMx, minMy};
    Busy busy(s);
    SolverState st;
    CheckResult result;
    runWithoutLock([&](const AnalysisFeedback* feedback) {
        ensureMeshed(s);
        result = checkMember(s.model, st, k, feedback);
    });
    const SectionModel& m = s.model;
    // Filled as a local and moved into the section last, so an exception in the solve or here does
    // not leave half-written states in s.checked.
    AnalysisResults kept;
    keepCheckStates(kept, m, result, k);
    // Read after the run, because ensureMeshed may have meshed the section anew; it ties the kept
    // states to the mesh they were computed on.
    kept.CRIT_SOURCE = m.MESH_SOURCE;
    s.checked = std::move(kept);

    const py::ssize_t n = m.NFORCE();
    CheckOutcome o;
    o.P = py::array_t<double>(n);
    o.MX = py::array_t<double>(n);
    o.MY = py::array_t<double>(n);
    o.loadFraction = py::array_t<double>(n);
    o.converged = py::array_t<bool>(n);
    o.solvedWithMinimums = py::array_t<bool>(n);
    o.solved = py::array_t<double>({n, py::ssize_t{3}});
    auto solved = o.solved.mutable_unchecked<2>();
    // Indexed by combination number from 1, hence one entry more than there are combinations;
    // entry 0 is padding.
    std::vector<char> ok(static_cast<std::size_t>(n) + 1, 1);
    bool anyFailed = false;
    // Combinations count from 1 in the model, while the arrays handed to Python count from 0,
    // hence i - 1 throughout.
    for (int i = 1; i <= n; ++i) {
        const TFORCE& f = m.FORCES[i];
        const bool failed = checkFailed(f);
        anyFailed = anyFailed || failed;
        ok[static_cast<std::size_t>(i)] = failed ? 0 : 1;
        o.P.mutable_data()[i - 1] = f.P;
        o.MX.mutable_data()[i - 1] = f.MX;
        o.MY.mutable_data()[i - 1] = f.MY;
        // A failed combination gets NaN, so whatever number the model holds for it cannot be taken
        // for a result.
        o.loadFraction.mutable_data()[i - 1] = failed ? kNaN : f.LOAD_FRACTION;
        o.converged.mutable_data()[i - 1] = !failed;
        o.solvedWithMinimums.mutable_data()[i - 1] = f.SOLVED_WITH_MINIMUMS;
        // The order P, MX, MY fixes the columns of solved_forces. A row is filled only when the
        // minimums changed the combination and it was solved; otherwise all three are NaN.
        const double values[3] = {f.SOLVED_P, f.SOLVED_MX, f.SOLVED_MY};
        for (py::ssize_t c = 0; c < 3; ++c)
            solved(i - 1, c) = f.SOLVED_WITH_MINIMUMS && !failed ? values[c] : kNaN;
        o.names.push_back(f.COMB_NAME);
        o.failures.push_back(f.CHECK_ERROR);
    }
    o.planes = planes(result.planes, ok);
    // Turns the number counted from 1 into a Python index: combination 3 becomes 2, and 0, meaning
    // none, becomes None.
    o.critical = m.CRIT_COMB > 0 ? py::object(py::int_(m.CRIT_COMB - 1)) : py::object(py::none());
    // Fails as soon as one load fraction is below 1; passes only when every
    // combination was solved; otherwise it is not known.
    const bool below = m.CRIT_COMB > 0 && m.FORCES[m.CRIT_COMB].LOAD_FRACTION < 1;
    // The order of the tests matters. With one combination failed, a least fraction of 0.8 still
    // gives False, while 1.2 gives None; 1.2 with none failed gives True. Exactly 1 passes.
    o.passes = below ? py::object(py::bool_(false)) : anyFailed ? py::object(py::none()) : py::object(py::bool_(true));
    return o;
}

}  // namespace

// Registers the result types and then adds the analyses as methods to Section, which must already
// be bound in the module.
void bindAnalysis(py::module_& m)
{
    py::class_<PmCurve>(m, "PmCurve",
                        "A P-M interaction curve of 2n + 2 points at a moment angle (MX = M sin, MY = M cos).")
        .def_readonly("angle_deg", &PmCurve::angle)
        .def_readonly("squash_kN", &PmCurve::squash, "squash load, kN")
        .def_readonly("tension_kN", &PmCurve::tension, "tension capacity, kN (negative)")
        .def_readonly("P_kN", &PmCurve::P, "axial force per point, kN, compression positive")
        .def_readonly("MX_kNm", &PmCurve::MX, "moment MX per point, kNm")
        .def_readonly("MY_kNm", &PmCurve::MY, "moment MY per point, kNm")
        .def_readonly("M_kNm", &PmCurve::M, "moment along the angle per point, kNm")
        .def_readonly("converged", &PmCurve::converged, "whether the solver reached the point (NaN values where not)")
        .def_readonly("planes", &PmCurve::planes,
                      "plane of strain per point, rows (strain at the reference point, gradient along X in 1/m, "
                      "gradient along Y in 1/m), compression positive")
        .def("__repr__", [](const PmCurve& c) {
            // With 30 steps a curve has 2 × 30 + 2 = 62 points, so the text ends like "62 points,
            // 60 converged".
            return "<velt_section.PmCurve at " + numberText(c.angle) + " deg: " + pointsText(c.converged) + ">";
        });
    py::class_<MmContour>(m, "MmContour", "An Mx-My contour at an axial force, points 0 … n over the full circle.")
        .def_readonly("axial_kN", &MmContour::axial, "axial force, kN, compression positive")
        .def_readonly("angle_deg", &MmContour::angle, "direction of each point, degrees (MX ∝ sin, MY ∝ cos)")
        .def_readonly("MX_kNm", &MmContour::MX)
        .def_readonly("MY_kNm", &MmContour::MY)
        .def_readonly("converged", &MmContour::converged)
        .def_readonly("planes", &MmContour::planes, "as PmCurve.planes")
        .def_readonly("encloses_origin", &MmContour::enclosesOrigin,
                      "whether the contour encloses the moment origin; where not, a direction that meets it "
                      "twice has its nearer crossing in near_MX_kNm, near_MY_kNm (NaN elsewhere)")
        .def_readonly("near_MX_kNm", &MmContour::nearMX)
        .def_readonly("near_MY_kNm", &MmContour::nearMY)
        .def("__repr__", [](const MmContour& c) {
            return "<velt_section.MmContour at " + numberText(c.axial) + " kN: " + pointsText(c.converged) + ">";
        });
    py::class_<MphiCurve>(m, "MphiCurve", "A moment-curvature curve at an axial force, steps 0 … n.")
        .def_readonly("axial_kN", &MphiCurve::axial, "axial force, kN, compression positive")
        .def_readonly("M_kNm", &MphiCurve::M)
        .def_readonly("phi_per_m", &MphiCurve::phi, "curvature, 1/m")
        .def_readonly("na_angle_deg", &MphiCurve::naAngle, "angle of the neutral axis from the X axis, degrees")
        .def_readonly("converged", &MphiCurve::converged, "False for a step whose strain cannot carry the axial force")
        .def_readonly("planes", &MphiCurve::planes, "as PmCurve.planes")
        .def_readonly("idealisation", &MphiCurve::idealisation,
                      "first yield and the elasto-plastic line of equal area (kNm, 1/m), or valid False and the "
                      "reason")
        .def("__repr__", [](const MphiCurve& c) {
            return "<velt_section.MphiCurve at " + numberText(c.axial) + " kN: " + pointsText(c.converged) + ">";
        });
    py::class_<PmmSurfaceResult>(m, "PmmSurface", "The P-M-M surface: six P-M curves at 0, 30, … 150 degrees.")
        .def_readonly("angle_deg", &PmmSurfaceResult::angles, "moment angle of each curve, shape (6,)")
        .def_readonly("P_kN", &PmmSurfaceResult::P, "shape (6, 2n + 2), compression positive")
        .def_readonly("MX_kNm", &PmmSurfaceResult::MX, "shape (6, 2n + 2)")
        .def_readonly("MY_kNm", &PmmSurfaceResult::MY, "shape (6, 2n + 2)")
        .def_readonly("converged", &PmmSurfaceResult::converged, "shape (6, 2n + 2)")
        .def("__repr__",
             [](const PmmSurfaceResult& c) { return "<velt_section.PmmSurface: " + pointsText(c.converged) + ">"; });
    py::class_<CheckOutcome>(m, "LoadCheck",
                             "The load fraction of each load combination: the factor by which it can grow before the "
                             "section reaches its limit (1 or more: carried).")
        .def_readonly("names", &CheckOutcome::names)
        .def_readonly("P_kN", &CheckOutcome::P, "as given, compression negative")
        .def_readonly("MX_kNm", &CheckOutcome::MX)
        .def_readonly("MY_kNm", &CheckOutcome::MY)
        .def_readonly("load_fraction", &CheckOutcome::loadFraction, "NaN where the solver found no limit state")
        .def_readonly("converged", &CheckOutcome::converged)
        .def_readonly("failures", &CheckOutcome::failures, "why a combination has no load fraction ('' where it has)")
        .def_readonly("planes", &CheckOutcome::planes, "plane of strain at the load fraction, as PmCurve.planes")
        .def_readonly("solved_with_minimums", &CheckOutcome::solvedWithMinimums)
        .def_readonly("solved_forces", &CheckOutcome::solved,
                      "the forces solved for where the minimums changed a combination (P with its sign, kN, kNm), "
                      "NaN rows elsewhere")
        .def_readonly("critical", &CheckOutcome::critical,
                      "index of the combination of least load fraction (the last among equals), None when none "
                      "was solved")
        .def_readonly("passes", &CheckOutcome::passes,
                      "False when a load fraction is below 1, True when every one is 1 or more, None when some "
                      "combination could not be solved and none is below 1")
        .def("__repr__", [](const CheckOutcome& c) {
            // critical and passes go through repr because either may be None, which then prints as
            // None.
            return "<velt_section.LoadCheck of " + std::to_string(c.names.size()) +
                   " combinations: " + pointsText(c.converged, "solved") + ", critical " +
                   std::string(py::repr(c.critical)) + ", passes " + std::string(py::repr(c.passes)) + ">";
        });

    // Fetches the class bound elsewhere to extend it; the cast does not check the type, and a
    // module without Section raises here.
    auto section = py::reinterpret_borrow<py::class_<Section>>(m.attr("Section"));
    // The free function becomes a method because its first parameter, Section&, takes self. The
    // py::arg entries name the remaining parameters by position, so they must keep the order of
    // the C++ signature.
    section.def("pm_curve", &pmCurve, py::arg("angle"), py::arg("steps") = 30,
                "The P-M curve at the moment angle in degrees (MX = M sin, MY = M cos; 0 bends with My alone) with "
                "`steps` axial-force steps per side.");
    section.def("mm_contour", &mmContour, py::arg("axial"), py::arg("steps") = 24,
                "The Mx-My contour at the axial force in kN (compression positive) with `steps` directions over "
                "the full circle. An axial force at or beyond the squash load or the tension capacity raises "
                "InputError with the range the section carries.");
    section.def("mphi_curve", &mphiCurve, py::arg("axial"), py::arg("max_strain") = 0.0035, py::arg("steps") = 20,
                py::arg("axis") = "x", py::arg("negative") = false,
                "The moment-curvature curve at the axial force in kN (compression positive) up to the largest "
                "compressive strain max_strain: axis 'x' bends with My about the X axis, 'y' with Mx about the Y "
                "axis; negative for the negative moment.");
    section.def("pmm_surface", &pmmSurface, py::arg("steps") = 30,
                "The P-M-M surface: the P-M curves at 0, 30, … 150 degrees, `steps` axial-force steps per side.");
    // Minimums of 0 are the default, and loads left as None checks the combinations the section
    // already holds. Names without loads are refused.
    section.def("check", &check, py::arg("loads") = py::none(), py::arg("names") = py::none(), py::arg("min_p") = 0.0,
                py::arg("min_mx") = 0.0, py::arg("min_my") = 0.0,
                "Check Member: the load fraction of each load combination. `loads` (rows P, MX, MY in kN and kNm, "
                "P compression negative as in the load table; a list or an (n, 3) array) replace the section's "
                "combinations; without them the section's are checked. The minimums (kN, kNm) raise a smaller "
                "axial force or moment to them. The states at the combinations are kept for state().");
}

}  // namespace velt::python
