#pragma once
// Rebar editing: adding, deleting and de-duplicating bars, and the operations
// on the selected bars (align, assign a diameter, move, replicate, fill in
// between two bars). Every operation on the selection empties it when it has
// acted, so the next operation needs a new selection. None of them touches the
// outline, the mesh or the derived polygon values: the fibers describe the old
// bars until the section is meshed again.

#include <optional>

#include "model/section_model.h"

namespace velt {

// Appends a bar.
void ADD_SINGLE_REBAR(SectionModel& model, double PX, double PY, double DB);

// Deletes the first bar at exactly (PX, PY) by moving the last bar into its
// slot. Returns the deleted bar, or nothing when no bar is there.
std::optional<TBAR> DELETE_SINGLE_BAR(SectionModel& model, double PX, double PY);

// Deletes every selected bar. Bars are found by their remembered positions, so
// the renumbering of each deletion does not matter.
void DELETE_REBARS(SectionModel& model);

// Keeps only the first bar at each exact position, in order, with its own
// diameter.
void REMOVE_REP_REBAR(SectionModel& model);

// The selected bars take the Y (along X) or the X (along Y) of the first
// selected bar. Nothing happens without a selection.
void alignRebarsAlongX(SectionModel& model);
void alignRebarsAlongY(SectionModel& model);

// Spaces three or more selected bars equally on the segment from the first to
// the last selected bar. The inner bars are re-created at the end of BARS,
// each keeping the diameter it had. Fewer than three selected bars: nothing
// happens and the selection stays.
void alignRebarsAlongDir(SectionModel& model);

// Sets the diameter of every selected bar; it becomes the diameter of the
// next bar placed by clicking (LAST_DB). Throws VeltError for a diameter that
// is not greater than 0 (the model is unchanged).
void assignRebarDiameter(SectionModel& model, double DB);

// Moves every selected bar by (dx, dy), or sets its X or its Y (drawing
// coordinates, as the section file has them); the bars stay selected. Return
// false, changing nothing, when nothing is selected.
bool moveRebars(SectionModel& model, double dx, double dy);
bool moveRebarsToX(SectionModel& model, double x);
bool moveRebarsToY(SectionModel& model, double y);

// Adds a copy of every selected bar displaced by (dx, dy); the originals stay.
void replicateRebars(SectionModel& model, double dx, double dy);

// How "Move / Place" takes its two values.
enum class PlaceMode {
    Absolute,  // the coordinate itself, mm
    Offset,  // a displacement, mm
};

// Sets (Absolute) or displaces (Offset) the X and the Y of every selected bar
// in one go; a coordinate without a value stays as it is. Unlike the other
// operations it keeps the selection, so that the same bars can be placed
// again. Returns false, changing nothing, when nothing is selected.
bool placeRebars(SectionModel& model, PlaceMode mode, std::optional<double> x, std::optional<double> y);

// The grid line nearest to v (mm) of a grid of `step` mm through the origin;
// v itself when the step is not greater than 0.
double snapToGrid(double v, double step);

// Most bars one "add along line" may create.
inline constexpr int MAX_BARS_ALONG_LINE = 10000;

// With exactly two bars selected, adds n bars of diameter DB equally spaced
// strictly between them (n ≤ 0 adds none; DB becomes LAST_DB when bars are
// added) and empties the selection; with any other selection nothing changes. Throws VeltError, changing nothing, for n
// above MAX_BARS_ALONG_LINE or a diameter not greater than 0.
void addRebarsAlongLine(SectionModel& model, int n, double DB);

}  // namespace velt
