/*
 * Turns the dimension texts of a numbered steel shape into a polygon and installs it in the model.
 * The shape table supplies the fields, readSteelInput stores their numbers through a table of
 * member pointers, and checkSteelInput tests them before buildSteelPolygon picks the matching
 * vertex list. The shape number ties these together: it indexes the table and selects the case in
 * each switch, so a new or moved shape has to be changed in all of them.
 */
#include "builders/steel_section.h"

#include <stdexcept>

#include "builders/section_shapes.h"

namespace velt {

namespace {

// The position in the list is the shape number. Each symbol must also occur in members below,
// since readSteelInput passes over an unknown one and steelValue throws for it.
std::vector<SteelShape> makeShapes()
{
    const std::vector<FieldSpec> flanged = {{"D", "Overall depth(D)", "700"},
                                            {"W", "Flange width(W)", "500"},
                                            {"T", "Flange thickness(T)", "50"},
                                            {"t", "Web thickness(t)", "50"}};
    return {
        // B is the extent in y and H the extent in x.
        {"Rectangle Section[0]", {{"B", "Section Dim B", "1000"}, {"H", "Section Dim H", "1000"}}},
        {"Rect Hollow Section[1]", flanged},
        {"Circular Section[2]", {{"D", "Section Dia D(mm)", "800"}}},
        {"I Section[3]", flanged},
        {"T Section[4]", flanged},
        {"Channel Section[5]", flanged},
        {"Angle Section[6]", flanged},
        {"Cross Section[7]", flanged},
        {"Tube Section[8]", {{"D", "Depth(D)", "1000"}, {"T", "Thick(T)", "50"}}},
        {"General I Section[9]",
         {{"D", "Overall depth(D)", "1000"},
          {"Wt", "Flange width Top(Wt)", "800"},
          {"Wb", "Flange width Bot(Wb)", "800"},
          {"Tt", "Flange thick Top(Tt)", "40"},
          {"Tb", "Flange thick Bot(Tb)", "40"},
          {"t", "Web thick(t)", "40"}}},
    };
}

using Member = double SteelSectionInput::*;
// Symbols are compared case by case, so T and t are different dimensions.
constexpr std::pair<const char*, Member> members[] = {
    {"B", &SteelSectionInput::B},   {"H", &SteelSectionInput::H},   {"D", &SteelSectionInput::D},
    {"W", &SteelSectionInput::W},   {"T", &SteelSectionInput::T},   {"t", &SteelSectionInput::t},
    {"Wt", &SteelSectionInput::Wt}, {"Wb", &SteelSectionInput::Wb}, {"Tt", &SteelSectionInput::Tt},
    {"Tb", &SteelSectionInput::Tb},
};

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Numbers such as -1 or 10 throw before the vector is indexed.
const SteelShape& steelShape(int shape)
{
    static const std::vector<SteelShape> shapes = makeShapes();
    if (shape < 0 || shape >= STEEL_SHAPE_COUNT)
        throw VeltError("There is no steel section shape " + std::to_string(shape) + " (0 … " +
                        std::to_string(STEEL_SHAPE_COUNT - 1) + ").");
    return shapes[static_cast<std::size_t>(shape)];
}

double steelValue(const SteelSectionInput& input, const std::string& symbol)
{
    for (const auto& [name, member] : members)
        if (symbol == name)
            return input.*member;
    throw std::invalid_argument("no dimension " + symbol);
}

// Dimensions the shape does not use stay 0: for the tube only D and T are read.
SteelSectionInput readSteelInput(int shape, const FieldTexts& texts)
{
    const std::vector<FieldSpec>& fields = steelShape(shape).dimensions;
    SteelSectionInput in;
    in.shape = shape;
    for (const FieldSpec& f : fields)
        for (const auto& [name, member] : members)
            if (f.symbol == name)
                in.*member = readNumber(fields, texts, f.symbol);
    return in;
}

void checkSteelInput(const SteelSectionInput& in)
{
    const std::vector<FieldSpec>& fields = steelShape(in.shape).dimensions;
    const FieldChecks c(fields);
    // Only the shape's own dimensions are tested, as the unused ones are 0 and would be refused.
    for (const FieldSpec& f : fields)
        c.positive(f.symbol, steelValue(in, f.symbol));
    switch (in.shape) {
    case 1:
        // Two walls share each direction, so each must stay under half the size; otherwise the
        // hole would vanish or turn inside out.
        c.lessThanHalf("T", in.T, "D", in.D);
        c.lessThanHalf("t", in.t, "W", in.W);
        break;
    case 3:
    case 5:
        c.lessThanHalf("T", in.T, "D", in.D);
        c.lessThan("t", in.t, "W", in.W);
        break;
    case 4:
    case 6:
    case 7:
        c.lessThan("T", in.T, "D", in.D);
        c.lessThan("t", in.t, "W", in.W);
        break;
    case 8:
        c.lessThanHalf("T", in.T, "D", in.D);
        break;
    case 9:
        // The flanges may differ, so their sum is what counts: with D = 1000 and Tb = 40, Tt must
        // stay below 960 to leave some web.
        c.below("Tt", in.Tt, in.D - in.Tb, c.caption("D") + " - " + c.caption("Tb"));
        c.lessThan("t", in.t, "Wt", in.Wt);
        c.lessThan("t", in.t, "Wb", in.Wb);
        break;
    }
}

TPOLYSHAPE buildSteelPolygon(const SteelSectionInput& in)
{
    using namespace shapes;
    checkSteelInput(in);
    switch (in.shape) {
    case 0:
        // rectangle8 takes the x size first, hence H before B.
        return polygon(rectangle8(in.H, in.B));
    case 1:
        return polygon(hollowRectangle(in.D, in.W, in.T, in.t));
    case 2:
        // Runs from 0° to 345° in 24 points, and the spare element repeats the first vertex (D/2,
        // 0). circle would start at 15° instead, and the spare would then match its last vertex.
        return polygon(arc(0, 0, in.D / 2, in.D / 2, 0, 15, 24), {in.D / 2, 0});
    case 3:
        return polygon(taperI(in.D, in.W, in.W, in.T, in.T, in.t, in.t));
    case 4:
        return polygon(taperT(in.D, in.W, in.T, in.t, in.t));
    case 5:
        return polygon(channel(in.D, in.W, in.T, in.t));
    case 6:
        return polygon(taperAngle(in.D, in.W, in.T, in.t, in.t));
    case 7:
        return polygon(cross(in.D, in.W, in.T, in.t));
    case 8:
        return polygon(tube(in.D, in.T));
    case 9:
        return polygon(taperI(in.D, in.Wt, in.Wb, in.Tt, in.Tb, in.t, in.t));
    }
    return {};
}

// The polygon is built and checked before the model is touched, so refused input changes nothing.
// Outline and bars stay empty in g, which suits Install::Steel because it replaces only the steel.
void generateSteelSection(SectionModel& model, const SteelSectionInput& input)
{
    GeneratedSection g;
    g.steel = buildSteelPolygon(input);
    installSection(model, g, Install::Steel);
}

// Does no checking, so marks come back even for sizes that buildSteelPolygon would refuse, and a
// shape number outside the list gives no marks instead of an exception.
std::vector<DimensionMark> steelDimensionMarks(const SteelSectionInput& in)
{
    using namespace shapes;
    switch (in.shape) {
    case 0:
        return rectangleMarks("H", in.H, "B", in.B);
    case 1:
        return hollowRectangleMarks(in.D, in.W, in.T, in.t);
    case 2:
        return circleMarks(in.D);
    case 3:
        return iMarks(Family::Plain, in.D, in.W, in.W, in.T, in.T, in.t, in.t);
    case 4:
        return tMarks(Family::Plain, in.D, in.W, in.T, in.t, in.t);
    case 5:
        return channelMarks(in.D, in.W, in.T, in.t);
    case 6:
        return angleMarks(Family::Plain, in.D, in.W, in.T, in.t, in.t);
    case 7:
        return crossMarks(in.D, in.W, in.T, in.t);
    case 8:
        return tubeMarks(in.D, in.T);
    case 9:
        return iMarks(Family::General, in.D, in.Wt, in.Wb, in.Tt, in.Tb, in.t, in.t);
    }
    return {};
}

}  // namespace velt
