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
    explicit Section(const SectionModel& m) : steelOnly_(m.CONC_POLY.NPOINT == 0)
    {
        for (const TFIB& f : m.FIBS)
            fibers_.push_back(f);
        for (const TCFIB& c : m.CFIBS)
            control_.push_back({c.X, c.Y});
        for (const TFIB& f : fibers_) {
            if (f.TY == FIB_CONCRETE) {
                squash_ += f.AREA * f.FC;
            } else {
                squash_ += f.AREA * f.FY1;
                tension_ -= f.AREA * f.FY1;
            }
        }
    }

    double squash() const { return squash_; }    // N
    double tension() const { return tension_; }  // N

    // Section forces of the plane ε = a + b·x + c·y.
    Forces forces(double a, double b, double c) const
    {
        Forces F;
        for (const TFIB& f : fibers_) {
            const double eps = a + b * f.X + c * f.Y;
            const double s = f.TY == FIB_CONCRETE ? CONCRETE01(f.FC, f.EPS_0, eps) : STEEL01(STEEL_LAW_ES, f.FY1, eps);
            F.N += s * f.AREA;
            F.MX += s * f.AREA * f.X;
            F.MY += s * f.AREA * f.Y;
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
                const double scale = kLimit / std::min(umax - u0, u0 - umin);
                return forces(-scale * u0, scale * cx, scale * cy);
            }
            const double s = depth * t / (1 - t);  // depth parameter
            // ε = L·(1 − (umax − u)/s)
            return forces(kLimit * (1 - umax / s), kLimit * cx / s, kLimit * cy / s);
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

    // Fine enough to part two states close together near the squash load;
    // where two of them still fall between neighbouring scan points (the
    // direction's states crowd there), ten times finer.
    std::vector<double> momentsAt(double PkN, double theta) const
    {
        std::vector<double> found = momentsAt(PkN, theta, 360);
        return found.empty() ? momentsAt(PkN, theta, 3600) : found;
    }

    std::vector<double> momentsAt(double PkN, double theta, int kScan) const
    {
        const double P = PkN * 1000, dx = std::sin(theta), dy = std::cos(theta);
        auto cross = [&](const Forces& f) { return f.MX * dy - f.MY * dx; };
        // Offset so that no root of a symmetric section falls on a scan
        // point.
        constexpr double kOffset = 0.0123;
        std::optional<Forces> prev;
        double prevPsi = 0;
        std::vector<double> found;
        for (int k = 0; k <= kScan; ++k) {
            const double psi = kOffset + 2 * kPi * k / kScan;
            const std::optional<Forces> f = atAxialForce(P, psi);
            if (f && prev && (cross(*prev) <= 0) != (cross(*f) <= 0) && f->MX * dx + f->MY * dy > 0) {
                double lo = prevPsi, hi = psi;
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
            prev = f;
            prevPsi = psi;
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

private:
    std::vector<TFIB> fibers_;
    std::vector<std::pair<double, double>> control_;
    bool steelOnly_ = false;
    double squash_ = 0, tension_ = 0;
};

}  // namespace velt::reference
