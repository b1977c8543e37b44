// Material laws, the fiber-state step, the stiffness matrix and the 3 × 3
// algebra the solvers iterate with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "analysis/fiber_section.h"
#include "analysis/material_laws.h"
#include "analysis/solver_state.h"
#include "fiber_models.h"
#include "model/errors.h"
#include "model/mesh_source.h"

namespace velt {
namespace {

TEST(MaterialLaws, ConcreteParabolaWithPlateauAndNoTension)
{
    const double FC = 20, E0 = 0.002;
    const struct {
        double eps, stress;
    } cases[] = {
        {0, 0}, {-0.001, 0}, {-1, 0}, {E0 / 2, FC * 0.75}, {E0, FC}, {10 * E0, FC}, {E0 / 4, FC * (0.5 - 0.0625)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CONCRETE01(FC, E0, c.eps), c.stress) << "strain " << c.eps;
}

TEST(MaterialLaws, SteelIsElasticPerfectlyPlasticAndTakesTheElasticBranchAtYield)
{
    const struct {
        double eps, stress;
    } cases[] = {
        {0.001, 200}, {0.0021, 400}, {-0.0021, -400}, {-0.05, -400},
        {0, 0},       {0.002, 400},  {-0.002, -400},  // exactly at ±FY/ES: elastic, 200000·0.002
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(STEEL01(200000, 400, c.eps), c.stress) << "strain " << c.eps;
}

// Four fibers at known places: the forces and the stiffness follow by hand.
SectionModel fourFibers()
{
    SectionModel m = FormCreate();
    const struct {
        double x, y, area;
        int kind;
    } fibers[] = {{-100, -50, 1000, FIB_CONCRETE},
                  {100, 50, 1000, FIB_CONCRETE},
                  {0, 80, 500, FIB_REBAR},
                  {50, -80, 200, FIB_STEEL}};
    for (const auto& d : fibers) {
        TFIB f;
        f.X = d.x;
        f.Y = d.y;
        f.AREA = d.area;
        f.TY = d.kind;
        f.MAT = 1;
        m.FIBS.append(f);
    }
    GEN_FIB_MAT(m);
    testing::addCornerControlPoints(m, 200, 160);
    return m;
}

TEST(FiberSection, SectionForcesSumStressTimesAreaAndLeverArms)
{
    const SectionModel m = fourFibers();
    const FiberSection fs(m);
    // ε = 0.001 + 0.00001·X: 0, 0.002 at the concrete fibers, 0.001 at the bar
    // and 0.0015 at the steel fiber.
    const Vec3 SS = fs.sectionForces(vec3(0.001, 0.00001, 0));
    const TMAT& c20 = m.CONC_MAT[1];
    const double sc = CONCRETE01(c20.FC, c20.EPS_0, 0.002);  // beyond the peak: FC
    EXPECT_DOUBLE_EQ(sc, c20.FC);
    const double sBar = 200, sSteel = 300;
    EXPECT_NEAR(SS[1], sc * 1000 + sBar * 500 + sSteel * 200, 1e-9);
    EXPECT_NEAR(SS[2], sc * 1000 * 100 + sSteel * 200 * 50, 1e-6);
    EXPECT_NEAR(SS[3], sc * 1000 * 50 + sBar * 500 * 80 + sSteel * 200 * -80, 1e-6);
}

TEST(FiberSection, StiffnessUsesEachFibersOwnModulus)
{
    const SectionModel m = fourFibers();
    const matrx2 K = FiberSection(m).stiffness();
    const double Ec = m.CONC_MAT[1].EC, Es = FIBER_STEEL_E;
    EXPECT_NEAR(K[1][1], Ec * 2000 + Es * 700, 1e-3);
    EXPECT_NEAR(K[1][2], Ec * 1000 * (-100 + 100) + Es * 200 * 50, 1e-3);
    EXPECT_NEAR(K[2][2], Ec * 1000 * 20000 + Es * 200 * 2500, 1);
    EXPECT_NEAR(K[2][3], Ec * 1000 * (5000 + 5000) + Es * 200 * 50 * -80, 1);
    EXPECT_DOUBLE_EQ(K[3][2], K[2][3]);
    EXPECT_DOUBLE_EQ(K[3][1], K[1][3]);
}

TEST(FiberSection, ControlExtremesStartFromZeroOrFromTheFirstPoint)
{
    const SectionModel m = fourFibers();
    const FiberSection fs(m);
    // All control strains positive: 0.001 + 0.00001·X over X = ±100.
    const Vec3 plane = vec3(0.002, 0.00001, 0);
    const StrainExtremes fromZero = fs.controlExtremes(plane, false);
    EXPECT_DOUBLE_EQ(fromZero.max, 0.003);
    EXPECT_DOUBLE_EQ(fromZero.min, 0);
    const StrainExtremes fromFirst = fs.controlExtremes(plane, true);
    EXPECT_DOUBLE_EQ(fromFirst.max, 0.003);
    EXPECT_DOUBLE_EQ(fromFirst.min, 0.001);
}

// The packed pass groups fibers by material into tiles and skips tiles of
// concrete wholly in tension; it must agree with the fiber-by-fiber sum for
// planes that cut the section anywhere, with several materials of each kind.
TEST(FiberSection, SectionForcesEqualTheFiberByFiberSumForAnyPlane)
{
    SectionModel m = testing::rcColumn(400, 600, 40, 60);
    for (int i = 1; i <= m.NFIB(); ++i)
        if (m.FIBS[i].TY == FIB_CONCRETE && m.FIBS[i].X > 100)
            m.FIBS[i].MAT = 6;  // a stronger concrete on one side
    m.STEEL_MAT[2].FY1 = 300;
    testing::addFiberGrid(m, 100, 20, 10, 2, FIB_STEEL, 2, 0, -250);
    GEN_FIB_MAT(m);
    const FiberSection fs(m);

    std::uint64_t seed = 12345;
    auto uniform = [&seed] {  // −1 … 1
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 4503599627370496.0 - 1;
    };
    for (int k = 0; k < 200; ++k) {
        const Vec3 plane = vec3(0.004 * uniform(), 2e-5 * uniform(), 2e-5 * uniform());
        double N = 0, MX = 0, MY = 0, scale = 0;
        for (const TFIB& f : m.FIBS) {
            const double F = fiberStress(f, plane[1] + plane[2] * f.X + plane[3] * f.Y) * f.AREA;
            N += F;
            MX += F * f.X;
            MY += F * f.Y;
            scale += std::fabs(F) * (1 + std::fabs(f.X) + std::fabs(f.Y));
        }
        const Vec3 SS = fs.sectionForces(plane);
        EXPECT_NEAR(SS[1], N, 1e-12 * scale) << k;
        EXPECT_NEAR(SS[2], MX, 1e-12 * scale) << k;
        EXPECT_NEAR(SS[3], MY, 1e-12 * scale) << k;
    }
}

// Every build of the sweep this processor runs gives the same bits, forces
// and tangent, for planes that cut a section of several materials anywhere,
// and the tangent is the sum of each fiber's slope of its law.
TEST(FiberSection, EverySweepBuildGivesTheSameBitsAndTheTangentOfTheLaws)
{
    SectionModel m = testing::rcColumn(400, 600, 37, 53);  // tiles of odd sizes
    for (int i = 1; i <= m.NFIB(); ++i)
        if (m.FIBS[i].TY == FIB_CONCRETE && m.FIBS[i].X > 100)
            m.FIBS[i].MAT = 6;
    m.STEEL_MAT[2].FY1 = 300;
    testing::addFiberGrid(m, 100, 20, 7, 3, FIB_STEEL, 2, 0, -250);
    GEN_FIB_MAT(m);
    const FiberSection fs(m);
    const std::vector<SweepVariant> variants = supportedSweepVariants();
    ASSERT_EQ(variants.front(), SweepVariant::Portable);
    EXPECT_EQ(variants.back(), sweepVariant());

    std::uint64_t seed = 777;
    auto uniform = [&seed] {  // −1 … 1
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 4503599627370496.0 - 1;
    };
    auto slope = [](const TFIB& f, double eps) {
        if (f.TY == FIB_CONCRETE)
            return eps <= 0 || eps > f.EPS_0 ? 0.0 : 2 * f.FC / f.EPS_0 * (1 - eps / f.EPS_0);
        return std::fabs(eps) <= f.FY1 / STEEL_LAW_ES ? STEEL_LAW_ES : 0.0;
    };
    for (int k = 0; k < 100; ++k) {
        const Vec3 plane = vec3(0.004 * uniform(), 2e-5 * uniform(), 2e-5 * uniform());
        matrx2 chosenK;
        const Vec3 chosen = fs.sectionForces(plane, chosenK);
        for (const SweepVariant v : variants) {
            matrx2 K;
            const Vec3 SS = fs.sectionForces(plane, K, v);
            const Vec3 forcesOnly = fs.sectionForces(plane, v);
            EXPECT_EQ(std::memcmp(&SS, &chosen, sizeof SS), 0) << sweepVariantName(v) << ", plane " << k;
            EXPECT_EQ(std::memcmp(&forcesOnly, &chosen, sizeof SS), 0) << sweepVariantName(v) << ", plane " << k;
            EXPECT_EQ(std::memcmp(&K, &chosenK, sizeof K), 0) << sweepVariantName(v) << ", plane " << k;
        }
        matrx2 expected{};
        double scale = 0;
        for (const TFIB& f : m.FIBS) {
            const double eps = plane[1] + plane[2] * f.X + plane[3] * f.Y;
            const double ka = slope(f, eps) * f.AREA, w[4] = {0, 1, f.X, f.Y};
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    expected[i][j] += ka * w[i] * w[j];
            scale += std::fabs(ka) * (1 + std::fabs(f.X) + std::fabs(f.Y)) * (1 + std::fabs(f.X) + std::fabs(f.Y));
        }
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_NEAR(chosenK[i][j], expected[i][j], 1e-12 * scale) << k << ": " << i << j;
    }
}

TEST(FiberSection, FibersAnyDistanceApartArePacked)
{
    // Bars at ±1e300 mm make an extent beyond any double; the tiling of the
    // packed fibers must stay defined (the sanitizer build traps otherwise),
    // and a uniform strain still sums every fiber.
    SectionModel m = fourFibers();
    for (const double x : {1e300, -1e300, 1e-300}) {
        TFIB bar = m.FIBS[3];
        bar.X = x;
        bar.Y = -x;
        m.FIBS.append(bar);
    }
    const FiberSection fs(m);
    const Vec3 SS = fs.sectionForces(vec3(0.0001, 0, 0));
    double N = 0;
    for (const TFIB& f : m.FIBS)
        N += fiberStress(f, 0.0001) * f.AREA;
    EXPECT_NEAR(SS[1], N, 1e-9 * std::fabs(N));
}

// Every analysis of one mesh shares one packing, also from a copy of the
// model (a worker's); fibers changed under the same mesh source, or another
// limiting strain, get a packing of their own that sums what they hold.
TEST(FiberSection, PackedOncePerMeshUntilWhatItIsMadeFromChanges)
{
    SectionModel m = testing::rcColumn(400, 600, 20, 30);
    recordMeshSource(m);
    const auto first = packedFibers(m);
    EXPECT_EQ(packedFibers(m), first);
    const SectionModel copy = m;
    EXPECT_EQ(packedFibers(copy), first);

    const Vec3 plane = vec3(0.001, 3e-6, -2e-6);
    auto sameBits = [&](const FiberSection& a, const FiberSection& b) {
        const Vec3 x = a.sectionForces(plane), y = b.sectionForces(plane);
        return std::memcmp(&x, &y, sizeof x) == 0 && a.limitStrain() == b.limitStrain();
    };
    EXPECT_TRUE(sameBits(*first, FiberSection(m)));

    SectionModel moved = m;
    moved.FIBS[7].AREA *= 2;  // same mesh source, other fibers
    const auto movedPack = packedFibers(moved);
    EXPECT_NE(movedPack, first);
    EXPECT_TRUE(sameBits(*movedPack, FiberSection(moved)));
    EXPECT_FALSE(sameBits(*movedPack, *first));

    SectionModel limit = m;
    limit.LIMIT_STRAIN_SETTING = LimitStrainSetting{false, 0.002};
    const auto limitPack = packedFibers(limit);
    EXPECT_NE(limitPack, first);
    EXPECT_EQ(limitPack->limitStrain(), 0.002);
    EXPECT_EQ(packedFibers(m), first);  // still kept

    EXPECT_THROW(packedFibers(FormCreate()), AnalysisError);
}

TEST(FiberSection, RefusesASectionWithoutFibers)
{
    const SectionModel m = FormCreate();
    EXPECT_THROW(FiberSection{m}, AnalysisError);
}

TEST(FiberSection, WriteStateEvaluatesEveryFiberAndControlPoint)
{
    SectionModel m = fourFibers();
    const FiberSection fs(m);
    fs.writeState(m, vec3(0.001, 0.00001, 0), vec3(0, 0, 0.0001));
    EXPECT_DOUBLE_EQ(m.FIBS[1].EPS, 0);
    EXPECT_DOUBLE_EQ(m.FIBS[1].STRESS, 0);
    EXPECT_DOUBLE_EQ(m.FIBS[2].STRESS, m.CONC_MAT[1].FC);
    EXPECT_DOUBLE_EQ(m.FIBS[3].STRESS, 200);
    EXPECT_DOUBLE_EQ(m.CFIBS[3].EPS, 0.008);
    EXPECT_DOUBLE_EQ(m.CFIBS[1].EPS, -0.008);
}

matrx2 matrix(std::initializer_list<std::initializer_list<double>> rows)
{
    matrx2 A{};
    int i = 1;
    for (const auto& r : rows) {
        int j = 1;
        for (double v : r)
            A[i][j++] = v;
        ++i;
    }
    return A;
}

TEST(Gaussj, SolvesAndInverts)
{
    const matrx2 A0 = matrix({{4, 1, 2}, {1, 5, 3}, {2, 3, 6}});
    matrx2 A = A0;
    Vec3 B = vec3(1, 2, 3);
    GAUSSJ(A, 3, B);
    for (int i = 1; i <= 3; ++i) {
        double r = 0;
        for (int j = 1; j <= 3; ++j)
            r += A0[i][j] * B[j];
        EXPECT_NEAR(r, i, 1e-12) << "row " << i;
        for (int k = 1; k <= 3; ++k) {
            double p = 0;
            for (int j = 1; j <= 3; ++j)
                p += A0[i][j] * A[j][k];
            EXPECT_NEAR(p, i == k ? 1 : 0, 1e-12) << i << "," << k;
        }
    }
}

TEST(Gaussj, PivotsOnAZeroDiagonal)
{
    matrx2 A = matrix({{0, 2, 0}, {3, 0, 0}, {0, 0, 4}});
    Vec3 B = vec3(4, 9, 8);
    GAUSSJ(A, 3, B);
    EXPECT_DOUBLE_EQ(B[1], 3);
    EXPECT_DOUBLE_EQ(B[2], 2);
    EXPECT_DOUBLE_EQ(B[3], 2);
    EXPECT_DOUBLE_EQ(A[1][2], 1.0 / 3);
    EXPECT_DOUBLE_EQ(A[2][1], 0.5);
}

// A singular stiffness ends the solve with "Singular matrix." as an error;
// going on after the message would divide by a zero pivot and fill the
// results with infinities, so the error is the sound end of the command.
TEST(Gaussj, SingularMatricesAreReported)
{
    const matrx2 cases[] = {
        matrix({{1, 0, 2}, {3, 0, 4}, {5, 0, 6}}),  // an all-zero column
        matrix({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
        // Fibers on the line y = x: two columns equal up to rounding.
        matrix({{3, 0.3, 0.3}, {0.3, 0.05, 0.05}, {0.3, 0.05, 0.05}}),
    };
    for (const matrx2& c : cases) {
        matrx2 A = c;
        Vec3 B = vec3(1, 1, 1);
        try {
            GAUSSJ(A, 3, B);
            ADD_FAILURE() << "no error";
        } catch (const AnalysisError& e) {
            EXPECT_STREQ(e.what(), "Singular matrix.");
        }
    }
}

TEST(QuadraticForms, MatchTheirDefinitions)
{
    const matrx2 K = matrix({{2, 1, 0}, {3, 4, 1}, {0, 2, 5}});
    const Vec3 L = vec3(1, 2, 3), S = vec3(-1, 0.5, 2);
    // Lᵀ·K·L and Sᵀ·K·L written out.
    double lkl = 0, skl = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            lkl += L[j] * K[j][i] * L[i];
            skl += S[j] * K[j][i] * L[i];
        }
    EXPECT_DOUBLE_EQ(CALC_LKL(3, K, L), lkl);
    EXPECT_DOUBLE_EQ(CALC_SKL(3, K, S, L), skl);

    // ABC2 = ABC + Kᵀ·(λ·LL − SS); unchanged when λ·LL equals SS.
    const Vec3 ABC = vec3(0.1, 0.2, 0.3);
    Vec3 ABC2{};
    CALC_KLS(K, 2, L, vec3(2, 4, 6), ABC, ABC2);
    for (int i = 1; i <= 3; ++i)
        EXPECT_DOUBLE_EQ(ABC2[i], ABC[i]);
    CALC_KLS(K, 1, L, vec3(0, 0, 0), ABC, ABC2);
    EXPECT_DOUBLE_EQ(ABC2[1], 0.1 + (2 * 1 + 3 * 2 + 0 * 3));
    EXPECT_DOUBLE_EQ(ABC2[3], 0.3 + (0 * 1 + 1 * 2 + 5 * 3));
}

}  // namespace
}  // namespace velt
