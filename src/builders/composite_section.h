#pragma once
// The composite section builder without its dialog: reinforced-concrete,
// steel-reinforced-concrete and concrete-filled-tube sections in one step.

#include <string>
#include <vector>

#include "builders/builder_fields.h"
#include "builders/generated_section.h"
#include "model/section_model.h"

namespace velt {

inline constexpr int COMPOSITE_TYPE_COUNT = 10;

// The type list's texts.
const std::vector<std::string>& compositeTypes();

// Every field of the dialog with its default, in the dialog's order.
const std::vector<FieldSpec>& compositeFields();

// The symbols type `type` reads.
std::vector<std::string> compositeFieldsRead(int type);
// The fields type `type` reads, in that order, with their defaults and the
// captions they have for the type.
std::vector<FieldSpec> compositeTypeFields(int type);

// Whether a type's concrete outline is a circle (its diameter is "Sec
// Height"), and which steel section groups it shows.
bool compositeIsCircular(int type);
bool compositeUsesSteel1(int type);
bool compositeUsesSteel2(int type);

struct CompositeSectionInput {
    int type = 0;
    double B = 0, H = 0;  // H is the diameter D of the circular types
    BarLayout bars;  // cover c, spacer s; X, Y and corner rows
    // Steel section 1 (for the tubes: W1 the tube diameter Dt, T1 its
    // wall tf; for the rectangular CFT: T1 = tf, t1 = tw) and section 2.
    double W1 = 0, D1 = 0, T1 = 0, t1 = 0, W2 = 0, D2 = 0, T2 = 0, t2 = 0;
};

// "Input Data": reads the fields type `type` reads and checks them. Throws
// FieldConversionError or FieldGeometryError naming the field.
CompositeSectionInput readCompositeInput(int type, const FieldTexts& texts);

// Refuses geometry that cannot exist with a FieldGeometryError.
void checkCompositeInput(const CompositeSectionInput& input);

// The section of a checked input (checks it first).
GeneratedSection buildCompositeSection(const CompositeSectionInput& input);

// "Gen Section": replaces the outline and the bars and, for the composite
// types, makes the steel polygon the only steel shape; the view is fitted
// to a W × H window.
void generateCompositeSection(SectionModel& model, const CompositeSectionInput& input);

// The caption a field has in the messages for a type ("Sec Height" is the
// diameter of the circular types, "Flange Thick" the wall of a tube).
std::string compositeCaption(int type, const std::string& symbol);

}  // namespace velt
