// The state of the section: at a combination's load fraction (the limit), at
// a plane of strain, and at a load itself with its service checks.

#include <pybind11/stl.h>

#include "analysis/load_state.h"
#include "analysis/section_state.h"
#include "analysis/service_check.h"
#include "bindings.h"
#include "model/load_combinations.h"

namespace velt::python {

namespace {

// Gives Python the state of a section's fibers by two routes that share one result type. One route
// takes a combination or a plane of strain and goes through sectionState; the other solves for the
// load itself and adds service checks. Both hold a Busy on the section, mesh it if needed, and
// turn an invalid state into an exception before resultOf copies the figures out. The bindings at
// the end attach both routes to the Section class, which must already be registered.
struct StateResult {
    std::string title, pastLimit;
    py::array_t<double> plane, forces, strain, stress;
    double compressionDepth = 0;
    std::vector<std::string> summary, service;
    py::list checks;
};

// Runs with the interpreter lock held, since it creates arrays, tuples and a list. It leaves
// `service` empty; only stateAtLoad fills that.
StateResult resultOf(const SectionModel& m, const SectionState& s)
{
    StateResult r;
    r.title = s.title;
    r.pastLimit = s.pastLimit;
    const std::array<double, 3> c = curvaturesOf(s.plane);
    r.plane = py::array_t<double>(3, c.data());
    // Vec3 counts from 1 here, so elements 1 … 3 are repacked from 0. The array copies them, as it
    // is given no base object, so the local may go out of scope.
    const double forces[3] = {s.forces[1], s.forces[2], s.forces[3]};
    r.forces = py::array_t<double>(3, forces);
    r.strain = doubles(s.EPS);
    r.stress = doubles(s.STRESS);
    r.compressionDepth = s.compressionDepth;
    r.summary = stateSummary(m, s);
    for (const StateCheck& k : s.checks)
        r.checks.append(py::make_tuple(k.name, k.expected, k.fromFibers));
    return r;
}

StateResult state(Section& s, const py::object& combination, const std::optional<std::array<double, 3>>& plane)
{
    // Equal flags mean both arguments were given (false == false) or neither was (true == true);
    // exactly one passes.
    if (combination.is_none() == !plane)
        throw VeltError("give a combination or a plane, not both or neither");
    Busy busy(s);
    ensureMeshed(s);
    const SectionModel& m = s.model;
    StateRequest request;
    if (plane) {
        request.plane = planeFromCurvatures((*plane)[0], (*plane)[1], (*plane)[2]);
    } else {
        // The type is tested before the cast, so an integer never reaches the string conversion.
        const bool critical = py::isinstance<py::str>(combination) && combination.cast<std::string>() == "critical";
        if (!critical && !py::isinstance<py::int_>(combination))
            throw VeltError("the combination is an index (0, 1, ...) or 'critical'");
        // Python counts combinations from 0 and the model from 1, so 0 becomes 1. CRIT_COMB is
        // already a model index and is passed on unshifted.
        request = {StateOrigin::Combination, critical ? m.CRIT_COMB : combination.cast<int>() + 1};
    }
    const SectionState st = sectionState(m, s.checked, request);
    if (!st.valid) {
        const int i = request.index;
        // The range test must come before FORCES[i] is read: a combination of -1 gives i = 0,
        // which is no combination and ends in the general error below.
        const bool unsolved = !plane && i >= 1 && i <= m.NFORCE() && checkFailed(m.FORCES[i]);
        if (unsolved)
            throw NotComputed(st.problem);
        throw VeltError(st.problem);
    }
    return resultOf(m, st);
}

// P = -800 (compression) goes to the solver as 800, and `forces` in the result is compression
// positive too, so the sign differs from the argument's.
StateResult stateAtLoad(Section& s, double P, double MX, double MY, double concreteShare, double steelShare,
                        double crackingStrain)
{
    const ServiceLimits limits{concreteShare, steelShare, crackingStrain};
    // Limits are checked first, so bad ones are refused before any meshing or solving.
    checkServiceLimits(limits);
    Busy busy(s);
    SectionState st;
    // Only C++ data is touched inside the lambda; the Python objects are built after it returns.
    // The feedback argument is ignored, so no progress is reported from here.
    runWithoutLock([&](const AnalysisFeedback*) {
        ensureMeshed(s);
        // The load table's sign: compression negative.
        st = sectionStateAtLoad(s.model, -P, MX, MY);
    });
    if (!st.valid)
        throw NotComputed(st.problem);
    StateResult r = resultOf(s.model, st);
    r.service = serviceSummary(checkService(s.model, st, limits), limits);
    return r;
}

}  // namespace

void bindState(py::module_& m)
{
    py::class_<StateResult>(m, "SectionState", "The state of the section's fibers at one plane of strain.")
        .def_readonly("title", &StateResult::title)
        .def_readonly("plane", &StateResult::plane,
                      "(strain at the reference point, gradient along X in 1/m, gradient along Y in 1/m), "
                      "compression positive")
        .def_readonly("forces", &StateResult::forces,
                      "(P kN compression positive, MX kNm, MY kNm) summed from the fibers")
        .def_readonly("strain", &StateResult::strain, "strain per fiber (in the order of Section.fibers())")
        .def_readonly("stress_MPa", &StateResult::stress, "stress per fiber, N/mm2, compression positive")
        .def_readonly("compression_depth_mm", &StateResult::compressionDepth)
        .def_readonly("past_limit", &StateResult::pastLimit,
                      "for a given plane beyond the limit state, what is beyond it; '' otherwise")
        .def_readonly("checks", &StateResult::checks, "(figure, expected, from the fibers) each")
        .def_readonly("summary", &StateResult::summary, "the figures as the Section State window shows them")
        .def_readonly("service", &StateResult::service, "state_at_load: the service checks of the stresses");

    // Looks up the class already on the module, so bindState has to run after Section is bound;
    // otherwise the attribute lookup throws.
    auto section = py::reinterpret_borrow<py::class_<Section>>(m.attr("Section"));
    section.def("state", &state, py::arg("combination") = py::none(), py::arg("plane") = py::none(),
                "The state at a combination of the last check (index 0, 1, … or 'critical') at its load fraction, "
                "or at a plane of strain (e0, kx, ky): strain at the reference point and gradients along X and Y "
                "in 1/m, compression positive. Raises NotComputedError for a combination the check could not "
                "solve and InputError where there is no such state.");
    // The defaults are taken from a default ServiceLimits once, when the module is loaded, so they
    // follow the C++ values.
    section.def("state_at_load", &stateAtLoad, py::arg("P"), py::arg("MX"), py::arg("MY"),
                py::arg("concrete_share") = ServiceLimits{}.concreteShare,
                py::arg("steel_share") = ServiceLimits{}.steelShare,
                py::arg("cracking_strain") = ServiceLimits{}.crackingStrain,
                "The state at the load itself, not scaled to the limit (P kN compression negative as in the load "
                "table, MX, MY kNm), with the service checks: concrete compression against concrete_share of the "
                "cube strength, steel against steel_share of the yield stress, cracking beyond cracking_strain. "
                "Raises NotComputedError, with the load fraction, for a load beyond the capacity.");
}

}  // namespace velt::python
