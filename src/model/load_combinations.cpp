/*
 * Counts the load combinations in FORCES whose SOLVED_WITH_MINIMUMS flag is set.
 */
#include "model/load_combinations.h"

namespace velt {

int solvedWithMinimumsCount(const SectionModel& model)
{
    int n = 0;
    for (const TFORCE& f : model.FORCES)
        n += f.SOLVED_WITH_MINIMUMS ? 1 : 0;
    return n;
}

}  // namespace velt
