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

#include "analysis/fiber_lanes.h"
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
constexpr int kLanes = 8;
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
    // Worth a start only where lumping leaves at most half the slots (not for
    // steel alone, nor for a coarse mesh).
    FiberSection coarse = lumped();
    if (2 * coarse.x_.size() <= x_.size())
        coarse_ = std::make_shared<const FiberSection>(std::move(coarse));
}

FiberSection FiberSection::lumped() const
{
    FiberSection c = *this;
    c.coarse_.reset();
    c.x_.clear();
    c.y_.clear();
    c.a_.clear();
    c.concrete_.clear();
    for (const Tile& t : concrete_) {
        // A 2 × 4 grid over the tile's box, four cells along its longer side.
        const bool wide = t.xmax - t.xmin >= t.ymax - t.ymin;
        const int nx = wide ? 4 : 2, ny = wide ? 2 : 4;
        double sa[kLanes] = {}, sx[kLanes] = {}, sy[kLanes] = {};
        auto cell = [](double v, double lo, double hi, int n) {
            if (!(hi > lo))
                return 0;
            return std::clamp(static_cast<int>((v - lo) / (hi - lo) * n), 0, n - 1);
        };
        for (int i = t.begin; i < t.end; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (a_[k] == 0)
                continue;
            const int at = cell(y_[k], t.ymin, t.ymax, ny) * nx + cell(x_[k], t.xmin, t.xmax, nx);
            sa[at] += a_[k];
            sx[at] += a_[k] * x_[k];
            sy[at] += a_[k] * y_[k];
        }
        Tile l = t;
        l.begin = static_cast<int>(c.x_.size());
        for (int j = 0; j < kLanes; ++j) {
            // An empty cell is padding at the box's corner: no area, no force.
            c.x_.push_back(sa[j] > 0 ? sx[j] / sa[j] : t.xmin);
            c.y_.push_back(sa[j] > 0 ? sy[j] / sa[j] : t.ymin);
            c.a_.push_back(sa[j]);
        }
        l.end = static_cast<int>(c.x_.size());
        c.concrete_.push_back(l);
    }
    for (Tile& t : c.steel_) {
        const int begin = t.begin;
        t.begin = static_cast<int>(c.x_.size());
        for (int i = begin; i < t.end; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            c.x_.push_back(x_[k]);
            c.y_.push_back(y_[k]);
            c.a_.push_back(a_[k]);
        }
        t.end = static_cast<int>(c.x_.size());
    }
    return c;
}

namespace {

// The largest strain the plane has at a point of the box, computed as the
// fibers' strains are, so that it is at least the strain computed for any
// fiber inside (each rounding step is monotonic).
inline double boxMaxStrain(const FiberSection::Tile& t, double A, double B, double C)
{
    return A + B * (B >= 0 ? t.xmax : t.xmin) + C * (C >= 0 ? t.ymax : t.ymin);
}

struct SweepInput {
    const double *x, *y, *a;
    const FiberSection::Tile* concrete;
    std::size_t nc;
    const FiberSection::Tile* allConcrete;
    const FiberSection::Tile* steel;
    std::size_t ns;
    const double* plane;  // A, B, C
};

}  // namespace

// Eight fibers at a time in eight lanes, each lane summing its own slots, and
// the lanes added in one fixed tree at the end, so the order of every sum is
// fixed by the packing. The same source is built for AVX-512 (one register),
// AVX2 (two halves) and any processor (plain doubles); every build does the
// same IEEE operations lane by lane and none fuses a multiply into an add
// (the build turns contraction off), so all give the same bits. They are
// chosen by hand rather than by target_clones, so that a test can run each on
// the same input.
#define VELT_SWEEP_NS sweep_portable
#define VELT_SWEEP_LANES lanes::Portable
#include "analysis/fiber_sweep_body.h"
#undef VELT_SWEEP_NS
#undef VELT_SWEEP_LANES
#ifdef VELT_LANE_BUILDS
#pragma GCC push_options
#pragma GCC target("avx2")
#define VELT_SWEEP_NS sweep_avx2
#define VELT_SWEEP_LANES lanes::Avx2
#include "analysis/fiber_sweep_body.h"
#undef VELT_SWEEP_NS
#undef VELT_SWEEP_LANES
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f")
#define VELT_SWEEP_NS sweep_avx512
#define VELT_SWEEP_LANES lanes::Avx512
#include "analysis/fiber_sweep_body.h"
#undef VELT_SWEEP_NS
#undef VELT_SWEEP_LANES
#pragma GCC pop_options
#endif

namespace {

using SweepFunction = void (*)(const SweepInput&, double*);

SweepFunction sweepOf(SweepVariant v, bool tangent)
{
    switch (v) {
#ifdef VELT_LANE_BUILDS
    case SweepVariant::Avx512:
        return tangent ? sweep_avx512::sweepWithTangent : sweep_avx512::sweep;
    case SweepVariant::Avx2:
        return tangent ? sweep_avx2::sweepWithTangent : sweep_avx2::sweep;
#endif
    default:
        return tangent ? sweep_portable::sweepWithTangent : sweep_portable::sweep;
    }
}

// The widest build this processor runs, found once.
struct ChosenSweep {
    SweepVariant variant;
    SweepFunction forces, withTangent;
};

const ChosenSweep& chosenSweep()
{
    static const ChosenSweep chosen = [] {
        const SweepVariant v = supportedSweepVariants().back();
        return ChosenSweep{v, sweepOf(v, false), sweepOf(v, true)};
    }();
    return chosen;
}

}  // namespace

std::vector<SweepVariant> supportedSweepVariants()
{
    std::vector<SweepVariant> v{SweepVariant::Portable};
#ifdef VELT_LANE_BUILDS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        v.push_back(SweepVariant::Avx2);
    if (__builtin_cpu_supports("avx512f"))
        v.push_back(SweepVariant::Avx512);
#endif
    return v;
}

SweepVariant sweepVariant() { return chosenSweep().variant; }

const char* sweepVariantName(SweepVariant v)
{
    switch (v) {
    case SweepVariant::Avx512:
        return "AVX-512, 8 lanes in one register";
    case SweepVariant::Avx2:
        return "AVX2, 8 lanes in two registers";
    case SweepVariant::Portable:
        break;
    }
    return "portable, 8 lanes";
}

namespace {

// Every variant must be one the processor runs: another would trap.
SweepFunction checkedSweep(SweepVariant v, bool tangent)
{
    const std::vector<SweepVariant> ok = supportedSweepVariants();
    if (std::find(ok.begin(), ok.end(), v) == ok.end())
        throw AnalysisError(std::string("This processor cannot run the fiber sweep built for ") + sweepVariantName(v) +
                            ".");
    return sweepOf(v, tangent);
}

matrx2 tangentOf(const double* out)
{
    matrx2 tangent{};
    tangent[1][1] = out[3];
    tangent[1][2] = tangent[2][1] = out[4];
    tangent[1][3] = tangent[3][1] = out[5];
    tangent[2][2] = out[6];
    tangent[2][3] = tangent[3][2] = out[7];
    tangent[3][3] = out[8];
    return tangent;
}

}  // namespace

Vec3 FiberSection::sectionForces(const Vec3& ABC) const
{
    double out[3];
    chosenSweep().forces(SweepInput{x_.data(), y_.data(), a_.data(), concrete_.data(), concrete_.size(), &allConcrete_,
                                    steel_.data(), steel_.size(), &ABC[1]},
                         out);
    return vec3(out[0], out[1], out[2]);
}

Vec3 FiberSection::sectionForces(const Vec3& ABC, matrx2& tangent) const
{
    double out[9];
    chosenSweep().withTangent(SweepInput{x_.data(), y_.data(), a_.data(), concrete_.data(), concrete_.size(),
                                         &allConcrete_, steel_.data(), steel_.size(), &ABC[1]},
                              out);
    tangent = tangentOf(out);
    return vec3(out[0], out[1], out[2]);
}

Vec3 FiberSection::sectionForces(const Vec3& ABC, SweepVariant variant) const
{
    double out[3];
    checkedSweep(variant, false)(SweepInput{x_.data(), y_.data(), a_.data(), concrete_.data(), concrete_.size(),
                                            &allConcrete_, steel_.data(), steel_.size(), &ABC[1]},
                                 out);
    return vec3(out[0], out[1], out[2]);
}

Vec3 FiberSection::sectionForces(const Vec3& ABC, matrx2& tangent, SweepVariant variant) const
{
    double out[9];
    checkedSweep(variant, true)(SweepInput{x_.data(), y_.data(), a_.data(), concrete_.data(), concrete_.size(),
                                           &allConcrete_, steel_.data(), steel_.size(), &ABC[1]},
                                out);
    tangent = tangentOf(out);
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
