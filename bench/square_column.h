#pragma once
// The realistic section the benchmarks measure: a 1000 × 1000 mm column with
// 20 bars of 32 mm (6 per side counting the corners) at 60 mm from the faces
// to the bar centres, not yet meshed.

#include "model/polygon_properties.h"
#include "model/section_model.h"

namespace velt::bench {

inline SectionModel squareColumn()
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(4);
    m.CONC_POLY.PT[0] = {-500, -500};
    m.CONC_POLY.PT[1] = {500, -500};
    m.CONC_POLY.PT[2] = {500, 500};
    m.CONC_POLY.PT[3] = {-500, 500};
    const double c = 440;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 5; ++k) {
            const double t = -c + 2 * c * k / 5;
            const TPOS p = side == 0 ? TPOS{t, -c} : side == 1 ? TPOS{c, t} : side == 2 ? TPOS{-t, c} : TPOS{-c, -t};
            m.BARS.append(TBAR{p.X, p.Y, 32});
        }
    recomputeGeometry(m);
    return m;
}

}  // namespace velt::bench
