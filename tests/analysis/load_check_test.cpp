// Load combinations: the force CSV file and Check Member.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "analysis/load_check.h"
#include "io/force_csv.h"
#include "analysis/pm_curve.h"
#include "limit_surface_reference.h"
#include "analysis/load_fraction_solver.h"
#include "fiber_models.h"
#include "model/errors.h"

namespace velt {
namespace {

std::string data(const char* name) { return std::string(VELT_TEST_DATA_DIR) + "/" + name; }

TEST(ForceCsv, ImportsNewtonsAsKilonewtonsAndSkipsTheHeaderAndBlankLines)
{
    SectionModel m = FormCreate();
    m.CRIT_COMB = 2;
    importForceCsvFile(m, data("loads_basic.csv"));
    ASSERT_EQ(m.NFORCE(), 3);
    EXPECT_EQ(m.FORCES[1].COMB_NAME, "COMB1");
    EXPECT_DOUBLE_EQ(m.FORCES[1].P, -2000);
    EXPECT_DOUBLE_EQ(m.FORCES[1].MX, 150);
    EXPECT_DOUBLE_EQ(m.FORCES[1].MY, -30);
    EXPECT_EQ(m.FORCES[2].COMB_NAME, "WIND-X");  // blanks around fields are trimmed
    EXPECT_DOUBLE_EQ(m.FORCES[2].MY, 80);
    EXPECT_DOUBLE_EQ(m.FORCES[3].P, -3500.0005);
    EXPECT_DOUBLE_EQ(m.FORCES[3].MX, 15);
    for (const TFORCE& f : m.FORCES)
        EXPECT_EQ(f.LOAD_FRACTION, 0);
    // The critical combination of an earlier check no longer applies.
    EXPECT_EQ(m.CRIT_COMB, 0);

    EXPECT_FALSE(importForceCsvFile(m, data("loads_header_only.csv")).noHeader());
    EXPECT_EQ(m.NFORCE(), 0);
    // A file that starts with a combination rather than a header loses
    // nothing, and the import says so.
    const LoadFileRead read = importForceCsvFile(m, data("loads_no_header.csv"));
    EXPECT_TRUE(read.noHeader());
    EXPECT_EQ(read.notes, std::vector<std::string>{"read as N, N·mm: the file has no header line (its first line "
                                                   "was read as combination 1)"});
    ASSERT_EQ(m.NFORCE(), 2);
    EXPECT_EQ(m.FORCES[1].COMB_NAME, "COMB1");
    EXPECT_DOUBLE_EQ(m.FORCES[1].MY, -30);
    // A file without any line, not even a header, holds no combinations.
    importForceCsvFile(m, data("loads_basic.csv"));
    importForceCsvFile(m, data("loads_empty.csv"));
    EXPECT_EQ(m.NFORCE(), 0);
}

TEST(ForceCsv, MalformedFilesLeaveTheCombinationsUnchanged)
{
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"loads_bad_number.csv", "loads_bad_number.csv: line 3: '12kNm' is not a valid floating point value"},
        {"loads_short_line.csv", "loads_short_line.csv: line 3: a load combination needs 5 fields"},
        {"loads_missing.csv", "loads_missing.csv: cannot open the file"},
    };
    for (const auto& c : cases) {
        SectionModel m = FormCreate();
        importForceCsvFile(m, data("loads_basic.csv"));
        m.CRIT_COMB = 1;
        try {
            importForceCsvFile(m, data(c.file));
            ADD_FAILURE() << c.file << ": no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(m.NFORCE(), 3) << c.file;
        EXPECT_EQ(m.FORCES[1].COMB_NAME, "COMB1") << c.file;
        EXPECT_EQ(m.CRIT_COMB, 1) << c.file;
    }
}

TEST(ForceCsv, ExportsKilonewtonsWithATrailingCommaOnEveryLine)
{
    SectionModel m = FormCreate();
    importForceCsvFile(m, data("loads_basic.csv"));
    m.FORCES[2].COMB_NAME = "WIND,X";
    m.FORCES[3].LOAD_FRACTION = 1.23456;
    // A combination the check could not solve has no load fraction to show,
    // and its reason stands in a column of its own.
    m.FORCES[1].LOAD_FRACTION = FAILED_LOAD_FRACTION;
    m.FORCES[1].CHECK_ERROR = "Singular matrix, twice";
    // The load fraction of a combination the minimums changed belongs to
    // the forces solved for, which stand in the last column.
    m.FORCES[3].SOLVED_WITH_MINIMUMS = true;
    m.FORCES[3].SOLVED_P = -3500.0005;
    m.FORCES[3].SOLVED_MX = 100;
    m.FORCES[3].SOLVED_MY = 100;
    const std::vector<std::string> lines = SAVE_FORCE_CSV_FILE(m);
    const std::vector<std::string> expected = {
        "No,LoadComb,P,Mx,My,Load_Fraction,Failure,Solved_With_Minimums,",
        "1,COMB1,-2000.000,150.000,-30.000,,Singular matrix; twice,,",
        "2,WIND;X,500.000,0.000,80.000,0.000,,,",  // a comma would shift the fields
        "3,GRAVITY,-3500.001,15.000,0.000,1.235,,-3500.001;100.000;100.000,",
    };
    EXPECT_EQ(lines, expected);

    // Written and imported again, the export is read in its own units.
    const std::string path = ::testing::TempDir() + "/loads_export.csv";
    exportForceCsvFile(m, path);
    SectionModel back = FormCreate();
    EXPECT_EQ(importForceCsvFile(back, path).notes,
              std::vector<std::string>{"read as kN, kNm: the program's own export"});
    ASSERT_EQ(back.NFORCE(), 3);
    EXPECT_DOUBLE_EQ(back.FORCES[1].P, -2000);
    EXPECT_DOUBLE_EQ(back.FORCES[1].MX, 150);
    EXPECT_EQ(back.FORCES[2].COMB_NAME, "WIND;X");
    std::filesystem::remove(path);
}

// The load fractions of a check with zero minimums on a column.
std::vector<double> checkedFractions(SectionModel m)
{
    SolverState st;
    checkMember(m, st, CheckMinimums{0, 0, 0});
    std::vector<double> out;
    for (const TFORCE& f : m.FORCES)
        out.push_back(f.LOAD_FRACTION);
    return out;
}

TEST(ForceCsv, TheHeaderSaysWhatTheColumnsHoldAndTheLoadFractionsFollow)
{
    // Each file holds the same three combinations, C1 … C3, in its own way;
    // the kN file without units in its header is read as N and says so.
    const double C[3][3] = {{-2000, 150, -30}, {500, 0, 80}, {-1200, -60, 90}};
    const struct {
        const char* file;
        double pScale, mScale;  // of the forces and moments read, against C
        std::vector<std::string> notes;
    } cases[] = {
        {"loads_own_export.csv", 1, 1, {"read as kN, kNm: the program's own export"}},
        {"loads_units_in_header.csv", 1, 1, {"read by the header's column names: P in MN, Mx in kNm, My in N·mm"}},
        {"loads_columns_reordered.csv",
         1,
         1,
         {"read by the header's column names: P in N, Mx and My in N·mm (the header names no units)"}},
        {"loads_header_not_recognised.csv", 1, 1, {"read as N, N·mm: header not recognised"}},
        // C / 100 in kN, read as N and N·mm.
        {"loads_kn_values_in_n_file.csv",
         1e-5,
         1e-8,
         {"read by the header's column names: P in N, Mx and My in N·mm (the header names no units)",
          LOOKS_LIKE_KN_NOTE}},
    };
    SectionModel column = testing::rcColumn(400, 600, 8, 12);
    for (int i = 0; i < 3; ++i) {
        TFORCE f;
        f.COMB_NAME = "C" + std::to_string(i + 1);
        f.P = C[i][0];
        f.MX = C[i][1];
        f.MY = C[i][2];
        column.FORCES.append(f);
    }
    const std::vector<double> expected = checkedFractions(column);
    // The first is where the independent search of the limit planes puts it.
    const std::optional<double> reference = reference::Section(column).loadFraction(2000, 150, -30);
    ASSERT_TRUE(reference);
    EXPECT_NEAR(expected[0], *reference, 1e-5 * *reference);

    for (const auto& c : cases) {
        SectionModel m = column;
        const LoadFileRead read = importForceCsvFile(m, data(c.file));
        EXPECT_EQ(read.notes, c.notes) << c.file;
        ASSERT_EQ(m.NFORCE(), 3) << c.file;
        for (int i = 1; i <= 3; ++i) {
            const TFORCE& f = m.FORCES[i];
            EXPECT_EQ(f.COMB_NAME, "C" + std::to_string(i)) << c.file;
            const double* want = C[i - 1];
            EXPECT_NEAR(f.P, want[0] * c.pScale, 1e-9 * std::fabs(want[0] * c.pScale)) << c.file;
            EXPECT_NEAR(f.MX, want[1] * c.mScale, 1e-9 * std::fabs(want[1] * c.mScale)) << c.file;
            EXPECT_NEAR(f.MY, want[2] * c.mScale, 1e-9 * std::fabs(want[2] * c.mScale)) << c.file;
        }
        const std::vector<double> got = checkedFractions(m);
        if (c.pScale == 1) {
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], expected[i], 1e-9 * expected[i]) << c.file << " C" << i + 1;
        } else {
            // Read as N, every combination carries thousands of times its load.
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_GT(got[i], 1000 * expected[i]) << c.file << " C" << i + 1;
        }
    }

    // Export, import and check again: the same load fractions.
    SectionModel checked = column;
    SolverState st;
    checkMember(checked, st, CheckMinimums{0, 0, 0});
    SectionModel again = column;
    LOAD_FORCE_CSV_FILE(again, SAVE_FORCE_CSV_FILE(checked));
    const std::vector<double> back = checkedFractions(again);
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_NEAR(back[i], expected[i], 1e-9 * expected[i]) << "C" << i + 1;
}

TEST(ForceCsv, AHeaderWhoseColumnsCannotBeReadIsRefused)
{
    const struct {
        const char* header;
        const char* message;
    } cases[] = {
        {"No,LoadComb,P[lbf],Mx,My",
         "line 1: the header gives column P the unit 'lbf', which the import does not know"},
        {"No,LoadComb,P[kNm],Mx,My", "line 1: the header gives column P the unit 'kNm', a moment unit; P is a force"},
        {"No,LoadComb,P,Mx[kN],My", "line 1: the header gives column Mx the unit 'kN', a force unit; Mx is a moment"},
        {"No,P,Mx,My,mx", "line 1: the header names column Mx twice (fields 3 and 5)"},
    };
    for (const auto& c : cases) {
        SectionModel m = FormCreate();
        try {
            LOAD_FORCE_CSV_FILE(m, {c.header, "1,A,1,2,3"});
            ADD_FAILURE() << c.header << ": no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(m.NFORCE(), 0) << c.header;
    }
}

class CheckMember : public ::testing::Test {
protected:
    SectionModel m = testing::rcColumn(400, 600, 8, 12);
    SolverState st;

    void addCombination(const char* name, double P, double MX, double MY)
    {
        TFORCE f;
        f.COMB_NAME = name;
        f.P = P;
        f.MX = MX;
        f.MY = MY;
        m.FORCES.append(f);
    }
};

TEST_F(CheckMember, SolvesEachCombinationWithItsAxialForceNegatedAndTheMinimums)
{
    addCombination("COMB1", -2000, 150, -30);
    addCombination("SMALL", -10, 0, 0);
    std::vector<int> progress;
    const CheckMinimums k = checkMinimums("1000", " 1000", "1000 ");
    AnalysisFeedback feedback;
    feedback.onProgress = [&](int p) { progress.push_back(p); };
    const CheckResult result = checkMember(m, st, k, &feedback);
    EXPECT_TRUE(result.failures.empty());

    const FiberSection fs(m);
    SolverState direct;
    EXPECT_DOUBLE_EQ(m.FORCES[1].LOAD_FRACTION,
                     CALC_LOAD_FRACTION_TYPE1(fs, direct, SECTION_CONCRETE, 2000, 150, -30, 1000, 1000, 1000));
    // The file's −10 kN (compression) is solved as +10 kN raised to the
    // 1000 kN minimum, and the zero moments become +1000 kNm each.
    EXPECT_DOUBLE_EQ(m.FORCES[2].LOAD_FRACTION,
                     CALC_LOAD_FRACTION_TYPE1(fs, direct, SECTION_CONCRETE, 1000, 1000, 1000, 0, 0, 0));
    // Both were changed by the minimums, and say what they were solved for.
    EXPECT_EQ(solvedWithMinimumsCount(m), 2);
    EXPECT_EQ(solvedForcesText(m.FORCES[1]), "-2000.000;1000.000;-1000.000");
    EXPECT_EQ(solvedForcesText(m.FORCES[2]), "-1000.000;1000.000;1000.000");
    EXPECT_EQ(progress, (std::vector<int>{50, 100, 0}));
    EXPECT_EQ(m.CRIT_COMB, m.FORCES[1].LOAD_FRACTION <= m.FORCES[2].LOAD_FRACTION ? 1 : 2);
}

TEST_F(CheckMember, TheLastOfEqualSmallestLoadFractionsIsCritical)
{
    addCombination("A", -1500, 100, 100);
    addCombination("B", -1500, 100, 100);
    addCombination("C", -100, 10, 10);
    addCombination("D", -1500, 100, 100);
    // No minimums by default: the forces solved are the forces given.
    checkMember(m, st, CheckMinimums{});
    EXPECT_EQ(solvedWithMinimumsCount(m), 0);
    EXPECT_EQ(m.FORCES[1].LOAD_FRACTION, m.FORCES[4].LOAD_FRACTION);
    EXPECT_GT(m.FORCES[3].LOAD_FRACTION, m.FORCES[1].LOAD_FRACTION);
    EXPECT_EQ(m.CRIT_COMB, 4);
}

TEST_F(CheckMember, FailedSolvesGet999AndAreReportedOnce)
{
    addCombination("OK", -1000, 50, 50);
    addCombination("ZERO", 0, 0, 0);  // no direction with zero minimums
    const CheckResult r = checkMember(m, st, CheckMinimums{0, 0, 0});
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].index, 2);
    EXPECT_EQ(r.messages(), std::vector<std::string>{"case Error:2"});
    EXPECT_EQ(m.FORCES[2].LOAD_FRACTION, FAILED_LOAD_FRACTION);
    EXPECT_EQ(m.FORCES[2].CHECK_ERROR, r.failures[0].reason);
    EXPECT_FALSE(checkFailed(m.FORCES[1]));
    EXPECT_EQ(m.CRIT_COMB, 1);

    // Without fibers every combination fails, and none is the critical one:
    // a failure is never shown as the safest result.
    SectionModel empty = FormCreate();
    empty.FORCES = m.FORCES;
    empty.CRIT_COMB = 1;
    const CheckResult all = checkMember(empty, st, CheckMinimums{});
    EXPECT_EQ(all.messages(), (std::vector<std::string>{"case Error:1", "case Error:2"}));
    EXPECT_EQ(empty.FORCES[1].LOAD_FRACTION, 999);
    EXPECT_TRUE(checkFailed(empty.FORCES[1]));
    EXPECT_EQ(empty.CRIT_COMB, 0);

    // A check that solves it again (the minimums give it a direction) clears
    // the reason.
    checkMember(m, st, CheckMinimums{1000, 1000, 1000});
    EXPECT_FALSE(checkFailed(m.FORCES[2]));
}

TEST_F(CheckMember, WithoutCombinationsSaysSoAndKeepsTheCriticalOne)
{
    m.CRIT_COMB = 3;
    bool progressed = false;
    AnalysisFeedback feedback;
    feedback.onProgress = [&](int) { progressed = true; };
    try {
        checkMember(m, st, CheckMinimums{}, &feedback);
        ADD_FAILURE() << "no error";
    } catch (const AnalysisError& e) {
        EXPECT_STREQ(e.what(), "There are no load combinations to check: import a load file first.");
    }
    EXPECT_EQ(m.CRIT_COMB, 3);
    EXPECT_FALSE(progressed);
    EXPECT_THROW(checkMinimums("1000", "x", "1000"), ConversionError);
}

// Each combination is solved first on the lumped section and finished on the
// full one from that plane: the same states as cold solves (solveLimitState
// from the elastic plane) and the
// independent search, in fewer full passes.
TEST_F(CheckMember, CombinationsStartedOnTheLumpedSectionAreTheStatesOfColdSolves)
{
    for (int i = 0; i < 24; ++i)
        addCombination("C", -4000.0 + 260 * i, (i % 5 - 2) * 90.0, (i % 7 - 3) * 45.0);
    const CheckResult r = checkMember(m, st, CheckMinimums{0, 0, 0});
    ASSERT_TRUE(r.failures.empty());
    EXPECT_GT(r.counts.coarsePasses, 0);
    const auto fibers = packedFibers(m);
    const reference::Section ref(m);
    SolverState cold;
    for (int i = 1; i <= m.NFORCE(); ++i) {
        const TFORCE& f = m.FORCES[i];
        const double l = solveLimitState(*fibers, cold, LimitRule::ConcreteTop, fibers->limitStrain(), Vec3{},
                                         vec3(-f.P * 1000, f.MX * 1e6, f.MY * 1e6));
        ASSERT_TRUE(cold.converged) << i;
        // The two states' forces agree to the solver's tolerance of the scales.
        EXPECT_NEAR(f.LOAD_FRACTION * f.P, l * f.P, 2 * SOLVER_TOLERANCE * fibers->axialScale() / 1000) << i;
        EXPECT_NEAR(f.LOAD_FRACTION * f.MX, l * f.MX, 2 * SOLVER_TOLERANCE * fibers->momentScaleX() / 1e6) << i;
        EXPECT_NEAR(f.LOAD_FRACTION * f.MY, l * f.MY, 2 * SOLVER_TOLERANCE * fibers->momentScaleY() / 1e6) << i;
        if (i % 6 == 1) {
            const std::optional<double> expected = ref.loadFraction(-f.P, f.MX, f.MY);
            ASSERT_TRUE(expected) << i;
            EXPECT_NEAR(f.LOAD_FRACTION, *expected, 1e-5 * *expected) << i;
        }
    }
    EXPECT_LT(r.counts.passes, cold.counts.passes);
}

TEST_F(CheckMember, CountsItsSolvesAndSolvesTensionAtTheCapacityOfTheBars)
{
    // Pure tension ends where every bar has yielded: As·fy / P. With a small
    // moment the state stays a little short of that corner of the surface,
    // as the independent search of the limit planes finds too.
    addCombination("COMPRESSION", -1500, 100, 100);
    addCombination("TENSION", 300, 0, 0);
    addCombination("BENT TENSION", 300, 0.1, 0);
    const CheckResult r = checkMember(m, st, CheckMinimums{0, 0, 0});
    EXPECT_EQ(r.counts.solves, 3);
    EXPECT_EQ(r.counts.unconverged, 0);
    EXPECT_TRUE(r.failures.empty());
    AnalysisResults cap;
    CALC_NMAX(m, cap);
    EXPECT_NEAR(m.FORCES[2].LOAD_FRACTION, -cap.NMIN / 300, 1e-9);
    const std::optional<double> bent = reference::Section(m).loadFraction(-300, 0.1, 0);
    ASSERT_TRUE(bent);
    EXPECT_LT(*bent, -cap.NMIN / 300);
    EXPECT_NEAR(m.FORCES[3].LOAD_FRACTION, *bent, 1e-5 * *bent);
    // The state's tally runs on across commands.
    checkMember(m, st, CheckMinimums{0, 0, 0});
    EXPECT_EQ(st.counts.solves, 6);
}

}  // namespace
}  // namespace velt
