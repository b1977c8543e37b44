/*
 * Checks material values against their bounds and turns grade names and limit strains from text
 * into settings and back. The fault functions return the first broken rule, or nothing, and leave
 * it to the caller to throw; MaterialError makes a message of such a fault. The parsing and lookup
 * functions throw themselves, with the accepted values in the message.
 */
#include "model/material_rules.h"

#include <cctype>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "model/number_text.h"

namespace velt {

namespace {

struct Bounded {
    const char* field;
    double value;
    double max;
};

std::optional<MaterialFault> firstOutOfBounds(std::initializer_list<Bounded> values)
{
    for (const Bounded& b : values) {
        // Written as a negated comparison so that NaN, which fails every comparison, is refused
        // too; infinity is caught by the upper bound.
        if (!(b.value > 0))
            return MaterialFault{b.field, "must be greater than 0"};
        if (!(b.value <= b.max))
            return MaterialFault{b.field, "must not be larger than " + Format("%g", {b.max})};
    }
    return std::nullopt;
}

}  // namespace

std::optional<MaterialFault> concreteFault(const TMAT& m)
{
    // The bounds come first, so the two strains compared afterwards are known to be real numbers
    // above 0.
    if (auto f = firstOutOfBounds({{"EC", m.EC, MAX_MODULUS},
                                   {"FC", m.FC, MAX_STRENGTH},
                                   {"EPS_0", m.EPS_0, MAX_STRAIN},
                                   {"EPS_CU", m.EPS_CU, MAX_STRAIN}}))
        return f;
    // The stress-strain curve rises to its peak at EPS_0 and ends at EPS_CU.
    if (!(m.EPS_0 < m.EPS_CU))
        return MaterialFault{"EPS_0", "must be below the ultimate strain eps_cu"};
    return std::nullopt;
}

std::optional<MaterialFault> steelFault(const TMAT& m)
{
    return firstOutOfBounds({{"ES", m.ES, MAX_MODULUS}, {"FY", m.FY, MAX_STRENGTH}});
}

std::optional<std::string> barDiameterFault(double DB)
{
    if (!(DB > 0))
        return "must be greater than 0 mm";
    if (!(DB <= MAX_BAR_DIAMETER))
        return "must not be larger than " + Format("%g", {MAX_BAR_DIAMETER}) + " mm";
    return std::nullopt;
}

// The message joins field, grade and reason, as in "EC of grade X must be greater than 0.".
MaterialError::MaterialError(const MaterialFault& fault, const std::string& grade)
    : VeltError(fault.field + " of grade " + grade + " " + fault.reason + "."), fault_(fault)
{
}

LimitStrainSetting parseLimitStrain(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // With "grade" the value is only the default; fromGrade is what tells the two kinds of setting
    // apart.
    if (lower == "grade")
        return LimitStrainSetting{true, DEFAULT_LIMIT_STRAIN};
    double v = 0;
    // v is looked at only when the text parsed. 0 is refused, MAX_LIMIT_STRAIN itself is accepted.
    if (!TryStrToFloat(text, v) || !(v > 0) || !(v <= MAX_LIMIT_STRAIN))
        throw ConversionError("'" + std::string(text) +
                              "' is not a limit strain: give \"grade\" (the concrete grade's ultimate strain) or a "
                              "strain above 0 and at most " +
                              Format("%g", {MAX_LIMIT_STRAIN}));
    return LimitStrainSetting{false, v};
}

std::string limitStrainText(const LimitStrainSetting& setting)
{
    // %g without a precision writes up to 15 significant digits.
    return setting.fromGrade ? std::string("grade") : Format("%g", {setting.value});
}

// The comparison is exact, case included, and the first of several equal names wins. The result is
// a 1-based index; a missing name throws, so callers need no check for 0.
int gradeNamed(const Counted<TMAT>& table, std::string_view name, const char* kind)
{
    for (int i = 1; i <= table.count(); ++i)
        if (table[i].NAME == name)
            return i;
    std::string names;
    for (int i = 1; i <= table.count(); ++i)
        names += (i > 1 ? ", " : "") + table[i].NAME;
    throw VeltError(std::string("no ") + kind + " grade named '" + shortText(name) + "' in the material table (" +
                    (names.empty() ? std::string("it holds none") : "there are: " + names) + ")");
}

}  // namespace velt
