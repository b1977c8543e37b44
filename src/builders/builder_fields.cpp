/*
 * Turns the text given for a field into a number and refuses values that make no sense, with an
 * error that carries the field's symbol. A text is looked up in the map first and in the field's
 * default second, then converted; a ConversionError from that step is rethrown with the symbol
 * attached. The checks work on values already converted and end in fail() when a rule is broken,
 * so a caller can run them in sequence and the first broken rule is the one reported.
 */
#include "builders/builder_fields.h"

#include <cmath>

#include "model/material_rules.h"
#include "model/number_text.h"

namespace velt {

std::string faultyField(const std::exception& error)
{
    // A field error inherits from FieldRef beside its exception base, so this casts sideways from
    // one base to the other and gives null for an error that names no field.
    const auto* ref = dynamic_cast<const FieldRef*>(&error);
    return ref ? ref->symbol() : std::string();
}

FieldTexts defaultTexts(const std::vector<FieldSpec>& fields)
{
    FieldTexts texts;
    for (const FieldSpec& f : fields)
        texts[f.symbol] = f.defaultText;
    return texts;
}

namespace {

const FieldSpec* findField(const std::vector<FieldSpec>& fields, const std::string& symbol)
{
    for (const FieldSpec& f : fields)
        if (f.symbol == symbol)
            return &f;
    return nullptr;
}

std::string textOf(const std::vector<FieldSpec>& fields, const FieldTexts& texts, const std::string& symbol)
{
    // An entry that is present but empty is returned as it is; only a missing key falls back to
    // the default.
    if (const auto it = texts.find(symbol); it != texts.end())
        return it->second;
    const FieldSpec* f = findField(fields, symbol);
    return f ? f->defaultText : std::string();
}

}  // namespace

double readNumber(const std::vector<FieldSpec>& fields, const FieldTexts& texts, const std::string& symbol)
{
    try {
        return StrToFloat(textOf(fields, texts, symbol));
    } catch (const ConversionError& e) {
        throw FieldConversionError(symbol, e.what());
    }
}

int readInteger(const std::vector<FieldSpec>& fields, const FieldTexts& texts, const std::string& symbol)
{
    try {
        return StrToInt(textOf(fields, texts, symbol));
    } catch (const ConversionError& e) {
        throw FieldConversionError(symbol, e.what());
    }
}

std::string captionOf(const std::vector<FieldSpec>& fields, const std::string& symbol)
{
    const FieldSpec* f = findField(fields, symbol);
    return f ? f->caption : symbol;
}

std::string numberText(double v) { return Format("%g", {v}); }

void FieldChecks::fail(const std::string& symbol, const std::string& message) const
{
    throw FieldGeometryError(symbol, message);
}

void FieldChecks::positive(const std::string& symbol, double value) const
{
    // Negated so that NaN, for which the comparison is false, is refused as well; the other checks
    // on doubles here do the same.
    if (!(value > 0))
        fail(symbol, caption(symbol) + " = " + numberText(value) + " must be greater than 0.");
}

void FieldChecks::barDiameter(const std::string& symbol, double value) const
{
    if (const auto fault = barDiameterFault(value))
        fail(symbol, caption(symbol) + " = " + numberText(value) + " " + *fault + ".");
}

void FieldChecks::notNegative(const std::string& symbol, int value) const { atLeast(symbol, value, 0); }

void FieldChecks::atLeast(const std::string& symbol, int value, int minimum) const
{
    if (value < minimum)
        fail(symbol,
             caption(symbol) + " = " + std::to_string(value) + " must be at least " + std::to_string(minimum) + ".");
}

void FieldChecks::below(const std::string& symbol, double value, double limit, const std::string& limitText) const
{
    if (!(value < limit))
        fail(symbol, caption(symbol) + " = " + numberText(value) + " must be less than " + limitText + " = " +
                         numberText(limit) + ".");
}

void FieldChecks::notAbove(const std::string& symbol, double value, double limit, const std::string& limitText) const
{
    if (!(value <= limit))
        fail(symbol, caption(symbol) + " = " + numberText(value) + " must not be larger than " + limitText + " = " +
                         numberText(limit) + ".");
}

void FieldChecks::lessThan(const std::string& symbol, double value, const std::string& other, double otherValue) const
{
    below(symbol, value, otherValue, caption(other));
}

void FieldChecks::lessThanHalf(const std::string& symbol, double value, const std::string& other,
                               double otherValue) const
{
    // With another value of 600 the limit is 300: 299 passes, 300 is refused.
    below(symbol, value, otherValue / 2, "half of " + caption(other));
}

void FieldChecks::coverInside(const std::string& symbol, double value,
                              const std::vector<std::pair<std::string, double>>& thicknesses) const
{
    positive(symbol, value);
    // The thicknesses are tried in the caller's order and the first one that is too small is
    // named. The limit is strict, so a cover of 400 in a thickness of 800 fails: the bars of both
    // faces would meet in the middle.
    for (const auto& [other, thickness] : thicknesses)
        if (!(value < thickness / 2))
            fail(symbol, caption(symbol) + " = " + numberText(value) +
                             " puts the bars outside the concrete: it must be less than half of " + caption(other) +
                             " = " + numberText(thickness) + ".");
}

}  // namespace velt
