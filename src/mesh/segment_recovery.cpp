/*
 * Forces given segments to appear as edges of an existing triangulation by flipping diagonals,
 * without adding vertices or triangles. A cheap pass first tests whether each segment already runs
 * along edges, and only if one does not is the adjacency structure built. Each segment is then
 * made piece by piece, split at vertices lying on it: the edges a piece crosses are collected by
 * walking from triangle to triangle, then flipped until none crosses. The triangle list, the
 * neighbour table and the vertex-to-triangle table describe the same mesh and have to change
 * together at every flip.
 */
#include "mesh/segment_recovery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_set>

namespace velt {

namespace {

// Twice the signed area of a, b, c: positive when they run anticlockwise, zero when collinear.
// Divided by the length of a → b it is the distance of c from that line, which the tolerance tests
// rely on.
double orient(const dVertex& a, const dVertex& b, const dVertex& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Works directly on the caller's triangles, so flips are visible there at once and stay even when
// a segment fails later. Corners are kept anticlockwise throughout; the walks tell left from right
// by corner order alone.
class Recovery {
public:
    Recovery(const std::vector<dVertex>& V, std::vector<std::array<int, 3>>& T, double tol) : V_(V), T_(T), tol_(tol)
    {
        // Swapping two corners turns a clockwise triangle round. This has to precede the linking,
        // which finds a neighbour by the shared edge running in the opposite direction.
        for (std::array<int, 3>& t : T_)
            if (orient(V_[t[0]], V_[t[1]], V_[t[2]]) < 0)
                std::swap(t[1], t[2]);
        linkNeighbours();
    }

    // Makes a → b an edge, in pieces where vertices lie on it; false when a
    // piece cannot be made.
    bool insert(int a, int b)
    {
        int cur = a;
        // Every step either reaches b or moves to a vertex nearer to it.
        for (std::size_t step = 0; cur != b; ++step) {
            // A path with more steps than there are vertices must revisit one, so it is given up
            // instead of looping.
            if (step > V_.size())
                return false;
            int next = -1;
            if (!nextPiece(cur, b, next))
                return false;
            // Recorded so that later segments cannot flip this piece away; pieces made before a
            // failure stay recorded too.
            constrained_.insert(key(cur, next));
            cur = next;
        }
        return true;
    }

private:
    // The same key for both directions of an edge: (7, 3) and (3, 7) both give 3 in the high half
    // and 7 in the low half.
    static std::uint64_t key(int a, int b)
    {
        const auto lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
        return (static_cast<std::uint64_t>(lo) << 32) | hi;
    }

    int cornerOf(int t, int v) const
    {
        const std::array<int, 3>& c = T_[static_cast<std::size_t>(t)];
        return c[0] == v ? 0 : c[1] == v ? 1 : c[2] == v ? 2 : -1;
    }

    // Neighbour across edge k (corner k to corner k+1) from the edges
    // leaving each vertex.
    void linkNeighbours()
    {
        const std::size_t n = V_.size();
        // Counting sort of edges by the vertex they leave. Triangles (0,1,2) and (0,2,3) give
        // start = 0, 2, 3, 5, 6, so the edges leaving vertex 2 take slots 3 and 4.
        std::vector<int> start(n + 1, 0);
        for (const std::array<int, 3>& t : T_)
            for (const int v : t)
                ++start[static_cast<std::size_t>(v) + 1];
        for (std::size_t v = 1; v <= n; ++v)
            start[v] += start[v - 1];
        std::vector<int> edges(static_cast<std::size_t>(start[n]));  // triangle * 3 + k
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (std::size_t t = 0; t < T_.size(); ++t)
            for (int k = 0; k < 3; ++k)
                edges[static_cast<std::size_t>(fill[static_cast<std::size_t>(T_[t][static_cast<std::size_t>(k)])]++)] =
                    static_cast<int>(t) * 3 + k;
        // -1 remains where no triangle lies across the edge, that is, on the hull.
        N_.assign(T_.size(), {-1, -1, -1});
        atVertex_.assign(n, -1);
        for (std::size_t t = 0; t < T_.size(); ++t) {
            for (int k = 0; k < 3; ++k) {
                const int u = T_[t][static_cast<std::size_t>(k)], w = T_[t][static_cast<std::size_t>((k + 1) % 3)];
                atVertex_[static_cast<std::size_t>(u)] = static_cast<int>(t);
                // The neighbour across u → w holds the same edge as w → u, so only the edges
                // leaving w need searching.
                for (int e = start[static_cast<std::size_t>(w)]; e < start[static_cast<std::size_t>(w) + 1]; ++e) {
                    const int o = edges[static_cast<std::size_t>(e)] / 3, ok = edges[static_cast<std::size_t>(e)] % 3;
                    if (T_[static_cast<std::size_t>(o)][static_cast<std::size_t>((ok + 1) % 3)] == u) {
                        N_[t][static_cast<std::size_t>(k)] = o;
                        break;
                    }
                }
            }
        }
    }

    // The triangles around v, anticlockwise where the fan is closed.
    void fan(int v, std::vector<int>& out) const
    {
        out.clear();
        const int first = atVertex_[static_cast<std::size_t>(v)];
        if (first < 0)
            return;
        int t = first;
        do {
            out.push_back(t);
            const int k = cornerOf(t, v);
            // Edge k+2 runs into v, and crossing it leads to the next triangle anticlockwise. The
            // size bound ends the loop should the links never return to the first triangle.
            t = N_[static_cast<std::size_t>(t)][static_cast<std::size_t>((k + 2) % 3)];
        } while (t >= 0 && t != first && out.size() <= T_.size());
        if (t == first)
            return;
        // An open fan at the hull: the rest lies the other way round.
        t = N_[static_cast<std::size_t>(first)][static_cast<std::size_t>(cornerOf(first, v))];
        while (t >= 0 && out.size() <= T_.size()) {
            out.push_back(t);
            t = N_[static_cast<std::size_t>(t)][static_cast<std::size_t>(cornerOf(t, v))];
        }
    }

    // Whether c lies on the segment a → b, strictly between its ends.
    bool onSegment(int a, int b, int c) const
    {
        const dVertex &A = V_[static_cast<std::size_t>(a)], &B = V_[static_cast<std::size_t>(b)],
                      &C = V_[static_cast<std::size_t>(c)];
        const double dx = B.x - A.x, dy = B.y - A.y;
        const double len2 = dx * dx + dy * dy;
        const double along = (C.x - A.x) * dx + (C.y - A.y) * dy;
        // The area term equals distance times length, so both sides carry the length and tol_ is a
        // plain distance. For A (0,0), B (10,0), tolerance 0.01 and C (4,0.005): 0.05 <= 0.1 and
        // along is 40 of 100, so C is on it; C at B gives 100 and is not.
        return std::abs(orient(A, B, C)) <= tol_ * std::sqrt(len2) && along > 0 && along < len2;
    }

    // Side of c against the line a → b: +1 left, -1 right, 0 on it.
    int side(int a, int b, int c) const
    {
        const dVertex &A = V_[static_cast<std::size_t>(a)], &B = V_[static_cast<std::size_t>(b)],
                      &C = V_[static_cast<std::size_t>(c)];
        const double o = orient(A, B, C);
        if (std::abs(o) <= tol_ * std::hypot(B.x - A.x, B.y - A.y))
            return 0;
        return o > 0 ? 1 : -1;
    }

    // The next piece of a → b from a: to b itself or to the first vertex on
    // the way, flipping what crosses it.
    bool nextPiece(int a, int b, int& next)
    {
        fan(a, around_);
        for (const int t : around_) {
            const int k = cornerOf(t, a);
            for (const int j : {1, 2}) {
                const int c = T_[static_cast<std::size_t>(t)][static_cast<std::size_t>((k + j) % 3)];
                if (c == b || onSegment(a, b, c)) {
                    next = c;
                    return true;
                }
            }
        }
        // The triangle at a whose opposite edge the segment crosses.
        int t = -1, p = -1, q = -1;
        for (const int f : around_) {
            const int k = cornerOf(f, a);
            const int fp = T_[static_cast<std::size_t>(f)][static_cast<std::size_t>((k + 1) % 3)];
            const int fq = T_[static_cast<std::size_t>(f)][static_cast<std::size_t>((k + 2) % 3)];
            // With anticlockwise corners, right then left means the segment leaves a through this
            // triangle; the one behind a has them the other way round and is rejected.
            if (side(a, b, fp) < 0 && side(a, b, fq) > 0) {
                t = f;
                p = fp;
                q = fq;
                break;
            }
        }
        // Happens when a belongs to no triangle or the segment leaves the mesh at a.
        if (t < 0)
            return false;
        // Walk along the segment, collecting the edges it crosses (p right
        // of it, q left) until it reaches b or a vertex on it.
        crossing_.clear();
        for (std::size_t step = 0;; ++step) {
            // Crossing an edge already fixed by a segment fails here, before any flip for this
            // piece, so of two crossing segments the earlier one keeps its edges.
            if (step > T_.size() || constrained_.count(key(p, q)))
                return false;
            crossing_.push_back({p, q});
            const int k = cornerOf(t, p);
            const int o = N_[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)];
            if (o < 0)
                return false;
            // The neighbour holds the shared edge as q → p, so its third corner comes two after q.
            const int r = T_[static_cast<std::size_t>(o)][static_cast<std::size_t>((cornerOf(o, q) + 2) % 3)];
            t = o;
            if (r == b || onSegment(a, b, r)) {
                next = r;
                break;
            }
            // r replaces the end on its own side, so p → q is again an edge of t and still
            // straddles the segment.
            if (side(a, b, r) < 0)
                p = r;
            else
                q = r;
        }
        return flipAway(a, next);
    }

    // Flips the crossing edges until none crosses a → c.
    bool flipAway(int a, int c)
    {
        std::deque<std::pair<int, int>> queue(crossing_.begin(), crossing_.end());
        // Requeued edges could circulate without end; the cap grows with the square of the
        // crossings, for example 1664 steps for five.
        const std::size_t limit = 64 * queue.size() * queue.size() + 64;
        for (std::size_t step = 0; !queue.empty(); ++step) {
            if (step > limit)
                return false;
            // Copied, not referenced, because pop_front destroys the element.
            const auto [u, w] = queue.front();
            queue.pop_front();
            int t1 = -1, k1 = -1;
            // Reuses the buffer nextPiece filled, which it has finished reading by now.
            fan(u, around_);
            for (const int f : around_) {
                const int k = cornerOf(f, u);
                if (T_[static_cast<std::size_t>(f)][static_cast<std::size_t>((k + 1) % 3)] == w) {
                    t1 = f;
                    k1 = k;
                    break;
                }
            }
            if (t1 < 0)
                return false;
            const int t2 = N_[static_cast<std::size_t>(t1)][static_cast<std::size_t>(k1)];
            if (t2 < 0)
                return false;
            const int x = T_[static_cast<std::size_t>(t1)][static_cast<std::size_t>((k1 + 2) % 3)];
            const int y = T_[static_cast<std::size_t>(t2)][static_cast<std::size_t>((cornerOf(t2, u) + 1) % 3)];
            const dVertex &U = V_[static_cast<std::size_t>(u)], &W = V_[static_cast<std::size_t>(w)],
                          &X = V_[static_cast<std::size_t>(x)], &Y = V_[static_cast<std::size_t>(y)];
            // Only a strictly convex quadrilateral can take the other diagonal.
            if (!(orient(X, Y, U) * orient(X, Y, W) < 0)) {
                // Tried again later, since flipping other edges may make the shape convex. For u
                // (0,0), w (2,0), x (3,1), y (3,-1) the areas are -6 and -2, so u and w lie on the
                // same side of x-y and a flip would overlap triangles.
                queue.push_back({u, w});
                continue;
            }
            flip(t1, k1, t2, u, w, x, y);
            const int sx = side(a, c, x), sy = side(a, c, y);
            // The new diagonal may still cross a → c, and is then queued right end first like the
            // others. One that ends at a or c only touches the segment.
            if (x != a && x != c && y != a && y != c && sx * sy < 0)
                queue.push_back(sx < 0 ? std::pair{x, y} : std::pair{y, x});
        }
        return true;
    }

    // t1 = (u, w, x) and t2 = (w, u, y) become (u, y, x) and (y, w, x).
    void flip(int t1, int k1, int t2, int u, int w, int x, int y)
    {
        // All four outer neighbours must be read before either triangle is overwritten.
        const int k2 = cornerOf(t2, w);
        const int A = N_[static_cast<std::size_t>(t1)][static_cast<std::size_t>((k1 + 1) % 3)];  // w → x
        const int B = N_[static_cast<std::size_t>(t1)][static_cast<std::size_t>((k1 + 2) % 3)];  // x → u
        const int C = N_[static_cast<std::size_t>(t2)][static_cast<std::size_t>((k2 + 1) % 3)];  // u → y
        const int D = N_[static_cast<std::size_t>(t2)][static_cast<std::size_t>((k2 + 2) % 3)];  // y → w
        T_[static_cast<std::size_t>(t1)] = {u, y, x};
        N_[static_cast<std::size_t>(t1)] = {C, t2, B};
        T_[static_cast<std::size_t>(t2)] = {y, w, x};
        N_[static_cast<std::size_t>(t2)] = {D, A, t1};
        auto relink = [&](int o, int from, int to) {
            if (o < 0)
                return;
            for (int& n : N_[static_cast<std::size_t>(o)])
                if (n == from)
                    n = to;
        };
        // Only A and C change owner; the triangles behind B and D still border the same index.
        relink(A, t1, t2);
        relink(C, t2, t1);
        // u has left t2 and w has left t1, so an old entry could name a triangle that no longer
        // has the vertex, and fan would start from a wrong corner.
        atVertex_[static_cast<std::size_t>(u)] = t1;
        atVertex_[static_cast<std::size_t>(x)] = t1;
        atVertex_[static_cast<std::size_t>(w)] = t2;
        atVertex_[static_cast<std::size_t>(y)] = t2;
    }

    const std::vector<dVertex>& V_;
    std::vector<std::array<int, 3>>& T_;
    double tol_;
    // N_[t][k] is the triangle across the edge from corner k to corner k+1 of T_[t].
    std::vector<std::array<int, 3>> N_;
    // One triangle at each vertex, the starting point of fan; -1 for a vertex in no triangle.
    std::vector<int> atVertex_;
    std::unordered_set<std::uint64_t> constrained_;
    // Scratch buffers kept between calls to avoid reallocating; their contents last only until the
    // next fan or walk.
    std::vector<int> around_;
    std::vector<std::pair<int, int>> crossing_;
};

// Whether every segment already runs along edges, through the vertices that
// lie on it: the usual case, told from the triangles at each vertex without
// linking neighbours.
bool allPresent(const std::vector<dVertex>& V, const std::vector<std::array<int, 3>>& T,
                const std::vector<std::pair<int, int>>& segments, double tol)
{
    const std::size_t n = V.size();
    std::vector<int> start(n + 1, 0);
    for (const std::array<int, 3>& t : T)
        for (const int v : t)
            ++start[static_cast<std::size_t>(v) + 1];
    for (std::size_t v = 1; v <= n; ++v)
        start[v] += start[v - 1];
    // Triangles grouped by corner vertex, laid out like the edges in linkNeighbours. Neither
    // winding nor neighbours matter here, as all corners are examined.
    std::vector<int> at(static_cast<std::size_t>(start[n]));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t t = 0; t < T.size(); ++t)
        for (const int v : T[t])
            at[static_cast<std::size_t>(fill[static_cast<std::size_t>(v)]++)] = static_cast<int>(t);
    auto onSegment = [&](int a, int b, int c) {
        const dVertex &A = V[static_cast<std::size_t>(a)], &B = V[static_cast<std::size_t>(b)],
                      &C = V[static_cast<std::size_t>(c)];
        const double dx = B.x - A.x, dy = B.y - A.y, len2 = dx * dx + dy * dy;
        const double along = (C.x - A.x) * dx + (C.y - A.y) * dy;
        return std::abs(orient(A, B, C)) <= tol * std::sqrt(len2) && along > 0 && along < len2;
    };
    for (const auto& [a, b] : segments) {
        int cur = a;
        for (std::size_t step = 0; cur != b; ++step) {
            if (step > n)
                return false;
            int next = -1;
            for (int e = start[static_cast<std::size_t>(cur)]; e < start[static_cast<std::size_t>(cur) + 1] && next < 0;
                 ++e)
                for (const int c : T[static_cast<std::size_t>(at[static_cast<std::size_t>(e)])])
                    if (c != cur && (c == b || onSegment(cur, b, c))) {
                        next = c;
                        break;
                    }
            // One missing piece is enough to send the whole set to the full recovery.
            if (next < 0)
                return false;
            cur = next;
        }
    }
    return true;
}

}  // namespace

// Returns the number of segments that could not be made, 0 when all are edges. If nothing is
// missing the triangles are left untouched, winding included; otherwise they may be reordered and
// flipped in place, their number unchanged. Indices must be valid in V, and onTolerance is a
// distance in its units.
int recoverSegments(const std::vector<dVertex>& V, std::vector<std::array<int, 3>>& triangles,
                    const std::vector<std::pair<int, int>>& segments, double onTolerance)
{
    if (allPresent(V, triangles, segments, onTolerance))
        return 0;
    Recovery r(V, triangles, onTolerance);
    int failed = 0;
    // A segment with equal ends needs no edge and is not a failure. After a failed one the rest
    // are still tried, so their order decides which of two conflicting segments survives.
    for (const auto& [a, b] : segments)
        if (a != b && !r.insert(a, b))
            ++failed;
    return failed;
}

}  // namespace velt
