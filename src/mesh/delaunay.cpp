#include "mesh/delaunay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/number_text.h"

namespace velt {

namespace {
constexpr double kEps = 1e-6;
}

CircleTolerance circleToleranceFor(double extent)
{
    // At 1000 mm the level test is the classic 1e-6 mm. The band is far above
    // the rounding of a circle test on coordinates of this extent (about
    // 1e-16 of its square) and far below any real departure from a circle.
    CircleTolerance tol;
    tol.flat = std::max(1e-9 * extent, std::numeric_limits<double>::min());
    tol.band = 1e-12 * extent * extent;
    return tol;
}

bool computeCircumcircle(double x1, double y1, double x2, double y2, double x3, double y3, dTriangle& t, double& rsqr,
                         double flat)
{
    if (std::abs(y1 - y2) < flat && std::abs(y2 - y3) < flat)
        return false;
    double xc = 0, yc = 0;
    if (std::abs(y2 - y1) < flat) {
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx2 = (x2 + x3) / 2;
        const double my2 = (y2 + y3) / 2;
        xc = (x2 + x1) / 2;
        yc = m2 * (xc - mx2) + my2;
    } else if (std::abs(y3 - y2) < flat) {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double mx1 = (x1 + x2) / 2;
        const double my1 = (y1 + y2) / 2;
        xc = (x3 + x2) / 2;
        yc = m1 * (xc - mx1) + my1;
    } else {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx1 = (x1 + x2) / 2;
        const double mx2 = (x2 + x3) / 2;
        const double my1 = (y1 + y2) / 2;
        const double my2 = (y2 + y3) / 2;
        if (m1 - m2 == 0) {
            xc = (x1 + x2 + x3) / 3;
            yc = (y1 + y2 + y3) / 3;
        } else {
            xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
            yc = m1 * (xc - mx1) + my1;
        }
    }
    rsqr = (x2 - xc) * (x2 - xc) + (y2 - yc) * (y2 - yc);
    t.PreCalc = 1;
    t.xc = xc;
    t.yc = yc;
    t.r = std::sqrt(rsqr);
    return true;
}

bool InsideCircumcircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                        dTriangle& t, bool* degenerate, const CircleTolerance& tol)
{
    double rsqr = 0;
    if (t.PreCalc == 1) {
        rsqr = t.r * t.r;
    } else if (!computeCircumcircle(x1, y1, x2, y2, x3, y3, t, rsqr, tol.flat)) {
        if (degenerate)
            *degenerate = true;
        return false;
    }
    const double drsqr = (xp - t.xc) * (xp - t.xc) + (yp - t.yc) * (yp - t.yc);
    return drsqr <= rsqr + tol.band;
}

void TDelaunay::AddPoint(double x, double y)
{
    for (int i = 1; i < tPoints; ++i) {
        const dVertex& v = Vertex[static_cast<std::size_t>(i)];
        if (std::abs(x - v.x) < kEps && std::abs(y - v.y) < kEps)
            return;
    }
    Vertex.resize(static_cast<std::size_t>(tPoints));
    Vertex.push_back(dVertex{x, y});
    ++tPoints;
}

void TDelaunay::setPoints(const std::vector<dVertex>& points)
{
    setPoints(points.size(), [&](std::size_t i) { return points[i]; });
}

void TDelaunay::QuickSort(std::vector<dVertex>& A, int Low, int High)
{
    if (High <= Low)
        return;
    double xmin = A[static_cast<std::size_t>(Low)].x, xmax = xmin;
    double ymin = A[static_cast<std::size_t>(Low)].y, ymax = ymin;
    for (int i = Low + 1; i <= High; ++i) {
        const dVertex& v = A[static_cast<std::size_t>(i)];
        xmin = std::min(xmin, v.x);
        xmax = std::max(xmax, v.x);
        ymin = std::min(ymin, v.y);
        ymax = std::max(ymax, v.y);
    }
    const double step = circleToleranceFor(std::max(xmax - xmin, ymax - ymin)).flat;
    // Columns and rows are numbered off a grid of the step shifted by an
    // odd fraction: coordinates of a drawing often lie on whole multiples of
    // the step, where rounding would put them on either side of a line.
    constexpr double kOffset = 0.3819660112501051;
    // Within a column the rows go in a scrambled order of their numbers: in
    // order of y each insertion replaces triangles along much of the column
    // before it (on a regular grid more than twice the circle tests).
    auto scramble = [](double row) {
        std::uint64_t z = static_cast<std::uint64_t>(std::min(row, 9e18)) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    struct Key {
        double column;
        std::uint64_t row;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(High - Low + 1));
    for (int i = Low; i <= High; ++i) {
        const dVertex& v = A[static_cast<std::size_t>(i)];
        keys.push_back(
            {std::floor((v.x - xmin) / step + kOffset), scramble(std::floor((v.y - ymin) / step + kOffset)), i});
    }
    // Merging keeps the columns already in order as they are: far faster
    // here than a sort that partitions.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.column < b.column || (a.column == b.column && a.row < b.row);
    });
    std::vector<dVertex> sorted;
    sorted.reserve(keys.size());
    for (const Key& k : keys)
        sorted.push_back(A[static_cast<std::size_t>(k.index)]);
    std::copy(sorted.begin(), sorted.end(), A.begin() + Low);
}

void TDelaunay::Mesh()
{
    Vertex.resize(static_cast<std::size_t>(tPoints));
    QuickSort(Vertex, 1, tPoints - 1);
    if (tPoints > 3)
        HowMany = BuildTriangulation(tPoints - 1);
}

namespace {

// 64 bytes: the table is the triangulator's largest, and every byte of it
// is fresh memory in a new process.
struct Tri {
    int v[3] = {0, 0, 0};
    int nb[3] = {-1, -1, -1};  // neighbour across edge k = (v[k], v[k+1 mod 3])
    int createdAt = 0;  // the point whose insertion made the triangle
    int visited = 0;  // last point the triangle was tested against
    int bad = 0;  // last point whose circle test it failed
    bool alive = true;
    bool hasCircle = false;  // xc, yc, r hold the circumcircle
    double xc = 0, yc = 0, r = 0;

    dTriangle circle() const
    {
        dTriangle d;
        d.PreCalc = hasCircle ? 1 : 0;
        d.xc = xc;
        d.yc = yc;
        d.r = r;
        return d;
    }
    void keep(const dTriangle& d)
    {
        hasCircle = d.PreCalc == 1;
        xc = d.xc;
        yc = d.yc;
        r = d.r;
    }
};
static_assert(sizeof(Tri) <= 64);

class Builder {
public:
    Builder(std::vector<dVertex>& V, int n, const dVertex& origin, std::vector<std::string>& warnings)
        : V_(V), n_(n), origin_(origin), warnings_(warnings)
    {
    }

    // Triangulates and calls reserve(count) once, then emit(triangle) for
    // each triangle of the points alone; returns the count.
    template <class Reserve, class Emit>
    int run(Reserve reserve, Emit emit)
    {
        // Super-triangle around the points.
        double xmin = V_[1].x, xmax = V_[1].x, ymin = V_[1].y, ymax = V_[1].y;
        for (int i = 2; i <= n_; ++i) {
            xmin = std::min(xmin, V_[i].x);
            xmax = std::max(xmax, V_[i].x);
            ymin = std::min(ymin, V_[i].y);
            ymax = std::max(ymax, V_[i].y);
        }
        const double dx = xmax - xmin, dy = ymax - ymin;
        const double dmax = dx > dy ? dx : dy;
        // The middle of the box as it is: cut to whole units it may lie so
        // far off the middle of a small point set that the super-triangle
        // no longer holds every point.
        const double xmid = xmin + dx / 2;
        const double ymid = ymin + dy / 2;
        tol_ = circleToleranceFor(dmax);
        V_.resize(static_cast<std::size_t>(n_) + 4);
        V_[n_ + 1] = {xmid - 2 * dmax, ymid - dmax};
        V_[n_ + 2] = {xmid, ymid + 2 * dmax};
        V_[n_ + 3] = {xmid + 2 * dmax, ymid - dmax};
        orientSign_ = orient(V_[n_ + 1], V_[n_ + 2], V_[n_ + 3]) < 0 ? -1 : 1;

        tris_.reserve(static_cast<std::size_t>(2 * n_ + 8));
        Tri super;
        super.v[0] = n_ + 1;
        super.v[1] = n_ + 2;
        super.v[2] = n_ + 3;
        tris_.push_back(super);
        last_ = 0;
        rowPoint_.assign(static_cast<std::size_t>(std::max(1.0, std::sqrt(static_cast<double>(n_)))), 0);
        atVertex_.assign(static_cast<std::size_t>(n_) + 4, 0);
        rowsFrom_ = ymin;
        rowsSpan_ = dy > 0 ? dy : 1;
        startAt_.assign(static_cast<std::size_t>(n_) + 4, -1);
        endAt_.assign(static_cast<std::size_t>(n_) + 4, -1);
        startStamp_.assign(static_cast<std::size_t>(n_) + 4, 0);
        endStamp_.assign(static_cast<std::size_t>(n_) + 4, 0);

        for (int i = 1; i <= n_; ++i)
            insert(i);

        auto kept = [this](const Tri& t) { return t.alive && t.v[0] <= n_ && t.v[1] <= n_ && t.v[2] <= n_; };
        // Sized once: grown by doubling, the table would be written two
        // times over in fresh memory.
        const auto count = std::count_if(tris_.begin(), tris_.end(), kept);
        reserve(static_cast<std::size_t>(count));
        for (const Tri& t : tris_)
            if (kept(t))
                emit(t);
        if (suppressed_ > 0)
            warnings_.push_back("(" + std::to_string(suppressed_) + " more coincident-point messages)");
        return static_cast<int>(count);
    }

private:
    static double orient(const dVertex& a, const dVertex& b, const dVertex& p)
    {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }

    void warnCoincident(const dVertex& a)
    {
        std::string msg =
            "INCIRCUM - F - Points are coincident !!" + Format("%0.3F,%0.3F", {origin_.x + a.x, origin_.y + a.y});
        if (seen_.count(msg))
            return;
        if (seen_.size() >= 50) {
            ++suppressed_;
            return;
        }
        seen_.insert(msg);
        warnings_.push_back(std::move(msg));
    }

    // The replacement test of the sweep for triangle t and point i. A circle is
    // first computed for the point right after the triangle's creation, where
    // it is compared with its summed squared radius; any later comparison uses
    // the stored radius squared. A circle wholly left of the point means the
    // triangle is finished and never replaced.
    bool failsCircleTest(int t, int i)
    {
        Tri& T = tris_[static_cast<std::size_t>(t)];
        T.visited = i;
        const dVertex& a = V_[T.v[0]];
        const dVertex& b = V_[T.v[1]];
        const dVertex& c = V_[T.v[2]];
        dTriangle circle = T.circle();
        if (!T.hasCircle && i != T.createdAt + 1) {
            double rsqr = 0;
            if (!computeCircumcircle(a.x, a.y, b.x, b.y, c.x, c.y, circle, rsqr, tol_.flat)) {
                warnCoincident(a);
                return false;
            }
        }
        bool degenerate = false;
        const dVertex& p = V_[i];
        const bool inside = InsideCircumcircle(p.x, p.y, a.x, a.y, b.x, b.y, c.x, c.y, circle, &degenerate, tol_);
        T.keep(circle);
        if (degenerate) {
            warnCoincident(a);
            return false;
        }
        // Wholly left of the point and of every later one: the circle
        // widened by the band, as the test above reads it, and by the width
        // of a column of the insertion order.
        if (T.xc + std::sqrt(T.r * T.r + tol_.band) + tol_.flat < p.x)
            return false;
        if (inside)
            T.bad = i;
        return inside;
    }

    // Walks from triangle t towards point i; -1 when the walk leaves the
    // triangulation or does not settle.
    int locate(int i, int t)
    {
        const dVertex& p = V_[i];
        const std::size_t limit = tris_.size() + 16;
        for (std::size_t step = 0; step < limit; ++step) {
            const Tri& T = tris_[static_cast<std::size_t>(t)];
            int next = -2;
            for (int kk = 0; kk < 3; ++kk) {
                const int k = static_cast<int>((static_cast<std::size_t>(kk) + step) % 3);
                const double o = orient(V_[T.v[k]], V_[T.v[(k + 1) % 3]], p);
                if (o * orientSign_ < 0) {
                    next = T.nb[k];
                    break;
                }
            }
            if (next == -2)
                return t;
            if (next < 0)
                return -1;
            t = next;
        }
        return -1;
    }

    // The band of rows the point lies in.
    std::size_t rowOf(double y) const
    {
        const double b = std::floor((y - rowsFrom_) / rowsSpan_ * static_cast<double>(rowPoint_.size()));
        return static_cast<std::size_t>(std::clamp(b, 0.0, static_cast<double>(rowPoint_.size() - 1)));
    }

    void insert(int i)
    {
        // The walk starts at the point inserted last in the same band of
        // rows: the points go in column by column in a scrambled order of
        // rows, and the last triangle made may lie far up or down. A vertex
        // always has a live triangle: a cavity that takes one of its
        // triangles has it on its boundary and makes it new ones.
        const std::size_t row = rowOf(V_[i].y);
        const int near = rowPoint_[row];
        int start = near > 0 ? atVertex_[static_cast<std::size_t>(near)] : last_;
        if (!tris_[static_cast<std::size_t>(start)].alive)
            start = last_;
        insertAt(i, start);
        rowPoint_[row] = i;
    }

    void insertAt(int i, int start)
    {
        cavity_.clear();
        int seed = locate(i, start);
        if (seed >= 0) {
            if (!failsCircleTest(seed, i)) {
                const Tri& S = tris_[static_cast<std::size_t>(seed)];
                int other = -1;
                for (int k = 0; k < 3 && other < 0; ++k) {
                    const int nb = S.nb[k];
                    if (nb >= 0 && tris_[static_cast<std::size_t>(nb)].visited != i && failsCircleTest(nb, i))
                        other = nb;
                }
                seed = other;
            }
        }
        if (seed < 0) {
            insertByScan(i);
            return;
        }
        cavity_.push_back(seed);
        for (std::size_t q = 0; q < cavity_.size(); ++q) {
            const Tri& T = tris_[static_cast<std::size_t>(cavity_[q])];
            for (int k = 0; k < 3; ++k) {
                const int nb = T.nb[k];
                if (nb >= 0 && tris_[static_cast<std::size_t>(nb)].visited != i && failsCircleTest(nb, i))
                    cavity_.push_back(nb);
            }
        }

        // Boundary edges of the cavity, each with the triangle outside it.
        boundary_.clear();
        for (const int t : cavity_) {
            const Tri& T = tris_[static_cast<std::size_t>(t)];
            for (int k = 0; k < 3; ++k) {
                const int nb = T.nb[k];
                if (nb >= 0 && tris_[static_cast<std::size_t>(nb)].bad == i)
                    continue;
                boundary_.push_back(Edge{T.v[k], T.v[(k + 1) % 3], nb});
            }
        }
        // New triangles take free slots of earlier insertions only; the
        // cavity's own slots are released afterwards.
        bool consistent = true;
        for (const Edge& e : boundary_) {
            const int slot = create(e.a, e.b, i);
            Tri& N = tris_[static_cast<std::size_t>(slot)];
            N.nb[0] = e.outside;
            if (e.outside >= 0 && !relink(e.outside, e.b, e.a, slot))
                consistent = false;
            if (startStamp_[e.a] == i || endStamp_[e.b] == i)
                consistent = false;
            startAt_[e.a] = slot;
            startStamp_[e.a] = i;
            endAt_[e.b] = slot;
            endStamp_[e.b] = i;
        }
        if (consistent) {
            for (const int slot : created_) {
                Tri& N = tris_[static_cast<std::size_t>(slot)];
                const int a = N.v[0], b = N.v[1];
                if (startStamp_[b] != i || endStamp_[a] != i) {
                    consistent = false;
                    break;
                }
                N.nb[1] = startAt_[b];
                N.nb[2] = endAt_[a];
            }
        }
        created_.clear();
        for (const int t : cavity_)
            free(t);
        if (!consistent)
            rebuildAdjacency();
    }

    // The plain sweep for one point: every live triangle is tested, the edges
    // of the failing ones are collected, oppositely directed pairs cancel and
    // the remaining edges are joined to the point.
    void insertByScan(int i)
    {
        cavity_.clear();
        for (std::size_t t = 0; t < tris_.size(); ++t) {
            if (tris_[t].alive && tris_[t].visited != i && failsCircleTest(static_cast<int>(t), i))
                cavity_.push_back(static_cast<int>(t));
            else if (tris_[t].alive && tris_[t].bad == i)
                cavity_.push_back(static_cast<int>(t));
        }
        std::vector<std::pair<int, int>> edges;
        for (const int t : cavity_) {
            const Tri& T = tris_[static_cast<std::size_t>(t)];
            for (int k = 0; k < 3; ++k)
                edges.emplace_back(T.v[k], T.v[(k + 1) % 3]);
        }
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> byEdge;
        auto key = [](int a, int b) {
            return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
        };
        for (std::size_t k = 0; k < edges.size(); ++k)
            byEdge[key(edges[k].first, edges[k].second)].push_back(k);
        std::vector<bool> live(edges.size(), true);
        for (std::size_t k = 0; k < edges.size(); ++k) {
            if (!live[k])
                continue;
            const auto it = byEdge.find(key(edges[k].second, edges[k].first));
            if (it == byEdge.end())
                continue;
            for (const std::size_t m : it->second) {
                if (m > k && live[m]) {
                    live[k] = live[m] = false;
                    break;
                }
            }
        }
        for (const int t : cavity_)
            free(t);
        for (std::size_t k = 0; k < edges.size(); ++k)
            if (live[k])
                create(edges[k].first, edges[k].second, i);
        created_.clear();
        rebuildAdjacency();
    }

    int create(int a, int b, int i)
    {
        Tri t;
        t.v[0] = a;
        t.v[1] = b;
        t.v[2] = i;
        t.createdAt = i;
        int slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            tris_[static_cast<std::size_t>(slot)] = t;
        } else {
            slot = static_cast<int>(tris_.size());
            tris_.push_back(t);
        }
        created_.push_back(slot);
        last_ = slot;
        for (const int v : {a, b, i})
            atVertex_[static_cast<std::size_t>(v)] = slot;
        return slot;
    }

    void free(int t)
    {
        tris_[static_cast<std::size_t>(t)].alive = false;
        free_.push_back(t);
    }

    // Points the outside triangle's edge (a, b) at the new triangle.
    bool relink(int outside, int a, int b, int slot)
    {
        Tri& O = tris_[static_cast<std::size_t>(outside)];
        for (int k = 0; k < 3; ++k) {
            if (O.v[k] == a && O.v[(k + 1) % 3] == b) {
                O.nb[k] = slot;
                return true;
            }
        }
        return false;
    }

    // Neighbours from scratch, for the rare cavity that is not a simple
    // polygon around the point.
    void rebuildAdjacency()
    {
        std::unordered_map<std::uint64_t, std::pair<int, int>> owner;
        owner.reserve(tris_.size() * 3);
        auto key = [](int a, int b) {
            return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
        };
        for (std::size_t t = 0; t < tris_.size(); ++t) {
            if (!tris_[t].alive)
                continue;
            for (int k = 0; k < 3; ++k)
                owner[key(tris_[t].v[k], tris_[t].v[(k + 1) % 3])] = {static_cast<int>(t), k};
        }
        for (std::size_t t = 0; t < tris_.size(); ++t) {
            Tri& T = tris_[t];
            if (!T.alive)
                continue;
            for (int k = 0; k < 3; ++k) {
                const auto it = owner.find(key(T.v[(k + 1) % 3], T.v[k]));
                T.nb[k] = it == owner.end() ? -1 : it->second.first;
            }
        }
        for (std::size_t t = tris_.size(); t-- > 0;) {
            if (tris_[t].alive) {
                last_ = static_cast<int>(t);
                break;
            }
        }
    }

    struct Edge {
        int a, b;
        int outside;  // triangle beyond the edge, -1 for none
    };

    std::vector<dVertex>& V_;
    int n_;
    dVertex origin_;
    std::vector<std::string>& warnings_;
    std::unordered_set<std::string> seen_;
    int suppressed_ = 0;
    int orientSign_ = -1;
    CircleTolerance tol_;
    std::vector<Tri> tris_;
    std::vector<int> free_;
    std::vector<int> cavity_;
    std::vector<Edge> boundary_;
    std::vector<int> created_;
    std::vector<int> startAt_, endAt_, startStamp_, endStamp_;
    int last_ = 0;
    std::vector<int> rowPoint_;  // the point inserted last in each band of rows
    std::vector<int> atVertex_;  // a live triangle at each vertex
    double rowsFrom_ = 0, rowsSpan_ = 1;
};

}  // namespace

int TDelaunay::BuildTriangulation(int n)
{
    warnings_.clear();
    Builder builder(Vertex, n, origin, warnings_);
    return builder.run(
        [&](std::size_t count) {
            Triangle.clear();
            Triangle.reserve(count + 1);
            Triangle.emplace_back();
        },
        [&](const Tri& t) {
            dTriangle d = t.circle();
            d.vv0 = t.v[0];
            d.vv1 = t.v[1];
            d.vv2 = t.v[2];
            Triangle.push_back(d);
        });
}

std::vector<std::array<int, 3>> TDelaunay::MeshCorners()
{
    Vertex.resize(static_cast<std::size_t>(tPoints));
    QuickSort(Vertex, 1, tPoints - 1);
    std::vector<std::array<int, 3>> corners;
    if (tPoints <= 3)
        return corners;
    warnings_.clear();
    Builder builder(Vertex, tPoints - 1, origin, warnings_);
    HowMany = builder.run([&](std::size_t count) { corners.reserve(count); },
                          [&](const Tri& t) {
                              corners.push_back({t.v[0], t.v[1], t.v[2]});
                          });
    return corners;
}

}  // namespace velt
