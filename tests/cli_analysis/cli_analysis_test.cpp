// velt-section-cli's analysis commands, run as a user would run them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CliRun {
    int status = -1;
    std::string out, err;
    std::vector<std::string> lines() const
    {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        return v;
    }
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string data(const char* name) { return std::string(VELT_TEST_DATA_DIR) + "/" + name; }

CliRun cli(const std::string& arguments)
{
    // Tests run as parallel processes: every run has files of its own.
    static int counter = 0;
    const std::string stem = ::testing::TempDir() + "/cli_analysis_" + std::to_string(getpid()) + "_" +
                             std::to_string(++counter);
    const std::string out = stem + ".out", err = stem + ".err";
    const std::string command = std::string(VELT_CLI_PATH) + " " + arguments + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

const std::string kColumn = data("analysis_rect_column.sec");

TEST(CliPm, PrintsTheCurveTextTheWindowExports)
{
    const CliRun r = cli("pm " + kColumn);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.lines();
    ASSERT_EQ(lines.size(), 63u);
    EXPECT_EQ(lines[0], "Axial_Force,   Moment_M,");
    // Tension capacity of the four 20 mm bars, closing the polygon.
    EXPECT_EQ(lines[1].substr(0, 12), "   -502.651,");
    EXPECT_EQ(lines[1], lines[62]);
    // Squash load: C20 over 400 × 600 plus the bars.
    EXPECT_EQ(lines[31].substr(0, 12), "   2646.651,");
}

TEST(CliPm, CsvGivesEveryComponentAndMyyBendsInMx)
{
    const CliRun r = cli("pm " + kColumn + " --direction myy --steps 4 --format csv");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "NUM,P,MX,MY,M");
    // Point 3 lies on the angle side: MX negative (angle −90°), MY zero.
    std::istringstream row(lines[3]);
    std::string num, p, mx, my, m;
    std::getline(row, num, ',');
    std::getline(row, p, ',');
    std::getline(row, mx, ',');
    std::getline(row, my, ',');
    std::getline(row, m, ',');
    EXPECT_EQ(num, "3");
    EXPECT_LT(std::stod(mx), -10);
    EXPECT_LT(std::fabs(std::stod(my)), 1e-6);
    EXPECT_GT(std::stod(m), 10);
}

TEST(CliMm, ContourAtAnAxialForce)
{
    const CliRun r = cli("mm " + kColumn + " --axial 500 --steps 8");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "  Moment_Myy  Moment_Mzz");
    EXPECT_EQ(lines[1], lines[9]);
}

TEST(CliCheck, ChecksTheCombinationsOfTheFileOrOfACsv)
{
    CliRun r = cli("check " + kColumn);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "No,LoadComb,P,Mx,My,Load_Fraction,");
    EXPECT_EQ(lines[1].substr(0, 34), "1,COMB1,-2000.000,150.000,-30.000,");
    EXPECT_NE(r.err.find("critical load combination"), std::string::npos) << r.err;

    const std::string out = ::testing::TempDir() + "/loads_checked_" + std::to_string(getpid()) + ".csv";
    r = cli("check " + kColumn + " --loads " + data("loads_basic.csv") + " --p-min 0 --mx-min 0 --my-min 0 -o " +
            out);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = readFile(out);
    EXPECT_EQ(written.rfind("No,LoadComb,P,Mx,My,Load_Fraction,\r\n1,COMB1,-2000.000,", 0), 0u) << written;
    EXPECT_NE(written.find("3,GRAVITY,-3500.001,15.000,0.000,"), std::string::npos);
    std::filesystem::remove(out);
}

TEST(CliMphiAndPmm, CurveAndSurfaceTexts)
{
    CliRun r = cli("mphi " + kColumn + " --axial 300");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "   Moment_M,  Curvature,");
    EXPECT_EQ(lines[1], "      0.000,  0.0000E+000,");

    r = cli("pmm " + kColumn + " --steps 3");
    ASSERT_EQ(r.status, 0) << r.err;
    lines = r.lines();
    ASSERT_EQ(lines.size(), 2u + 6 * 8);
    EXPECT_EQ(lines[0], "PMM_CURVE_DATA");
}

TEST(CliReport, SummaryDataAndPointTables)
{
    CliRun r = cli("report " + kColumn + " --kind summary --concrete C30 --mesh-size 50");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  Concrete          C30\n  Rebar          STEEL1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  MeshSize           50"), std::string::npos);
    EXPECT_NE(r.out.find("    4      50.000     550.000   20.0"), std::string::npos);

    r = cli("report " + kColumn + " --kind data");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Section Area(mm2)   240000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loading Checking"), std::string::npos);

    r = cli("report " + kColumn + " --kind pm --pm-steps 4 --mm-steps 4 --angle 30 --axial 200");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("P-M Angle = 90.0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("P-M Angle = 30.0"), std::string::npos);
    EXPECT_NE(r.out.find("Axial Force = 200.0"), std::string::npos);
}

TEST(CliErrors, BadUsageExitsTwoAndFailuresExitOne)
{
    const struct {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"report " + kColumn + " --kind pdf", 2, "--kind must be summary, data or pm"},
        {"mm " + kColumn + " --axial 1e3kN", 2, "'1e3kN' is not a valid floating point value"},
        {"pm " + kColumn + " --direction diagonal", 2, "--direction must be mxx, myy or angle"},
        {"mphi " + kColumn + " --steps 2.5", 2, "'2.5' is not a valid integer value"},
        {"pm " + kColumn + " --steps 1", 1, "P-M axial-force steps must be 2"},
        {"check " + data("analysis_steel_plate.sec"), 1, "no load combinations to check"},
        {"check " + kColumn + " --loads " + data("loads_bad_number.csv"), 1,
         "loads_bad_number.csv: line 3: '12kNm' is not a valid floating point value"},
        {"pm " + data("no_such_section.sec"), 1, "no_such_section.sec"},
    };
    for (const auto& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace
