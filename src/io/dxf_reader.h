#pragma once
// A section from an ASCII DXF drawing. The file is read as group-code / value
// pairs; only the ENTITIES section holds geometry of the section (blocks and
// their definitions do not). What is taken:
//   - the last polyline (LWPOLYLINE, or POLYLINE with VERTEX … SEQEND) on
//     layer "POLY" becomes the concrete outline;
//   - every polyline on layer "STEEL" becomes a steel shape, in file order;
//   - every circle, on any layer, becomes a bar of twice its radius; a circle
//     whose centre repeats an earlier one is dropped.
// Layer names are compared with blanks around them removed, case counting;
// entity types exactly. Vertices are taken as drawn (a last vertex that
// repeats the first stays, as in a polyline from the CAD import); the closing
// edge is implied, whether or not the polyline is flagged closed. Everything
// else in the drawing (lines, texts, arcs, splines, block references,
// polylines with arcs or on other layers) is skipped and counted. Coordinates
// are taken as mm. The file must end with EOF: a drawing cut short is refused.

#include <string>
#include <vector>

#include "model/section_model.h"

namespace velt {

// What an import found and left out.
struct DxfImportReport {
    int outlinePoints = 0;    // 0: the drawing has no outline
    int steelShapes = 0;
    int bars = 0;             // after repeated centres were dropped
    int repeatedBars = 0;     // circles dropped because their centre repeats an earlier one
    int earlierOutlines = 0;  // "POLY" polylines that a later one replaced
    struct Skipped {
        std::string kind;     // an entity type ("LINE") or a description
        int count = 0;
    };
    std::vector<Skipped> skipped;  // in order of first appearance
};

// The section a drawing describes, before it goes into a model. Bars keep
// the 0-based lines of their entity in RS and RE; repeated centres are still
// there.
struct DxfDrawing {
    TPOLYSHAPE outline;
    std::vector<TPOLYSHAPE> steel;
    std::vector<TBAR> bars;
    DxfImportReport report;
};

// Reads the drawing from the file's lines. Throws FileError naming the
// 1-based line and the reason for a malformed file: a group code that is not
// an integer, a value that is not a number, a polyline without its end, a
// file that ends before EOF.
DxfDrawing readDxfDrawing(const std::vector<std::string>& lines);

// The file's lines; a binary DXF or any other binary file is refused with a
// FileError naming the path.
std::vector<std::string> readDxfLines(const std::string& path);

// The Import DXF command without its dialog: the drawing replaces the
// section's outline, steel shapes and bars (materials, load combinations and
// settings stay; the mesh and the selection go), then the derived polygon
// values are recomputed and the view fitted to W × H pixels. All or nothing:
// when the file cannot be read, is malformed, describes a polygon without
// area, or holds no outline, no steel shape and no circle, a FileError names
// the path (and the line) and the model is unchanged.
DxfImportReport importDxfFile(SectionModel& model, const std::string& path, int W, int H);
// The same for a drawing already read; errors name `path`.
DxfImportReport installDxfDrawing(SectionModel& model, DxfDrawing d, const std::string& path, int W, int H);

// The report as sentences for the user: what was read, what was dropped and
// skipped.
std::vector<std::string> describeDxfImport(const DxfImportReport& report);

}  // namespace velt
