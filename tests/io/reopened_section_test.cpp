// A section saved and opened again, in a program started afresh, gives the
// results it gave before it was saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/pm_curve.h"
#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/number_text.h"

using namespace velt;

namespace {

struct Results {
    double NMAX = 0, NMIN = 0;
    std::vector<double> PM_P, PM_MX, PM_MY, MM_MX, MM_MY, fractions;
};

// The P-M curve at 30°, the Mx-My contour at 2000 kN and the load fractions
// of the section as the Mesh command meshes it: with the model's grades and
// mesh size, the boxes a section file sets.
Results analyse(SectionModel m)
{
    meshSection(m, Format("%g", {m.MESH_SIZE}), m.MESH_GRADES);
    m.PM_STEPS = 6;
    m.MM_STEPS = 8;
    AnalysisResults r;
    SolverState st;
    runPmAnalysis(m, r, st, 30);
    runMmAnalysis(m, r, st, "2000");
    checkMember(m, st, CheckMinimums{});
    Results out{r.NMAX, r.NMIN, r.PM_P, r.PM_MX, r.PM_MY, r.MM_MX, r.MM_MY, {}};
    for (const TFORCE& f : m.FORCES)
        out.fractions.push_back(f.LOAD_FRACTION);
    return out;
}

void expectSame(const Results& a, const Results& b)
{
    EXPECT_EQ(a.NMAX, b.NMAX);
    EXPECT_EQ(a.NMIN, b.NMIN);
    EXPECT_EQ(a.PM_P, b.PM_P);
    EXPECT_EQ(a.PM_MX, b.PM_MX);
    EXPECT_EQ(a.PM_MY, b.PM_MY);
    EXPECT_EQ(a.MM_MX, b.MM_MX);
    EXPECT_EQ(a.MM_MY, b.MM_MY);
    EXPECT_EQ(a.fractions, b.fractions);
}

TEST(ReopenedSection, GivesTheResultsItGaveBeforeItWasSaved)
{
    // An encased steel I off centre with four bars, meshed at 40 mm with C50,
    // an S355 steel and a B500 rebar grade edited into the table (the design
    // yield stress as the material editor derives it).
    SectionModel m = FormCreate();
    openSectionFile(m, std::string(VELT_TEST_DATA_DIR) + "/surface_encased_i_off_centre.sec");
    m.STEEL_MAT[2].NAME = "S355";
    m.STEEL_MAT[2].FY = 355;
    m.STEEL_MAT[2].FY1 = 355 / 1.15;
    m.STEEL_MAT[4].NAME = "B500";
    m.STEEL_MAT[4].FY = 500;
    m.STEEL_MAT[4].FY1 = 500 / 1.15;
    m.MESH_GRADES = {7, 2, 4};  // concrete, steel, rebar
    m.MESH_SIZE = 40;
    for (const TFORCE& f : {TFORCE{-3000, 250, -120, "ULS1"}, TFORCE{-800, -90, 310.5, "ULS2"}})
        m.FORCES.append(f);
    const Results before = analyse(m);

    const std::string path = (std::filesystem::temp_directory_path() / "velt_reopened_section.sec").string();
    saveSectionFile(m, path);
    SectionModel reopened = FormCreate();
    openSectionFile(reopened, path);
    EXPECT_EQ(reopened.MESH_GRADES.concrete, 7);
    EXPECT_EQ(reopened.MESH_SIZE, 40);
    expectSame(analyse(reopened), before);

    // Without the block the file opens with the first grades and 100 mm, and
    // the results are another section's: what the test guards against.
    std::vector<std::string> lines = SAVE_VELT_SEC_DATA(m);
    lines.erase(std::find(lines.begin(), lines.end(), ANALYSIS_SETTING_START), lines.end());
    SectionModel older = FormCreate();
    LOAD_VELT_SEC_DATA(older, lines);
    EXPECT_GT(std::fabs(analyse(older).NMAX - before.NMAX), 0.1 * before.NMAX);
    std::filesystem::remove(path);
}

}  // namespace
