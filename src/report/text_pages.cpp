#include "report/text_pages.h"

#include "analysis/mm_curve.h"
#include "analysis/pm_curve.h"
#include "model/number_text.h"

namespace velt {

TextPage sectionDataPage(const TextLines& summary)
{
    TextPage page;
    page.fontSize = 8;
    int x = 425, y = 450;
    for (std::size_t i = 1; i < summary.size(); ++i) {
        y += 140;
        page.lines.push_back({x, y, summary[i]});
        if (i % 60 == 0) {
            x += 3250;
            y = 450;
        }
    }
    page.frame = {425, 450, 9450, 13425};
    return page;
}

void PRINT_PM_TEXT(TextPage& page, const TextLines& data, int SX, int SY)
{
    for (std::size_t k = 0; k < data.size(); ++k)
        page.lines.push_back({SX, SY + 90 * static_cast<int>(k), data[k]});
}

TextPage pmmTextReportPage(SectionModel& model, AnalysisResults& results, SolverState& state,
                           std::string_view angleText, std::string_view axialForceText)
{
    const double angle = StrToFloat(angleText);
    const double axial = StrToFloat(axialForceText);

    TextPage page;
    page.fontSize = 5;
    const FiberSection fibers(model);
    const SectionSolver solver{fibers, state, sectionTypeOf(model)};
    const struct {
        double ang;
        int x;
    } curves[] = {{0, 425}, {90, 3825}, {angle, 7225}};
    for (const auto& c : curves) {
        RUN_PM_CURVE_ANALYSIS(model, solver, model.PM_STEPS, results, c.ang);
        PRINT_PM_TEXT(page, GEN_PM_analysis_result(results, c.ang), c.x, 450);
    }
    RUN_MM_CURVE_ANALYSIS(solver, model.MM_STEPS, results, axial);
    PRINT_PM_TEXT(page, GEN_MM_analysis_result(results, axial), 10625, 450);
    page.frame = {420, 445, 9445, 13420};
    solver.writeBack(model);
    return page;
}

}  // namespace velt
