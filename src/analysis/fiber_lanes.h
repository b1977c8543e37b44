#pragma once
// Eight doubles handled as one, for the fiber sweep: the same lane-by-lane
// IEEE operations built three ways, one 512-bit register (AVX-512), two
// 256-bit halves (AVX2) or plain doubles (any processor). No operation fuses a
// multiply into an add, so every build gives the same bits. A function using
// one of them must be built for its instruction set (target attribute) and
// have it inlined.

#include <cstring>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VELT_LANE_BUILDS 1
#include <immintrin.h>
#endif

namespace velt::lanes {

struct Portable {
    struct V {
        double v[8];
    };
    using M = V;  // 1 where true, 0 where false (only select reads it)
#define VELT_LANES_EACH(expr)   \
    V r;                        \
    for (int l = 0; l < 8; ++l) \
        r.v[l] = (expr);        \
    return r
    [[gnu::always_inline]] static inline V load(const double* p)
    {
        V r;
        std::memcpy(r.v, p, sizeof r.v);
        return r;
    }
    [[gnu::always_inline]] static inline V splat(double a) { VELT_LANES_EACH(a); }
    [[gnu::always_inline]] static inline V add(V a, V b) { VELT_LANES_EACH(a.v[l] + b.v[l]); }
    [[gnu::always_inline]] static inline V sub(V a, V b) { VELT_LANES_EACH(a.v[l] - b.v[l]); }
    [[gnu::always_inline]] static inline V mul(V a, V b) { VELT_LANES_EACH(a.v[l] * b.v[l]); }
    [[gnu::always_inline]] static inline M le(V a, V b) { VELT_LANES_EACH(a.v[l] <= b.v[l] ? 1.0 : 0.0); }
    [[gnu::always_inline]] static inline M lt(V a, V b) { VELT_LANES_EACH(a.v[l] < b.v[l] ? 1.0 : 0.0); }
    [[gnu::always_inline]] static inline M gt(V a, V b) { VELT_LANES_EACH(a.v[l] > b.v[l] ? 1.0 : 0.0); }
    [[gnu::always_inline]] static inline V select(M m, V t, V f) { VELT_LANES_EACH(m.v[l] != 0 ? t.v[l] : f.v[l]); }
#undef VELT_LANES_EACH
    [[gnu::always_inline]] static inline void store(double* out, V a) { std::memcpy(out, a.v, sizeof a.v); }
};

#ifdef VELT_LANE_BUILDS

#define VELT_AVX2_LANE [[gnu::always_inline]] __attribute__((target("avx2"))) static inline
struct Avx2 {
    struct V {
        __m256d lo, hi;
    };
    using M = V;
    VELT_AVX2_LANE V load(const double* p) { return {_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4)}; }
    VELT_AVX2_LANE V splat(double a) { return {_mm256_set1_pd(a), _mm256_set1_pd(a)}; }
    VELT_AVX2_LANE V add(V a, V b) { return {_mm256_add_pd(a.lo, b.lo), _mm256_add_pd(a.hi, b.hi)}; }
    VELT_AVX2_LANE V sub(V a, V b) { return {_mm256_sub_pd(a.lo, b.lo), _mm256_sub_pd(a.hi, b.hi)}; }
    VELT_AVX2_LANE V mul(V a, V b) { return {_mm256_mul_pd(a.lo, b.lo), _mm256_mul_pd(a.hi, b.hi)}; }
    VELT_AVX2_LANE M le(V a, V b)
    {
        return {_mm256_cmp_pd(a.lo, b.lo, _CMP_LE_OQ), _mm256_cmp_pd(a.hi, b.hi, _CMP_LE_OQ)};
    }
    VELT_AVX2_LANE M lt(V a, V b)
    {
        return {_mm256_cmp_pd(a.lo, b.lo, _CMP_LT_OQ), _mm256_cmp_pd(a.hi, b.hi, _CMP_LT_OQ)};
    }
    VELT_AVX2_LANE M gt(V a, V b)
    {
        return {_mm256_cmp_pd(a.lo, b.lo, _CMP_GT_OQ), _mm256_cmp_pd(a.hi, b.hi, _CMP_GT_OQ)};
    }
    VELT_AVX2_LANE V select(M m, V t, V f)
    {
        return {_mm256_blendv_pd(f.lo, t.lo, m.lo), _mm256_blendv_pd(f.hi, t.hi, m.hi)};
    }
    VELT_AVX2_LANE void store(double* out, V a)
    {
        _mm256_storeu_pd(out, a.lo);
        _mm256_storeu_pd(out + 4, a.hi);
    }
};
#undef VELT_AVX2_LANE

#define VELT_AVX512_LANE [[gnu::always_inline]] __attribute__((target("avx512f"))) static inline
struct Avx512 {
    struct V {
        __m512d v;
    };
    using M = __mmask8;
    VELT_AVX512_LANE V load(const double* p) { return {_mm512_loadu_pd(p)}; }
    VELT_AVX512_LANE V splat(double a) { return {_mm512_set1_pd(a)}; }
    VELT_AVX512_LANE V add(V a, V b) { return {_mm512_add_pd(a.v, b.v)}; }
    VELT_AVX512_LANE V sub(V a, V b) { return {_mm512_sub_pd(a.v, b.v)}; }
    VELT_AVX512_LANE V mul(V a, V b) { return {_mm512_mul_pd(a.v, b.v)}; }
    VELT_AVX512_LANE M le(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_LE_OQ); }
    VELT_AVX512_LANE M lt(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ); }
    VELT_AVX512_LANE M gt(V a, V b) { return _mm512_cmp_pd_mask(a.v, b.v, _CMP_GT_OQ); }
    VELT_AVX512_LANE V select(M m, V t, V f) { return {_mm512_mask_blend_pd(m, f.v, t.v)}; }
    VELT_AVX512_LANE void store(double* out, V a) { _mm512_storeu_pd(out, a.v); }
};
#undef VELT_AVX512_LANE

#endif

// The sum of the eight lanes in one fixed tree.
inline double laneSum(const double* l) { return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7])); }

}  // namespace velt::lanes
