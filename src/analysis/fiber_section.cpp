#include "analysis/fiber_section.h"

#include <cstring>

#include "analysis/material_laws.h"
#include "model/errors.h"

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

FiberSection::FiberSection(const SectionModel& model) : nfib_(model.NFIB())
{
    if (nfib_ == 0)
        throw AnalysisError("The section has no fibers: mesh it first (Fiber Section Mesh).");
    std::size_t nc = 0;
    for (const TFIB& f : model.FIBS)
        nc += f.TY == FIB_CONCRETE;
    const std::size_t ns = static_cast<std::size_t>(nfib_) - nc;
    for (auto* v : {&cx_, &cy_, &ca_, &cfc_, &ce0_, &cie0_})
        v->reserve(nc + 1);
    for (auto* v : {&sx_, &sy_, &sa_, &sfy_, &sey_})
        v->reserve(ns + 1);
    for (const TFIB& f : model.FIBS) {
        if (f.TY == FIB_CONCRETE) {
            cx_.push_back(f.X);
            cy_.push_back(f.Y);
            ca_.push_back(f.AREA);
            cfc_.push_back(f.FC);
            ce0_.push_back(f.EPS_0);
            cie0_.push_back(f.EPS_0 > 0 ? 1 / f.EPS_0 : 0);
        } else if (f.TY == FIB_STEEL || f.TY == FIB_REBAR) {
            sx_.push_back(f.X);
            sy_.push_back(f.Y);
            sa_.push_back(f.AREA);
            sfy_.push_back(f.FY1);
            sey_.push_back(f.FY1 / STEEL_LAW_ES);
        }
    }
    // Pad each block to an even length (see sectionForces): a fiber of zero
    // area and zero strength adds nothing.
    if (cx_.size() % 2 != 0)
        for (auto* v : {&cx_, &cy_, &ca_, &cfc_, &ce0_, &cie0_})
            v->push_back(0);
    if (sx_.size() % 2 != 0)
        for (auto* v : {&sx_, &sy_, &sa_, &sfy_, &sey_})
            v->push_back(0);

    px_.reserve(static_cast<std::size_t>(model.NCFIB()));
    py_.reserve(static_cast<std::size_t>(model.NCFIB()));
    for (const TCFIB& c : model.CFIBS) {
        px_.push_back(c.X);
        py_.push_back(c.Y);
    }
    stiffness_ = FORM_SECTION_STIFF_MATRIX(model);
}

namespace {

// Two fibers at a time: the pass is bound by arithmetic throughput, and pairs
// of doubles fill the vector registers every x86-64 processor has. Each lane
// sums its own fibers (the even and the odd ones of a block), so the result is
// the same on every run.
using Lanes = double __attribute__((vector_size(2 * sizeof(double))));

Lanes load(const double* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

double sum(Lanes v) { return v[0] + v[1]; }

}  // namespace

Vec3 FiberSection::sectionForces(const Vec3& ABC) const
{
    // Both laws are written without branches on the strain (the zone a fiber
    // falls in changes across the section, so branches mispredict), and the
    // concrete law multiplies by the peak strain's reciprocal instead of
    // dividing. The blocks are padded to an even length with fibers of zero
    // area.
    const Lanes a = {ABC[1], ABC[1]}, b = {ABC[2], ABC[2]}, c = {ABC[3], ABC[3]};
    const Lanes zero = {0, 0}, two = {2, 2}, es = {STEEL_LAW_ES, STEEL_LAW_ES};
    Lanes N = zero, MX = zero, MY = zero;
    for (std::size_t i = 0; i < cx_.size(); i += 2) {
        const Lanes x = load(&cx_[i]), y = load(&cy_[i]);
        const Lanes eps = a + b * x + c * y;
        const Lanes fc = load(&cfc_[i]);
        const Lanes r = eps * load(&cie0_[i]);
        const Lanes parabola = fc * (two * r - r * r);
        const Lanes s = eps <= zero ? zero : (eps <= load(&ce0_[i]) ? parabola : fc);
        const Lanes force = s * load(&ca_[i]);
        N += force;
        MX += force * x;
        MY += force * y;
    }
    for (std::size_t i = 0; i < sx_.size(); i += 2) {
        const Lanes x = load(&sx_[i]), y = load(&sy_[i]);
        const Lanes eps = a + b * x + c * y;
        const Lanes ey = load(&sey_[i]), fy = load(&sfy_[i]);
        const Lanes s = eps > ey ? fy : (eps < -ey ? -fy : es * eps);
        const Lanes force = s * load(&sa_[i]);
        N += force;
        MX += force * x;
        MY += force * y;
    }
    return vec3(sum(N), sum(MX), sum(MY));
}

StrainExtremes FiberSection::controlExtremes(const Vec3& ABC, bool fromFirstPoint) const
{
    StrainExtremes e;
    const std::size_t n = px_.size();
    std::size_t i = 0;
    if (fromFirstPoint && n > 0) {
        e.max = e.min = ABC[1] + ABC[2] * px_[0] + ABC[3] * py_[0];
        i = 1;
    }
    for (; i < n; ++i) {
        const double eps = ABC[1] + ABC[2] * px_[i] + ABC[3] * py_[i];
        if (eps > e.max)
            e.max = eps;
        if (eps < e.min)
            e.min = eps;
    }
    return e;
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
