/*
 * Supplies the small linear algebra of the strain-plane iteration, on vectors and a matrix indexed
 * from 1. GAUSSJ turns the section stiffness into its inverse in place and solves for the
 * right-hand side; CALC_KLS then uses that inverse to move the plane by the part of the load not
 * yet balanced. CALC_SKL and CALC_LKL form scalar products with the same kind of matrix. Nothing
 * is kept between calls, so the caller has to invert before it corrects.
 */
#include "analysis/solver_state.h"

#include <cmath>
#include <utility>

#include "model/errors.h"

namespace velt {

void GAUSSJ(matrx2& A, int N, Vec3& B)
{
    if (N < 1 || N > 3)
        throw AnalysisError("GAUSSJ: N must be 1 … 3");

    // A pivot this much smaller than the largest entry its column had is the
    // rounding residue of a dependent row, not a stiffness.
    constexpr double kRelativePivot = 1e-12;
    // Taken before the elimination changes A, since later pivots are judged against the original
    // size of their column: with a largest entry of 1e6, a remainder of 1e-7 counts as zero.
    std::array<double, 4> columnScale{};
    for (int k = 1; k <= N; ++k)
        for (int j = 1; j <= N; ++j)
            columnScale[k] = std::max(columnScale[k], std::fabs(A[j][k]));

    std::array<int, 4> ipiv{};
    std::array<int, 4> indxr{};
    std::array<int, 4> indxc{};
    for (int pass = 1; pass <= N; ++pass) {
        double big = 0;
        int irow = 0;
        int icol = 0;
        for (int j = 1; j <= N; ++j) {
            if (ipiv[j] == 1)
                continue;
            for (int k = 1; k <= N; ++k) {
                if (ipiv[k] == 0) {
                    if (std::fabs(A[j][k]) >= big) {
                        big = std::fabs(A[j][k]);
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    throw AnalysisError("Singular matrix.");
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol) {
            std::swap(A[irow], A[icol]);
            std::swap(B[irow], B[icol]);
        }
        indxr[pass] = irow;
        indxc[pass] = icol;
        const double pivot = A[icol][icol];
        if (pivot == 0 || !std::isfinite(pivot) || std::fabs(pivot) <= kRelativePivot * columnScale[icol])
            throw AnalysisError("Singular matrix.");
        const double pivinv = 1.0 / pivot;
        // Writing 1 before the division leaves the inverse's entry in place of the pivot: for N =
        // 1 and A = 4 it becomes 0.25.
        A[icol][icol] = 1.0;
        for (int l = 1; l <= N; ++l)
            A[icol][l] *= pivinv;
        B[icol] *= pivinv;
        for (int r = 1; r <= N; ++r) {
            if (r == icol)
                continue;
            const double f = A[r][icol];
            A[r][icol] = 0;
            for (int l = 1; l <= N; ++l)
                A[r][l] -= A[icol][l] * f;
            B[r] -= B[icol] * f;
        }
    }
    // Rows were swapped to bring the pivots onto the diagonal, which leaves the inverse's columns
    // permuted. The swaps are undone last first, as they may overlap; B already stands in the
    // order of the unknowns.
    for (int pass = N; pass >= 1; --pass) {
        if (indxr[pass] != indxc[pass])
            for (int k = 1; k <= N; ++k)
                std::swap(A[k][indxr[pass]], A[k][indxc[pass]]);
    }
}

double CALC_LKL(int N, const matrx2& KK, const Vec3& L) { return CALC_SKL(N, KK, L, L); }

double CALC_SKL(int N, const matrx2& KK, const Vec3& S, const Vec3& L)
{
    Vec3 t{};
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            t[i] += S[j] * KK[j][i];
    double sum = 0;
    for (int i = 1; i <= N; ++i)
        sum += t[i] * L[i];
    return sum;
}

void CALC_KLS(const matrx2& KK, double LAMDA, const Vec3& LL, const Vec3& SS, const Vec3& ABC, Vec3& ABC2)
{
    Vec3 d{};
    for (int i = 1; i <= 3; ++i)
        d[i] = LAMDA * LL[i] - SS[i];
    for (int i = 1; i <= 3; ++i) {
        double sum = 0;
        for (int j = 1; j <= 3; ++j)
            sum += KK[j][i] * d[j];
        ABC2[i] = ABC[i] + sum;
    }
}

}  // namespace velt
