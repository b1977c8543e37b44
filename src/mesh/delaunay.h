#pragma once
// Delaunay triangulation of a planar point set by incremental insertion into a
// super-triangle (Bowyer-Watson), the points swept in ascending x.
//
// A triangle is replaced when the new point lies in or on its circumcircle,
// with the circle computed as the classic slope construction does; a point
// within rounding of the circle counts as on it, and the order of insertion
// does not hang on rounding either, so that cocircular points (every cell of
// a regular grid) give the same triangles wherever the points lie and
// whatever their scale. The triangles to replace are found by walking to the
// point and growing the cavity over neighbours instead of testing every
// triangle for every point, which keeps the insertion close to linear in the
// number of points.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace velt {

struct dVertex {
    double x = 0;
    double y = 0;
};

struct dTriangle {
    int vv0 = 0, vv1 = 0, vv2 = 0;  // corners, indices into the vertex table
    int PreCalc = 0;  // 1 when xc, yc, r hold the circumcircle
    double xc = 0, yc = 0;
    double r = 0;
};

class TDelaunay {
public:
    // Vertex slots 1 … tPoints-1 hold the points (slot 0 unused); Mesh() adds
    // the three super-triangle corners after them and sorts the points by x.
    std::vector<dVertex> Vertex = std::vector<dVertex>(1);
    // Triangles 1 … HowMany after Mesh() (slot 0 unused).
    std::vector<dTriangle> Triangle = std::vector<dTriangle>(1);
    int HowMany = 0;
    int tPoints = 1;
    // Where the points are taken from: messages quote a point as this plus
    // its coordinates.
    dVertex origin;

    // Appends the point unless one within 1e-6 in both x and y is stored.
    void AddPoint(double x, double y);

    // Writes the points to slots 1 … n directly, without the duplicate check.
    void setPoints(const std::vector<dVertex>& points);

    // The same with point i (0 … n-1) given by at(i); the table is sized
    // once, with room for the super-triangle's corners.
    template <class At>
    void setPoints(std::size_t n, At at)
    {
        Vertex.clear();
        Vertex.reserve(n + 4);
        Vertex.emplace_back();
        for (std::size_t i = 0; i < n; ++i)
            Vertex.push_back(at(i));
        tPoints = static_cast<int>(n) + 1;
    }

    // Sorts the points by x and triangulates them; with fewer than three
    // points HowMany keeps its value.
    void Mesh();

    // Mesh() without the circles: the corners of triangles 1 … HowMany as
    // list items 0 … HowMany-1; Triangle is left as it was. With fewer than
    // three points the list is empty and HowMany keeps its value.
    std::vector<std::array<int, 3>> MeshCorners();

    // In-place sort of A[Low … High] by x, the order of insertion. Points
    // whose x differ by less than the level tolerance of the circle test
    // (circleToleranceFor the extent of the range) share a column and are
    // ordered by y, then as given: coordinates that are equal in the drawing
    // but rounded differently (an edge's nodes computed from either end, a
    // section in other units) are then inserted in the same order, and the
    // points of a grid cell decide its diagonal alike.
    static void QuickSort(std::vector<dVertex>& A, int Low, int High);

    // Messages of degenerate circumcircle tests ("INCIRCUM - F - Points are
    // coincident !!"), each distinct one once.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    int BuildTriangulation(int n);
    std::vector<std::string> warnings_;
};

// Tolerances of the circle test. `flat`: corners closer than this in y are
// taken as level by the slope construction (and points closer in x share a
// column of the insertion order). `band`: a point whose squared
// distance from the centre exceeds the squared radius by no more than this
// counts as on the circle, so that points that are cocircular but for the
// rounding of their coordinates (every cell of a regular grid) are decided
// alike wherever the section lies and whatever its size. The triangulator
// takes both as fractions of the extent of its points; the defaults are those
// of a test in plain coordinates.
struct CircleTolerance {
    double flat = 1e-6;
    double band = 0;
};

// The circumcircle test of the incremental insertion: whether (xp, yp) lies in
// or on the circle through the three corners. A circle already stored in `t`
// (PreCalc = 1) is used with r·r as its squared radius; otherwise the circle is
// computed, stored, and compared with its freshly summed squared radius.
// Corners of (nearly) equal y have no circle: the test is false, `t` stays
// uncomputed and `degenerate` (when given) is set.
bool InsideCircumcircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                        dTriangle& t, bool* degenerate = nullptr, const CircleTolerance& tol = {});

// Computes and stores the circle of `t` from its corners; false when the
// corners have (nearly) equal y. Returns the summed squared radius in rsqr.
bool computeCircumcircle(double x1, double y1, double x2, double y2, double x3, double y3, dTriangle& t, double& rsqr,
                         double flat = 1e-6);

// The tolerances the triangulator uses for points spread over `extent` (the
// larger side of their box).
CircleTolerance circleToleranceFor(double extent);

}  // namespace velt
