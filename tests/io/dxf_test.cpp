#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/sections.h"
#include "io/dxf_reader.h"
#include "io/dxf_writer.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/polygon_properties.h"

using namespace velt;

namespace {

const std::string kData = VELT_TEST_DATA_DIR;

std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("velt_dxf_" + name)).string();
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A drawing's lines from code/value pairs.
std::vector<std::string> drawing(std::initializer_list<std::pair<const char*, const char*>> entities)
{
    std::vector<std::string> lines = {"0", "SECTION", "2", "ENTITIES"};
    for (const auto& [code, value] : entities) {
        lines.emplace_back(code);
        lines.emplace_back(value);
    }
    for (const char* l : {"0", "ENDSEC", "0", "EOF"})
        lines.emplace_back(l);
    return lines;
}

void expectSameShape(const TPOLYSHAPE& got, const TPOLYSHAPE& want, const std::string& what)
{
    ASSERT_EQ(got.NPOINT, want.NPOINT) << what;
    EXPECT_EQ(got.PT.size(), static_cast<std::size_t>(want.NPOINT) + 1) << what;
    for (int i = 0; i < want.NPOINT; ++i) {
        EXPECT_NEAR(got.PT[static_cast<std::size_t>(i)].X, want.PT[static_cast<std::size_t>(i)].X, 5e-4) << what << i;
        EXPECT_NEAR(got.PT[static_cast<std::size_t>(i)].Y, want.PT[static_cast<std::size_t>(i)].Y, 5e-4) << what << i;
    }
}

// Outline, steel shapes and bars within the three decimals of the file.
void expectSameGeometry(const SectionModel& got, const SectionModel& want)
{
    expectSameShape(got.CONC_POLY, want.CONC_POLY, "outline ");
    ASSERT_EQ(got.NSTEELPOLY(), want.NSTEELPOLY());
    for (int k = 1; k <= want.NSTEELPOLY(); ++k)
        expectSameShape(got.STEEL_POLY[k], want.STEEL_POLY[k], "steel " + std::to_string(k) + " ");
    ASSERT_EQ(got.NBAR(), want.NBAR());
    for (int i = 1; i <= want.NBAR(); ++i) {
        EXPECT_NEAR(got.BARS[i].X, want.BARS[i].X, 5e-4) << "bar " << i;
        EXPECT_NEAR(got.BARS[i].Y, want.BARS[i].Y, 5e-4) << "bar " << i;
        EXPECT_NEAR(got.BARS[i].DB, want.BARS[i].DB, 1e-3) << "bar " << i;
    }
}

// The empty model's drawing: what any client parses first.
const char* const kEmptyDrawing = R"(0
SECTION
2
HEADER
9
$LTSCALE
40
30
0
ENDSEC
0
SECTION
  2
TABLES
0
TABLE
  2
STYLE
 70
1
  0
STYLE
  2
ETABS
 70
0
 40
0.0
 41
1.0
 50
0.0
 71
     0
 42
0.2
  3
 
  4
gbcbig.shx
  0
ENDTAB
0
TABLE
2
LTYPE
0
LTYPE
2
DASH
70
0
3
ISO dash space __    __    __    __    __    __
72
65
73
2
40
30.0
49
12.0
49
-18.0
  0
ENDTAB
  0
TABLE
  2
LAYER
 70
18
  0 
LAYER
  2 
POLY
 70
     0
 62
2
  6
CONTINUOUS
  0 
LAYER
  2 
REBAR
 70
     0
 62
7
  6
CONTINUOUS
  0
ENDTAB
0
ENDSEC
0
SECTION
  2
ENTITIES
0
POLYLINE
5
10001
8
POLY
66
1
70
1
0
SEQEND
5
10002
8
0
0
ENDSEC
  0
EOF
)";

}  // namespace

TEST(DxfWriter, EmptyModelIsHeaderOneEmptyOutlineAndEnder)
{
    EXPECT_EQ(exportDxfLines(FormCreate()), split(kEmptyDrawing));
}

TEST(DxfWriter, EntitiesTakeHandlesInOrderAndNumbersWithThreeDecimals)
{
    SectionModel m = test::withOutline(test::rectangle(-0.5, 0, 400, 600));
    m.BARS.append(TBAR{100, 50, 25});
    m.BARS.append(TBAR{-12.3456, 7.0004, 16.3});
    const std::vector<std::string> lines = exportDxfLines(m);
    const std::vector<std::string> header = split(kEmptyDrawing);
    const std::size_t body = header.size() - 20;  // the empty outline and the ender
    ASSERT_GT(lines.size(), body);
    EXPECT_TRUE(std::equal(header.begin(), header.begin() + static_cast<long>(body), lines.begin()));
    const std::vector<std::string> entities(lines.begin() + static_cast<long>(body), lines.end());

    // POLYLINE 10001, VERTEX 10002 … 10005, SEQEND 10006, CIRCLEs 10007, 10008.
    const std::vector<std::string> firstVertex = {"0", "VERTEX", "5", "10002", "8", "0", "10", "-0.500", "20", "0.000",
                                                  "30", "0"};
    EXPECT_TRUE(std::equal(firstVertex.begin(), firstVertex.end(), entities.begin() + 10));
    const std::vector<std::string> tail = {
        "0",  "SEQEND",  "5",  "10006",  "8",  "0",
        "0",  "CIRCLE",  "5",  "10007",  "8",  "REBAR", "10", "100.000", "20", "50.000", "30", "0.00", "40", "12.500",
        "0",  "CIRCLE",  "5",  "10008",  "8",  "REBAR", "10", "-12.346", "20", "7.000",  "30", "0.00", "40", "8.150",
        "0",  "ENDSEC",  "  0", "EOF"};
    ASSERT_GE(entities.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), entities.end() - static_cast<long>(tail.size())));
    EXPECT_EQ(entities.size(), 10 + 4 * 12 + tail.size());

    // A second export starts its handles again; the file has CR LF and no
    // byte-order mark.
    EXPECT_EQ(exportDxfLines(m), lines);
    const std::string path = tempPath("handles.dxf");
    exportDxfFile(m, path);
    const std::string bytes = fileBytes(path);
    EXPECT_EQ(bytes.substr(0, 12), "0\r\nSECTION\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "  0\r\nEOF\r\n");
    std::filesystem::remove(path);
}

TEST(DxfWriter, WritesAPeriodInACommaLocale)
{
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* chosen = nullptr;
    for (const char* name : commaLocales)
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no comma locale installed (de_DE or fr_FR)";
    SectionModel m = FormCreate();
    m.BARS.append(TBAR{1.25, -2.5, 25});
    const std::vector<std::string> lines = exportDxfLines(m);
    std::setlocale(LC_NUMERIC, before.c_str());
    const std::vector<std::string> circle = {"10", "1.250", "20", "-2.500", "30", "0.00", "40", "12.500"};
    EXPECT_TRUE(std::search(lines.begin(), lines.end(), circle.begin(), circle.end()) != lines.end()) << chosen;
}

TEST(DxfRoundTrip, SectionsComeBackToThreeDecimals)
{
    // Sections of every kind: concrete with bars, steel only, steel in
    // concrete, several shapes with many bars and negative coordinates.
    SectionModel shapes = test::squareColumn(600, 4, 25);
    shapes.STEEL_POLY.append(test::rectangle(-100.1234, -10, 100, 10.0006));
    shapes.STEEL_POLY.append(test::circle(120, -80, 30.5, 7));
    recomputeGeometry(shapes, 1000, 800);
    ASSERT_EQ(shapes.NBAR(), 12);

    std::vector<std::pair<std::string, SectionModel>> sections = {{"column with two steel shapes", shapes}};
    for (const char* file : {"rect_400x600_4bars.sec", "surface_steel_i.sec", "surface_encased_i_off_centre.sec",
                             "surface_circle.sec", "surface_hollow_box.sec"}) {
        SectionModel m = FormCreate();
        openSectionFile(m, kData + "/" + file, 1000, 800);
        sections.emplace_back(file, m);
    }
    const std::string path = tempPath("round_trip.dxf");
    for (const auto& [name, section] : sections) {
        SCOPED_TRACE(name);
        exportDxfFile(section, path);
        SectionModel back = FormCreate();
        const DxfImportReport report = importDxfFile(back, path, 1000, 800);
        expectSameGeometry(back, section);
        EXPECT_NEAR(back.REF_X, section.REF_X, 1e-3);
        EXPECT_NEAR(back.REF_Y, section.REF_Y, 1e-3);
        EXPECT_TRUE(report.skipped.empty());
        EXPECT_EQ(report.repeatedBars, 0);
    }
    std::filesystem::remove(path);
}

// Drawings laid out as CAD programs write them (tools/make_dxf_fixtures.py).
TEST(DxfReader, DrawingsOfCadPrograms)
{
    struct Bar {
        double x, y, db;
    };
    const struct {
        const char* file;
        std::vector<TPOS> outline;
        std::vector<int> steelPoints;
        std::vector<Bar> bars;
        int repeated;
        std::vector<std::string> skipped;
    } cases[] = {
        // Closed LWPOLYLINE with subclass markers; circles on layers "0" and
        // "REBAR"; a text reading "10"; a block definition holding a circle.
        {"dxf_r2000_lwpolyline.dxf",
         {{0, 0}, {500, 0}, {500, 800}, {0, 800}},
         {},
         {{60, 60, 25}, {440, 60, 25}, {440, 740, 20}, {60, 740, 20}},
         0,
         {"1 TEXT", "1 LINE", "1 INSERT"}},
        // Open LWPOLYLINE whose last vertex repeats the first; LF; padded codes.
        {"dxf_closing_vertex_lf.dxf",
         {{0, 0}, {500, 0}, {500, 800}, {0, 800}, {0, 0}},
         {4},
         {{250, 400, 32}},
         1,
         {}},
        // POLYLINE with VERTEX … SEQEND and a dummy point of its own.
        {"dxf_r12_polyline.dxf",
         {{-300, -300}, {300, -300}, {300, 300}, {-300, 300}},
         {4},
         {{-240, -240, 20}, {240, 240, 20}},
         0,
         {"1 ARC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SectionModel m = FormCreate();
        m.FORCES.append(TFORCE{100, 10, 5, "kept", 0});
        const DxfImportReport r = importDxfFile(m, kData + "/" + c.file, 1000, 800);
        TPOLYSHAPE outline;
        outline.setNPoint(static_cast<int>(c.outline.size()));
        std::copy(c.outline.begin(), c.outline.end(), outline.PT.begin());
        expectSameShape(m.CONC_POLY, outline, "outline ");
        ASSERT_EQ(m.NSTEELPOLY(), static_cast<int>(c.steelPoints.size()));
        for (std::size_t k = 0; k < c.steelPoints.size(); ++k)
            EXPECT_EQ(m.STEEL_POLY[static_cast<int>(k) + 1].NPOINT, c.steelPoints[k]);
        ASSERT_EQ(m.NBAR(), static_cast<int>(c.bars.size()));
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            const TBAR& b = m.BARS[static_cast<int>(i) + 1];
            EXPECT_EQ(b.X, c.bars[i].x);
            EXPECT_EQ(b.Y, c.bars[i].y);
            EXPECT_EQ(b.DB, c.bars[i].db);
        }
        EXPECT_EQ(r.repeatedBars, c.repeated);
        std::vector<std::string> skipped;
        for (const auto& s : r.skipped)
            skipped.push_back(std::to_string(s.count) + " " + s.kind);
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(m.NFORCE(), 1);  // load combinations are not the drawing's
        EXPECT_EQ(r.outlinePoints, m.CONC_POLY.NPOINT);
        EXPECT_EQ(r.bars, m.NBAR());
    }
}

TEST(DxfReader, SelectionRules)
{
    // Two outlines: the last one counts. The layer is compared without the
    // blanks around it; the type exactly, and the layer's case counts.
    const DxfDrawing d = readDxfDrawing(drawing({
        {"0", "LWPOLYLINE"}, {"8", "POLY"}, {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "0"}, {"10", "1"},
        {"20", "1"},
        {"0", "LWPOLYLINE"}, {"5", "10"}, {"8", "  POLY "}, {"10", "0"}, {"20", "0"}, {"10", "9"}, {"20", "0"},
        {"10", "9"}, {"20", "9"}, {"10", "0"}, {"20", "9"},
        {"0", " LWPOLYLINE"}, {"8", "POLY"}, {"10", "5"}, {"20", "5"},
        {"0", "LWPOLYLINE"}, {"8", "poly"}, {"10", "5"}, {"20", "5"},
        {"0", "LWPOLYLINE"}, {"8", "STEEL"}, {"10", "1"}, {"20", "1"}, {"42", "0.5"}, {"10", "2"}, {"20", "1"},
        {"10", "2"}, {"20", "2"},
        {"0", "LWPOLYLINE"}, {"8", "STEEL"}, {"10", "1"}, {"20", "1"}, {"10", "2"}, {"20", "1"}, {"10", "2"},
        {"20", "2"},
        // A circle on layer "0" whose handle reads "20"; one drawn from
        // below (its x mirrored); one whose centre repeats the first.
        {"0", "CIRCLE"}, {"5", "20"}, {"8", "0"}, {"10", "3"}, {"20", "4"}, {"40", "0.5"},
        {"0", "CIRCLE"}, {"8", "REBAR"}, {"10", "3"}, {"20", "5"}, {"40", "0.5"}, {"210", "0"}, {"220", "0"},
        {"230", "-1"},
        {"0", "CIRCLE"}, {"8", "REBAR"}, {"10", "3"}, {"20", "4"}, {"40", "0.8"},
    }));
    ASSERT_EQ(d.outline.NPOINT, 4);
    EXPECT_EQ(d.outline.PT[2].X, 9);
    EXPECT_EQ(d.report.earlierOutlines, 1);
    ASSERT_EQ(d.steel.size(), 1u);
    EXPECT_EQ(d.steel[0].NPOINT, 3);
    ASSERT_EQ(d.bars.size(), 3u);
    EXPECT_EQ(d.bars[0].X, 3);
    EXPECT_EQ(d.bars[0].Y, 4);
    EXPECT_EQ(d.bars[0].DB, 1);
    EXPECT_EQ(d.bars[1].X, -3);
    std::vector<std::string> skipped;
    for (const auto& s : d.report.skipped)
        skipped.push_back(std::to_string(s.count) + " " + s.kind);
    EXPECT_EQ(skipped, (std::vector<std::string>{"1  LWPOLYLINE", "1 LWPOLYLINE on another layer than POLY or STEEL",
                                                 "1 LWPOLYLINE with arcs (bulged vertices)"}));

    // In the model, the repeated centre keeps the first circle; the report
    // says what happened in sentences.
    const std::string path = tempPath("rules.dxf");
    writeTextLines(path, drawing({{"0", "CIRCLE"}, {"8", "0"}, {"10", "3"}, {"20", "4"}, {"40", "5"},
                                  {"0", "CIRCLE"}, {"8", "0"}, {"10", "3"}, {"20", "4"}, {"40", "8"},
                                  {"0", "LINE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "1"}}));
    SectionModel m = FormCreate();
    const DxfImportReport r = importDxfFile(m, path, 1000, 800);
    ASSERT_EQ(m.NBAR(), 1);
    EXPECT_EQ(m.BARS[1].DB, 10);
    EXPECT_EQ(describeDxfImport(r),
              (std::vector<std::string>{"Read no outline, 0 steel shapes and 1 bar.",
                                        "Dropped 1 circle whose centre repeats an earlier one.",
                                        "Skipped what the section cannot use: 1 LINE."}));
    std::filesystem::remove(path);
}

TEST(DxfReader, MalformedFilesLeaveTheModelUnchanged)
{
    const struct {
        const char* file;
        const char* message;  // what the error says after the path
    } cases[] = {
        {"dxf_not_a_number.dxf", "line 68: '12,5' is not a valid floating point value"},
        {"dxf_cut_in_entity.dxf", "line 28: the file ends without EOF; it is cut short or damaged"},
        {"dxf_binary.dxf", "a binary DXF file; save the drawing as ASCII DXF and import that"},
        {"dxf_empty.dxf", "the file is empty"},
        {"dxf_ends_after_group_code.dxf", "line 67: group code 10 has no value; the file is cut short"},
        {"dxf_no_geometry.dxf", "the drawing holds no outline (a polyline on layer POLY), no steel shape (a "
                                "polyline on layer STEEL) and no circle; the section is unchanged"},
        {"rect_400x600_4bars.sec", "line 1: 'POLY START' is not a DXF group code"},
        {"no_such_file.dxf", "cannot open the file: No such file or directory"},
    };
    SectionModel before = FormCreate();
    openSectionFile(before, kData + "/rect_400x600_4bars.sec", 1000, 800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SectionModel m = before;
        const std::string path = kData + "/" + c.file;
        try {
            importDxfFile(m, path, 1000, 800);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": " + c.message);
        }
        EXPECT_EQ(SAVE_VELT_SEC_DATA(m), SAVE_VELT_SEC_DATA(before));
        EXPECT_EQ(m.VIEW_SCALE, before.VIEW_SCALE);
    }

    // Geometry that cannot be a section: a polygon of two vertices, one
    // without area, a POLYLINE whose SEQEND never comes, a circle too large
    // to be a bar.
    const struct {
        std::vector<std::string> lines;
        const char* message;
    } bad[] = {
        {drawing({{"0", "LWPOLYLINE"}, {"8", "POLY"}, {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "0"}}),
         "line 5: LWPOLYLINE on layer POLY has 2 vertices; a polygon needs at least 3"},
        {drawing({{"0", "POLYLINE"}, {"8", "STEEL"}, {"0", "VERTEX"}, {"10", "0"}, {"20", "0"}, {"0", "CIRCLE"},
                  {"10", "0"}, {"20", "0"}, {"40", "1"}}),
         "line 5: the POLYLINE that starts here has no SEQEND; the file is cut short or damaged"},
        {drawing({{"0", "LWPOLYLINE"}, {"8", "POLY"}, {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "1"},
                  {"10", "2"}, {"20", "2"}}),
         "has no area"},
        {drawing({{"0", "CIRCLE"}, {"8", "REBAR"}, {"10", "0"}, {"20", "0"}, {"40", "1e300"}}),
         "line 5: a CIRCLE of diameter 2E+300: the bar diameter must not be larger than 1000 mm"},
    };
    const std::string path = tempPath("bad.dxf");
    for (const auto& c : bad) {
        SCOPED_TRACE(c.message);
        writeTextLines(path, c.lines);
        SectionModel m = before;
        try {
            importDxfFile(m, path, 1000, 800);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(SAVE_VELT_SEC_DATA(m), SAVE_VELT_SEC_DATA(before));
    }
    std::filesystem::remove(path);
}
