#include "analysis/section_stiffness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velt {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A fiber relative to a point of the section, with what its own shape adds.
struct Piece {
    double x = 0, y = 0, area = 0;
    int kind = 0;
    double n = 0;  // modulus over the concrete's
    // Own second moments about the centre: ∫x'², ∫y'², ∫x'y' (mm⁴).
    double ixx = 0, iyy = 0, ixy = 0;
};

// ∫v'² dA of a piece about its centre, v = −x·sin θ + y·cos θ.
double ownAbout(const Piece& p, double s, double c) { return p.iyy * s * s - 2 * p.ixy * s * c + p.ixx * c * c; }

struct Sums {
    double A = 0, Sx = 0, Sy = 0;
};

}  // namespace

SectionStiffness sectionStiffness(const SectionModel& model)
{
    SectionStiffness r;
    if (model.NFIB() == 0) {
        r.problem = "The section has not been meshed: mesh it first.";
        return r;
    }
    double Ec = 0;
    for (const TFIB& f : model.FIBS)
        if (f.TY == FIB_CONCRETE) {
            Ec = f.MAT >= 1 && f.MAT <= model.CONC_MAT.count() ? model.CONC_MAT[f.MAT].EC : f.E;
            break;
        }
    if (!(Ec > 0)) {
        r.problem = "The section has no concrete: it does not crack, and its stiffness is its steel's.";
        return r;
    }
    r.modulus = Ec;
    // Relative to the first fiber: sums far from the origin keep their digits.
    const double ox = model.FIBS[1].X, oy = model.FIBS[1].Y;
    std::vector<Piece> pieces;
    pieces.reserve(static_cast<std::size_t>(model.NFIB()));
    for (const TFIB& f : model.FIBS) {
        Piece p;
        p.x = f.X - ox;
        p.y = f.Y - oy;
        p.area = f.AREA;
        p.kind = f.TY;
        // The grades' moduli, as the section properties take them.
        const Counted<TMAT>& table = f.TY == FIB_CONCRETE ? model.CONC_MAT : model.STEEL_MAT;
        const TMAT* grade = f.MAT >= 1 && f.MAT <= table.count() ? &table[f.MAT] : nullptr;
        const double E = grade && (f.TY == FIB_CONCRETE ? grade->EC : grade->ES) > 0
                             ? (f.TY == FIB_CONCRETE ? grade->EC : grade->ES)
                             : f.E;
        p.n = E / Ec;
        if (f.SHAPE == SHAPE_TRIANGLE) {
            for (int k = 0; k < 3; ++k) {
                const double dx = f.POS[static_cast<std::size_t>(k)].X - f.X,
                             dy = f.POS[static_cast<std::size_t>(k)].Y - f.Y;
                p.iyy += dx * dx;
                p.ixx += dy * dy;
                p.ixy += dx * dy;
            }
            p.ixx *= f.AREA / 12;
            p.iyy *= f.AREA / 12;
            p.ixy *= f.AREA / 12;
        } else if (f.TY == FIB_REBAR) {
            // A bar as its fiber takes it: the area's disc.
            p.ixx = p.iyy = f.AREA * f.AREA / (4 * kPi);
        }
        pieces.push_back(p);
    }

    // The weight of a piece, uncracked or on either side of a cracked section.
    auto weight = [](const Piece& p, bool gross, bool compressed) {
        if (gross)
            return p.kind == FIB_REBAR ? 0.0 : 1.0;
        if (p.kind == FIB_CONCRETE)
            return compressed ? 1.0 : 0.0;
        if (p.kind == FIB_REBAR)
            return compressed ? p.n - 1 : p.n;
        return p.n;
    };

    // Principal axes of the uncracked section, gross or transformed.
    auto principal = [&](bool gross, double& angle, double& I1, double& I2) {
        Sums s;
        for (const Piece& p : pieces) {
            const double w = weight(p, gross, true) * p.area;
            s.A += w;
            s.Sx += w * p.x;
            s.Sy += w * p.y;
        }
        const double cx = s.Sx / s.A, cy = s.Sy / s.A;
        double ixx = 0, iyy = 0, ixy = 0;
        for (const Piece& p : pieces) {
            const double w = weight(p, gross, true);
            const double x = p.x - cx, y = p.y - cy;
            ixx += w * (p.area * y * y + p.ixx);
            iyy += w * (p.area * x * x + p.iyy);
            ixy += w * (p.area * x * y + p.ixy);
        }
        // Every axis is principal when the two moments agree (a square, a
        // circle): X and Y are then axes 1 and 2, not a direction rounding
        // picked.
        const bool round = std::hypot(ixx - iyy, 2 * ixy) <= 1e-9 * (ixx + iyy);
        const double theta = round ? 0 : 0.5 * std::atan2(-2 * ixy, ixx - iyy);
        auto about = [&](double t) {
            const double sn = std::sin(t), cs = std::cos(t);
            return ixx * cs * cs - 2 * ixy * sn * cs + iyy * sn * sn;
        };
        I1 = about(theta);
        I2 = about(theta + kPi / 2);
        angle = theta;
        if (I2 > I1 && !round) {
            std::swap(I1, I2);
            angle = theta + kPi / 2;
        }
    };
    double grossAngle = 0, angle = 0;
    principal(true, grossAngle, r.grossI1, r.grossI2);
    principal(false, angle, r.I1, r.I2);
    r.grossAngle = grossAngle * 180 / kPi;
    r.angle = angle * 180 / kPi;

    // Cracked, bending about the axis of direction t with compression where
    // v = −x·sin t + y·cos t is larger (or smaller): the neutral axis v = c
    // where the transformed first moment about it vanishes, found by
    // bisection (the moment falls as c rises).
    auto cracked = [&](double t, bool positive) {
        const double sn = std::sin(t), cs = std::cos(t), sign = positive ? 1 : -1;
        // The pieces in order of v, with running sums of the weighted areas
        // and first moments for either side: the first moment about any
        // line then costs a search, not a pass.
        std::vector<std::pair<double, std::size_t>> order(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            order[i] = {sign * (-pieces[i].x * sn + pieces[i].y * cs), i};
        std::sort(order.begin(), order.end());
        const std::size_t n = order.size();
        // tension[k]: sums over the first k (v ≤ line), compression[k]: over the rest.
        std::vector<double> tensionA(n + 1, 0), tensionAv(n + 1, 0), compressionA(n + 1, 0), compressionAv(n + 1, 0);
        for (std::size_t k = 0; k < n; ++k) {
            const Piece& p = pieces[order[k].second];
            const double w = weight(p, false, false) * p.area;
            tensionA[k + 1] = tensionA[k] + w;
            tensionAv[k + 1] = tensionAv[k] + w * order[k].first;
        }
        for (std::size_t k = n; k-- > 0;) {
            const Piece& p = pieces[order[k].second];
            const double w = weight(p, false, true) * p.area;
            compressionA[k] = compressionA[k + 1] + w;
            compressionAv[k] = compressionAv[k + 1] + w * order[k].first;
        }
        auto firstMoment = [&](double c) {
            const std::size_t k = static_cast<std::size_t>(
                std::upper_bound(order.begin(), order.end(), std::make_pair(c, n)) - order.begin());
            return (tensionAv[k] - c * tensionA[k]) + (compressionAv[k] - c * compressionA[k]);
        };
        double lo = order.front().first, hi = order.back().first;
        const double span = hi - lo;
        for (int k = 0; k < 200 && hi - lo > 1e-12 * span; ++k) {
            const double mid = (lo + hi) / 2;
            (firstMoment(mid) > 0 ? lo : hi) = mid;
        }
        const double c = (lo + hi) / 2;
        double I = 0;
        for (const auto& [v, i] : order) {
            const double w = weight(pieces[i], false, v > c);
            I += w * (pieces[i].area * (v - c) * (v - c) + ownAbout(pieces[i], sn, cs));
        }
        return I;
    };
    r.crackedI1Positive = cracked(angle, true);
    r.crackedI1Negative = cracked(angle, false);
    r.crackedI2Positive = cracked(angle + kPi / 2, true);
    r.crackedI2Negative = cracked(angle + kPi / 2, false);
    r.valid = true;
    return r;
}

}  // namespace velt
