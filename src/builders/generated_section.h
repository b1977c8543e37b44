#pragma once
// What a builder produces before it touches the model (outline, rebar line,
// bars, steel polygon), the bar layouts they share, and how a result enters
// the model. Builders check every value first and build a GeneratedSection;
// only a complete one is written into the model, so a refused input leaves
// the section on screen as it was.

#include <string>
#include <vector>

#include "builders/builder_fields.h"
#include "builders/section_shapes.h"
#include "model/records.h"
#include "model/section_model.h"

namespace velt {

struct GeneratedSection {
    TPOLYSHAPE outline;  // concrete outline; NPOINT = 0: none
    TPOLYSHAPE rebarLine;  // NPOINT = 0: none
    std::vector<TBAR> bars;
    TPOLYSHAPE steel;  // structural steel; NPOINT = 0: none
    // The outline is symmetric about the origin by construction, so its
    // centroid is (0, 0) exactly rather than up to rounding.
    bool centredOutline = false;
};

// Bar layouts. A row is `rows` layers of `num` bars of diameter `dia`; the
// first layer lies on the cover line, further ones `spacer` further inwards.
struct BarRow {
    int rows = 0;
    int num = 0;
    double dia = 0;
};

struct BarLayout {
    double cover = 0;  // face to bar centre
    double spacer = 0;  // between layers
    BarRow first;  // column: faces y = ±H/2; beam: face y = −H/2; rings
    BarRow second;  // column: faces x = ±B/2; beam: face y = +H/2
    int thirdNum = 0;  // column: bars in each corner bundle; beam: bars on each side
    double thirdDia = 0;
};

// Column: `first.num` bars on each face y = ±H/2 spaced evenly between the
// corner bars, `second.num` on each face x = ±B/2, and four corner bars
// standing for a bundle of `thirdNum` bars.
void addColumnBars(std::vector<TBAR>& bars, double B, double H, const BarLayout& layout);

// Beam: `first.num` bars from cover line to cover line along y = −H/2 (a
// single bar at the middle), `second.num` along y = +H/2, and `thirdNum`
// bars on each side between the cover lines.
void addBeamBars(std::vector<TBAR>& bars, double B, double H, const BarLayout& layout);

// Circular column: `first.num` bars per ring at angles i·360°/num
// (i = 1 … num), `first.rows` rings.
void addRingBars(std::vector<TBAR>& bars, double D, const BarLayout& layout);

// The most bars one layout may make.
inline constexpr int MAX_GENERATED_BARS = 10000;

// The symbols of a layout's fields in a builder.
struct BarLayoutFields {
    const char* cover;
    const char* spacer;
    const char* rows1;
    const char* num1;
    const char* dia1;
    const char* rows2;
    const char* num2;
    const char* dia2;
    const char* num3;
    const char* dia3;
};

// Reads `symbol` into the layout when it names one of the layout's fields;
// false when it names none. Throws FieldConversionError as readNumber.
bool readLayoutField(BarLayout& layout, const BarLayoutFields& f, const std::vector<FieldSpec>& fields,
                     const FieldTexts& texts, const std::string& symbol);

// Plausibility of the layouts (the cover is checked against the outline by
// the builder): counts not negative, diameters and a needed spacer above
// zero, at least one bar per corner bundle, and inner layers that stay short
// of the layers of the opposite face or of the centre.
void checkColumnLayout(const FieldChecks& c, const BarLayoutFields& f, const BarLayout& l, double B, double H);
void checkBeamLayout(const FieldChecks& c, const BarLayoutFields& f, const BarLayout& l, double H, bool sideBars);
void checkRingLayout(const FieldChecks& c, const BarLayoutFields& f, const BarLayout& l, double D);

// How a builder's result enters the model.
enum class Install {
    Typical,  // empties the model first, then outline, rebar line and bars
    Steel,  // the steel polygon becomes the only one; the rest stays
    Composite,  // outline and bars replaced, the rebar line and the old mesh
                // dropped, the steel polygon (when the section has one) the
                // only one
};

// Writes `section` into the model as `how` says, then runs the recompute
// chain (centroids, reference point, steel areas, view fitted to a W × H
// window). All or nothing: when any step throws, the model is unchanged.
void installSection(SectionModel& model, const GeneratedSection& section, Install how);

}  // namespace velt
