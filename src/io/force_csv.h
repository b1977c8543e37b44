#pragma once
// The load-combination CSV file: read by its header's columns and units,
// written with the check's results.

#include <string>
#include <vector>

#include "io/load_file_columns.h"
#include "model/load_combinations.h"
#include "model/section_model.h"

namespace velt {

// Header line of an exported force file: the table's columns, the reason of
// a combination the check could not solve in a column of its own, and the
// forces solved for where the minimums changed a combination.
inline constexpr const char* FORCE_CSV_HEADER = "No,LoadComb,P,Mx,My,Load_Fraction,Failure,Solved_With_Minimums,";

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

// The forces a combination solved for, "%0.3F" each and separated by
// `separator` (P with the combination's sign); empty where the minimums did
// not change it.
std::string solvedForcesText(const TFORCE& f, const char* separator = ";");
}  // namespace velt
