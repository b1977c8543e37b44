#pragma once
// Delaunay triangulation of a planar point set by incremental insertion into a
// super-triangle (Bowyer-Watson), the points swept in ascending x.
//
// A triangle is replaced when the new point lies in or on its circumcircle,
// with the circle computed as the classic slope construction does, so results
// on cocircular points (every cell of a regular grid) are reproducible. The
// triangles to replace are found by walking to the point and growing the
// cavity over neighbours instead of testing every triangle for every point,
// which keeps the insertion close to linear in the number of points.

#include <string>
#include <vector>

namespace velt {

struct dVertex {
    double x = 0;
    double y = 0;
};

struct dTriangle {
    int vv0 = 0, vv1 = 0, vv2 = 0;  // corners, indices into the vertex table
    int PreCalc = 0;                // 1 when xc, yc, r hold the circumcircle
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

    // Appends the point unless one within 1e-6 in both x and y is stored.
    void AddPoint(double x, double y);

    // Writes the points to slots 1 … n directly, without the duplicate check.
    void setPoints(const std::vector<dVertex>& points);

    // Sorts the points by x and triangulates them; with fewer than three
    // points HowMany keeps its value.
    void Mesh();

    // In-place sort of A[Low … High] by x (Hoare partitioning, middle pivot).
    // Inputs on which the middle pivot splits badly, such as nodes that run
    // out along a long edge and back along the next, would take quadratic
    // time: a range still unsorted after about four times the partition
    // rounds a good split needs is finished by a stable sort instead. Other
    // inputs are ordered exactly as the plain partitioning orders them.
    static void QuickSort(std::vector<dVertex>& A, int Low, int High);

    // Messages of degenerate circumcircle tests ("INCIRCUM - F - Points are
    // coincident !!"), each distinct one once.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    int BuildTriangulation(int n);
    std::vector<std::string> warnings_;
};

// The circumcircle test of the incremental insertion: whether (xp, yp) lies in
// or on the circle through the three corners. A circle already stored in `t`
// (PreCalc = 1) is used with r·r as its squared radius; otherwise the circle is
// computed, stored, and compared with its freshly summed squared radius.
// Corners of (nearly) equal y have no circle: the test is false, `t` stays
// uncomputed and `degenerate` (when given) is set.
bool InsideCircumcircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                        dTriangle& t, bool* degenerate = nullptr);

// Computes and stores the circle of `t` from its corners; false when the
// corners have (nearly) equal y. Returns the summed squared radius in rsqr.
bool computeCircumcircle(double x1, double y1, double x2, double y2, double x3, double y3, dTriangle& t,
                         double& rsqr);

}  // namespace velt
