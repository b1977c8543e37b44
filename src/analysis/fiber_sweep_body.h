// The fiber sweep, included by fiber_section.cpp once per instruction set:
// in namespace VELT_SWEEP_NS with the lanes VELT_SWEEP_LANES (fiber_lanes.h),
// each copy compiled for its instruction set so that the lane operations
// inline into it. No include guard on purpose.

namespace VELT_SWEEP_NS {

using L = VELT_SWEEP_LANES;
using V = L::V;

// Both laws are written without branches on the strain (the zone a fiber falls
// in changes across the section, so branches mispredict), and the concrete
// law multiplies by the peak strain's reciprocal instead of dividing. Slot s
// of a tile adds into lane s mod 8 of every sum (tiles start on a multiple of
// 8). With `Tangent` the sweep also sums the tangent stiffness of the laws,
// E_t·A times 1, X, Y, X², X·Y, Y², into out[3 … 8].
template <bool Tangent>
[[gnu::always_inline]] inline void sweepBody(const SweepInput& in, double* out)
{
    const double* const x = in.x;
    const double* const y = in.y;
    const double* const a = in.a;
    const double A = in.plane[0], B = in.plane[1], C = in.plane[2];
    std::size_t nc = in.nc;
    // A plane without compression anywhere in the concrete skips it whole.
    if (nc > 0 && boxMaxStrain(*in.allConcrete, A, B, C) <= 0)
        nc = 0;
    const V va = L::splat(A), vb = L::splat(B), vc = L::splat(C);
    const V zero = L::splat(0), one = L::splat(1), two = L::splat(2), es = L::splat(STEEL_LAW_ES);
    V N = zero, MX = zero, MY = zero;
    V K11 = zero, K12 = zero, K13 = zero, K22 = zero, K23 = zero, K33 = zero;
    // A macro rather than a lambda: a lambda has no instruction set of its own
    // for the lane operations to inline into.
#define VELT_SWEEP_ADD(force, k, fx, fy)              \
    N = L::add(N, force);                             \
    MX = L::add(MX, L::mul(force, fx));               \
    MY = L::add(MY, L::mul(force, fy));               \
    if constexpr (Tangent) {                          \
        K11 = L::add(K11, k);                         \
        K12 = L::add(K12, L::mul(k, fx));             \
        K13 = L::add(K13, L::mul(k, fy));             \
        K22 = L::add(K22, L::mul(L::mul(k, fx), fx)); \
        K23 = L::add(K23, L::mul(L::mul(k, fx), fy)); \
        K33 = L::add(K33, L::mul(L::mul(k, fy), fy)); \
    }
    for (std::size_t t = 0; t < nc; ++t) {
        const FiberSection::Tile& tile = in.concrete[t];
        // Concrete carries no tension: a tile wholly in tension adds zero
        // force and zero stiffness.
        if (boxMaxStrain(tile, A, B, C) <= 0)
            continue;
        const V fc = L::splat(tile.fc), e0 = L::splat(tile.e0), ie0 = L::splat(tile.ie0);
        const V slope0 = L::mul(L::mul(two, fc), ie0);
        for (int i = tile.begin; i < tile.end; i += kLanes) {
            const V fx = L::load(x + i), fy = L::load(y + i);
            const V eps = L::add(L::add(va, L::mul(vb, fx)), L::mul(vc, fy));
            const V r = L::mul(eps, ie0);
            const auto cracked = L::le(eps, zero), rising = L::le(eps, e0);
            const V parabola = L::mul(fc, L::sub(L::mul(two, r), L::mul(r, r)));
            const V s = L::select(cracked, zero, L::select(rising, parabola, fc));
            const V area = L::load(a + i);
            const V force = L::mul(s, area);
            V k = zero;
            if constexpr (Tangent)
                k = L::mul(L::select(cracked, zero, L::select(rising, L::mul(slope0, L::sub(one, r)), zero)), area);
            VELT_SWEEP_ADD(force, k, fx, fy)
        }
    }
    for (std::size_t t = 0; t < in.ns; ++t) {
        const FiberSection::Tile& tile = in.steel[t];
        const V fyield = L::splat(tile.fy), ey = L::splat(tile.ey), mey = L::splat(-tile.ey), mfy = L::splat(-tile.fy);
        for (int i = tile.begin; i < tile.end; i += kLanes) {
            const V fx = L::load(x + i), fy = L::load(y + i);
            const V eps = L::add(L::add(va, L::mul(vb, fx)), L::mul(vc, fy));
            const auto above = L::gt(eps, ey), below = L::lt(eps, mey);
            const V s = L::select(above, fyield, L::select(below, mfy, L::mul(es, eps)));
            const V area = L::load(a + i);
            const V force = L::mul(s, area);
            V k = zero;
            if constexpr (Tangent)
                k = L::mul(L::select(above, zero, L::select(below, zero, es)), area);
            VELT_SWEEP_ADD(force, k, fx, fy)
        }
    }
#undef VELT_SWEEP_ADD
    const V sums[9] = {N, MX, MY, K11, K12, K13, K22, K23, K33};
    for (int q = 0; q < (Tangent ? 9 : 3); ++q) {
        double l[kLanes];
        L::store(l, sums[q]);
        out[q] = lanes::laneSum(l);
    }
}

void sweep(const SweepInput& in, double* out) { sweepBody<false>(in, out); }
void sweepWithTangent(const SweepInput& in, double* out) { sweepBody<true>(in, out); }

}  // namespace VELT_SWEEP_NS
