#pragma once
// What the fuzz targets run after a reader has filled a model: the checks
// and a coarse mesh of what was read, and a short P-M run on it. Errors are
// the inputs' fault and end quietly; anything else is a finding.

#include <algorithm>
#include <cmath>

#include "analysis/analysis_results.h"
#include "analysis/parallel_solves.h"
#include "analysis/pm_curve.h"
#include "mesh/fiber_mesh.h"
#include "mesh/mesh_nodes.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/section_check.h"

namespace velt::fuzz {

// One solve at a time: libFuzzer runs one input after the other, and a
// finding is easier to read without threads.
inline void useOneThread()
{
    static const bool once = (setAnalysisThreads(1), true);
    (void)once;
}

inline void meshAndRunCoarse(SectionModel& model)
{
    useOneThread();
    checkSection(model);
    // About ten cells across the section, coarser still where long edges
    // would need many nodes: every input meshes fast. (How the mesh copes
    // with millions of nodes is the benchmarks' business.)
    const double extent = std::max(model.ZONE_XMAX - model.ZONE_XMIN, model.ZONE_YMAX - model.ZONE_YMIN);
    double h = extent > 0 && std::isfinite(extent) ? extent / 10 : 100;
    for (int k = 0; k < 2000 && !(estimateMeshNodes(model, h) <= 20000); ++k)
        h *= 2;
    try {
        meshSection(model, Format("%0.17g", {h}), MeshGrades{});
        model.PM_STEPS = 2;
        AnalysisResults results;
        SolverState state;
        runPmAnalysis(model, results, state, 30);
    } catch (const VeltError&) {
    }
}

}  // namespace velt::fuzz
