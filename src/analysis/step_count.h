#pragma once
// The step counts of the curve analyses are settings the engineer types; a
// count outside its range would divide by zero or allocate without bound.

#include <string>

#include "model/errors.h"

namespace velt {

// Throws AnalysisError "The <what> must be low … high; it is n." when n lies
// outside low … high.
inline void checkStepCount(const char* what, int n, int low, int high)
{
    if (n < low || n > high)
        throw AnalysisError(std::string("The ") + what + " must be " + std::to_string(low) + " … " +
                            std::to_string(high) + "; it is " + std::to_string(n) + ".");
}

}  // namespace velt
