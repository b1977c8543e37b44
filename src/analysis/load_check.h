#pragma once
// Load combinations: the force CSV file, and "Check Member", which finds the
// load fraction of every combination and the critical one.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/feedback.h"
#include "analysis/solver_state.h"
#include "io/load_file_columns.h"
#include "model/section_model.h"

namespace velt {

// Header line of an exported force file: the table's columns, the reason of
// a combination the check could not solve in a column of its own, and the
// forces solved for where the minimums changed a combination.
inline constexpr const char* FORCE_CSV_HEADER = "No,LoadComb,P,Mx,My,Load_Fraction,Failure,Solved_With_Minimums,";

// Load fraction kept for a combination whose solve failed; what shows it is
// its CHECK_ERROR, never this number.
inline constexpr double FAILED_LOAD_FRACTION = 999;

// Whether the last check failed for the combination.
inline bool checkFailed(const TFORCE& f) { return !f.CHECK_ERROR.empty(); }

// How a load file was read: its columns and units, and what the import has
// to say about it (first how it was read, then any doubt about the values).
struct LoadFileRead {
    LoadFileColumns columns;
    std::vector<std::string> notes;
    bool noHeader() const { return columns.header == LoadFileColumns::Header::None; }
};

// Reads combinations from the lines of a force file into kN and kNm with a
// load fraction of 0. The first line is a header (load_file_columns.h says
// how it is read) unless it is a combination itself (five fields or more
// whose P, Mx and My are numbers): then the file is read by position from
// line 1. By position the fields are the number (ignored), the name, P in N,
// MX and MY in N·mm. Where the values were read in N without the header
// saying so and every force is below 100 N and every moment below 100 N·mm,
// the notes say that they look like kN. Blank lines are skipped. All or
// nothing: a line with too few fields, a force field that is not a number or
// a header the columns cannot be read from throws FileError naming the line,
// and the model keeps its combinations. A successful import clears CRIT_COMB,
// as the results of an earlier check describe other combinations.
LoadFileRead LOAD_FORCE_CSV_FILE(SectionModel& model, const std::vector<std::string>& lines);

// The export: the header, then "i,COMB_NAME,P,MX,MY,LOAD_FRACTION,,," with
// the values in kN and kNm, "%0.3F" each; a combination whose check failed
// has an empty load fraction and its reason in the Failure field:
// "i,COMB_NAME,P,MX,MY,,reason,,"; a combination the minimums changed has
// the forces solved for in the last field as "P;MX;MY" (solvedForcesText).
// Commas in names and reasons become ';'.
std::vector<std::string> SAVE_FORCE_CSV_FILE(const SectionModel& model);

// The Import and Export commands without their dialogs. Errors name the path.
// The import returns what LOAD_FORCE_CSV_FILE returns.
LoadFileRead importForceCsvFile(SectionModel& model, const std::string& path);
void exportForceCsvFile(const SectionModel& model, const std::string& path);

// Minimums of the check (kN, kNm), "P_min", "Min Mx" and "Min My": an
// axial force or moment smaller than its minimum is solved at the minimum
// (effectiveLoad). None by default: the forces solved are the forces given.
struct CheckMinimums {
    double K_P = 0;
    double K_MX = 0;
    double K_MY = 0;
};

// The forces a combination solved for, "%0.3F" each and separated by
// `separator` (P with the combination's sign); empty where the minimums did
// not change it.
std::string solvedForcesText(const TFORCE& f, const char* separator = ";");
// The combinations the last check solved with the minimums.
int solvedWithMinimumsCount(const SectionModel& model);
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
// file counts compression negative, the solver positive) and the minimums,
// stores each load fraction and, where the minimums changed the forces, the
// forces solved for (SOLVED_WITH_MINIMUMS and SOLVED_P, SOLVED_MX,
// SOLVED_MY), and sets CRIT_COMB to the combination with the smallest load
// fraction (the last among equals). A solve that fails, or that finds no
// limit state, does not stop the check: its combination gets the load
// fraction 999 and its CHECK_ERROR, is returned among the failures with the
// reason, and is never the critical one (CRIT_COMB is 0 when every
// combination failed). `feedback` (optional) hears the percentage of combinations done after each and 0 at the end, and can
// cancel the check, which then changes nothing. Writes the fiber state of the
// solve of the last combination back into the model.
//
// Throws AnalysisError, with nothing changed, when there are no combinations.
CheckResult checkMember(SectionModel& model, SolverState& state, const CheckMinimums& minimums,
                        const AnalysisFeedback* feedback = nullptr);

}  // namespace velt
