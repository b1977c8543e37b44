#pragma once
// The input fields of the section builders as plain data: each field has a
// symbol (the letter the formulas and sketches use), a caption and a default
// text. The dialogs and the batch program fill a symbol → text map from their
// own sources; conversion and the plausibility checks happen here, once, and
// every error names the field it is about.

#include <map>
#include <string>
#include <vector>

#include "model/errors.h"

namespace velt {

struct FieldSpec {
    std::string symbol;  // "D", "Wt", "d1", "rows1", …
    std::string caption;  // the caption shown beside the box
    std::string defaultText;  // the box's default
    bool integer = false;  // read as a whole number
};

// Field texts by symbol.
using FieldTexts = std::map<std::string, std::string>;

// Mixed into the builders' errors: the symbol of the field at fault, so that
// a dialog can put the cursor into that box.
class FieldRef {
public:
    explicit FieldRef(std::string symbol) : symbol_(std::move(symbol)) {}
    virtual ~FieldRef() = default;
    const std::string& symbol() const { return symbol_; }

private:
    std::string symbol_;
};

// A box whose text is not a number; what() is the platform text alone.
class FieldConversionError : public ConversionError, public FieldRef {
public:
    FieldConversionError(const std::string& symbol, const std::string& message)
        : ConversionError(message), FieldRef(symbol)
    {
    }
};

// A value that describes geometry which cannot exist.
class FieldGeometryError : public GeometryError, public FieldRef {
public:
    FieldGeometryError(const std::string& symbol, const std::string& message) : GeometryError(message), FieldRef(symbol)
    {
    }
};

// The symbol of the field an error is about, or "" when it names none.
std::string faultyField(const std::exception& error);

// The texts of the given fields' defaults.
FieldTexts defaultTexts(const std::vector<FieldSpec>& fields);

// Reads one field of `fields` from `texts`: the number, or a
// FieldConversionError with the platform's message. A field without text in
// the map reads as its default.
double readNumber(const std::vector<FieldSpec>& fields, const FieldTexts& texts, const std::string& symbol);
int readInteger(const std::vector<FieldSpec>& fields, const FieldTexts& texts, const std::string& symbol);

// A caption or, for a symbol not among the fields, the symbol itself.
std::string captionOf(const std::vector<FieldSpec>& fields, const std::string& symbol);

// Plausibility checks that throw FieldGeometryError with a message naming
// the field by its caption.
class FieldChecks {
public:
    explicit FieldChecks(const std::vector<FieldSpec>& fields) : fields_(fields) {}

    // value > 0.
    void positive(const std::string& symbol, double value) const;
    // A bar diameter by the rules every rebar keeps (material_rules.h).
    void barDiameter(const std::string& symbol, double value) const;
    // value ≥ 0 (counts).
    void notNegative(const std::string& symbol, int value) const;
    // value ≥ minimum (counts).
    void atLeast(const std::string& symbol, int value, int minimum) const;
    // value < limit, where the limit is described as `limitText`.
    void below(const std::string& symbol, double value, double limit, const std::string& limitText) const;
    // value ≤ limit.
    void notAbove(const std::string& symbol, double value, double limit, const std::string& limitText) const;
    // value < other field's value.
    void lessThan(const std::string& symbol, double value, const std::string& other, double otherValue) const;
    // value < half of other field's value.
    void lessThanHalf(const std::string& symbol, double value, const std::string& other, double otherValue) const;
    // A rebar cover: value < half of each given thickness, so that the bars
    // lie inside the material.
    void coverInside(const std::string& symbol, double value,
                     const std::vector<std::pair<std::string, double>>& thicknesses) const;

    [[noreturn]] void fail(const std::string& symbol, const std::string& message) const;
    std::string caption(const std::string& symbol) const { return captionOf(fields_, symbol); }

private:
    const std::vector<FieldSpec>& fields_;
};

// A number as the messages show it: "1000", "12.5".
std::string numberText(double v);

}  // namespace velt
