#pragma once
// The steel section builder without its dialog: ten parametric shapes, each
// one structural-steel polygon that becomes the model's only steel shape.

#include <string>
#include <vector>

#include "builders/builder_fields.h"
#include "builders/generated_section.h"
#include "model/section_model.h"

namespace velt {

inline constexpr int STEEL_SHAPE_COUNT = 10;

struct SteelShape {
    std::string item;  // the shape list's text
    std::vector<FieldSpec> dimensions;  // the dimension boxes in order
};

const SteelShape& steelShape(int shape);

struct SteelSectionInput {
    int shape = 0;
    double B = 0, H = 0, D = 0, W = 0, T = 0, t = 0, Wt = 0, Wb = 0, Tt = 0, Tb = 0;
};

// Reads the dimension boxes of `shape` (a missing text reads as the box's
// default). Throws FieldConversionError naming the box.
SteelSectionInput readSteelInput(int shape, const FieldTexts& texts);

// Refuses geometry that cannot exist with a FieldGeometryError.
void checkSteelInput(const SteelSectionInput& input);

// The steel polygon of a checked input (checks it first).
TPOLYSHAPE buildSteelPolygon(const SteelSectionInput& input);

// "Gen Section": the polygon replaces every steel shape of the model; the
// outline and the bars stay. The view is fitted to a W × H window.
void generateSteelSection(SectionModel& model, const SteelSectionInput& input);

std::vector<DimensionMark> steelDimensionMarks(const SteelSectionInput& input);

// The value of a dimension symbol of the input.
double steelValue(const SteelSectionInput& input, const std::string& symbol);

}  // namespace velt
