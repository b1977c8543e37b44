/*
 * Runs the mouse modes as a small state machine over EditState, changing the SectionModel where a
 * gesture needs it. A press picks the mode the drag runs in, movements pan or stretch the
 * rectangle, and the release finishes the gesture and puts a mode back. Each mouse handler stores
 * the cursor position last, so the next movement is measured from it. The caller learns what to
 * redraw or report from the returned MouseResult.
 */
#include "view/edit_modes.h"

#include "view/view_transform.h"

namespace velt {

namespace {

// Without a result the change goes unreported, as in the start commands. Setting the current mode
// again leaves modeChanged alone.
void setMode(EditState& state, int mode, MouseResult* result = nullptr)
{
    if (result && state.EDIT_MODE != mode)
        result->modeChanged = true;
    state.EDIT_MODE = mode;
    state.everSet = true;
}

}  // namespace

std::string modeName(const EditState& state)
{
    if (!state.everSet)
        return {};
    switch (state.EDIT_MODE) {
    case MODE_PANNING:
    case MODE_MOVE_VIEW:
        return "Move View";
    case MODE_SELECT:
    case MODE_BAND:
        return "Select Rebars";
    case MODE_ADD_REBAR:
        return "Add Rebars";
    default:
        return "None";
    }
}

void startSelectRebars(EditState& state, SectionModel& model)
{
    setMode(state, MODE_SELECT);
    model.SEL.setCount(0);
}

void startMoveView(EditState& state) { setMode(state, MODE_MOVE_VIEW); }

void startAddRebar(EditState& state) { setMode(state, MODE_ADD_REBAR); }

MouseResult endMode(EditState& state)
{
    MouseResult result;
    // Read before the mode is reset, since afterwards an unfinished rectangle could no longer be
    // told.
    result.repaint = state.EDIT_MODE == MODE_BAND;
    setMode(state, MODE_NONE, &result);
    result.modeChanged = true;
    return result;
}

MouseResult mouseDown(EditState& state, SectionModel& model, MouseButton button, int X, int Y)
{
    MouseResult result;
    if (state.EDIT_MODE == MODE_MOVE_VIEW) {
        state.RETURN_MODE = MODE_MOVE_VIEW;
        setMode(state, MODE_PANNING, &result);
    }
    // A middle press in the move-view mode has become a pan above, so it skips this and
    // RETURN_MODE stays MODE_MOVE_VIEW, not MODE_PANNING.
    if (button == MouseButton::Middle && state.EDIT_MODE != MODE_PANNING) {
        // A rectangle being drawn is given up; its select mode comes back.
        state.RETURN_MODE = state.EDIT_MODE == MODE_BAND ? MODE_SELECT : state.EDIT_MODE;
        setMode(state, MODE_PANNING, &result);
        result.repaint = true;
    }
    if (button == MouseButton::Right) {
        setMode(state, MODE_NONE, &result);
        result.modeChanged = true;
        if (model.NSEL() != 0) {
            model.SEL.setCount(0);
            result.repaint = true;
        }
    }
    // Tested last: a middle or right press has left MODE_SELECT by now, so neither starts a
    // rectangle.
    if (state.EDIT_MODE == MODE_SELECT) {
        state.BAND_X1 = state.BAND_X2 = X;
        state.BAND_Y1 = state.BAND_Y2 = Y;
        setMode(state, MODE_BAND, &result);
        result.repaint = true;
    }
    state.LAST_X = X;
    state.LAST_Y = Y;
    return result;
}

MouseResult mouseMove(EditState& state, SectionModel& model, int X, int Y)
{
    MouseResult result;
    if (state.EDIT_MODE == MODE_PANNING && model.VIEW_SCALE != 0) {
        panView(model, X - state.LAST_X, Y - state.LAST_Y);
        result.repaint = true;
    }
    if (state.EDIT_MODE == MODE_BAND) {
        state.BAND_X2 = X;
        state.BAND_Y2 = Y;
        result.repaint = true;
    }
    state.LAST_X = X;
    state.LAST_Y = Y;
    return result;
}

MouseResult mouseUp(EditState& state, SectionModel& model, int X, int Y, int W, int H, bool exact)
{
    MouseResult result;
    // One branch per release, so ending a middle-button pan begun in MODE_ADD_REBAR returns there
    // and adds no bar.
    if (state.EDIT_MODE == MODE_PANNING) {
        setMode(state, state.RETURN_MODE, &result);
    } else if (state.EDIT_MODE == MODE_BAND) {
        state.BAND_X2 = X;
        state.BAND_Y2 = Y;
        result.band = selectBarsInBand(model, state.BAND_X1, state.BAND_Y1, state.BAND_X2, state.BAND_Y2, W, H);
        setMode(state, MODE_SELECT, &result);
    } else if (state.EDIT_MODE == MODE_ADD_REBAR && model.VIEW_SCALE != 0) {
        const TPOS p = clickedPoint(model, X, Y, W, H, exact);
        ADD_SINGLE_REBAR(model, p.X, p.Y, model.LAST_DB);
        result.barsChanged = true;
    }
    result.repaint = true;
    state.LAST_X = X;
    state.LAST_Y = Y;
    return result;
}

}  // namespace velt
