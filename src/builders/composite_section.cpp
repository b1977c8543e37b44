/*
 * Builds the concrete outline, the bars and the steel polygon of ten kinds of composite
 * cross-section from their dimensions. The type number drives everything: small predicates group
 * the types, and the same predicates decide which fields are read, which rules are checked and
 * which shapes are made, so a new type has to be fitted into all three places. Field texts become
 * a CompositeSectionInput, that becomes a GeneratedSection, and installSection() puts the result
 * into the model. The input is checked on reading and again on building, so a struct filled
 * directly by a caller is held to the same rules.
 */
#include "builders/composite_section.h"

#include <algorithm>

#include "builders/section_shapes.h"

namespace velt {

namespace {

// The values are positions in compositeTypes(), so both lists must keep the same order and agree
// with COMPOSITE_TYPE_COUNT. The three types without steel must stay in front, because
// compositeUsesSteel1() tests for everything from RectSrcColumn on.
enum Type : int {
    RectRcColumn,
    CirRcColumn,
    RectRcBeam,
    RectSrcColumn,
    CirSrcColumn,
    RectSrcBeam,
    RectCft,
    CirCft,
    RectSrcTube,
    CirSrcTube,
};

// Without this test an unknown number would match none of the groups below and pass as a plain
// rectangle without bars or steel.
void checkType(int type)
{
    if (type < 0 || type >= COMPOSITE_TYPE_COUNT)
        throw VeltError("There is no composite section type " + std::to_string(type) + " (0 … " +
                        std::to_string(COMPOSITE_TYPE_COUNT - 1) + ").");
}

// Ties the general bar layout to this builder's symbols by position: the first row is the X bars,
// the second the Y bars and the third group the corner bars.
const BarLayoutFields layoutFields = {"c", "s", "rowsX", "numX", "diaX", "rowsY", "numY", "diaY", "numC", "diaC"};

// The groups overlap: RectSrcColumn is a column for its bars and cruciform for its steel. RectCft
// and CirCft belong to none of the five groups, which is why they get no bars.
bool isColumn(int type) { return type == RectRcColumn || type == RectSrcColumn || type == RectSrcTube; }
bool isBeam(int type) { return type == RectRcBeam || type == RectSrcBeam; }
bool isRings(int type) { return type == CirRcColumn || type == CirSrcColumn || type == CirSrcTube; }
bool isCruciform(int type) { return type == RectSrcColumn || type == CirSrcColumn; }
bool isTubeInConcrete(int type) { return type == RectSrcTube || type == CirSrcTube; }

// Swaps in the captions of the type, so that messages built from these fields describe H as a
// diameter or T1 as a tube wall where that applies.
std::vector<FieldSpec> fieldsFor(int type)
{
    std::vector<FieldSpec> f = compositeFields();
    for (FieldSpec& field : f)
        field.caption = compositeCaption(type, field.symbol);
    return f;
}

}  // namespace

const std::vector<std::string>& compositeTypes()
{
    static const std::vector<std::string> types = {
        "Rect RC Column", "Cir RC Column", "Rect RC Beam", "Rec SRC Column",   "Cir SRC Column",
        "Rect SRC Beam",  "Rect CFT",      "Cir CFT",      "Rect SRC w/ Tube", "Cir SRC w/ Tube",
    };
    return types;
}

const std::vector<FieldSpec>& compositeFields()
{
    // Built once, on the first call, so the reference handed out stays valid afterwards.
    static const std::vector<FieldSpec> fields = [] {
        std::vector<FieldSpec> f = {{"B", "Sec Width", "1000"},
                                    {"H", "Sec Height", "800"},
                                    {"c", "Cover Thk", "35"},
                                    {"s", "Spacer", "30"}};
        // The symbols are pieced together here (rowsX, numX, diaX, then the same for Y) and must
        // match the spellings in layoutFields.
        for (const char* dir : {"X", "Y"}) {
            const std::string name = std::string(dir) + "-Dir Rebar ";
            f.push_back({std::string("rows") + dir, name + "Layer", "1", true});
            f.push_back({std::string("num") + dir, name + "Num", "4", true});
            f.push_back({std::string("dia") + dir, name + "Dia", "25"});
        }
        f.push_back({"numC", "Corner Rebar Num", "1", true});
        f.push_back({"diaC", "Corner Rebar Dia", "25"});
        // Case matters in these symbols: T1 is the flange thickness and t1 the web thickness.
        for (const char* k : {"1", "2"}) {
            const std::string group = std::string("Steel Section ") + k + " ";
            f.push_back({std::string("W") + k, group + "Sec Width", "400"});
            f.push_back({std::string("D") + k, group + "Sec Height", "600"});
            f.push_back({std::string("T") + k, group + "Flange Thick", "25"});
            f.push_back({std::string("t") + k, group + "Web Thick", "20"});
        }
        return f;
    }();
    return fields;
}

bool compositeIsCircular(int type)
{
    return type == CirRcColumn || type == CirSrcColumn || type == CirCft || type == CirSrcTube;
}
bool compositeUsesSteel1(int type) { return type >= RectSrcColumn; }
bool compositeUsesSteel2(int type) { return isCruciform(type); }

// Appends a note to the general caption instead of replacing it, so H of a circular type reads
// "Sec Height (diameter D)". Several symbols are reused by the tube types with another meaning,
// and this is where the user is told so.
std::string compositeCaption(int type, const std::string& symbol)
{
    const std::string base = captionOf(compositeFields(), symbol);
    if (symbol == "H" && compositeIsCircular(type))
        return base + " (diameter D)";
    if (type == RectCft && symbol == "T1")
        return base + " (tube wall tf)";
    if (type == RectCft && symbol == "t1")
        return base + " (tube wall tw)";
    if ((type == CirCft || isTubeInConcrete(type)) && symbol == "T1")
        return base + " (tube wall)";
    if (isTubeInConcrete(type) && symbol == "W1")
        return base + " (tube diameter Dt)";
    return base;
}

// The order of the result is also the order in which readCompositeInput() converts the texts, so
// of two unreadable fields the earlier one is reported. RectCft, for example, gives B, H, T1, t1.
std::vector<std::string> compositeFieldsRead(int type)
{
    checkType(type);
    std::vector<std::string> f;
    if (!compositeIsCircular(type))
        f.push_back("B");
    f.push_back("H");
    if (isColumn(type) || isBeam(type) || isRings(type)) {
        f.insert(f.end(), {"c", "s", "rowsX", "numX", "diaX"});
        // The ring types take their number of rings and the bars per ring from the X fields, so
        // they have no use for the Y fields.
        if (!isRings(type))
            f.insert(f.end(), {"rowsY", "numY", "diaY"});
        if (isColumn(type))
            f.insert(f.end(), {"numC", "diaC"});
    }
    if (isCruciform(type) || type == RectSrcBeam)
        f.insert(f.end(), {"W1", "D1", "T1", "t1"});
    if (isCruciform(type))
        f.insert(f.end(), {"W2", "D2", "T2", "t2"});
    if (type == RectCft)
        f.insert(f.end(), {"T1", "t1"});
    if (type == CirCft)
        f.push_back("T1");
    if (isTubeInConcrete(type))
        f.insert(f.end(), {"W1", "T1"});
    return f;
}

std::vector<FieldSpec> compositeTypeFields(int type)
{
    const std::vector<FieldSpec> all = fieldsFor(type);
    std::vector<FieldSpec> read;
    for (const std::string& s : compositeFieldsRead(type))
        for (const FieldSpec& f : all)
            if (f.symbol == s)
                read.push_back(f);
    return read;
}

CompositeSectionInput readCompositeInput(int type, const FieldTexts& texts)
{
    const std::vector<FieldSpec> fields = fieldsFor(type);
    CompositeSectionInput in;
    in.type = type;
    using Member = double CompositeSectionInput::*;
    // Pairs each symbol with the member it fills. A dimension that the type does not read is
    // skipped and keeps its 0.
    static const std::pair<const char*, Member> numbers[] = {
        {"B", &CompositeSectionInput::B},   {"H", &CompositeSectionInput::H},   {"W1", &CompositeSectionInput::W1},
        {"D1", &CompositeSectionInput::D1}, {"T1", &CompositeSectionInput::T1}, {"t1", &CompositeSectionInput::t1},
        {"W2", &CompositeSectionInput::W2}, {"D2", &CompositeSectionInput::D2}, {"T2", &CompositeSectionInput::T2},
        {"t2", &CompositeSectionInput::t2},
    };
    for (const std::string& s : compositeFieldsRead(type)) {
        for (const auto& [name, member] : numbers)
            if (s == name)
                in.*member = readNumber(fields, texts, s);
        // Bar fields are not in the table above; this call fills them and returns false for the
        // dimensions, so each symbol is stored by just one of the two.
        readLayoutField(in.bars, layoutFields, fields, texts, s);
    }
    checkCompositeInput(in);
    return in;
}

namespace {

// An I section of flange width W along one axis and depth D along the other
// fits the concrete when its corners do.
void checkFits(const FieldChecks& c, const CompositeSectionInput& in, const char* widthSymbol, double across,
               double along, const std::string& which)
{
    // Comparing squares tests the diagonal against the diameter without a root. A 400 x 600
    // section in a circle of 800 gives 160000 + 360000 = 520000, below 640000, and fits. Touching
    // the concrete edge is allowed in both branches.
    if (compositeIsCircular(in.type)) {
        if (!(across * across + along * along <= in.H * in.H))
            c.fail(widthSymbol, which + " (" + numberText(across) + " x " + numberText(along) +
                                    ") does not fit inside the concrete circle of " + c.caption("H") + " = " +
                                    numberText(in.H) + ".");
    } else {
        const double width = across, height = along;
        if (!(width <= in.B && height <= in.H))
            c.fail(widthSymbol, which + " (" + numberText(width) + " wide, " + numberText(height) +
                                    " high) does not fit inside the concrete (" + numberText(in.B) + " x " +
                                    numberText(in.H) + ").");
    }
}

void checkI(const FieldChecks& c, const char* k, double W, double D, double T, double t)
{
    const std::string n(k);
    c.positive("W" + n, W);
    c.positive("D" + n, D);
    c.positive("T" + n, T);
    c.positive("t" + n, t);
    // Keeps some web between the flanges: a depth of 600 with flanges of 25 leaves 550.
    c.lessThanHalf("T" + n, T, "D" + n, D);
    c.lessThan("t" + n, t, "W" + n, W);
}

}  // namespace

void checkCompositeInput(const CompositeSectionInput& in)
{
    checkType(in.type);
    const std::vector<FieldSpec> fields = fieldsFor(in.type);
    const FieldChecks c(fields);
    const bool circular = compositeIsCircular(in.type);
    if (!circular)
        c.positive("B", in.B);
    // The outline has to be known as positive before the cover, the layers and the steel are
    // measured against it.
    c.positive("H", in.H);
    // A ring section has only its diameter to limit the cover, and its B is never read, so B must
    // not be tested here.
    if (isRings(in.type))
        c.coverInside("c", in.bars.cover, {{"H", in.H}});
    else if (isColumn(in.type) || isBeam(in.type))
        c.coverInside("c", in.bars.cover, {{"B", in.B}, {"H", in.H}});
    if (isColumn(in.type))
        checkColumnLayout(c, layoutFields, in.bars, in.B, in.H);
    if (isBeam(in.type))
        checkBeamLayout(c, layoutFields, in.bars, in.H, false);
    if (isRings(in.type))
        checkRingLayout(c, layoutFields, in.bars, in.H);

    if (in.type == RectSrcBeam || isCruciform(in.type)) {
        checkI(c, "1", in.W1, in.D1, in.T1, in.t1);
        checkFits(c, in, "W1", in.W1, in.D1, "Steel section 1");
    }
    if (isCruciform(in.type)) {
        checkI(c, "2", in.W2, in.D2, in.T2, in.t2);
        // Section 2 lies with its depth along x.
        checkFits(c, in, "D2", in.D2, in.W2, "Steel section 2");
        // The web of each section has to pass between the flanges of the other: with D1 = 600 and
        // T1 = 25, t2 must be less than 550.
        c.below("t2", in.t2, in.D1 - 2 * in.T1, "the web height of steel section 1");
        c.below("t1", in.t1, in.D2 - 2 * in.T2, "the web height of steel section 2");
        // Section 2's flanges begin at x = D2/2 - T2 and reach y = W2/2; section 1's begin at y =
        // D1/2 - T1 and reach x = W1/2. They collide only when both comparisons hold. The defaults
        // give 275 < 200, which is false, so they stay clear; with W1 = W2 = 560 both hold (275 <
        // 280 and 280 > 275) and the input is refused. Clearing either direction is enough, hence
        // the two remedies in the message.
        if (in.D2 / 2 - in.T2 < in.W1 / 2 && in.W2 / 2 > in.D1 / 2 - in.T1)
            c.fail("W2", "The flanges of steel section 2 run into the flanges of steel section 1: make " +
                             c.caption("W2") + " at most " + c.caption("D1") + " - 2 x " + c.caption("T1") + " = " +
                             numberText(in.D1 - 2 * in.T1) + ", or " + c.caption("D2") + " at least " +
                             c.caption("W1") + " + 2 x " + c.caption("T2") + " = " + numberText(in.W1 + 2 * in.T2) +
                             ".");
    }
    if (in.type == RectCft) {
        c.positive("T1", in.T1);
        c.positive("t1", in.t1);
        // T1 is the wall at top and bottom and is measured against H, t1 the wall at the sides and
        // is measured against B. Staying below half leaves a concrete core.
        c.lessThanHalf("T1", in.T1, "H", in.H);
        c.lessThanHalf("t1", in.t1, "B", in.B);
    }
    if (in.type == CirCft) {
        c.positive("T1", in.T1);
        c.lessThanHalf("T1", in.T1, "H", in.H);
    }
    if (isTubeInConcrete(in.type)) {
        c.positive("W1", in.W1);
        c.positive("T1", in.T1);
        c.lessThanHalf("T1", in.T1, "W1", in.W1);
        // The tube may be as wide as the concrete, so equality passes here.
        if (circular)
            c.notAbove("W1", in.W1, in.H, c.caption("H"));
        else
            c.notAbove("W1", in.W1, std::min(in.B, in.H),
                       "the smaller of " + c.caption("B") + " and " + c.caption("H"));
    }
}

GeneratedSection buildCompositeSection(const CompositeSectionInput& in)
{
    using namespace shapes;
    checkCompositeInput(in);
    GeneratedSection g;
    // installSection() reads this flag and sets the outline's centre and the reference point to
    // exactly 0.
    g.centredOutline = true;
    const int circleSegments = 24;
    // In a filled tube B and H are the outer steel dimensions, so the concrete is what remains
    // inside the walls: 1000 x 800 with t1 = 20 and T1 = 25 leaves 960 x 750.
    if (in.type == RectCft)
        g.outline = polygon(rectangle8(in.B - 2 * in.t1, in.H - 2 * in.T1));
    else if (in.type == CirCft)
        g.outline = polygon(circle(in.H - 2 * in.T1, circleSegments));
    else if (compositeIsCircular(in.type))
        g.outline = polygon(circle(in.H, circleSegments));
    else
        g.outline = polygon(rectangle8(in.B, in.H));

    if (isColumn(in.type))
        addColumnBars(g.bars, in.B, in.H, in.bars);
    if (isBeam(in.type)) {
        // The third group means side bars to addBeamBars(), but these beams have no field for them
        // and the check does not look at them. A copy with the number set to 0 makes sure none are
        // placed.
        BarLayout noSides = in.bars;
        noSides.thirdNum = 0;
        addBeamBars(g.bars, in.B, in.H, noSides);
    }
    if (isRings(in.type))
        addRingBars(g.bars, in.H, in.bars);

    if (in.type == RectSrcBeam)
        g.steel = polygon(taperI(in.D1, in.W1, in.W1, in.T1, in.T1, in.t1, in.t1));
    if (isCruciform(in.type))
        g.steel = polygon(cruciform(in.W1, in.D1, in.T1, in.t1, in.W2, in.D2, in.T2, in.t2));
    // Height comes before width here, the reverse of rectangle8() above.
    if (in.type == RectCft)
        g.steel = polygon(hollowRectangle(in.H, in.B, in.T1, in.t1));
    if (in.type == CirCft)
        g.steel = polygon(tube(in.H, in.T1));
    if (isTubeInConcrete(in.type))
        g.steel = polygon(tube(in.W1, in.T1));
    return g;
}

void generateCompositeSection(SectionModel& model, const CompositeSectionInput& input)
{
    // The argument is built, and any refusal thrown, before installSection() starts, so a refused
    // input leaves the model as it was.
    installSection(model, buildCompositeSection(input), Install::Composite);
}

}  // namespace velt
