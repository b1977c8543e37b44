// Service checks of a state: stresses against their limits and cracking,
// recomputed here from the fibers' strains and the grades, and the limits'
// own refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/load_check.h"
#include "analysis/load_state.h"
#include "analysis/material_laws.h"
#include "analysis/parallel_solves.h"
#include "analysis/section_state.h"
#include "analysis/service_check.h"
#include "common/sections.h"
#include "mesh/fiber_mesh.h"
#include "model/errors.h"

namespace velt {
namespace {

using test::meshedFixture;

// A plane compressing the top and stretching the bottom of the column: the
// largest concrete stress, the largest bar stress (either sign) and the
// cracked fibers, each against a sum over the fibers done here.
TEST(ServiceCheck, StressesAndCrackingFollowTheFibersAndTheGrades)
{
    const SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    const ServiceLimits limits;
    for (const double ky : {0.0, 2e-6, 1e-5}) {
        SCOPED_TRACE(::testing::Message() << "ky " << ky);
        const Vec3 plane = vec3(0.0004, 0, ky);
        const SectionState s = sectionStateAt(m, plane);
        ASSERT_TRUE(s.valid);
        const ServiceCheck c = checkService(m, s, limits);

        double concrete = 0, concreteLimit = 0, rebarRatio = 0;
        int cracked = 0;
        for (int i = 1; i <= m.NFIB(); ++i) {
            const TFIB& f = m.FIBS[i];
            const double eps = plane[1] + plane[2] * f.X + plane[3] * f.Y;
            if (f.TY == FIB_CONCRETE) {
                const double limit = 0.45 * m.CONC_MAT[f.MAT].FCU;
                const double sigma = CONCRETE01(f.FC, f.EPS_0, eps);
                if (sigma / limit > concrete / std::max(concreteLimit, 1e-300)) {
                    concrete = sigma;
                    concreteLimit = limit;
                }
                cracked += -eps > 1e-4 ? 1 : 0;
            } else if (f.TY == FIB_REBAR) {
                rebarRatio =
                    std::max(rebarRatio, std::fabs(STEEL01(STEEL_LAW_ES, f.FY1, eps)) / (0.8 * m.STEEL_MAT[f.MAT].FY));
            }
        }
        EXPECT_NEAR(c.concrete.stress, concrete, 1e-9 * concrete);
        EXPECT_NEAR(c.concrete.limit, concreteLimit, 1e-12);
        EXPECT_NEAR(c.rebar.ratio(), rebarRatio, 1e-12);
        EXPECT_EQ(c.crackedFibers, cracked);
        EXPECT_EQ(c.cracked, cracked > 0);
        EXPECT_EQ(c.steel.fiber, 0);  // no structural steel in this column
        EXPECT_EQ(c.passes(), c.concrete.stress <= c.concrete.limit && c.rebar.ratio() <= 1);
    }
    // Uniform compression cracks nothing; a plane stretching the bottom does.
    EXPECT_FALSE(checkService(m, sectionStateAt(m, vec3(0.0004, 0, 0)), limits).cracked);
    EXPECT_TRUE(checkService(m, sectionStateAt(m, vec3(0.0004, 0, 1e-5)), limits).cracked);
}

// After Check Member the combinations take the check's load fractions and
// the stresses at the plane: the same as each state at the load built on its
// own, and the same bits for one thread and two.
TEST(ServiceCheck, AfterTheCheckTheSameOnAnyNumberOfThreads)
{
    SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    m.FORCES.reset();
    const double loads[][3] = {{-1500, 120, -40}, {-800, 20, 10}, {-1e5, 0, 0}, {500, 30, 0}};  // file sign
    for (const auto& l : loads) {
        TFORCE f;
        f.COMB_NAME = "C";
        f.P = l[0];
        f.MX = l[1];
        f.MY = l[2];
        m.FORCES.append(f);
    }
    SolverState st;
    checkMember(m, st, CheckMinimums{});
    const ServiceLimits limits;
    std::vector<std::vector<CombinationService>> runs;
    for (const int threads : {1, 2}) {
        setAnalysisThreads(threads);
        runs.push_back(serviceOfCombinations(m, st, limits));
    }
    setAnalysisThreads(0);
    ASSERT_EQ(runs[0].size(), 5u);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const CombinationService& c = runs[0][static_cast<std::size_t>(i)];
        const CombinationService& other = runs[1][static_cast<std::size_t>(i)];
        EXPECT_EQ(c.outcome, other.outcome);
        EXPECT_EQ(c.check.concrete.stress, other.check.concrete.stress);
        EXPECT_EQ(c.check.rebar.stress, other.check.rebar.stress);
        const TFORCE& f = m.FORCES[i];
        EXPECT_EQ(c.loadFraction, f.LOAD_FRACTION);  // the check's, not solved again
        const SectionState s = sectionStateAtLoad(m, -f.P, f.MX, f.MY);
        if (f.LOAD_FRACTION < 1) {
            EXPECT_EQ(c.outcome, CombinationService::Outcome::BeyondCapacity);
            EXPECT_FALSE(s.valid);
            continue;
        }
        ASSERT_EQ(c.outcome, CombinationService::Outcome::Carried) << c.problem;
        ASSERT_TRUE(s.valid);
        const ServiceCheck one = checkService(m, s, limits);
        EXPECT_NEAR(c.check.concrete.stress, one.concrete.stress, 1e-6 * one.concrete.limit);
        EXPECT_NEAR(c.check.rebar.stress, one.rebar.stress, 1e-6 * one.rebar.limit);
        EXPECT_EQ(c.check.cracked, one.cracked);
    }
    EXPECT_EQ(runs[0][3].outcome, CombinationService::Outcome::BeyondCapacity);
}

// At a plane, the checks are those of the whole state, fiber for fiber:
// no strain, the laws' plateaus (concrete beyond its peak strain, steel
// yielded either way), all in tension, and bending about either axis.
TEST(ServiceCheck, ChecksAtAPlaneAreThoseOfTheState)
{
    for (const char* file : {"analysis_rect_column.sec", "surface_encased_i_off_centre.sec"}) {
        SCOPED_TRACE(file);
        const SectionModel m = meshedFixture(file, "50");
        for (const Vec3& plane : {vec3(0, 0, 0), vec3(0.0004, 0, 1e-5), vec3(-0.001, 2e-6, -3e-6), vec3(0.003, 0, 0),
                                  vec3(-0.004, 0, 0), vec3(0.001, 3e-5, 0), vec3(0.0005, -1e-6, 4e-5)}) {
            SCOPED_TRACE(::testing::Message() << plane[1] << " " << plane[2] << " " << plane[3]);
            const ServiceCheck a = checkService(m, sectionStateAt(m, plane), ServiceLimits{});
            const ServiceCheck b = checkServiceAt(m, plane, ServiceLimits{});
            for (const auto& [x, y] : {std::pair{a.concrete, b.concrete}, {a.steel, b.steel}, {a.rebar, b.rebar}}) {
                EXPECT_EQ(x.fiber, y.fiber);
                EXPECT_EQ(x.stress, y.stress);
                EXPECT_EQ(x.limit, y.limit);
            }
            EXPECT_EQ(a.crackedFibers, b.crackedFibers);
            EXPECT_EQ(a.largestConcreteTension, b.largestConcreteTension);
        }
    }
}

TEST(ServiceCheck, LimitsOutsideTheirRangeAreRefusedByName)
{
    EXPECT_NO_THROW(checkServiceLimits({}));
    const struct {
        ServiceLimits limits;
        const char* names;
    } bad[] = {{{0, 0.8, 1e-4}, "concrete stress limit"},
               {{0.45, 1.5, 1e-4}, "steel stress limit"},
               {{0.45, 0.8, -1}, "cracking strain"},
               {{0.45, 0.8, NAN}, "cracking strain"}};
    for (const auto& b : bad) {
        try {
            checkServiceLimits(b.limits);
            ADD_FAILURE() << b.names;
        } catch (const AnalysisError& e) {
            EXPECT_NE(std::string(e.what()).find(b.names), std::string::npos) << e.what();
        }
    }
}

// Every combination at its own load: a small uniform compression (carried,
// uncracked), a bending one (carried, stretched), one beyond the capacity
// (no state, the check's own load fraction) and no load at all (no strain).
TEST(ServiceCheck, EveryCombinationAtItsOwnLoad)
{
    SectionModel m = meshedFixture("analysis_rect_column.sec", "50");
    const double loads[][3] = {{-300, 0, 0}, {-500, 20, 200}, {-1000, 40, 400}, {0, 0, 0}};
    m.FORCES = {};
    for (const auto& l : loads) {
        TFORCE f;
        f.P = l[0];
        f.MX = l[1];
        f.MY = l[2];
        m.FORCES.append(f);
    }
    SolverState st;
    const ServiceLimits limits{0.5, 0.7, 2e-4};
    const std::vector<CombinationService> service = serviceOfCombinations(m, st, limits);
    ASSERT_EQ(service.size(), 5u);
    SectionModel checked = m;
    checkMember(checked, st, CheckMinimums{});

    using Outcome = CombinationService::Outcome;
    const Outcome expected[] = {Outcome::Carried, Outcome::Carried, Outcome::BeyondCapacity, Outcome::Carried};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(::testing::Message() << "combination " << i);
        const CombinationService& c = service[static_cast<std::size_t>(i)];
        const TFORCE& f = m.FORCES[i];
        ASSERT_EQ(c.outcome, expected[i - 1]) << c.problem;
        if (i != 4) {
            EXPECT_NEAR(c.loadFraction, checked.FORCES[i].LOAD_FRACTION, 1e-9);
        }
        if (c.outcome != Outcome::Carried)
            continue;
        // The same checks as the state at the load on its own.
        const SectionState s = sectionStateAtLoad(m, -f.P, f.MX, f.MY);
        ASSERT_TRUE(s.valid);
        const ServiceCheck own = checkService(m, s, limits);
        EXPECT_NEAR(c.check.concrete.ratio(), own.concrete.ratio(), 1e-9);
        EXPECT_NEAR(c.check.rebar.ratio(), own.rebar.ratio(), 1e-9);
        EXPECT_EQ(c.check.crackedFibers, own.crackedFibers);
        EXPECT_NEAR(c.check.concrete.limit, 0.5 * m.CONC_MAT[m.FIBS[c.check.concrete.fiber].MAT].FCU, 1e-12);
    }
    EXPECT_FALSE(service[1].check.cracked);
    EXPECT_TRUE(service[2].check.cracked);
    EXPECT_LT(service[3].loadFraction, 1);
    EXPECT_EQ(service[4].check.concrete.stress, 0);  // no load, no strain
    EXPECT_THROW(serviceOfCombinations(m, st, {0.45, 1.5, 1e-4}), AnalysisError);
}

}  // namespace
}  // namespace velt
