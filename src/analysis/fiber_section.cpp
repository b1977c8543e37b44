#include "analysis/fiber_section.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <bit>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <utility>

#include "analysis/material_laws.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

matrx2 FORM_SECTION_STIFF_MATRIX(const SectionModel& model)
{
    matrx2 KK{};
    for (const TFIB& f : model.FIBS) {
        const double EA = f.E * f.AREA;
        KK[1][1] += EA;
        KK[1][2] += EA * f.X;
        KK[1][3] += EA * f.Y;
        KK[2][2] += EA * f.X * f.X;
        KK[2][3] += EA * f.X * f.Y;
        KK[3][3] += EA * f.Y * f.Y;
    }
    KK[2][1] = KK[1][2];
    KK[3][1] = KK[1][3];
    KK[3][2] = KK[2][3];
    return KK;
}

double fiberStress(const TFIB& f, double eps)
{
    switch (f.TY) {
    case FIB_CONCRETE:
        return CONCRETE01(f.FC, f.EPS_0, eps);
    case FIB_STEEL:
    case FIB_REBAR:
        return STEEL01(STEEL_LAW_ES, f.FY1, eps);
    default:
        return 0;
    }
}

namespace {

// A fingerprint of what a packing is made from: every field of the fibers and
// control points it reads, the counts and the limiting strain. Four
// independent running sums (one per fiber modulo 4), each fiber's fields
// weighted by odd constants, so that the pass runs at the speed of the
// multiplies rather than of a chain through them.
struct PackKey {
    MeshSource source = 0;
    int nfib = 0, ncfib = 0;
    double limitStrain = 0;
    std::uint64_t fingerprint = 0;
    bool operator==(const PackKey&) const = default;
};

PackKey packKeyOf(const SectionModel& model)
{
    PackKey k{model.MESH_SOURCE, model.NFIB(), model.NCFIB(), limitStrainOf(model), 0};
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    std::uint64_t h[4] = {1, 2, 3, 4};
    std::size_t lane = 0;
    for (const TFIB& f : model.FIBS) {
        const std::uint64_t v = bits(f.X) * 0x9E3779B97F4A7C15ULL + bits(f.Y) * 0xC2B2AE3D27D4EB4FULL +
                                bits(f.AREA) * 0x165667B19E3779F9ULL + bits(f.E) * 0xD6E8FEB86659FD93ULL +
                                bits(f.FC) * 0xFF51AFD7ED558CCDULL + bits(f.EPS_0) * 0xC4CEB9FE1A85EC53ULL +
                                bits(f.FY1) * 0x27D4EB2F165667C5ULL + static_cast<std::uint64_t>(f.TY + 7);
        h[lane] = (h[lane] ^ v) * 0x94D049BB133111EBULL;
        lane = (lane + 1) & 3;
    }
    for (const TCFIB& c : model.CFIBS) {
        const std::uint64_t v = bits(c.X) * 0x9E3779B97F4A7C15ULL + bits(c.Y) * 0xC2B2AE3D27D4EB4FULL;
        h[lane] = (h[lane] ^ v) * 0x94D049BB133111EBULL;
        lane = (lane + 1) & 3;
    }
    k.fingerprint = (h[0] ^ std::rotl(h[1], 16)) ^ (std::rotl(h[2], 32) ^ std::rotl(h[3], 48));
    return k;
}

}  // namespace

std::shared_ptr<const FiberSection> packedFibers(const SectionModel& model)
{
    // A few meshes at a time: the window's section and, say, a report's or a
    // batch's; each packing is small against its mesh.
    constexpr std::size_t kKept = 4;
    static std::mutex lock;
    static std::list<std::pair<PackKey, std::shared_ptr<const FiberSection>>> kept;  // most recent first

    const PackKey key = packKeyOf(model);
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->first == key) {
                kept.splice(kept.begin(), kept, it);
                return it->second;
            }
    }
    // Packed outside the lock; two threads asking for the same new mesh both
    // pack it, and the same packing comes out.
    auto packed = std::make_shared<const FiberSection>(model);
    // Fibers not made by the mesh command have no source to be known by.
    if (key.source == 0)
        return packed;
    const std::lock_guard<std::mutex> guard(lock);
    for (const auto& entry : kept)
        if (entry.first == key)
            return entry.second;
    kept.emplace_front(key, packed);
    if (kept.size() > kKept)
        kept.pop_back();
    return packed;
}

void checkAxialForceRange(const FiberSection& fibers, double P)
{
    const double tension = fibers.tensionCapacity()[1] / 1000, squash = fibers.squashLoad() / 1000;
    if (!(P > tension && P < squash))
        throw AnalysisError(Format("The axial force %g kN is outside what the section can carry: it must lie "
                                   "between %0.1F kN (the tension capacity) and %0.1F kN (the squash load).",
                                   {P, tension, squash}));
}

namespace {

// Fibers a pass handles at once; every tile is padded to a multiple of it.
constexpr int kLanes = 4;
// Fibers a tile holds on average: small enough that the cracked part of a
// section falls into whole tiles, large enough that testing a tile costs
// little against sweeping it.
constexpr double kTileFibers = 64;

// Splits the fibers of one material (indices into the model's FIBS) into
// tiles of neighbours on a grid over their extent, and appends them.
void addTiles(const SectionModel& model, std::vector<int> fibers, FiberSection::Tile proto,
              std::vector<FiberSection::Tile>& tiles, std::vector<double>& x, std::vector<double>& y,
              std::vector<double>& a)
{
    double xmin = model.FIBS[fibers[0]].X, xmax = xmin, ymin = model.FIBS[fibers[0]].Y, ymax = ymin;
    for (const int i : fibers) {
        xmin = std::min(xmin, model.FIBS[i].X);
        xmax = std::max(xmax, model.FIBS[i].X);
        ymin = std::min(ymin, model.FIBS[i].Y);
        ymax = std::max(ymax, model.FIBS[i].Y);
    }
    const double w = xmax - xmin, h = ymax - ymin;
    const double cells = std::max(1.0, static_cast<double>(fibers.size()) / kTileFibers);
    // Counts and cell indices are computed in floating point and clamped
    // before they become integers: an extent that is huge, infinite (a bar
    // at 1e300 far from one at -1e300) or tiny against the other keeps every
    // conversion in range.
    auto count = [&](double v) { return v >= 1 ? static_cast<int>(std::min(v, cells)) : 1; };
    int nx = 1, ny = 1;
    if (w > 0 && h > 0) {
        nx = count(std::nearbyint(std::sqrt(cells * w / h)));
        ny = count(std::ceil(cells / nx));
    } else if (w > 0) {
        nx = count(std::ceil(cells));
    } else if (h > 0) {
        ny = count(std::ceil(cells));
    }
    auto index = [](double v, double lo, double size, int n) {
        if (!(size > 0) || !std::isfinite(size))
            return 0;
        const double k = std::floor((v - lo) / size * n);
        return static_cast<int>(std::clamp(std::isnan(k) ? 0.0 : k, 0.0, n - 1.0));
    };
    auto cellOf = [&](int i) {
        const TFIB& f = model.FIBS[i];
        return index(f.Y, ymin, h, ny) * nx + index(f.X, xmin, w, nx);
    };
    std::vector<std::pair<int, int>> keyed;  // (cell, fiber)
    keyed.reserve(fibers.size());
    for (const int i : fibers)
        keyed.emplace_back(cellOf(i), i);
    std::sort(keyed.begin(), keyed.end());

    for (std::size_t k = 0; k < keyed.size();) {
        const int cell = keyed[k].first;
        FiberSection::Tile t = proto;
        t.begin = static_cast<int>(x.size());
        const TFIB& first = model.FIBS[keyed[k].second];
        t.xmin = t.xmax = first.X;
        t.ymin = t.ymax = first.Y;
        for (; k < keyed.size() && keyed[k].first == cell; ++k) {
            const TFIB& f = model.FIBS[keyed[k].second];
            x.push_back(f.X);
            y.push_back(f.Y);
            a.push_back(f.AREA);
            t.xmin = std::min(t.xmin, f.X);
            t.xmax = std::max(t.xmax, f.X);
            t.ymin = std::min(t.ymin, f.Y);
            t.ymax = std::max(t.ymax, f.Y);
        }
        // Padding fibers sit on the first one and have no area: they add
        // exactly zero.
        while ((x.size() - static_cast<std::size_t>(t.begin)) % kLanes != 0) {
            x.push_back(first.X);
            y.push_back(first.Y);
            a.push_back(0);
        }
        t.end = static_cast<int>(x.size());
        tiles.push_back(t);
    }
}

}  // namespace

double limitStrainOf(const SectionModel& model)
{
    const LimitStrainSetting& setting = model.LIMIT_STRAIN_SETTING;
    if (!setting.fromGrade)
        return setting.value;
    double smallest = 0;
    for (const TFIB& f : model.FIBS)
        if (f.TY == FIB_CONCRETE && f.MAT >= 1 && f.MAT <= model.NCONCMAT()) {
            const double eps = model.CONC_MAT[f.MAT].EPS_CU;
            if (eps > 0 && (smallest == 0 || eps < smallest))
                smallest = eps;
        }
    return smallest > 0 ? smallest : DEFAULT_LIMIT_STRAIN;
}

FiberSection::FiberSection(const SectionModel& model) : nfib_(model.NFIB()), limitStrain_(limitStrainOf(model))
{
    if (nfib_ == 0)
        throw AnalysisError("The section has no fibers: mesh it first (Fiber Section Mesh).");

    // Fibers grouped by the constants of their law, in the order the groups
    // and fibers first appear.
    std::map<std::pair<double, double>, std::vector<int>> concrete;
    std::map<double, std::vector<int>> steel;
    for (int i = 1; i <= nfib_; ++i) {
        const TFIB& f = model.FIBS[i];
        if (f.TY == FIB_CONCRETE)
            concrete[{f.FC, f.EPS_0}].push_back(i);
        else if (f.TY == FIB_STEEL || f.TY == FIB_REBAR)
            steel[f.FY1].push_back(i);
    }
    x_.reserve(static_cast<std::size_t>(nfib_) * 2);
    y_.reserve(x_.capacity());
    a_.reserve(x_.capacity());
    for (auto& [law, fibers] : concrete) {
        Tile t;
        t.fc = law.first;
        t.e0 = law.second;
        t.ie0 = law.second > 0 ? 1 / law.second : 0;
        addTiles(model, std::move(fibers), t, concrete_, x_, y_, a_);
    }
    if (!concrete_.empty()) {
        allConcrete_ = concrete_.front();
        for (const Tile& t : concrete_) {
            allConcrete_.xmin = std::min(allConcrete_.xmin, t.xmin);
            allConcrete_.xmax = std::max(allConcrete_.xmax, t.xmax);
            allConcrete_.ymin = std::min(allConcrete_.ymin, t.ymin);
            allConcrete_.ymax = std::max(allConcrete_.ymax, t.ymax);
        }
    }
    for (auto& [fy, fibers] : steel) {
        Tile t;
        t.fy = fy;
        t.ey = fy / STEEL_LAW_ES;
        addTiles(model, std::move(fibers), t, steel_, x_, y_, a_);
    }

    // Fiber order, so that the scales come out the same on every run.
    for (int i = 1; i <= nfib_; ++i) {
        const TFIB& f = model.FIBS[i];
        double strength = 0;
        if (f.TY == FIB_CONCRETE) {
            strength = f.FC;
        } else if (f.TY == FIB_STEEL || f.TY == FIB_REBAR) {
            strength = f.FY1;
            axialScale_ += f.FY1 * f.AREA;
            tensionCapacity_[1] -= f.FY1 * f.AREA;
            tensionCapacity_[2] -= f.FY1 * f.AREA * f.X;
            tensionCapacity_[3] -= f.FY1 * f.AREA * f.Y;
        }
        squash_ += strength * f.AREA;
        axialScale_ += strength * f.AREA;
        momentScaleX_ += strength * f.AREA * std::fabs(f.X);
        momentScaleY_ += strength * f.AREA * std::fabs(f.Y);
    }

    px_.reserve(static_cast<std::size_t>(model.NCFIB()));
    py_.reserve(static_cast<std::size_t>(model.NCFIB()));
    for (const TCFIB& c : model.CFIBS) {
        px_.push_back(c.X);
        py_.push_back(c.Y);
        reachX_ = std::max(reachX_, std::fabs(c.X));
        reachY_ = std::max(reachY_, std::fabs(c.Y));
    }
    stiffness_ = FORM_SECTION_STIFF_MATRIX(model);
}

namespace {

// Four fibers at a time in four lanes, each lane summing its own slots (the
// slot number modulo 4), so the order of every sum is fixed by the packing.
// The same source is compiled for processors with 256-bit vector registers
// and for any x86-64 (where each operation is done as two 128-bit halves);
// both do the same arithmetic lane by lane and give the same bits.
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));

// GCC compiles each sweep twice, for AVX2 and for any x86-64, and picks one
// when the program starts. Other compilers and processors get the one
// portable build, which does the same arithmetic lane by lane.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VELT_SWEEP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VELT_SWEEP_CLONES
#endif

// The helpers are always inlined into the sweep, so no vector crosses a call,
// whose passing convention would differ between the two builds; GCC warns of
// that difference for the whole file all the same.
#pragma GCC diagnostic ignored "-Wpsabi"

[[gnu::always_inline]] inline Lanes load(const double* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline Lanes splat(double v) { return Lanes{v, v, v, v}; }

[[gnu::always_inline]] inline double sum(Lanes v) { return (v[0] + v[1]) + (v[2] + v[3]); }

// The largest strain the plane has at a point of the box, computed as the
// fibers' strains are, so that it is at least the strain computed for any
// fiber inside (each rounding step is monotonic).
inline double boxMaxStrain(const FiberSection::Tile& t, double A, double B, double C)
{
    return A + B * (B >= 0 ? t.xmax : t.xmin) + C * (C >= 0 ? t.ymax : t.ymin);
}

// Both laws are written without branches on the strain (the zone a fiber falls
// in changes across the section, so branches mispredict), and the concrete
// law multiplies by the peak strain's reciprocal instead of dividing. With
// `Tangent` the sweep also sums the tangent stiffness of the laws, E_t·A
// times 1, X, Y, X², X·Y, Y², into out[3 … 8].
template <bool Tangent>
[[gnu::always_inline]] inline void sweepBody(const double* x, const double* y, const double* a,
                                             const FiberSection::Tile* concrete, std::size_t nc,
                                             const FiberSection::Tile& allConcrete, const FiberSection::Tile* steel,
                                             std::size_t ns, const double* plane, double* out)
{
    const double A = plane[0], B = plane[1], C = plane[2];
    // A plane without compression anywhere in the concrete skips it whole.
    if (nc > 0 && boxMaxStrain(allConcrete, A, B, C) <= 0)
        nc = 0;
    const Lanes va = splat(A), vb = splat(B), vc = splat(C);
    const Lanes zero = splat(0), two = splat(2), es = splat(STEEL_LAW_ES);
    Lanes N = zero, MX = zero, MY = zero;
    Lanes K11 = zero, K12 = zero, K13 = zero, K22 = zero, K23 = zero, K33 = zero;
    auto addTangent = [&](Lanes k, Lanes fx, Lanes fy) {
        K11 += k;
        K12 += k * fx;
        K13 += k * fy;
        K22 += k * fx * fx;
        K23 += k * fx * fy;
        K33 += k * fy * fy;
    };
    for (std::size_t t = 0; t < nc; ++t) {
        const FiberSection::Tile& tile = concrete[t];
        // Concrete carries no tension: a tile wholly in tension adds zero
        // force and zero stiffness.
        if (boxMaxStrain(tile, A, B, C) <= 0)
            continue;
        const Lanes fc = splat(tile.fc), e0 = splat(tile.e0), ie0 = splat(tile.ie0);
        for (int i = tile.begin; i < tile.end; i += kLanes) {
            const Lanes fx = load(x + i), fy = load(y + i);
            const Lanes eps = va + vb * fx + vc * fy;
            const Lanes r = eps * ie0;
            const Lanes parabola = fc * (two * r - r * r);
            const Lanes s = eps <= zero ? zero : (eps <= e0 ? parabola : fc);
            const Lanes area = load(a + i);
            const Lanes force = s * area;
            N += force;
            MX += force * fx;
            MY += force * fy;
            if constexpr (Tangent) {
                const Lanes slope = two * fc * ie0 * (splat(1) - r);
                addTangent((eps <= zero ? zero : (eps <= e0 ? slope : zero)) * area, fx, fy);
            }
        }
    }
    for (std::size_t t = 0; t < ns; ++t) {
        const FiberSection::Tile& tile = steel[t];
        const Lanes fyield = splat(tile.fy), ey = splat(tile.ey), mey = splat(-tile.ey), mfy = splat(-tile.fy);
        for (int i = tile.begin; i < tile.end; i += kLanes) {
            const Lanes fx = load(x + i), fy = load(y + i);
            const Lanes eps = va + vb * fx + vc * fy;
            const Lanes s = eps > ey ? fyield : (eps < mey ? mfy : es * eps);
            const Lanes area = load(a + i);
            const Lanes force = s * area;
            N += force;
            MX += force * fx;
            MY += force * fy;
            if constexpr (Tangent)
                addTangent((eps > ey ? zero : (eps < mey ? zero : es)) * area, fx, fy);
        }
    }
    out[0] = sum(N);
    out[1] = sum(MX);
    out[2] = sum(MY);
    if constexpr (Tangent) {
        out[3] = sum(K11);
        out[4] = sum(K12);
        out[5] = sum(K13);
        out[6] = sum(K22);
        out[7] = sum(K23);
        out[8] = sum(K33);
    }
}

VELT_SWEEP_CLONES void sweep(const double* x, const double* y, const double* a,
                                                              const FiberSection::Tile* concrete, std::size_t nc,
                                                              const FiberSection::Tile& allConcrete,
                                                              const FiberSection::Tile* steel, std::size_t ns,
                                                              const double* plane, double* out)
{
    sweepBody<false>(x, y, a, concrete, nc, allConcrete, steel, ns, plane, out);
}

VELT_SWEEP_CLONES void sweepWithTangent(
    const double* x, const double* y, const double* a, const FiberSection::Tile* concrete, std::size_t nc,
    const FiberSection::Tile& allConcrete, const FiberSection::Tile* steel, std::size_t ns, const double* plane,
    double* out)
{
    sweepBody<true>(x, y, a, concrete, nc, allConcrete, steel, ns, plane, out);
}

}  // namespace

const char* sweepVariant()
{
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        return "avx2, 4 lanes";
#endif
    return "portable, 4 lanes";
}

Vec3 FiberSection::sectionForces(const Vec3& ABC) const
{
    double out[3];
    sweep(x_.data(), y_.data(), a_.data(), concrete_.data(), concrete_.size(), allConcrete_, steel_.data(),
          steel_.size(), &ABC[1], out);
    return vec3(out[0], out[1], out[2]);
}

Vec3 FiberSection::sectionForces(const Vec3& ABC, matrx2& tangent) const
{
    double out[9];
    sweepWithTangent(x_.data(), y_.data(), a_.data(), concrete_.data(), concrete_.size(), allConcrete_,
                     steel_.data(), steel_.size(), &ABC[1], out);
    tangent = matrx2{};
    tangent[1][1] = out[3];
    tangent[1][2] = tangent[2][1] = out[4];
    tangent[1][3] = tangent[3][1] = out[5];
    tangent[2][2] = out[6];
    tangent[2][3] = tangent[3][2] = out[7];
    tangent[3][3] = out[8];
    return vec3(out[0], out[1], out[2]);
}

StrainExtremes FiberSection::controlExtremes(const Vec3& ABC, bool fromFirstPoint) const
{
    StrainExtremes e;
    const std::size_t n = px_.size();
    std::size_t i = 0;
    if (fromFirstPoint && n > 0) {
        e.max = e.min = ABC[1] + ABC[2] * px_[0] + ABC[3] * py_[0];
        e.maxAt = e.minAt = 0;
        i = 1;
    }
    for (; i < n; ++i) {
        const double eps = ABC[1] + ABC[2] * px_[i] + ABC[3] * py_[i];
        if (eps > e.max) {
            e.max = eps;
            e.maxAt = static_cast<int>(i);
        }
        if (eps < e.min) {
            e.min = eps;
            e.minAt = static_cast<int>(i);
        }
    }
    return e;
}

bool FiberSection::isTensionEnd(const Vec3& ABC) const
{
    if (steel_.empty() || controlExtremes(ABC, false).max > 0)
        return false;
    for (const Tile& t : steel_)
        for (int i = t.begin; i < t.end; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (a_[k] > 0 && !(ABC[1] + ABC[2] * x_[k] + ABC[3] * y_[k] < -t.ey))
                return false;
        }
    return true;
}

Vec3 FiberSection::tensionEndPlane(double limitStrain) const
{
    double ey = limitStrain;
    for (const Tile& t : steel_)
        ey = std::max(ey, t.ey);
    return vec3(-2 * ey, 0, 0);
}

void FiberSection::writeState(SectionModel& model, const Vec3& fiberPlane, const Vec3& controlPlane) const
{
    for (TFIB& f : model.FIBS) {
        f.EPS = fiberPlane[1] + fiberPlane[2] * f.X + fiberPlane[3] * f.Y;
        f.STRESS = fiberStress(f, f.EPS);
    }
    for (TCFIB& c : model.CFIBS)
        c.EPS = controlPlane[1] + controlPlane[2] * c.X + controlPlane[3] * c.Y;
}

}  // namespace velt
