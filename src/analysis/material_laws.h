#pragma once
// Stress-strain laws of the fibers. Strain and stress are positive in
// compression.

namespace velt {

// Modulus every steel and rebar fiber's stress law uses, N/mm². The section
// stiffness takes the fiber's own E (205000) instead; the two differ on
// purpose.
inline constexpr double STEEL_LAW_ES = 200000;

// Concrete: parabola up to the peak strain E0, then a plateau at FC; no
// tension and no crushing limit.
inline double CONCRETE01(double FC, double E0, double EE)
{
    if (EE <= 0)
        return 0;
    if (EE <= E0) {
        const double r = EE / E0;
        return FC * (2 * r - r * r);
    }
    return FC;
}

// Steel: elastic, perfectly plastic, the same in tension and compression. A
// strain exactly at the yield strain is still elastic.
inline double STEEL01(double ES, double FY, double EE)
{
    const double epsY = FY / ES;
    if (EE >= -epsY && EE <= epsY)
        return ES * EE;
    return EE < 0 ? -FY : FY;
}

}  // namespace velt
