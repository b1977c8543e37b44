/*
 * Turns a shape number and its field texts into a reinforced-concrete section of outline, rebar
 * line and bars. One table of shapes decides which fields exist, and the same field list then
 * drives reading, checking and the captions in error messages. Building checks the input first,
 * lays out the unrotated shape, tests the bars against the outline and turns everything last. The
 * shape number is both the index into the table and the case label in the switches for checks,
 * outlines and sketch marks, so these must stay in step.
 */
#include "builders/typical_section.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "builders/section_shapes.h"
#include "geometry/polygon_predicates.h"

namespace velt {

namespace {

// Built on first use, so that other start-up code may ask for the shapes.
std::vector<TypicalShape> makeShapes()
{
    using Dim = FieldSpec;
    // Each entry holds symbol, caption and default text. The symbols must be spelt as in
    // dimensionMembers, case included, since T and t are different sizes.
    const std::vector<Dim> rectDims = {{"B", "Section Dim B", "800"}, {"H", "Section Dim H", "1000"}};
    const std::vector<Dim> flangedDims = {{"D", "Overall depth(D)", "1000"},
                                          {"W", "Flange width(W)", "1000"},
                                          {"T", "Flange thickness(T)", "200"},
                                          {"t", "Web thickness(t)", "200"}};
    const std::vector<Dim> taperTDims = {{"D", "Overall depth(D)", "1000"},
                                         {"W", "Flange width(W)", "1000"},
                                         {"T", "Flange thick(T)", "200"},
                                         {"tt", "Web thick Top(tt)", "400"},
                                         {"tb", "Web thick Bot(tb)", "300"}};

    const std::string columnRows[3] = {"X-Dir Rebar", "Y-Dir Rebar", "Corner Rebar"};
    // Row 1 lies along the face y = −H/2, which the section view draws at the
    // bottom; the captions say where the bars are seen.
    const std::string beamRows[3] = {"Bot Rebar", "Top Rebar", "Side Rebar"};
    const std::string ringRows[3] = {"Main Rebar", "", ""};
    const std::string noRows[3] = {"", "", ""};

    using B = TypicalBars;
    std::vector<TypicalShape> s;
    // The order of the calls fixes the shape numbers, from 0 for the first to 14 for the last. A
    // shape put in the middle would shift the checks and outlines of those after it.
    auto add = [&](std::string item, std::vector<Dim> dims, B bars, bool round, const std::string(&rows)[3]) {
        s.push_back({std::move(item), std::move(dims), bars, round, {rows[0], rows[1], rows[2]}});
    };
    add("Rectangle Column", rectDims, B::Column, false, columnRows);
    add("Rectangel Beam", rectDims, B::Beam, false, beamRows);
    add("Circular Column", {{"D", "Section Dia D(mm)", "800"}}, B::Rings, true, ringRows);
    add("I Section[3]", flangedDims, B::RebarLine, false, noRows);
    add("T Section[4]", flangedDims, B::RebarLine, false, noRows);
    add("Channel Section[5]", flangedDims, B::RebarLine, false, noRows);
    add("Angle Section[6]", flangedDims, B::RebarLine, false, noRows);
    add("Taper Section[7]",
        {{"D", "Depth(D)", "1000"}, {"Wt", "Top width(Wt)", "600"}, {"Wb", "Bottom width(Wb)", "400"}}, B::RebarLine,
        false, noRows);
    add("Ellipse Section[8]", {{"D", "Depth(D)", "1000"}, {"W", "Width(W)", "600"}}, B::RebarLine, true, noRows);
    add("General I Section[9]",
        {{"D", "Overall depth(D)", "2000"},
         {"Wt", "Flange width Top(Wt)", "1200"},
         {"Wb", "Flange width Bot(Wb)", "1600"},
         {"Tt", "Flange thick Top(Tt)", "200"},
         {"Tb", "Flange thick Bot(Tb)", "200"},
         {"t", "Web thick(t)", "200"}},
        B::RebarLine, false, noRows);
    add("Taper T Section[10]", taperTDims, B::RebarLine, false, noRows);
    add("Taper Angle Section[11]", taperTDims, B::RebarLine, false, noRows);
    add("Taper I Section[12]",
        {{"D", "Overall depth(D)", "1000"},
         {"Wt", "Flange width Top(Wt)", "1000"},
         {"Wb", "Flange width Bot(Wb)", "800"},
         {"Tt", "Flange thick Top(Tt)", "200"},
         {"Tb", "Flange thick Bot(Tb)", "150"},
         {"tt", "Web thick Top(tt)", "300"},
         {"tb", "Web thick Bot(tb)", "250"}},
        B::RebarLine, false, noRows);
    add("Recto Circular Section[13]", {{"D", "Depth(D)", "1200"}, {"W", "Width(W)", "600"}}, B::RebarLine, true,
        noRows);
    add("Recto Circular Ellipse[14]",
        {{"D", "Depth(D)", "1600"},
         {"d", "Depth flat(d)", "1400"},
         {"W", "Width(W)", "1000"},
         {"w", "Width flat(w)", "800"}},
        B::RebarLine, true, noRows);
    return s;
}

void checkShapeIndex(int shape)
{
    // The bound is the constant and not the size of the table, so makeShapes must add at least
    // TYPICAL_SHAPE_COUNT shapes, or typicalShape would read past the end.
    if (shape < 0 || shape >= TYPICAL_SHAPE_COUNT)
        throw VeltError("There is no typical section shape " + std::to_string(shape) + " (0 … " +
                        std::to_string(TYPICAL_SHAPE_COUNT - 1) + ").");
}

// Symbols under which the shared bar-layout functions read and report their fields. typicalFields
// writes the same names as literals, so both must change together.
const BarLayoutFields layoutFields = {"d1", "s", "rows1", "num1", "dia1", "rows2", "num2", "dia2", "num3", "dia3"};

using Member = double TypicalSectionInput::*;
// Ties each symbol to its member, so that reading and looking up a size need no branch per
// dimension. A new dimension needs a member in TypicalSectionInput and an entry here.
constexpr std::pair<const char*, Member> dimensionMembers[] = {
    {"B", &TypicalSectionInput::B},   {"H", &TypicalSectionInput::H},   {"D", &TypicalSectionInput::D},
    {"W", &TypicalSectionInput::W},   {"T", &TypicalSectionInput::T},   {"t", &TypicalSectionInput::t},
    {"Wt", &TypicalSectionInput::Wt}, {"Wb", &TypicalSectionInput::Wb}, {"Tt", &TypicalSectionInput::Tt},
    {"Tb", &TypicalSectionInput::Tb}, {"tt", &TypicalSectionInput::tt}, {"tb", &TypicalSectionInput::tb},
    {"d", &TypicalSectionInput::d},   {"w", &TypicalSectionInput::w},
};

}  // namespace

const TypicalShape& typicalShape(int shape)
{
    static const std::vector<TypicalShape> shapes = makeShapes();
    // The index is checked before the table is touched; callers rely on this to have a bad shape
    // number refused.
    checkShapeIndex(shape);
    return shapes[static_cast<std::size_t>(shape)];
}

// Puts the list together from the shape's own dimensions and from what its kind of bars and
// outline need. Shape 0 gives 13 fields: 2 dimensions, 3 + 3 + 2 for the reinforcement rows, then
// s, d1 and rot.
std::vector<FieldSpec> typicalFields(int shape)
{
    const TypicalShape& info = typicalShape(shape);
    std::vector<FieldSpec> f = info.dimensions;
    // A null `rows` leaves out the row-count box, as for the third reinforcement row, which has
    // only a number and a diameter.
    auto row = [&](int r, const char* rows, const char* num, const char* dia, const char* numDefault) {
        const std::string& name = info.rowCaptions[r];
        if (rows)
            f.push_back({rows, name + " Row", "1", true});
        f.push_back({num, name + " Number", numDefault, true});
        f.push_back({dia, name + " Diameter", "25"});
    };
    switch (info.bars) {
    case TypicalBars::Column:
    case TypicalBars::Beam:
        row(0, "rows1", "num1", "dia1", "2");
        row(1, "rows2", "num2", "dia2", "2");
        row(2, nullptr, "num3", "dia3", "1");
        f.push_back({"s", "Row Spacer", "25"});
        break;
    case TypicalBars::Rings:
        row(0, "rows1", "num1", "dia1", "12");
        f.push_back({"s", "Row Spacer", "25"});
        break;
    case TypicalBars::RebarLine:
        f.push_back({"dtyp", "Typical Rebar Diameter", "25"});
        break;
    }
    f.push_back({"d1", "Rebar Distance d1(mm)", "35"});
    // Shapes without arcs get no nseg box, so their input keeps the default segments and
    // checkTypicalInput does not look at them.
    if (info.round)
        f.push_back({"nseg", "Circle Section Mesh Num", "24", true});
    f.push_back({"rot", "Rotation Angle", "0"});
    return f;
}

// Looks the symbol up by its text. Besides the dimensions it knows only d1, which lives in the bar
// layout; other symbols, such as rot, throw.
double typicalValue(const TypicalSectionInput& input, const std::string& symbol)
{
    for (const auto& [name, member] : dimensionMembers)
        if (symbol == name)
            return input.*member;
    if (symbol == "d1")
        return input.bars.cover;
    throw std::invalid_argument("no dimension " + symbol);
}

TypicalSectionInput readTypicalInput(int shape, const FieldTexts& texts)
{
    const std::vector<FieldSpec> fields = typicalFields(shape);
    TypicalSectionInput in;
    in.shape = shape;
    // Only the fields of this shape are read. Members it has no box for keep their initial values,
    // which is 0 for the dimensions.
    for (const FieldSpec& f : fields) {
        const std::string& s = f.symbol;
        for (const auto& [name, member] : dimensionMembers)
            if (s == name)
                in.*member = readNumber(fields, texts, s);
        // The bar-layout fields, d1 and s among them, are stored by the shared reader; when it has
        // taken the symbol, nothing below applies.
        if (readLayoutField(in.bars, layoutFields, fields, texts, s))
            continue;
        if (s == "dtyp")
            in.dtyp = readNumber(fields, texts, s);
        if (s == "nseg")
            in.segments = readInteger(fields, texts, s);
        if (s == "rot")
            in.rotation = readNumber(fields, texts, s);
    }
    return in;
}

namespace {

void checkSegments(const FieldChecks& c, int segments)
{
    // 24 passes and 30 does not, as 30 % 4 is 2. With a multiple of 4, the equal steps of the
    // ellipse from 0° also meet 90°, 180° and 270°, so its outline reaches the full width and
    // depth.
    if (segments < 8 || segments > 360 || segments % 4 != 0)
        c.fail("nseg", c.caption("nseg") + " = " + std::to_string(segments) +
                           " must be a multiple of 4 from 8 to 360 (points of the outline per full circle).");
}

void checkDimensions(const FieldChecks& c, const TypicalSectionInput& in)
{
    // Each size must be positive by itself before sizes are compared with one another below.
    for (const FieldSpec& f : typicalShape(in.shape).dimensions)
        c.positive(f.symbol, typicalValue(in, f.symbol));
    switch (in.shape) {
    case 0:
    case 1:
        // The sizes passed with the cover are ones that shapeOf reduces by twice d1, so a cover
        // too large for them would leave the rebar line without width. With T = 200 and d1 = 35,
        // 130 remain.
        c.coverInside("d1", in.bars.cover, {{"B", in.B}, {"H", in.H}});
        break;
    case 2:
        c.coverInside("d1", in.bars.cover, {{"D", in.D}});
        break;
    case 3:
    case 5:
        // Two flanges of equal thickness share the depth, so each must stay under half of it: for
        // D = 1000, T must be below 500.
        c.lessThanHalf("T", in.T, "D", in.D);
        c.lessThan("t", in.t, "W", in.W);
        c.coverInside("d1", in.bars.cover, {{"T", in.T}, {"t", in.t}});
        break;
    case 4:
    case 6:
        // These shapes have a single flange, so T is held against the whole depth and not against
        // half of it.
        c.lessThan("T", in.T, "D", in.D);
        c.lessThan("t", in.t, "W", in.W);
        c.coverInside("d1", in.bars.cover, {{"T", in.T}, {"t", in.t}});
        break;
    case 7:
        c.coverInside("d1", in.bars.cover, {{"D", in.D}, {"Wt", in.Wt}, {"Wb", in.Wb}});
        break;
    case 8:
        c.coverInside("d1", in.bars.cover, {{"D", in.D}, {"W", in.W}});
        break;
    case 9:
    case 12: {
        const bool taper = in.shape == 12;
        // The flanges may differ in thickness, so the top one is held against what the bottom one
        // leaves. With the default sizes of shape 9 that is 2000 - 200 = 1800.
        c.below("Tt", in.Tt, in.D - in.Tb, c.caption("D") + " - " + c.caption("Tb"));
        // Each end of the web is compared with the flange it meets. Shape 9 has one web thickness,
        // which therefore has to fit both flanges.
        c.lessThan(taper ? "tt" : "t", taper ? in.tt : in.t, "Wt", in.Wt);
        c.lessThan(taper ? "tb" : "t", taper ? in.tb : in.t, "Wb", in.Wb);
        if (taper)
            c.coverInside("d1", in.bars.cover, {{"Tt", in.Tt}, {"Tb", in.Tb}, {"tt", in.tt}, {"tb", in.tb}});
        else
            c.coverInside("d1", in.bars.cover, {{"Tt", in.Tt}, {"Tb", in.Tb}, {"t", in.t}});
        break;
    }
    case 10:
        c.lessThan("T", in.T, "D", in.D);
        c.lessThan("tt", in.tt, "W", in.W);
        c.coverInside("d1", in.bars.cover, {{"T", in.T}, {"tt", in.tt}, {"tb", in.tb}});
        break;
    case 11:
        c.lessThan("T", in.T, "D", in.D);
        c.lessThan("tb", in.tb, "W", in.W);
        c.coverInside("d1", in.bars.cover, {{"T", in.T}, {"tt", in.tt}, {"tb", in.tb}});
        break;
    case 13:
        c.lessThan("W", in.W, "D", in.D);
        c.coverInside("d1", in.bars.cover, {{"W", in.W}});
        break;
    case 14:
        c.lessThan("d", in.d, "D", in.D);
        c.lessThan("w", in.w, "W", in.W);
        // shapeOf reduces D and W for the rebar line but not the flat lengths d and w, so the
        // cover has to fit into the differences. With D = 1600 and d = 1400 the difference is 200,
        // and a cover of 100 would use it up.
        c.coverInside("d1", in.bars.cover,
                      {{c.caption("D") + " - " + c.caption("d"), in.D - in.d},
                       {c.caption("W") + " - " + c.caption("w"), in.W - in.w}});
        break;
    }
}

}  // namespace

void checkTypicalInput(const TypicalSectionInput& in)
{
    // Also refuses a shape number out of range, before any switch below sees it.
    const std::vector<FieldSpec> fields = typicalFields(in.shape);
    const FieldChecks c(fields);
    const TypicalShape& info = typicalShape(in.shape);
    // The dimensions come first because the bar-layout checks that follow work with B, H and D.
    checkDimensions(c, in);
    switch (info.bars) {
    case TypicalBars::Column:
        checkColumnLayout(c, layoutFields, in.bars, in.B, in.H);
        break;
    case TypicalBars::Beam:
        checkBeamLayout(c, layoutFields, in.bars, in.H, true);
        break;
    case TypicalBars::Rings:
        checkRingLayout(c, layoutFields, in.bars, in.D);
        break;
    case TypicalBars::RebarLine:
        c.barDiameter("dtyp", in.dtyp);
        break;
    }
    if (info.round)
        checkSegments(c, in.segments);
    // An infinite or NaN angle would turn every coordinate of the section into NaN.
    if (!std::isfinite(in.rotation))
        c.fail("rot", c.caption("rot") + " must be a finite number of degrees.");
}

namespace {

// The outline (with `segments` points per circle) or, with the sizes reduced
// by twice the cover, the rebar line (with its own, coarser, steps).
TPOLYSHAPE shapeOf(const TypicalSectionInput& in, double cover, bool rebarLine)
{
    using namespace shapes;
    // The cover is taken off at both faces: a width of 800 with d1 = 35 becomes 730, which leaves
    // 35 on each side. With cover 0 the sizes stay as entered.
    const double c2 = 2 * cover;
    // Sizes the shape does not use are 0 and turn negative here once there is a cover; each case
    // must read only its own shape's sizes.
    const double D = in.D - c2, W = in.W - c2, T = in.T - c2, t = in.t - c2;
    const double Wt = in.Wt - c2, Wb = in.Wb - c2, Tt = in.Tt - c2, Tb = in.Tb - c2;
    const double tt = in.tt - c2, tb = in.tb - c2;
    switch (in.shape) {
    case 0:
    case 1:
        return polygon(rectangle8(in.B - c2, in.H - c2));
    case 2: {
        const double r = D / 2;
        if (rebarLine)
            return polygon(arc(0, 0, r, r, 0, 30, 12), {r, 0});
        // Uses the full diameter, which is right because the outline is requested with cover 0.
        return polygon(circle(in.D, in.segments));
    }
    case 3:
        return polygon(taperI(D, W, W, T, T, t, t));
    case 4:
        return polygon(taperT(D, W, T, t, t));
    case 5:
        return polygon(channel(D, W, T, t));
    case 6:
        return polygon(taperAngle(D, W, T, t, t));
    case 7:
        return polygon(taper(D, Wt, Wb));
    case 8: {
        // The rebar line keeps its own 12 steps because each of its vertices becomes a bar: a
        // finer nseg smooths the concrete face without adding reinforcement.
        const int n = rebarLine ? 12 : in.segments;
        return polygon(arc(0, 0, W / 2, D / 2, 0, 360.0 / n, n), {W / 2, 0});
    }
    case 9:
        return polygon(taperI(D, Wt, Wb, Tt, Tb, t, t));
    case 10:
        return polygon(taperT(D, W, T, tt, tb));
    case 11:
        return polygon(taperAngle(D, W, T, tt, tb));
    case 12:
        return polygon(taperI(D, Wt, Wb, Tt, Tb, tt, tb));
    case 13:
        return polygon(rectoCircular(D, W, rebarLine ? 12 : in.segments));
    case 14:
        // d and w go in unreduced, so the cover comes off the rounded corners alone. With D =
        // 1600, d = 1400 and d1 = 35 the corner shrinks from 100 to (1530 - 1400) / 2 = 65.
        return polygon(rectoCircularEllipse(D, in.d, W, in.w, rebarLine ? 16 : in.segments));
    }
    // Reached only when no case matched. It throws for a number out of range; the empty shape is
    // left for a number that is in range but has no case above.
    checkShapeIndex(in.shape);
    return {};
}

void rotate(TPOS& p, double c, double s)
{
    // Both old coordinates are kept, since the second formula still needs x after p.X has changed.
    // At 90° the point (100, 0) goes to (0, 100).
    const double x = p.X, y = p.Y;
    p.X = c * x - s * y;
    p.Y = s * x + c * y;
}

// The bars must stand inside the concrete; the checks above see to that for
// every input they pass, and this catches what they might miss.
void checkBarsInside(const TypicalSectionInput& in, const GeneratedSection& g)
{
    std::vector<TGPointF> ring;
    for (int i = 0; i < g.outline.NPOINT; ++i)
        ring.push_back({g.outline.PT[static_cast<std::size_t>(i)].X, g.outline.PT[static_cast<std::size_t>(i)].Y});
    // A result other than PIP_INSIDE is refused, so a bar centre found on the edge does not pass
    // either. The message counts bars from 1.
    for (std::size_t i = 0; i < g.bars.size(); ++i)
        if (PointInPolygon(ring.data(), static_cast<int>(ring.size()), {g.bars[i].X, g.bars[i].Y}) != PIP_INSIDE) {
            const std::vector<FieldSpec> fields = typicalFields(in.shape);
            FieldChecks(fields).fail("d1", "Bar " + std::to_string(i + 1) + " at (" + numberText(g.bars[i].X) + ", " +
                                               numberText(g.bars[i].Y) + ") lies outside the concrete; check " +
                                               captionOf(fields, "d1") + " against the section's dimensions.");
        }
}

}  // namespace

GeneratedSection buildTypicalSection(const TypicalSectionInput& in)
{
    checkTypicalInput(in);
    const TypicalShape& info = typicalShape(in.shape);
    GeneratedSection g;
    g.outline = shapeOf(in, 0, false);
    g.rebarLine = shapeOf(in, in.bars.cover, true);
    // Relies on the two rectangles and the circle being shapes 0 to 2.
    g.centredOutline = in.shape <= 2;
    switch (info.bars) {
    case TypicalBars::Column:
        addColumnBars(g.bars, in.B, in.H, in.bars);
        break;
    case TypicalBars::Beam:
        addBeamBars(g.bars, in.B, in.H, in.bars);
        break;
    case TypicalBars::Rings:
        addRingBars(g.bars, in.D, in.bars);
        break;
    case TypicalBars::RebarLine:
        // One bar per vertex, so the shape of the rebar line alone decides how many bars there are
        // and where they stand.
        for (int i = 0; i < g.rebarLine.NPOINT; ++i) {
            TBAR b;
            b.X = g.rebarLine.PT[static_cast<std::size_t>(i)].X;
            b.Y = g.rebarLine.PT[static_cast<std::size_t>(i)].Y;
            b.DB = in.dtyp;
            g.bars.push_back(b);
        }
        break;
    }
    // Done before the rotation, so the coordinates in the message are those of the unrotated
    // shape, in which the dimensions were entered.
    checkBarsInside(in, g);
    // Without a rotation the coordinates are left exactly as built.
    if (in.rotation != 0) {
        const double c = shapes::cosd(in.rotation), s = shapes::sind(in.rotation);
        for (TPOS& p : g.outline.PT)
            rotate(p, c, s);
        for (TPOS& p : g.rebarLine.PT)
            rotate(p, c, s);
        // Bars are turned with the same factors as the outline and the rebar line; leaving one of
        // the three out would pull the section apart.
        for (TBAR& b : g.bars) {
            TPOS p{b.X, b.Y};
            rotate(p, c, s);
            b.X = p.X;
            b.Y = p.Y;
        }
    }
    return g;
}

void generateTypicalSection(SectionModel& model, const TypicalSectionInput& input)
{
    // The section is built as an argument, so an exception from the checks leaves before
    // installSection is entered and the model keeps its old content.
    installSection(model, buildTypicalSection(input), Install::Typical);
}

namespace {

// Smallest distance from p to an edge of the closed polygon; infinity when it has no points.
double distanceToOutline(const TPOLYSHAPE& poly, TPOS p)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < poly.NPOINT; ++i) {
        const TPOS& a = poly.PT[static_cast<std::size_t>(i)];
        // The modulo joins the last point to the first.
        const TPOS& b = poly.PT[static_cast<std::size_t>((i + 1) % poly.NPOINT)];
        const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
        // Position of the nearest point along the edge, held to its ends. For the edge (0, 0) to
        // (10, 0) and p = (13, 4), 1.3 becomes 1 and the distance is 5. An edge of length zero
        // counts as its start point, which avoids dividing by zero.
        const double t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy));
    }
    return best;
}

// The cover d1 as the sketch shows it. Round shapes: across from the side
// face to the rebar line's first point. The others: up from a face below to
// the middle of the longest level stretch of the rebar line lying d1 above
// it, where there is room for the letter and no bar in the way.
DimensionMark coverMark(const TypicalSectionInput& in)
{
    const TPOLYSHAPE line = shapeOf(in, in.bars.cover, true);
    const TPOS first = line.PT[0];
    // Starts as a mark straight below the first point, which stays if no level stretch qualifies
    // in the loop.
    DimensionMark mark{"d1", {first.X, first.Y - in.bars.cover}, first, MarkSide::Right, 0};
    if (typicalShape(in.shape).round) {
        // Steps outwards, away from x = 0, so the mark runs from the face inwards to the rebar
        // line on either side.
        mark.from = {first.X + (first.X < 0 ? -in.bars.cover : in.bars.cover), first.Y};
        mark.side = MarkSide::Above;
        return mark;
    }
    const TPOLYSHAPE outline = shapeOf(in, 0, false);
    // Scales with the section, so that rounding in large coordinates does not hide a match. An 800
    // × 1000 rectangle gives 1.8e-6; sizes the shape does not use add 0.
    const double tolerance = 1e-9 * (in.B + in.H + in.D + in.W + in.Wt + in.Wb);
    double longest = 0;
    for (int i = 0; i < line.NPOINT; ++i) {
        const TPOS a = line.PT[static_cast<std::size_t>(i)];
        const TPOS b = line.PT[static_cast<std::size_t>((i + 1) % line.NPOINT)];
        const TPOS mid{(a.X + b.X) / 2, a.Y};
        const TPOS face{mid.X, mid.Y - in.bars.cover};
        // Skips edges that are not level, not longer than the best so far, or without a face d1
        // below them. In a rectangle 1000 high with d1 = 35 the bottom line at -465 meets the face
        // at -500, while the top line at 465 leads to 430, inside the concrete. Of equally long
        // stretches the first wins.
        if (std::abs(a.Y - b.Y) > tolerance || std::abs(b.X - a.X) <= longest ||
            distanceToOutline(outline, face) > tolerance)
            continue;
        longest = std::abs(b.X - a.X);
        mark.from = face;
        mark.to = mid;
    }
    return mark;
}

}  // namespace

std::vector<DimensionMark> typicalDimensionMarks(const TypicalSectionInput& in)
{
    using namespace shapes;
    std::vector<DimensionMark> m;
    // Shapes with equal flanges or a web of constant thickness pass the same size twice to the
    // shared mark functions.
    switch (in.shape) {
    case 0:
    case 1:
        m = rectangleMarks("B", in.B, "H", in.H);
        break;
    case 2:
        m = circleMarks(in.D);
        break;
    case 3:
        m = iMarks(Family::Plain, in.D, in.W, in.W, in.T, in.T, in.t, in.t);
        break;
    case 4:
        m = tMarks(Family::Plain, in.D, in.W, in.T, in.t, in.t);
        break;
    case 5:
        m = channelMarks(in.D, in.W, in.T, in.t);
        break;
    case 6:
        m = angleMarks(Family::Plain, in.D, in.W, in.T, in.t, in.t);
        break;
    case 7:
        m = taperMarks(in.D, in.Wt, in.Wb);
        break;
    case 8:
        m = ellipseMarks(in.D, in.W);
        break;
    case 9:
        m = iMarks(Family::General, in.D, in.Wt, in.Wb, in.Tt, in.Tb, in.t, in.t);
        break;
    case 10:
        m = tMarks(Family::Taper, in.D, in.W, in.T, in.tt, in.tb);
        break;
    case 11:
        m = angleMarks(Family::Taper, in.D, in.W, in.T, in.tt, in.tb);
        break;
    case 12:
        m = iMarks(Family::Taper, in.D, in.Wt, in.Wb, in.Tt, in.Tb, in.tt, in.tb);
        break;
    case 13:
        m = rectoCircularMarks(in.D, in.W);
        break;
    case 14:
        m = rectoCircularEllipseMarks(in.D, in.d, in.W, in.w);
        break;
    }
    // The cover mark comes last, after the dimensions. For a shape number without a case above,
    // shapeOf throws in here.
    m.push_back(coverMark(in));
    return m;
}

}  // namespace velt
