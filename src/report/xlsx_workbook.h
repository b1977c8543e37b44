#pragma once
// Spreadsheet workbooks (.xlsx) of the data tables, written without a
// spreadsheet program: one worksheet per table, numbers stored as numbers and
// shown with the decimals the table gives them, the heading row bold and
// frozen.

#include <string>
#include <vector>

#include "report/data_tables.h"

namespace velt {

struct WorkbookSheet {
    std::string name;  // at most 31 characters, none of []:*?/\ .
    DataTable table;
};

// Writes the sheets, in order from the left, into a new workbook at `path`,
// placed as writeFile places a file ("-" is standard output). Throws
// FileError naming the path and the reason.
void writeWorkbook(const std::string& path, const std::vector<WorkbookSheet>& sheets);

}  // namespace velt
