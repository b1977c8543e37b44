/*
 * Decides where a point lies relative to a polygon by counting the edges that a ray from the point
 * towards +x crosses. Everything rests on the sign of CrossProduct: PointOnSegment and the two
 * segment tests use it, and edgeCrossings combines them into one edge's share of the count.
 * PointInPolygon adds that share over every edge, while PolygonIndex sorts the edges into
 * horizontal bands once and adds it only over the band holding the point.
 */
#include "geometry/polygon_predicates.h"

#include <algorithm>
#include <cmath>

namespace velt {

double CrossProduct(const TGPointF& A, const TGPointF& B, const TGPointF& O)
{
    // Positive when B lies anticlockwise of A as seen from O: A = (1, 0), B = (0, 1), O = (0, 0)
    // gives 1. Zero means the three are collinear.
    return (A.x - O.x) * (B.y - O.y) - (B.x - O.x) * (A.y - O.y);
}

bool PointOnSegment(const TGSegment& S, const TGPointF& P)
{
    return CrossProduct(S.P2, P, S.P1) == 0 && (P.x - S.P1.x) * (P.x - S.P2.x) <= 0 &&
           (P.y - S.P1.y) * (P.y - S.P2.y) <= 0;
}

bool SegmentsIntersect(const TGSegment& A, const TGSegment& B)
{
    // The bounding boxes must meet first, because for collinear segments every cross product is 0
    // and the last two tests would pass even when they lie apart. The two factors of each product
    // take the shared end in opposite order, so a product >= 0 means the ends lie on opposite
    // sides or on the line.
    return std::max(A.P1.x, A.P2.x) >= std::min(B.P1.x, B.P2.x) &&
           std::max(B.P1.x, B.P2.x) >= std::min(A.P1.x, A.P2.x) &&
           std::max(A.P1.y, A.P2.y) >= std::min(B.P1.y, B.P2.y) &&
           std::max(B.P1.y, B.P2.y) >= std::min(A.P1.y, A.P2.y) &&
           CrossProduct(B.P1, A.P2, A.P1) * CrossProduct(A.P2, B.P2, A.P1) >= 0 &&
           CrossProduct(A.P1, B.P2, B.P1) * CrossProduct(B.P2, A.P2, B.P1) >= 0;
}

bool SegmentsCross(const TGSegment& A, const TGSegment& B)
{
    return SegmentsIntersect(A, B) && !PointOnSegment(A, B.P1) && !PointOnSegment(A, B.P2) &&
           !PointOnSegment(B, A.P2) && !PointOnSegment(B, A.P1);
}

namespace {

// Contribution of one edge to the crossing count; returns -1 when P lies on it.
// `direction` receives +1 for a crossing of an upward edge, -1 for a downward
// one.
int edgeCrossings(const TGSegment& ray, const TGSegment& E, const TGPointF& P, int* direction = nullptr)
{
    if (PointOnSegment(E, P))
        return -1;
    int count = 0;
    int sign = 0;
    if (SegmentsCross(ray, E)) {
        ++count;
        sign = E.P2.y > E.P1.y ? 1 : -1;
    }
    // A ray through a vertex is not a proper crossing, so the edge counts here only if its other
    // end is above P. A vertex the boundary passes upwards through counts once, a low corner
    // twice, a peak not at all, and an edge lying along the ray nothing.
    const bool first = PointOnSegment(ray, E.P1);
    const bool second = PointOnSegment(ray, E.P2);
    if (first != second) {
        const TGPointF& other = first ? E.P2 : E.P1;
        if (other.y > P.y) {
            ++count;
            sign = first ? 1 : -1;
        }
    }
    if (direction)
        *direction = sign;
    return count;
}

}  // namespace

int PointInPolygon(const TGPointF* polygon, int n, const TGPointF& P)
{
    const TGSegment ray{P, TGPointF{1e200, P.y}};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const TGSegment E{polygon[i], polygon[(i + 1) % n]};
        const int c = edgeCrossings(ray, E, P);
        if (c < 0)
            return PIP_ON_EDGE;
        count += c;
    }
    return (count % 2 == 1) ? PIP_INSIDE : PIP_OUTSIDE;
}

PolygonIndex::PolygonIndex(std::vector<TGPointF> polygon) : poly_(std::move(polygon))
{
    const int n = static_cast<int>(poly_.size());
    if (n == 0)
        return;
    double ymin = poly_[0].y, ymax = poly_[0].y;
    for (const TGPointF& p : poly_) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    y0_ = ymin;
    bands_ = std::clamp(n, 1, 4096);
    bandHeight_ = (ymax - ymin) / bands_;
    if (!(bandHeight_ > 0) || !std::isfinite(bandHeight_)) {
        bands_ = 1;
        bandHeight_ = 1;
    }
    // Clamping puts the top edge into the last band: for y from 0 to 16 in 8 bands, y = 16 gives 8
    // and becomes 7.
    auto bandOf = [this](double y) {
        const double b = std::floor((y - y0_) / bandHeight_);
        return static_cast<int>(std::clamp(b, 0.0, static_cast<double>(bands_ - 1)));
    };
    std::vector<int> counts(static_cast<std::size_t>(bands_) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const TGPointF& a = poly_[static_cast<std::size_t>(i)];
        const TGPointF& b = poly_[static_cast<std::size_t>((i + 1) % n)];
        for (int band = bandOf(std::min(a.y, b.y)); band <= bandOf(std::max(a.y, b.y)); ++band)
            ++counts[static_cast<std::size_t>(band) + 1];
    }
    // Running sums turn the counts into start positions: 2, 0, 3 edges give 0, 2, 2, 5.
    bandStart_.assign(static_cast<std::size_t>(bands_) + 1, 0);
    for (int b = 0; b < bands_; ++b)
        bandStart_[static_cast<std::size_t>(b) + 1] =
            bandStart_[static_cast<std::size_t>(b)] + counts[static_cast<std::size_t>(b) + 1];
    edges_.assign(static_cast<std::size_t>(bandStart_.back()), 0);
    std::vector<int> fill(bandStart_.begin(), bandStart_.end() - 1);
    for (int i = 0; i < n; ++i) {
        const TGPointF& a = poly_[static_cast<std::size_t>(i)];
        const TGPointF& b = poly_[static_cast<std::size_t>((i + 1) % n)];
        // The band range must match the counting loop above, or the write positions would run into
        // the next band.
        for (int band = bandOf(std::min(a.y, b.y)); band <= bandOf(std::max(a.y, b.y)); ++band)
            edges_[static_cast<std::size_t>(fill[static_cast<std::size_t>(band)]++)] = i;
    }
}

int PolygonIndex::locate(const TGPointF& P, int* winding) const
{
    if (winding)
        *winding = 0;
    const int n = static_cast<int>(poly_.size());
    if (n == 0)
        return PIP_OUTSIDE;
    // Edges whose y-range does not hold P.y can neither carry P nor be met by
    // the ray; a point outside the polygon's y-range therefore counts nothing.
    if (!(P.y >= y0_))
        return PIP_OUTSIDE;
    // This must stay the same formula as bandOf in the constructor. A point above the polygon
    // lands in the last band, where no edge counts.
    const double b = std::floor((P.y - y0_) / bandHeight_);
    const int band = static_cast<int>(std::clamp(b, 0.0, static_cast<double>(bands_ - 1)));
    const TGSegment ray{P, TGPointF{1e200, P.y}};
    int count = 0;
    for (int k = bandStart_[static_cast<std::size_t>(band)]; k < bandStart_[static_cast<std::size_t>(band) + 1]; ++k) {
        const int i = edges_[static_cast<std::size_t>(k)];
        const TGSegment E{poly_[static_cast<std::size_t>(i)], poly_[static_cast<std::size_t>((i + 1) % n)]};
        int direction = 0;
        const int c = edgeCrossings(ray, E, P, &direction);
        if (c < 0)
            return PIP_ON_EDGE;
        count += c;
        if (winding)
            *winding += c * direction;
    }
    return (count % 2 == 1) ? PIP_INSIDE : PIP_OUTSIDE;
}

}  // namespace velt
