/*
 * Runs the mesh and fibers commands as separate processes and judges them by exit status, standard
 * output and standard error. The output is text, which the tests split into name and value pairs
 * or CSV rows before comparing. The figures of the plain rectangle are fixed numbers, while the
 * stiffness figures are compared with the core library called on the same section at the same mesh
 * size. Status 0 is success, 1 a failure in the work itself, 2 bad usage and 3 a figure that could
 * not be given.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "analysis/section_stiffness.h"
#include "cli_run.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/plastic_modulus.h"

using velt::test::runCli;

namespace {
const std::string kData = VELT_TEST_DATA_DIR;
// Built from kData, so it must stay below it: strings at namespace scope are initialised in the
// order they are written within a file.
const std::string kRect = kData + "/rect_400x600_4bars.sec";
}  // namespace

TEST(CliMesh, PrintsTheMeshFigures)
{
    const auto r = runCli("mesh " + kRect);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> v;
    std::istringstream in(r.out);
    std::string name, value;
    // Needs exactly one word after each name; a value with a space in it would shift every later
    // pair.
    while (in >> name >> value)
        v[name] = value;
    EXPECT_EQ(v["NMASSNODE"], "44");
    EXPECT_EQ(v["NSHELL"], "66");
    // The sum of NSHELL and NCFIB, 66 + 4 = 70, and also the number of rows the fibers test
    // expects.
    EXPECT_EQ(v["NFIB"], "70");
    EXPECT_EQ(v["NCFIB"], "4");
    EXPECT_EQ(v["SECTION_AREA"], "240000");
    EXPECT_EQ(v["REBAR_AREA"], "1256");
    // A percentage: 100 · 1256 / 240000 = 0.52333…, printed to ten significant digits.
    EXPECT_EQ(v["REBAR_RATIO"], "0.5233333333");
    EXPECT_EQ(v["REF_X"], "200");
    EXPECT_EQ(v["REF_Y"], "300");
    // Nine names are checked above, so two more are printed; adding or dropping a figure in the
    // command changes this count.
    EXPECT_EQ(v.size(), 11u);

    // Grades by name; a finer mesh keeps the areas.
    const auto fine = runCli("mesh " + kRect + " --mesh-size 25 --concrete C40 --rebar STEEL2");
    ASSERT_EQ(fine.status, 0) << fine.err;
    // The newline belongs to the match: without it a longer number that starts with 240000 would
    // pass too.
    EXPECT_NE(fine.out.find("SECTION_AREA 240000\n"), std::string::npos);
}

TEST(CliMesh, FibersAsCsv)
{
    const auto r = runCli("fibers " + kRect + " --concrete C30");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "NUM,X,Y,AREA,TY,MAT");
    int rows = 0;
    std::string last;
    // The header line is already consumed, so rows counts fibers only.
    while (std::getline(in, line)) {
        ++rows;
        last = line;
        if (rows == 1) {
            EXPECT_EQ(line.substr(0, 2), "1,");
            EXPECT_EQ(line.substr(line.size() - 4), ",1,3");  // concrete, grade 3
        }
    }
    EXPECT_EQ(rows, 70);
    // Bars come after the concrete: the last of the 70 rows is one with TY 3 and 314 mm², a
    // quarter of the 1256 mm² of REBAR_AREA.
    EXPECT_EQ(last, "70,-150,250,314,3,1");
}

TEST(CliMesh, CheckSectionWarningsGoToStderrAndTheMeshIsMadeAnyway)
{
    const std::string file = std::string(VELT_TEST_DATA_DIR) + "/bar_outside.sec";
    for (const char* command : {"mesh ", "fibers "}) {
        const auto r = runCli(command + file);
        ASSERT_EQ(r.status, 0) << r.err;
        // Compares the whole of stderr, not a part of it, so a warning given twice or a second
        // message fails the test.
        EXPECT_EQ(r.err, "warning: Bar 5 at (500.0, 300.0) lies outside the concrete.\n") << command;
        EXPECT_FALSE(r.out.empty());
    }
    // The counterpart: a section with nothing to warn about leaves stderr empty.
    EXPECT_EQ(runCli("mesh " + kRect).err, "");
}

TEST(CliMesh, ErrorsAndUsage)
{
    // err is a part of the expected message, not all of it. The mesh sizes fail at different
    // stages: abc is no number, 1e-400 is too small for a double, and -5 and 0.001 are read
    // correctly but refused as sizes.
    const struct {
        std::string args;
        int status;
        const char* err;
    } cases[] = {
        {"mesh", 2, "missing FILE.sec"},
        {"mesh " + kRect + " --bogus", 2, "unknown option --bogus"},
        {"mesh " + kRect + " --mesh-size", 2, "--mesh-size needs a value"},
        {"frobnicate", 2, "unknown command 'frobnicate'"},
        {"mesh /nonexistent/x.sec", 1, "/nonexistent/x.sec: cannot open the file"},
        // Mesh-size trouble is bad usage and names the option.
        {"mesh " + kRect + " --mesh-size abc", 2, "--mesh-size: 'abc' is not a valid floating point value"},
        {"mesh " + kRect + " --mesh-size 1e-400", 2, "--mesh-size: '1e-400' is out of range"},
        {"mesh " + kRect + " --mesh-size -5", 2, "--mesh-size -5: the mesh size must be greater than 0 mm"},
        {"mesh " + kRect + " --mesh-size 0.001", 2, "--mesh-size 0.001: A mesh size of 0.001 mm is too small"},
        // Outlines the mesh would get wrong.
        {"mesh " + kData + "/outline_crosses_itself.sec", 1,
         "The concrete outline crosses itself at (133.3, 200.0) (edges 1 and 3). It cannot be meshed."},
        {"mesh " + kData + "/outline_traced_twice.sec", 1,
         "The concrete outline runs twice over the same line from (0.0, 0.0) (edges 1 and 5)."},
        {"fibers " + kData + "/outline_crosses_at_a_vertex.sec", 1,
         "The concrete outline crosses itself or goes round twice near ("},
        {"mesh " + kData + "/steel_sticks_out.sec", 1,
         "steel_sticks_out.sec: The mesh does not fit the section: its concrete fibers cover 238750 mm²"},
        {"mesh " + kRect + " --concrete C33", 1, "no concrete grade named 'C33'"},
        {"mesh " + std::string(VELT_TEST_DATA_DIR) + "/truncated.sec", 1, "truncated.sec: line 9:"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // Bad usage is the fault of the command line, so the message must not put the blame on the
        // section file.
        if (c.status == 2) {
            EXPECT_EQ(r.err.find("rect_400x600"), std::string::npos) << r.err;
        }
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << " → " << r.err;
        // A failed command prints nothing on standard output, so a script cannot take a partial
        // result for a whole one.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // Errors that are not usage errors fit on one line.
    const auto missing = runCli("mesh /nonexistent/x.sec");
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);
}

TEST(CliMesh, HelpDocumentsCommandsAndOptions)
{
    const auto r = runCli("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* s : {"mesh FILE.sec", "fibers FILE.sec", "--mesh-size", "--concrete", "--steel", "--rebar"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
    const auto sub = runCli("mesh --help");
    EXPECT_EQ(sub.status, 0);
    EXPECT_NE(sub.out.find("--mesh-size"), std::string::npos);
}

// --stiffness adds the second moments the core computes for the same mesh,
// and for steel shapes their plastic moduli; a section without concrete is
// told why it has no cracked figures instead of being given numbers.
TEST(CliMesh, StiffnessAndPlasticModuliAsTheCoreGivesThem)
{
    // Reads values as numbers and stops at the first one that is not, which would lose every name
    // after it.
    auto figures = [](const std::string& out) {
        std::map<std::string, double> v;
        std::istringstream in(out);
        std::string name;
        double value = 0;
        while (in >> name >> value)
            v[name] = value;
        return v;
    };
    const auto r = runCli("mesh " + kData + "/surface_encased_i_off_centre.sec --mesh-size 20 --stiffness");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = figures(r.out);
    velt::SectionModel m = velt::FormCreate();
    velt::openSectionFile(m, kData + "/surface_encased_i_off_centre.sec");
    // The size has to match the --mesh-size 20 of the command, since the figures are summed over
    // the fibers and change with the mesh.
    velt::meshSection(m, "20", m.MESH_GRADES);
    const velt::SectionStiffness k = velt::sectionStiffness(m);
    const velt::PlasticModuli z = velt::plasticModuli(m);
    ASSERT_TRUE(k.valid) << k.problem;
    for (const auto& [name, expected] : std::map<std::string, double>{{"I1", k.I1},
                                                                      {"I2", k.I2},
                                                                      {"GROSS_I1", k.grossI1},
                                                                      {"I1_CRACKED_POSITIVE", k.crackedI1Positive},
                                                                      {"I2_CRACKED_NEGATIVE", k.crackedI2Negative},
                                                                      {"STEEL_ZX", z.ZX},
                                                                      {"STEEL_ZY", z.ZY}}) {
        // Checked before v[name], which would insert a missing name with the value 0.
        ASSERT_TRUE(v.count(name)) << name;
        // Ten significant digits leave a relative rounding error of at most 5e-10, inside this
        // tolerance. The tolerance scales with expected, which must therefore be positive.
        EXPECT_NEAR(v[name], expected, 1e-9 * expected) << name;
    }

    // Under an axial force and a moment: as the core gives them; where the
    // section is compressed throughout, no figure, the reason, status 3.
    const auto atLoad = runCli(
        "mesh " + kData + "/surface_encased_i_off_centre.sec --mesh-size 20 --stiffness --axial 1000 --moment 300");
    ASSERT_EQ(atLoad.status, 0) << atLoad.err;
    v = figures(atLoad.out);
    const velt::StiffnessAtLoad a = velt::crackedStiffnessAtLoad(m, 1000, 300);
    for (const auto& [name, c] : std::map<std::string, velt::CrackedAtLoad>{{"I1_CRACKED_POSITIVE", a.axis1Positive},
                                                                            {"I2_CRACKED_NEGATIVE", a.axis2Negative}}) {
        ASSERT_TRUE(c.valid) << c.problem;
        // A name the command did not print reads as 0 here and fails, being off by the whole of
        // c.I.
        EXPECT_NEAR(v[name + "_AT_LOAD"], c.I, 1e-9 * c.I) << name;
        EXPECT_NEAR(v[name + "_DEPTH_AT_LOAD"], c.depth, 1e-9 * c.depth) << name;
    }
    const auto whole = runCli("mesh " + kData +
                              "/surface_encased_i_off_centre.sec --mesh-size 20 --stiffness --axial 5000 --moment 1");
    EXPECT_EQ(whole.status, 3);
    EXPECT_FALSE(figures(whole.out).count("I1_CRACKED_POSITIVE_AT_LOAD"));
    EXPECT_NE(whole.err.find("compressed throughout"), std::string::npos) << whole.err;
    // Without --stiffness the load options have nothing to act on, which counts as bad usage.
    EXPECT_EQ(runCli("mesh " + kData + "/surface_encased_i_off_centre.sec --axial 1000 --moment 300").status, 2);

    const auto steel = runCli("mesh " + kData + "/surface_steel_i.sec --mesh-size 10 --stiffness");
    ASSERT_EQ(steel.status, 0) << steel.err;
    v = figures(steel.out);
    // Uses count because v["I1"] would create the entry.
    EXPECT_FALSE(v.count("I1"));
    EXPECT_GT(v["STEEL_ZX"], 0);
    // The reason is given on stderr although the status is 0, unlike the status 3 of the
    // compressed section above.
    EXPECT_NE(steel.err.find("no concrete"), std::string::npos) << steel.err;
}
