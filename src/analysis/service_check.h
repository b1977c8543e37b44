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
#include "analysis/service_result.h"
#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

// Throws AnalysisError naming the limit when a share is not in (0, 1] or the
// cracking strain is not positive and finite.
void checkServiceLimits(const ServiceLimits& limits);

// The checks of a valid state of the model's fibers.
ServiceCheck checkService(const SectionModel& model, const SectionState& state, const ServiceLimits& limits);
// The same at a plane, the fibers' strains and stresses taken by the
// analyses' laws without building the whole state.
ServiceCheck checkServiceAt(const SectionModel& model, const Vec3& plane, const ServiceLimits& limits);

// The checks as lines a person reads (units in each).
std::vector<std::string> serviceSummary(const ServiceCheck& check, const ServiceLimits& limits);

// The state at its own load (P compression negative in the table, the
// minimums of the check not applied) and its service checks, for every
// combination 1 … NFORCE of the model (element 0 unused). The solves are
// spread over the cores as the load check's are. Throws AnalysisError for
// limits checkServiceLimits refuses.
std::vector<CombinationService> serviceOfCombinations(const SectionModel& model, SolverState& state,
                                                      const ServiceLimits& limits, const FeedbackSpan& span = {});

}  // namespace velt
