// The section-file reader on arbitrary bytes, then what opening a file leads
// to: a coarse mesh of what was read and a short P-M run. Anything may be
// refused with a VeltError; nothing may crash, leak or behave undefined.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/analysis_results.h"
#include "analysis/parallel_solves.h"
#include "analysis/pm_curve.h"
#include "io/sec_file.h"
#include "io/text_file.h"
#include "mesh/fiber_mesh.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/section_check.h"

using namespace velt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool oneThread = (setAnalysisThreads(1), true);
    (void)oneThread;
    SectionModel model = FormCreate();
    try {
        const std::vector<std::string> lines =
            decodeTextLines(std::string(reinterpret_cast<const char*>(data), size), "input");
        LOAD_VELT_SEC_DATA(model, lines, 1000, 800);
    } catch (const VeltError&) {
        return 0;
    }
    checkSection(model);
    // About ten cells across the section, so that every input meshes fast.
    const double extent = std::max(model.ZONE_XMAX - model.ZONE_XMIN, model.ZONE_YMAX - model.ZONE_YMIN);
    const double h = extent > 0 && std::isfinite(extent) ? extent / 10 : 100;
    try {
        meshSection(model, Format("%0.17g", {h}), MeshGrades{}, 1000, 800);
        model.PM_STEPS = 2;
        AnalysisResults results;
        SolverState state;
        runPmAnalysis(model, results, state, 30);
    } catch (const VeltError&) {
    }
    return 0;
}
