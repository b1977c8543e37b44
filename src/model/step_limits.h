#pragma once
// The step counts of the curve analyses are settings the engineer types; a
// count outside its range would divide by zero or allocate without bound.
// These are the one definition of the ranges, for the settings and the
// analyses alike.

#include <string>

#include "model/errors.h"

namespace velt {

// The P-M curve needs two axial-force steps per side, the Mx-My contour and
// M-Phi one step; beyond the upper limits an analysis would take minutes and
// its arrays gigabytes.
inline constexpr int MIN_PM_STEPS = 2, MAX_PM_STEPS = 10000;
inline constexpr int MIN_MM_STEPS = 1, MAX_MM_STEPS = 10000;
inline constexpr int MIN_MPHI_STEPS = 1, MAX_MPHI_STEPS = 10000;

// Throws AnalysisError "The <what> must be low … high; it is n." when n lies
// outside low … high.
inline void checkStepCount(const char* what, int n, int low, int high)
{
    if (n < low || n > high)
        throw AnalysisError(std::string("The ") + what + " must be " + std::to_string(low) + " … " +
                            std::to_string(high) + "; it is " + std::to_string(n) + ".");
}

inline void checkPmSteps(int n) { checkStepCount("P-M axial-force steps", n, MIN_PM_STEPS, MAX_PM_STEPS); }
inline void checkMmSteps(int n) { checkStepCount("Mx-My angle steps", n, MIN_MM_STEPS, MAX_MM_STEPS); }
inline void checkMphiSteps(int n) { checkStepCount("M-Phi steps", n, MIN_MPHI_STEPS, MAX_MPHI_STEPS); }

}  // namespace velt
