/*
 * Runs the export-dxf, import-dxf and export-xtract commands through runCli and compares their
 * status, messages and files with what the library gives for the same section. Status 0 means the
 * file was written, 1 that an input or output file was refused, and 2 that the command line was
 * wrong. A command that fails must leave no new file behind, so the tests clear the output path
 * before they check for that.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "io/dxf_writer.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "io/xtract_file.h"

using namespace velt;
using velt::test::quoteArg;
using velt::test::runCli;

namespace {

const std::string kData = VELT_TEST_DATA_DIR;

// The process id in the name keeps test programs that run at the same time from writing over each
// other's files.
std::string temp(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("velt_cli_x_" + std::to_string(getpid()) + "_" + name)).string();
}

}  // namespace

TEST(CliExchange, DxfOutAndBackIn)
{
    const std::string sec = kData + "/surface_encased_i_off_centre.sec";
    const std::string dxf = temp("out.dxf");
    const std::string back = temp("back.sec");
    const auto out = runCli("export-dxf " + quoteArg(sec) + " -o " + quoteArg(dxf));
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "wrote " + dxf + ": CONC_NPOINT 4, NSTEELPOLY 1, NBAR 4\n");
    SectionModel m = FormCreate();
    openSectionFile(m, sec);
    // The command must write line for line what the library exports for the section opened here.
    EXPECT_EQ(readTextLines(dxf), exportDxfLines(m));

    const auto in = runCli("import-dxf " + quoteArg(dxf) + " -o " + quoteArg(back));
    ASSERT_EQ(in.status, 0) << in.err;
    // Our own drawings name no unit: they are read as the mm they are.
    EXPECT_EQ(in.out, "The drawing names no unit ($INSUNITS): it was read as mm.\n"
                      "Read an outline of 4 points, 1 steel shape and 4 bars (4 × 25 mm).\n");
    SectionModel b = FormCreate();
    openSectionFile(b, back);
    // The file keeps five decimals; the drawing had three of the same values.
    EXPECT_EQ(SAVE_VELT_SEC_DATA(b), SAVE_VELT_SEC_DATA(m));

    // What was skipped is said; a malformed drawing writes nothing.
    const auto skipped =
        runCli("import-dxf " + quoteArg(kData + "/dxf_r2000_lwpolyline.dxf") + " -o " + quoteArg(back));
    ASSERT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_EQ(skipped.out, "The drawing is in millimetres ($INSUNITS 4).\n"
                           "Read an outline of 4 points, 0 steel shapes and 4 bars (2 × 25 mm, 2 × 20 mm).\n"
                           "Skipped what the section cannot use: 1 TEXT, 1 LINE, 1 INSERT.\n");
    // The import above has just written this file; left in place, it would make the check below
    // fail even though the bad drawing wrote nothing.
    std::filesystem::remove(back);
    const auto bad = runCli("import-dxf " + quoteArg(kData + "/dxf_not_a_number.dxf") + " -o " + quoteArg(back));
    EXPECT_EQ(bad.status, 1);
    // A decimal comma is not accepted, and the message gives the file and the line where reading
    // stopped.
    EXPECT_EQ(bad.err, kData + "/dxf_not_a_number.dxf: line 68: '12,5' is not a valid floating point value\n");
    EXPECT_FALSE(std::filesystem::exists(back));
    std::filesystem::remove(dxf);
}

TEST(CliExchange, XtractWithMeshSizeAndNeverOverASectionFileUnasked)
{
    const std::string sec = kData + "/rect_400x600_4bars.sec";
    const std::string out = temp("out.xpj");
    const auto r = runCli("export-xtract " + quoteArg(sec) + " -o " + quoteArg(out) + " --mesh-size 50");
    ASSERT_EQ(r.status, 0) << r.err;
    SectionModel m = FormCreate();
    openSectionFile(m, sec);
    // --mesh-size must act exactly as if the section itself had this mesh size.
    m.MESH_SIZE = 50;
    EXPECT_EQ(readTextLines(out), EXPORT_XTARCT_FILE(m));

    // Over a copy of the section file: refused, then written with --force.
    const std::string copy = temp("copy.sec");
    // Overwrites a copy that an interrupted run may have left, which would otherwise make
    // copy_file throw.
    std::filesystem::copy_file(sec, copy, std::filesystem::copy_options::overwrite_existing);
    const auto refused = runCli("export-xtract " + quoteArg(sec) + " -o " + quoteArg(copy));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, copy + ": a section file; the XTRACT input file is not written over it (--force does)\n");
    // The refusal came before any writing: the copy still reads as a section file.
    EXPECT_TRUE(isSectionFile(copy));
    const auto forced = runCli("export-xtract " + quoteArg(sec) + " -o " + quoteArg(copy) + " --force");
    EXPECT_EQ(forced.status, 0) << forced.err;
    // The XTRACT text has replaced the section, so the file is no longer recognised as one.
    EXPECT_FALSE(isSectionFile(copy));
    std::filesystem::remove(copy);
    std::filesystem::remove(out);

    const struct {
        std::string args;
        const char* err;
    } usage[] = {
        {"export-xtract " + sec, "velt-section-cli export-xtract: missing -o OUT\n"},
        {"export-xtract " + sec + " -o " + out + " --mesh-size 0",
         "velt-section-cli export-xtract: --mesh-size must be greater than 0 mm\n"},
        {"export-dxf " + sec, "velt-section-cli export-dxf: missing -o OUT.dxf\n"},
        {"import-dxf -o " + out, "velt-section-cli import-dxf: missing IN.dxf\n"},
    };
    // Mistakes in the command line exit with 2, apart from the 1 of a refused file. Zero counts as
    // a wrong mesh size too, since it must be greater than 0.
    for (const auto& u : usage) {
        const auto e = runCli(u.args);
        EXPECT_EQ(e.status, 2) << u.args;
        // The usage text follows the message, so only the part before "Usage:" is compared.
        // Without a usage text, find gives npos and the whole output is compared.
        EXPECT_EQ(e.err.substr(0, e.err.find("Usage:")), u.err) << u.args;
    }
    // The file was removed above, so if it exists now, one of the wrong command lines wrote it.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A drawing the import refuses writes nothing and exits 1; one it reads is
// saved as a section file that opens again. The arcs' chords follow
// --mesh-size.
TEST(CliExchange, ImportedDrawingsOpenAndRefusedOnesWriteNothing)
{
    const std::string out = temp("imported.sec");
    const struct {
        const char* file;
        int status;
    } cases[] = {
        {"dxf_metres.dxf", 0},
        {"dxf_bulged_outline.dxf", 0},
        {"dxf_circle_on_poly.dxf", 0},
        {"dxf_layer_lowercase.dxf", 0},
        {"dxf_outline_on_other_layer.dxf", 1},
        {"dxf_bow_tie.dxf", 1},
        {"dxf_tiny_circle.dxf", 1},
        {"dxf_sliver.dxf", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // All cases share one output path; a file left by an earlier import would look like output
        // of a refused one.
        std::filesystem::remove(out);
        const std::string in = kData + "/" + c.file;
        const auto r = runCli("import-dxf " + quoteArg(in) + " -o " + quoteArg(out));
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status != 0) {
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the message begins with the input's path.
            EXPECT_EQ(r.err.rfind(in + ": ", 0), 0u) << r.err;
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        SectionModel m = FormCreate();
        // Status 0 alone does not show that the saved file is usable; it must open as a section
        // too.
        EXPECT_NO_THROW(openSectionFile(m, out));
    }

    // Imports the same drawing with the given mesh size and reads the number of outline points
    // from the message. The searched text is 14 characters long, and stoi stops at the first
    // character after the digits, so "an outline of 46 points" gives 46. If the text is missing
    // the result is 0, which fails both checks below.
    auto points = [&](const std::string& meshSize) {
        const auto r = runCli("import-dxf " + quoteArg(kData + "/dxf_circle_two_bulges.dxf") + " -o " + quoteArg(out) +
                              " --mesh-size " + meshSize);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto at = r.out.find("an outline of ");
        return at == std::string::npos ? 0 : std::stoi(r.out.substr(at + 14));
    };
    EXPECT_EQ(points("100"), 46);
    // A finer mesh size means shorter chords and more points: at 10 mm there must be more than 3 ×
    // 46 = 138.
    EXPECT_GT(points("10"), 3 * 46);
    // The drawing itself imports without trouble in the cases above, so the status 2 comes from
    // the mesh size of 0.
    EXPECT_EQ(
        runCli("import-dxf " + quoteArg(kData + "/dxf_metres.dxf") + " -o " + quoteArg(out) + " --mesh-size 0").status,
        2);
    std::filesystem::remove(out);
}
