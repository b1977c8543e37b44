#include "analysis/service_check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/load_state.h"
#include "analysis/material_laws.h"
#include "analysis/parallel_solves.h"
#include "model/errors.h"
#include "model/load_combinations.h"
#include "model/number_text.h"

namespace velt {

void checkServiceLimits(const ServiceLimits& limits)
{
    auto share = [](double v, const char* what) {
        if (!(v > 0 && v <= 1))
            throw AnalysisError(Format("The %s must be more than 0 and at most 1; it is %g.", {what, v}));
    };
    share(limits.concreteShare, "concrete stress limit (share of the cube strength)");
    share(limits.steelShare, "steel stress limit (share of the yield stress)");
    if (!(limits.crackingStrain > 0 && std::isfinite(limits.crackingStrain)))
        throw AnalysisError(Format("The cracking strain must be more than 0; it is %g.", {limits.crackingStrain}));
}

namespace {

// What a fiber's check needs, gathered once for the fibers of a model so that
// many planes can be checked without going back to the fibers and their
// grades: the kind, the position, the law and the stress the limit is a
// share of (concrete: the grade's cube strength; steel: its characteristic
// yield stress).
struct ServiceFibers {
    std::vector<char> kind;
    std::vector<double> X, Y, lawStrength, lawStrain, limitStrength;

    explicit ServiceFibers(const SectionModel& model)
    {
        const std::size_t n = static_cast<std::size_t>(model.NFIB()) + 1;
        kind.resize(n);
        X.resize(n);
        Y.resize(n);
        lawStrength.resize(n);
        lawStrain.resize(n);
        limitStrength.resize(n);
        for (int i = 1; i <= model.NFIB(); ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const TFIB& f = model.FIBS[i];
            const Counted<TMAT>& table = f.TY == FIB_CONCRETE ? model.CONC_MAT : model.STEEL_MAT;
            const TMAT* g = f.MAT >= 1 && f.MAT <= table.count() ? &table[f.MAT] : nullptr;
            kind[k] = static_cast<char>(f.TY);
            X[k] = f.X;
            Y[k] = f.Y;
            if (f.TY == FIB_CONCRETE) {
                lawStrength[k] = f.FC;
                lawStrain[k] = f.EPS_0;
                limitStrength[k] = g && g->FCU > 0 ? g->FCU : f.FC;
            } else {
                lawStrength[k] = f.FY1;
                limitStrength[k] = g && g->FY > 0 ? g->FY : f.FY1;
            }
        }
    }
    int count() const { return static_cast<int>(kind.size()) - 1; }
};

// Adds one fiber's strain and stress to the checks.
class ServiceSums {
public:
    ServiceSums(const ServiceFibers& fibers, const ServiceLimits& limits) : fibers_(fibers), limits_(limits) {}

    void add(int i, double eps, double sigma)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        if (fibers_.kind[k] == FIB_CONCRETE) {
            if (-eps > limits_.crackingStrain) {
                c_.cracked = true;
                ++c_.crackedFibers;
            }
            c_.largestConcreteTension = std::max(c_.largestConcreteTension, -eps);
            worse(c_.concrete, i, std::max(0.0, sigma), limits_.concreteShare * fibers_.limitStrength[k]);
        } else {
            worse(fibers_.kind[k] == FIB_REBAR ? c_.rebar : c_.steel, i, std::fabs(sigma),
                  limits_.steelShare * fibers_.limitStrength[k]);
        }
    }
    const ServiceCheck& result() const { return c_; }

private:
    static void worse(StressCheck& s, int fiber, double stress, double limit)
    {
        if (s.fiber == 0 || stress / limit > s.stress / s.limit)
            s = {fiber, stress, limit};
    }

    const ServiceFibers& fibers_;
    const ServiceLimits& limits_;
    ServiceCheck c_;
};

// The checks at a plane, the strains and stresses by the analyses' laws.
ServiceCheck checkAt(const ServiceFibers& fibers, const Vec3& plane, const ServiceLimits& limits)
{
    ServiceSums sums(fibers, limits);
    for (int i = 1; i <= fibers.count(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const double eps = plane[1] + plane[2] * fibers.X[k] + plane[3] * fibers.Y[k];
        const double sigma = fibers.kind[k] == FIB_CONCRETE
                                 ? CONCRETE01(fibers.lawStrength[k], fibers.lawStrain[k], eps)
                                 : STEEL01(STEEL_LAW_ES, fibers.lawStrength[k], eps);
        sums.add(i, eps, sigma);
    }
    return sums.result();
}

}  // namespace

ServiceCheck checkService(const SectionModel& model, const SectionState& state, const ServiceLimits& limits)
{
    const ServiceFibers fibers(model);
    ServiceSums sums(fibers, limits);
    for (int i = 1; i <= model.NFIB() && i < static_cast<int>(state.STRESS.size()); ++i)
        sums.add(i, state.EPS[static_cast<std::size_t>(i)], state.STRESS[static_cast<std::size_t>(i)]);
    return sums.result();
}

ServiceCheck checkServiceAt(const SectionModel& model, const Vec3& plane, const ServiceLimits& limits)
{
    return checkAt(ServiceFibers(model), plane, limits);
}

std::vector<std::string> serviceSummary(const ServiceCheck& c, const ServiceLimits& limits)
{
    std::vector<std::string> lines = {"Service checks"};
    auto line = [&](const char* kind, const StressCheck& s) {
        if (s.fiber == 0)
            return;
        lines.push_back(Format("  %-16s %0.1F N/mm2 of %0.1F (%0.3F) %s",
                               {kind, s.stress, s.limit, s.ratio(), s.passes() ? "passes" : "FAILS"}));
    };
    line("concrete", c.concrete);
    line("steel", c.steel);
    line("rebar", c.rebar);
    lines.push_back(Format("  %-16s %s (largest concrete tension strain %0.6F, cracking strain %0.6F)",
                           {"cracked", c.cracked ? "yes" : "no", c.largestConcreteTension, limits.crackingStrain}));
    return lines;
}

std::vector<CombinationService> serviceOfCombinations(const SectionModel& model, SolverState& state,
                                                      const ServiceLimits& limits, const FeedbackSpan& span)
{
    checkServiceLimits(limits);
    const int n = model.NFORCE();
    std::vector<CombinationService> out(static_cast<std::size_t>(n) + 1);
    if (n == 0)
        return out;
    const std::shared_ptr<const FiberSection> fibers = packedFibers(model);
    const SectionType type = sectionTypeOf(model);
    const ServiceFibers serviceFibers(model);
    forEachSolve(n, state, span, [&](int index, SolverState& own) {
        const int i = index + 1;
        const TFORCE& f = model.FORCES[i];
        CombinationService& c = out[static_cast<std::size_t>(i)];
        try {
            // The solver counts compression positive, the table negative.
            // The check's load fraction is the load's own where no minimum
            // changed the load it solved.
            const std::optional<double> known = !checkFailed(f) && f.LOAD_FRACTION > 0 && !f.SOLVED_WITH_MINIMUMS
                                                    ? std::optional<double>(f.LOAD_FRACTION)
                                                    : std::nullopt;
            const PlaneAtLoad at = solvePlaneAtLoad(*fibers, own, type, -f.P, f.MX, f.MY, known);
            c.loadFraction = at.loadFraction;
            c.problem = at.problem;
            if (at.outcome == PlaneAtLoad::Outcome::BeyondCapacity) {
                c.outcome = CombinationService::Outcome::BeyondCapacity;
            } else if (at.outcome == PlaneAtLoad::Outcome::Found) {
                c.check = checkAt(serviceFibers, at.plane, limits);
                c.outcome = CombinationService::Outcome::Carried;
            }
        } catch (const AnalysisCancelled&) {
            throw;
        } catch (const VeltError& e) {
            c.problem = *e.what() ? e.what() : "The solve failed.";
        }
    });
    return out;
}

}  // namespace velt
