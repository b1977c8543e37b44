// velt-section-cli's analysis commands, run as a user would run them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/limit_surface_reference.h"
#include "analysis/load_check.h"
#include "cli/cli_run.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"

namespace {

using velt::test::CliRun;
using velt::test::runCli;

std::string data(const char* name) { return std::string(VELT_TEST_DATA_DIR) + "/" + name; }

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The numbers of a CSV line; an empty field (a value not computed) reads as
// NaN, so that comparing it fails.
std::vector<double> fields(const std::string& csvLine)
{
    std::vector<double> v;
    std::istringstream in(csvLine);
    for (std::string f; std::getline(in, f, ',');)
        v.push_back(f.empty() ? std::nan("") : std::stod(f));
    return v;
}

// 400 × 600 C20 column with four 20 mm bars and three load combinations.
const std::string kColumn = data("analysis_rect_column.sec");

// The column as the commands mesh it by default (100 mm, the first grades),
// for the independent search of its limit planes.
velt::reference::Section referenceColumn()
{
    velt::SectionModel m = velt::FormCreate();
    velt::openSectionFile(m, kColumn);
    velt::meshSection(m, "100", velt::MeshGrades{});
    return velt::reference::Section(m);
}

TEST(CliPm, CsvOfTheTwoNPlusTwoPointsAtTheAngleAsGiven)
{
    const CliRun r = runCli("pm " + kColumn + " --angle 30 --steps 4");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Point,P,MX,MY,M,Converged");
    // Full precision: the tension capacity of four bars of 314 mm² at 400.2.
    EXPECT_EQ(lines[1].substr(0, 12), "1,-502.6512,");
    EXPECT_EQ(lines[1].substr(1), lines[10].substr(2));  // the polygon closes
    // The angle is not negated: on its side MX goes with sin 30° and MY with
    // cos 30°, both positive.
    const std::vector<double> p3 = fields(lines[3]);
    ASSERT_EQ(p3.size(), 6u);
    EXPECT_EQ(p3[0], 3);
    EXPECT_GT(p3[2], 0);
    EXPECT_GT(p3[3], 0);
    EXPECT_NEAR(p3[2] / p3[3], std::tan(30 * M_PI / 180), 1e-6);
    EXPECT_NEAR(p3[4], std::hypot(p3[2], p3[3]), 1e-6);
    // Every point is a computed capacity, the tension end included.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].back(), '1') << lines[i];
    EXPECT_EQ(r.err, "");
}

TEST(CliPm, TextAndMeshOptions)
{
    // The window's memo text; C30 instead of the first grade raises the
    // squash load to 400·600·13.4 + 1256·400.2 N.
    const CliRun r = runCli("pm " + kColumn + " --angle 0 --text --concrete C30 --mesh-size 50");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 63u);
    EXPECT_EQ(lines[0], "      P[kN],     M[kNm],");
    EXPECT_EQ(lines[31], "   3718.651,      0.000,");
}

TEST(CliMm, CsvOfPointsZeroToNWithTheirAngles)
{
    CliRun r = runCli("mm " + kColumn + " --axial 500 --steps 4");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Point,Angle,MX,MY,Converged,Near_MX,Near_MY");
    const std::vector<double> p0 = fields(lines[1]), p1 = fields(lines[2]);
    EXPECT_EQ(p0[1], 0);
    EXPECT_EQ(p1[1], 90);
    // At 0° all of the moment is MY, at 90° all MX, each the section's
    // capacity at 500 kN in that direction (the solver's tolerance and the
    // ten printed digits leave far less than 1e-4).
    const velt::reference::Section ref = referenceColumn();
    const double my0 = *ref.momentAt(500, 0), mx90 = *ref.momentAt(500, velt::reference::kPi / 2);
    EXPECT_NEAR(p0[2], 0, 1e-6 * my0);
    EXPECT_NEAR(p0[3], my0, 1e-4 * my0);
    EXPECT_NEAR(p1[2], mx90, 1e-4 * mx90);
    EXPECT_NEAR(p1[3], 0, 1e-6 * mx90);

    r = runCli("mm " + kColumn + " --axial 500 --steps 4 --text");
    ASSERT_EQ(r.status, 0) << r.err;
    lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "     Mx[kNm]     My[kNm]");
}

TEST(CliAxialRange, ForcesTheSectionCannotCarryAreRefusedWithTheRange)
{
    // The range runs from the tension capacity, −1256·400.2 N, to the squash
    // load, 400·600·8.93333 + 1256·400.2 N; beyond either end, and for the
    // moment-curvature curve as for the contour, nothing is printed.
    const std::string range = "between -502.7 kN (the tension capacity) and 2646.7 kN (the squash load)";
    for (const std::string& command : {"mm " + kColumn + " --axial 3000 --steps 4", "mm " + kColumn + " --axial 1e30",
                                       "mphi " + kColumn + " --axial -1005.3", "mphi " + kColumn + " --axial 2647"}) {
        const CliRun r = runCli(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_TRUE(r.out.empty()) << command << ": " << r.out;
        EXPECT_NE(r.err.find("is outside what the section can carry"), std::string::npos) << command << r.err;
        EXPECT_NE(r.err.find(range), std::string::npos) << command << ": " << r.err;
    }
}

TEST(CliMphi, CsvOfStepsZeroToNAboutEitherAxis)
{
    CliRun r = runCli("mphi " + kColumn + " --axial 300 --steps 5");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Step,M,Phi,Converged,NA_Angle,Secant_EI");
    EXPECT_EQ(lines[1], "0,0,0,1,0,");  // no secant stiffness at zero curvature
    // Symmetric about Y: the neutral axis stays along X.
    EXPECT_NEAR(fields(lines[6])[4], 0, 1e-3);
    // Step 5 at 0.0035: the plane bent about X carrying 300 kN.
    const auto top = referenceColumn().curvatureStep(300, 0.0035);
    ASSERT_TRUE(top);
    EXPECT_NEAR(fields(lines[6])[1], top->first, 1e-4 * top->first);
    EXPECT_NEAR(fields(lines[6])[2], top->second, 1e-4 * top->second);
    EXPECT_NEAR(fields(lines[6])[5], top->first / top->second, 2e-4 * top->first / top->second);
    const double mx = fields(lines[6])[1];

    r = runCli("mphi " + kColumn + " --axial 300 --steps 5 --axis y --negative --max-strain 0.003");
    ASSERT_EQ(r.status, 0) << r.err;
    lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 7u);
    // About Y the lever arm is the 400 mm width: a smaller moment.
    EXPECT_GT(fields(lines[6])[1], 0);
    EXPECT_LT(fields(lines[6])[1], mx);

    r = runCli("mphi " + kColumn + " --axial 300 --text");
    ASSERT_EQ(r.status, 0) << r.err;
    lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "     M[kNm],     Phi[1/m],    NA[deg],     EI[kNm2],");
    EXPECT_EQ(lines[1], "      0.000,  0.0000E+000,       0.00,    undefined,");

    // 2000 kN is more than uniform compression at the first step's strain
    // carries (at 0.0005 about 1600 kN): that step is not reachable; the
    // later ones are.
    r = runCli("mphi " + kColumn + " --axial 2000 --steps 7");
    // A step without a result: the run says so in its status too.
    ASSERT_EQ(r.status, 3) << r.err;
    lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], "1,,,0,,");
    EXPECT_EQ(fields(lines[8])[3], 1);
    EXPECT_GT(fields(lines[8])[1], 0);
    EXPECT_NE(r.err.find("steps are not reachable"), std::string::npos) << r.err;
}

// --idealise: first yield and the line of equal area instead of the curve,
// consistent with the curve of the same run; where the curve cannot be
// idealised the reason on stderr, no row and status 3.
TEST(CliMphi, IdealiseGivesFirstYieldAndEqualAreaLine)
{
    const CliRun curve = runCli("mphi " + kColumn + " --axial 300");
    ASSERT_EQ(curve.status, 0) << curve.err;
    const auto steps = linesOf(curve.out);
    CliRun r = runCli("mphi " + kColumn + " --axial 300 --idealise");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "FirstYield_M,FirstYield_Phi,Mn,Phi_y,Phi_u,M_u,Ductility,Yield_Fiber,Yield_Kind");
    EXPECT_EQ(lines[1].substr(lines[1].rfind(',') + 1), "bar tension");
    const auto v = fields(lines[1].substr(0, lines[1].rfind(',')));
    const auto last = fields(steps.back());
    EXPECT_EQ(v[4], last[2]);  // the ultimate curvature is the last step's
    EXPECT_EQ(v[5], last[1]);
    EXPECT_NEAR(v[2] / v[3], v[0] / v[1], 1e-9 * v[2] / v[3]);  // the elastic branch runs through first yield
    EXPECT_NEAR(v[6], v[4] / v[3], 1e-9 * v[6]);
    // First yield lies between the steps that bracket the bar's yield, below
    // the nominal moment.
    EXPECT_GT(v[1], 0);
    EXPECT_LT(v[1], v[3]);
    EXPECT_LT(v[0], v[2]);

    r = runCli("mphi " + kColumn + " --axial 300 --idealise --text");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesOf(r.out)[0], "Idealised M-Phi (elasto-plastic, equal areas):");
    EXPECT_NE(r.out.find("Curvature ductility"), std::string::npos) << r.out;

    // One step: the bars have yielded there, and nothing brackets first
    // yield.
    r = runCli("mphi " + kColumn + " --axial 300 --steps 1 --idealise");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(linesOf(r.out).size(), 1u) << r.out;
    EXPECT_NE(r.err.find("the idealisation is not computed: The steel has yielded already at the first step"),
              std::string::npos)
        << r.err;
}

TEST(CliPmm, SixCurvesInOrder)
{
    CliRun r = runCli("pmm " + kColumn + " --steps 2");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 1u + 6 * 6);
    EXPECT_EQ(lines[0], "Curve,Angle,Point,P,MX,MY,Converged");
    for (int c = 0; c < 6; ++c)
        for (int j = 1; j <= 6; ++j) {
            const std::vector<double> row = fields(lines[static_cast<std::size_t>(1 + 6 * c + j - 1)]);
            ASSERT_EQ(row.size(), 7u);
            EXPECT_EQ(row[6], 1);
            EXPECT_EQ(row[0], c);
            EXPECT_EQ(row[1], 30 * c);
            EXPECT_EQ(row[2], j);
        }

    r = runCli("pmm " + kColumn + " --steps 2 --text");
    ASSERT_EQ(r.status, 0) << r.err;
    lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u + 6 * 6);
    EXPECT_EQ(lines[0], "PMM_CURVE_DATA");
}

TEST(CliCheck, PrintsTheExportAndNamesFailuresOnStderr)
{
    CliRun r = runCli("check " + kColumn);
    // COMB1 is not carried (its load fraction is below 1): the section fails.
    ASSERT_EQ(r.status, 4) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "No,LoadComb,P,Mx,My,Load_Fraction,Failure,Solved_With_Minimums,");
    EXPECT_EQ(lines[1].substr(0, 20), "1,COMB1,-2000,150,-3");
    EXPECT_NE(r.err.find("critical load combination"), std::string::npos) << r.err;
    // No minimums unless asked for: each load fraction puts its combination's
    // own load on the section's surface, as the independent search of the
    // limit planes finds it on the same fibers.
    const velt::reference::Section ref = referenceColumn();
    const double loads[][3] = {{2000, 150, -30}, {500, 20, 200}, {-300, 0, 0}};
    // Field 6 of a line: its load fraction.
    auto fractionOf = [](const std::string& line) {
        std::istringstream in(line);
        std::string f;
        for (int k = 0; k < 6; ++k)
            std::getline(in, f, ',');
        return std::stod(f);
    };
    for (int i = 0; i < 3; ++i) {
        const double lf = fractionOf(lines[static_cast<std::size_t>(i) + 1]);
        const std::optional<double> want = ref.loadFraction(loads[i][0], loads[i][1], loads[i][2]);
        ASSERT_TRUE(want) << i;
        // Printed with ten significant digits, not three decimals.
        std::istringstream in(lines[static_cast<std::size_t>(i) + 1]);
        std::string field;
        for (int k = 0; k < 6; ++k)
            std::getline(in, field, ',');
        EXPECT_GT(field.size(), 6u) << field;
        EXPECT_NEAR(lf, *want, 0.0005 + 1e-4 * *want) << "combination " << i + 1;
    }

    // --loads replaces the file's combinations; the all-zero combination has
    // no direction and fails on its own: it has no load fraction but its
    // reason and the run lists it; COMB1's load fraction below 1 decides the
    // status (4, the section fails) over the unsolved one (3).
    const std::string out =
        (std::filesystem::temp_directory_path() / ("loads_checked_" + std::to_string(getpid()) + ".csv")).string();
    r = runCli("check " + kColumn + " --loads " + data("loads_zero_combination.csv") + " --output " + out);
    ASSERT_EQ(r.status, 4) << r.err;
    EXPECT_TRUE(r.out.empty());
    lines = linesOf(readFile(out));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(0, 23), "2,NOTHING,0,0,0,,The lo");
    EXPECT_NE(r.err.find("case Error:2 (NOTHING): The load vector is zero"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1 of 2 load combinations failed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("case Error:1"), std::string::npos) << r.err;
    // What the check wrote, the import reads again, in its own units: the
    // load fraction of the first combination comes out the same.
    const double first = fractionOf(lines[1]);
    r = runCli("check " + kColumn + " --loads " + out);
    EXPECT_NE(r.err.find(out + ": read as kN, kNm: the program's own export"), std::string::npos) << r.err;
    EXPECT_EQ(fractionOf(linesOf(r.out)[1]), first);
    std::filesystem::remove(out);

    // A minimum asked for changes a combination: the forces solved for stand
    // in the last column, and stderr counts them.
    r = runCli("check " + kColumn + " --min-my 100");
    // COMB1 and TENSION, with 100 kNm, are beyond the section: it fails.
    ASSERT_EQ(r.status, 4) << r.err;
    lines = linesOf(r.out);
    EXPECT_EQ(lines[1].substr(lines[1].rfind(',', lines[1].size() - 2) + 1), "-2000;150;-100,");
    EXPECT_EQ(lines[2].back(), ',');
    EXPECT_EQ(lines[2][lines[2].size() - 2], ',');  // 200 kNm is beyond the minimum: unchanged
    EXPECT_NE(r.err.find("2 of 3 load combinations were solved with the minimums"), std::string::npos) << r.err;

    // A load file without a header, or with one the import does not
    // understand, is read as N and N·mm, and the run says so.
    // The status says whether the section carries them all: the first two
    // files hold COMB1 (load fraction below 1), the third tiny loads.
    const struct {
        const char* file;
        const char* says;
        int status;
    } headers[] = {
        {"loads_no_header.csv",
         "loads_no_header.csv: read as N, N·mm: the file has no header line (its first line "
         "was read as combination 1)",
         4},
        {"loads_header_not_recognised.csv", "loads_header_not_recognised.csv: read as N, N·mm: header not recognised",
         4},
        {"loads_kn_values_in_n_file.csv", "loads_kn_values_in_n_file.csv: the values look like kN and kNm", 0},
    };
    for (const auto& h : headers) {
        r = runCli("check " + kColumn + " --loads " + data(h.file));
        ASSERT_EQ(r.status, h.status) << r.err;
        EXPECT_NE(r.err.find(h.says), std::string::npos) << r.err;
    }
}

TEST(CliReport, SummaryDataAndPointTables)
{
    CliRun r = runCli("report " + kColumn + " --kind summary --concrete C30 --mesh-size 50");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  Concrete          C30\n  Rebar          STEEL1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  MeshSize           50"), std::string::npos);
    EXPECT_NE(r.out.find("    4      50.000     550.000   20.0"), std::string::npos);

    r = runCli("report " + kColumn + " --kind data");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Section Area(mm2)   240000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loading Checking"), std::string::npos);

    r = runCli("report " + kColumn + " --kind pm --pm-steps 4 --mm-steps 4 --angle 30 --axial 200");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("P-M Angle = 90.0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("P-M Angle = 30.0"), std::string::npos);
    EXPECT_NE(r.out.find("Axial Force = 200.0"), std::string::npos);
}

TEST(CliErrors, BadUsageExitsTwoAndFailuresExitOneWithOneLineNamingTheFile)
{
    const struct {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"pm " + kColumn, 2, "--angle is required"},
        {"mm " + kColumn + " --steps 8", 2, "--axial is required"},
        {"mphi " + kColumn, 2, "--axial is required"},
        {"pm " + kColumn + " --angle 0 --steps 1", 2, "--pm-steps: The P-M axial-force steps must be 2"},
        {"mm " + kColumn + " --axial 10 --steps 0", 2, "--mm-steps: The Mx-My angle steps must be 1"},
        {"mphi " + kColumn + " --axial 10 --steps 0", 2, "--mphi-steps: The M-Phi steps must be 1"},
        {"mphi " + kColumn + " --axial 10 --steps 2.5", 2, "'2.5' is not a valid integer value"},
        {"mm " + kColumn + " --axial 1e3kN", 2, "'1e3kN' is not a valid floating point value"},
        {"mphi " + kColumn + " --axial 10 --axis z", 2, "--axis must be x or y"},
        {"pm " + kColumn + " --angle 0 --direction myy", 2, "unknown option --direction"},
        {"pm " + kColumn + " --angle 0 --format csv", 2, "unknown option --format"},
        {"check " + kColumn + " --p-min 0", 2, "unknown option --p-min"},
        {"report " + kColumn + " --kind pdf", 2, "--kind must be summary, data or pm"},
        {"report " + kColumn + " --kind summary --angle 30", 2, "--angle does not apply to report --kind summary"},
        {"report " + kColumn + " --kind pm --loads x.csv", 2, "--loads does not apply to report --kind pm"},
        {"check " + data("analysis_steel_plate.sec"), 1,
         data("analysis_steel_plate.sec") + ": the section file holds no load combinations"},
        // An empty load file is the load file's trouble, not the section's.
        {"check " + kColumn + " --loads " + data("loads_empty.csv"), 1, "loads_empty.csv: no load combinations"},
        {"check " + kColumn + " --loads " + data("loads_header_only.csv"), 1,
         "loads_header_only.csv: no load combinations"},
        {"check " + kColumn + " --loads " + data("loads_short_line.csv"), 1,
         "loads_short_line.csv: line 3: a load combination needs 5 fields"},
        {"check " + kColumn + " --loads " + data("loads_bad_number.csv"), 1,
         "loads_bad_number.csv: line 3: '12kNm' is not a valid floating point value"},
        {"pm " + data("no_such_section.sec") + " --angle 0", 1, "no_such_section.sec"},
        {"mm " + kColumn + " --axial 10 --mesh-size 0", 2, "--mesh-size 0: the mesh size must be greater than 0"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
        if (c.status == 1) {
            // One line of error; the mesh's warnings (a coarse mesh of a
            // plate) come before it, each once.
            std::vector<std::string> errors;
            for (const std::string& line : linesOf(r.err))
                if (line.rfind("warning: ", 0) != 0)
                    errors.push_back(line);
            EXPECT_EQ(errors.size(), 1u) << c.args << "\n" << r.err;
        }
    }
}

}  // namespace
