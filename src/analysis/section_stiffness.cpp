#include "analysis/section_stiffness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/number_text.h"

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

// The pieces of the model's fibers in the concrete's modulus, relative to
// the first fiber (sums far from the origin keep their digits); empty, with
// the reason, when there are none or no concrete.
struct Pieces {
    std::vector<Piece> list;
    double Ec = 0;
    std::string problem;
};
Pieces piecesOf(const SectionModel& model)
{
    Pieces out;
    if (model.NFIB() == 0) {
        out.problem = "The section has not been meshed: mesh it first.";
        return out;
    }
    double Ec = 0;
    for (const TFIB& f : model.FIBS)
        if (f.TY == FIB_CONCRETE) {
            Ec = f.MAT >= 1 && f.MAT <= model.CONC_MAT.count() ? model.CONC_MAT[f.MAT].EC : f.E;
            break;
        }
    if (!(Ec > 0)) {
        out.problem = "The section has no concrete: it does not crack, and its stiffness is its steel's.";
        return out;
    }
    out.Ec = Ec;
    const double ox = model.FIBS[1].X, oy = model.FIBS[1].Y;
    std::vector<Piece>& pieces = out.list;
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
    return out;
}

// The weight of a piece, uncracked or on either side of a cracked section.
double weight(const Piece& p, bool gross, bool compressed)
{
    if (gross)
        return p.kind == FIB_REBAR ? 0.0 : 1.0;
    if (p.kind == FIB_CONCRETE)
        return compressed ? 1.0 : 0.0;
    if (p.kind == FIB_REBAR)
        return compressed ? p.n - 1 : p.n;
    return p.n;
}

// Principal axes of the uncracked section, gross or transformed, and its
// centroid (relative to the pieces' point).
struct Principal {
    double angle = 0, I1 = 0, I2 = 0, cx = 0, cy = 0;
};
Principal principal(const std::vector<Piece>& pieces, bool gross)
{
    Principal r;
    Sums s;
    for (const Piece& p : pieces) {
        const double w = weight(p, gross, true) * p.area;
        s.A += w;
        s.Sx += w * p.x;
        s.Sy += w * p.y;
    }
    const double cx = s.Sx / s.A, cy = s.Sy / s.A;
    r.cx = cx;
    r.cy = cy;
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
    r.I1 = about(theta);
    r.I2 = about(theta + kPi / 2);
    r.angle = theta;
    if (r.I2 > r.I1 && !round) {
        std::swap(r.I1, r.I2);
        r.angle = theta + kPi / 2;
    }
    return r;
}

// The cracked section bent about the axis of direction t, the compression
// where v = −x·sin t + y·cos t is larger (or smaller when not `positive`):
// the pieces in order of v (times the side's sign) with running sums of the
// weighted areas, first and second moments on either side of a line, so that
// the forces of a neutral axis anywhere cost a search, not a pass.
class CrackedSection {
public:
    CrackedSection(const std::vector<Piece>& pieces, double t, bool positive)
        : pieces_(pieces), sn_(std::sin(t)), cs_(std::cos(t)), order_(pieces.size())
    {
        const double sign = positive ? 1 : -1;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            order_[i] = {sign * (-pieces[i].x * sn_ + pieces[i].y * cs_), i};
        std::sort(order_.begin(), order_.end());
        const std::size_t n = order_.size();
        // tension[k]: sums over the first k (v ≤ line), compression[k]: over the rest.
        tension_.assign(n + 1, {});
        compression_.assign(n + 1, {});
        for (std::size_t k = 0; k < n; ++k)
            tension_[k + 1] = tension_[k].plus(pieces[order_[k].second], order_[k].first,
                                               weight(pieces[order_[k].second], false, false), sn_, cs_);
        for (std::size_t k = n; k-- > 0;)
            compression_[k] = compression_[k + 1].plus(pieces[order_[k].second], order_[k].first,
                                                       weight(pieces[order_[k].second], false, true), sn_, cs_);
    }

    double lowest() const { return order_.front().first; }
    double highest() const { return order_.back().first; }

    // Σ w·A·(v − c): the axial force over Ec·κ of the neutral axis v = c.
    double firstMoment(double c) const
    {
        const std::size_t k = split(c);
        return (tension_[k].Av - c * tension_[k].A) + (compression_[k].Av - c * compression_[k].A);
    }
    // Σ w·(A·(v − c)·(v − r) + own): the moment about the line v = r over
    // Ec·κ of the neutral axis v = c.
    double momentAbout(double c, double r) const
    {
        const std::size_t k = split(c);
        auto part = [&](const RunningSums& s) { return s.Avv - (c + r) * s.Av + c * r * s.A + s.own; };
        return part(tension_[k]) + part(compression_[k]);
    }
    // The neutral axis of pure bending: where the first moment vanishes (it
    // falls as c rises), by bisection.
    double pureBendingAxis() const
    {
        double lo = lowest(), hi = highest();
        const double span = hi - lo;
        for (int k = 0; k < 200 && hi - lo > 1e-12 * span; ++k) {
            const double mid = (lo + hi) / 2;
            (firstMoment(mid) > 0 ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }
    // Σ w·(A·(v − c)² + own) with each piece weighted by its side of c.
    double secondMomentAbout(double c) const
    {
        double I = 0;
        for (const auto& [v, i] : order_) {
            const double w = weight(pieces_[i], false, v > c);
            I += w * (pieces_[i].area * (v - c) * (v - c) + ownAbout(pieces_[i], sn_, cs_));
        }
        return I;
    }

private:
    struct RunningSums {
        double A = 0, Av = 0, Avv = 0, own = 0;
        RunningSums plus(const Piece& p, double v, double w, double sn, double cs) const
        {
            const double wa = w * p.area;
            return {A + wa, Av + wa * v, Avv + wa * v * v, own + w * ownAbout(p, sn, cs)};
        }
    };
    std::size_t split(double c) const
    {
        return static_cast<std::size_t>(
            std::upper_bound(order_.begin(), order_.end(), std::make_pair(c, order_.size())) - order_.begin());
    }

    const std::vector<Piece>& pieces_;
    double sn_, cs_;
    std::vector<std::pair<double, std::size_t>> order_;
    std::vector<RunningSums> tension_, compression_;
};

}  // namespace

SectionStiffness sectionStiffness(const SectionModel& model)
{
    SectionStiffness r;
    const Pieces p = piecesOf(model);
    if (p.list.empty()) {
        r.problem = p.problem;
        return r;
    }
    r.modulus = p.Ec;
    const Principal gross = principal(p.list, true), transformed = principal(p.list, false);
    r.grossI1 = gross.I1;
    r.grossI2 = gross.I2;
    r.I1 = transformed.I1;
    r.I2 = transformed.I2;
    r.grossAngle = gross.angle * 180 / kPi;
    r.angle = transformed.angle * 180 / kPi;
    // Cracked in pure bending: the neutral axis where the transformed first
    // moment about it vanishes.
    auto cracked = [&](double t, bool positive) {
        const CrackedSection s(p.list, t, positive);
        return s.secondMomentAbout(s.pureBendingAxis());
    };
    const double angle = transformed.angle;
    r.crackedI1Positive = cracked(angle, true);
    r.crackedI1Negative = cracked(angle, false);
    r.crackedI2Positive = cracked(angle + kPi / 2, true);
    r.crackedI2Negative = cracked(angle + kPi / 2, false);
    r.valid = true;
    return r;
}

StiffnessAtLoad crackedStiffnessAtLoad(const SectionModel& model, double P, double M)
{
    StiffnessAtLoad r;
    r.P = P;
    r.M = M;
    if (!std::isfinite(P) || !std::isfinite(M)) {
        r.problem = "The axial force and the moment must be numbers.";
        return r;
    }
    const Pieces p = piecesOf(model);
    if (p.list.empty()) {
        r.problem = p.problem;
        return r;
    }
    r.modulus = p.Ec;
    const Principal transformed = principal(p.list, false);
    r.angle = transformed.angle * 180 / kPi;
    double yieldForce = 0;
    for (const TFIB& f : model.FIBS)
        if (f.TY != FIB_CONCRETE)
            yieldForce += f.AREA * f.FY1;
    const double N = P * 1000, moment = std::fabs(M) * 1e6;  // N, N·mm
    const double ox = model.FIBS[1].X, oy = model.FIBS[1].Y;

    auto at = [&](double t, bool positive) {
        CrackedAtLoad c;
        if (N < 0 && -N >= yieldForce) {
            c.problem = Format("The tension %0.1F kN is more than the steel carries at yield (%0.1F kN).",
                               {-N / 1000, yieldForce / 1000});
            return c;
        }
        const CrackedSection s(p.list, t, positive);
        const double sign = positive ? 1 : -1, sn = std::sin(t), cs = std::cos(t);
        auto vOf = [&](double x, double y) { return sign * (-x * sn + y * cs); };
        const double v0 = vOf(transformed.cx, transformed.cy);
        const double span = s.highest() - s.lowest();
        double axis = 0;
        if (N == 0) {
            axis = s.pureBendingAxis();
        } else {
            // M − e·N over Ec·κ vanishes at the neutral axis, e = M / P; it is
            // positive at the neutral axis of pure bending. Compression moves
            // the axis towards the tension side, tension the other way; past
            // the last piece on that side the section is uncracked (or has
            // no compressed concrete).
            const double e = moment / N;
            auto f = [&](double c) { return s.momentAbout(c, v0) - e * s.firstMoment(c); };
            const double pure = s.pureBendingAxis();
            const double end = N > 0 ? s.lowest() - 1e-9 * span : s.highest() + 1e-9 * span;
            if (f(end) >= 0) {
                c.problem = N > 0 ? Format("The section is compressed throughout: its eccentricity M/P = %0.1F mm "
                                           "is within the core, so nothing cracks.",
                                           {e})
                                  : Format("No concrete is compressed: at the eccentricity M/P = %0.1F mm the "
                                           "tension leaves the steel alone to carry the load.",
                                           {e});
                return c;
            }
            double lo = std::min(end, pure), hi = std::max(end, pure);
            const bool risingAtHi = f(hi) > 0;
            for (int k = 0; k < 200 && hi - lo > 1e-12 * span; ++k) {
                const double mid = (lo + hi) / 2;
                ((f(mid) > 0) == risingAtHi ? hi : lo) = mid;
            }
            axis = (lo + hi) / 2;
        }
        double far = -1e300;
        for (const TCFIB& q : model.CFIBS)
            far = std::max(far, vOf(q.X - ox, q.Y - oy));
        if (model.NCFIB() == 0)
            far = s.highest();
        c.valid = true;
        c.neutralAxis = axis - v0;
        c.depth = far - axis;
        c.I = s.secondMomentAbout(axis);
        return c;
    };
    const double angle = transformed.angle;
    r.axis1Positive = at(angle, true);
    r.axis1Negative = at(angle, false);
    r.axis2Positive = at(angle + kPi / 2, true);
    r.axis2Negative = at(angle + kPi / 2, false);
    r.valid = true;
    return r;
}

}  // namespace velt
