#pragma once
// What a load combination's last check left on it, as the windows, files and
// reports ask for it.

#include "model/section_model.h"

namespace velt {

// Load fraction kept for a combination whose solve failed; what shows it is
// its CHECK_ERROR, never this number.
inline constexpr double FAILED_LOAD_FRACTION = 999;

// Whether the last check failed for the combination.
inline bool checkFailed(const TFORCE& f) { return !f.CHECK_ERROR.empty(); }

// The combinations the last check solved with the minimums.
int solvedWithMinimumsCount(const SectionModel& model);

}  // namespace velt
