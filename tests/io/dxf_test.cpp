#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "builders/section_shapes.h"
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

// Reads a drawing from its lines as the import reads a file.
DxfDrawing readLines(const std::vector<std::string>& lines, double meshSize = 100)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    std::istringstream in(text);
    return readDxfDrawing(in, "drawing", meshSize);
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
    const std::vector<std::string> firstVertex = {"0",  "VERTEX", "5",  "10002", "8",  "0",
                                                  "10", "-0.500", "20", "0.000", "30", "0"};
    EXPECT_TRUE(std::equal(firstVertex.begin(), firstVertex.end(), entities.begin() + 10));
    const std::vector<std::string> tail = {"0",  "SEQEND", "5",  "10006",   "8",   "0",       "0",  "CIRCLE",
                                           "5",  "10007",  "8",  "REBAR",   "10",  "100.000", "20", "50.000",
                                           "30", "0.00",   "40", "12.500",  "0",   "CIRCLE",  "5",  "10008",
                                           "8",  "REBAR",  "10", "-12.346", "20",  "7.000",   "30", "0.00",
                                           "40", "8.150",  "0",  "ENDSEC",  "  0", "EOF"};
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
    recomputeGeometry(shapes);
    ASSERT_EQ(shapes.NBAR(), 12);

    std::vector<std::pair<std::string, SectionModel>> sections = {{"column with two steel shapes", shapes}};
    for (const char* file : {"rect_400x600_4bars.sec", "surface_steel_i.sec", "surface_encased_i_off_centre.sec",
                             "surface_circle.sec", "surface_hollow_box.sec"}) {
        SectionModel m = FormCreate();
        openSectionFile(m, kData + "/" + file);
        sections.emplace_back(file, m);
    }
    const std::string path = tempPath("round_trip.dxf");
    for (const auto& [name, section] : sections) {
        SCOPED_TRACE(name);
        exportDxfFile(section, path);
        SectionModel back = FormCreate();
        const DxfImportReport report = importDxfFile(back, path);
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
        {"dxf_closing_vertex_lf.dxf", {{0, 0}, {500, 0}, {500, 800}, {0, 800}, {0, 0}}, {4}, {{250, 400, 32}}, 1, {}},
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
        const DxfImportReport r = importDxfFile(m, kData + "/" + c.file);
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
    // Three outlines: the last one counts. The layer is compared without the
    // blanks around it and without regard to case; the type exactly.
    const DxfDrawing d = readLines(drawing({
        {"0", "LWPOLYLINE"},
        {"8", "POLY"},
        {"10", "0"},
        {"20", "0"},
        {"10", "1"},
        {"20", "0"},
        {"10", "1"},
        {"20", "1"},
        {"0", "LWPOLYLINE"},
        {"8", "Poly"},
        {"10", "0"},
        {"20", "0"},
        {"10", "2"},
        {"20", "0"},
        {"10", "2"},
        {"20", "2"},
        {"0", "LWPOLYLINE"},
        {"5", "10"},
        {"8", "  poly "},
        {"10", "0"},
        {"20", "0"},
        {"10", "9"},
        {"20", "0"},
        {"10", "9"},
        {"20", "9"},
        {"10", "0"},
        {"20", "9"},
        {"0", " LWPOLYLINE"},
        {"8", "POLY"},
        {"10", "5"},
        {"20", "5"},
        {"0", "LWPOLYLINE"},
        {"8", "POLYGON"},
        {"10", "5"},
        {"20", "5"},
        {"0", "LWPOLYLINE"},
        {"8", "steel"},
        {"10", "1"},
        {"20", "1"},
        {"10", "2"},
        {"20", "1"},
        {"10", "2"},
        {"20", "2"},
        // A circle on layer "0" whose handle reads "20"; one drawn from
        // below (its x mirrored); one whose centre repeats the first.
        {"0", "CIRCLE"},
        {"5", "20"},
        {"8", "0"},
        {"10", "3"},
        {"20", "4"},
        {"40", "0.5"},
        {"0", "CIRCLE"},
        {"8", "REBAR"},
        {"10", "3"},
        {"20", "5"},
        {"40", "0.5"},
        {"210", "0"},
        {"220", "0"},
        {"230", "-1"},
        {"0", "CIRCLE"},
        {"8", "REBAR"},
        {"10", "3"},
        {"20", "4"},
        {"40", "0.8"},
    }));
    ASSERT_EQ(d.outline.NPOINT, 4);
    EXPECT_EQ(d.outline.PT[2].X, 9);
    EXPECT_EQ(d.report.earlierOutlines, 2);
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
    EXPECT_EQ(skipped, (std::vector<std::string>{"1  LWPOLYLINE", "1 LWPOLYLINE on another layer than POLY or STEEL"}));
    ASSERT_EQ(d.report.otherPolylineLayers.size(), 1u);
    EXPECT_EQ(d.report.otherPolylineLayers[0].name, "POLYGON");

    // In the model, the repeated centre keeps the first circle; the report
    // says what happened in sentences, bar diameters largest first.
    const std::string path = tempPath("rules.dxf");
    writeTextLines(path, drawing({{"0", "LWPOLYLINE"}, {"8", "POLY"}, {"10", "0"},  {"20", "0"},     {"10", "90"},
                                  {"20", "0"},         {"10", "90"},  {"20", "90"}, {"0", "CIRCLE"}, {"8", "0"},
                                  {"10", "30"},        {"20", "4"},   {"40", "5"},  {"0", "CIRCLE"}, {"8", "0"},
                                  {"10", "30"},        {"20", "4"},   {"40", "8"},  {"0", "CIRCLE"}, {"8", "0"},
                                  {"10", "60"},        {"20", "20"},  {"40", "8"},  {"0", "CIRCLE"}, {"8", "0"},
                                  {"10", "80"},        {"20", "10"},  {"40", "5"},  {"0", "CIRCLE"}, {"8", "0"},
                                  {"10", "80"},        {"20", "60"},  {"40", "5"},  {"0", "LINE"},   {"8", "0"},
                                  {"10", "0"},         {"20", "0"},   {"11", "1"},  {"21", "1"}}));
    SectionModel m = FormCreate();
    const DxfImportReport r = importDxfFile(m, path);
    ASSERT_EQ(m.NBAR(), 4);
    EXPECT_EQ(m.BARS[1].DB, 10);
    EXPECT_EQ(
        describeDxfImport(r),
        (std::vector<std::string>{"The drawing names no unit ($INSUNITS): it was read as mm.",
                                  "Read an outline of 3 points, 0 steel shapes and 4 bars (1 × 16 mm, 3 × 10 mm).",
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
        {"dxf_no_geometry.dxf", "the drawing holds no outline (a polyline or circle on layer POLY) and no steel "
                                "shape (a polyline or circle on layer STEEL); the section is unchanged"},
        {"rect_400x600_4bars.sec", "line 1: 'POLY START' is not a DXF group code"},
        {"no_such_file.dxf", "cannot open the file: No such file or directory"},
    };
    SectionModel before = FormCreate();
    openSectionFile(before, kData + "/rect_400x600_4bars.sec");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SectionModel m = before;
        const std::string path = kData + "/" + c.file;
        try {
            importDxfFile(m, path);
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
        {drawing({{"0", "POLYLINE"},
                  {"8", "STEEL"},
                  {"0", "VERTEX"},
                  {"10", "0"},
                  {"20", "0"},
                  {"0", "CIRCLE"},
                  {"10", "0"},
                  {"20", "0"},
                  {"40", "1"}}),
         "line 5: the POLYLINE that starts here has no SEQEND; the file is cut short or damaged"},
        {drawing({{"0", "LWPOLYLINE"},
                  {"8", "POLY"},
                  {"10", "0"},
                  {"20", "0"},
                  {"10", "1"},
                  {"20", "1"},
                  {"10", "2"},
                  {"20", "2"}}),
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
            importDxfFile(m, path);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(SAVE_VELT_SEC_DATA(m), SAVE_VELT_SEC_DATA(before));
    }
    std::filesystem::remove(path);
}

namespace {

// A polygon's area, summed relative to its first point.
double areaOf(const TPOLYSHAPE& p)
{
    double a = 0;
    const TPOS o = p.PT[0];
    for (int i = 0; i < p.NPOINT; ++i) {
        const TPOS& u = p.PT[static_cast<std::size_t>(i)];
        const TPOS& v = p.PT[static_cast<std::size_t>((i + 1) % p.NPOINT)];
        a += (u.X - o.X) * (v.Y - o.Y) - (v.X - o.X) * (u.Y - o.Y);
    }
    return a / 2;
}

// The chords from `from` through `inner` to `to`, all on the circle about
// `c` of radius r: each within `sagitta` of its arc and spanning at most
// 15°, and no fewer would do.
void expectChords(TPOS from, const std::vector<TPOS>& inner, TPOS to, TPOS c, double r, double sagitta)
{
    std::vector<TPOS> pts = {from};
    pts.insert(pts.end(), inner.begin(), inner.end());
    pts.push_back(to);
    double turned = 0;
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        EXPECT_NEAR(std::hypot(pts[k + 1].X - c.X, pts[k + 1].Y - c.Y), r, 1e-9 * r) << k;
        const double chord = std::hypot(pts[k + 1].X - pts[k].X, pts[k + 1].Y - pts[k].Y);
        const double half = std::asin(std::min(1.0, chord / (2 * r)));
        EXPECT_LE(r * (1 - std::cos(half)), sagitta * (1 + 1e-9)) << k;
        EXPECT_LE(2 * half, 15 * M_PI / 180 * (1 + 1e-9)) << k;
        turned += 2 * half;
    }
    // One chord fewer would break one of the two rules.
    const double n = static_cast<double>(pts.size() - 1);
    if (n > 1) {
        const double wider = turned / (n - 1) / 2;
        EXPECT_TRUE(2 * wider > 15 * M_PI / 180 || r * (1 - std::cos(wider)) > sagitta);
    }
}

SectionModel imported(const std::string& file, double meshSize = 100, DxfImportReport* report = nullptr)
{
    SectionModel m = FormCreate();
    m.MESH_SIZE = meshSize;
    const DxfImportReport r = importDxfFile(m, kData + "/" + file);
    if (report)
        *report = r;
    return m;
}

}  // namespace

// The 400 × 600 column drawn in metres, in inches and with no unit comes in
// as the same section in mm, and the import says how it read the lengths.
TEST(DxfReader, LengthsAreReadInTheDrawingsUnit)
{
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {"dxf_metres.dxf", "The drawing is in metres ($INSUNITS 6): its lengths were converted to mm (× 1000)."},
        {"dxf_inches.dxf", "The drawing is in inches ($INSUNITS 1): its lengths were converted to mm (× 25.4)."},
        {"dxf_no_units.dxf", "The drawing names no unit ($INSUNITS): it was read as mm."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DxfImportReport r;
        const SectionModel m = imported(c.file, 100, &r);
        // The drawings hold twelve significant digits.
        ASSERT_EQ(m.CONC_POLY.NPOINT, 4);
        const TPOS corners[] = {{0, 0}, {400, 0}, {400, 600}, {0, 600}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(m.CONC_POLY.PT[static_cast<std::size_t>(i)].X, corners[i].X, 1e-6);
            EXPECT_NEAR(m.CONC_POLY.PT[static_cast<std::size_t>(i)].Y, corners[i].Y, 1e-6);
        }
        ASSERT_EQ(m.NBAR(), 4);
        for (const TBAR& b : m.BARS)
            EXPECT_NEAR(b.DB, 25, 1e-6);
        EXPECT_NEAR(m.BARS[3].X, 350, 1e-6);
        EXPECT_NEAR(m.BARS[3].Y, 550, 1e-6);
        const std::vector<std::string> said = describeDxfImport(r);
        EXPECT_EQ(said.at(0), c.said);
        EXPECT_EQ(said.at(1), "Read an outline of 4 points, 0 steel shapes and 4 bars (4 × 25 mm).");
    }

    // A unit no section is drawn in (light years) is refused at its line.
    std::istringstream far("0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$INSUNITS\r\n70\r\n19\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    try {
        readDxfDrawing(far, "far.dxf", 100);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 52), "line 8: $INSUNITS 19 names a unit no section is draw");
    }
}

// A bulged segment becomes chords within 1 % of the mesh size of its arc and
// of at most 15° each, computed relative to the arc's start so that a drawing
// far from its origin gives the same chords.
TEST(DxfReader, ArcsBecomeChordsWithinAShareOfTheMeshSize)
{
    const double quarter = std::tan(M_PI / 8);
    const struct {
        TPOS from, to;
        double bulge, meshSize;
        TPOS centre;
        double r;
    } arcs[] = {
        {{50, 0}, {0, 50}, quarter, 100, {0, 0}, 50},  // a fillet: the 15° rule
        {{-400, 0}, {400, 0}, 1, 100, {0, 0}, 400},  // a half circle below, anticlockwise
        {{-400, 0}, {400, 0}, -1, 10, {0, 0}, 400},  // above, clockwise, a finer mesh
        {{0, 0}, {1000, 0}, -0.1, 5, {500, -2475}, 2525},  // a flat arc: the sagitta rule
    };
    for (const auto& a : arcs) {
        SCOPED_TRACE(a.bulge);
        const std::vector<TPOS> inner = chordsOfArc(a.from, a.to, a.bulge, a.meshSize);
        expectChords(a.from, inner, a.to, a.centre, a.r, 0.01 * a.meshSize);
        // The same arc moved 3e9 mm away: the same chords, moved.
        const TPOS d{3e9, -1e9};
        const std::vector<TPOS> moved =
            chordsOfArc({a.from.X + d.X, a.from.Y + d.Y}, {a.to.X + d.X, a.to.Y + d.Y}, a.bulge, a.meshSize);
        ASSERT_EQ(moved.size(), inner.size());
        for (std::size_t k = 0; k < inner.size(); ++k) {
            EXPECT_NEAR(moved[k].X - d.X, inner[k].X, 1e-6);
            EXPECT_NEAR(moved[k].Y - d.Y, inner[k].Y, 1e-6);
        }
    }
    EXPECT_TRUE(chordsOfArc({0, 0}, {0, 0}, 1, 100).empty());
    EXPECT_THROW(chordsOfArc({0, 0}, {1e6, 0}, 1, 1e-3), FileError);

    // A rounded rectangle: straight sides and four fillets of radius 50.
    {
        const SectionModel m = imported("dxf_bulged_outline.dxf");
        const TPOLYSHAPE& o = m.CONC_POLY;
        ASSERT_EQ(o.NPOINT, 8 + 4 * 5);
        const TPOS corners[] = {{350, 50}, {350, 550}, {50, 550}, {50, 50}};
        for (int i = 0; i < o.NPOINT; ++i) {
            const TPOS p = o.PT[static_cast<std::size_t>(i)];
            const bool side = p.X == 0 || p.X == 400 || p.Y == 0 || p.Y == 600;
            bool onFillet = false;
            for (const TPOS& c : corners)
                onFillet = onFillet || std::fabs(std::hypot(p.X - c.X, p.Y - c.Y) - 50) < 1e-9;
            EXPECT_TRUE(side || onFillet) << i;
        }
        const double exact = 400 * 600 - (4 - M_PI) * 50 * 50;
        EXPECT_LT(areaOf(o), exact);
        EXPECT_GT(areaOf(o), exact * (1 - 1e-3));
    }

    // A round column drawn as two vertices joined by half circles; a finer
    // mesh gives finer chords.
    std::size_t coarse = 0;
    for (const double h : {100.0, 10.0}) {
        SCOPED_TRACE(h);
        DxfImportReport r;
        const SectionModel m = imported("dxf_circle_two_bulges.dxf", h, &r);
        const TPOLYSHAPE& o = m.CONC_POLY;
        std::vector<TPOS> pts(o.PT.begin(), o.PT.begin() + o.NPOINT);
        const auto half = std::find_if(pts.begin(), pts.end(), [](TPOS p) { return p.X == 400 && p.Y == 0; });
        ASSERT_NE(half, pts.end());
        expectChords(pts.front(), std::vector<TPOS>(pts.begin() + 1, half), *half, {0, 0}, 400, 0.01 * h);
        expectChords(*half, std::vector<TPOS>(half + 1, pts.end()), pts.front(), {0, 0}, 400, 0.01 * h);
        EXPECT_GT(areaOf(o), 0);  // anticlockwise
        EXPECT_EQ(r.arcs, 2);
        if (h == 100)
            coarse = pts.size();
        else
            EXPECT_GT(pts.size(), 3 * coarse);
    }
}

// A circle on POLY is a round outline and one on STEEL a round steel shape,
// made as the builders make round sections; circles elsewhere stay bars, and
// the summary lists their diameters so that a stray one is seen. Layer names
// count in any case.
TEST(DxfReader, CirclesAndLayersAsTheyAreMeant)
{
    DxfImportReport r;
    const SectionModel m = imported("dxf_circle_on_poly.dxf", 100, &r);
    EXPECT_EQ(circlePoints(400, 100), 48);  // 1 mm from a radius of 400 needs 45: the next multiple of 4
    EXPECT_EQ(circlePoints(100, 100), 24);  // never fewer than the builders' 24
    EXPECT_EQ(m.CONC_POLY.PT, shapes::polygon(shapes::circle(800, 48)).PT);
    ASSERT_EQ(m.NSTEELPOLY(), 1);
    EXPECT_EQ(m.STEEL_POLY[1].NPOINT, 24);
    EXPECT_EQ(std::vector<TPOS>(m.STEEL_POLY[1].PT.begin(), m.STEEL_POLY[1].PT.begin() + 24), shapes::circle(200, 24));
    EXPECT_EQ(m.NBAR(), 5);
    EXPECT_EQ(describeDxfImport(r),
              (std::vector<std::string>{
                  "The drawing is in millimetres ($INSUNITS 4).",
                  "Read an outline of 48 points, 1 steel shape and 5 bars (4 × 25 mm, 1 × 4 mm).",
                  "The outline is a circle on layer POLY, made a polygon of 48 points.",
                  "1 circle on layer STEEL became a round steel shape.",
                  "Every chord lies within 1 mm of its arc (1 % of the mesh size, 100 mm) and spans at most 15°."}));

    const SectionModel lower = imported("dxf_layer_lowercase.dxf");
    EXPECT_EQ(lower.CONC_POLY.NPOINT, 4);
    EXPECT_EQ(lower.NSTEELPOLY(), 1);
    EXPECT_EQ(lower.NBAR(), 1);

    // Whatever an import gives, the section file keeps and reads back.
    const std::string path = tempPath("imported.sec");
    for (const char* file : {"dxf_circle_on_poly.dxf", "dxf_circle_two_bulges.dxf", "dxf_bulged_outline.dxf",
                             "dxf_inches.dxf", "dxf_layer_lowercase.dxf"}) {
        SCOPED_TRACE(file);
        saveSectionFile(imported(file), path);
        SectionModel back = FormCreate();
        EXPECT_NO_THROW(openSectionFile(back, path));
    }
    std::filesystem::remove(path);
}

// What the section file's reader would refuse is refused at the import, at
// the line of the entity, with the true reason; so is a drawing whose
// outline is not on layer POLY. The section stays as it was.
TEST(DxfReader, WhatTheSectionFileWouldRefuseIsRefusedAtItsLine)
{
    const std::string barsOnly = tempPath("bars_only.dxf");
    writeTextLines(barsOnly, drawing({{"0", "CIRCLE"}, {"8", "REBAR"}, {"10", "0"}, {"20", "0"}, {"40", "10"}}));
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {kData + "/dxf_bow_tie.dxf",
         "line 105: the LWPOLYLINE on layer POLY crosses itself at (200.0, 300.0) (edges 1 and 3)"},
        {kData + "/dxf_tiny_circle.dxf",
         "line 137: a CIRCLE of diameter 4E-6 mm is too small for the section file, which keeps lengths to "
         "0.00001 mm: kept so, its diameter would change by 100 % (is the drawing's unit right?)"},
        {kData + "/dxf_sliver.dxf",
         "line 137: the LWPOLYLINE on layer STEEL is too small for the section file, which keeps lengths to "
         "0.00001 mm: kept so, its area would change by 100 % (is the drawing's unit right?)"},
        {kData + "/dxf_outline_on_other_layer.dxf",
         "the drawing holds no outline (a polyline or circle on layer POLY); its polylines are on layers "
         "\"CONCRETE\" (1), \"FRAME\" (1): put the outline on layer POLY"},
        {barsOnly,
         "the drawing holds no outline (a polyline or circle on layer POLY) and no steel shape (a polyline or "
         "circle on layer STEEL), only 1 circle, and bars alone are no section"},
    };
    SectionModel before = FormCreate();
    openSectionFile(before, kData + "/rect_400x600_4bars.sec");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SectionModel m = before;
        try {
            importDxfFile(m, c.path);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + ": " + c.message + "; the section is unchanged");
        }
        EXPECT_EQ(SAVE_VELT_SEC_DATA(m), SAVE_VELT_SEC_DATA(before));
    }
    std::filesystem::remove(barsOnly);
}

#if defined(__SANITIZE_ADDRESS__)
#define VELT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELT_ASAN 1
#endif
#endif

// Where memory runs out while a drawing is read, the message names the file
// and what was being read, not a bare "std::bad_alloc". The reader keeps one
// pair in hand, so a limit of a few megabytes above what the process holds is
// enough for a file of many times that, until a polyline of millions of
// vertices needs its room.
TEST(DxfReader, RunningOutOfMemoryNamesTheFileAndWhatWasRead)
{
#ifdef VELT_ASAN
    GTEST_SKIP() << "the address sanitizer's allocator ends the program instead of failing an allocation";
#else
    const std::string path = tempPath("huge_outline.dxf");
    {
        std::ofstream out(path, std::ios::binary);
        out << "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLWPOLYLINE\r\n8\r\nPOLY\r\n";
        for (int k = 0; k < 3000000; ++k)
            out << "10\r\n" << k % 1000 << "\r\n20\r\n" << k / 1000 << "\r\n";
        out << "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    }
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's address space: what it holds now and 24 MB more.
        std::ifstream status("/proc/self/status");
        std::string line;
        long long kb = 0;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0)
                kb = std::stoll(line.substr(7));
        const rlimit limit{static_cast<rlim_t>((kb + 24 * 1024) * 1024), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        std::string said = "no error";
        try {
            SectionModel m = FormCreate();
            importDxfFile(m, path);
        } catch (const std::exception& e) {
            said = e.what();
        }
        (void)!::write(channel[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove(path);
    EXPECT_EQ(said, path + ": line 5: not enough memory to read the vertices of the LWPOLYLINE that starts here");
#endif
}
