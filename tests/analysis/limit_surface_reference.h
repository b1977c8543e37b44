#pragma once
// An independent reference for the resistance of a meshed section: the
// material laws integrated in plain loops over the section's own fibers, and
// the limiting plane of strain found by brute force — a scan of neutral-axis
// directions and bisections — instead of the solver's iteration. Slow and
// simple on purpose; nothing of the solver or of the fiber packing is used.
//
// Limiting planes. With u = x·cos ψ + y·sin ψ the coordinate across a
// neutral axis of direction ψ (compression towards larger u) and u_max,
// u_min its extremes over the control points:
// - a section with a concrete outline reaches its limit when the most
//   compressed control point is at LIMIT_STRAIN: ε(u) = L·(1 − (u_max − u)/s)
//   for a depth parameter s > 0 (s → ∞ uniform compression, s → 0 the
//   tension end);
// - a steel section when the extreme of smaller magnitude is at ± the
//   limit: ε(u) = L·(u − u0)/min(u_max − u0, u0 − u_min) with u_min < u0 <
//   u_max.
// In both families the axial force falls monotonically as the neutral axis
// moves towards the compressed side, so a bisection finds the plane of any
// axial force between the tension capacity and the squash load.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "analysis/material_laws.h"
#include "model/section_model.h"

namespace velt::reference {

inline constexpr double kLimit = 0.005;
inline constexpr double kPi = 3.14159265358979323846;

struct Forces {
    double N = 0, MX = 0, MY = 0;  // N, N·mm (MX = Σ σ·A·X, MY = Σ σ·A·Y)
};

class Section {
public:
    // `limit` is the strain the most compressed control point (or the
    // steel section's extreme of smaller magnitude) is held at.
    explicit Section(const SectionModel& m, double limit = kLimit) : steelOnly_(m.CONC_POLY.NPOINT == 0), limit_(limit)
    {
        for (const TFIB& f : m.FIBS) {
            const bool concrete = f.TY == FIB_CONCRETE;
            fibers_.push_back({f.X, f.Y, f.AREA, concrete ? f.FC : f.FY1, f.EPS_0, concrete});
        }
        for (const TCFIB& c : m.CFIBS)
            control_.push_back({c.X, c.Y});
        for (const Fiber& f : fibers_) {
            squash_ += f.area * f.strength;
            if (!f.concrete)
                tension_ -= f.area * f.strength;
        }
    }

    double squash() const { return squash_; }  // N
    double tension() const { return tension_; }  // N

    // Section forces of the plane ε = a + b·x + c·y.
    Forces forces(double a, double b, double c) const
    {
        Forces F;
        for (const Fiber& f : fibers_) {
            const double eps = a + b * f.x + c * f.y;
            const double s = f.concrete ? CONCRETE01(f.strength, f.eps0, eps) : STEEL01(STEEL_LAW_ES, f.strength, eps);
            F.N += s * f.area;
            F.MX += s * f.area * f.x;
            F.MY += s * f.area * f.y;
        }
        return F;
    }

    // The limiting plane of direction ψ whose axial force is P (N); nothing
    // when P lies outside what planes of that direction reach.
    std::optional<Forces> atAxialForce(double P, double psi) const
    {
        const double cx = std::cos(psi), cy = std::sin(psi);
        double umax = -1e300, umin = 1e300;
        for (const auto& [x, y] : control_) {
            umax = std::max(umax, x * cx + y * cy);
            umin = std::min(umin, x * cx + y * cy);
        }
        const double depth = umax - umin;
        // t in (0, 1) moves the neutral axis from the compressed end (t → 0,
        // the tension capacity) to beyond the other end (t → 1, squash).
        auto plane = [&](double t) {
            if (steelOnly_) {
                const double u0 = umax - t * depth;
                const double scale = limit_ / std::min(umax - u0, u0 - umin);
                return forces(-scale * u0, scale * cx, scale * cy);
            }
            const double s = depth * t / (1 - t);  // depth parameter
            // ε = L·(1 − (umax − u)/s)
            return forces(limit_ * (1 - umax / s), limit_ * cx / s, limit_ * cy / s);
        };
        double lo = 1e-9, hi = 1 - 1e-9;
        if (plane(lo).N > P || plane(hi).N < P)
            return std::nullopt;
        for (int k = 0; k < 60; ++k) {
            const double mid = (lo + hi) / 2;
            (plane(mid).N < P ? lo : hi) = mid;
        }
        return plane((lo + hi) / 2);
    }

    // The moment capacity (kNm) at the axial force P (kN) in the moment
    // direction θ (MX ∝ sin θ, MY ∝ cos θ): the neutral-axis direction whose
    // moment points at θ, by a scan and bisection. Nothing when no limiting
    // plane carries P. Near the squash load of a section whose plastic
    // centroid is off the reference point the contour at P need not enclose
    // the origin and a direction meets it twice: the larger is returned.
    std::optional<double> momentAt(double PkN, double theta) const
    {
        const std::vector<double> all = momentsAt(PkN, theta);
        if (all.empty())
            return std::nullopt;
        return *std::max_element(all.begin(), all.end());
    }

    // Of the moments the direction θ meets at P, the one nearest M.
    std::optional<double> nearestMoment(double PkN, double theta, double M) const
    {
        std::optional<double> best;
        for (const double m : momentsAt(PkN, theta))
            if (!best || std::fabs(m - M) < std::fabs(*best - M))
                best = m;
        return best;
    }

    // Every moment (kNm) at which the direction θ crosses the contour of the
    // axial force P (kN). Fine enough to part two states close together near
    // the squash load; where two of them still fall between neighbouring scan
    // points (the direction's states crowd there), ten times finer.
    std::vector<double> momentsAt(double PkN, double theta) const
    {
        std::vector<double> found = momentsAt(PkN, theta, 360);
        return found.empty() ? momentsAt(PkN, theta, 3600) : found;
    }

    // The same from a scan of `kScan` neutral-axis directions.
    std::vector<double> momentsAt(double PkN, double theta, int kScan) const
    {
        const double P = PkN * 1000, dx = std::sin(theta), dy = std::cos(theta);
        auto cross = [&](const Forces& f) { return f.MX * dy - f.MY * dx; };
        // Offset so that no root of a symmetric section falls on a scan
        // point.
        constexpr double kOffset = 0.0123;
        struct Sample {
            double psi;
            std::optional<Forces> f;
        };
        std::vector<Sample> samples;
        for (int k = 0; k <= kScan; ++k) {
            const double psi = kOffset + 2 * kPi * k / kScan;
            samples.push_back({psi, atAxialForce(P, psi)});
        }
        // Where the contour's moment turns quickly between two directions
        // (a long, thin section near its tension end) the scan is refined,
        // so that no crossing slips between two samples.
        auto turn = [](const Forces& a, const Forces& b) {
            return std::fabs(std::atan2(a.MX * b.MY - a.MY * b.MX, a.MX * b.MX + a.MY * b.MY));
        };
        for (int round = 0; round < 12; ++round) {
            std::vector<Sample> finer{samples.front()};
            for (std::size_t i = 1; i < samples.size(); ++i) {
                const Sample& a = samples[i - 1];
                const Sample& b = samples[i];
                if (a.f && b.f && turn(*a.f, *b.f) > 0.05 && b.psi - a.psi > 1e-9) {
                    const double mid = (a.psi + b.psi) / 2;
                    finer.push_back({mid, atAxialForce(P, mid)});
                }
                finer.push_back(b);
            }
            const bool refined = finer.size() > samples.size();
            samples = std::move(finer);
            if (!refined)
                break;
        }
        std::vector<double> found;
        for (std::size_t k = 1; k < samples.size(); ++k) {
            const std::optional<Forces>& prev = samples[k - 1].f;
            const std::optional<Forces>& f = samples[k].f;
            if (f && prev && (cross(*prev) <= 0) != (cross(*f) <= 0) && f->MX * dx + f->MY * dy > 0) {
                double lo = samples[k - 1].psi, hi = samples[k].psi;
                const bool loNegative = cross(*prev) <= 0;
                Forces g = *f;
                for (int i = 0; i < 40; ++i) {
                    const double mid = (lo + hi) / 2;
                    const std::optional<Forces> h = atAxialForce(P, mid);
                    if (!h)
                        break;
                    g = *h;
                    ((cross(g) <= 0) == loNegative ? lo : hi) = mid;
                }
                found.push_back((g.MX * dx + g.MY * dy) / 1e6);
            }
        }
        return found;
    }

    // The load fraction of (P kN, MX, MY kNm): the factor λ at which the
    // moment capacity at λ·P equals λ·|M|, by bisection.
    std::optional<double> loadFraction(double P, double MX, double MY) const
    {
        const double M = std::hypot(MX, MY);
        const double theta = std::atan2(MX, MY);
        if (P == 0) {
            const std::optional<double> m = momentAt(0, theta);
            return m ? std::optional<double>(*m / M) : std::nullopt;
        }
        // The largest factor: the ray leaves the range of axial forces.
        const double end = P > 0 ? squash_ / 1000 / P : tension_ / 1000 / P;
        double lo = 0, hi = end * (1 - 1e-9);
        for (int k = 0; k < 50; ++k) {
            const double mid = (lo + hi) / 2;
            const std::optional<double> m = momentAt(mid * P, theta);
            (m && *m > mid * M ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }

    // Whether the load (P kN, moment M kNm in the direction θ) lies inside
    // the resistance: the half-line beyond it in its moment direction leaves
    // the contour of P an odd number of times. Unlike comparing with the
    // largest crossing, this holds where the contour does not enclose the
    // origin (near the vertices of a section whose steel or concrete lies
    // off the reference point), which a ray near the tension end meets.
    bool inside(double PkN, double theta, double M, int scan) const
    {
        int beyond = 0;
        for (const double m : momentsAt(PkN, theta, scan))
            beyond += m > M ? 1 : 0;
        return beyond % 2 == 1;
    }

    // The load fraction of (P kN, MX, MY kNm; moments ≠ 0) if it lies within
    // the share `within` of `guess`: the load at guess·(1 − within) must be
    // inside and at guess·(1 + within) outside by the parity test of
    // `inside`; a bisection between the two then places it to 1/16 of that
    // bracket. A ray from the origin leaves the resistance once, so the test
    // changes once along it. Nothing when the fraction lies outside.
    std::optional<double> rayLoadFractionNear(double P, double MX, double MY, double guess, double within,
                                              int scan = 72) const
    {
        const double M = std::hypot(MX, MY), theta = std::atan2(MX, MY);
        double lo = guess * (1 - within), hi = guess * (1 + within);
        if (!inside(lo * P, theta, lo * M, scan) || inside(hi * P, theta, hi * M, scan))
            return std::nullopt;
        for (int k = 0; k < 4; ++k) {
            const double mid = (lo + hi) / 2;
            (inside(mid * P, theta, mid * M, scan) ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }

    // Moment (kNm) and curvature (1/m) of the plane with the largest
    // control-point strain `top` bending about X (compression at +y, for a
    // section symmetric about the Y axis) that carries P kN.
    std::optional<std::pair<double, double>> curvatureStep(double PkN, double top) const
    {
        double ymax = -1e300;
        for (const auto& c : control_)
            ymax = std::max(ymax, c.second);
        auto plane = [&](double kappa) { return forces(top - kappa * ymax, 0, kappa); };
        const double P = PkN * 1000;
        double lo = 0, hi = 1e-6;
        if (plane(lo).N < P)
            return std::nullopt;
        while (plane(hi).N > P && hi < 1)
            hi *= 2;
        for (int k = 0; k < 80; ++k) {
            const double mid = (lo + hi) / 2;
            (plane(mid).N > P ? lo : hi) = mid;
        }
        const double kappa = (lo + hi) / 2;
        return std::pair{plane(kappa).MY / 1e6, kappa * 1000};
    }

    // The step of a moment-curvature curve whose moment lies along an axis:
    // the plane with its largest control strain `top` and its compression
    // towards u = x·cos ψ + y·sin ψ, ε = top − κ·(u_max − u), that carries
    // P kN and no moment about the other axis. Bending about X puts the
    // moment in MY (ψ near 90°, or −90° for a negative moment), about Y in
    // MX (ψ near 0° or 180°). Found by a scan of ψ within 80° of that and
    // bisections, κ always by bisection on the axial force; of several
    // directions free of the cross moment the one nearest the nominal.
    // Returns the moment about the axis (kNm, ≥ 0), the curvature across it
    // (1/m) and ψ.
    struct AxisStep {
        double M = 0, phi = 0, psi = 0;
    };
    std::optional<AxisStep> axisStep(double PkN, double top, bool aboutX, bool negative) const
    {
        const double nominal = aboutX ? (negative ? -kPi / 2 : kPi / 2) : (negative ? kPi : 0);
        const double P = PkN * 1000;
        struct At {
            Forces f;
            double kappa = 0;
        };
        auto atDirection = [&](double psi) -> std::optional<At> {
            const double cx = std::cos(psi), cy = std::sin(psi);
            double umax = -1e300;
            for (const auto& [x, y] : control_)
                umax = std::max(umax, x * cx + y * cy);
            auto plane = [&](double kappa) { return forces(top - kappa * umax, kappa * cx, kappa * cy); };
            if (plane(0).N < P)
                return std::nullopt;
            double lo = 0, hi = 1e-6;
            while (plane(hi).N > P && hi < 1)
                hi *= 2;
            if (plane(hi).N > P)
                return std::nullopt;
            for (int k = 0; k < 80; ++k) {
                const double mid = (lo + hi) / 2;
                (plane(mid).N > P ? lo : hi) = mid;
            }
            const double kappa = (lo + hi) / 2;
            return At{plane(kappa), kappa};
        };
        auto cross = [&](const Forces& f) { return aboutX ? f.MX : f.MY; };
        std::optional<AxisStep> best;
        std::optional<At> prev;
        double prevPsi = 0;
        for (int k = -160; k <= 160; ++k) {
            const double psi = nominal + k * kPi / 360;
            const std::optional<At> a = atDirection(psi);
            if (a && prev && (cross(prev->f) <= 0) != (cross(a->f) <= 0)) {
                double lo = prevPsi, hi = psi;
                const bool loNegative = cross(prev->f) <= 0;
                At g = *a;
                for (int i = 0; i < 50; ++i) {
                    const double mid = (lo + hi) / 2;
                    const std::optional<At> h = atDirection(mid);
                    if (!h)
                        break;
                    g = *h;
                    ((cross(g.f) <= 0) == loNegative ? lo : hi) = mid;
                }
                const double psiRoot = (lo + hi) / 2;
                if (!best || std::fabs(psiRoot - nominal) < std::fabs(best->psi - nominal)) {
                    const double M = std::fabs(aboutX ? g.f.MY : g.f.MX) / 1e6;
                    const double phi = g.kappa * std::fabs(aboutX ? std::sin(psiRoot) : std::cos(psiRoot)) * 1000;
                    best = AxisStep{M, phi, psiRoot};
                }
            }
            prev = a;
            prevPsi = psi;
        }
        return best;
    }

private:
    // What the laws need of a fiber: centre, area, strength (fc or the
    // yield stress), the concrete's peak strain.
    struct Fiber {
        double x, y, area, strength, eps0;
        bool concrete;
    };
    std::vector<Fiber> fibers_;
    std::vector<std::pair<double, double>> control_;
    bool steelOnly_ = false;
    double limit_ = kLimit;
    double squash_ = 0, tension_ = 0;
};

}  // namespace velt::reference
