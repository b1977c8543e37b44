#include "mesh/mesh_fibers.h"

#include <cmath>

#include "mesh/delaunay.h"
#include "mesh/mesh_nodes.h"
#include "mesh/polygon_predicates.h"
#include "model/section_properties.h"

namespace velt {

void GEN_MESH_TRIANGLE(SectionModel& model, std::vector<std::string>* warnings)
{
    TDelaunay tri;
    std::vector<dVertex> points(static_cast<std::size_t>(model.MASS_NODES.count()));
    for (int i = 1; i <= model.MASS_NODES.count(); ++i)
        points[static_cast<std::size_t>(i - 1)] = {model.MASS_NODES[i].PX, model.MASS_NODES[i].PY};
    tri.setPoints(points);
    tri.Mesh();
    if (warnings)
        warnings->insert(warnings->end(), tri.warnings().begin(), tri.warnings().end());

    model.SHELLS.setCount(tri.HowMany);
    for (int t = 1; t <= tri.HowMany; ++t) {
        const dTriangle& d = tri.Triangle[static_cast<std::size_t>(t)];
        const dVertex& a = tri.Vertex[static_cast<std::size_t>(d.vv0)];
        const dVertex& b = tri.Vertex[static_cast<std::size_t>(d.vv1)];
        const dVertex& c = tri.Vertex[static_cast<std::size_t>(d.vv2)];
        TSHELL s;
        s.AX = a.x;
        s.AY = a.y;
        s.BX = b.x;
        s.BY = b.y;
        s.CX = c.x;
        s.CY = c.y;
        s.OX = (s.AX + s.BX + s.CX) / 3;
        s.OY = (s.AY + s.BY + s.CY) / 3;
        s.USED = false;
        model.SHELLS[t] = s;
    }
}

void CALC_TRI_AREA(SectionModel& model)
{
    for (TSHELL& s : model.SHELLS)
        s.AREA = 0.5 * std::abs(s.AX * s.BY - s.BX * s.AY + s.BX * s.CY - s.CX * s.BY + s.CX * s.AY - s.AX * s.CY);
}

void CHECK_MESH_AREA(SectionModel& model, const MeshGrades& grades)
{
    for (TSHELL& s : model.SHELLS)
        s.USED = false;
    if (model.CONC_POLY.NPOINT > 0) {
        const PolygonIndex outline(polygonPoints(model.CONC_POLY));
        for (TSHELL& s : model.SHELLS) {
            if (outline.locate({s.OX, s.OY}) == PIP_INSIDE) {
                s.USED = true;
                s.MAT = grades.concrete;
                s.MATTY = FIB_CONCRETE;
            }
        }
    }
    // Steel after concrete: a triangle inside both is steel.
    for (int j = 1; j <= model.NSTEELPOLY(); ++j) {
        const PolygonIndex steel(polygonPoints(model.STEEL_POLY[j]));
        for (TSHELL& s : model.SHELLS) {
            if (steel.locate({s.OX, s.OY}) == PIP_INSIDE) {
                s.USED = true;
                s.MAT = grades.steel;
                s.MATTY = FIB_STEEL;
            }
        }
    }
}

void GEN_USER_DEFINE_SECTION(SectionModel& model, const MeshGrades& grades)
{
    int used = 0;
    for (const TSHELL& s : model.SHELLS)
        used += s.USED ? 1 : 0;
    model.FIBS.setCount(used + model.NBAR());

    double xr = 0, yr = 0;
    if (model.CONC_POLY.NPOINT > 0) {
        xr = model.CONC_POLY.CX;
        yr = model.CONC_POLY.CY;
    } else if (model.NSTEELPOLY() > 0) {
        xr = model.STEEL_CX;
        yr = model.STEEL_CY;
    }

    model.CFIBS.setCount(model.KEY_NODES.count());

    int f = 0;
    for (const TSHELL& s : model.SHELLS) {
        if (!s.USED)
            continue;
        TFIB fib;
        fib.AREA = s.AREA;
        fib.POS[0] = {s.AX - xr, s.AY - yr};
        fib.POS[1] = {s.BX - xr, s.BY - yr};
        fib.POS[2] = {s.CX - xr, s.CY - yr};
        fib.X = s.OX - xr;
        fib.Y = s.OY - yr;
        fib.SHAPE = SHAPE_TRIANGLE;
        fib.TY = s.MATTY;
        fib.MAT = s.MAT;
        model.FIBS[++f] = fib;
    }
    for (const TBAR& b : model.BARS) {
        TFIB fib;
        fib.TY = FIB_REBAR;
        fib.AREA = rebarArea(b.DB);
        fib.X = b.X - xr;
        fib.Y = b.Y - yr;
        fib.DB = b.DB;
        fib.SHAPE = SHAPE_CIRCLE;
        fib.MAT = grades.rebar;
        model.FIBS[++f] = fib;
    }
    for (int k = 1; k <= model.KEY_NODES.count(); ++k) {
        TCFIB c;
        c.X = model.KEY_NODES[k].PX - xr;
        c.Y = model.KEY_NODES[k].PY - yr;
        c.EPS = 0;
        model.CFIBS[k] = c;
    }
}

void GEN_FIB_MAT(SectionModel& model)
{
    for (TFIB& f : model.FIBS) {
        if (f.TY == FIB_CONCRETE) {
            const TMAT& m = model.CONC_MAT[f.MAT];
            f.FC = m.FC;
            f.EPS_0 = m.EPS_0;
            f.E = m.EC;
        } else if (f.TY == FIB_STEEL || f.TY == FIB_REBAR) {
            f.FY1 = model.STEEL_MAT[f.MAT].FY1;
            f.E = FIBER_STEEL_E;
        }
    }
    for (TCFIB& c : model.CFIBS)
        c.EPS = 0;
}

void CALC_AREA_RATIO(SectionModel& model)
{
    double conc = 0, steel = 0, rebar = 0;
    for (const TFIB& f : model.FIBS) {
        if (f.TY == FIB_CONCRETE)
            conc += f.AREA;
        else if (f.TY == FIB_STEEL)
            steel += f.AREA;
        else if (f.TY == FIB_REBAR)
            rebar += f.AREA;
    }
    model.SECTION_AREA = conc;
    model.STEEL_AREA = steel;
    model.REBAR_AREA = rebar;
    model.STEEL_RATIO = 0;
    model.REBAR_RATIO = 0;
    if (conc != 0) {
        model.STEEL_RATIO = steel / conc * 100;
        model.REBAR_RATIO = rebar / conc * 100;
    }
}

}  // namespace velt
