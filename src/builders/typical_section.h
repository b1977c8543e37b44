#pragma once
// The typical reinforced-concrete section builder without its dialog:
// fifteen parametric shapes, each an outline, a rebar line at the cover
// distance and the bars.

#include <string>
#include <vector>

#include "builders/builder_fields.h"
#include "builders/generated_section.h"
#include "model/section_model.h"

namespace velt {

inline constexpr int TYPICAL_SHAPE_COUNT = 15;

// How a typical shape gets its bars.
enum class TypicalBars {
    Column,  // reinforcement rows: x faces, y faces, corner bundles
    Beam,  // reinforcement rows: bottom face, top face, sides
    Rings,  // reinforcement row 1 on concentric rings
    RebarLine,  // one bar of the typical diameter at each rebar-line vertex
};

struct TypicalShape {
    std::string item;  // the shape list's text
    std::vector<FieldSpec> dimensions;  // the dimension boxes in order
    TypicalBars bars = TypicalBars::RebarLine;
    bool round = false;  // its outline has arcs (segments apply)
    std::string rowCaptions[3];  // reinforcement rows (Column, Beam, Rings)
};

const TypicalShape& typicalShape(int shape);

// Every field shape `shape` reads, dimensions first, with the captions the
// dialog shows and its defaults for that shape.
std::vector<FieldSpec> typicalFields(int shape);

struct TypicalSectionInput {
    int shape = 0;
    // Dimensions; a shape uses the ones its boxes name.
    double B = 0, H = 0, D = 0, W = 0, T = 0, t = 0, Wt = 0, Wb = 0, Tt = 0, Tb = 0, tt = 0, tb = 0, d = 0, w = 0;
    // The cover d1 (face to bar centre, also the rebar line's distance from
    // the faces), the row spacer s and the three reinforcement rows.
    BarLayout bars{35, 25, {1, 2, 25}, {1, 2, 25}, 1, 25};
    double dtyp = 25;  // bar diameter on the rebar line
    int segments = 24;  // outline points per full circle of the round shapes
    double rotation = 0;  // degrees anticlockwise about the origin
};

// Reads the fields of `shape` from `texts` (a missing text reads as the
// field's default). Throws FieldConversionError naming the box.
TypicalSectionInput readTypicalInput(int shape, const FieldTexts& texts);

// Refuses geometry that cannot exist with a FieldGeometryError naming the
// field; plausible-but-unusual values pass.
void checkTypicalInput(const TypicalSectionInput& input);

// The section of a checked input (checks it first).
GeneratedSection buildTypicalSection(const TypicalSectionInput& input);

// "Gen Section": builds, and only then empties the model and writes the new
// section into it, fitting the view to a W × H window.
void generateTypicalSection(SectionModel& model, const TypicalSectionInput& input);

// Dimension marks of the unrotated shape, for its sketch.
std::vector<DimensionMark> typicalDimensionMarks(const TypicalSectionInput& input);

// The value of a dimension symbol of the input ("D" → input.D).
double typicalValue(const TypicalSectionInput& input, const std::string& symbol);

}  // namespace velt
