#pragma once
// The moment-curvature curve idealised as engineers use it to assess
// deformation capacity: the first yield of the steel, and an elasto-plastic
// line of equal area giving the nominal moment, the idealised yield
// curvature and the curvature ductility.

#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/mphi_curve.h"

namespace velt {

// The largest ratio of a steel or bar fiber's strain (either sign) to its
// yield strain FY1 / STEEL_LAW_ES at the plane, and the fiber (1 … NFIB; 0
// and ratio 0 when the section has no steel or bar fiber).
struct YieldRatio {
    double ratio = 0;
    int fiber = 0;
};
YieldRatio largestYieldRatio(const SectionModel& model, const Vec3& plane);

// The elasto-plastic line of equal area: the elastic branch from the origin
// with slope `k` (kNm per 1/m) up to (φy, Mn), then level at Mn to the last
// curvature φu of the curve, with Mn chosen so that the area under the line
// equals the area under the curve's points (φ increasing, joined by straight
// lines) from the origin to φu: Mn = k·(φu − √(φu² − 2A/k)), the root with
// φy ≤ φu. Returns false where no such line exists (the curve holds more
// area than the elastic branch carried on to φu, or it is not a curve from
// the origin with increasing curvature).
bool equalAreaLine(const std::vector<double>& phi, const std::vector<double>& M, double k, double& Mn, double& phiY);

// The idealisation of the curve in `results` (MPHI_*), run by RUN_MPHI_ANALYSIS
// on these fibers with `input`. First yield lies between the last state below
// the yield strain and the first at or past it; it is found by solving the
// curve's state there (the same axial force, the moment along the same axis)
// for the largest control strain at which the largest yield ratio is 1 to
// within 1e-5 (the nested searches of a step leave the ratio about that
// much noise on a mesh of triangles). Where the first steps carry no state
// (their strain is too small for the axial force) the curve is taken from
// the uniform strain that carries it, with as many states solved up to the
// first computed step as steps were missing. Not valid, with the reason,
// where a step after the first computed one was not, the axial force alone
// bends the section about the axis (then the missing start is unknown), the
// section has no steel or bar, none yields up to the last step, the steel
// yields under the axial force alone or already at the first step (no
// bracket: more steps are needed). The solver state's planes are left as
// they were; its counts grow.
MphiIdealisation idealiseMphi(const SectionModel& model, const FiberSection& fibers, SolverState& state,
                              const MphiInput& input, const AnalysisResults& results);

}  // namespace velt
