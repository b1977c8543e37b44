#pragma once
// A section from an ASCII DXF drawing. The file is read as a stream of
// group-code / value pairs, never held whole; only the ENTITIES section holds
// geometry of the section (blocks and their definitions do not). What is
// taken:
//   - the last polyline (LWPOLYLINE, or POLYLINE with VERTEX … SEQEND) or
//     circle on layer "POLY" becomes the concrete outline;
//   - every polyline or circle on layer "STEEL" becomes a steel shape, in
//     file order;
//   - every circle on any other layer becomes a bar of twice its radius; a
//     circle whose centre repeats an earlier one is dropped.
// Layer names are compared without regard to case and without the blanks
// around them, as CAD programs compare them; entity types exactly. Vertices
// are taken as drawn (a last vertex that repeats the first stays, as in a
// polyline from the CAD import); the closing edge is implied, whether or not
// the polyline is flagged closed. A bulged segment (an arc) becomes chords,
// and a circle on POLY or STEEL a polygon with points as the builders place
// them on a round section (see chordsOfArc). Lengths are converted to mm
// from the unit the header's $INSUNITS names; a drawing without one is read
// as mm. Everything else in the drawing (lines, texts, arcs, splines, block
// references, polylines on other layers) is skipped and counted. The file
// must end with EOF: a drawing cut short is refused.

#include <istream>
#include <string>
#include <vector>

#include "model/section_model.h"

namespace velt {

// A chord of an arc lies at most this share of the mesh size from the arc
// (the sagitta), and spans at most CHORD_MAX_DEGREES of it, so that a full
// circle has at least the 24 points of the builders' round sections.
inline constexpr double CHORD_SAGITTA_SHARE = 0.01;
inline constexpr double CHORD_MAX_DEGREES = 15;
// More chords than this for one arc or circle means a mesh size far too
// small for the drawing (or a damaged bulge); it is refused.
inline constexpr int MAX_ARC_CHORDS = 100000;
// Nor may the arcs of one drawing add more points than this.
inline constexpr std::size_t MAX_DRAWING_CHORDS = 1000000;

// The points that replace the arc from `from` to `to` whose bulge (tangent of
// a quarter of its angle, positive anticlockwise) is `bulge`: the inner
// points of its chords, `from` and `to` excluded, so that chords of at most
// CHORD_MAX_DEGREES lie within CHORD_SAGITTA_SHARE · meshSize of the arc.
// Computed relative to `from`, so a drawing far from its origin loses no
// digits. Empty for a bulge of 0 or a segment without length. Throws
// FileError when the arc needs more than MAX_ARC_CHORDS chords.
std::vector<TPOS> chordsOfArc(TPOS from, TPOS to, double bulge, double meshSize);

// The number of points of a circle of radius r: at least 24, a multiple of
// 4 (so that the points at 0°, 90°, 180° and 270° are among them), and as
// many as the chord rule above needs. Throws FileError beyond MAX_ARC_CHORDS.
int circlePoints(double r, double meshSize);

// A drawing unit ($INSUNITS) as a length in mm; nullptr for a code that
// names no length a section is drawn in.
struct DxfUnit {
    int code = 0;
    const char* name = "";  // "millimetres", "metres", …
    double mm = 1;  // mm per drawing unit
};
const DxfUnit* dxfUnit(int code);

// What an import found, converted and left out.
struct DxfImportReport {
    int outlinePoints = 0;  // 0: the drawing has no outline
    int steelShapes = 0;
    int bars = 0;  // after repeated centres were dropped
    int repeatedBars = 0;  // circles dropped because their centre repeats an earlier one
    int earlierOutlines = 0;  // "POLY" polylines or circles that a later one replaced
    bool unitGiven = false;  // the header names a unit ($INSUNITS other than 0)
    DxfUnit unit;  // millimetres when none is given
    int arcs = 0;  // bulged segments of the outline and steel shapes made into chords
    int arcChords = 0;  // the chords they became
    int roundShapes = 0;  // circles on POLY or STEEL made into polygons (outline and steel)
    int roundOutlinePoints = 0;  // points of the outline when it is such a circle, else 0
    double meshSize = 0;  // mesh size (mm) the chords were made for
    struct Diameter {
        double mm = 0;
        int count = 0;
    };
    std::vector<Diameter> barDiameters;  // largest first, after repeated centres were dropped
    struct Skipped {
        std::string kind;  // an entity type ("LINE") or a description
        int count = 0;
    };
    std::vector<Skipped> skipped;  // in order of first appearance
    struct Layer {
        std::string name;  // as the first polyline on it writes it
        int polylines = 0;
    };
    std::vector<Layer> otherPolylineLayers;  // layers other than POLY and STEEL that hold polylines
};

// The section a drawing describes, in mm, before it goes into a model. Bars
// keep the 0-based lines of their entity in RS and RE; repeated centres are
// still there. Each shape keeps the 1-based line and the description of the
// entity it came from, for messages.
struct DxfDrawing {
    TPOLYSHAPE outline;
    std::vector<TPOLYSHAPE> steel;
    std::vector<TBAR> bars;
    struct Source {
        long long line = 0;
        std::string what;  // "LWPOLYLINE on layer POLY"
    };
    Source outlineSource;
    std::vector<Source> steelSources;
    DxfImportReport report;
};

// Reads the drawing from the file's bytes, making arcs into chords for a
// mesh of `meshSize` mm. Throws FileError naming the 1-based line and the
// reason for a malformed file: a group code that is not an integer, a value
// that is not a number, a polyline without its end, a file that ends before
// EOF; a binary DXF or any other binary file; a unit no section is drawn in;
// an allocation that fails (naming what was being read). The messages start
// with the line; only those about the bytes as a whole (binary, unreadable)
// start with `name`.
DxfDrawing readDxfDrawing(std::istream& bytes, const std::string& name, double meshSize);

// The Import DXF command without its dialog: the drawing replaces the
// section's outline, steel shapes and bars (materials, load combinations and
// settings stay; the mesh and the selection go), then the derived polygon
// values are recomputed and the view fitted to W × H pixels. Arcs become
// chords for the model's MESH_SIZE. All or nothing: when the file cannot be
// read or is malformed, or the section would not be one the section file
// can hold (see installDxfDrawing), a FileError names the path (and the
// line) and the model is unchanged.
DxfImportReport importDxfFile(SectionModel& model, const std::string& path);

// The same for a drawing already read; errors name `path`. Refused, naming
// the entity's line: a shape or bar that the section file's reader would
// refuse once its values are kept to the file's five decimals (no area, a
// diameter of 0 or too large), or that those decimals would change by more
// than 0.01 % (a drawing far too small, or in another unit than it says);
// an outline without area that crosses itself is said to cross itself.
// Refused as a whole: a drawing with no outline and no steel shape (bars
// alone are no section), and a drawing without outline whose polylines lie
// on other layers (the message names them).
DxfImportReport installDxfDrawing(SectionModel& model, DxfDrawing d, const std::string& path);

// The report as sentences for the user: the unit, what was read (with the
// bar diameters), what became chords, what was dropped and skipped.
std::vector<std::string> describeDxfImport(const DxfImportReport& report);

}  // namespace velt
