#pragma once
// "Check Section": what cannot be right in a section before it is meshed —
// bars outside the concrete, overlapping each other or a steel shape, steel
// shapes sticking out of the concrete or overlapping each other, outlines
// that cross themselves. The mesh would go through with any of them and the
// analysis would count material twice or where there is none.

#include <optional>
#include <string>
#include <vector>

#include "model/section_model.h"

namespace velt {

// Where a polygon crosses itself (two edges cross, or one passes through the
// other's end) or runs twice over the same stretch in the same direction (an
// outline traced twice). Edges are numbered from 1, edge i running from
// vertex i to the next. A keyhole, which reaches a hole through a slit of
// zero width walked in and out again, is neither. The crossing found first in
// edge order; edges are compared through a grid of cells, so that a polygon
// of many edges costs about as much as its edges.
struct SelfCrossing {
    int first = 0, second = 0;
    double x = 0, y = 0;  // where, model coordinates
    bool doubled = false;  // runs twice over the stretch from (x, y)
};
std::optional<SelfCrossing> findSelfCrossing(const TPOLYSHAPE& poly);

// The sentence that says so: "<what> crosses itself at (x, y) (edges i and
// j)." or "<what> runs twice over the same line from (x, y) (edges i and
// j)."
std::string selfCrossingText(const std::string& what, const SelfCrossing& c);

// One sentence per problem, outline first, then steel shapes, then bars;
// empty when nothing was found. Shapes and bars are numbered from 1 as
// everywhere in the program. When there are more than `limit` problems,
// the first `limit` are listed and one more line says how many were left out.
std::vector<std::string> checkSection(const SectionModel& model, int limit = 50);

// Steel shapes too thin or too small for the mesh size h (mm): fewer than two
// fibers across a shape's thickness (taken as 2·area / perimeter, a plate's
// own thickness for a thin-walled shape) make its bending count wrongly;
// with the fibers each shape received (`fibers`, 1-based, after a mesh),
// fewer than MIN_SHAPE_FIBERS of them too. One sentence per shape, saying
// what mesh size would do.
inline constexpr int MIN_SHAPE_FIBERS = 20;
std::vector<std::string> coarseMeshWarnings(const SectionModel& model, double h,
                                            const std::vector<int>* fibers = nullptr);

// The part of it about steel shapes: sticking out of the concrete, covering
// it, overlapping each other.
std::vector<std::string> checkSteelShapes(const SectionModel& model, int limit = 50);

}  // namespace velt
