/*
 * Fills a new section model with its default materials and settings, and empties parts of an
 * existing one. FormCreate relies on GEN_MAT for the grade tables, which none of the clearing
 * functions touches, so grade indices stay valid after a clear. CLEAR_MODEL goes through
 * clearMeshAndNodes, while CLEAR_MESH leaves the node lists in place.
 */
#include "model/section_model.h"

#include <cmath>

namespace velt {

void GEN_MAT(SectionModel& model)
{
    model.CONC_MAT.setCount(17);
    for (int i = 1; i <= 17; ++i) {
        const double fcu = 5.0 * i + 15.0;
        TMAT m;
        m.NAME = "C" + std::to_string(5 * i + 15);
        m.FCU = fcu;
        m.EC = (3.46 * std::sqrt(fcu / 1.5) + 3.21) * 1000.0;
        m.FC = fcu * 0.67 / 1.5;
        // EPS_0 equals 2·FC / EC, so EC must be set first. For fcu = 40, EC is about 21077 and
        // EPS_0 about 0.0017.
        m.EPS_0 = fcu * 1.34 / 1.5 / m.EC;
        m.EPS_CU = fcu <= 60 ? 0.0035 : 0.0035 - 0.00006 * std::sqrt(fcu - 60.0);
        model.CONC_MAT[i] = m;
    }
    model.STEEL_MAT.setCount(5);
    for (int i = 1; i <= 5; ++i) {
        TMAT m;
        m.NAME = "STEEL" + std::to_string(i);
        m.ES = 200000;
        m.FY = 460;
        m.FY1 = 400.2;
        model.STEEL_MAT[i] = m;
    }
}

SectionModel FormCreate()
{
    SectionModel model;
    GEN_MAT(model);
    model.CAD_PROGID = "autocad.application.20";
    for (int i = 1; i <= NUM_DISPLAY_FLAGS; ++i)
        model.DISPLAY_FLAGS[i] = true;
    model.MESH_SIZE = 100;
    model.PM_STEPS = 30;
    model.MM_STEPS = 24;
    model.CRIT_COMB = 0;
    model.FORCES.setCount(0);
    return model;
}

void clearMeshAndNodes(SectionModel& model)
{
    model.FIBS.reset();
    model.CFIBS.reset();
    model.GRID_NODES.reset();
    model.CONC_LINE_NODES.reset();
    model.STEEL_LINE_NODES.reset();
    model.KEY_NODES.reset();
    model.MASS_NODES.reset();
    model.SHELLS.reset();
}

void CLEAR_MODEL(SectionModel& model)
{
    clearMeshAndNodes(model);
    model.CONC_POLY.setNPoint(0);
    model.REBAR_POLY.setNPoint(0);
    model.STEEL_POLY.reset();
    model.BARS.reset();
    model.SEL.reset();
    model.VIEW_SCALE = 1;
}

void CLEAR_MESH(SectionModel& model)
{
    model.FIBS.reset();
    model.CFIBS.reset();
    model.SHELLS.reset();
    model.SEL.reset();
}

void dropStaleSelection(SectionModel& model)
{
    // Compacts in place: kept never passes i, so no unread entry is overwritten. With 6 bars, 3,
    // 9, 5 becomes 3, 5.
    int kept = 0;
    for (int i = 1; i <= model.SEL.count(); ++i) {
        const int bar = model.SEL[i];
        if (bar >= 1 && bar <= model.NBAR())
            model.SEL[++kept] = bar;
    }
    model.SEL.setCount(kept);
}

}  // namespace velt
