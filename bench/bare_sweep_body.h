// The bench's bare loop, included once per instruction set by
// analysis_bench.cpp, in namespace VELT_BARE_NS with VELT_BARE_LANES as the
// lanes (analysis/fiber_lanes.h): each copy is compiled for its instruction
// set, so that the lane operations inline into it.

namespace VELT_BARE_NS {

using L = VELT_BARE_LANES;

[[gnu::always_inline]] inline void bareBody(const BareFibers& b, double A, double B, double C, double* out)
{
    using V = typename L::V;
    const V va = L::splat(A), vb = L::splat(B), vc = L::splat(C), zero = L::splat(0), two = L::splat(2),
            one = L::splat(1);
    const V fc = L::splat(b.fc), e0 = L::splat(b.e0), ie0 = L::splat(1 / b.e0), es = L::splat(STEEL_LAW_ES);
    const V fy = L::splat(b.fy), ey = L::splat(b.fy / STEEL_LAW_ES), mey = L::splat(-b.fy / STEEL_LAW_ES),
            mfy = L::splat(-b.fy);
    V acc[9];
    for (V& q : acc)
        q = zero;
        // A macro, not a lambda: a lambda has no target of its own to inline the
        // lane operations into.
#define VELT_BARE_ADD(force, k, x, y)                 \
    acc[0] = L::add(acc[0], force);                   \
    acc[1] = L::add(acc[1], L::mul(force, x));        \
    acc[2] = L::add(acc[2], L::mul(force, y));        \
    acc[3] = L::add(acc[3], k);                       \
    acc[4] = L::add(acc[4], L::mul(k, x));            \
    acc[5] = L::add(acc[5], L::mul(k, y));            \
    acc[6] = L::add(acc[6], L::mul(L::mul(k, x), x)); \
    acc[7] = L::add(acc[7], L::mul(L::mul(k, x), y)); \
    acc[8] = L::add(acc[8], L::mul(L::mul(k, y), y))
    for (std::size_t i = 0; i < b.cx.size(); i += 8) {
        const V x = L::load(&b.cx[i]), y = L::load(&b.cy[i]), a = L::load(&b.ca[i]);
        const V eps = L::add(L::add(va, L::mul(vb, x)), L::mul(vc, y));
        const V r = L::mul(eps, ie0);
        const auto tension = L::le(eps, zero), rising = L::le(eps, e0);
        const V s = L::select(tension, zero, L::select(rising, L::mul(fc, L::sub(L::mul(two, r), L::mul(r, r))), fc));
        const V k =
            L::select(tension, zero, L::select(rising, L::mul(L::mul(L::mul(two, fc), ie0), L::sub(one, r)), zero));
        const V force = L::mul(s, a), ka = L::mul(k, a);
        VELT_BARE_ADD(force, ka, x, y);
    }
    for (std::size_t i = 0; i < b.sx.size(); i += 8) {
        const V x = L::load(&b.sx[i]), y = L::load(&b.sy[i]), a = L::load(&b.sa[i]);
        const V eps = L::add(L::add(va, L::mul(vb, x)), L::mul(vc, y));
        const auto above = L::gt(eps, ey), below = L::lt(eps, mey);
        const V s = L::select(above, fy, L::select(below, mfy, L::mul(es, eps)));
        const V k = L::select(above, zero, L::select(below, zero, es));
        const V force = L::mul(s, a), ka = L::mul(k, a);
        VELT_BARE_ADD(force, ka, x, y);
    }
#undef VELT_BARE_ADD
    for (int q = 0; q < 9; ++q) {
        double l[8];
        L::store(l, acc[q]);
        out[q] = lanes::laneSum(l);
    }
}

}  // namespace VELT_BARE_NS
