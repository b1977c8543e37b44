#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "io/sec_file.h"
#include "mesh/fiber_mesh.h"
#include "mesh/mesh_nodes.h"
#include "model/errors.h"
#include "model/mesh_source.h"
#include "model/section_check.h"
#include "common/sections.h"

using namespace velt;
using test::polygon;
using test::rectangle;
using test::withOutline;

namespace {

MeshResult mesh(SectionModel& m, const char* h = "100", MeshGrades g = {}) { return meshSection(m, h, g); }

int usedCount(const Counted<TNODE>& list)
{
    int n = 0;
    for (const TNODE& node : list)
        n += node.USED ? 1 : 0;
    return n;
}

double fiberArea(const SectionModel& m, int kind)
{
    double a = 0;
    for (const TFIB& f : m.FIBS)
        a += f.TY == kind ? f.AREA : 0;
    return a;
}

// Every field of the nodes, triangles, fibers and control points, in order.
std::vector<double> meshFields(const SectionModel& m)
{
    std::vector<double> v;
    for (const Counted<TNODE>* list :
         {&m.GRID_NODES, &m.CONC_LINE_NODES, &m.STEEL_LINE_NODES, &m.KEY_NODES, &m.MASS_NODES}) {
        v.push_back(list->count());
        for (const TNODE& n : *list)
            v.insert(v.end(), {n.PX, n.PY, double(n.USED)});
    }
    v.push_back(m.SHELLS.count());
    for (const TSHELL& s : m.SHELLS)
        v.insert(v.end(), {s.AX, s.AY, s.BX, s.BY, s.CX, s.CY, double(s.P1), double(s.P2), double(s.P3), s.OX, s.OY,
                           double(s.USED), s.AREA, double(s.MAT), double(s.MATTY)});
    v.push_back(m.FIBS.count());
    for (const TFIB& f : m.FIBS) {
        v.insert(v.end(), {f.X, f.Y, f.X1, f.Y1, f.STRESS, f.EPS, f.AREA, f.DB, double(f.TY), double(f.MAT),
                           double(f.SHAPE), f.E, f.FC, f.EPS_0, f.FY1});
        for (const TPOS& p : f.POS)
            v.insert(v.end(), {p.X, p.Y});
    }
    v.push_back(m.CFIBS.count());
    for (const TCFIB& c : m.CFIBS)
        v.insert(v.end(), {c.X, c.Y, c.EPS});
    return v;
}

}  // namespace

TEST(MeshNodes, RectangleAtMeshSize100)
{
    SectionModel m = test::rectangle400x600();
    mesh(m);
    // nx = 5, ny = 7: 48 grid nodes, the 24 on the border unused.
    EXPECT_EQ(m.GRID_NODES.count(), 48);
    EXPECT_DOUBLE_EQ(m.GRID_NODES[2].PY - m.GRID_NODES[1].PY, 600.0 / 7);
    EXPECT_DOUBLE_EQ(m.GRID_NODES[9].PX, 80);  // numbered column by column
    EXPECT_EQ(usedCount(m.GRID_NODES), 24);
    EXPECT_EQ(m.CONC_LINE_NODES.count(), 16);
    EXPECT_EQ(m.STEEL_LINE_NODES.count(), 0);
    EXPECT_EQ(m.KEY_NODES.count(), 4);
    EXPECT_EQ(m.MASS_NODES.count(), 44);
}

TEST(MeshNodes, EdgeSubdivisionRoundsHalvesToEven)
{
    // 0.15 / 0.1 divides to 1.4999999999999998: a half all the same.
    const struct {
        double length, h;
        int nodes;
    } cases[] = {{149.9, 100, 0}, {150.1, 100, 1}, {250, 100, 1}, {350, 100, 3}, {0, 100, 0}, {0.15, 0.1, 1}};
    for (const auto& c : cases) {
        SectionModel m = FormCreate();
        // Two vertices: the edge and its closing edge are the same segment.
        m.CONC_POLY = polygon({{0, 0}, {c.length, 0}});
        GEN_MESH_CONC_LINE_NODE(m, c.h);
        ASSERT_EQ(m.CONC_LINE_NODES.count(), 2 * c.nodes) << c.length;
        if (c.length == 250) {
            EXPECT_DOUBLE_EQ(m.CONC_LINE_NODES[1].PX, 125);
        }
        if (c.length == 350) {
            EXPECT_DOUBLE_EQ(m.CONC_LINE_NODES[1].PX, 87.5);
        }
    }
}

TEST(MeshNodes, ClosingEdgesRunFromTheFirstToTheLastVertexOfEachPolygon)
{
    SectionModel m = FormCreate();
    m.STEEL_POLY.setCount(2);
    m.STEEL_POLY[1] = polygon({{0, 0}, {300, 0}, {300, 10}});  // closing edge from (0,0) to (300,10)
    m.STEEL_POLY[2] = rectangle(0, 100, 10, 400);  // closing edge (0,100) → (0,400)
    GEN_MESH_STEEL_LINE_NODE(m, 100);
    // Polygon 1: 3 parts on the first edge (2 nodes), 3 parts on the closing
    // edge (2 nodes); polygon 2: 3 parts on each long side (2 + 2 nodes).
    ASSERT_EQ(m.STEEL_LINE_NODES.count(), 8);
    EXPECT_NEAR(m.STEEL_LINE_NODES[3].PX, 100, 1e-9);
    EXPECT_NEAR(m.STEEL_LINE_NODES[3].PY, 10.0 / 3, 1e-9);
    EXPECT_NEAR(m.STEEL_LINE_NODES[7].PX, 0, 1e-9);
    EXPECT_NEAR(m.STEEL_LINE_NODES[7].PY, 200, 1e-9);
}

TEST(MeshNodes, CoincidentVerticesMergeIntoTheFirstListed)
{
    SectionModel m = withOutline(rectangle(0, 0, 400, 600));
    m.STEEL_POLY.setCount(1);
    m.STEEL_POLY[1] = rectangle(0, 0, 100, 50);  // shares the corner (0, 0)
    recomputeGeometry(m);
    mesh(m);
    int atOrigin = 0;
    for (const TNODE& n : m.MASS_NODES)
        atOrigin += (n.PX == 0 && n.PY == 0) ? 1 : 0;
    EXPECT_EQ(atOrigin, 1);
    EXPECT_EQ(m.KEY_NODES.count(), 8);
}

// The indexed filters must keep exactly the nodes the plain pairwise filters
// keep.
TEST(MeshNodes, FiltersAgreeWithPairwiseComparison)
{
    SectionModel steelOnly = FormCreate();
    steelOnly.STEEL_POLY.setCount(2);
    steelOnly.STEEL_POLY[1] = rectangle(0, 0, 200, 400);
    steelOnly.STEEL_POLY[2] = test::circle(500, 200, 150, 24);
    recomputeGeometry(steelOnly);
    const SectionModel sections[] = {
        steelOnly,
        withOutline(test::circle(0, 0, 600, 48)),
        withOutline(polygon({{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 600}, {0, 600}})),
        test::squareColumn(1000, 6, 25),
    };
    for (const double h : {100.0, 37.0, 20.0}) {
        for (SectionModel m : sections) {
            mesh(m, std::to_string(h).c_str());
            // Proximity filter.
            std::vector<bool> want(static_cast<std::size_t>(m.GRID_NODES.count()) + 1, false);
            for (int g = 1; g <= m.GRID_NODES.count(); ++g) {
                const TNODE& n = m.GRID_NODES[g];
                bool used =
                    PointInPolygon(polygonPoints(m.CONC_POLY).data(), m.CONC_POLY.NPOINT, {n.PX, n.PY}) == PIP_INSIDE;
                for (const TPOLYSHAPE& steel : m.STEEL_POLY)
                    used =
                        used || PointInPolygon(polygonPoints(steel).data(), steel.NPOINT, {n.PX, n.PY}) == PIP_INSIDE;
                for (const Counted<TNODE>* list : {&m.KEY_NODES, &m.CONC_LINE_NODES, &m.STEEL_LINE_NODES})
                    for (const TNODE& b : *list)
                        if (withinReach(std::sqrt((n.PX - b.PX) * (n.PX - b.PX) + (n.PY - b.PY) * (n.PY - b.PY)), h))
                            used = false;
                ASSERT_EQ(n.USED, used) << "grid node " << g << " at h=" << h;
            }
            // Duplicate filter.
            const double tol = nodeMergeTolerance(m);
            std::vector<TNODE> kept;
            for (const Counted<TNODE>* list : {&m.GRID_NODES, &m.CONC_LINE_NODES, &m.STEEL_LINE_NODES, &m.KEY_NODES})
                for (const TNODE& n : *list) {
                    if (!n.USED)
                        continue;
                    bool dup = false;
                    for (const TNODE& k : kept)
                        dup = dup || (std::abs(k.PX - n.PX) < tol && std::abs(k.PY - n.PY) < tol);
                    if (!dup)
                        kept.push_back(n);
                }
            ASSERT_EQ(static_cast<int>(kept.size()), m.MASS_NODES.count());
            for (std::size_t i = 0; i < kept.size(); ++i) {
                ASSERT_EQ(kept[i].PX, m.MASS_NODES[static_cast<int>(i) + 1].PX);
                ASSERT_EQ(kept[i].PY, m.MASS_NODES[static_cast<int>(i) + 1].PY);
            }
        }
    }
}

TEST(MeshFibers, RectangleWithFourBars)
{
    SectionModel m = test::rectangle400x600();
    for (const TPOS p : {TPOS{50, 50}, TPOS{350, 50}, TPOS{350, 550}, TPOS{50, 550}})
        m.BARS.append(TBAR{p.X, p.Y, 20});
    mesh(m);
    EXPECT_EQ(m.NSHELL(), 66);
    ASSERT_EQ(m.NFIB(), 70);
    EXPECT_NEAR(fiberArea(m, FIB_CONCRETE), 240000, 1e-6);
    for (int f = 67; f <= 70; ++f) {
        EXPECT_EQ(m.FIBS[f].TY, FIB_REBAR);
        EXPECT_EQ(m.FIBS[f].SHAPE, SHAPE_CIRCLE);
        EXPECT_DOUBLE_EQ(m.FIBS[f].AREA, 314);
        EXPECT_DOUBLE_EQ(m.FIBS[f].FY1, 400.2);
        EXPECT_DOUBLE_EQ(m.FIBS[f].E, FIBER_STEEL_E);
    }
    EXPECT_DOUBLE_EQ(m.FIBS[67].X, -150);
    EXPECT_DOUBLE_EQ(m.FIBS[67].Y, -250);
    ASSERT_EQ(m.NCFIB(), 4);
    EXPECT_DOUBLE_EQ(m.CFIBS[1].X, -200);
    EXPECT_DOUBLE_EQ(m.CFIBS[1].Y, -300);
    EXPECT_DOUBLE_EQ(m.CFIBS[3].X, 200);
    EXPECT_DOUBLE_EQ(m.CFIBS[3].Y, 300);
    // Fiber corners are reference-relative; the triangles keep model coordinates.
    const TFIB& f = m.FIBS[1];
    EXPECT_EQ(f.SHAPE, SHAPE_TRIANGLE);
    EXPECT_NEAR((f.POS[0].X + f.POS[1].X + f.POS[2].X) / 3, f.X, 1e-9);
    EXPECT_GE(m.SHELLS[1].OX, 0);

    EXPECT_DOUBLE_EQ(m.SECTION_AREA, fiberArea(m, FIB_CONCRETE));
    EXPECT_DOUBLE_EQ(m.REBAR_AREA, 1256);
    EXPECT_NEAR(m.REBAR_RATIO, 0.52, 0.005);
    EXPECT_EQ(m.STEEL_RATIO, 0);
}

TEST(MeshFibers, ConcreteGradeValuesReachTheFibers)
{
    SectionModel m = test::rectangle400x600();
    mesh(m, "100", MeshGrades{3, 1, 1});
    const TFIB& f = m.FIBS[1];
    EXPECT_EQ(f.MAT, 3);
    EXPECT_EQ(f.FC, m.CONC_MAT[3].FC);
    EXPECT_EQ(f.EPS_0, m.CONC_MAT[3].EPS_0);
    EXPECT_EQ(f.E, m.CONC_MAT[3].EC);
    EXPECT_EQ(f.FY1, 0);
}

TEST(MeshFibers, SteelPlateTakesItsAreaOutOfTheConcrete)
{
    SectionModel m = withOutline(rectangle(0, 0, 400, 600));
    m.STEEL_POLY.setCount(1);
    m.STEEL_POLY[1] = rectangle(100, 200, 300, 220);  // 200 × 20 plate
    recomputeGeometry(m);
    m.STEEL_MAT[2].FY1 = 300;
    mesh(m, "10", MeshGrades{1, 2, 1});
    EXPECT_NEAR(fiberArea(m, FIB_STEEL), 4000, 1e-6);
    EXPECT_NEAR(fiberArea(m, FIB_CONCRETE), 240000 - 4000, 1e-6);
    for (const TFIB& f : m.FIBS) {
        if (f.TY == FIB_STEEL) {
            EXPECT_EQ(f.E, FIBER_STEEL_E);
            EXPECT_EQ(f.FY1, 300);
            EXPECT_EQ(f.MAT, 2);
        }
    }
    EXPECT_NEAR(m.STEEL_RATIO, 4000.0 / 236000 * 100, 1e-9);
    EXPECT_EQ(m.NCFIB(), 8);
}

TEST(MeshFibers, SteelOnlySectionIsMeshedAboutTheSteelCentroid)
{
    // An I-section without concrete.
    SectionModel m = FormCreate();
    m.STEEL_POLY.setCount(1);
    m.STEEL_POLY[1] = polygon({{0, 0},
                               {200, 0},
                               {200, 20},
                               {110, 20},
                               {110, 380},
                               {200, 380},
                               {200, 400},
                               {0, 400},
                               {0, 380},
                               {90, 380},
                               {90, 20},
                               {0, 20}});
    recomputeGeometry(m);
    m.BARS.append(TBAR{100, 200, 16});
    mesh(m, "20");
    EXPECT_DOUBLE_EQ(m.REF_X, 100);
    EXPECT_DOUBLE_EQ(m.REF_Y, 200);
    for (const TFIB& f : m.FIBS)
        EXPECT_TRUE(f.TY == FIB_STEEL || f.TY == FIB_REBAR);
    EXPECT_NEAR(fiberArea(m, FIB_STEEL), 2 * 200 * 20 + 20 * 360, 1e-6);
    EXPECT_EQ(m.SECTION_AREA, 0);
    EXPECT_EQ(m.STEEL_RATIO, 0);
    EXPECT_DOUBLE_EQ(m.FIBS[m.NFIB()].X, 0);
}

TEST(MeshFibers, SolidSteelIsMeshedThroughItsInterior)
{
    // A 200 × 400 steel plate alone: its fibers must spread over the plate,
    // or bending across its width is badly underestimated.
    SectionModel m = FormCreate();
    m.STEEL_POLY.setCount(1);
    m.STEEL_POLY[1] = rectangle(0, 0, 200, 400);
    recomputeGeometry(m);
    mesh(m, "20");
    EXPECT_GT(usedCount(m.GRID_NODES), 0);
    double area = 0, secondMoment = 0;
    for (const TFIB& f : m.FIBS) {
        area += f.AREA;
        secondMoment += f.AREA * f.X * f.X;
    }
    EXPECT_NEAR(area, 80000, 1e-6);
    const double exact = 400.0 * 200 * 200 * 200 / 12;
    // Fibers at their centroids miss each triangle's own second moment:
    // −0.55 % here (measured); 1.5 % allowed.
    EXPECT_NEAR(secondMoment, exact, 0.015 * exact);
}

TEST(MeshFibers, LShapeDropsTrianglesOfTheNotch)
{
    SectionModel m = withOutline(polygon({{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 600}, {0, 600}}));
    mesh(m, "50");
    EXPECT_NEAR(fiberArea(m, FIB_CONCRETE), 400 * 100 + 100 * 500, 1e-6);
    EXPECT_LT(m.NFIB(), m.NSHELL());
}

TEST(MeshFibers, CircleAreaApproachesItsPolygon)
{
    SectionModel m = withOutline(test::circle(0, 0, 600, 72));
    mesh(m, "10");
    const double polygonArea = 0.5 * 72 * 600 * 600 * std::sin(2 * M_PI / 72);
    EXPECT_NEAR(m.SECTION_AREA, polygonArea, 1e-6 * polygonArea);
    EXPECT_NEAR(m.REF_X, 0, 1e-9);
}

TEST(MeshCommand, BadSettingsAreRefusedAndKeepTheMesh)
{
    // A slip in a field names the field and takes nothing away: the mesh,
    // the selection and the settings stay as they were.
    const struct {
        const char* size;
        MeshGrades grades;
        const char* message;
    } cases[] = {
        {"abc", {}, "Mesh Size: 'abc' is not a valid floating point value"},
        {"5O", {}, "Mesh Size: '5O' is not a valid floating point value"},
        {"0", {}, "The mesh size must be greater than 0 mm."},
        {"-5", {}, "The mesh size must be greater than 0 mm."},
        {"0.01", {}, "too small for this section"},
        {"100", {18, 1, 1}, "Concrete Grade number 18 is not in the material table, which has 17 concrete grades."},
        {"100", {1, 1, 6}, "Rebar Grade number 6 is not in the material table, which has 5 steel grades."},
    };
    for (const auto& c : cases) {
        SectionModel m = test::squareColumn(1000, 4, 25);
        mesh(m);
        ASSERT_GT(m.NFIB(), 0);
        m.SEL.append(1);
        const SectionModel before = m;
        try {
            meshSection(m, c.size, c.grades);
            ADD_FAILURE() << c.size;
        } catch (const VeltError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(m.NFIB(), before.NFIB());
        EXPECT_EQ(m.NSEL(), 1);
        EXPECT_EQ(m.MESH_SIZE, before.MESH_SIZE);
        EXPECT_EQ(m.SECTION_AREA, before.SECTION_AREA);
        EXPECT_TRUE(meshIsCurrent(m));
    }
    // A grade the section does not use is not checked.
    SectionModel plain = test::rectangle400x600();
    EXPECT_NO_THROW(mesh(plain, "100", MeshGrades{1, 9, 9}));
}

TEST(MeshCommand, OutlinesThatCrossThemselvesAreRefusedAndKeyholesMeshed)
{
    // Crossing edges, an outline traced twice (found before meshing, with
    // the place), and loops that cross at a shared vertex (found when the
    // triangles are classified: the boundary goes round them in opposite
    // directions). Each leaves no mesh.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"outline_crosses_itself.sec", "The concrete outline crosses itself at (133.3, 200.0) (edges 1 and 3)."},
        {"outline_traced_twice.sec", "The concrete outline runs twice over the same line from (0.0, 0.0)"},
        {"outline_crosses_at_a_vertex.sec", "The concrete outline crosses itself or goes round twice near ("},
    };
    for (const auto& c : cases) {
        SectionModel m = FormCreate();
        openSectionFile(m, std::string(VELT_TEST_DATA_DIR) + "/" + c.file);
        try {
            mesh(m, "50");
            ADD_FAILURE() << c.file << " was meshed";
        } catch (const MeshError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(m.NFIB(), 0) << c.file;
        EXPECT_EQ(m.NSHELL(), 0) << c.file;
    }
    // A keyhole reaches its hole through a slit walked in and out: a ring of
    // 1000² − 600² mm², whose area the fibers and the outline agree on.
    SectionModel box = FormCreate();
    openSectionFile(box, std::string(VELT_TEST_DATA_DIR) + "/surface_hollow_box.sec");
    mesh(box, "50");
    EXPECT_NEAR(fiberArea(box, FIB_CONCRETE), 1000.0 * 1000 - 600.0 * 600, 1e-6);
}

// An I-section of 30 mm plates in concrete at a 100 mm mesh: the Delaunay
// triangles of the nodes cut across the plates, and only the polygon edges
// recovered in the triangulation give the plates their area.
TEST(MeshCommand, ThinSteelPlatesKeepTheirAreaAtACoarseMesh)
{
    SectionModel m = withOutline(rectangle(0, 0, 700, 700));
    m.STEEL_POLY.append(polygon({{200, 180},
                                 {500, 180},
                                 {500, 210},
                                 {365, 210},
                                 {365, 490},
                                 {500, 490},
                                 {500, 520},
                                 {200, 520},
                                 {200, 490},
                                 {335, 490},
                                 {335, 210},
                                 {200, 210}}));
    recomputeGeometry(m);
    mesh(m, "100");
    const double steel = 2 * 300 * 30 + 30 * 280;
    EXPECT_NEAR(fiberArea(m, FIB_STEEL), steel, 1e-9 * steel);
    EXPECT_NEAR(fiberArea(m, FIB_CONCRETE), 700 * 700 - steel, 1e-9 * 700 * 700);
}

// A mesh too coarse for thin steel is said so after meshing: a channel of
// 14 and 20 mm plates (about 16.5 mm by 2·area/perimeter) needs 8.3 mm or
// less for two fibers across.
TEST(MeshCommand, CoarseMeshesOfThinSteelAreWarnedAbout)
{
    SectionModel channel = FormCreate();
    channel.STEEL_POLY.append(
        polygon({{0, 0}, {150, 0}, {150, 20}, {14, 20}, {14, 380}, {150, 380}, {150, 400}, {0, 400}}));
    recomputeGeometry(channel);
    const struct {
        const char* h;
        bool warned;
    } cases[] = {{"100", true}, {"10", true}, {"8", false}};
    for (const auto& c : cases) {
        const MeshResult r = mesh(channel, c.h);
        bool thin = false;
        for (const std::string& w : r.warnings)
            thin = thin || w.find("Steel section 1 is about 16.") == 0;
        EXPECT_EQ(thin, c.warned) << c.h;
        EXPECT_EQ(coarseMeshWarnings(channel, channel.MESH_SIZE).empty(), !c.warned) << c.h;
    }
}

// Fibers that do not cover what the polygons enclose are no result: a plate
// sticking out of the concrete crosses the outline where no node lies.
TEST(MeshCommand, MeshThatDoesNotFitTheSectionIsRefused)
{
    SectionModel m = FormCreate();
    openSectionFile(m, std::string(VELT_TEST_DATA_DIR) + "/steel_sticks_out.sec");
    try {
        mesh(m, "100");
        ADD_FAILURE() << "meshed";
    } catch (const MeshError& e) {
        EXPECT_STREQ(e.what(), "The mesh does not fit the section: its concrete fibers cover 238750 mm² where the "
                               "concrete outline (net of the steel in it) has 237500 mm² (+0.526 %). No fibers were "
                               "made: Steel section 1 sticks out of the concrete.");
    }
    EXPECT_EQ(m.NFIB(), 0);
    EXPECT_EQ(m.NSHELL(), 0);
}

TEST(MeshCommand, MeshingAgainGivesTheMeshOfAFreshCopy)
{
    // The new mesh is written over the tables of the old one: a finer mesh
    // (larger tables) or one of other grades before it must leave no trace.
    SectionModel fresh = withOutline(polygon({{0, 0}, {700, 0}, {700, 200}, {250, 200}, {250, 900}, {0, 900}}));
    fresh.STEEL_POLY.setCount(1);
    fresh.STEEL_POLY[1] = rectangle(60, 300, 180, 316);
    fresh.BARS.append(TBAR{125, 800, 25});
    fresh.BARS.append(TBAR{600, 100, 20});
    recomputeGeometry(fresh);
    SectionModel again = fresh;
    mesh(fresh, "25");
    for (const auto& [size, grades] : {std::pair{"9", MeshGrades{2, 2, 2}}, std::pair{"60", MeshGrades{1, 2, 2}}}) {
        mesh(again, size, grades);
        mesh(again, "25");
        EXPECT_EQ(meshFields(again), meshFields(fresh)) << "after a mesh at " << size;
    }
}

TEST(MeshCommand, EmptyModelGivesTheRebarsAlone)
{
    SectionModel m = FormCreate();
    m.BARS.append(TBAR{10, 20, 25});
    mesh(m);
    EXPECT_EQ(m.NSHELL(), 0);
    ASSERT_EQ(m.NFIB(), 1);
    EXPECT_EQ(m.FIBS[1].TY, FIB_REBAR);
    EXPECT_EQ(m.NCFIB(), 0);
    EXPECT_EQ(m.SECTION_AREA, 0);
    EXPECT_EQ(m.REBAR_RATIO, 0);
}

TEST(MeshCommand, LargeMeshesAreNotCappedAtTheOldTableSize)
{
    // About 640,000 nodes: more than the fixed tables of the first design held.
    SectionModel m = withOutline(rectangle(0, 0, 8000, 8000));
    mesh(m, "10");
    EXPECT_GT(m.MASS_NODES.count(), 499997);
    EXPECT_NEAR(m.SECTION_AREA, 64e6, 1e-3);
}
