#pragma once
// Point, segment and point-in-polygon tests on plain coordinates. The tests
// are exact in the sense that they use no tolerance: a point is on an edge
// only when the cross product is exactly zero.

#include <vector>

namespace velt {

struct TGPointF {
    double x = 0;
    double y = 0;
};

struct TGSegment {
    TGPointF P1;
    TGPointF P2;
};

// Results of PointInPolygon.
enum PointLocation : int { PIP_INSIDE = 0, PIP_ON_EDGE = 1, PIP_OUTSIDE = 2 };

double CrossProduct(const TGPointF& A, const TGPointF& B, const TGPointF& O);
bool PointOnSegment(const TGSegment& S, const TGPointF& P);
bool SegmentsIntersect(const TGSegment& A, const TGSegment& B);  // touching counts
bool SegmentsCross(const TGSegment& A, const TGSegment& B);  // proper crossing only

// 0 strictly inside, 1 on an edge, 2 outside (crossing count along a ray to
// +x). A polygon of no points yields 2.
int PointInPolygon(const TGPointF* polygon, int n, const TGPointF& P);

// PointInPolygon for many queries against one polygon: the edges are sorted
// into horizontal bands, and a query visits only the edges whose y-range holds
// the point. Only such edges can change the result, so the answers are those
// of PointInPolygon exactly.
class PolygonIndex {
public:
    explicit PolygonIndex(std::vector<TGPointF> polygon);
    int locate(const TGPointF& P) const { return locate(P, nullptr); }
    // The same, and for a point not on an edge the winding number: how often
    // the boundary goes round the point anticlockwise (negative: clockwise).
    // Its parity is the answer of `locate`.
    int locate(const TGPointF& P, int* winding) const;

private:
    std::vector<TGPointF> poly_;
    double y0_ = 0;
    double bandHeight_ = 1;
    int bands_ = 0;
    std::vector<int> bandStart_;  // edges of band b: edges_[bandStart_[b] … bandStart_[b+1])
    std::vector<int> edges_;
};

}  // namespace velt
