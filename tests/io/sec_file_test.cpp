/*
 * Checks that a section model survives the trip to its comma-separated text file and back, and
 * that a bad file is refused without harm to the model already open. Models built by the two
 * helpers go through SAVE_VELT_SEC_DATA to lines and through LOAD_VELT_SEC_DATA back to a model;
 * saveSectionFile and openSectionFile do the same by way of the disk. Loading works on an existing
 * model, so the tests start from a fresh FormCreate() or from one holding telltale values,
 * depending on whether they look at what is read or at what is kept. The expected lines and
 * messages are exact text, so a change to the format or the wording must be made here too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "io/sec_file.h"
#include "io/text_file.h"
#include "model/errors.h"
#include "model/polygon_properties.h"

using namespace velt;

namespace {

// Holds no trailing slash; callers put "/" before the fixture's name.
const std::string kData = VELT_TEST_DATA_DIR;

// The same name gives the same path on each call, so each test passes a name of its own and
// removes what it made when it ends.
std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("velt_io_" + name)).string();
}

// A 400 x 600 mm outline centred on the origin with one bar of 25 mm. Vertices count from 0 and
// bars from 1, and the file's PT and BAR indices follow the same rule. The expected lines of
// ExampleRectangleLines are these numbers, so changing one here changes that test.
SectionModel rectangleWithBar()
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(4);
    m.CONC_POLY.PT[0] = {-200, -300};
    m.CONC_POLY.PT[1] = {200, -300};
    m.CONC_POLY.PT[2] = {200, 300};
    m.CONC_POLY.PT[3] = {-200, 300};
    m.BARS.setCount(1);
    m.BARS[1] = TBAR{0, 0, 25};
    return m;
}

// A model with every section the file holds.
SectionModel fullModel()
{
    SectionModel m = rectangleWithBar();
    // Two shapes with different numbers of vertices, so that a mix-up of the steel blocks on
    // reading would show in NPOINT.
    m.STEEL_POLY.setCount(2);
    m.STEEL_POLY[1].setNPoint(3);
    m.STEEL_POLY[1].PT[0] = {-50, -50};
    m.STEEL_POLY[1].PT[1] = {50, -50};
    m.STEEL_POLY[1].PT[2] = {0, 50};
    m.STEEL_POLY[2].setNPoint(4);
    m.STEEL_POLY[2].PT[0] = {-150, 100};
    m.STEEL_POLY[2].PT[1] = {-100, 100};
    m.STEEL_POLY[2].PT[2] = {-100, 150};
    m.STEEL_POLY[2].PT[3] = {-150, 150};
    m.REBAR_POLY.setNPoint(3);
    m.REBAR_POLY.PT[0] = {-150, -250};
    m.REBAR_POLY.PT[1] = {150, -250};
    m.REBAR_POLY.PT[2] = {0, 250};
    m.BARS.setCount(2);
    // X has six decimals, one more than the file keeps: it is read back as -150.12346.
    m.BARS[2] = TBAR{-150.123456, -250.5, 32};
    m.FORCES.setCount(2);
    // The last value, 0.7, is the load fraction. It is a result that the file does not carry, and
    // the round trip expects 0 in its place.
    m.FORCES[1] = TFORCE{-1500.25, 120.5, -80, "ULS 1", 0.7};
    m.FORCES[2] = TFORCE{200, 0, 0, "Wind", 0};
    m.STEEL_MAT[2].NAME = "B500";
    m.STEEL_MAT[2].FY = 500;
    m.STEEL_MAT[2].FY1 = 500 / 1.15;
    m.CONC_MAT[3].NAME = "C30 special";
    m.CONC_MAT[3].EC = 20000;
    // The values above are set directly, so the derived ones must be brought up to date before the
    // round trip compares REF_X, the steel area and the zone limits with those found on loading.
    recomputeGeometry(m);
    return m;
}

}  // namespace

// Pins the start and the end of the file line by line, and one steel grade in between.
TEST(SecFileWrite, ExampleRectangleLines)
{
    const std::vector<std::string> lines = SAVE_VELT_SEC_DATA(rectangleWithBar());
    // Four vertices give five PT lines: PT,4 is the spare element after the last vertex, written
    // as it stands in the model.
    const std::vector<std::string> head = {"POLY START",
                                           "NPOINT,4",
                                           "PT,0,-200.00000,-300.00000",
                                           "PT,1,200.00000,-300.00000",
                                           "PT,2,200.00000,300.00000",
                                           "PT,3,-200.00000,300.00000",
                                           "PT,4,0.00000,0.00000",
                                           "POLY END",
                                           "REBAR START",
                                           "NBAR,1",
                                           "BAR,1,0.00000,0.00000,25.00000",
                                           "REBAR END",
                                           "CONC MAT START",
                                           "NCONCMAT,17",
                                           "CONCMAT,1,C20,15844.13366,8.93333,0.00113,0.00350"};
    // Stops the test here if there are too few lines, because the loop below indexes lines up to
    // the size of head.
    ASSERT_GE(lines.size(), head.size());
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
    // A steel record holds the name, ES and FY but not the design yield stress FY1, which is why
    // the reader has to find FY1 by itself.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "STEELMAT,1,STEEL1,200000.00000,460.00000"), lines.end());
    // The grades and the mesh size close the file, in a block of their own.
    const std::vector<std::string> tail = {"STEEL MAT END",       "ANALYSIS SETTING START", "CONCGRADE,1,C20",
                                           "STEELGRADE,1,STEEL1", "REBARGRADE,1,STEEL1",    "MESHSIZE,100.00000",
                                           "ANALYSIS SETTING END"};
    ASSERT_GE(lines.size(), tail.size());
    // Compares the last seven lines as a whole, so a record added to the block or after it fails
    // the test.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
}

TEST(SecFileWrite, EmptyModelWritesRebarAndMaterialSectionsOnly)
{
    const std::vector<std::string> lines = SAVE_VELT_SEC_DATA(FormCreate());
    // Three lines for the empty REBAR section, 17 concrete and 5 steel grades each with a start, a
    // count and an end line, and six for the analysis settings: 3 + 20 + 8 + 6 = 37. The outline,
    // steel, layout and load sections add nothing when they are empty.
    ASSERT_EQ(lines.size(), 3u + (17 + 3) + (5 + 3) + 6);
    EXPECT_EQ(lines[0], "REBAR START");
    EXPECT_EQ(lines[1], "NBAR,0");
    EXPECT_EQ(lines[2], "REBAR END");
    EXPECT_EQ(lines[3], "CONC MAT START");
}

// A comma separates fields, so one inside a name would shift the fields after it. The writer puts
// a semicolon in its place, and the change is lasting: "DL,LL" comes back as "DL;LL".
TEST(SecFileWrite, ForceLinesEndWithACommaAndNamesCannotBreakTheirRecord)
{
    SectionModel m = FormCreate();
    m.FORCES.setCount(1);
    m.FORCES[1] = TFORCE{1, 2, 3, "DL,LL", 0};
    m.CONC_MAT[1].NAME = "C20,x";
    const std::vector<std::string> lines = SAVE_VELT_SEC_DATA(m);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FORCE,1,1.00000,2.00000,3.00000,DL;LL,"), lines.end());
    SectionModel back = FormCreate();
    LOAD_VELT_SEC_DATA(back, lines);
    EXPECT_EQ(back.FORCES[1].COMB_NAME, "DL;LL");
    EXPECT_EQ(back.CONC_MAT[1].NAME, "C20;x");
}

TEST(SecFileRoundTrip, SaveThenOpenReproducesTheModelToFiveDecimals)
{
    const SectionModel original = fullModel();
    const std::string path = tempPath("roundtrip.sec");
    saveSectionFile(original, path);

    // A fresh model, so that whatever is found in it below came from the file or from the
    // defaults.
    SectionModel m = FormCreate();
    openSectionFile(m, path);
    ASSERT_EQ(m.CONC_POLY.NPOINT, 4);
    ASSERT_EQ(m.NSTEELPOLY(), 2);
    EXPECT_EQ(m.STEEL_POLY[1].NPOINT, 3);
    EXPECT_EQ(m.STEEL_POLY[2].NPOINT, 4);
    EXPECT_DOUBLE_EQ(m.STEEL_POLY[2].PT[2].X, -100);
    ASSERT_EQ(m.REBAR_POLY.NPOINT, 3);
    ASSERT_EQ(m.NBAR(), 2);
    EXPECT_DOUBLE_EQ(m.BARS[2].X, -150.12346);
    EXPECT_DOUBLE_EQ(m.BARS[2].DB, 32);
    ASSERT_EQ(m.NFORCE(), 2);
    EXPECT_EQ(m.FORCES[1].COMB_NAME, "ULS 1");
    EXPECT_DOUBLE_EQ(m.FORCES[1].P, -1500.25);
    // The original has 0.7 here; a force that is read starts without a result.
    EXPECT_EQ(m.FORCES[1].LOAD_FRACTION, 0);
    EXPECT_EQ(m.CONC_MAT[3].NAME, "C30 special");
    EXPECT_DOUBLE_EQ(m.CONC_MAT[3].EC, 20000);
    // Five decimals are all the file keeps; a grade that is the table's own
    // to five decimals keeps the table's full value.
    EXPECT_EQ(m.CONC_MAT[1].EPS_0, FormCreate().CONC_MAT[1].EPS_0);
    EXPECT_EQ(m.CONC_MAT[1].EC, FormCreate().CONC_MAT[1].EC);
    SectionModel edited = FormCreate();
    // 0.0012 differs from the file's 0.00113 within five decimals, so the file's value wins. EC
    // still agrees with the file to five decimals and keeps its full value, which shows that the
    // comparison is made for each field and not for the grade as a whole.
    edited.CONC_MAT[1].EPS_0 = 0.0012;
    openSectionFile(edited, path);
    EXPECT_DOUBLE_EQ(edited.CONC_MAT[1].EPS_0, 0.00113);
    EXPECT_EQ(edited.CONC_MAT[1].EC, FormCreate().CONC_MAT[1].EC);
    EXPECT_EQ(m.STEEL_MAT[2].NAME, "B500");
    EXPECT_DOUBLE_EQ(m.STEEL_MAT[2].FY, 500);
    // Derived values are recomputed on loading.
    EXPECT_DOUBLE_EQ(m.REF_X, original.REF_X);
    EXPECT_DOUBLE_EQ(m.STEEL_POLY[1].GAREA, original.STEEL_POLY[1].GAREA);
    // Compared exactly, not within a tolerance: the zone limits must come out as the same numbers
    // from the rounded coordinates.
    EXPECT_EQ(m.ZONE_XMIN, original.ZONE_XMIN);
    EXPECT_EQ(m.ZONE_YMAX, original.ZONE_YMAX);

    // Saving what was opened gives the same file again.
    EXPECT_EQ(SAVE_VELT_SEC_DATA(m), readTextLines(path));
    std::remove(path.c_str());
}

TEST(SecFileRead, DesignYieldStressFollowsTheGradeRead)
{
    // A fresh program knows the default grades; a grade read with the same FY
    // keeps its FY1, a changed or new grade derives FY1 from its FY.
    SectionModel saved = FormCreate();
    // One grade more than the default table's five, so the reader has to lengthen the table as
    // well as change it.
    saved.STEEL_MAT.setCount(6);
    // FY1 is left alone here. It would not reach the file in any case, so the value expected below
    // can only come from the reader.
    saved.STEEL_MAT[2].FY = 500;
    saved.STEEL_MAT[6] = TMAT{};
    saved.STEEL_MAT[6].NAME = "STEEL6";
    saved.STEEL_MAT[6].FY = 345;
    saved.STEEL_MAT[6].ES = 200000;
    SectionModel m = FormCreate();
    LOAD_VELT_SEC_DATA(m, SAVE_VELT_SEC_DATA(saved));
    ASSERT_EQ(m.NSTEELMAT(), 6);
    // Grade 1 has FY 460, and 460 / 1.15 would give 400.0. The table's own 400.2 shows that an
    // unchanged FY leaves FY1 alone.
    EXPECT_DOUBLE_EQ(m.STEEL_MAT[1].FY1, 400.2);
    EXPECT_DOUBLE_EQ(m.STEEL_MAT[2].FY1, 500 / 1.15);
    // A grade the table did not have is derived in the same way: 345 / 1.15 = 300.
    EXPECT_DOUBLE_EQ(m.STEEL_MAT[6].FY1, 345 / 1.15);
}

TEST(SecFileRead, GradesAndMeshSizeTravelInABlockOfTheirOwn)
{
    SectionModel saved = fullModel();
    saved.MESH_GRADES = {3, 2, 4};  // concrete, steel, rebar
    // A size that is neither the default 100 nor a whole number, and that five decimals hold
    // exactly, so it can be compared with EXPECT_EQ.
    saved.MESH_SIZE = 37.5;
    const std::vector<std::string> lines = SAVE_VELT_SEC_DATA(saved);
    SectionModel m = FormCreate();
    LOAD_VELT_SEC_DATA(m, lines);
    EXPECT_EQ(m.MESH_GRADES.concrete, 3);
    EXPECT_EQ(m.MESH_GRADES.steel, 2);
    EXPECT_EQ(m.MESH_GRADES.rebar, 4);
    EXPECT_EQ(m.MESH_SIZE, 37.5);

    // A file written before the block existed opens as it did: the grades
    // and mesh size stay what they were.
    std::vector<std::string> older(lines.begin(), std::find(lines.begin(), lines.end(), ANALYSIS_SETTING_START));
    SectionModel kept = FormCreate();
    // Grade 5 and 80 mm differ both from the saved 3 and 37.5 and from the defaults 1 and 100, so
    // neither a stray read nor a reset could pass unnoticed.
    kept.MESH_GRADES = {5, 1, 1};
    kept.MESH_SIZE = 80;
    LOAD_VELT_SEC_DATA(kept, older);
    EXPECT_EQ(kept.MESH_GRADES.concrete, 5);
    EXPECT_EQ(kept.MESH_SIZE, 80);

    // Records are each optional, and a block or record a later version adds
    // is passed over, as a reader before this block passes over it.
    SectionModel later = FormCreate();
    // MESHSIZE stands alone, without the three grade records, and the PROJECT block is unknown to
    // the reader. Neither stops the load, and the concrete grade stays at its default 1.
    LOAD_VELT_SEC_DATA(later,
                       {"REBAR START", "NBAR,0", "REBAR END", "ANALYSIS SETTING START", "MESHSIZE,50",
                        "LIMITSTRAIN,grade", "ANALYSIS SETTING END", "PROJECT START", "NAME,Tower A", "PROJECT END"});
    EXPECT_EQ(later.MESH_SIZE, 50);
    EXPECT_EQ(later.MESH_GRADES.concrete, 1);
    EXPECT_TRUE(later.LIMIT_STRAIN_SETTING.fromGrade);

    // The limit strain travels where it is not the default, and only there,
    // so that other sections' files stay as they were.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("LIMITSTRAIN", 0) == 0; }),
              0);
    // A strain given as a number instead of taken from the grade, which is what makes the writer
    // add the LIMITSTRAIN record.
    saved.LIMIT_STRAIN_SETTING = {false, 0.0035};
    SectionModel limited = FormCreate();
    LOAD_VELT_SEC_DATA(limited, SAVE_VELT_SEC_DATA(saved));
    EXPECT_EQ(limited.LIMIT_STRAIN_SETTING, saved.LIMIT_STRAIN_SETTING);

    const struct {
        const char* record;
        const char* message;
    } bad[] = {
        {"CONCGRADE,18,C105", "line 5: CONCGRADE 18 is not in the material table, which has 17 concrete grades"},
        {"REBARGRADE,0", "line 5: REBARGRADE 0 is not in the material table, which has 5 steel grades"},
        {"STEELGRADE,x", "line 5: 'x' is not a valid integer value"},
        {"MESHSIZE,0", "line 5: MESHSIZE 0: the mesh size must be greater than 0 mm"},
        {"MESHSIZE", "line 5: MESHSIZE needs 2 fields, the line has 1"},
        {"LIMITSTRAIN,0.5", "line 5: LIMITSTRAIN: '0.5' is not a limit strain: give \"grade\" (the concrete grade's "
                            "ultimate strain) or a strain above 0 and at most 0.1"},
    };
    for (const auto& b : bad) {
        SectionModel r = FormCreate();
        // Not the default 100, so the check after the failed load can tell a model left alone from
        // one that was reset.
        r.MESH_SIZE = 80;
        try {
            LOAD_VELT_SEC_DATA(r, {"REBAR START", "NBAR,0", "REBAR END", "ANALYSIS SETTING START", b.record,
                                   "ANALYSIS SETTING END"});
            // Reached only when the load did not throw. Without it a record that is wrongly
            // accepted could pass the test.
            ADD_FAILURE() << b.record << ": no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(r.MESH_SIZE, 80) << b.record;
    }
}

TEST(SecFileRead, TheReportTitleTravelsWithItsCommasAndAFileWithoutItOpensBlank)
{
    SectionModel saved = fullModel();
    const std::vector<std::string> untitled = SAVE_VELT_SEC_DATA(saved);
    // A blank title writes no block at all, so files of sections without one do not change.
    EXPECT_EQ(std::find(untitled.begin(), untitled.end(), REPORT_TITLE_START), untitled.end());

    // Title texts keep their commas, unlike the names in FORCE and CONCMAT records, and characters
    // outside ASCII come back byte for byte.
    saved.PROJECT = "Tower A, level 3 — Säule C4";
    saved.PREPARED_BY = "J. Smith";
    saved.CHECKED_BY = "A, B";
    saved.DATE = "2026-12-18";
    saved.REVIEWED_BY = "line\nbreak";
    const std::vector<std::string> lines = SAVE_VELT_SEC_DATA(saved);
    SectionModel m = FormCreate();
    LOAD_VELT_SEC_DATA(m, lines);
    EXPECT_EQ(m.PROJECT, saved.PROJECT);
    EXPECT_EQ(m.PREPARED_BY, "J. Smith");
    EXPECT_EQ(m.CHECKED_BY, "A, B");
    EXPECT_EQ(m.DATE, "2026-12-18");
    EXPECT_EQ(m.REVIEWED_BY, "line break");  // a line break cannot break the file

    // Opening a file without a title gives blank cells, not the previous
    // section's names.
    const std::string path = tempPath("untitled.sec");
    // m still holds the title read above, which is what makes the blank result below telling.
    writeTextLines(path, untitled);
    openSectionFile(m, path);
    // The cast compares just the title part of the model; the rest of the section is not looked
    // at.
    EXPECT_EQ(static_cast<const ReportTitle&>(m), ReportTitle{});
    std::filesystem::remove(path);
}

TEST(SecFileRead, SectionsTheFileLacksKeepTheModelsValues)
{
    SectionModel m = fullModel();
    m.SEL.setCount(2);
    // Bar 2 is selected first and bar 1 second. The file read below has one bar, so the 2 is
    // dropped and the 1 moves up to the first place.
    m.SEL[1] = 2;
    m.SEL[2] = 1;
    // A file with one bar and no outline, layout or load sections.
    const std::vector<std::string> lines = {"REBAR START", "NBAR,1", "BAR,1,5,6,16", "REBAR END"};
    LOAD_VELT_SEC_DATA(m, lines);
    EXPECT_EQ(m.CONC_POLY.NPOINT, 4);
    EXPECT_EQ(m.REBAR_POLY.NPOINT, 3);
    EXPECT_EQ(m.NFORCE(), 2);
    EXPECT_EQ(m.NSTEELPOLY(), 0);  // steel blocks are counted from the file
    ASSERT_EQ(m.NBAR(), 1);
    EXPECT_DOUBLE_EQ(m.BARS[1].DB, 16);
    // The selection keeps only bars that still exist.
    ASSERT_EQ(m.NSEL(), 1);
    EXPECT_EQ(m.SEL[1], 1);
}

TEST(SecFileRead, LayoutOfLinesIsForgiving)
{
    SectionModel m = FormCreate();
    // Blanks around fields, a repeated section (the last copy counts),
    // unknown keywords, and a FORCE line's trailing empty field.
    const std::vector<std::string> lines = {"POLY START",
                                            "NPOINT,3",
                                            "PT,0,0,0",
                                            "PT,1,1,0",
                                            "PT,2,0,1",
                                            "POLY END",
                                            "POLY START",
                                            "NPOINT, 4",
                                            "PT, 0, 0.0, 0.0 ",
                                            "PT,1 ,400,0",
                                            "COMMENT,x",
                                            "PT,2,400,600",
                                            "PT,3,0,600",
                                            "POLY END",
                                            "CHECKLOADING START",
                                            "NFORCE,1",
                                            "FORCE,1,10,20,30,Comb A,",
                                            "CHECKLOADING END"};
    // The second outline, 400 x 600 with a corner at the origin, replaces the triangle before it:
    // four vertices and a centroid at X = 200. It has no PT,4 line, since the spare element may be
    // missing.
    LOAD_VELT_SEC_DATA(m, lines);
    ASSERT_EQ(m.CONC_POLY.NPOINT, 4);
    EXPECT_DOUBLE_EQ(m.CONC_POLY.CX, 200);
    EXPECT_EQ(m.FORCES[1].COMB_NAME, "Comb A");
}

// The same section in three forms of text. Once decoded, each must give the same outline, bars and
// reference point.
TEST(SecFileRead, EncodingsAndLineEndsOfFixtures)
{
    for (const char* name : {"rect_400x600_4bars.sec", "utf16_bom.sec", "cr_line_endings.sec"}) {
        SectionModel m = FormCreate();
        openSectionFile(m, kData + "/" + name);
        EXPECT_EQ(m.CONC_POLY.NPOINT, 4) << name;
        EXPECT_EQ(m.NBAR(), 4) << name;
        EXPECT_DOUBLE_EQ(m.REF_Y, 300) << name;
    }
}

TEST(SecFileRead, MalformedFilesAreRefusedWithTheModelUnchanged)
{
    const struct {
        const char* file;
        const char* message;  // expected part of the message
    } cases[] = {
        {"index_out_of_range.sec", "line 14: BAR index 5 is outside 1 … 4"},
        {"negative_count.sec", "line 10: NBAR -3 is negative"},
        {"huge_count.sec", "line 10: NBAR 2000000000 is more than the 5 lines of its section can hold"},
        {"missing_fields.sec", "line 5: PT needs 4 fields, the line has 3"},
        {"not_a_number.sec", "line 4: 'abc' is not a valid floating point value"},
        {"truncated.sec", "line 9: 'REBAR START' has no 'REBAR END' after it"},
        {"steel_block_without_end.sec", "'STEELPOLY START' has no 'STEELPOLY END' after it"},
        {"empty.sec", "no section model data"},
        {"binary.sec", "not a text file"},
        {"zero_area_outline.sec", "The concrete outline has no area"},
        {"does_not_exist.sec", "cannot open the file"},
        // Every index a count announces, exactly once.
        {"missing_point_line.sec", "line 2: NPOINT 4 announces PT 0 … 3, but there is no PT line with index 3"},
        {"missing_bar_line.sec", "line 10: NBAR 4 announces BAR 1 … 4, but there is no BAR line with index 4"},
        {"repeated_bar_index.sec", "line 14: BAR index 3 is given twice (also on line 13)"},
        // Values no bar or grade can have, by the rules of the material
        // dialog and the builders.
        {"bar_diameter_zero.sec", "line 12: BAR 2: the bar diameter DB (field 5) = 0.00000 must be greater than 0 mm"},
        {"bar_diameter_negative.sec", "line 12: BAR 2: the bar diameter DB (field 5) = -20.00000 must be greater"},
        {"bar_diameter_1e308.sec", "line 12: BAR 2: the bar diameter DB (field 5) = 1e308 must not be larger than "
                                   "1000 mm"},
        {"concrete_fc_negative.sec", "line 18: CONCMAT 1: FC (field 5) = -8.93333 must be greater than 0"},
        {"concrete_eps0_zero.sec", "line 18: CONCMAT 1: EPS_0 (field 6) = 0.00000 must be greater than 0"},
        {"steel_fy_zero.sec", "line 22: STEELMAT 1: FY (field 5) = 0.00000 must be greater than 0"},
        // Messages that say what is wrong.
        {"number_underflows.sec", "line 4: '1e-400' is out of range for a floating point value"},
        {"coordinates_too_large.sec", "The concrete outline has coordinates too large to compute its area and "
                                      "centroid (up to 6E+200 mm)"},
    };
    const SectionModel before = fullModel();
    const std::vector<std::string> beforeLines = SAVE_VELT_SEC_DATA(before);
    for (const auto& c : cases) {
        // A new copy for each file, so that a model changed by one case cannot spoil the next.
        SectionModel m = before;
        const std::string path = kData + "/" + c.file;
        try {
            openSectionFile(m, path);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const FileError& e) {
            const std::string msg = e.what();
            // openSectionFile must name the file as well as the trouble in it.
            EXPECT_NE(msg.find(path), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        }
        // Writing the model out again compares what the file format holds in one step. REF_X is
        // not written to the file, so it is checked separately below.
        EXPECT_EQ(SAVE_VELT_SEC_DATA(m), beforeLines) << c.file;
        EXPECT_EQ(m.REF_X, before.REF_X);
    }
}

TEST(SecFileRead, CountLinesAreNeededOnceAndLongLinesCostLittle)
{
    // In the spare element case there are three PT lines for NPOINT 3, but their indices are 0, 1
    // and 3. Counting the lines would accept it; the check has to go by index.
    const struct {
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {{"REBAR START", "REBAR END"}, "line 1: the REBAR section has no NBAR line"},
        {{"REBAR START", "NBAR,1", "BAR,1,0,0,10", "NBAR,1", "REBAR END"},
         "line 4: a second NBAR line (the first is line 2)"},
        // A polygon's spare element may be left out; its vertices may not.
        {{"POLY START", "NPOINT,3", "PT,0,0,0", "PT,1,1,0", "PT,3,0,0", "POLY END"},
         "line 2: NPOINT 3 announces PT 0 … 2, but there is no PT line with index 2"},
        // A field of a megabyte is quoted by its start.
        {{"REBAR START", "NBAR,1", "BAR,1,0,0," + std::string(1'000'000, '9') + "x", "REBAR END"},
         "line 3: '9999999999999999999999999999999999999999… (1000001 characters)' is not a valid floating point "
         "value"},
    };
    for (const auto& c : cases) {
        SectionModel m = FormCreate();
        try {
            LOAD_VELT_SEC_DATA(m, c.lines);
            ADD_FAILURE() << c.message;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Ten million commas are split into no more fields than a record can use.
    EXPECT_EQ(getstr(std::string(10'000'000, ',')).size(), MAX_LINE_FIELDS);
    SectionModel m = FormCreate();
    // The same line inside a section has an empty keyword and is passed over like any unknown one.
    LOAD_VELT_SEC_DATA(m, {"REBAR START", "NBAR,0", std::string(10'000'000, ','), "REBAR END"});
    EXPECT_EQ(m.NBAR(), 0);
}

TEST(SecFileRead, MarkerTroubleIsNamed)
{
    const struct {
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {{" POLY START", "NPOINT,3", "POLY END"}, "line 3: 'POLY END' without 'POLY START'"},
        {{"STEELPOLY START", "STEELPOLY START", "STEELPOLY END"}, "line 2: 'STEELPOLY START' before"},
        {{"REBAR START", "BAR,1,0,0,10", "NBAR,1", "REBAR END"}, "line 2: BAR comes before NBAR"},
    };
    for (const auto& c : cases) {
        SectionModel m = FormCreate();
        try {
            LOAD_VELT_SEC_DATA(m, c.lines);
            ADD_FAILURE() << c.message;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SecFileSave, FailedWriteKeepsThePreviousFile)
{
    const std::string dir = tempPath("failed_save");
    // Clears what an interrupted run may have left, above all the folder that blocks the
    // temporary, which would make the first save fail.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/model.sec";
    saveSectionFile(rectangleWithBar(), path);
    const std::vector<std::string> first = readTextLines(path);
    // The save over the file cannot make its temporary (a folder stands
    // there): it fails, and the file is untouched.
    std::filesystem::create_directory(path + ".part~");
    // An empty model is saved over the rectangle, so even a partly replaced file would differ from
    // the lines read before.
    EXPECT_THROW(saveSectionFile(FormCreate(), path), FileError);
    EXPECT_EQ(readTextLines(path), first);
    EXPECT_THROW(saveSectionFile(FormCreate(), dir + "/missing/model.sec"), FileError);
    // Here the path is itself a folder, and in the line above its folder does not exist; both must
    // be reported as FileError.
    EXPECT_THROW(saveSectionFile(FormCreate(), dir), FileError);

    // Read in binary mode, since readTextLines drops the line ends that are checked here. "POLY
    // START" and its CR LF make up the 12 bytes.
    std::ifstream raw(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 12), "POLY START\r\n");
    std::filesystem::remove_all(dir);
}
