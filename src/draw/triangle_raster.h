#pragma once
// Filled triangles, one-pixel lines and small discs written straight into the
// pixels of an opaque image. The section view draws its tens of thousands of
// fibers this way: a painter call per triangle costs more than the few pixels
// each one covers once the mesh is fine.
//
// Coordinates are whole pixels (a point names the pixel it lies on), kept as
// doubles so that a deep zoom cannot overflow. Filling includes the pixels on
// a triangle's edges, so neighbouring triangles leave no gap; everything is
// clipped to the image.

#include <QColor>
#include <QImage>
#include <QPointF>

namespace velt {

class TriangleRaster {
public:
    // Draws into `image`, which must be QImage::Format_RGB32.
    explicit TriangleRaster(QImage& image);

    void fillTriangle(const QPointF& a, const QPointF& b, const QPointF& c, QRgb colour);
    // The line from a to b, both ends included.
    void line(const QPointF& a, const QPointF& b, QRgb colour);
    // The pixels within `radius` (whole pixels) of c.
    void disc(const QPointF& c, int radius, QRgb colour);

private:
    // A triangle wholly inside the image, corners on whole pixels, sorted
    // top to bottom.
    void fillWhole(const QPointF& a, const QPointF& b, const QPointF& c, QRgb colour);
    // Bresenham's steps from (x, y) to (xe, ye), both included; `check`
    // skips the pixels outside the image.
    void step(int x, int y, int xe, int ye, QRgb colour, bool check);
    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }

    uchar* bits_;
    qsizetype stride_;
    int w_, h_;
};

}  // namespace velt
