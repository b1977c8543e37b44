#pragma once
// The fiber model packed for the solvers. The model's TFIB records are wide
// (drawing corners, indices, materials); a solver pass needs only a few
// numbers per fiber, so they are copied once per analysis command into
// contiguous arrays — concrete fibers in one block, steel and rebar fibers in
// another — and every pass is a plain sweep over them without allocation.
// The model's EPS and STRESS fields are written back once, after the last
// solve, from the planes the solver state keeps.

#include <vector>

#include "analysis/solver_state.h"
#include "model/section_model.h"

namespace velt {

// The section stiffness about the reference point from the fibers' moduli,
// summed over fibers 1 … NFIB in index order (elastic, not tangent).
matrx2 FORM_SECTION_STIFF_MATRIX(const SectionModel& model);

struct StrainExtremes {
    double max = 0;
    double min = 0;
};

class FiberSection {
public:
    // Packs the fibers and control points of the model. Throws AnalysisError
    // when the model has no fibers (the section has not been meshed).
    explicit FiberSection(const SectionModel& model);

    int fiberCount() const { return nfib_; }
    int controlPointCount() const { return static_cast<int>(px_.size()); }

    // The stiffness matrix formed when the section was packed.
    const matrx2& stiffness() const { return stiffness_; }

    // The fiber-state step: the section forces (N, N·mm, N·mm) of a plane.
    Vec3 sectionForces(const Vec3& ABC) const;

    // The control-point step: the largest and smallest strain of the plane at
    // the control points. With `fromFirstPoint` the search starts from the
    // first control point (the true extremes); otherwise from 0, so the
    // maximum is never negative and the minimum never positive.
    StrainExtremes controlExtremes(const Vec3& ABC, bool fromFirstPoint) const;

    // Writes EPS and STRESS of every fiber for `fiberPlane` and EPS of every
    // control point for `controlPlane` into the model the section was packed
    // from.
    void writeState(SectionModel& model, const Vec3& fiberPlane, const Vec3& controlPlane) const;

private:
    int nfib_ = 0;
    // Concrete fibers; cie0_ is 1 / EPS_0 (0 for a peak strain of 0, whose
    // parabola branch is never taken).
    std::vector<double> cx_, cy_, ca_, cfc_, ce0_, cie0_;
    // Structural-steel and rebar fibers; sey_ is the yield strain FY1 / ES.
    std::vector<double> sx_, sy_, sa_, sfy_, sey_;
    // Control points.
    std::vector<double> px_, py_;
    matrx2 stiffness_{};
};

// Stress of one fiber at strain `eps` by its kind's law.
double fiberStress(const TFIB& f, double eps);

}  // namespace velt
