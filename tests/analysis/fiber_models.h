#pragma once
// Hand-built fiber models for the analysis tests: regular grids of square
// fibers whose integrals are known in closed form, independent of the mesher.

#include "model/section_model.h"
#include "mesh/mesh_fibers.h"

namespace velt::testing {

// Adds an nx × ny grid of square fibers covering b × h centred on (cx, cy),
// of kind `kind` with the material constants of grade `mat` (1-based), and
// returns the fiber count added.
inline int addFiberGrid(SectionModel& m, double b, double h, int nx, int ny, int kind, int mat = 1, double cx = 0,
                        double cy = 0)
{
    const double dx = b / nx, dy = h / ny;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            TFIB f;
            f.X = cx - b / 2 + (i + 0.5) * dx;
            f.Y = cy - h / 2 + (j + 0.5) * dy;
            f.AREA = dx * dy;
            f.TY = kind;
            f.MAT = mat;
            m.FIBS.append(f);
        }
    }
    GEN_FIB_MAT(m);
    return nx * ny;
}

// Adds the four corners of b × h centred on (cx, cy) as control points.
inline void addCornerControlPoints(SectionModel& m, double b, double h, double cx = 0, double cy = 0)
{
    for (const auto& [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        TCFIB c;
        c.X = cx + sx * b / 2;
        c.Y = cy + sy * h / 2;
        m.CFIBS.append(c);
    }
}

// A rectangular outline b × h (so the section counts as concrete) without
// vertices being meshed: only its point count matters to the analysis.
inline void markConcreteOutline(SectionModel& m, double b, double h)
{
    m.CONC_POLY.setNPoint(4);
    m.CONC_POLY.PT[0] = {-b / 2, -h / 2};
    m.CONC_POLY.PT[1] = {b / 2, -h / 2};
    m.CONC_POLY.PT[2] = {b / 2, h / 2};
    m.CONC_POLY.PT[3] = {-b / 2, h / 2};
}

// A steel plate b × h as an n × n-ish fiber grid with its corners as control
// points; no concrete outline, so it analyses as a steel section.
inline SectionModel steelPlate(double b, double h, int nx, int ny)
{
    SectionModel m = FormCreate();
    addFiberGrid(m, b, h, nx, ny, FIB_STEEL);
    addCornerControlPoints(m, b, h);
    return m;
}

// A doubly symmetric concrete column b × h of grade `concreteGrade` with four
// corner bars of diameter db at `cover` from the faces.
inline SectionModel rcColumn(double b, double h, int nx, int ny, int concreteGrade = 3, double db = 25,
                             double cover = 50)
{
    SectionModel m = FormCreate();
    markConcreteOutline(m, b, h);
    addFiberGrid(m, b, h, nx, ny, FIB_CONCRETE, concreteGrade);
    for (const auto& [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        TFIB f;
        f.X = sx * (b / 2 - cover);
        f.Y = sy * (h / 2 - cover);
        f.AREA = db * db * 3.14 / 4;
        f.DB = db;
        f.TY = FIB_REBAR;
        f.MAT = 1;
        m.FIBS.append(f);
    }
    GEN_FIB_MAT(m);
    addCornerControlPoints(m, b, h);
    return m;
}

}  // namespace velt::testing
