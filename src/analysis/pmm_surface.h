#pragma once
// The P-M-M surface: six P-M curves at 0°, 30°, … 150° and the wire frame
// built from them.

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "analysis/load_fraction_solver.h"
#include "model/section_model.h"

namespace velt {

// The moment angle of surface curve c (0 … 5), degrees.
constexpr double pmmCurveAngle(int c) { return 30.0 * c; }

// Run: the six curves into results.PMM (PMM_P, PMM_MX, PMM_MY, PMM_OK) with the
// model's PM_STEPS. The P-M results are left holding the curve at 150°, as
// the P-M window's run would. All or nothing for the surface; the fiber state
// of the last solve is written back into the model. Returns the solves of the
// run (the state's tally grows by as much).
SolveCounts runPmmSurface(SectionModel& model, AnalysisResults& results, SolverState& state,
                          const AnalysisFeedback* feedback = nullptr);

// Whether surface node `node` (1-based) is a computed curve point (true
// where the surface carries no flags).
bool pmmNodeOk(const PmmSurface& surface, int node);

// Surface nodes (twelve per axial-force level, tension end first), their
// extents over the computed nodes and the 30 guide-frame nodes with their 15
// lines.
void GEN_PMM_NODE(PmmSurface& surface);
// Ring lines (kinds 1 and 2) and meridian lines (kind 3).
void GEN_PMM_LINE(PmmSurface& surface);

}  // namespace velt
