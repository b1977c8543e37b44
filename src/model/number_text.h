#pragma once
// Numbers to text and back. Every conversion of typed or file text to a number
// goes through StrToFloat / StrToInt, and every formatted number through
// Format, so the period as decimal separator and the error texts are the same
// everywhere.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace velt {

// Decimal number with a period, optional sign and exponent, blanks around it
// allowed. Throws ConversionError "'<text>' is not a valid floating point
// value" for anything else, including texts out of range, "nan" and "inf".
double StrToFloat(std::string_view text);

// Decimal 32-bit integer, blanks around it allowed. Throws ConversionError
// "'<text>' is not a valid integer value".
int StrToInt(std::string_view text);

// Non-throwing forms.
bool TryStrToFloat(std::string_view text, double& value);
bool TryStrToInt(std::string_view text, int& value);

// One argument of Format.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<long long>(v)) {}
    FormatArg(long v) : value_(static_cast<long long>(v)) {}
    FormatArg(long long v) : value_(v) {}
    FormatArg(unsigned v) : value_(static_cast<long long>(v)) {}
    FormatArg(std::size_t v) : value_(static_cast<long long>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v)) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}

    const std::variant<long long, double, std::string>& value() const { return value_; }

private:
    std::variant<long long, double, std::string> value_;
};

// Formats with the patterns the reports and files are written in: "%D",
// "%0.3F", "%0.5E", "%s", with optional "-" (left-justify), width and
// precision, case-insensitive. The letters follow the classic Pascal runtime:
//   d  integer (precision = minimum digits)
//   f  fixed, precision = decimals (default 2)
//   e  scientific "d.dddE+ddd": precision = significant digits (default 15),
//      exponent of at least three digits
//   g  general, shortest of fixed and scientific (precision default 15)
//   n  fixed with thousands separators
//   s  text (precision = maximum length)
// A fixed or scientific number that rounds to zero is written without a minus
// sign. Throws std::invalid_argument for a pattern that does not match its
// arguments.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace velt
