#pragma once
// Load combinations: the force CSV file, and "Check Member", which finds the
// load fraction of every combination and the critical one.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/feedback.h"
#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

// Header line of an exported force file: the table's columns, and the
// reason of a combination the check could not solve in a column of its own.
inline constexpr const char* FORCE_CSV_HEADER = "No,LoadComb,P,Mx,My,Load_Fraction,Failure,";

// Load fraction kept for a combination whose solve failed; what shows it is
// its CHECK_ERROR, never this number.
inline constexpr double FAILED_LOAD_FRACTION = 999;

// Whether the last check failed for the combination.
inline bool checkFailed(const TFORCE& f) { return !f.CHECK_ERROR.empty(); }

// Reads combinations from the lines of a force file: the number (ignored),
// the name, P in N, MX and MY in N·mm, stored in kN and kNm with a load
// fraction of 0. The first line is a header and is skipped, unless it is a
// combination itself (five fields or more whose P, Mx and My are numbers):
// then it is read as one, and the function returns true so that the caller
// can say so. Blank lines are skipped; fields past the sixth are not read.
// All or nothing: a line with fewer than five fields or a field 3 … 5 that is
// not a number throws FileError naming the line, and the model keeps its
// combinations. A successful import clears CRIT_COMB, as the results of an
// earlier check describe other combinations.
bool LOAD_FORCE_CSV_FILE(SectionModel& model, const std::vector<std::string>& lines);

// The export: the header, then "i,COMB_NAME,P,MX,MY,LOAD_FRACTION,," with
// the values in kN and kNm, "%0.3F" each; a combination whose check failed
// has an empty load fraction and its reason in the last field:
// "i,COMB_NAME,P,MX,MY,,reason,". Commas in names and reasons become ';'.
std::vector<std::string> SAVE_FORCE_CSV_FILE(const SectionModel& model);

// The Import and Export commands without their dialogs. Errors name the path.
// The import returns what LOAD_FORCE_CSV_FILE returns.
bool importForceCsvFile(SectionModel& model, const std::string& path);
void exportForceCsvFile(const SectionModel& model, const std::string& path);

// Solver minimums of the check (kN, kNm), "P_min", "Min Mxx" and "Min Myy".
struct CheckMinimums {
    double K_P = 1000;
    double K_MX = 1000;
    double K_MY = 1000;
};
// Reads the three minimums from their texts; throws ConversionError for one
// that is not a number.
CheckMinimums checkMinimums(std::string_view pMinText, std::string_view mxMinText, std::string_view myMinText);

struct CheckFailure {
    int index = 0;       // the combination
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
// file counts compression negative, the solver positive), stores each load
// fraction and sets CRIT_COMB to the combination with the smallest one (the
// last among equals). A solve that fails, or that finds no limit state, does
// not stop the check: its combination gets the load fraction 999 and its
// CHECK_ERROR, is returned among the failures with the reason, and is never
// the critical one (CRIT_COMB is 0 when every combination failed). `feedback` (optional) hears
// the percentage of combinations done after each and 0 at the end, and can
// cancel the check, which then changes nothing. Writes the fiber state of the
// solve of the last combination back into the model.
//
// Throws AnalysisError, with nothing changed, when there are no combinations.
CheckResult checkMember(SectionModel& model, SolverState& state, const CheckMinimums& minimums,
                        const AnalysisFeedback* feedback = nullptr);

}  // namespace velt
