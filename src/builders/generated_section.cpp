/*
 * Places the bars of column, beam and ring layouts, checks such layouts, and puts a generated
 * section into the model. The add functions test nothing themselves, so the matching check has to
 * run first. Positions are measured from the centre of the section, and the cover runs from the
 * concrete face to the bar's centre. The third group of a BarLayout changes its role: corner
 * bundles in a column, side bars in a beam, and no part in a ring layout.
 */
#include "builders/generated_section.h"

#include <algorithm>
#include <cmath>

#include "builders/section_shapes.h"
#include "model/material_rules.h"
#include "model/polygon_properties.h"

namespace velt {

namespace {

void addBar(std::vector<TBAR>& bars, double x, double y, double dia)
{
    TBAR b;
    b.X = x;
    b.Y = y;
    b.DB = dia;
    bars.push_back(b);
}

// Position j of n bars spread evenly between a and b including both ends;
// a single bar sits at the middle.
double spreadIncludingEnds(double a, double b, int j, int n)
{
    // The single bar is a case of its own because n - 1 would be 0. Four bars between -465 and 465
    // stand 310 apart, so j = 1 gives -155.
    return n == 1 ? (a + b) / 2 : a + j * (b - a) / (n - 1);
}

}  // namespace

void addColumnBars(std::vector<TBAR>& bars, double B, double H, const BarLayout& l)
{
    // A width of 1000 with a cover of 35 puts the outer bar centres at -465 and 465.
    const double left = -B / 2 + l.cover, right = B / 2 - l.cover;
    const double bottom = -H / 2 + l.cover, top = H / 2 - l.cover;
    for (int i = 0; i < l.first.rows; ++i)
        for (int j = 1; j <= l.first.num; ++j) {
            // Dividing by num + 1 keeps the row off both ends, where the corner bars go: four bars
            // between -465 and 465 stand 186 apart, the first at -279.
            const double px = left + j * (right - left) / (l.first.num + 1);
            // Each further layer moves inwards by the spacer, down from the top and up from the
            // bottom.
            addBar(bars, px, top - i * l.spacer, l.first.dia);
            addBar(bars, px, bottom + i * l.spacer, l.first.dia);
        }
    for (int i = 0; i < l.second.rows; ++i)
        for (int j = 1; j <= l.second.num; ++j) {
            // The left side is counted downwards and the right side upwards. An even spread gives
            // the same heights either way; only the order of the bars in the list differs.
            const double step = j * (top - bottom) / (l.second.num + 1);
            addBar(bars, left + i * l.spacer, top - step, l.second.dia);
            addBar(bars, right - i * l.spacer, bottom + step, l.second.dia);
        }
    // A bundle becomes one bar of the same total area.
    const double corner = std::sqrt(static_cast<double>(l.thirdNum)) * l.thirdDia;
    // Area grows with the square of the diameter, so four bars of 25 become one of 50. The corners
    // are added even when both rows are empty, which is the fixed 4 in checkColumnLayout()'s
    // count.
    addBar(bars, left, bottom, corner);
    addBar(bars, right, bottom, corner);
    addBar(bars, right, top, corner);
    addBar(bars, left, top, corner);
}

// The first row holds the bottom layers, which rise by the spacer, and the second the top layers,
// which descend. Unlike a column's rows they include both ends, since a beam gets no separate
// corner bars.
void addBeamBars(std::vector<TBAR>& bars, double B, double H, const BarLayout& l)
{
    const double left = -B / 2 + l.cover, right = B / 2 - l.cover;
    const double low = -H / 2 + l.cover, high = H / 2 - l.cover;
    for (int i = 0; i < l.first.rows; ++i)
        for (int j = 0; j < l.first.num; ++j)
            addBar(bars, spreadIncludingEnds(left, right, j, l.first.num), low + i * l.spacer, l.first.dia);
    for (int i = 0; i < l.second.rows; ++i)
        for (int j = 0; j < l.second.num; ++j)
            addBar(bars, spreadIncludingEnds(left, right, j, l.second.num), high - i * l.spacer, l.second.dia);
    for (int i = 1; i <= l.thirdNum; ++i) {
        // Side bars split the height between the outermost layers into thirdNum + 1 equal parts,
        // so a single one per side sits at mid-height.
        const double py = low + i * (high - low) / (l.thirdNum + 1);
        addBar(bars, left, py, l.thirdDia);
        addBar(bars, right, py, l.thirdDia);
    }
}

void addRingBars(std::vector<TBAR>& bars, double D, const BarLayout& l)
{
    for (int i = 1; i <= l.first.num; ++i) {
        // Counting from 1 puts the last bar at 360 degrees: four bars stand at 90, 180, 270 and
        // 360. Every ring uses the same angles, so the bars of inner rings line up with the outer
        // ones.
        const double theta = i * 360.0 / l.first.num;
        for (int j = 0; j < l.first.rows; ++j) {
            // With D = 800, cover 35 and spacer 30 the first ring has a radius of 365 and the
            // second 335.
            const double r = (D - 2 * l.cover - 2 * j * l.spacer) / 2;
            addBar(bars, r * shapes::cosd(theta), r * shapes::sind(theta), l.first.dia);
        }
    }
}

// Finds the slot that belongs to a symbol and reads the text straight into it. False means the
// symbol is not a bar field and nothing was changed; a text that fails to convert throws before
// the slot is written.
bool readLayoutField(BarLayout& l, const BarLayoutFields& f, const std::vector<FieldSpec>& fields,
                     const FieldTexts& texts, const std::string& symbol)
{
    const std::pair<const char*, double*> numbers[] = {
        {f.cover, &l.cover},     {f.spacer, &l.spacer}, {f.dia1, &l.first.dia},
        {f.dia2, &l.second.dia}, {f.dia3, &l.thirdDia},
    };
    const std::pair<const char*, int*> counts[] = {
        {f.rows1, &l.first.rows}, {f.num1, &l.first.num}, {f.rows2, &l.second.rows},
        {f.num2, &l.second.num},  {f.num3, &l.thirdNum},
    };
    for (const auto& [name, value] : numbers)
        if (symbol == name) {
            *value = readNumber(fields, texts, symbol);
            return true;
        }
    for (const auto& [name, value] : counts)
        if (symbol == name) {
            *value = readInteger(fields, texts, symbol);
            return true;
        }
    return false;
}

namespace {

void checkRow(const FieldChecks& c, const BarRow& row, const char* rows, const char* num, const char* dia)
{
    // Zero rows or bars are allowed and simply place nothing, but the diameter must be valid even
    // then.
    c.notNegative(rows, row.rows);
    c.notNegative(num, row.num);
    c.barDiameter(dia, row.dia);
}

// `layers` further layers at the spacer must take less than `room`.
void checkRoom(const FieldChecks& c, const char* rows, const BarLayoutFields& f, double layers, double spacer,
               double room, const std::string& what)
{
    // The caller passes the layers beyond the first, so one row gives 0 and no rows give -1; both
    // skip the test.
    if (layers > 0 && !(layers * spacer < room))
        c.fail(rows, c.caption(rows) + " with " + c.caption(f.spacer) + " = " + numberText(spacer) + " " + what +
                         ": the inner layers lie " + numberText(layers * spacer) +
                         " from the first, which must be less than " + numberText(room) + ".");
}

void checkSpacer(const FieldChecks& c, const BarLayoutFields& f, const BarLayout& l)
{
    // With single layers the spacer is never multiplied by more than 0, so its value does not
    // matter.
    if (l.first.rows > 1 || l.second.rows > 1)
        c.positive(f.spacer, l.spacer);
}

// A mistyped count must not make millions of bars: the total (`fixed` plus
// the rows') is held to MAX_GENERATED_BARS, naming the count of the largest
// row.
void checkBarCount(const FieldChecks& c, std::initializer_list<std::pair<const char*, double>> rows, double fixed)
{
    // Summed as double, so that huge counts reach the comparison instead of overflowing.
    double total = fixed;
    // Starting at -1 lets even a row of 0 bars become the largest, so a real field is named.
    std::pair<const char*, double> largest{"", -1};
    for (const auto& row : rows) {
        total += row.second;
        if (row.second > largest.second)
            largest = row;
    }
    if (total > MAX_GENERATED_BARS)
        c.fail(largest.first, c.caption(largest.first) + " makes " + numberText(total) + " bars; at most " +
                                  std::to_string(MAX_GENERATED_BARS) + " can be generated.");
}

// Converted before multiplying: 100000 rows of 100000 bars would not fit an int.
double barsOf(const BarRow& row) { return static_cast<double>(row.rows) * row.num; }

// The count of a row that most likely holds a mistyped number.
const char* countOf(const BarRow& row, const char* rows, const char* num) { return row.rows > row.num ? rows : num; }

}  // namespace

void checkColumnLayout(const FieldChecks& c, const BarLayoutFields& f, const BarLayout& l, double B, double H)
{
    checkRow(c, l.first, f.rows1, f.num1, f.dia1);
    checkRow(c, l.second, f.rows2, f.num2, f.dia2);
    // addColumnBars() always places the corner bars, and a bundle of 0 would give them a diameter
    // of 0.
    c.atLeast(f.num3, l.thirdNum, 1);
    c.barDiameter(f.dia3, l.thirdDia);
    // A corner bundle becomes one bar of the same area.
    if (const auto fault = barDiameterFault(std::sqrt(static_cast<double>(l.thirdNum)) * l.thirdDia))
        c.fail(f.num3, c.caption(f.num3) + " = " + std::to_string(l.thirdNum) + " bundles bars of " +
                           c.caption(f.dia3) + " = " + numberText(l.thirdDia) + " into one whose diameter " + *fault +
                           ".");
    // Each row is placed on two opposite faces, hence the factor 2. One layer of four bars in both
    // directions makes 8 + 8 + 4 = 20 bars.
    checkBarCount(c,
                  {{countOf(l.first, f.rows1, f.num1), 2 * barsOf(l.first)},
                   {countOf(l.second, f.rows2, f.num2), 2 * barsOf(l.second)}},
                  4);
    checkSpacer(c, f, l);
    // Layers come in from both faces, so each side has half the height. With H = 800, cover 35 and
    // spacer 30 the room is 365: 13 rows span 360 and pass, 14 span 390 and fail.
    checkRoom(c, f.rows1, f, l.first.rows - 1, l.spacer, (H - 2 * l.cover) / 2, "reach the middle of the section");
    checkRoom(c, f.rows2, f, l.second.rows - 1, l.spacer, (B - 2 * l.cover) / 2, "reach the middle of the section");
}

void checkBeamLayout(const FieldChecks& c, const BarLayoutFields& f, const BarLayout& l, double H, bool sideBars)
{
    checkRow(c, l.first, f.rows1, f.num1, f.dia1);
    checkRow(c, l.second, f.rows2, f.num2, f.dia2);
    if (sideBars) {
        c.notNegative(f.num3, l.thirdNum);
        c.barDiameter(f.dia3, l.thirdDia);
    }
    checkBarCount(c,
                  {{countOf(l.first, f.rows1, f.num1), barsOf(l.first)},
                   {countOf(l.second, f.rows2, f.num2), barsOf(l.second)},
                   {f.num3, sideBars ? 2.0 * l.thirdNum : 0}},
                  0);
    checkSpacer(c, f, l);
    // Bottom layers rise and top layers descend towards each other.
    const double layers = std::max(l.first.rows - 1.0, 0.0) + std::max(l.second.rows - 1.0, 0.0);
    // Both groups share one height, so their extra layers are added up: three bottom and two top
    // layers at a spacer of 30 need 90. The bottom rows are named when they have extra layers,
    // otherwise the top rows.
    checkRoom(c, l.first.rows > 1 ? f.rows1 : f.rows2, f, layers, l.spacer, H - 2 * l.cover,
              "bring the bottom and top layers together");
}

void checkRingLayout(const FieldChecks& c, const BarLayoutFields& f, const BarLayout& l, double D)
{
    checkRow(c, l.first, f.rows1, f.num1, f.dia1);
    checkBarCount(c, {{countOf(l.first, f.rows1, f.num1), barsOf(l.first)}}, 0);
    checkSpacer(c, f, l);
    // The room is the radius of the first ring, so the innermost ring keeps a radius above 0.
    checkRoom(c, f.rows1, f, l.first.rows - 1, l.spacer, D / 2 - l.cover, "reach the centre");
}

namespace {

void setBars(SectionModel& model, const std::vector<TBAR>& bars)
{
    model.BARS.setCount(static_cast<int>(bars.size()));
    // BARS counts from 1 and the vector from 0.
    for (std::size_t i = 0; i < bars.size(); ++i)
        model.BARS[static_cast<int>(i) + 1] = bars[i];
}

void setOnlySteel(SectionModel& model, const TPOLYSHAPE& steel)
{
    model.STEEL_POLY.setCount(1);
    model.STEEL_POLY[1] = steel;
}

}  // namespace

void installSection(SectionModel& model, const GeneratedSection& section, Install how)
{
    // All changes go to a copy, so an exception in any step below leaves the caller's model as it
    // was.
    SectionModel next = model;
    switch (how) {
    case Install::Typical:
        CLEAR_MODEL(next);
        next.CONC_POLY = section.outline;
        next.REBAR_POLY = section.rebarLine;
        setBars(next, section.bars);
        break;
    case Install::Steel:
        // Only the steel changes here; the concrete outline and the bars stay.
        setOnlySteel(next, section.steel);
        break;
    case Install::Composite:
        // A new section: the old one's fibers are not shown over it.
        CLEAR_MESH(next);
        next.CONC_POLY = section.outline;
        // The old rebar line and selection describe bars that are gone.
        next.REBAR_POLY.setNPoint(0);
        setBars(next, section.bars);
        next.SEL.reset();
        // A section of concrete and bars alone brings no steel polygon, and the model's steel
        // shapes are then not replaced.
        if (section.steel.NPOINT > 0)
            setOnlySteel(next, section.steel);
        break;
    }
    // Has to come before the zeros below, which are meant to stand in place of a calculated centre
    // that may be off by rounding.
    CALC_POLY_CENTER_POINT(next);
    // Install::Steel is left out because it keeps the outline already in the model, which need not
    // be centred.
    if (how != Install::Steel && section.centredOutline && next.CONC_POLY.NPOINT > 0) {
        next.CONC_POLY.CX = next.CONC_POLY.CY = 0;
        next.REF_X = next.REF_Y = 0;
    }
    CALC_STEEL_SECTION_AREA(next);
    CALC_POLY_ZONE(next);
    model = std::move(next);
}

}  // namespace velt
