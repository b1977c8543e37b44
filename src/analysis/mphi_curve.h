#pragma once
// Moment-curvature curve about the X or the Y axis at a fixed axial force,
// and the "Run M-Phi Analysis" command without its window.

#include <optional>
#include <string_view>

#include "analysis/analysis_results.h"
#include "analysis/feedback.h"
#include "analysis/load_fraction_solver.h"
#include "model/section_model.h"
#include "model/step_limits.h"

namespace velt {

// Extents of the control points in X and Y (mm). Throws AnalysisError when
// the section has no control points.
struct FibZone {
    double FIB_ZONE_WIDTH = 0;
    double FIB_ZONE_HEIGHT = 0;
};
FibZone GET_FIB_ZONE(const SectionModel& model);

// The bending axes the window offers: about the X axis bends with the
// moment My (lever arm Y) over the height, about the Y axis with the moment
// Mx over the width.
enum class MphiAxis { AboutX = 0, AboutY = 1 };

struct MphiInput {
    MphiAxis axis = MphiAxis::AboutX;
    bool negative = false;  // "Negative" moment
    double P = 1000;  // axial force, kN, compression positive
    double epsMax = 0.0035;  // largest control-point strain of the last step
    int NSTEP = 20;
};

// Reads the window's three inputs as the command does: the steps first
// (before anything is computed), then the axial force and the strain. Throws
// ConversionError for a text that is not a number.
MphiInput mphiInput(MphiAxis axis, bool negative, std::string_view axialText, std::string_view maxStrainText,
                    std::string_view stepsText);

// The curve: MPHI_M (kNm, ≥ 0), MPHI_PHI (1/m, ≥ 0), MPHI_NA (degrees) and
// MPHI_OK at 0 … NSTEP, with point 0 at the origin, plus MPHI_SANG and the
// control-point extents. Step i is the plane whose largest control strain is
// i·εmax/NSTEP that carries the axial force and whose moment lies along the
// chosen axis (the compressed side by the sign): no moment about the other
// axis within the solver's tolerance, the neutral axis turned as far as that
// needs, which a section unsymmetric about the axis does. Its moment is the
// one about that axis, its curvature the strain gradient across that axis
// (1/m) and MPHI_NA the angle of its neutral axis from the X axis. Where many
// directions carry the same forces (every fiber yielded) the one nearest the
// previous step's is taken. A step without such a state (even uniform
// compression at its strain carries less than the axial force; a tension
// beyond the tension capacity; no direction within a quarter turn free of
// the cross moment) is marked as not computed with zero values. The steps
// run in order on the given state. All or nothing. Throws AnalysisError for
// NSTEP outside MIN_MPHI_STEPS … MAX_MPHI_STEPS, a section without control
// points or without extent in the bending direction.
void RUN_MPHI_ANALYSIS(const SectionModel& model, const FiberSection& fibers, SolverState& state,
                       const MphiInput& input, AnalysisResults& results, const FeedbackSpan& feedback = {});

// One state of the curve at the largest control strain `eps`: the plane of
// step i of RUN_MPHI_ANALYSIS with εmax·i/NSTEP replaced by `eps`, its
// search for the direction started from `psiFrom` (radians: the direction of
// the strain's gradient towards compression, atan2 of the plane's last two
// components). Nothing where that step would be marked as not computed.
struct MphiState {
    Vec3 plane{}, forces{};  // strain plane; N, N·mm, N·mm
    double psi = 0;
};
std::optional<MphiState> solveMphiState(const FiberSection& fibers, SolverState& state, const MphiInput& input,
                                        double psiFrom, double eps);
// The direction a step of the curve starts from before any step was solved.
double mphiStartDirection(const MphiInput& input);

// The secant flexural stiffness EI = M / φ of step i of the curve in
// `results`, kNm² (kNm over 1/m). Nothing at a step not computed, outside
// the curve, and where the curvature is zero (the origin), at which the
// secant is undefined.
std::optional<double> mphiSecantStiffness(const AnalysisResults& results, int i);

// Moves the moment-curvature curve (points, flags, planes, direction,
// extents and idealisation) of `from` into `to`.
void takeMphiCurve(AnalysisResults& to, AnalysisResults& from);

// "Run M-Phi Analysis": packs the section, refuses an axial force outside the
// range it can carry (AnalysisError giving the range, checkAxialForceRange,
// before any solve), runs the curve, idealises it (MPHI_IDEAL,
// idealiseMphi) and writes the last fiber state back
// into the model; steps inside the range that no state reaches stay marked. Returns the solves of the run (the
// state's tally grows by as much).
SolveCounts runMphiAnalysis(SectionModel& model, AnalysisResults& results, SolverState& state, const MphiInput& input,
                            const AnalysisFeedback* feedback = nullptr);

}  // namespace velt
