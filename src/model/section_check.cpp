#include "model/section_check.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "mesh/polygon_predicates.h"
#include "model/number_text.h"
#include "model/polygon_properties.h"
#include "model/section_properties.h"

namespace velt {

namespace {

// Relative allowance for rounding: bars placed exactly at a face, shapes
// sharing an edge and such are not problems.
constexpr double kSlack = 1e-9;

class Problems {
public:
    explicit Problems(int limit) : limit_(limit) {}
    void add(std::string text)
    {
        if (static_cast<int>(list_.size()) < limit_)
            list_.push_back(std::move(text));
        else
            ++more_;
    }
    std::vector<std::string> take()
    {
        if (more_ > 0)
            list_.push_back(Format("… and %D more.", {more_}));
        return std::move(list_);
    }

private:
    int limit_;
    long long more_ = 0;
    std::vector<std::string> list_;
};

std::vector<TGPointF> pointsOf(const TPOLYSHAPE& p)
{
    std::vector<TGPointF> pts;
    for (int i = 0; i < p.NPOINT; ++i)
        pts.push_back({p.PT[static_cast<std::size_t>(i)].X, p.PT[static_cast<std::size_t>(i)].Y});
    return pts;
}

// The first two edges (1-based, edge i from vertex i to the next) that cross
// each other; edges meeting at a vertex or lying on one another do not cross.
bool crossesItself(const TPOLYSHAPE& poly, int& first, int& second)
{
    const std::vector<TGPointF> p = pointsOf(poly);
    const int n = static_cast<int>(p.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;  // adjacent through the closing edge
            if (SegmentsCross({p[i], p[(i + 1) % n]}, {p[j], p[(j + 1) % n]})) {
                first = i + 1;
                second = j + 1;
                return true;
            }
        }
    return false;
}

std::string at(const TBAR& b) { return Format("(%0.1F, %0.1F)", {b.X, b.Y}); }

std::string barName(int k, const TBAR& b) { return Format("Bar %D at ", {k}) + at(b); }

bool inside(const TPOLYSHAPE& poly, double x, double y)
{
    const std::vector<TGPointF> p = pointsOf(poly);
    return PointInPolygon(p.data(), static_cast<int>(p.size()), {x, y}) == PIP_INSIDE;
}

void checkOutlines(const SectionModel& m, Problems& out)
{
    int i = 0, j = 0;
    if (m.CONC_POLY.NPOINT > 0 && crossesItself(m.CONC_POLY, i, j))
        out.add(Format("The concrete outline crosses itself (edges %D and %D).", {i, j}));
    for (int k = 1; k <= m.NSTEELPOLY(); ++k)
        if (crossesItself(m.STEEL_POLY[k], i, j))
            out.add(Format("Steel section %D crosses itself (edges %D and %D).", {k, i, j}));
}

void checkSteel(const SectionModel& m, Problems& out)
{
    const bool concrete = m.CONC_POLY.NPOINT > 0;
    const double outlineArea = concrete ? std::abs(polygonMoments(m.CONC_POLY).A) : 0;
    for (int k = 1; k <= m.NSTEELPOLY(); ++k) {
        const double area = std::abs(polygonMoments(m.STEEL_POLY[k]).A);
        if (concrete) {
            // A steel shape lies wholly inside the concrete (embedded) or
            // wholly outside it (a tube around it); anything between sticks
            // out.
            const double shared = overlapArea(m.CONC_POLY, m.STEEL_POLY[k]);
            if (outlineArea > 0 && shared >= (1 - kSlack) * outlineArea)
                out.add(Format("Steel section %D covers the whole concrete outline.", {k}));
            else if (shared > kSlack * area && shared < (1 - kSlack) * area)
                out.add(Format("Steel section %D sticks out of the concrete.", {k}));
        }
        for (int j = 1; j < k; ++j) {
            const double other = std::abs(polygonMoments(m.STEEL_POLY[j]).A);
            if (overlapArea(m.STEEL_POLY[j], m.STEEL_POLY[k]) > kSlack * std::min(area, other))
                out.add(Format("Steel sections %D and %D overlap.", {j, k}));
        }
    }
}

void checkBarsAgainstShapes(const SectionModel& m, Problems& out)
{
    const bool concrete = m.CONC_POLY.NPOINT > 0;
    if (!concrete && m.NBAR() > 0)
        out.add(Format("There %s %D bar%s but no concrete outline around %s.",
                       {m.NBAR() == 1 ? "is" : "are", m.NBAR(), m.NBAR() == 1 ? "" : "s",
                        m.NBAR() == 1 ? "it" : "them"}));
    for (int k = 1; k <= m.NBAR(); ++k) {
        const TBAR& b = m.BARS[k];
        const double r = b.DB / 2 * (1 - kSlack);
        if (concrete) {
            if (!inside(m.CONC_POLY, b.X, b.Y))
                out.add(barName(k, b) + " lies outside the concrete.");
            else if (distanceToEdges(m.CONC_POLY, b.X, b.Y) < r)
                out.add(barName(k, b) + " sticks out of the concrete.");
        }
        for (int j = 1; j <= m.NSTEELPOLY(); ++j)
            if (inside(m.STEEL_POLY[j], b.X, b.Y) || distanceToEdges(m.STEEL_POLY[j], b.X, b.Y) < r)
                out.add(barName(k, b) + Format(" overlaps steel section %D.", {j}));
    }
}

// Pairs of bars closer than the sum of their radii, found through a grid of
// cells as wide as the largest bar so that only neighbours are compared.
void checkBarPairs(const SectionModel& m, Problems& out)
{
    double cell = 0;
    for (const TBAR& b : m.BARS)
        cell = std::max(cell, b.DB);
    if (!(cell > 0))
        return;
    auto key = [cell](double x, double y) {
        const auto ix = static_cast<long long>(std::floor(x / cell));
        const auto iy = static_cast<long long>(std::floor(y / cell));
        return std::pair{ix, iy};
    };
    struct Hash {
        std::size_t operator()(const std::pair<long long, long long>& k) const
        {
            return std::hash<long long>()(k.first * 0x9E3779B97F4A7C15ll ^ k.second);
        }
    };
    std::unordered_map<std::pair<long long, long long>, std::vector<int>, Hash> cells;
    for (int k = 1; k <= m.NBAR(); ++k)
        cells[key(m.BARS[k].X, m.BARS[k].Y)].push_back(k);
    for (int k = 1; k <= m.NBAR(); ++k) {
        const TBAR& b = m.BARS[k];
        const auto [ix, iy] = key(b.X, b.Y);
        std::vector<int> near;
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                if (const auto it = cells.find({ix + dx, iy + dy}); it != cells.end())
                    for (int j : it->second)
                        if (j > k)
                            near.push_back(j);
        std::sort(near.begin(), near.end());
        for (int j : near) {
            const TBAR& c = m.BARS[j];
            if (std::hypot(c.X - b.X, c.Y - b.Y) < (b.DB + c.DB) / 2 * (1 - kSlack))
                out.add(Format("Bars %D and %D overlap at ", {k, j}) + at(b) + ".");
        }
    }
}

}  // namespace

std::vector<std::string> checkSection(const SectionModel& model, int limit)
{
    Problems out(limit);
    checkOutlines(model, out);
    checkSteel(model, out);
    checkBarsAgainstShapes(model, out);
    checkBarPairs(model, out);
    return out.take();
}

}  // namespace velt
