/*
 * Edits the model's reinforcing bars: adding, deleting, aligning, moving and copying them, mostly
 * by way of the current selection. Selection-based operations first take a cleaned copy of the
 * selected bar numbers and then change the bars through it. Bar numbers are positions in BARS
 * counted from 1, and a deletion fills the gap with the last bar, so numbers do not survive
 * deletions. Several operations therefore remember coordinates or whole bars beforehand and empty
 * the selection at the end, while the moves keep it.
 */
#include "model/rebar_edit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "model/errors.h"
#include "model/material_rules.h"

namespace velt {

namespace {

// Selection entries that name existing bars, in selection order. Stale
// entries (left by a file that brought fewer bars) are dropped first so that
// no operation touches a slot beyond NBAR.
std::vector<int> selectedBars(SectionModel& model)
{
    dropStaleSelection(model);
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(model.NSEL()));
    for (int i = 1; i <= model.NSEL(); ++i)
        out.push_back(model.SEL[i]);
    return out;
}

void checkDiameter(double DB)
{
    if (const auto fault = barDiameterFault(DB))
        throw VeltError("The rebar diameter " + *fault + ".");
}

}  // namespace

void ADD_SINGLE_REBAR(SectionModel& model, double PX, double PY, double DB)
{
    TBAR bar;
    bar.X = PX;
    bar.Y = PY;
    bar.DB = DB;
    // Appending leaves the numbers of existing bars unchanged, which lets callers add bars while
    // they walk a list of selected numbers. The diameter is not checked here.
    model.BARS.append(bar);
}

// Removes the first bar whose coordinates match exactly, without a tolerance, and hands it back so
// that the caller can reuse its data.
std::optional<TBAR> DELETE_SINGLE_BAR(SectionModel& model, double PX, double PY)
{
    for (int i = 1; i <= model.NBAR(); ++i) {
        if (model.BARS[i].X == PX && model.BARS[i].Y == PY) {
            const TBAR deleted = model.BARS[i];
            // The last bar fills the gap, so the order changes: deleting bar 2 of 5 puts bar 5
            // into slot 2 and leaves 4 bars.
            model.BARS[i] = model.BARS[model.NBAR()];
            model.BARS.setCount(model.NBAR() - 1);
            return deleted;
        }
    }
    return std::nullopt;
}

void DELETE_REBARS(SectionModel& model)
{
    const std::vector<int> sel = selectedBars(model);
    if (sel.empty())
        return;
    // Positions are collected before the first deletion because deleting renumbers bars. With bars
    // 2 and 5 of 5 selected, removing bar 2 moves bar 5 into slot 2, and number 5 would no longer
    // name it.
    std::vector<TPOS> positions;
    positions.reserve(sel.size());
    for (int b : sel)
        positions.push_back({model.BARS[b].X, model.BARS[b].Y});
    for (const TPOS& p : positions)
        DELETE_SINGLE_BAR(model, p.X, p.Y);
    model.SEL.setCount(0);
}

void REMOVE_REP_REBAR(SectionModel& model)
{
    // Exact equality, as == compares: -0 and +0 are one position.
    struct Key {
        std::uint64_t x, y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            // Multiplying x first keeps bars with equal x and y apart; a plain exclusive or would
            // give 0 for all of them.
            return std::hash<std::uint64_t>()(k.x * 0x9E3779B97F4A7C15ull ^ k.y);
        }
    };
    auto key = [](const TBAR& b) {
        // Adding 0.0 turns -0 into +0, so that the bit patterns agree wherever the zeros compare
        // equal.
        return Key{std::bit_cast<std::uint64_t>(b.X + 0.0), std::bit_cast<std::uint64_t>(b.Y + 0.0)};
    };

    std::unordered_set<Key, KeyHash> seen;
    seen.reserve(static_cast<std::size_t>(model.NBAR()));
    int kept = 0;
    for (int i = 1; i <= model.NBAR(); ++i) {
        const TBAR bar = model.BARS[i];
        // Compacts in place: kept never passes i, so no unread bar is overwritten. Positions A, B,
        // A, C become A, B, C, and the first bar at a position survives with its diameter.
        if (seen.insert(key(bar)).second)
            model.BARS[++kept] = bar;
    }
    model.BARS.setCount(kept);
}

void alignRebarsAlongX(SectionModel& model)
{
    const std::vector<int> sel = selectedBars(model);
    if (sel.empty())
        return;
    // The first bar selected sets the line, so the order of selection matters.
    const double y = model.BARS[sel.front()].Y;
    for (int b : sel)
        model.BARS[b].Y = y;
    model.SEL.setCount(0);
}

void alignRebarsAlongY(SectionModel& model)
{
    const std::vector<int> sel = selectedBars(model);
    if (sel.empty())
        return;
    const double x = model.BARS[sel.front()].X;
    for (int b : sel)
        model.BARS[b].X = x;
    model.SEL.setCount(0);
}

void alignRebarsAlongDir(SectionModel& model)
{
    const std::vector<int> sel = selectedBars(model);
    const int n = static_cast<int>(sel.size());
    if (n < 3)
        return;
    // Copies, not references, because the deletions below move bars between slots.
    const TBAR a = model.BARS[sel.front()];
    const TBAR b = model.BARS[sel.back()];
    // n bars span n - 1 gaps: five bars from x = 0 to x = 400 get a step of 100, and the inner
    // three go to 100, 200 and 300.
    const double dX = (b.X - a.X) / (n - 1);
    const double dY = (b.Y - a.Y) / (n - 1);

    std::vector<TPOS> inner;
    for (int i = 1; i < n - 1; ++i)
        inner.push_back(
            {model.BARS[sel[static_cast<std::size_t>(i)]].X, model.BARS[sel[static_cast<std::size_t>(i)]].Y});
    // Inner bars are deleted and added again at the end of the list, taking their old diameters in
    // selection order. Where a deletion found no bar, the list comes out shorter and the first
    // bar's diameter fills in.
    std::vector<double> diameters;
    for (const TPOS& p : inner)
        if (const auto deleted = DELETE_SINGLE_BAR(model, p.X, p.Y))
            diameters.push_back(deleted->DB);
    for (int r = 1; r <= n - 2; ++r) {
        const std::size_t k = static_cast<std::size_t>(r - 1);
        ADD_SINGLE_REBAR(model, a.X + r * dX, a.Y + r * dY, k < diameters.size() ? diameters[k] : a.DB);
    }
    model.SEL.setCount(0);
}

void assignRebarDiameter(SectionModel& model, double DB)
{
    // Checked before anything changes, so a refused diameter leaves bars, selection and LAST_DB
    // alone.
    checkDiameter(DB);
    for (int b : selectedBars(model))
        model.BARS[b].DB = DB;
    model.SEL.setCount(0);
    model.LAST_DB = DB;
}

namespace {

// Applies one change to each selected bar. The result is false when no valid bar is selected, so
// the caller can tell that nothing was done.
template <class Change>
bool changeSelected(SectionModel& model, Change change, bool keepSelection = false)
{
    const std::vector<int> sel = selectedBars(model);
    if (sel.empty())
        return false;
    for (int b : sel)
        change(model.BARS[b]);
    if (!keepSelection)
        model.SEL.setCount(0);
    return true;
}

}  // namespace

bool placeRebars(SectionModel& model, PlaceMode mode, std::optional<double> x, std::optional<double> y)
{
    const bool offset = mode == PlaceMode::Offset;
    // A coordinate that is not given stays as it is. For a bar at x = 120, a value of 50 gives 170
    // in Offset mode and 50 otherwise.
    auto place = [offset](double& v, std::optional<double> to) {
        if (to)
            v = offset ? v + *to : *to;
    };
    return changeSelected(
        model,
        [&](TBAR& bar) {
            place(bar.X, x);
            place(bar.Y, y);
        },
        true);
}

// Rounds to the nearest multiple of the step: 60 with step 25 is 2.4 steps, so 50. A step of zero
// or less switches snapping off.
double snapToGrid(double v, double step)
{
    // + 0.0 turns a -0 grid line into 0, which files and dialogs show as such.
    return step > 0 ? step * std::nearbyint(v / step) + 0.0 : v;
}

// The moves keep the selection: X and then Y are set one after the other.
bool moveRebars(SectionModel& model, double dx, double dy)
{
    return changeSelected(
        model,
        [&](TBAR& bar) {
            bar.X += dx;
            bar.Y += dy;
        },
        true);
}

bool moveRebarsToX(SectionModel& model, double x)
{
    return changeSelected(
        model, [&](TBAR& bar) { bar.X = x; }, true);
}

bool moveRebarsToY(SectionModel& model, double y)
{
    return changeSelected(
        model, [&](TBAR& bar) { bar.Y = y; }, true);
}

void replicateRebars(SectionModel& model, double dx, double dy)
{
    // The list of numbers is taken once, before the loop, so the new copies are not copied again.
    for (int b : selectedBars(model)) {
        const TBAR bar = model.BARS[b];
        ADD_SINGLE_REBAR(model, bar.X + dx, bar.Y + dy, bar.DB);
    }
    model.SEL.setCount(0);
}

void addRebarsAlongLine(SectionModel& model, int n, double DB)
{
    if (n > MAX_BARS_ALONG_LINE)
        throw VeltError("At most " + std::to_string(MAX_BARS_ALONG_LINE) +
                        " rebars can be added along a line at once.");
    const std::vector<int> sel = selectedBars(model);
    // Needs exactly two bars as end points; otherwise bars and selection stay as they are.
    if (sel.size() != 2)
        return;
    if (n > 0)
        checkDiameter(DB);
    const TBAR a = model.BARS[sel[0]];
    const TBAR b = model.BARS[sel[1]];
    // n new bars between two ends make n + 1 gaps: three bars between x = 0 and x = 400 land at
    // 100, 200 and 300.
    const double dX = (b.X - a.X) / (n + 1);
    const double dY = (b.Y - a.Y) / (n + 1);
    for (int k = 1; k <= n; ++k)
        ADD_SINGLE_REBAR(model, a.X + k * dX, a.Y + k * dY, DB);
    if (n > 0)
        model.LAST_DB = DB;
    model.SEL.setCount(0);
}

}  // namespace velt
