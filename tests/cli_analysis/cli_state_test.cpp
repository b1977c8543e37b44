// velt-section-cli state: the figures the window shows, the fiber table,
// a load of its own solved as a combination, a solve without a state, and
// bad usage.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "analysis/load_check.h"
#include "analysis/load_state.h"
#include "analysis/section_state.h"
#include "analysis/service_check.h"
#include "cli/cli_run.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "mesh/fiber_mesh.h"

namespace velt {
namespace {

using test::runCli;

std::string data(const char* name) { return std::string(VELT_TEST_DATA_DIR) + "/" + name; }

TextLines linesOf(const std::string& text)
{
    TextLines v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

// The fixture column as the command meshes it at 50 mm, its combinations
// checked with the default minimums, and the state of `request`.
SectionState expected(SectionModel& m, const StateRequest& request)
{
    m = FormCreate();
    openSectionFile(m, data("analysis_rect_column.sec"));
    meshSection(m, "50", {});
    AnalysisResults r;
    SolverState st;
    keepCheckStates(r, m, checkMember(m, st, CheckMinimums{}), CheckMinimums{});
    r.CRIT_SOURCE = m.MESH_SOURCE;
    return sectionState(m, r, request);
}

TEST(CliState, PrintsTheWindowsFiguresAndWritesTheFiberTable)
{
    const std::string csv = (std::filesystem::temp_directory_path() / "velt_cli_state_2.csv").string();
    const auto run = runCli("state " + data("analysis_rect_column.sec") + " --mesh-size 50 --comb 2 -o " + csv);
    ASSERT_EQ(run.status, 0) << run.err;
    SectionModel m;
    const SectionState s = expected(m, {StateOrigin::Combination, 2});
    EXPECT_EQ(linesOf(run.out), stateSummary(m, s));
    EXPECT_EQ(readTextLines(csv), stateFiberTable(m, s));
    std::filesystem::remove(csv);

    // The critical combination, and a plane given directly.
    const auto critical = runCli("state " + data("analysis_rect_column.sec") + " --mesh-size 50 --comb critical");
    ASSERT_EQ(critical.status, 0) << critical.err;
    EXPECT_EQ(linesOf(critical.out), stateSummary(m, expected(m, {StateOrigin::Combination, m.CRIT_COMB})));
    // This plane's most compressed corner is at 0.0085, past the limit
    // strain: said, and shown all the same.
    const auto plane =
        runCli("state " + data("analysis_rect_column.sec") + " --mesh-size 50 --plane 0.0005,-0.01,0.02");
    ASSERT_EQ(plane.status, 0) << plane.err;
    const SectionState past =
        sectionState(m, AnalysisResults{}, {StateOrigin::Plane, 0, planeFromCurvatures(0.0005, -0.01, 0.02)});
    EXPECT_FALSE(past.pastLimit.empty());
    EXPECT_EQ(linesOf(plane.out), stateSummary(m, past));
    EXPECT_NE(plane.err.find("the plane is past the limit state: the largest compressive strain 0.008500 is beyond "
                             "the limit strain 0.0050"),
              std::string::npos)
        << plane.err;
}

TEST(CliState, ALoadOfItsOwnIsSolvedAsACombinationIs)
{
    // Combination 1 of the file is P −2000 kN, MX 150 kNm, MY −30 kNm.
    const auto comb = runCli("state " + data("analysis_rect_column.sec") + " --mesh-size 50 --comb 1");
    const auto load = runCli("state " + data("analysis_rect_column.sec") + " --mesh-size 50 --load -2000,150,-30");
    ASSERT_EQ(comb.status, 0) << comb.err;
    ASSERT_EQ(load.status, 0) << load.err;
    TextLines a = linesOf(comb.out), b = linesOf(load.out);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a[0], b[0]);  // the title names the combination
    a.erase(a.begin());
    b.erase(b.begin());
    EXPECT_EQ(a, b);
}

// --at-load: the state carrying the load itself (the load table's sign, P
// compression negative), the window's figures of it; a load beyond the
// capacity has no state and exits 4, as a check the section fails.
TEST(CliState, TheStateAtTheLoadItselfAndALoadBeyondTheCapacity)
{
    const auto run = runCli("state " + data("analysis_rect_column.sec") + " --mesh-size 50 --at-load -1500,120,-40");
    ASSERT_EQ(run.status, 0) << run.err;
    SectionModel m = FormCreate();
    openSectionFile(m, data("analysis_rect_column.sec"));
    meshSection(m, "50", {});
    const SectionState s = sectionStateAtLoad(m, 1500, 120, -40);
    ASSERT_TRUE(s.valid) << s.problem;
    TextLines expectedLines = stateSummary(m, s);
    expectedLines.push_back("");
    const ServiceLimits limits{0.5, 0.8, 1e-4};
    for (const std::string& l : serviceSummary(checkService(m, s, limits), limits))
        expectedLines.push_back(l);
    const auto withLimit = runCli("state " + data("analysis_rect_column.sec") +
                                  " --mesh-size 50 --at-load -1500,120,-40 --concrete-share 0.5");
    ASSERT_EQ(withLimit.status, 0) << withLimit.err;
    EXPECT_EQ(linesOf(withLimit.out), expectedLines);
    EXPECT_EQ(
        runCli("state " + data("analysis_rect_column.sec") + " --at-load -1500,120,-40 --concrete-share 2").status, 2);
    EXPECT_EQ(runCli("state " + data("analysis_rect_column.sec") + " --comb 1 --steel-share 0.5").status, 2);

    const auto beyond = runCli("state " + data("analysis_rect_column.sec") + " --mesh-size 50 --at-load -1e6,0,0");
    EXPECT_EQ(beyond.status, 4);
    EXPECT_NE(beyond.err.find("beyond the capacity: its load fraction is"), std::string::npos) << beyond.err;
    EXPECT_EQ(runCli("state " + data("analysis_rect_column.sec") + " --at-load -1500,120,-40 --min-p 10").status, 2);
}

TEST(CliState, NoStateIsSaidAndNothingIsWritten)
{
    const std::string csv = (std::filesystem::temp_directory_path() / "velt_cli_state_none.csv").string();
    std::filesystem::remove(csv);
    const auto run =
        runCli("state " + data("analysis_rect_column.sec") + " --load 0,0,0 --min-p 0 --min-mx 0 --min-my 0 -o " + csv);
    // The check could not solve the load: a result not computed.
    EXPECT_EQ(run.status, 3);
    const TextLines out = linesOf(run.out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "Load combination 1 \"LOAD\": the check failed");
    EXPECT_EQ(out[1].rfind("No state: Load combination 1 failed: the check found no load fraction", 0), 0u) << out[1];
    EXPECT_NE(run.err.find("no state:"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(csv));

    // Planes whose strains are no numbers, or beyond 100 %, have no state.
    for (const char* plane : {"1e308,1e308,0", "0,1e308,1e308", "0.5,3,0"}) {
        const auto r = runCli("state " + data("analysis_rect_column.sec") + " --plane " + plane + " -o " + csv);
        EXPECT_EQ(r.status, 1) << plane;
        EXPECT_NE(r.err.find("no state: The plane gives strains"), std::string::npos) << r.err;
        for (const std::string& line : linesOf(r.out))
            EXPECT_LT(line.size(), 200u) << line;  // no strain of 300 digits
        EXPECT_FALSE(std::filesystem::exists(csv));
    }

    const struct {
        const char* args;
        const char* says;
    } usage[] = {
        {"", "give one of --comb N, --load P,MX,MY, --at-load P,MX,MY or --plane E0,KX,KY"},
        {" --comb 1 --plane 0,0,0", "give one of"},
        {" --plane 0,0", "--plane takes three numbers"},
        {" --load 1,x,3", "--load: 'x' is not a valid floating point value"},
        {" --comb 0", "--comb takes a combination number"},
        {" --plane 0,0,1 --min-p 5", "--min-p does not apply to --plane"},
        {" --comb 1 -o out.txt", "-o writes a .csv fiber table"},
    };
    for (const auto& u : usage) {
        const auto r = runCli("state " + data("analysis_rect_column.sec") + u.args);
        EXPECT_EQ(r.status, 2) << u.args;
        EXPECT_NE(r.err.find(u.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace velt
