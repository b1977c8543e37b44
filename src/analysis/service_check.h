#pragma once
// Service checks of a state at a load: the largest stresses against limits
// the engineer sets, and whether the concrete has cracked.
//
// Defaults, as the common codes set them for the characteristic (rare)
// combination: concrete compression at most 0.45 of the grade's cube strength
// (about 0.6 of the cylinder strength, the usual limit against longitudinal
// cracking and non-linear creep), steel and bar stress at most 0.8 of the
// characteristic yield stress. The concrete law carries no tension, so
// "cracked" means a concrete fiber stretched beyond the cracking strain:
// 0.0001 by default, a tensile strength of about 3 N/mm² over a modulus of
// about 30,000 N/mm². The state's stresses are those of the analyses' laws.

#include <string>
#include <vector>

#include "analysis/feedback.h"
#include "analysis/section_state.h"
#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

struct ServiceLimits {
    double concreteShare = 0.45;  // of the grade's cube strength FCU
    double steelShare = 0.8;      // of the grade's characteristic yield stress FY
    double crackingStrain = 1e-4;
};

// Throws AnalysisError naming the limit when a share is not in (0, 1] or the
// cracking strain is not positive and finite.
void checkServiceLimits(const ServiceLimits& limits);

// One kind's largest stress against its limit; fiber 0 when the section has
// no fiber of the kind.
struct StressCheck {
    int fiber = 0;
    double stress = 0;  // N/mm², magnitude (concrete: compression)
    double limit = 0;   // N/mm²
    double ratio() const { return limit > 0 ? stress / limit : 0; }
    bool passes() const { return fiber == 0 || stress <= limit; }
};

struct ServiceCheck {
    StressCheck concrete, steel, rebar;
    bool cracked = false;
    int crackedFibers = 0;
    double largestConcreteTension = 0;  // strain, positive when stretched
    bool passes() const { return concrete.passes() && steel.passes() && rebar.passes(); }
};

// The checks of a valid state of the model's fibers.
ServiceCheck checkService(const SectionModel& model, const SectionState& state, const ServiceLimits& limits);
// The same at a plane, the fibers' strains and stresses taken by the
// analyses' laws without building the whole state.
ServiceCheck checkServiceAt(const SectionModel& model, const Vec3& plane, const ServiceLimits& limits);

// The service checks of one load combination at its own load.
struct CombinationService {
    enum class Outcome {
        Checked,         // `check` holds the checks of the state at the load
        BeyondCapacity,  // its load fraction is below 1: no state at the load
        NotChecked,      // the load check failed for it: whether it is carried is not known
        NotFound,        // no plane carrying the load was found; `problem` says why
    };
    Outcome outcome = Outcome::NotChecked;
    double loadFraction = 0;
    ServiceCheck check;
    std::string problem;
};

// Every combination of the model after Check Member, at its own load (the
// file's P negated, without the minimums), spread over the cores and the same
// for any thread count. The check's load fraction is taken where it belongs
// to the load itself (no minimum changed it).
std::vector<CombinationService> checkServiceOfCombinations(const SectionModel& model, const ServiceLimits& limits,
                                                           SolverState& state, const FeedbackSpan& feedback = {});

// The checks as lines a person reads (units in each).
std::vector<std::string> serviceSummary(const ServiceCheck& check, const ServiceLimits& limits);

}  // namespace velt
