/*
 * Checks the text a section model is exported as, and the function that tells section files from
 * other files. The expected text is a fixed head followed by the lines a given model adds, and the
 * two are compared as whole lists of lines, so order, trailing blanks and number formats all
 * count. The last test writes the export to the temporary directory, looks at its first raw bytes,
 * then reads it back and compares it with the lines built in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/sections.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "io/xtract_file.h"

using namespace velt;

namespace {

// Global block, materials, builder and comments: the same in every file.
std::vector<std::string> fixedPart()
{
    // The two empty strings are the blank lines the export opens with; the byte check in the last
    // test sees them as two CR LF pairs.
    std::vector<std::string> lines = {"", "", "Begin_Global", "\tVER = 3.00", "\tUNITS = N-mm", "End_Global", ""};
    // A loop over a braced list needs one element type, hence std::string around each item; it
    // also lets + join the name and the number, which two char pointers cannot do.
    for (const char* k : {"1", "2", "3"})
        for (const std::string& l :
             {std::string("Begin_Material"), std::string("\tNAME = Confined") + k,
              std::string("\tTYPE = Confined Concrete"), std::string("\tFc = 23.30"), std::string("\tey = .0014"),
              std::string("\tecu = .0035"), std::string("\tFl = 23.30"), std::string("\tEc = 22.85E+3"),
              std::string("\tcompStrength = 23.30"), std::string("End_Material"), std::string()})
            lines.push_back(l);
    for (const char* name : {"BiLinear1", "BiLinear2", "BiLinear3", "rebar"})
        for (const std::string& l :
             {std::string("Begin_Material"), std::string("\tNAME = ") + name, std::string("\tTYPE = Bilinear Steel"),
              std::string("\tFy = 200.0"), std::string("\tH = .001"), std::string("\tesu = .01"),
              std::string("\tEs = 199.9E+3"), std::string("End_Material"), std::string()})
            lines.push_back(l);
    // No blank line closes this part, so the expected tails in the tests start with an empty
    // string of their own.
    for (const char* l : {"Begin_Section", "\tBegin_Builder", "\t\tNAME = section2", "\t\tBoundary_Bottom = -20000",
                          "\t\tBoundary_Left = -20000", "\t\tBoundary_Right = 20000", "\t\tBoundary_Top = 20000",
                          "\t\tMin_Triangle_Area = 64.52", "\t\tMax_Number_of_Fibers = 4000", "\t\tWindow_Left = 304.8",
                          "\t\tWindow_Bottom = 304.8", "\t\tWindow_Height = 1219", "\tEnd_Builder", "",
                          "\tBegin_UserComments", "\t\tUser Comments", "\tEnd_UserComments"})
        lines.emplace_back(l);
    return lines;
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(XtractFile, EmptyModelIsTheFixedPartAndTheEnd)
{
    EXPECT_EQ(EXPORT_XTARCT_FILE(FormCreate()), plus(fixedPart(), {"", "End_Section"}));
}

TEST(XtractFile, ShapesClosedAndBarsWithTheirAreas)
{
    // Coordinates are expected with three decimals, so 150.0004 becomes 150.000, and the first
    // vertex is repeated to close the shape: three vertices give four lines.
    SectionModel m = test::withOutline(test::polygon({{0, 0}, {300, 0}, {150.0004, -200.5}}));
    m.STEEL_POLY.append(test::polygon({{10, -10}, {-20.25, -10}, {-20.25, -30}}));
    m.STEEL_POLY.append(TPOLYSHAPE{});  // a shape without points is not written
    // The bar areas follow from 3.14·d²/4: 3.14·20²/4 = 314.000 and 3.14·25²/4 = 490.625. A full π
    // would give 314.159 for the first.
    m.BARS.append(TBAR{50, -20, 20});
    m.BARS.append(TBAR{-1.5, 2.0005, 25});
    m.MESH_SIZE = 37.5;
    const std::vector<std::string> shapes = {
        "",
        "\tBegin_Shape  ",
        "\t\tMATERIAL = Confined1 ",
        "\t\tMESH = 37.50 ",
        "\t\tCOVER = 35.00 ",
        "\t\tMATERIAL_CORE = Confined1",
        "\t\tBegin_Line ",
        "\t\t\t0.000, 0.000",
        "\t\t\t300.000, 0.000",
        "\t\t\t150.000, -200.500",
        "\t\t\t0.000, 0.000",
        "\t\tEnd_Line",
        "\tEnd_Shape",
        "",
        "\tBegin_Shape  ",
        "\t\tMATERIAL = BiLinear1 ",
        "\t\tMESH = 37.50 ",
        "\t\tCOVER = 0.00 ",
        "\t\tMATERIAL_CORE = BiLinear1",
        "\t\tBegin_Line ",
        "\t\t\t10.000, -10.000",
        "\t\t\t-20.250, -10.000",
        "\t\t\t-20.250, -30.000",
        "\t\t\t10.000, -10.000",
        "\t\tEnd_Line",
        "\tEnd_Shape",
        "",
        "\tBegin_Rebar",
        "\t\t50.000, -20.000, 314.000, 0, rebar",
        "\t\t-1.500, 2.001, 490.625, 0, rebar",
        "\tEnd_Rebar",
        "",
        "End_Section",
    };
    EXPECT_EQ(EXPORT_XTARCT_FILE(m), plus(fixedPart(), shapes));
}

TEST(XtractFile, WrittenWithCrLfAndSectionFilesAreRecognised)
{
    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::string out = dir + "/velt_xtract_out.xpj";
    SectionModel m = test::rectangle400x600();
    exportXtractFile(m, out);
    // Binary mode keeps the CR bytes; a text stream on Windows would hand back LF alone.
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // 18 bytes are two line ends (4), the 12 characters of Begin_Global and its line end (2).
    EXPECT_EQ(bytes.str().substr(0, 18), "\r\n\r\nBegin_Global\r\n");
    EXPECT_EQ(readTextLines(out), EXPORT_XTARCT_FILE(m));
    EXPECT_FALSE(isSectionFile(out));

    EXPECT_TRUE(isSectionFile(std::string(VELT_TEST_DATA_DIR) + "/rect_400x600_4bars.sec"));
    // A damaged section file is still the user's section file.
    EXPECT_TRUE(isSectionFile(std::string(VELT_TEST_DATA_DIR) + "/truncated.sec"));
    EXPECT_FALSE(isSectionFile(std::string(VELT_TEST_DATA_DIR) + "/dxf_r12_polyline.dxf"));
    // A path that does not exist and, below, a directory must answer false rather than throw.
    EXPECT_FALSE(isSectionFile(dir + "/velt_no_such_file.sec"));
    EXPECT_FALSE(isSectionFile(dir));
    std::filesystem::remove(out);
}
