#pragma once
// What the service checks of a state at a load found, and the limits they
// compare with; kept with the load check's results.

#include <string>

namespace velt {

struct ServiceLimits {
    double concreteShare = 0.45;  // of the grade's cube strength FCU
    double steelShare = 0.8;  // of the grade's characteristic yield stress FY
    double crackingStrain = 1e-4;
};

// One kind's largest stress against its limit; fiber 0 when the section has
// no fiber of the kind.
struct StressCheck {
    int fiber = 0;
    double stress = 0;  // N/mm², magnitude (concrete: compression)
    double limit = 0;  // N/mm²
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

// A combination's state at its own load and its checks.
struct CombinationService {
    enum class Outcome : char {
        NotComputed,  // no check yet, or no state was found (`problem` says why)
        Carried,  // `check` holds the checks of the state at the load
        BeyondCapacity,  // the load fraction is below 1: no state
    };
    Outcome outcome = Outcome::NotComputed;
    double loadFraction = 0;  // of the combination's own load
    ServiceCheck check;
    std::string problem;
};

}  // namespace velt
