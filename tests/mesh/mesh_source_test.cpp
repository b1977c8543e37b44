// Whether the mesh belongs to the section as it is now, and the section's
// properties from its geometry against the same sums over its fibers.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "builders/composite_section.h"
#include "builders/steel_section.h"
#include "common/perturb.h"
#include "common/sections.h"
#include "mesh/fiber_mesh.h"
#include "model/fields.h"
#include "model/mesh_source.h"
#include "model/model_commands.h"
#include "model/rebar_edit.h"
#include "view/rebar_picking.h"
#include "model/section_properties.h"
#include "view/view_transform.h"

using namespace velt;
using namespace velt::test;

namespace {

// The steel square and the rebar line are there so that the cases have something to move, delete
// or empty. The geometry is recomputed before meshing because the derived values are themselves
// inputs of the mesh: changed afterwards, they would make it out of date.
SectionModel meshedColumn()
{
    SectionModel m = squareColumn(600, 4, 25);
    m.STEEL_POLY.append(rectangle(-100, -100, 100, 100));
    m.REBAR_POLY = rectangle(-240, -240, 240, 240);
    recomputeGeometry(m);
    meshSection(m, "100", {});
    return m;
}

}  // namespace

TEST(MeshSource, EveryInputOfTheFibersAndNothingElseMakesTheMeshOutOfDate)
{
    using Change = std::function<void(SectionModel&)>;
    // Each case is one edit and the state expected after it: None when the edit takes the mesh
    // away, OutOfDate when the fibers would come out differently or their settings changed,
    // Current otherwise.
    const struct {
        const char* what;
        Change change;
        MeshState expected;
    } cases[] = {
        {"nothing", [](SectionModel&) {}, MeshState::Current},
        {"an outline vertex moved", [](SectionModel& m) { m.CONC_POLY.PT[2].X += 1; }, MeshState::OutOfDate},
        {"a bar added", [](SectionModel& m) { ADD_SINGLE_REBAR(m, 0, 200, 20); }, MeshState::OutOfDate},
        {"a bar deleted", [](SectionModel& m) { DELETE_SINGLE_BAR(m, m.BARS[1].X, m.BARS[1].Y); },
         MeshState::OutOfDate},
        {"a diameter changed",
         [](SectionModel& m) {
             // Bar 3 goes into the selection first, since assignRebarDiameter is told only the
             // model and the new diameter.
             m.SEL.append(3);
             assignRebarDiameter(m, 32);
         },
         MeshState::OutOfDate},
        {"a bar moved and moved back",
         [](SectionModel& m) {
             // The state follows values, not the fact of an edit: after +10 and −10 the coordinate
             // is what it was.
             m.BARS[2].X += 10;
             m.BARS[2].X -= 10;
         },
         MeshState::Current},
        {"a steel vertex moved", [](SectionModel& m) { m.STEEL_POLY[1].PT[0].Y -= 5; }, MeshState::OutOfDate},
        {"the steel deleted", [](SectionModel& m) { deleteSteelSection(m); }, MeshState::None},
        {"a concrete modulus edited",
         [](SectionModel& m) {
             modifyConcreteGrade(m, 1, {20000, 8, 0.001, 0.0035});
         },
         MeshState::OutOfDate},
        {"the crushing strain edited", [](SectionModel& m) { m.CONC_MAT[1].EPS_CU = 0.003; }, MeshState::OutOfDate},
        {"a steel grade edited",
         [](SectionModel& m) {
             modifySteelGrade(m, 1, {200000, 500});
         },
         MeshState::OutOfDate},
        {"another concrete grade chosen", [](SectionModel& m) { m.MESH_GRADES.concrete = 4; }, MeshState::OutOfDate},
        {"another rebar grade chosen", [](SectionModel& m) { m.MESH_GRADES.rebar = 2; }, MeshState::OutOfDate},
        {"another mesh size", [](SectionModel& m) { m.MESH_SIZE = 50; }, MeshState::OutOfDate},
        {"the same mesh size written otherwise", [](SectionModel& m) { m.MESH_SIZE = 1e2; }, MeshState::Current},
        {"the mesh deleted", [](SectionModel& m) { CLEAR_MESH(m); }, MeshState::None},
        {"a mesh size that is not a number: refused, the mesh kept",
         [](SectionModel& m) { EXPECT_ANY_THROW(meshSection(m, "abc", {})); }, MeshState::Current},
        {"bars selected, the view zoomed, switches turned",
         [](SectionModel& m) {
             selectBarsInBand(m, 0, 0, 1000, 800, 1000, 800);
             zoomIn(m);
             panView(m, 10, 20);
             m.DISPLAY_FLAGS[3] = false;
         },
         MeshState::Current},
        {"load combinations, step counts, the rebar line",
         [](SectionModel& m) {
             m.FORCES.append(TFORCE{1000, 10, 20, "DL", 0});
             applyGeneralSetting(m, 12, 8);
             // Rebar fibers come from BARS, so emptying the line leaves them as they are.
             m.REBAR_POLY.setNPoint(0);
         },
         MeshState::Current},
        {"strains and stresses an analysis wrote",
         [](SectionModel& m) {
             // Strain and stress are stored in the fibers but are results, so a check that
             // compared whole fibers would wrongly call the mesh outdated after an analysis.
             m.FIBS[1].EPS = 0.001;
             m.FIBS[1].STRESS = 5;
         },
         MeshState::Current},
    };
    const SectionModel meshed = meshedColumn();
    // The start must be Current, or the OutOfDate cases would pass without their edit doing
    // anything.
    ASSERT_EQ(meshState(meshed), MeshState::Current);
    ASSERT_TRUE(meshIsCurrent(meshed));
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the edits from adding up.
        SectionModel m = meshed;
        c.change(m);
        EXPECT_EQ(meshState(m), c.expected) << c.what;
    }

    // Meshing again makes it current; an empty model has no mesh at all.
    SectionModel m = meshed;
    m.MESH_GRADES.concrete = 5;
    // The model's own grades are passed so that the new mesh is made with the concrete grade 5
    // just set.
    meshSection(m, "100", m.MESH_GRADES);
    EXPECT_TRUE(meshIsCurrent(m));
    EXPECT_EQ(meshState(FormCreate()), MeshState::None);
    // Both models are current, yet made from different grades; their sources must differ, or the
    // comparison could not tell one mesh from another.
    EXPECT_NE(meshSourceOf(m), meshSourceOf(meshed));
}

namespace {

// The same properties summed over the fibers: concrete at 1, steel shapes
// at n = Es/Ec, bars at n − 1 (they stand in concrete the mesh does not take
// out), each triangle with its own second moments.
struct FiberSums {
    // Plain areas by material, without weights; the line below holds the weighted sums, taken
    // about the model's origin.
    double concrete = 0, steel = 0, rebar = 0;
    double A = 0, Sx = 0, Sy = 0, Ixx = 0, Iyy = 0;
};

FiberSums sumFibers(const SectionModel& m, double nSteel, double nRebar, bool concrete)
{
    FiberSums s;
    for (const TFIB& f : m.FIBS) {
        double w = 1, ownXX = 0, ownYY = 0;
        if (f.SHAPE == SHAPE_TRIANGLE) {
            // The second moment of a triangle about its own centroid. Corners (0,0), (4,0), (0,6)
            // have area 12 and give 12/18·36 = 24, the same as b·h³/36. Shifting all corners alike
            // changes nothing, so the reference-relative corners can be used as they are.
            const double y1 = f.POS[0].Y, y2 = f.POS[1].Y, y3 = f.POS[2].Y;
            const double x1 = f.POS[0].X, x2 = f.POS[1].X, x3 = f.POS[2].X;
            ownXX = f.AREA / 18 * (y1 * y1 + y2 * y2 + y3 * y3 - y1 * y2 - y2 * y3 - y3 * y1);
            ownYY = f.AREA / 18 * (x1 * x1 + x2 * x2 + x3 * x3 - x1 * x2 - x2 * x3 - x3 * x1);
        } else {
            // A circle's own second moment, A·d²/16: for d = 20 and A = 314 that is 7850.
            ownXX = ownYY = f.AREA * f.DB * f.DB / 16;
        }
        (f.TY == FIB_CONCRETE ? s.concrete : f.TY == FIB_STEEL ? s.steel : s.rebar) += f.AREA;
        if (f.TY == FIB_STEEL)
            w = nSteel;
        // The concrete triangles already count the bar's place at 1, so with n = 8 the bar adds 7.
        // Without concrete there is nothing to offset and it counts the full 8. Steel shapes take
        // the full n because the mesh leaves their area out of the concrete.
        if (f.TY == FIB_REBAR)
            w = concrete ? nRebar - 1 : nRebar;
        // Fiber positions are relative to the reference point; adding it gives model coordinates,
        // in which the centroid is compared.
        const double x = f.X + m.REF_X, y = f.Y + m.REF_Y;
        s.A += w * f.AREA;
        s.Sx += w * f.AREA * x;
        s.Sy += w * f.AREA * y;
        s.Ixx += w * (f.AREA * y * y + ownXX);
        s.Iyy += w * (f.AREA * x * x + ownYY);
    }
    return s;
}

}  // namespace

// Every field of the section's shape and of the mesh settings is an input of
// the fibers, a field added to them included: the test visits the fields
// without naming them.
TEST(MeshSource, EveryFieldOfTheShapeAndTheMeshSettingsTakesPart)
{
    const SectionModel meshed = meshedColumn();
    ASSERT_EQ(meshState(meshed), MeshState::Current);
    // The tag argument carries the type, so the call can choose Part without naming the lambda's
    // operator.
    auto check = [&]<class Part>(std::type_identity<Part>, const char* part) {
        for (std::size_t k = 0; k < fields::countOf<Part>; ++k) {
            SectionModel m = meshed;
            // The cast to a reference changes the part inside m; a cast to a value would change a
            // temporary copy.
            perturbField(static_cast<Part&>(m), k);
            EXPECT_EQ(meshState(m), MeshState::OutOfDate) << part << " field " << k;
        }
    };
    check(std::type_identity<SectionShape>{}, "SectionShape");
    check(std::type_identity<MeshSettings>{}, "MeshSettings");
    // The fields are seen, not just the first: outline, steel, bars, two
    // tables, eight derived values.
    EXPECT_GE(fields::countOf<SectionShape>, 13u);
}

TEST(SectionProperties, GeometryAgreesWithTheFibers)
{
    auto composite = [](int type) {
        SectionModel m = FormCreate();
        generateCompositeSection(m, readCompositeInput(type, defaultTexts(compositeFields())));
        return m;
    };
    const struct {
        const char* what;
        SectionModel model;
    } cases[] = {
        {"column off the origin",
         [] {
             // Away from the origin the centroid and the A·d² terms are not zero, so a mistake in
             // either shows.
             SectionModel m = squareColumn(600, 4, 25);
             for (TPOS& p : m.CONC_POLY.PT)
                 p = {p.X + 1000, p.Y + 500};
             for (TBAR& b : m.BARS)
                 b = {b.X + 1000, b.Y + 500, b.DB};
             // Moving the points directly does not touch the values derived from them.
             recomputeGeometry(m);
             return m;
         }()},
        {"Rec SRC Column", composite(3)},
        {"Rect SRC Beam", composite(5)},
        {"Cir CFT", composite(7)},
        {"steel alone",
         [] {
             SectionModel m = FormCreate();
             generateSteelSection(m, readSteelInput(0, defaultTexts(steelShape(0).dimensions)));
             return m;
         }()},
    };
    for (const auto& c : cases) {
        SectionModel m = c.model;
        // Concrete grade 3, steel grade 2, rebar grade 1: steel shapes and bars take their values
        // from different rows of the steel table.
        m.MESH_GRADES = {3, 2, 1};
        m.STEEL_MAT[2].ES = 210000;
        meshSection(m, "20", m.MESH_GRADES);
        const SectionProperties p = sectionProperties(m);
        const bool concrete = m.CONC_POLY.NPOINT > 0;
        // The ratios come from p, so both sides weigh with the same numbers and the comparison is
        // about areas, centroid and moments.
        const FiberSums f = sumFibers(m, p.N_STEEL, p.N_REBAR, concrete);
        // One scale for the three areas: a column without steel has a steel area of 0, and a
        // tolerance relative to that would allow no rounding at all.
        const double scale = f.concrete + f.steel;
        EXPECT_NEAR(p.SECTION_AREA, f.concrete, 1e-9 * scale) << c.what;
        EXPECT_NEAR(p.STEEL_AREA, f.steel, 1e-9 * scale) << c.what;
        EXPECT_NEAR(p.REBAR_AREA, f.rebar, 1e-9 * scale) << c.what;
        ASSERT_TRUE(p.transformed.valid) << c.what;
        EXPECT_NEAR(p.transformed.A, f.A, 1e-9 * f.A) << c.what;
        const double cx = f.Sx / f.A, cy = f.Sy / f.A;
        EXPECT_NEAR(p.transformed.CX, cx, 1e-6) << c.what;
        EXPECT_NEAR(p.transformed.CY, cy, 1e-6) << c.what;
        // Moves the sum from the origin to the centroid by taking off A·d². The tolerance is
        // relative to the moment about the origin, because the rounding of the subtraction grows
        // with that larger number.
        EXPECT_NEAR(p.transformed.IXX, f.Ixx - f.A * cy * cy, 1e-8 * f.Ixx) << c.what;
        EXPECT_NEAR(p.transformed.IYY, f.Iyy - f.A * cx * cx, 1e-8 * f.Iyy) << c.what;
    }
}
