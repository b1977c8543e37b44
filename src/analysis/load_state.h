#pragma once
// The state of the section at a load itself: the plane of strain whose fiber
// forces equal the load (three equations, the analyses' laws, no scaling to a
// limit). The service questions (stresses under the working loads, cracking)
// are asked of this state, where the load check asks of the state at the
// load fraction.

#include <optional>
#include <string>

#include "analysis/fiber_section.h"
#include "analysis/load_fraction_solver.h"
#include "analysis/section_state.h"

namespace velt {

struct PlaneAtLoad {
    enum class Outcome {
        Found,  // `plane` carries the load
        BeyondCapacity,  // the load lies outside the resistance surface
        NotFound,  // neither could be shown; `problem` says why
    };
    Outcome outcome = Outcome::NotFound;
    Vec3 plane{};
    // The load's load fraction (the limit state along the load's ray); below 1
    // the section cannot carry the load.
    double loadFraction = 0;
    std::string problem;
};

// Solves for the plane carrying P (kN, compression positive), MX and MY (kNm,
// MX = Σ σ·A·X, MY = Σ σ·A·Y) on the packed fibers. The load fraction is
// found first: a load beyond the capacity has no state within the limit and
// is refused with it. The forces of a found plane equal the load within the
// solver's tolerance on every component (SOLVER_TOLERANCE of the section's
// axial and moment scales).
// A load fraction already found for the load (by Check Member) may be given;
// it is taken as is instead of being solved again.
PlaneAtLoad solvePlaneAtLoad(const FiberSection& fs, SolverState& st, SectionType type, double P, double MX, double MY,
                             std::optional<double> knownLoadFraction = std::nullopt);

// The state of the model's fibers under the load, titled and with the load
// beside the forces summed from the fibers; no state (with the reason, and
// the load fraction when the load is beyond the capacity) otherwise. `found`,
// when given, receives the solve's outcome.
SectionState sectionStateAtLoad(const SectionModel& model, double P, double MX, double MY,
                                PlaneAtLoad* found = nullptr);

}  // namespace velt
