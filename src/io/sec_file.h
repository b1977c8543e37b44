#pragma once
// The section model file (".sec"): geometry, rebars, material table, load
// combinations, and the grades and mesh size the analysis uses, as
// comma-separated records between START/END marker lines.

#include <string>
#include <string_view>
#include <vector>

#include "model/section_model.h"

namespace velt {

// 0-based positions of the last line equal to the start marker and of the
// last line equal to the end marker; -1 where a marker does not occur.
// Equality is exact over the whole line.
struct SectionMarkers {
    int RS = -1;
    int RE = -1;
};
SectionMarkers GET_PARA(const std::vector<std::string>& DATA, std::string_view RSTR, std::string_view ESTR);

// The block of what the analysis depends on beyond geometry and materials:
// "CONCGRADE,i,NAME", "STEELGRADE,i,NAME", "REBARGRADE,i,NAME" (1-based
// grades of MESH_GRADES, the name for a reader of the file) and
// "MESHSIZE,h" (MESH_SIZE, mm). Written last; a reader that does not know the
// block reads nothing between markers it does not look for, and a file
// without it leaves the grades and mesh size as they were.
inline constexpr const char* ANALYSIS_SETTING_START = "ANALYSIS SETTING START";
inline constexpr const char* ANALYSIS_SETTING_END = "ANALYSIS SETTING END";

// The reports' title block: "PROJECT,text", "PREPARED BY,text",
// "CHECKED BY,text", "REVIEWED BY,text", "DATE,text", each optional, the text
// everything after the first comma (commas kept). Written only when a field
// is filled, after the analysis setting block.
inline constexpr const char* REPORT_TITLE_START = "REPORT TITLE START";
inline constexpr const char* REPORT_TITLE_END = "REPORT TITLE END";

// The whole file as lines (without line ends).
std::vector<std::string> SAVE_VELT_SEC_DATA(const SectionModel& model);

// Reads the model from the file's lines, then recomputes the derived polygon
// values for a view of W × H pixels. Sections the file does not contain keep
// what the model had. A grade value that is the model's own to the five
// decimals the file keeps stays at the model's full value. In the analysis
// setting block each record is optional, a grade must lie in its table and
// the mesh size above 0; lines of other keywords are skipped. Every section has its count line once, and every index
// the count announces appears exactly once (a polygon's spare element may be
// left out); bar diameters and material values keep the rules of
// material_rules.h. All or nothing: on any error (a malformed line, an index
// outside its count, missing or given twice, a value no bar or grade can
// have, a truncated section, degenerate geometry) the model is unchanged and
// a FileError or GeometryError names the line, the field and the reason.
void LOAD_VELT_SEC_DATA(SectionModel& model, const std::vector<std::string>& DATA);

// The Open command without its dialog: the file replaces the section. The
// geometry, the load combinations, the report title, the mesh and the
// selection are emptied,
// then the file is loaded as above and the view fitted; the material table
// (when the file has none) and the settings the file does not hold stay. All
// or nothing; errors carry the path.
void openSectionFile(SectionModel& model, const std::string& path);

// The Save command without its dialog: writes the file at exactly this path.
void saveSectionFile(const SectionModel& model, const std::string& path);

}  // namespace velt
