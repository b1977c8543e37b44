#pragma once
// The state of the section at one plane of strain: the strain and stress of
// every fiber by the laws the analyses use, the forces summed from the
// fibers, the neutral axis clipped to the section, and the extremes an
// engineer looks for. A state is taken from a load combination at its load
// fraction (the plane the load check ended on), from a point of a curve of
// the last run, or from a plane given directly. A solve that found nothing
// gives no state: the result says why instead.

#include <array>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "analysis/load_check.h"
#include "model/section_model.h"

namespace velt {

using TextLines = std::vector<std::string>;

// What a state is taken from.
enum class StateOrigin { Combination, PmPoint, MmPoint, MphiPoint, Plane };

struct StateRequest {
    StateOrigin origin = StateOrigin::Plane;
    // Combination 1 … NFORCE; P-M point 1 … 2n + 2; Mx-My or M-Phi point
    // 0 … last.
    int index = 0;
    // Origin Plane only: ε = plane[1] + plane[2]·X + plane[3]·Y, X and Y in
    // mm from the reference point, compression positive.
    Vec3 plane{};
};

// The indices a request of `origin` may name now (first … last; none when
// last < first). A plane has no index.
struct IndexRange {
    int first = 1, last = 0;
};
IndexRange stateIndexRange(const SectionModel& model, const AnalysisResults& results, StateOrigin origin);

// The plane of the strain at the reference point and the strain gradients
// along X and Y per metre: ε = e0 + kx·X + ky·Y with X, Y in m.
Vec3 planeFromCurvatures(double e0, double kx, double ky);
// Its inverse: {e0, kx, ky} with the gradients per metre.
std::array<double, 3> curvaturesOf(const Vec3& plane);

// The cell a fiber covers (mm from the reference point): a triangle fiber's
// three corners, or a square of the fiber's area about its centre for a fiber
// without a drawn outline. Returns the number of corners: 0 for a bar, which
// is drawn as its circle and lies within the concrete it overlaps.
int fiberCell(const TFIB& fiber, std::array<TPOS, 4>& corners);

// "concrete", "steel" or "rebar".
const char* fiberKindName(int TY);
// The fiber's grade name from the material table ("?" for an index outside
// it).
std::string fiberMaterialName(const SectionModel& model, const TFIB& fiber);
// Where the fiber stands on its law at `eps`: concrete "no stress" (no
// compression), "rising" (up to its peak strain) or "plateau"; steel and
// rebar "elastic" or "yielded" (beyond the yield strain; at it still elastic).
const char* fiberCondition(const TFIB& fiber, double eps);
bool fiberYielded(const TFIB& fiber, double eps);

// A fiber of extreme strain of one kind; fiber 0 when the section has no
// fiber of that kind.
struct FiberExtreme {
    int fiber = 0;
    double eps = 0, stress = 0;
};
// A control point of extreme strain (1 … NCFIB; 0 when there are none).
struct ControlExtreme {
    int point = 0;
    double eps = 0;
};
// A piece of the neutral axis inside the section, mm from the reference
// point.
struct AxisSegment {
    TPOS a, b;
};
// A figure the state's origin gives, beside the same figure recomputed from
// the fibers.
struct StateCheck {
    std::string name;  // with its unit: "P [kN]"
    double expected = 0;
    double fromFibers = 0;
};

struct SectionState {
    StateRequest request;
    std::string title;  // what the state is, one line
    bool valid = false;  // false: there is no state to show
    std::string problem;  // why there is none (valid false)
    std::string note;  // said beside a valid state (the mesh is out of date)

    Vec3 plane{};
    // Per fiber 1 … NFIB (element 0 unused): strain and stress (N/mm²),
    // compression positive.
    std::vector<double> EPS, STRESS;
    // Summed from the fibers: P (kN, compression positive), MX = Σ σ·A·X and
    // MY = Σ σ·A·Y (kNm).
    Vec3 forces{};
    std::vector<StateCheck> checks;
    // The checks compare with a load carried as it is (the state at the
    // load), not with a load fraction times the load or a curve point.
    bool atLoad = false;

    // The line of zero strain within the section; empty when the plane has
    // no gradient or its line misses the section.
    std::vector<AxisSegment> axis;
    // The gradient's direction (unit vector, towards compression) and size
    // (1/mm); 0 for a uniform strain.
    double gradX = 0, gradY = 0, gradient = 0;
    // Depth of the compressed zone: from the neutral axis to the most
    // compressed control point, mm; 0 without a neutral axis or compression.
    double compressionDepth = 0;

    ControlExtreme controlMax, controlMin;
    // A given plane beyond the limit state the analyses scale to says so
    // here ("the largest compressive strain … is beyond the limit strain
    // …"); empty otherwise and for states an analysis found.
    std::string pastLimit;
    FiberExtreme concreteMax;  // largest strain of a concrete fiber
    FiberExtreme rebarMax, rebarMin;  // largest and smallest strain of a rebar
    FiberExtreme steelMax, steelMin;  // the same of structural steel
    int rebars = 0, rebarsYielded = 0;
    int steelFibers = 0, steelYielded = 0;
    double compressedArea = 0;  // mm², fibers of every kind with compressive strain
    double compressedConcreteArea = 0;  // mm², concrete fibers with compressive strain
};

// The state of the model's fibers at `plane`: fiber strains and stresses,
// forces, neutral axis and extremes. Valid when the model has fibers; title,
// checks and note are left empty.
SectionState sectionStateAt(const SectionModel& model, const Vec3& plane);

// The state a request names, on the model's fibers with the results of the
// runs: no state (valid false, with the reason) when the section has no
// fibers, when a given plane puts a strain that is not finite or beyond 1
// (100 %) at a fiber or control point, when the run or check it names has not
// been made or was made on other fibers, when the index names no point, when
// its combination changed since the check, or when its solve did not
// converge (the title of a combination whose check failed says "failed").
// The checks compare the forces from the fibers with the load fraction times
// the solved load of a combination, or with the point's figures of a curve. A
// given plane past the limit state says so in pastLimit.
SectionState sectionState(const SectionModel& model, const AnalysisResults& results, const StateRequest& request);

// Keeps in `results` what `check` found for each combination of `checked`
// (the model as it was checked) with the minimums it used, for
// sectionState. The caller records CRIT_SOURCE.
void keepCheckStates(AnalysisResults& results, const SectionModel& checked, const CheckResult& check,
                     const CheckMinimums& minimums);

// The figures of the state as text lines (the window's panel, the batch
// program's output and the printed page).
TextLines stateSummary(const SectionModel& model, const SectionState& state);

// The fiber table as CSV: a header, then one line per fiber with its number,
// kind, material, position and area, strain, stress, force and condition.
// Empty for a state that is not valid.
TextLines stateFiberTable(const SectionModel& model, const SectionState& state);

// The text shown for a fiber under the pointer: number, kind, material,
// position, strain and stress.
std::string fiberStateText(const SectionModel& model, const SectionState& state, int fiber);

}  // namespace velt
