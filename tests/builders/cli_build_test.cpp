// velt-section-cli build, run as a program.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "io/sec_file.h"
#include "model/section_model.h"

namespace velt {
namespace {

// Runs the command-line program through the shell and checks what it leaves behind: exit status,
// printed text and section file. A test builds a path in its own temporary directory, passes it
// after -o, then loads the written file with openSectionFile to check the geometry, so the writer
// and the reader are tested together. Refused input must give the expected status and message and
// leave no file.
struct CliRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The arguments go to the shell as they stand, so it splits them at spaces. Status stays -1 when
// the pipe cannot be opened or the program ends by a signal, which no expected exit code matches.
CliRun runCli(const std::string& arguments)
{
    CliRun r;
    const std::string command = std::string(VELT_CLI_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buf[4096];
    // Reads to end of file before pclose, so the program can't block on a full pipe or lose its
    // reader while still writing.
    while (std::fgets(buf, sizeof buf, pipe))
        r.output += buf;
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class CliBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps tests that run at the same time in separate directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("velt_cli_build_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, since that only leaves the test body.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string out(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(CliBuild, WritesTheSectionWithTheValuesSet)
{
    const std::string beam = out("beam.sec");
    // Covers both spellings, "--set NAME=VALUE" and "--set=NAME=VALUE".
    const CliRun r =
        runCli("build typical 1 --set B=400 --set H=600 --set=d1=50 --set num1=3 --set dia1=20 -o " + beam);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("NBAR 7"), std::string::npos) << r.output;
    SectionModel m = FormCreate();
    openSectionFile(m, beam);
    ASSERT_EQ(m.NBAR(), 3 + 2 + 2);  // bottom, top, one bar each side
    // Bars count from 1 and the origin is mid-section: X = -(400/2 - 50) = -150 and Y = -(600/2 -
    // 50) = -250, with the second of three bottom bars at 0.
    EXPECT_DOUBLE_EQ(m.BARS[1].X, -150);
    EXPECT_DOUBLE_EQ(m.BARS[2].X, 0);
    EXPECT_DOUBLE_EQ(m.BARS[3].Y, -250);
    EXPECT_DOUBLE_EQ(m.BARS[3].DB, 20);
    EXPECT_EQ(m.CONC_POLY.NPOINT, 8);

    const std::string src = out("src.sec");
    const CliRun column = runCli("build composite 3 -o " + src);
    ASSERT_EQ(column.status, 0) << column.output;
    SectionModel c = FormCreate();
    openSectionFile(c, src);
    EXPECT_EQ(c.NBAR(), 20);
    ASSERT_EQ(c.NSTEELPOLY(), 1);
    EXPECT_EQ(c.STEEL_POLY[1].NPOINT, 28);
}

TEST_F(CliBuild, DashWritesTheFileToStandardOutputAndTheCountsToStandardError)
{
    // Doesn't use runCli, which merges the two streams this test must tell apart.
    const std::string piped = out("piped.sec"), counts = out("counts.txt");
    const int status =
        std::system((std::string(VELT_CLI_PATH) + " build typical 0 -o - >" + piped + " 2>" + counts).c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream err(counts);
    const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("NBAR 12"), std::string::npos) << said;
    SectionModel m = FormCreate();
    openSectionFile(m, piped);
    EXPECT_EQ(m.NBAR(), 12);
    // A dash taken as a file name would leave such a file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST_F(CliBuild, RefusesBadInputWithoutWritingAFile)
{
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"build typical 2 --set W=500", 2, "W: \"Circular Column\" has no such value"},
        {"build typical 15", 2, "0 … 14"},
        {"build beam 0", 2, "unknown builder 'beam'"},
        {"build steel 3 --set B", 2, "expected NAME=VALUE"},
        {"build steel 3 --set W=abc", 2, "--set W: 'abc' is not a valid floating point value"},
        {"build steel 3 --set t=600", 1, "Web thickness(t) = 600 must be less than Flange width(W) = 500."},
        {"build composite 9 --set W1=900", 1, "Steel Section 1 Sec Width (tube diameter Dt) = 900 must not be larger"},
        // Bar diameters keep the rules the section file and the material
        // dialog keep.
        {"build typical 0 --set dia1=1e308", 1, "= 1E+308 must not be larger than 1000 mm."},
        {"build typical 3 --set dtyp=0", 1, "Typical Rebar Diameter = 0 must be greater than 0 mm."},
        {"build typical 0 --set num3=10000", 1, "into one whose diameter must not be larger than 1000 mm."},
    };
    // The cases share one path, so a file left by one also fails those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string file = out("refused.sec");
        const CliRun r = runCli(c.arguments + " -o " + file);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(runCli("build typical 0").status, 2);  // no -o
}

}  // namespace
}  // namespace velt
