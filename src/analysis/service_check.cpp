#include "analysis/service_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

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

// The fibers of one law and one limit, in the order of their numbers: each
// law's stress magnitude rises with the strain (concrete) or its magnitude
// (steel), so the largest stress of a group is that of its most strained
// fiber, and a pass over the planes' strains finds it.
struct ServiceGroups {
    struct Group {
        char kind = 0;
        double lawStrength = 0, lawStrain = 0, limitStrength = 0;
        std::size_t begin = 0, end = 0;
    };
    std::vector<Group> groups;
    std::vector<double> X, Y;
    std::vector<int> fiber;

    explicit ServiceGroups(const ServiceFibers& f)
    {
        std::vector<int> order(static_cast<std::size_t>(f.count()));
        for (int i = 1; i <= f.count(); ++i)
            order[static_cast<std::size_t>(i - 1)] = i;
        auto key = [&](int i) {
            const std::size_t k = static_cast<std::size_t>(i);
            return std::tuple(f.kind[k], f.lawStrength[k], f.lawStrain[k], f.limitStrength[k]);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
        for (const int i : order) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (groups.empty() || key(i) != key(fiber.back()))
                groups.push_back({f.kind[k], f.lawStrength[k], f.lawStrain[k], f.limitStrength[k], X.size(), X.size()});
            X.push_back(f.X[k]);
            Y.push_back(f.Y[k]);
            fiber.push_back(i);
            groups.back().end = X.size();
        }
    }
};

// The checks at a plane, the strains and stresses by the analyses' laws: the
// same as adding every fiber to ServiceSums, the fiber of a largest stress
// being the first in number order among equals.
ServiceCheck checkAt(const ServiceGroups& fibers, const Vec3& plane, const ServiceLimits& limits)
{
    ServiceCheck c;
    auto consider = [](StressCheck& s, int fiber, double stress, double limit) {
        const double ratio = stress / limit, held = s.fiber == 0 ? 0 : s.stress / s.limit;
        if (s.fiber == 0 || ratio > held || (ratio == held && fiber < s.fiber))
            s = {fiber, stress, limit};
    };
    const double a = plane[1], b = plane[2], cc = plane[3];
    for (const ServiceGroups::Group& g : fibers.groups) {
        const bool concrete = g.kind == FIB_CONCRETE;
        auto strain = [&](std::size_t k) { return a + b * fibers.X[k] + cc * fibers.Y[k]; };
        auto stress = [&](double eps) {
            return concrete ? std::max(0.0, CONCRETE01(g.lawStrength, g.lawStrain, eps))
                            : std::fabs(STEEL01(STEEL_LAW_ES, g.lawStrength, eps));
        };
        // The most strained fiber (the first among equals), and for concrete
        // the most stretched and how many are cracked.
        const double* const X = fibers.X.data();
        const double* const Y = fibers.Y.data();
        std::size_t most = g.begin;
        double least = strain(g.begin);
        int cracked = 0;
        if (concrete) {
            // Four interleaved chains (fibers k, k + 1, k + 2, k + 3), so that
            // each step does not wait for the one before; merged with the
            // first fiber winning among equal strains.
            struct Chain {
                double most, least;
                std::size_t at;
                int cracked;
            };
            Chain ch[4];
            for (Chain& q : ch)
                q = {least, least, g.begin, 0};
            std::size_t k = g.begin;
            auto step = [&](Chain& q, std::size_t i) {
                const double eps = a + b * X[i] + cc * Y[i];
                if (eps > q.most) {
                    q.most = eps;
                    q.at = i;
                }
                q.least = std::min(q.least, eps);
                q.cracked += -eps > limits.crackingStrain ? 1 : 0;
            };
            for (; k + 4 <= g.end; k += 4) {
                step(ch[0], k);
                step(ch[1], k + 1);
                step(ch[2], k + 2);
                step(ch[3], k + 3);
            }
            for (; k < g.end; ++k)
                step(ch[0], k);
            double mostStrain = ch[0].most;
            most = ch[0].at;
            for (const Chain& q : ch) {
                if (q.most > mostStrain || (q.most == mostStrain && q.at < most)) {
                    mostStrain = q.most;
                    most = q.at;
                }
                least = std::min(least, q.least);
                cracked += q.cracked;
            }
        } else {
            double mostStrain = std::fabs(least);
            for (std::size_t k = g.begin; k < g.end; ++k) {
                const double eps = std::fabs(a + b * X[k] + cc * Y[k]);
                if (eps > mostStrain) {
                    mostStrain = eps;
                    most = k;
                }
            }
        }
        const double top = stress(strain(most));
        // On a plateau of the law (or with no stress at all) fibers less
        // strained carry the same stress: the first of them in number order
        // is the one. Below half the law's corner strain none reaches it.
        int fiber = fibers.fiber[most];
        if (top == g.lawStrength || top == 0) {
            const double corner = (concrete ? g.lawStrain : g.lawStrength / STEEL_LAW_ES) / 2;
            for (std::size_t k = g.begin; k < g.end; ++k) {
                const double eps = strain(k);
                if ((top == 0 || (concrete ? eps : std::fabs(eps)) > corner) && stress(eps) == top) {
                    fiber = fibers.fiber[k];
                    break;
                }
            }
        }
        if (concrete) {
            c.crackedFibers += cracked;
            c.largestConcreteTension = std::max(c.largestConcreteTension, -least);
            consider(c.concrete, fiber, top, limits.concreteShare * g.limitStrength);
        } else {
            consider(g.kind == FIB_REBAR ? c.rebar : c.steel, fiber, top, limits.steelShare * g.limitStrength);
        }
    }
    c.cracked = c.crackedFibers > 0;
    return c;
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
    return checkAt(ServiceGroups(ServiceFibers(model)), plane, limits);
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
    const ServiceGroups serviceFibers{ServiceFibers(model)};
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
