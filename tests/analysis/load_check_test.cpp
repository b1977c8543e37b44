// Load combinations: the force CSV file and Check Member.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "analysis/load_check.h"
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

    EXPECT_FALSE(importForceCsvFile(m, data("loads_header_only.csv")));
    EXPECT_EQ(m.NFORCE(), 0);
    // A file that starts with a combination rather than a header loses
    // nothing, and the import says so.
    EXPECT_TRUE(importForceCsvFile(m, data("loads_no_header.csv")));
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
    const std::vector<std::string> lines = SAVE_FORCE_CSV_FILE(m);
    const std::vector<std::string> expected = {
        "No,LoadComb,P,Mx,My,Load_Fraction,Failure,",
        "1,COMB1,-2000.000,150.000,-30.000,,Singular matrix; twice,",
        "2,WIND;X,500.000,0.000,80.000,0.000,,",  // a comma would shift the fields
        "3,GRAVITY,-3500.001,15.000,0.000,1.235,,",
    };
    EXPECT_EQ(lines, expected);

    // Written and imported again, the units differ by design: the import reads
    // N and N·mm.
    const std::string path = ::testing::TempDir() + "/loads_export.csv";
    exportForceCsvFile(m, path);
    SectionModel back = FormCreate();
    importForceCsvFile(back, path);
    ASSERT_EQ(back.NFORCE(), 3);
    EXPECT_DOUBLE_EQ(back.FORCES[1].P, -2);
    EXPECT_DOUBLE_EQ(back.FORCES[1].MX, 150e-6);
    std::filesystem::remove(path);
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
    EXPECT_EQ(progress, (std::vector<int>{50, 100, 0}));
    EXPECT_EQ(m.CRIT_COMB, m.FORCES[1].LOAD_FRACTION <= m.FORCES[2].LOAD_FRACTION ? 1 : 2);
}

TEST_F(CheckMember, TheLastOfEqualSmallestLoadFractionsIsCritical)
{
    addCombination("A", -1500, 100, 100);
    addCombination("B", -1500, 100, 100);
    addCombination("C", -100, 10, 10);
    addCombination("D", -1500, 100, 100);
    checkMember(m, st, CheckMinimums{0, 0, 0});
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

    // A check that solves it again clears the reason.
    checkMember(m, st, CheckMinimums{});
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
