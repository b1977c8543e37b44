#pragma once
// "Check Member": the load fraction of every combination and the critical
// one. The force CSV file is io/force_csv.h.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/feedback.h"
#include "analysis/solver_state.h"
#include "model/load_combinations.h"
#include "model/section_model.h"

namespace velt {

// Minimums of the check (kN, kNm), "P_min", "Min Mx" and "Min My": an
// axial force or moment smaller than its minimum is solved at the minimum
// (effectiveLoad). None by default: the forces solved are the forces given.
struct CheckMinimums {
    double K_P = 0;
    double K_MX = 0;
    double K_MY = 0;
};

// Reads the three minimums from their texts; throws ConversionError for one
// that is not a number.
CheckMinimums checkMinimums(std::string_view pMinText, std::string_view mxMinText, std::string_view myMinText);

struct CheckFailure {
    int index = 0;  // the combination
    std::string reason;  // what stopped its solve
};

struct CheckResult {
    std::vector<CheckFailure> failures;
    // The plane of strain of each combination's state (1 … NFORCE; element 0
    // unused; zero for a failed combination).
    std::vector<Vec3> planes;
    SolveCounts counts;  // the solves of this check
    // "case Error:" + number, one per failed combination, for the message the
    // window shows once after the check.
    std::vector<std::string> messages() const;
};

// Check Member: solves every combination with its axial force negated (the
// file counts compression negative, the solver positive) and the minimums,
// stores each load fraction and, where the minimums changed the forces, the
// forces solved for (SOLVED_WITH_MINIMUMS and SOLVED_P, SOLVED_MX,
// SOLVED_MY), and sets CRIT_COMB to the combination with the smallest load
// fraction (the last among equals). A solve that fails, or that finds no
// limit state, does not stop the check: its combination gets the load
// fraction 999 and its CHECK_ERROR, is returned among the failures with the
// reason, and is never the critical one (CRIT_COMB is 0 when every
// combination failed). `feedback` (optional) hears the percentage of combinations done after each and 0 at the end, and
// can cancel the check, which then changes nothing. Writes the fiber state of the solve of the last combination back
// into the model.
//
// Throws AnalysisError, with nothing changed, when there are no combinations.
CheckResult checkMember(SectionModel& model, SolverState& state, const CheckMinimums& minimums,
                        const AnalysisFeedback* feedback = nullptr);

}  // namespace velt
