// The state at a load itself: the plane found carries the load by the
// independent sum over the fibers, within the limit; a load beyond the
// capacity is refused with its load fraction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/fiber_section.h"
#include "analysis/load_fraction_solver.h"
#include "analysis/load_state.h"
#include "io/sec_file.h"
#include "limit_surface_reference.h"
#include "mesh/fiber_mesh.h"

namespace velt {
namespace {

SectionModel meshedAt40(const char* file, int concrete)
{
    SectionModel m = FormCreate();
    openSectionFile(m, std::string(VELT_TEST_DATA_DIR) + "/" + file);
    meshSection(m, "40", MeshGrades{concrete, 1, 1});
    return m;
}

// Loads at shares of the capacity along rays from compression to tension in
// six directions, on concrete, composite and steel sections unsymmetric about
// both axes. Each found plane carries its load (summed by the reference, not
// the solver), and no control point passes the limit strain; the same load
// a quarter beyond the capacity is refused with its load fraction.
TEST(StateAtLoad, PlanesCarryTheLoadAndLoadsBeyondTheCapacityAreRefused)
{
    const struct {
        const char* file;
        int concrete;
    } sections[] = {{"surface_angle.sec", 3},
                    {"surface_t_section.sec", 5},
                    {"surface_encased_i_off_centre.sec", 5},
                    {"surface_steel_t.sec", 1}};
    for (const auto& c : sections) {
        const SectionModel m = meshedAt40(c.file, c.concrete);
        const FiberSection fs(m);
        const reference::Section ref(m);
        const SectionType type = sectionTypeOf(m);
        SolverState st;
        const double squash = fs.squashLoad() / 1000, tension = -fs.tensionCapacity()[1] / 1000;  // kN
        for (int d = 0; d < 6; ++d) {
            const double theta = d * reference::kPi / 3 + 0.2;
            const double sx = std::sin(theta), cy = std::cos(theta);
            const double M = 0.1 * std::hypot(fs.momentScaleX() * sx, fs.momentScaleY() * cy) / 1e6;  // kNm
            for (const double P : {0.4 * squash, 0.1 * squash, 0.0, -0.5 * tension}) {
                const double lambda = CALC_LOAD_FRACTION_TYPE1(fs, st, type, P, M * sx, M * cy, 0, 0, 0);
                ASSERT_TRUE(st.converged);
                for (const double share : {0.3, 0.7, 0.95}) {
                    SCOPED_TRACE(::testing::Message()
                                 << c.file << " direction " << d << " P " << P << " share " << share);
                    const double s = share * lambda;
                    const PlaneAtLoad at = solvePlaneAtLoad(fs, st, type, s * P, s * M * sx, s * M * cy);
                    ASSERT_EQ(at.outcome, PlaneAtLoad::Outcome::Found) << at.problem;
                    EXPECT_NEAR(at.loadFraction, 1 / share, 1e-5 / share);
                    const reference::Forces F = ref.forces(at.plane[1], at.plane[2], at.plane[3]);
                    EXPECT_NEAR(F.N, s * P * 1000, 2 * SOLVER_TOLERANCE * fs.axialScale());
                    EXPECT_NEAR(F.MX, s * M * sx * 1e6, 2 * SOLVER_TOLERANCE * fs.momentScaleX());
                    EXPECT_NEAR(F.MY, s * M * cy * 1e6, 2 * SOLVER_TOLERANCE * fs.momentScaleY());
                    // Within the limit by the section's rule: the most compressed control
                    // point for concrete, the extreme of smaller magnitude for steel.
                    const StrainExtremes e = fs.controlExtremes(at.plane, true);
                    const double held = type == SECTION_STEEL ? std::min(std::fabs(e.max), std::fabs(e.min)) : e.max;
                    EXPECT_LE(held, fs.limitStrain() * (1 + 1e-6));
                }
                const double beyond = 1.25 * lambda;
                const PlaneAtLoad over = solvePlaneAtLoad(fs, st, type, beyond * P, beyond * M * sx, beyond * M * cy);
                EXPECT_EQ(over.outcome, PlaneAtLoad::Outcome::BeyondCapacity);
                EXPECT_NEAR(over.loadFraction, 0.8, 1e-5);
                EXPECT_NE(over.problem.find("beyond the capacity"), std::string::npos);
            }
        }
    }
}

// The state a person reads: titled with the load, its forces beside the load,
// and no state (saying why) beyond the capacity or without fibers.
TEST(StateAtLoad, StateSaysWhatItIsAndWhyThereIsNone)
{
    const SectionModel m = meshedAt40("surface_t_section.sec", 5);
    const SectionState s = sectionStateAtLoad(m, 1500, 120, -40);
    ASSERT_TRUE(s.valid) << s.problem;
    EXPECT_NE(s.title.find("At the load P 1500.000 kN"), std::string::npos) << s.title;
    ASSERT_EQ(s.checks.size(), 3u);
    const FiberSection fs(m);
    const double within[] = {fs.axialScale() / 1e3, fs.momentScaleX() / 1e6, fs.momentScaleY() / 1e6};  // kN, kNm
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(s.checks[i].fromFibers, s.checks[i].expected, SOLVER_TOLERANCE * within[i]) << s.checks[i].name;

    const SectionState beyond = sectionStateAtLoad(m, 1e6, 0, 0);
    EXPECT_FALSE(beyond.valid);
    EXPECT_NE(beyond.problem.find("beyond the capacity: its load fraction is"), std::string::npos) << beyond.problem;

    const SectionState unmeshed = sectionStateAtLoad(FormCreate(), 100, 0, 0);
    EXPECT_FALSE(unmeshed.valid);
    EXPECT_NE(unmeshed.problem.find("mesh it first"), std::string::npos);
}

}  // namespace
}  // namespace velt
