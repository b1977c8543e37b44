#pragma once
// The state of one strain-plane solver instance and the small linear-algebra
// routines it iterates with. Every vector and the matrix are used 1 … 3
// (element 0 unused), so the indices read as the engineers' notation does.

#include <array>
#include <optional>

namespace velt {

using Vec3 = std::array<double, 4>;
using matrx2 = std::array<std::array<double, 4>, 4>;

// A force vector or a plane of strain; index 1 is the axial component (N, or
// the strain at the reference point), 2 the X component (MX = Σ σ·A·X, or the
// strain gradient along X), 3 the Y component.
inline Vec3 vec3(double a, double b, double c) { return Vec3{0, a, b, c}; }

// Tallies of the solves a solver state has run: how many, how many passes
// over the fibers they took in all (a search's sweeps counted as passes), how
// many the iteration left to the bracketed search, and how many found no
// limit state at all (which returns the last iterate, not an error).
struct SolveCounts {
    long long solves = 0;
    long long passes = 0;
    long long unconverged = 0;
    long long searched = 0;  // handed from the iteration to the bracketed search
    // Passes over a lumped section (FiberSection::coarse) that found a start
    // for a solve on the full one: each a fraction of a full pass.
    long long coarsePasses = 0;

    SolveCounts& operator+=(const SolveCounts& o)
    {
        searched += o.searched;
        solves += o.solves;
        passes += o.passes;
        unconverged += o.unconverged;
        coarsePasses += o.coarsePasses;
        return *this;
    }
    friend SolveCounts operator-(SolveCounts a, const SolveCounts& b)
    {
        a.solves -= b.solves;
        a.passes -= b.passes;
        a.unconverged -= b.unconverged;
        a.searched -= b.searched;
        a.coarsePasses -= b.coarsePasses;
        return a;
    }
};

struct SolverState {
    matrx2 KK{};  // section stiffness; after GAUSSJ its inverse
    Vec3 LL{};  // the load vector the solver drives towards (N, N·mm, N·mm)
    Vec3 ABC{};  // current plane of strain: ε = ABC[1] + ABC[2]·X + ABC[3]·Y
    Vec3 ABC2{};  // corrected plane (output of CALC_KLS)
    Vec3 SS{};  // section forces of the last evaluated fiber state

    // Planes of the last pass, from which the fibers' and control points'
    // strains and stresses are written back into the model: the scaled plane
    // the fibers were evaluated at, and the plane before scaling at which the
    // control points were.
    Vec3 fiberPlane{};
    Vec3 controlPlane{};
    // Where the next solve starts instead of the elastic plane: the plane of
    // a neighbouring point of a curve (a warm start). Taken, and cleared, by
    // the next solve, which starts cold where the plane gives no usable state.
    std::optional<Vec3> warmStart;
    bool solved = false;  // a solve has run since the state was created
    bool converged = false;  // the last solve reached the limit state it looked for
    SolveCounts counts;  // accumulated over every solve of this state
};

// Gauss-Jordan elimination with full pivoting for unknowns 1 … N (N ≤ 3):
// solves A·x = B; on return A holds its inverse and B holds x. Among pivots
// of equal magnitude the last one found wins. Throws AnalysisError
// "Singular matrix." when a pivot is zero or negligible against its column.
void GAUSSJ(matrx2& A, int N, Vec3& B);

// Lᵀ·KK·L over 1 … N.
double CALC_LKL(int N, const matrx2& KK, const Vec3& L);
// Sᵀ·KK·L over 1 … N.
double CALC_SKL(int N, const matrx2& KK, const Vec3& S, const Vec3& L);
// ABC2 = ABC + KKᵀ·(LAMDA·LL − SS) over 1 … 3.
void CALC_KLS(const matrx2& KK, double LAMDA, const Vec3& LL, const Vec3& SS, const Vec3& ABC, Vec3& ABC2);

}  // namespace velt
