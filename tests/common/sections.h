#pragma once
// Small sections the mesh tests share.

#include <cmath>
#include <initializer_list>

#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "model/polygon_properties.h"
#include "model/section_model.h"

namespace velt::test {

inline TPOLYSHAPE polygon(std::initializer_list<TPOS> pts)
{
    TPOLYSHAPE p;
    p.setNPoint(static_cast<int>(pts.size()));
    int i = 0;
    for (const TPOS& q : pts)
        p.PT[static_cast<std::size_t>(i++)] = q;
    return p;
}

inline TPOLYSHAPE rectangle(double x0, double y0, double x1, double y1)
{
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

inline TPOLYSHAPE circle(double cx, double cy, double r, int n)
{
    TPOLYSHAPE p;
    p.setNPoint(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        p.PT[static_cast<std::size_t>(i)] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    return p;
}

inline SectionModel withOutline(const TPOLYSHAPE& outline)
{
    SectionModel m = FormCreate();
    m.CONC_POLY = outline;
    recomputeGeometry(m);
    return m;
}

// The 400 × 600 rectangle with its corner at the origin.
inline SectionModel rectangle400x600() { return withOutline(rectangle(0, 0, 400, 600)); }

// A square column with bars evenly around a cover of 60 mm.
inline SectionModel squareColumn(double size, int barsPerSide, double db)
{
    SectionModel m = withOutline(rectangle(-size / 2, -size / 2, size / 2, size / 2));
    const double c = size / 2 - 60;
    const int n = barsPerSide;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < n - 1; ++k) {
            const double t = -c + 2 * c * k / (n - 1);
            const TPOS p = side == 0 ? TPOS{t, -c} : side == 1 ? TPOS{c, t} : side == 2 ? TPOS{-t, c} : TPOS{-c, -t};
            m.BARS.append(TBAR{p.X, p.Y, db});
        }
    }
    return m;
}

#ifdef VELT_TEST_DATA_DIR
// A section file of tests/data opened and meshed at `meshSize` (mm) with the
// first grades.
inline SectionModel meshedFixture(const char* file, const char* meshSize)
{
    SectionModel m = FormCreate();
    openSectionFile(m, std::string(VELT_TEST_DATA_DIR) + "/" + file);
    meshSection(m, meshSize, {});
    return m;
}
#endif

}  // namespace velt::test
