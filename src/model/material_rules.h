#pragma once
// What a material grade and a rebar must satisfy to be used: the one place
// these rules live, for the material editor, the section file and the
// builders alike.

#include <optional>
#include <string>
#include <string_view>

#include "model/errors.h"
#include "model/records.h"
#include "model/section_model.h"

namespace velt {

// A value of a grade that cannot be: the field by its record name ("EC",
// "FC", "EPS_0", "EPS_CU", "ES", "FY") and why, as the end of a sentence
// ("must be greater than 0").
struct MaterialFault {
    std::string field;
    std::string reason;
};

// Bounds far beyond any building material, so that sums over a section's
// fibers (forces, stiffness) stay finite: moduli and strengths in MPa,
// strains as ratios.
inline constexpr double MAX_MODULUS = 1e7;
inline constexpr double MAX_STRENGTH = 1e5;
inline constexpr double MAX_STRAIN = 1;

// Concrete: EC, FC, EPS_0 and EPS_CU above 0 and within their bounds, and the
// strain at peak stress below the crushing strain. The first fault in that
// order.
std::optional<MaterialFault> concreteFault(const TMAT& m);

// Steel: ES and FY above 0 and within their bounds.
std::optional<MaterialFault> steelFault(const TMAT& m);

// The largest rebar diameter (mm) a section may hold: far beyond any bar or
// bundle, and small enough that areas and moments stay finite.
inline constexpr double MAX_BAR_DIAMETER = 1000;

// A bar diameter DB (mm) that cannot be: why, as the end of a sentence
// ("must be greater than 0 mm"); nothing for a sound one.
std::optional<std::string> barDiameterFault(double DB);

// A grade refused for `fault`; the message names the field and the grade.
class MaterialError : public VeltError {
public:
    MaterialError(const MaterialFault& fault, const std::string& grade);
    const MaterialFault& fault() const { return fault_; }

private:
    MaterialFault fault_;
};

// The largest limiting strain an analysis may hold: beyond a tenth no law
// here means anything.
inline constexpr double MAX_LIMIT_STRAIN = 0.1;

// The limiting-strain setting from its text: "grade" (any case: the
// concrete grade's ultimate strain) or a strain above 0 and at most
// MAX_LIMIT_STRAIN. Throws ConversionError for a text that is neither, with
// the reason.
LimitStrainSetting parseLimitStrain(std::string_view text);

// The setting as text: "grade" or the strain.
std::string limitStrainText(const LimitStrainSetting& setting);

// The grade named `name` in `table` (1-based). Throws VeltError saying which
// names the table holds when none is called so; `kind` ("concrete",
// "steel") names the table in the message.
int gradeNamed(const Counted<TMAT>& table, std::string_view name, const char* kind);

}  // namespace velt
