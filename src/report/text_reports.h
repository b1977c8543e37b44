#pragma once
// Plain fixed-pitch text of the section and the analysis results: the curve
// texts the analysis windows show and export, the section data and summary
// blocks, and the point tables of the printed text report. Columns are made by
// left-padding every field to a fixed width; a wider field is never cut and
// pushes the rest of its line to the right.

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "mesh/mesh_fibers.h"
#include "model/section_model.h"

namespace velt {

using TextLines = std::vector<std::string>;

// The text preceded (PAD_LEFT) or followed (PAD_RIGHT) by blanks up to
// `width` characters; a longer text is returned unchanged.
std::string PAD_LEFT(int width, const std::string& text);
std::string PAD_RIGHT(int width, const std::string& text);

// What follows the "-" fields of a curve point that could not be computed.
inline constexpr const char* NOT_COMPUTED_NOTE = "  not computed";

// P-M curve as the window lists it: "P[kN],  M[kNm]," and one
// "P, M," line per point; a point that could not be computed shows "-" in
// its fields and says so. The same for every curve text below.
TextLines GEN_PM_CURVE_TEXT(const AnalysisResults& results);
// The P-M-M surface's curves: "PMM_CURVE_DATA", a header, then P, MX, MY of
// every point of the six curves.
TextLines GEN_PM_CURVE_TEXT(const PmmSurface& surface);
// Mx-My contour: MM_MX under "Mx[kNm]", MM_MY under "My[kNm]", no
// commas.
TextLines GEN_MM_CURVE_TEXT(const AnalysisResults& results);
// Moment-curvature curve: "M[kNm]," and "Phi[1/m]," columns, then the
// neutral axis's angle and the secant stiffness M/phi (kNm², "undefined" at
// zero curvature).
TextLines GEN_M_fai_CURVE_TEXT(const AnalysisResults& results);
// The curve's idealisation (MPHI_IDEAL) as a block of lines: first yield, the
// elasto-plastic line of equal area and the curvature ductility, with the
// rule it follows; where it was not computed, the reason and no number.
TextLines mphiIdealisationText(const MphiIdealisation& ideal);

// Section data block of the figure report: materials of the chosen grades
// (1-based indices as the main window's grade boxes give them), section
// properties, and the critical load combination when there is one, with the
// forces it was solved for where the minimums changed it.
TextLines GEN_SECTION_DATA_TEXT(const SectionModel& model, const MeshGrades& grades);

// Section summary of "Print Section Data": materials, mesh size (as typed),
// concrete outline, rebars and steel shapes.
TextLines GEN_SECTION_SUMMARY(const SectionModel& model, const MeshGrades& grades, const std::string& meshSizeText);

// Point tables of the printed text report: the P-M curve in two halves side by
// side with its angle in the heading, and the Mx-My contour with its axial
// force. Points that could not be computed show "-", and a line under the
// table counts them.
TextLines GEN_PM_analysis_result(const AnalysisResults& results, double ANG);
TextLines GEN_MM_analysis_result(const AnalysisResults& results, double AXIAL);

// The load-combination table: its header cells and the cells of row i
// (1 … NFORCE): number, name, then P, MX (under "Mx[kNm]"), MY (under
// "My[kNm]") and the load fraction, "%0.3F" each, and the forces solved for
// where the minimums changed the combination (empty otherwise); a
// combination the check could not solve shows FAILED_CHECK_CELL instead of a
// load fraction.
inline constexpr const char* FAILED_CHECK_CELL = "failed";
extern const std::vector<std::string> FORCE_TABLE_HEADER;
std::vector<std::string> forceTableRow(const SectionModel& model, int i);
// A combination's load fraction as the tables and reports show it:
// FAILED_CHECK_CELL where the check found none.
std::string loadFractionText(const TFORCE& f);

// The lines of the load-combination report: a rule of 60 dashes, the
// heading "COMB        P(kN)       Mx(kNm)     My(kNm)     LoadFraction", the
// rule, then per combination its name (COMB_NAME; "COMB_i" where it has
// none, never cut), P, MX, MY and the load fraction
// (FAILED_CHECK_CELL for a combination the check could not solve), each
// right-padded to 12 characters; a combination the minimums changed is
// followed by a line "  solved" with the forces solved for.
TextLines GEN_LOAD_REPORT_TEXT(const SectionModel& model);
// The same with, under each combination whose service checks `results` hold
// (serviceOfCheck), a line "  service" with the stress ratios of concrete,
// steel and bars and whether it cracked at its own load, or "beyond
// capacity" with its own load fraction, one figure under each column; and
// the limits they used at the end.
TextLines GEN_LOAD_REPORT_TEXT(const SectionModel& model, const AnalysisResults& results);
// Its two parts: the rows with their service lines, and the note on the
// limits those lines used (empty when no combination has one). The printed
// page sets the note apart, under the grid its columns would cross.
TextLines loadReportRows(const SectionModel& model, const AnalysisResults& results);
TextLines loadReportServiceNote(const SectionModel& model, const AnalysisResults& results);

// The service checks at combination i's own load that the last check left
// in `results`, where they belong to the section as it is now (its fibers
// and this combination's forces); null otherwise.
const CombinationService* serviceOfCheck(const SectionModel& model, const AnalysisResults& results, int i);

// The critical combination's boxes of the analysis and load windows, or
// nothing when there is no critical combination (CRIT_COMB 0 or not naming a
// loaded combination).
struct CriticalCombinationText {
    std::string number;  // "%D"
    std::string name;  // "%s"
    std::string loadFraction;  // "%0.3f"
    std::string P;  // "%0.3f", with the file's sign
    std::string MX;  // "%0.3f", shown beside "Moment Mx[kNm]"
    std::string MY;  // "%0.3f", shown beside "Moment My[kNm]"
    std::string solved;  // the forces solved for where the minimums changed them, else empty
};
std::optional<CriticalCombinationText> criticalCombinationText(const SectionModel& model);

}  // namespace velt
