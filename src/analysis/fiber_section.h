#pragma once
// The fiber model packed for the solvers. The model's TFIB records are wide
// (drawing corners, indices, materials); a solver pass needs only the centre
// and area of each fiber and the constants of its material, so the fibers are
// copied once per mesh (packedFibers) into contiguous arrays and every pass is a
// plain sweep over them without allocation. The model's EPS and STRESS fields
// are written back once, after the last solve, from the planes the solver
// state keeps.
//
// The fibers are grouped into tiles: small patches of neighbouring fibers of
// one kind and one material, each with its bounding box. A pass skips a
// concrete tile whose box lies wholly in tension at the plane, because every
// fiber in it would add exactly zero; in bending much of the section is
// cracked, so this saves a large share of the work without changing a bit of
// the result.

#include <memory>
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
    // The control points (0-based) where they occur; −1 for an extreme that
    // stayed at its starting value of 0.
    int maxAt = -1;
    int minAt = -1;
};

// The limiting strain the analyses of the model hold: its
// LIMIT_STRAIN_SETTING's value, or EPS_CU of the concrete grades its
// concrete fibers were meshed with (the smallest) where the setting takes
// the grade's and there is concrete.
double limitStrainOf(const SectionModel& model);

// The builds of the fiber sweep: the same arithmetic in the same order, for
// processors of different vector widths. They give the same bits.
enum class SweepVariant { Portable, Avx2, Avx512 };
// The builds this processor can run, narrowest first (Portable always).
std::vector<SweepVariant> supportedSweepVariants();

class FiberSection {
public:
    // Packs the fibers and control points of the model. Throws AnalysisError
    // when the model has no fibers (the section has not been meshed).
    explicit FiberSection(const SectionModel& model);

    int fiberCount() const { return nfib_; }
    // The limiting strain of the model when it was packed (limitStrainOf).
    double limitStrain() const { return limitStrain_; }
    int controlPointCount() const { return static_cast<int>(px_.size()); }
    // Control point i (0-based), mm from the reference point.
    double controlX(int i) const { return px_[static_cast<std::size_t>(i)]; }
    double controlY(int i) const { return py_[static_cast<std::size_t>(i)]; }

    // The stiffness matrix formed when the section was packed.
    const matrx2& stiffness() const { return stiffness_; }

    // Scales of the section's resistance that the solvers measure their
    // residuals against: the range from the tension capacity to the squash
    // load (N), and bounds of the moments MX and MY any state can carry
    // (N·mm), Σ strength·area·|X| and Σ strength·area·|Y|.
    double axialScale() const { return axialScale_; }
    // The squash load (N): every fiber at its strength in compression.
    double squashLoad() const { return squash_; }
    double momentScaleX() const { return momentScaleX_; }
    double momentScaleY() const { return momentScaleY_; }
    // The largest |X| and |Y| of the control points (mm): the lever arms
    // that turn the plane's gradients into strains.
    double controlReachX() const { return reachX_; }
    double controlReachY() const { return reachY_; }

    // The forces of the state in which every steel and rebar fiber has
    // yielded in tension and the concrete carries nothing (N, N·mm): the
    // tension end of every P-M curve.
    Vec3 tensionCapacity() const { return tensionCapacity_; }
    // Whether every steel and rebar fiber has yielded in tension at the
    // plane and no control point is compressed: the plane's forces are then
    // exactly tensionCapacity(). False for a section without steel.
    bool isTensionEnd(const Vec3& ABC) const;
    // A plane that is a tension end: uniform tension at twice the largest
    // yield strain of the steel (and at least the limiting strain).
    Vec3 tensionEndPlane(double limitStrain) const;

    // The fiber-state step: the section forces (N, N·mm, N·mm) of a plane.
    // The sums run in a fixed order of the packed fibers, so a plane gives
    // the same forces on every run and every processor.
    Vec3 sectionForces(const Vec3& ABC) const;
    // The same, and the tangent stiffness of the laws at that plane (the
    // derivative of the forces by the plane's three components).
    Vec3 sectionForces(const Vec3& ABC, matrx2& tangent) const;
    // The same by a given build of the sweep (for the tests that compare
    // them); throws AnalysisError for one this processor cannot run.
    Vec3 sectionForces(const Vec3& ABC, SweepVariant variant) const;
    Vec3 sectionForces(const Vec3& ABC, matrx2& tangent, SweepVariant variant) const;

    // The control-point step: the largest and smallest strain of the plane at
    // the control points. With `fromFirstPoint` the search starts from the
    // first control point (the true extremes); otherwise from 0, so the
    // maximum is never negative and the minimum never positive.
    StrainExtremes controlExtremes(const Vec3& ABC, bool fromFirstPoint) const;

    // Writes EPS and STRESS of every fiber for `fiberPlane` and EPS of every
    // control point for `controlPlane` into the model the section was packed
    // from.
    void writeState(SectionModel& model, const Vec3& fiberPlane, const Vec3& controlPlane) const;

    // The same section with each concrete tile lumped into at most one lane
    // width of fibers (area-weighted centres of a 2 × 4 split of its box),
    // the steel as it is and every scale, the stiffness and the control
    // points the same: a pass costs a fraction of a full one and its limit
    // states lie near the full section's, so its planes are good starts.
    // Nothing for a section that is itself lumped or that lumping would not
    // make much smaller.
    const FiberSection* coarse() const { return coarse_.get(); }

    // Fibers of one kind and material, slots [begin, end) of the packed
    // arrays (a multiple of the lane count; the padding fibers have zero
    // area), with the box their centres lie in.
    struct Tile {
        int begin = 0, end = 0;
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        // Concrete: peak stress, peak strain and its reciprocal (0 for a peak
        // strain of 0, whose parabola branch is never taken). Steel: yield
        // stress and yield strain of the stress law.
        double fc = 0, e0 = 0, ie0 = 0;
        double fy = 0, ey = 0;
    };

private:
    int nfib_ = 0;
    std::vector<double> x_, y_, a_;  // packed fiber centres and areas
    std::vector<Tile> concrete_, steel_;
    Tile allConcrete_;  // the box of every concrete fiber
    std::vector<double> px_, py_;  // control points
    matrx2 stiffness_{};
    double squash_ = 0, axialScale_ = 0, momentScaleX_ = 0, momentScaleY_ = 0;
    double reachX_ = 0, reachY_ = 0;
    double limitStrain_ = DEFAULT_LIMIT_STRAIN;
    Vec3 tensionCapacity_{};
    std::shared_ptr<const FiberSection> coarse_;

    FiberSection lumped() const;
};

// The fibers of the model packed, shared with every analysis of the same mesh:
// a packing is kept for the model's mesh (its MESH_SOURCE) and reused while
// the fibers, control points and limiting strain it was made from are those
// of the model, which is checked by a fingerprint of them on every call (a
// small share of the cost of packing). Safe to call from several threads;
// the packing is never changed once made. Throws as the constructor does.
std::shared_ptr<const FiberSection> packedFibers(const SectionModel& model);

// Refuses, with an AnalysisError that gives the range in kN, an axial force
// P (kN, compression positive) that no state of the section carries: at or
// beyond the squash load or the tension capacity.
void checkAxialForceRange(const FiberSection& fibers, double P);

// The widest supported build: the one every pass uses.
SweepVariant sweepVariant();
const char* sweepVariantName(SweepVariant variant);

// Stress of one fiber at strain `eps` by its kind's law.
double fiberStress(const TFIB& f, double eps);

}  // namespace velt
