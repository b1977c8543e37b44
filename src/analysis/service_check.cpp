#include "analysis/service_check.h"

#include <cmath>

#include "analysis/load_state.h"
#include "analysis/parallel_solves.h"
#include "model/errors.h"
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

ServiceCheck checkService(const SectionModel& model, const SectionState& state, const ServiceLimits& limits)
{
    ServiceCheck c;
    auto grade = [&](const TFIB& f) -> const TMAT* {
        const Counted<TMAT>& table = f.TY == FIB_CONCRETE ? model.CONC_MAT : model.STEEL_MAT;
        return f.MAT >= 1 && f.MAT <= table.count() ? &table[f.MAT] : nullptr;
    };
    auto worse = [](StressCheck& s, int fiber, double stress, double limit) {
        if (s.fiber == 0 || stress / limit > s.stress / s.limit)
            s = {fiber, stress, limit};
    };
    for (int i = 1; i <= model.NFIB() && i < static_cast<int>(state.STRESS.size()); ++i) {
        const TFIB& f = model.FIBS[i];
        const TMAT* g = grade(f);
        const double eps = state.EPS[static_cast<std::size_t>(i)];
        const double sigma = state.STRESS[static_cast<std::size_t>(i)];
        if (f.TY == FIB_CONCRETE) {
            if (-eps > limits.crackingStrain) {
                c.cracked = true;
                ++c.crackedFibers;
            }
            c.largestConcreteTension = std::max(c.largestConcreteTension, -eps);
            const double strength = g && g->FCU > 0 ? g->FCU : f.FC;
            worse(c.concrete, i, std::max(0.0, sigma), limits.concreteShare * strength);
        } else {
            const double yield = g && g->FY > 0 ? g->FY : f.FY1;
            worse(f.TY == FIB_REBAR ? c.rebar : c.steel, i, std::fabs(sigma), limits.steelShare * yield);
        }
    }
    return c;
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
    forEachSolve(n, state, span, [&](int index, SolverState& own) {
        const int i = index + 1;
        const TFORCE& f = model.FORCES[i];
        CombinationService& c = out[static_cast<std::size_t>(i)];
        try {
            // The solver counts compression positive, the table negative.
            const PlaneAtLoad at = solvePlaneAtLoad(*fibers, own, type, -f.P, f.MX, f.MY);
            c.loadFraction = at.loadFraction;
            c.problem = at.problem;
            if (at.outcome == PlaneAtLoad::Outcome::BeyondCapacity) {
                c.outcome = CombinationService::Outcome::BeyondCapacity;
            } else if (at.outcome == PlaneAtLoad::Outcome::Found) {
                c.check = checkService(model, sectionStateAt(model, at.plane), limits);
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
