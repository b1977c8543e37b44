/*
 * Turns the section model and the analysis results into lines of fixed-width text for the reports,
 * the curve listings and the load table. The generators take both as const; cells are padded to a
 * column width, and a point flagged as failed shows dashes in place of numbers. The load report is
 * built in two layers: the plain text comes from the model alone, then loadReportRows() walks
 * those lines and puts service rows between them where serviceOfCheck() finds a matching result.
 * Page layout and the second layer rely on heading lengths and row order, so these are part of
 * what the generators promise.
 */
#include "report/text_reports.h"

#include "analysis/fiber_section.h"

#include "analysis/load_check.h"
#include "analysis/mphi_curve.h"
#include "io/force_csv.h"
#include "model/mesh_source.h"
#include "model/number_text.h"

namespace velt {

// Text as long as the width or longer comes back whole, so an overlong number shifts the rest of
// its row instead of losing digits. The length is counted in bytes: "P[kN]," has 6 and gets 6
// blanks in a column of 12.
std::string PAD_LEFT(int width, const std::string& text)
{
    const int pad = width - static_cast<int>(text.size());
    return pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') + text : text;
}

std::string PAD_RIGHT(int width, const std::string& text)
{
    const int pad = width - static_cast<int>(text.size());
    return pad > 0 ? text + std::string(static_cast<std::size_t>(pad), ' ') : text;
}

namespace {

std::string fixed3(double v) { return Format("%0.3F", {v}); }
// The comma belongs to the text before it is padded, so the column stays 12 wide: 12.5 becomes
// "12.500," with five blanks before it.
std::string fixed3c(double v) { return Format("%0.3F,", {v}); }

// Rule lengths follow the rows they frame: a P-M row is two halves of 5 + 12 + 12 with 4 blanks
// between, 62 in all, and a Mx-My row is 5 + 12 + 12 = 29. A column width and its rule change
// together.
const std::string kRule30(30, '-');
const std::string kRule36(36, '-');
const std::string kRule62(62, '-');
const std::string kRule29(29, '-');

// A point the solver could not compute has no numbers to show: its fields
// read "-" and the line says why.
std::string notComputed(int fields, int width, const std::string& separator)
{
    // The separator sits inside the padded width, so the dashes line up with the numbers of other
    // rows: two fields of 12 with a comma are ten blanks and "-,", twice.
    std::string line;
    for (int i = 0; i < fields; ++i)
        line += PAD_LEFT(width, "-" + separator);
    return line + NOT_COMPUTED_NOTE;
}

std::string notComputedCount(int failed)
{
    return std::to_string(failed) + (failed == 1 ? " point" : " points") +
           " could not be computed (marked -): the solver found no limit state there.";
}

// The grade a grade box names, or nothing when the table is shorter (a
// section file with fewer grades was opened after the box was set).
const TMAT* grade(const Counted<TMAT>& table, int index)
{
    // Grade numbers start at 1, so a box value of 0 or less gives null as well. The pointer leads
    // into the table and must not be kept across a change to it.
    return index >= 1 && index <= table.count() ? &table[index] : nullptr;
}

// A material value, or "-" for a grade that is not in the table.
std::string matValue(const TMAT* m, const char* pattern, double TMAT::*field)
{
    // The member pointer picks the field, so concrete and steel properties share one null test.
    return m ? Format(pattern, {m->*field}) : std::string("-");
}

std::string matName(const TMAT* m) { return m ? m->NAME : std::string("-"); }

void appendVertices(TextLines& out, const TPOLYSHAPE& poly)
{
    // Both NPOINT and the size of PT bound the loop: with NPOINT at 5 and four stored points, rows
    // 0 to 3 are written. Vertices are numbered from 0, while the bars in the summary start at 1.
    for (int i = 0; i < poly.NPOINT && static_cast<std::size_t>(i) < poly.PT.size(); ++i) {
        const TPOS& p = poly.PT[static_cast<std::size_t>(i)];
        out.push_back(PAD_LEFT(5, Format("%D", {i})) + PAD_LEFT(12, fixed3(p.X)) + PAD_LEFT(12, fixed3(p.Y)));
    }
}

}  // namespace

TextLines GEN_PM_CURVE_TEXT(const AnalysisResults& r)
{
    TextLines out;
    // The points sit at indices 1 to n, so slot 0 is not printed; the reservation is n rows plus
    // the heading.
    const int n = r.pmPointCount();
    out.reserve(static_cast<std::size_t>(n) + 1);
    out.push_back(PAD_LEFT(12, "P[kN],") + PAD_LEFT(12, "M[kNm],"));
    for (int i = 1; i <= n; ++i)
        out.push_back(AnalysisResults::pointOk(r.PM_OK, i)
                          ? PAD_LEFT(12, fixed3c(r.PM_P[i])) + PAD_LEFT(12, fixed3c(r.PM_M[i]))
                          : notComputed(2, 12, ","));
    return out;
}

// Writes up to six curves one below the other with no line between them, so a reader has to split
// them by the point count: with 42 points a curve, the second starts at the 43rd data row. A curve
// that has no entry in PMM_OK is printed as computed.
TextLines GEN_PM_CURVE_TEXT(const PmmSurface& s)
{
    TextLines out;
    out.push_back("PMM_CURVE_DATA");
    out.push_back(PAD_LEFT(12, "P[kN],") + PAD_LEFT(12, "Mx[kNm],") + PAD_LEFT(12, "My[kNm],"));
    const int points = s.pointCount();
    for (std::size_t c = 0; c < s.PMM_P.size() && c < 6; ++c)
        for (int j = 1; j <= points; ++j)
            out.push_back(c >= s.PMM_OK.size() || AnalysisResults::pointOk(s.PMM_OK[c], j)
                              ? PAD_LEFT(12, fixed3c(s.PMM_P[c][j])) + PAD_LEFT(12, fixed3c(s.PMM_MX[c][j])) +
                                    PAD_LEFT(12, fixed3c(s.PMM_MY[c][j]))
                              : notComputed(3, 12, ","));
    return out;
}

// Points run from 0 to the last index inclusive, and the columns carry no commas, unlike the P-M
// listings.
TextLines GEN_MM_CURVE_TEXT(const AnalysisResults& r)
{
    TextLines out;
    out.push_back(PAD_LEFT(12, "Mx[kNm]") + PAD_LEFT(12, "My[kNm]"));
    for (int i = 0; i <= r.mmLastIndex(); ++i)
        out.push_back(AnalysisResults::pointOk(r.MM_OK, i)
                          ? PAD_LEFT(12, fixed3(r.MM_MX[i])) + PAD_LEFT(12, fixed3(r.MM_MY[i]))
                          : notComputed(2, 12, ""));
    if (!r.MM_ENCLOSES) {
        // The rows above are the far crossings; the near ones close the
        // contour, listed with their point's number.
        out.push_back("The contour does not enclose the moment origin at this axial force:");
        out.push_back("directions that miss it are not computed; those that meet it twice");
        out.push_back("cross it nearer the origin at:");
        out.push_back(PAD_LEFT(5, "Point") + PAD_LEFT(12, "Mx[kNm]") + PAD_LEFT(12, "My[kNm]"));
        // The number printed is the zero-based index of the row in the table above, which pairs a
        // near crossing with the far one in the same direction.
        for (int i = 0; i <= r.mmLastIndex(); ++i)
            if (AnalysisResults::flagSet(r.MM_NEAR_OK, i))
                out.push_back(PAD_LEFT(5, std::to_string(i)) +
                              PAD_LEFT(12, fixed3(r.MM_NEAR_MX[static_cast<std::size_t>(i)])) +
                              PAD_LEFT(12, fixed3(r.MM_NEAR_MY[static_cast<std::size_t>(i)])));
    }
    return out;
}

TextLines GEN_M_fai_CURVE_TEXT(const AnalysisResults& r)
{
    TextLines out;
    // The neutral axis's angle follows the two columns the curve always had:
    // a section unsymmetric about the bending axis turns it.
    // The secant stiffness M/phi (kNm²) follows; at zero curvature it has no
    // value and says so.
    out.push_back(PAD_LEFT(12, "M[kNm],") + PAD_LEFT(14, "Phi[1/m],") + PAD_LEFT(12, "NA[deg],") +
                  PAD_LEFT(14, "EI[kNm2],"));
    // A list of angles shorter than the curve reads as 0 beyond its end, so the row still prints
    // with all four columns.
    auto na = [&](int i) {
        return i < static_cast<int>(r.MPHI_NA.size()) ? r.MPHI_NA[static_cast<std::size_t>(i)] : 0.0;
    };
    auto ei = [&](int i) {
        const std::optional<double> v = mphiSecantStiffness(r, i);
        return PAD_LEFT(14, v ? Format("%0.5E,", {*v}) : std::string("undefined,"));
    };
    // The dashes are written out here because the columns are 12, 14, 12 and 14 wide, and
    // notComputed() pads its fields to a single width.
    for (int i = 0; i <= r.mphiLastIndex(); ++i)
        out.push_back(AnalysisResults::pointOk(r.MPHI_OK, i)
                          ? PAD_LEFT(12, fixed3c(r.MPHI_M[i])) + PAD_LEFT(14, Format("%0.5E,", {r.MPHI_PHI[i]})) +
                                PAD_LEFT(12, Format("%0.2F,", {na(i)})) + ei(i)
                          : PAD_LEFT(12, "-,") + PAD_LEFT(14, "-,") + PAD_LEFT(12, "-,") + PAD_LEFT(14, "-,") +
                                NOT_COMPUTED_NOTE);
    return out;
}

TextLines mphiIdealisationText(const MphiIdealisation& d)
{
    TextLines out = {"Idealised M-Phi (elasto-plastic, equal areas):"};
    // Without a valid idealisation only the reason is read; the figures in d are not looked at.
    if (!d.valid) {
        out.push_back("  not computed: " + d.reason);
        return out;
    }
    // The labels passed in have equal lengths ("Mn  =" like "M'y ="), which keeps the three rows
    // aligned.
    auto line = [](const char* m, double M, const char* phi, double Phi) {
        return std::string("  ") + m + PAD_LEFT(12, fixed3(M)) + " kNm   " + phi + " " + Format("%0.6E", {Phi}) +
               " 1/m";
    };
    out.push_back(std::string("  First yield: ") + (d.yieldBar ? "bar" : "steel") + " fiber " +
                  std::to_string(d.yieldFiber) + (d.yieldTension ? " in tension" : " in compression") +
                  Format(", largest control strain %0.6f", {d.yieldControlStrain}));
    out.push_back(line("M'y =", d.firstYieldM, "phi'y =", d.firstYieldPhi));
    out.push_back(line("Mn  =", d.Mn, "phi_y =", d.phiY));
    out.push_back(line("Mu  =", d.Mu, "phi_u =", d.phiU));
    out.push_back(Format("  Curvature ductility phi_u/phi_y = %0.2F", {d.ductility}));
    // By this rule M'y = 80, phi'y = 0.004 and Mn = 100 give phi_y = 0.004 * 100 / 80 = 0.005;
    // with phi_u = 0.02 the ductility line above reads 4.00.
    out.push_back("  Rule: from the origin through first yield up to Mn at phi_y = phi'y*Mn/M'y, then level at");
    out.push_back("  Mn to the last step (phi_u); Mn makes the area under this line equal to that under the curve.");
    return out;
}

// The strain the analyses hold at the limit, and whether it is the grade's.
std::string limitStrainLine(const SectionModel& model, const TMAT* conc)
{
    const LimitStrainSetting& l = model.LIMIT_STRAIN_SETTING;
    // A limit set by value is shown bare, without the suffix and without a look at the fibers or
    // the grade.
    if (!l.fromGrade)
        return Format("%0.5f", {l.value});
    // Once the model has fibers, limitStrainOf() decides, ahead of the grade named in the box.
    // Before that the grade's own EPS_CU is used if it is positive, and failing that the default,
    // so a number is shown even when the grade is not in the table.
    const double eps = model.NFIB() > 0           ? limitStrainOf(model)
                       : conc && conc->EPS_CU > 0 ? conc->EPS_CU
                                                  : DEFAULT_LIMIT_STRAIN;
    return Format("%0.5f", {eps}) + " (eps_cu)";
}

namespace {

// "Critical LoadComb   3 ULS1": the number and, where it fits the figure
// report's box (30 characters), the name.
std::string criticalLine(int index, const std::string& name)
{
    // With a one-digit number this line is 21 characters long, which leaves room for a blank and a
    // name of 8; a name of 9 is left out whole, not cut.
    std::string line = Format("Critical LoadComb   %d", {index});
    if (!name.empty() && line.size() + 1 + name.size() <= 30)
        line += " " + name;
    return line;
}

}  // namespace

// Labels fill 20 characters so that the values start in one column. The text has 28 lines without
// a critical combination, 36 with one and 40 when minimums were applied. figureReportDataText()
// depends on that count: 28 lines keep the 140 pixel step, while 36 close up to 4792 / 36 = 133
// and 40 to 119.
TextLines GEN_SECTION_DATA_TEXT(const SectionModel& model, const MeshGrades& grades)
{
    const TMAT* conc = grade(model.CONC_MAT, grades.concrete);
    const TMAT* rebar = grade(model.STEEL_MAT, grades.rebar);
    const TMAT* steel = grade(model.STEEL_MAT, grades.steel);
    TextLines out = {
        "Material Properties",
        kRule30,
        "Concrete            " + matName(conc),
        "Elastic Mod. (MPa)  " + matValue(conc, "%0.0f", &TMAT::EC),
        "Strength fc (MPa)   " + matValue(conc, "%0.3f", &TMAT::FC),
        "Strain eps_0        " + matValue(conc, "%0.5f", &TMAT::EPS_0),
        "Strain eps_cu       " + matValue(conc, "%0.5f", &TMAT::EPS_CU),
        "Limit strain        " + limitStrainLine(model, conc),
        "",
        "Rebar material      " + matName(rebar),
        "Elastic Mod. (MPa)  " + matValue(rebar, "%0.2f", &TMAT::ES),
        "Yield fy (MPa)      " + matValue(rebar, "%0.0f", &TMAT::FY),
        "",
        "Steel material      " + matName(steel),
        "Elastic Mod. (MPa)  " + matValue(steel, "%0.2f", &TMAT::ES),
        "Yield fy (MPa)      " + matValue(steel, "%0.0f", &TMAT::FY),
        "",
        "Section Properties",
        kRule30,
        Format("Conc Sec Points     %d", {model.CONC_POLY.NPOINT}),
        Format("Num of Steel Sec    %d", {model.NSTEELPOLY()}),
        Format("Number of Rebars    %d", {model.NBAR()}),
        // The areas are mm²; the labels say so.
        Format("Section Area(mm2)   %0.0f", {model.SECTION_AREA}),
        Format("Rebar Area(mm2)     %0.0f", {model.REBAR_AREA}),
        Format("Steel Area(mm2)     %0.0f", {model.STEEL_AREA}),
        Format("Rebar Ratio         %0.3f", {model.REBAR_RATIO}),
        Format("Steel Ratio         %0.3f", {model.STEEL_RATIO}),
        "",
    };
    // The range test keeps FORCES from being indexed with a number that names no combination; the
    // whole block is then left out.
    if (model.CRIT_COMB >= 1 && model.CRIT_COMB <= model.NFORCE()) {
        const TFORCE& c = model.FORCES[model.CRIT_COMB];
        const TextLines load = {
            "Loading Checking",
            kRule30,
            criticalLine(model.CRIT_COMB, c.COMB_NAME),
            Format("Axial Force P (kN)  %0.0f", {c.P}),
            Format("Moment Mx (kNm)     %0.3f", {c.MX}),
            Format("Moment My (kNm)     %0.3f", {c.MY}),
            Format("Load Fraction       %0.3f", {c.LOAD_FRACTION}),
        };
        out.insert(out.end(), load.begin(), load.end());
        // The load fraction belongs to the forces the minimums made of it.
        if (c.SOLVED_WITH_MINIMUMS)
            out.insert(out.end(), {"Solved with the minimums:", Format("  Axial force (kN)  %0.0f", {c.SOLVED_P}),
                                   Format("  Moment Mx (kNm)   %0.3f", {c.SOLVED_MX}),
                                   Format("  Moment My (kNm)   %0.3f", {c.SOLVED_MY})});
        out.emplace_back();
    }
    return out;
}

// Each section closes with a rule and the next opens with one, so two rules stand between them.
// sectionDataPages() starts at element 1, so the opening rule has to stay the first line or a line
// of content is lost in print.
TextLines GEN_SECTION_SUMMARY(const SectionModel& model, const MeshGrades& grades, const std::string& meshSizeText)
{
    const TMAT* conc = grade(model.CONC_MAT, grades.concrete);
    const TMAT* rebar = grade(model.STEEL_MAT, grades.rebar);
    const TMAT* steel = grade(model.STEEL_MAT, grades.steel);
    const std::string& R = kRule36;
    const std::string pointHeader = "   NO           X           Y";
    TextLines out = {
        R,
        "(1). Material Properties",
        R,
        "  Concrete     " + PAD_LEFT(8, matName(conc)),
        "  Rebar        " + PAD_LEFT(8, matName(rebar)),
        "  Steel        " + PAD_LEFT(8, matName(steel)),
        "  MeshSize     " + PAD_LEFT(8, meshSizeText),
        R,
        R,
        PAD_RIGHT(36, "(2). Concrete Section"),
        R,
        pointHeader,
    };
    appendVertices(out, model.CONC_POLY);
    out.insert(out.end(), {R, R, PAD_RIGHT(36, "(3). Rebar Information"), R, pointHeader + "     dB"});
    // The row's 5 + 12 + 12 + 7 characters fill the 36 of the rule; the diameter heading added to
    // pointHeader supplies the last 7.
    for (int i = 1; i <= model.NBAR(); ++i) {
        const TBAR& b = model.BARS[i];
        out.push_back(PAD_LEFT(5, Format("%D", {i})) + PAD_LEFT(12, fixed3(b.X)) + PAD_LEFT(12, fixed3(b.Y)) +
                      PAD_LEFT(7, Format("%0.1F", {b.DB})));
    }
    out.push_back(R);
    // Each steel shape gets its own heading under the same number (4); with no shapes the summary
    // ends at the rule after the bars.
    for (int j = 1; j <= model.NSTEELPOLY(); ++j) {
        out.insert(out.end(), {R, PAD_RIGHT(36, "(4). Stru Steel Section"), R, pointHeader});
        appendVertices(out, model.STEEL_POLY[j]);
        out.push_back(R);
    }
    return out;
}

// Prints the points in two halves side by side to save height. The first five lines are the
// heading that pmmTextBlocks() counts as 5 and blockPieces() repeats on later pieces, so a heading
// line added here needs that count changed too.
TextLines GEN_PM_analysis_result(const AnalysisResults& r, double ANG)
{
    TextLines out = {
        "P-M Curve:", Format("P-M Angle = %0.1f", {ANG}),
        kRule62,      "  Num       P[kN]      M[kNm]      Num       P[kN]      M[kNm]",
        kRule62,
    };
    // With N = 20 there are 42 points and half is 21: the first row pairs points 1 and 22, the
    // last one 21 and 42.
    const int half = r.pmPointCount() / 2;  // N + 1
    // A failed point takes the same 24 characters as a computed one, so the right half stays in
    // its columns.
    auto point = [&](int i) {
        return AnalysisResults::pointOk(r.PM_OK, i) ? PAD_LEFT(12, fixed3(r.PM_P[i])) + PAD_LEFT(12, fixed3(r.PM_M[i]))
                                                    : PAD_LEFT(12, "-") + PAD_LEFT(12, "-");
    };
    for (int i = 1; i <= half; ++i) {
        const int k = half + i;
        out.push_back(PAD_LEFT(5, Format("%D", {i})) + point(i) + "    " + PAD_LEFT(5, Format("%D", {k})) + point(k));
    }
    out.push_back(kRule62);
    // This line is longer than the table's 62 characters, so the paged report wraps it onto a
    // second line.
    if (const int failed = AnalysisResults::failedPoints(r.PM_OK); failed > 0)
        out.push_back(notComputedCount(failed));
    return out;
}

// A single column of points numbered from 0, not two halves from 1 as in the P-M table. Its five
// heading lines are likewise counted in pmmTextBlocks().
TextLines GEN_MM_analysis_result(const AnalysisResults& r, double AXIAL)
{
    TextLines out = {
        "Mx-My Curve:", Format("Axial Force = %0.1f", {AXIAL}), kRule29, "  Num     Mx[kNm]     My[kNm]", kRule29,
    };
    for (int i = 0; i <= r.mmLastIndex(); ++i)
        out.push_back(PAD_LEFT(5, Format("%D", {i})) +
                      (AnalysisResults::pointOk(r.MM_OK, i)
                           ? PAD_LEFT(12, fixed3(r.MM_MX[i])) + PAD_LEFT(12, fixed3(r.MM_MY[i]))
                           : PAD_LEFT(12, "-") + PAD_LEFT(12, "-")));
    out.push_back(kRule29);
    if (const int failed = AnalysisResults::failedPoints(r.MM_OK); failed > 0)
        out.push_back(notComputedCount(failed));
    return out;
}

// When the check left an error, the fixed cell text replaces the number, whatever LOAD_FRACTION
// holds. The load table and the printed report both go through here, so they agree on it.
std::string loadFractionText(const TFORCE& f)
{
    return f.CHECK_ERROR.empty() ? fixed3(f.LOAD_FRACTION) : std::string(FAILED_CHECK_CELL);
}

// The seven headings stand in the order in which forceTableRow() fills its cells; the two change
// together.
const std::vector<std::string> FORCE_TABLE_HEADER = {
    "No.", "LoadComb", "P[kN]", "Mx[kNm]", "My[kNm]", "LoadFraction", "Solved with minimums (P; Mx; My)"};

// The index goes straight into FORCES, so the caller keeps it within 1 to NFORCE().
std::vector<std::string> forceTableRow(const SectionModel& model, int i)
{
    const TFORCE& f = model.FORCES[i];
    return {Format("%D", {i}),        f.COMB_NAME, fixed3(f.P), fixed3(f.MX), fixed3(f.MY), loadFractionText(f),
            solvedForcesText(f, "; ")};
}

// loadReportRows() takes this text apart again by position: three heading lines, then one line per
// combination and a second one where SOLVED_WITH_MINIMUMS is set. A change to that pattern has to
// be made there as well.
TextLines GEN_LOAD_REPORT_TEXT(const SectionModel& model)
{
    const std::string rule(60, '-');
    TextLines out = {rule, "COMB        P(kN)       Mx(kNm)     My(kNm)     LoadFraction", rule};
    for (int i = 1; i <= model.NFORCE(); ++i) {
        const TFORCE& f = model.FORCES[i];
        // The combination's own name (as imported: "ULS1"); a number only
        // where it has none.
        const std::string name = f.COMB_NAME.empty() ? Format("COMB_%D", {i}) : f.COMB_NAME;
        out.push_back(PAD_RIGHT(12, name) + PAD_RIGHT(12, fixed3(f.P)) + PAD_RIGHT(12, fixed3(f.MX)) +
                      PAD_RIGHT(12, fixed3(f.MY)) + PAD_RIGHT(12, loadFractionText(f)));
        // The load fraction belongs to the forces the minimums made of it.
        if (f.SOLVED_WITH_MINIMUMS)
            out.push_back(PAD_RIGHT(12, "  solved") + PAD_RIGHT(12, fixed3(f.SOLVED_P)) +
                          PAD_RIGHT(12, fixed3(f.SOLVED_MX)) + PAD_RIGHT(12, fixed3(f.SOLVED_MY)) + "(minimums)");
    }
    return out;
}

// Hands out the service result of combination i only when the mesh source and the forces it was
// checked with equal the model's present ones; otherwise null, which callers take as nothing to
// show. The pointer leads into r and must not outlive a change to its CHECK_SERVICE.
const CombinationService* serviceOfCheck(const SectionModel& model, const AnalysisResults& r, int i)
{
    // Entries are indexed by combination number, so the arrays are one longer than the list: 5
    // combinations need 6 entries. Adding or removing a combination makes the sizes differ and
    // drops all service results at once.
    const auto n = static_cast<std::size_t>(model.NFORCE()) + 1;
    // The sizes are tested before anything is indexed below. A CRIT_SOURCE of 0 is refused by
    // itself, even if the model's source were 0 too.
    if (i < 1 || i > model.NFORCE() || r.CHECK_SERVICE.size() != n || r.CHECK_FORCE.size() != n || r.CRIT_SOURCE == 0 ||
        r.CRIT_SOURCE != meshSourceOf(model))
        return nullptr;
    const TFORCE& f = model.FORCES[i];
    const Vec3& checked = r.CHECK_FORCE[static_cast<std::size_t>(i)];
    // The comparison is exact and made per combination: changing MX from 100 to 100.5 drops this
    // result and leaves the others. The checked forces are stored from index 1 as P, Mx, My.
    if (checked[1] != f.P || checked[2] != f.MX || checked[3] != f.MY)
        return nullptr;
    return &r.CHECK_SERVICE[static_cast<std::size_t>(i)];
}

// Repeats the plain report and adds a service row after the combination it belongs to, so a
// combination with minimums and a service result takes three lines.
TextLines loadReportRows(const SectionModel& model, const AnalysisResults& results)
{
    const TextLines plain = GEN_LOAD_REPORT_TEXT(model);
    TextLines out(plain.begin(), plain.begin() + 3);
    // The read position in the plain text, past its three heading lines. It has to advance by the
    // same rule GEN_LOAD_REPORT_TEXT() writes by, or later service rows land under the wrong
    // combination.
    std::size_t next = 3;
    for (int i = 1; i <= model.NFORCE(); ++i) {
        out.push_back(plain[next++]);
        if (model.FORCES[i].SOLVED_WITH_MINIMUMS)
            out.push_back(plain[next++]);
        const CombinationService* s = serviceOfCheck(model, results, i);
        // The plain lines are already copied at this point, so skipping the service row keeps the
        // read position in step.
        if (!s)
            continue;
        // One figure under each column of the printed grid.
        auto row = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
            out.push_back(PAD_RIGHT(12, "  service") + PAD_RIGHT(12, a) + PAD_RIGHT(12, b) + PAD_RIGHT(12, c) + d);
        };
        // A check with fiber 0 has no stress to relate to a limit, so it shows a dash and ratio()
        // is not called.
        auto ratio = [](const char* kind, const StressCheck& c) {
            return std::string(kind) + " " + (c.fiber == 0 ? std::string("-") : fixed3(c.ratio()));
        };
        // The last column, under LoadFraction, holds the cracked state for a carried load and the
        // load fraction to four decimals for one beyond capacity; it stays empty where no state
        // was found.
        switch (s->outcome) {
        case CombinationService::Outcome::Carried:
            row(ratio("conc", s->check.concrete), ratio("steel", s->check.steel), ratio("bar", s->check.rebar),
                s->check.cracked ? "cracked" : "uncracked");
            break;
        case CombinationService::Outcome::BeyondCapacity:
            row("beyond", "capacity", "", Format("%0.4F", {s->loadFraction}));
            break;
        case CombinationService::Outcome::NotComputed:
            row("no state", "found", "", "");
            break;
        }
    }
    return out;
}

TextLines loadReportServiceNote(const SectionModel& model, const AnalysisResults& results)
{
    bool any = false;
    for (int i = 1; i <= model.NFORCE() && !any; ++i)
        any = serviceOfCheck(model, results, i) != nullptr;
    // No service row means no note, and the empty list also tells GEN_LOAD_REPORT_TEXT() to leave
    // out the blank line before it.
    if (!any)
        return {};
    // The limits come from the results, beside the checks themselves, so the note describes the
    // limits stored with the ratios and not a setting in the model.
    const ServiceLimits& l = results.CHECK_SERVICE_LIMITS;
    return {"service: at the combination's own load, the largest",
            Format("stress over its limit (concrete %g fcu, steel and bars", {l.concreteShare}),
            Format("%g fy); cracked: concrete stretched beyond %g; beyond", {l.steelShare, l.crackingStrain}),
            "capacity: no state, with its own load fraction."};
}

TextLines GEN_LOAD_REPORT_TEXT(const SectionModel& model, const AnalysisResults& results)
{
    TextLines out = loadReportRows(model, results);
    const TextLines note = loadReportServiceNote(model, results);
    if (!note.empty()) {
        out.push_back("");
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

std::optional<CriticalCombinationText> criticalCombinationText(const SectionModel& model)
{
    if (model.CRIT_COMB < 1 || model.CRIT_COMB > model.NFORCE())
        return std::nullopt;
    const TFORCE& c = model.FORCES[model.CRIT_COMB];
    // The initialisers follow the member order of the struct: number, name, load fraction, P, Mx,
    // My. Swapping two would still compile, as they are all texts.
    CriticalCombinationText t{
        Format("%D", {model.CRIT_COMB}),
        c.COMB_NAME,
        Format("%0.3f", {c.LOAD_FRACTION}),
        Format("%0.3f", {c.P}),
        Format("%0.3f", {c.MX}),
        Format("%0.3f", {c.MY}),
    };
    // The sentence is filled in only when the minimums changed what was solved; otherwise the
    // member keeps its initial state.
    if (c.SOLVED_WITH_MINIMUMS)
        t.solved =
            Format("Solved with the minimums as P %0.3f, Mx %0.3f, My %0.3f.", {c.SOLVED_P, c.SOLVED_MX, c.SOLVED_MY});
    return t;
}

}  // namespace velt
