// Text reports: exact lines of every generator and the printed page layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/pm_curve.h"
#include "mesh/mesh_fibers.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "report/text_pages.h"
#include "report/text_reports.h"

namespace velt {
namespace {

// Pins the reports down in two stages: the lines the generators make from small models and
// results, and then where the page functions put such lines, by page, column and height. Results
// are largely filled in by hand, so the expected text can be worked out on paper; the solver runs
// only for the PMM page and the report curves, on a coarse square of fibers. Page positions are in
// units of 1/1200 inch, and one shared helper turns font sizes into those units to check whole
// sets of pages against the frame.
TEST(Padding, PadsToTheWidthAndNeverCuts)
{
    EXPECT_EQ(PAD_LEFT(6, "ab"), "    ab");
    EXPECT_EQ(PAD_RIGHT(6, "ab"), "ab    ");
    EXPECT_EQ(PAD_LEFT(2, "abcd"), "abcd");
    EXPECT_EQ(PAD_RIGHT(0, "abcd"), "abcd");
}

// A P-M result of n = 2 steps (6 points) with chosen values.
AnalysisResults pmResults()
{
    // Points count from 1, so entry 0 of each array is a filler and seven entries hold six points.
    // PM_OK stays empty, and the generators then show the points as computed.
    AnalysisResults r;
    r.PM_P = {0, -502.6514, 100, 2646.651, 2646.651, 100, -502.6514};
    r.PM_M = {0, 1.2716, 150.5, 0, -0.0001, -150.5, 1.2716};
    r.PM_MX = r.PM_MY = std::vector<double>(7, 0);
    return r;
}

TEST(CurveText, PmLinesAreCommaTerminatedTwelveCharacterColumns)
{
    AnalysisResults r = pmResults();
    // With three decimals this takes 14 characters where a column has 11 before its comma. The
    // number is printed whole and pushes the rest of its line to the right.
    r.PM_P[2] = -123456789.5;  // wider than its column
    const TextLines t = GEN_PM_CURVE_TEXT(r);
    // One heading and six points: the filler entry is not printed, so line i shows point i.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0], "      P[kN],     M[kNm],");
    EXPECT_EQ(t[1], "   -502.651,      1.272,");
    EXPECT_EQ(t[2], "-123456789.500,    150.500,");
    EXPECT_EQ(t[5], "    100.000,   -150.500,");
    EXPECT_EQ(t[4], "   2646.651,      0.000,");  // −0.0001 rounds to zero without a sign
}

TEST(CurveText, MmAndMphiAndSurface)
{
    // The contour counts from 0, so its first entry is printed, unlike that of a P-M curve. The
    // value -0.0004 must round to zero without a minus sign.
    AnalysisResults r;
    r.MM_MX = {0, 250.25, -0.0004};
    r.MM_MY = {310.5, 0, 310.5};
    const TextLines mm = GEN_MM_CURVE_TEXT(r);
    const TextLines expectedMm = {"     Mx[kNm]     My[kNm]", "       0.000     310.500", "     250.250       0.000",
                                  "       0.000     310.500"};
    EXPECT_EQ(mm, expectedMm);

    r.MPHI_M = {0, 125.0964};
    // The moment-curvature arrays are also printed from entry 0. Zero curvature there would mean
    // dividing by zero for EI, so that cell reads "undefined". Exponents are written with three
    // digits.
    r.MPHI_PHI = {0, 0.00134143};
    r.MPHI_NA = {0, -12.345};
    const TextLines mphi = GEN_M_fai_CURVE_TEXT(r);
    // EI = 125.0964 / 0.00134143 = 93256.0 kNm²; none at zero curvature.
    const TextLines expectedMphi = {"     M[kNm],     Phi[1/m],    NA[deg],     EI[kNm2],",
                                    "      0.000,  0.0000E+000,       0.00,    undefined,",
                                    "    125.096,  1.3414E-003,     -12.35,  9.3256E+004,"};
    EXPECT_EQ(mphi, expectedMphi);
    r.MPHI_OK = {1, 0};
    EXPECT_EQ(GEN_M_fai_CURVE_TEXT(r)[2].substr(0, 52), "          -,            -,          -,            -,");

    // The idealisation is filled in by hand and only formatted here. The stored ductility agrees
    // with the curvatures: 0.0326066 / 0.0059910 is about 5.44.
    MphiIdealisation d;
    d.valid = true;
    d.yieldFiber = 68;
    d.yieldBar = d.yieldTension = true;
    d.yieldControlStrain = 0.00108362;
    d.firstYieldM = 189.8863;
    d.firstYieldPhi = 0.0055971;
    d.Mn = 203.25;
    d.phiY = 0.0059910;
    d.phiU = 0.0326066;
    d.Mu = 202.4373;
    d.ductility = 5.44254;
    const TextLines ideal = mphiIdealisationText(d);
    ASSERT_EQ(ideal.size(), 8u);
    EXPECT_EQ(ideal[0], "Idealised M-Phi (elasto-plastic, equal areas):");
    EXPECT_EQ(ideal[1], "  First yield: bar fiber 68 in tension, largest control strain 0.001084");
    EXPECT_EQ(ideal[2], "  M'y =     189.886 kNm   phi'y = 5.59710E-003 1/m");
    EXPECT_EQ(ideal[3], "  Mn  =     203.250 kNm   phi_y = 5.99100E-003 1/m");
    EXPECT_EQ(ideal[4], "  Mu  =     202.437 kNm   phi_u = 3.26066E-002 1/m");
    EXPECT_EQ(ideal[5], "  Curvature ductility phi_u/phi_y = 5.44");
    // Not computed: the reason, and not one number.
    d.valid = false;
    d.reason = "The section has no steel or bar: there is no first yield.";
    const TextLines none = mphiIdealisationText(d);
    // The numbers set above are still in d, so the text has to go by the valid flag; the title and
    // the reason are all that may remain.
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1], "  not computed: The section has no steel or bar: there is no first yield.");

    PmmSurface s;
    s.PMM_P.assign(6, std::vector<double>{0, -1, 2});
    s.PMM_MX.assign(6, std::vector<double>{0, 0, 3.5});
    s.PMM_MY.assign(6, std::vector<double>{0, 4, 0});
    const TextLines surface = GEN_PM_CURVE_TEXT(s);
    ASSERT_EQ(surface.size(), 2u + 6 * 2);
    EXPECT_EQ(surface[0], "PMM_CURVE_DATA");
    EXPECT_EQ(surface[1], "      P[kN],    Mx[kNm],    My[kNm],");
    EXPECT_EQ(surface[2], "     -1.000,      0.000,      4.000,");
    EXPECT_EQ(surface[13], "      2.000,      3.500,      0.000,");
}

SectionModel reportModel()
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(3);
    m.CONC_POLY.PT[0] = {0, 0};
    m.CONC_POLY.PT[1] = {400, 0};
    m.CONC_POLY.PT[2] = {400, -600.5};
    m.BARS.append(TBAR{50, 50, 20});
    m.BARS.append(TBAR{-350.25, 1e8, 32});  // wider than its column
    // Areas and ratio are set directly and do not follow from the outline or bars above, since the
    // reports print the stored fields. The ratio is a percentage: 1256 / 240000.4 is 0.00523,
    // stored as 0.523333.
    m.SECTION_AREA = 240000.4;
    m.REBAR_AREA = 1256;
    m.REBAR_RATIO = 0.523333;
    return m;
}

TEST(SectionData, MaterialsPropertiesAndTheCriticalCombinationWhenThereIsOne)
{
    SectionModel m = reportModel();
    const MeshGrades grades{3, 2, 1};  // C30, steel STEEL2, rebar STEEL1
    TextLines t = GEN_SECTION_DATA_TEXT(m, grades);
    // The rebar grade is printed before the steel grade, although MeshGrades takes steel first.
    // Each block ends with an empty line, the last one included, which makes 28 lines in all.
    const TextLines expected = {
        "Material Properties",
        "------------------------------",
        "Concrete            C30",
        "Elastic Mod. (MPa)  18684",
        "Strength fc (MPa)   13.400",
        "Strain eps_0        0.00143",
        "Strain eps_cu       0.00350",
        "Limit strain        0.00500",
        "",
        "Rebar material      STEEL1",
        "Elastic Mod. (MPa)  200000.00",
        "Yield fy (MPa)      460",
        "",
        "Steel material      STEEL2",
        "Elastic Mod. (MPa)  200000.00",
        "Yield fy (MPa)      460",
        "",
        "Section Properties",
        "------------------------------",
        "Conc Sec Points     3",
        "Num of Steel Sec    0",
        "Number of Rebars    2",
        "Section Area(mm2)   240000",
        "Rebar Area(mm2)     1256",
        "Steel Area(mm2)     0",
        "Rebar Ratio         0.523",
        "Steel Ratio         0.000",
        "",
    };
    EXPECT_EQ(t, expected);

    // A critical combination adds the load block.
    m.FORCES.append(TFORCE{-2000.4, 150, -30.25, "COMB1", 0.87654});
    // Combinations count from 1. This index alone switches the load block on; appending a
    // combination does not.
    m.CRIT_COMB = 1;
    t = GEN_SECTION_DATA_TEXT(m, grades);
    ASSERT_EQ(t.size(), expected.size() + 8);
    // The load block starts after the 28 lines already checked.
    const TextLines load(t.begin() + 28, t.end());
    const TextLines expectedLoad = {"Loading Checking",
                                    "------------------------------",
                                    "Critical LoadComb   1 COMB1",
                                    "Axial Force P (kN)  -2000",
                                    "Moment Mx (kNm)     150.000",
                                    "Moment My (kNm)     -30.250",
                                    "Load Fraction       0.877",
                                    ""};
    EXPECT_EQ(load, expectedLoad);

    // Solved with the minimums, its load fraction belongs to other forces,
    // which follow.
    m.FORCES[1].SOLVED_WITH_MINIMUMS = true;
    m.FORCES[1].SOLVED_P = -2000.4;
    m.FORCES[1].SOLVED_MX = 150;
    // Differs from the combination's own My of -30.25, so the two sets of forces can't be mixed up
    // in the text.
    m.FORCES[1].SOLVED_MY = -100;
    t = GEN_SECTION_DATA_TEXT(m, grades);
    const TextLines solved(t.end() - 5, t.end());
    EXPECT_EQ(solved, (TextLines{"Solved with the minimums:", "  Axial force (kN)  -2000",
                                 "  Moment Mx (kNm)   150.000", "  Moment My (kNm)   -100.000", ""}));
    // The figure report's box still holds the whole block.
    const TextPage box = figureReportDataText(t);
    // Adds 130 to the last line's y as room for the line itself, and requires the sum to stay
    // above the lower edge at 8912.
    EXPECT_LE(box.lines.back().y + 130, 8912);
    // The shorter text of 28 lines starts at 4100 with 140 from line to line. At that spacing 36
    // lines would already end at 4100 + 140 * 35 = 9000, past the box, so a text with the load
    // block has to be set closer.
    EXPECT_EQ(figureReportDataText(expected).lines.back().y, 4100 + 140 * 27);
    m.FORCES[1].SOLVED_WITH_MINIMUMS = false;

    // A stale index after the combinations were replaced prints nothing.
    m.CRIT_COMB = 5;
    // Only one combination exists, so index 5 points past the end. The generator must test the
    // index against the list before it reads a name or force.
    EXPECT_EQ(GEN_SECTION_DATA_TEXT(m, grades).size(), expected.size());
    EXPECT_FALSE(criticalCombinationText(m));
}

TEST(SectionData, GradesBeyondTheTableAreShownAsMissing)
{
    SectionModel m = reportModel();
    // Shortens the concrete table so that grade 17 lies outside it. Grade 9 is beyond the steel
    // table too, while rebar grade 1 still exists.
    m.CONC_MAT.setCount(2);
    const TextLines t = GEN_SECTION_DATA_TEXT(m, MeshGrades{17, 9, 1});
    // Missing grades keep all their lines with "-" as the value, so the line numbers of the later
    // blocks don't move.
    EXPECT_EQ(t[2], "Concrete            -");
    EXPECT_EQ(t[3], "Elastic Mod. (MPa)  -");
    EXPECT_EQ(t[13], "Steel material      -");
    EXPECT_EQ(t[9], "Rebar material      STEEL1");
}

TEST(SectionSummary, ListsMaterialsOutlineRebarsAndSteelShapes)
{
    SectionModel m = reportModel();
    TPOLYSHAPE plate;
    plate.setNPoint(2);
    plate.PT[0] = {1, 2};
    plate.PT[1] = {3, 4};
    m.STEEL_POLY.append(plate);
    // The mesh size is passed as text and printed as typed, without being rounded or padded with
    // zeros.
    const TextLines t = GEN_SECTION_SUMMARY(m, MeshGrades{1, 1, 1}, "75.5");
    const std::string R(36, '-');
    // Outline and steel points are numbered from 0, bars from 1. The second bar's Y of 1e8 needs
    // 13 characters in a column of 12, so it touches the X before it and moves the diameter one
    // place to the right.
    const TextLines expected = {
        R,
        "(1). Material Properties",
        R,
        "  Concrete          C20",
        "  Rebar          STEEL1",
        "  Steel          STEEL1",
        "  MeshSize         75.5",
        R,
        R,
        "(2). Concrete Section               ",
        R,
        "   NO           X           Y",
        "    0       0.000       0.000",
        "    1     400.000       0.000",
        "    2     400.000    -600.500",
        R,
        R,
        "(3). Rebar Information              ",
        R,
        "   NO           X           Y     dB",
        "    1      50.000      50.000   20.0",
        "    2    -350.250100000000.000   32.0",
        R,
        R,
        "(4). Stru Steel Section             ",
        R,
        "   NO           X           Y",
        "    0       1.000       2.000",
        "    1       3.000       4.000",
        R,
    };
    EXPECT_EQ(t, expected);
}

TEST(PointTables, PmHalvesSideBySideAndMmWithItsAxialForce)
{
    const AnalysisResults r = pmResults();
    // Nothing is solved here: the angle only goes into the heading. Row i shows point i on the
    // left and point i + 3 on the right, as the six points are split into two halves of three.
    const TextLines pm = GEN_PM_analysis_result(r, 45);
    // Each half is 5 + 12 + 12 = 29 characters wide, with 4 between them, which gives 62. The
    // contour's table has a single part and so a rule of 29.
    const std::string R62(62, '-');
    const TextLines expectedPm = {
        "P-M Curve:",
        "P-M Angle = 45.0",
        R62,
        "  Num       P[kN]      M[kNm]      Num       P[kN]      M[kNm]",
        R62,
        "    1    -502.651       1.272        4    2646.651       0.000",
        "    2     100.000     150.500        5     100.000    -150.500",
        "    3    2646.651       0.000        6    -502.651       1.272",
        R62,
    };
    EXPECT_EQ(pm, expectedPm);

    AnalysisResults mm;
    mm.MM_MX = {0, 1};
    mm.MM_MY = {2, 0};
    const TextLines t = GEN_MM_analysis_result(mm, 1000);
    const TextLines expectedMm = {"Mx-My Curve:",
                                  "Axial Force = 1000.0",
                                  std::string(29, '-'),
                                  "  Num     Mx[kNm]     My[kNm]",
                                  std::string(29, '-'),
                                  "    0       0.000       2.000",
                                  "    1       1.000       0.000",
                                  std::string(29, '-')};
    EXPECT_EQ(t, expectedMm);
}

TEST(CriticalCombination, BoxTextsOfTheWindows)
{
    SectionModel m = FormCreate();
    // A new model has no critical combination, and the result is then empty instead of a set of
    // blank texts.
    EXPECT_FALSE(criticalCombinationText(m));
    m.FORCES.append(TFORCE{-2000, 150, -30, "COMB1", 0.5});
    m.FORCES.append(TFORCE{300, 0, 1.23456, "WIND", 0.0684});
    // Counts from 1, so 2 picks WIND and not the combination after it.
    m.CRIT_COMB = 2;
    const auto t = criticalCombinationText(m);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->number, "2");
    EXPECT_EQ(t->name, "WIND");
    EXPECT_EQ(t->loadFraction, "0.068");
    EXPECT_EQ(t->P, "300.000");
    EXPECT_EQ(t->MX, "0.000");
    EXPECT_EQ(t->MY, "1.235");
}

TEST(ForceTable, HeaderAndRowCells)
{
    SectionModel m = FormCreate();
    m.FORCES.append(TFORCE{-2000, 150, -30.0004, "COMB1", 0});
    EXPECT_EQ(FORCE_TABLE_HEADER, (std::vector<std::string>{"No.", "LoadComb", "P[kN]", "Mx[kNm]", "My[kNm]",
                                                            "LoadFraction", "Solved with minimums (P; Mx; My)"}));
    // The row is asked for by combination number, which is also its first cell. The last cell
    // stays empty until the combination is marked as solved with the minimums.
    EXPECT_EQ(forceTableRow(m, 1),
              (std::vector<std::string>{"1", "COMB1", "-2000.000", "150.000", "-30.000", "0.000", ""}));
    m.FORCES[1].SOLVED_WITH_MINIMUMS = true;
    m.FORCES[1].SOLVED_P = -2000;
    m.FORCES[1].SOLVED_MX = 150;
    m.FORCES[1].SOLVED_MY = -1000;
    EXPECT_EQ(forceTableRow(m, 1).back(), "-2000.000; 150.000; -1000.000");
}

// A concrete square of 4 × 4 fibers, one diagonal of them rebar, ready to be
// solved.
SectionModel squareOfFibers()
{
    SectionModel m = FormCreate();
    // Only the number of points is set; the corners of the square go into CFIBS further down.
    m.CONC_POLY.setNPoint(4);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            TFIB f;
            // Centre of a cell 75 wide: the four columns lie at -112.5, -37.5, 37.5 and 112.5. The
            // 16 cells of 75 * 75 fill a square of 300 exactly.
            f.X = -150 + 75 * i + 37.5;
            f.Y = -150 + 75 * j + 37.5;
            f.AREA = 75 * 75;
            // The cells with i equal to j make four bar fibers along one diagonal, so the section
            // is not the same about every axis.
            f.TY = i == j ? FIB_REBAR : FIB_CONCRETE;
            f.MAT = 1;
            m.FIBS.append(f);
        }
    }
    // Called after the loop, when each fiber has its type and material number.
    GEN_FIB_MAT(m);
    // The corners of the square lie at 150, further out than the outermost fiber centres at 112.5.
    for (const auto& [x, y] : {std::pair{-150, -150}, {150, -150}, {150, 150}, {-150, 150}})
        m.CFIBS.append(TCFIB{double(x), double(y), 0});
    // Few steps keep the solver tests short and their line counts easy to work out: 2 * 4 + 2 = 10
    // points on a P-M curve, and 9 on the contour, numbered 0 to 8.
    m.PM_STEPS = 4;
    m.MM_STEPS = 8;
    return m;
}

// Whether every line of the pages lies inside the page frame, for a font of
// `points` whose characters are 0.6 em wide and whose lines are 1.15 em high
// at 1200 dpi.
void expectInsideFrame(const std::vector<TextPage>& pages)
{
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Points to page units: 8-point type gives 8 * 1200 / 72 = 133.3, so a character is 80
        // wide and a line about 153 high.
        const double em = pages[p].fontSize * 1200.0 / 72;
        for (const TextPlacement& l : pages[p].lines) {
            EXPECT_GE(l.x, PAGE_FRAME.left) << "page " << p + 1 << ": " << l.text;
            // The right edge is worked out from the number of characters, which holds because the
            // type has a fixed width.
            EXPECT_LE(l.x + 0.6 * em * static_cast<double>(l.text.size()), PAGE_FRAME.right)
                << "page " << p + 1 << ": " << l.text;
            EXPECT_LE(l.y + 1.15 * em, PAGE_FRAME.bottom) << "page " << p + 1 << ": " << l.text;
        }
    }
}

TEST(Pages, SectionDataRunsSixtyLinesPerColumnAndFourColumnsPerPage)
{
    TextLines summary;
    for (int i = 0; i < 302; ++i)
        summary.push_back("line " + std::to_string(i) + std::string(30, '.'));
    const std::vector<TextPage> pages = sectionDataPages(summary);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].fontName, "Courier New");
    EXPECT_EQ(pages[0].fontSize, 8);
    // Four columns of 60 lines fill this page. Of the 302 lines one is dropped, so 301 - 240 = 61
    // are left for the second.
    ASSERT_EQ(pages[0].lines.size(), 240u);  // the first line, a rule, is not printed
    const struct {
        std::size_t index;
        // x grows by 3250 per column and y is 450 + 140 * row with rows counted from 1. The first
        // line of a column is therefore at 590, and index 59 is the last row of the first column.
        int x, y;
        const char* text;
    } cases[] = {{0, 425, 590, "line 1"},
                 {59, 425, 450 + 60 * 140, "line 60"},
                 {60, 3675, 590, "line 61"},
                 {120, 6925, 590, "line 121"},
                 {180, 10175, 590, "line 181"}};
    for (const auto& c : cases) {
        const TextPlacement& l = pages[0].lines[c.index];
        EXPECT_EQ(l.x, c.x) << c.text;
        EXPECT_EQ(l.y, c.y) << c.text;
        // Finding the text at position 0 means the line begins with it; the dots that follow are
        // ignored.
        EXPECT_EQ(l.text.rfind(c.text, 0), 0u) << l.text;
    }
    ASSERT_EQ(pages[1].lines.size(), 61u);
    EXPECT_EQ(pages[1].lines[0].x, 425);
    EXPECT_EQ(pages[1].lines[0].y, 590);
    // The 61st line left over no longer fits the first column, so it opens the second.
    EXPECT_EQ(pages[1].lines[60].x, 3675);
    ASSERT_TRUE(pages[1].frame);
    expectInsideFrame(pages);
}

TEST(Pages, PmmTextReportRunsFourAnalysesIntoFourBlocks)
{
    SectionModel m = squareOfFibers();
    AnalysisResults r;
    SolverState st;

    // The angle is converted before any curve is run, so text that is not a number throws and
    // leaves the results empty.
    EXPECT_THROW(pmmTextReportPage(m, r, st, "forty", "1000"), ConversionError);
    EXPECT_TRUE(r.PM_P.empty());  // nothing ran

    const TextPage page = pmmTextReportPage(m, r, st, "30", "200");
    EXPECT_EQ(page.fontSize, 5);
    // Three P-M blocks of 5 + 5 + 1 lines and the Myy-Mzz block of 5 + 9 + 1.
    ASSERT_EQ(page.lines.size(), 3u * 11 + 15);
    EXPECT_EQ(page.lines[0].x, 425);
    EXPECT_EQ(page.lines[1].text, "P-M Angle = 0.0");
    EXPECT_EQ(page.lines[1].y, 540);
    EXPECT_EQ(page.lines[11].x, 3825);
    EXPECT_EQ(page.lines[12].text, "P-M Angle = 90.0");
    EXPECT_EQ(page.lines[23].text, "P-M Angle = 30.0");
    EXPECT_EQ(page.lines[33].x, 10625);
    EXPECT_EQ(page.lines[34].text, "Axial Force = 200.0");
    // The curves are left as the last runs made them: the angle as typed.
    EXPECT_EQ(r.PM_ANG, 30);
    EXPECT_EQ(r.MM_AXIAL, 200);
}

TEST(Pages, LongTablesGoOnToNextPagesUnderTheirHeadingAndStayInsideTheFrame)
{
    ReportCurves curves;
    for (int c = 0; c < 3; ++c) {
        AnalysisResults& r = curves.pm.emplace_back();
        // 99 steps give 200 points, again with a filler at entry 0, hence the arrays of 201. The
        // contour below also has 201 entries, but there they are all points, 0 to 200.
        const int n = 2 * 99 + 2;  // 100 rows a side
        r.PM_P.assign(n + 1, 1234.5);
        r.PM_M.assign(n + 1, -99.25);
        r.PM_OK.assign(n + 1, 1);
        r.PM_OK[7] = 0;  // a note under the table
    }
    curves.mm.MM_MX.assign(201, 5.5);
    curves.mm.MM_MY.assign(201, -6.5);
    curves.mm.MM_OK.assign(201, 0);  // no contour: every point noted

    const std::vector<TextPage> pages = pmmTextReportPages(curves, 30, 1e6);
    // Each P-M table is 5 heading + 100 rows of two points + 1 + its note
    // lines: two pages of 66 lines in 7-point type; the contour (5 + 201 + 1
    // + note) under them on the second page and on a third.
    ASSERT_EQ(pages.size(), 3u);
    expectInsideFrame(pages);
    // Collects the lines that start at exactly this x, in the order in which they were placed,
    // which gives back one column of a page as text.
    auto blockAt = [](const TextPage& page, int x) {
        TextLines lines;
        for (const TextPlacement& l : page.lines)
            if (l.x == x)
                lines.push_back(l.text);
        return lines;
    };
    // Type an engineer can read, and no line running into another.
    for (const TextPage& page : pages) {
        EXPECT_GE(page.fontSize, 7);
        // In 7-point type a character is 0.6 * 7 * 1200 / 72 = 70 units wide.
        const double charWidth = 0.6 * page.fontSize * 1200 / 72;
        for (const TextPlacement& a : page.lines)
            for (const TextPlacement& b : page.lines) {
                // Two lines closer in height than the line pitch share a row, so the left one has
                // to end before the right one starts. Pairs further apart can't touch and are
                // passed over.
                if (a.x < b.x && std::abs(a.y - b.y) < PMM_PAGE_PITCH) {
                    EXPECT_LE(a.x + charWidth * static_cast<double>(a.text.size()), b.x) << a.text;
                }
            }
    }
    // The next page repeats each P-M block's heading, then goes on where the
    // page before ended.
    const int third = PMM_PAGE_LEFT + 2 * PMM_PM_COLUMN;
    const TextLines first = blockAt(pages[0], third), second = blockAt(pages[1], third);
    ASSERT_GT(first.size(), 5u);
    ASSERT_GT(second.size(), 6u);
    EXPECT_EQ(TextLines(second.begin(), second.begin() + 5), TextLines(first.begin(), first.begin() + 5));
    EXPECT_EQ(second[1], "P-M Angle = 30.0");
    // A row begins with its point number in five characters, and stoi skips the blanks before it.
    // Reading the last line this way also requires that the first page ends on a row and not on a
    // rule or note.
    const int lastRow = std::stoi(first.back().substr(0, 5));
    EXPECT_EQ(std::stoi(second[5].substr(0, 5)), lastRow + 1);
    // The contour starts under the P-M tables' last rows, its heading at the
    // top of every column it goes on in, its note wrapped to its width.
    std::vector<std::pair<std::size_t, TextPlacement>> mm;
    // Finds each place where the contour's heading is printed, in reading order and with its page
    // index from 0, so 1 below means the second page.
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const TextPlacement& l : pages[p].lines)
            if (l.text == "Mx-My Curve:")
                mm.emplace_back(p, l);
    ASSERT_GE(mm.size(), 2u);
    EXPECT_EQ(mm[0].first, 1u);
    // Lowest P-M row on the second page, taken over all three tables, since the contour may start
    // only below the longest of them.
    int pmBottom = 0;
    for (const TextPlacement& l : pages[1].lines)
        if (l.text.size() > 29)  // a P-M line: the contour's are narrower
            pmBottom = std::max(pmBottom, l.y);
    EXPECT_GT(mm[0].second.y, pmBottom);
    EXPECT_EQ(mm.back().first, 2u);
    // The third page carries no P-M rows, so the contour goes on from the very top of it.
    EXPECT_EQ(mm.back().second.y, PMM_PAGE_TOP);
    // Takes the column of the last heading: it has to name the axial force again and end with the
    // last word of the wrapped note.
    const TextLines last = blockAt(pages[2], mm.back().second.x);
    EXPECT_EQ(last[1], "Axial Force = 1000000.0");
    EXPECT_EQ(last.back(), "there.");
    for (const auto& page : pages)
        for (const TextPlacement& l : page.lines)
            EXPECT_LE(l.text.size(), l.text.size() > 29 ? 62u : 29u) << l.text;
}

// The service checks the check left go under their combinations, only
// while they belong to its forces and fibers.
TEST(LoadReport, ServiceLinesUnderTheCombinationsTheyBelongTo)
{
    SectionModel m = FormCreate();
    m.FORCES.append(TFORCE{-300, 0, 0, "LOW", 8.8});
    m.FORCES.append(TFORCE{-1000, 40, 400, "HIGH", 0.621});
    m.FORCES.append(TFORCE{-500, 20, 200, "EDITED", 1.24});
    AnalysisResults r;
    r.CRIT_SOURCE = meshSourceOf(m);
    // Entry 0 is a filler, as combinations count from 1. The third was checked at My = 100 while
    // the model now holds 200, so the line for EDITED stands without a service line under it.
    r.CHECK_FORCE = {{}, vec3(-300, 0, 0), vec3(-1000, 40, 400), vec3(-500, 20, 100)};
    r.CHECK_SERVICE.resize(4);
    CombinationService& low = r.CHECK_SERVICE[1];
    low.outcome = CombinationService::Outcome::Carried;
    // Gives the ratios on the service line: 9 / 18 = 0.500 for concrete and 100 / 400 = 0.250 for
    // the bars. Steel is left unset and prints "-".
    low.check.concrete = {3, 9, 18};
    low.check.rebar = {5, 100, 400};
    low.check.cracked = true;
    r.CHECK_SERVICE[2].outcome = CombinationService::Outcome::BeyondCapacity;
    // Printed with four decimals as 0.6213 on the service line, next to the combination's stored
    // fraction of 0.621 on the line above.
    r.CHECK_SERVICE[2].loadFraction = 0.62126;
    r.CHECK_SERVICE[3] = low;  // checked at My 100, since edited
    // The notes under the table quote these three values, so they change with the limits the check
    // used.
    r.CHECK_SERVICE_LIMITS = {0.5, 0.7, 2e-4};
    const TextLines t = GEN_LOAD_REPORT_TEXT(m, r);
    const TextLines expected = {
        std::string(60, '-'),
        "COMB        P(kN)       Mx(kNm)     My(kNm)     LoadFraction",
        std::string(60, '-'),
        "LOW         -300.000    0.000       0.000       8.800       ",
        "  service   conc 0.500  steel -     bar 0.250   cracked",
        "HIGH        -1000.000   40.000      400.000     0.621       ",
        "  service   beyond      capacity                0.6213",
        "EDITED      -500.000    20.000      200.000     1.240       ",
        "",
        "service: at the combination's own load, the largest",
        "stress over its limit (concrete 0.5 fcu, steel and bars",
        "0.7 fy); cracked: concrete stretched beyond 0.0002; beyond",
        "capacity: no state, with its own load fraction.",
    };
    EXPECT_EQ(t, expected);
    // Other fibers: none of them.
    m.MESH_SIZE += 1;
    // The changed mesh size no longer matches the source stored with the results. The report then
    // equals one made without results, with the explaining notes gone as well.
    EXPECT_EQ(GEN_LOAD_REPORT_TEXT(m, r), GEN_LOAD_REPORT_TEXT(m));
}

TEST(LoadReport, LinesAndPagesOfSixtyLinesInThreeColumns)
{
    SectionModel m = FormCreate();
    m.FORCES.append(TFORCE{-2000, 150, -30.0004, "COMB1", 0.87654});
    m.FORCES.append(TFORCE{123456789.5, 0, 0, "BIG", 0});
    // 999 with no message is an ordinary number and prints as 999.000. The combination added next
    // has the same 999 but also a message, and it is the message that turns the cell into
    // "failed".
    m.FORCES.append(TFORCE{300, 0, 1.5, "TENSION", 999});
    // A combination the check could not solve shows no number.
    m.FORCES.append(TFORCE{0, 0, 0, "NOTHING", 999, "The load vector is zero"});
    m.FORCES.append(TFORCE{1, 2, 3, "", 0.5});
    // One the minimums changed is followed by the forces solved for.
    m.FORCES[3].SOLVED_WITH_MINIMUMS = true;
    m.FORCES[3].SOLVED_P = 300;
    m.FORCES[3].SOLVED_MX = 10;
    m.FORCES[3].SOLVED_MY = 10;
    const TextLines t = GEN_LOAD_REPORT_TEXT(m);
    const TextLines expected = {
        std::string(60, '-'),
        "COMB        P(kN)       Mx(kNm)     My(kNm)     LoadFraction",
        std::string(60, '-'),
        "COMB1       -2000.000   150.000     -30.000     0.877       ",
        "BIG         123456789.5000.000       0.000       0.000       ",  // never cut
        "TENSION     300.000     0.000       1.500       999.000     ",
        "  solved    300.000     10.000      10.000      (minimums)",
        "NOTHING     0.000       0.000       0.000       failed      ",
        "COMB_5      1.000       2.000       3.000       0.500       ",  // without a name
    };
    EXPECT_EQ(t, expected);
    m.FORCES.setCount(3);
    // Takes away the extra "solved" line, so that each combination is one line: 3 of heading and 3
    // of forces.
    m.FORCES[3].SOLVED_WITH_MINIMUMS = false;

    // 3 combinations: six lines on one page, all in the first column.
    std::vector<TextPage> pages = loadReportPages(GEN_LOAD_REPORT_TEXT(m));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].fontSize, 7);
    EXPECT_FALSE(pages[0].frame);
    ASSERT_EQ(pages[0].lines.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pages[0].lines[i].x, 500);
        // The first line stands at 1500 + 120 = 1620, and each later one is 120 lower.
        EXPECT_EQ(pages[0].lines[i].y, 1500 + 120 * static_cast<int>(i + 1));
    }

    // 178 combinations, 181 lines: the second page holds one line.
    for (int i = 4; i <= 178; ++i)
        m.FORCES.append(TFORCE{1, 2, 3, "C", 0.5});
    pages = loadReportPages(GEN_LOAD_REPORT_TEXT(m));
    // 3 heading lines and 178 combinations make 181, one more than the 3 * 60 = 180 a page holds.
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].lines.size(), 180u);
    // Index 60 is the first line of the second column: columns lie 4400 apart, at 500, 4900 and
    // 9300, and each starts again at 1620.
    EXPECT_EQ(pages[0].lines[60].x, 4900);
    EXPECT_EQ(pages[0].lines[60].y, 1620);
    EXPECT_EQ(pages[0].lines[179].x, 9300);
    EXPECT_EQ(pages[0].lines[179].y, 1500 + 120 * 60);
    ASSERT_EQ(pages[1].lines.size(), 1u);
    EXPECT_EQ(pages[1].lines[0].x, 500);
    EXPECT_EQ(pages[1].lines[0].y, 1620);
    // The second page goes straight on with the last combination; the heading is not repeated
    // there.
    EXPECT_EQ(pages[1].lines[0].text.substr(0, 8), "C       ");

    // 177 combinations fill the first page exactly.
    m.FORCES.setCount(177);
    // Three heading lines and 177 combinations are exactly 180, and a full page must not be
    // followed by an empty one.
    EXPECT_EQ(loadReportPages(GEN_LOAD_REPORT_TEXT(m)).size(), 1u);
}

TEST(ReportCurves, AreTheCurvesOfTheWindowsCommandsEachInItsOwnResults)
{
    SectionModel m = squareOfFibers();
    SolverState st;
    AnalysisFeedback feedback;
    std::vector<int> progress;
    feedback.onProgress = [&](int percent) { progress.push_back(percent); };
    const ReportCurves curves = runReportCurves(m, st, textReportCurves(30, 200), &feedback);
    ASSERT_EQ(curves.pm.size(), 3u);
    // The order textReportCurves gives: the two fixed angles first, then the typed one.
    const double angles[] = {0, 90, 30};
    for (std::size_t i = 0; i < 3; ++i) {
        AnalysisResults alone;
        SolverState own;
        // Each comparison starts from a fresh model and solver state. Equality is exact, so a
        // curve of the set must not depend on what the curves solved before it left behind in the
        // shared state.
        SectionModel copy = squareOfFibers();
        runPmAnalysis(copy, alone, own, angles[i]);
        EXPECT_EQ(curves.pm[i].PM_ANG, angles[i]);
        EXPECT_EQ(curves.pm[i].PM_P, alone.PM_P) << angles[i];
        EXPECT_EQ(curves.pm[i].PM_M, alone.PM_M) << angles[i];
    }
    EXPECT_EQ(curves.mm.MM_AXIAL, 200);
    // Eight contour steps give entries 0 to 8, so the last index equals the number of steps.
    EXPECT_EQ(curves.mm.mmLastIndex(), 8);
    // Has to hold before the next line, which reads through the result of max_element; for an
    // empty list that would be the end iterator.
    ASSERT_FALSE(progress.empty());
    EXPECT_GE(*std::max_element(progress.begin(), progress.end()), 99);

    AnalysisFeedback stopped;
    // Cancelled before the run begins, so the request to stop must be noticed and leave as an
    // exception, not as half-filled curves.
    stopped.cancel();
    EXPECT_THROW(runReportCurves(m, st, figureReportCurves(1000), &stopped), AnalysisCancelled);
}

}  // namespace
}  // namespace velt
