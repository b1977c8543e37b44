#pragma once
// The section view's mouse modes: panning, rubber-band selection of rebars and
// placing rebars by clicking. The window translates its mouse events into
// these calls and repaints as the results say.

#include <string>

#include "model/rebar_edit.h"
#include "view/rebar_picking.h"
#include "model/section_model.h"

namespace velt {

enum EditMode : int {
    MODE_NONE = 0,
    MODE_PANNING = 1,  // a drag pans the view
    MODE_MOVE_VIEW = 2,  // the next press starts a pan
    MODE_SELECT = 12,  // the next press starts a selection rectangle
    MODE_BAND = 13,  // a selection rectangle is being drawn
    MODE_ADD_REBAR = 22,  // every release adds a bar
};

enum class MouseButton { Left, Middle, Right };

struct EditState {
    int EDIT_MODE = MODE_NONE;
    int RETURN_MODE = MODE_MOVE_VIEW;  // where a pan returns to on release
    int BAND_X1 = 0, BAND_Y1 = 0;  // where the rectangle started
    int BAND_X2 = 0, BAND_Y2 = 0;  // the corner under the mouse
    int LAST_X = 0, LAST_Y = 0;  // previous mouse position
    bool everSet = false;  // a mode was entered (the status shows none before)
};

// What an event did, so that the window repaints and reports only as needed.
struct MouseResult {
    bool repaint = false;
    bool modeChanged = false;
    bool barsChanged = false;  // bars were added
    BandSelection band;  // set when a rectangle was released
};

// The status text of a mode; empty before any mode was entered.
std::string modeName(const EditState& state);

// The mode commands. Selecting also empties the selection.
void startSelectRebars(EditState& state, SectionModel& model);
void startMoveView(EditState& state);
void startAddRebar(EditState& state);

// Ends the current mode, as the Escape key does: a rectangle being drawn
// selects nothing, clicks add no more bars. The selection stays.
MouseResult endMode(EditState& state);

// A button press at pixel (X, Y): a right press cancels the mode and the
// selection, a middle press pans from any mode (which comes back on release),
// a press in the move-view mode starts a pan and a press in the select mode
// starts a rectangle.
MouseResult mouseDown(EditState& state, SectionModel& model, MouseButton button, int X, int Y);

// A movement: pans or stretches the rectangle.
MouseResult mouseMove(EditState& state, SectionModel& model, int X, int Y);

// A release in a W × H view: ends a pan, selects the bars inside the
// rectangle, or adds a bar of LAST_DB at the cursor, on the snap grid unless
// `exact` (a modifier key held) places it at the cursor itself.
MouseResult mouseUp(EditState& state, SectionModel& model, int X, int Y, int W, int H, bool exact = false);

}  // namespace velt
