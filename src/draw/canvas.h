#pragma once
// What every picture function is given besides its data, and the few canvas
// operations the pictures are described in: rectangles and circles by their
// corner coordinates (right and bottom edge excluded), text placed by its
// top-left corner, text turned by an angle.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "view/view_transform.h"

class QPainter;

namespace velt {

// Where a picture goes. The rectangle's top-left corner is the offset of the
// drawing (ox, oy) and its size the picture's W × H, in the painter's logical
// coordinates; k is the size unit of margins, gaps and marks: 1 on screen,
// 7 on a page printed at 1200 dpi. Nothing is drawn outside the rectangle.
//
// A picture in the section's millimetres (the section view) also needs
// pxPerMm and `world`, the transform from reference-relative mm to the
// painter's coordinates.
struct PaintContext {
    QRect rect;
    int k = 1;
    double pxPerMm = 0;
    WorldToDevice world;
};

// Which load combinations a curve plot marks ("Image Setting").
struct LoadMarkers {
    bool critical = false;  // "Critical Load Comb": the critical one, blue
    bool all = false;  // "All Load Comb": every combination, grey
};

namespace canvas {

inline const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGrey(128, 128, 128), kRed(255, 0, 0), kBlue(0, 0, 255),
    kCream(255, 251, 240), kCyan(0, 255, 255);

// Font "Courier New" (a fixed-pitch substitute where it is missing) at
// `points`.
QFont fixedFont(int points);
void setFixedFont(QPainter& p, int points);

// A solid or dotted pen of `width` (logical pixels).
void setPen(QPainter& p, const QColor& c, int width = 1, bool dotted = false);

// Begins a picture: saves the painter, clips to the context's rectangle and
// makes whole-pixel coordinates address pixel centres, so that a line at x
// covers pixel x (the device pixels of logical pixel x on a high-DPI device)
// and a slanted line starts on the pixel of its first point. Every picture
// function starts with this and ends with the painter's restore().
void beginPicture(QPainter& p, const QRect& rect);

// Lines between points: joined one after another, or in pairs. As every line
// here, a line leaves out its last pixel.
void lines(QPainter& p, const QPoint* points, int count, bool joined);

// The rectangle (l, t)–(r, b), border in the pen, filled with the brush.
void rectangle(QPainter& p, int l, int t, int r, int b);
// The ellipse in the box (l, t)–(r, b).
void ellipse(QPainter& p, int l, int t, int r, int b);

int textWidth(const QPainter& p, const QString& s);
int textHeight(const QPainter& p);
// Text with its top-left corner at (x, y); `opaque` writes it on a white box.
void textOut(QPainter& p, int x, int y, const QString& s, bool opaque);

// Text turned by `angle` degrees counter-clockwise about its top-left corner
// (x, y), in the current font's family at `points`, fixed pitch, without a
// box; the font is restored afterwards. At 90° it reads upwards from (x, y).
void DRAW_ROTATED_TEXT(QPainter& p, const QString& s, int x, int y, double angle, int points);

// Lines of a note, left-aligned from (x, y) downwards, each on a white box.
void noteLines(QPainter& p, int x, int y, const std::vector<std::string>& lines);

}  // namespace canvas

}  // namespace velt
