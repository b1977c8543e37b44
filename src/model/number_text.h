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
// value" for anything else ("nan" and "inf" among them), and "'<text>' is out
// of range for a floating point value" for a number too large for a double
// or so small that it would lose its digits (a non-zero value that rounds to
// zero or to a denormal). The text is shortened as shortText does.
double StrToFloat(std::string_view text);

// Decimal 32-bit integer, blanks around it allowed. Throws ConversionError
// "'<text>' is not a valid integer value", or "'<text>' is out of range for
// an integer value" for digits beyond the 32-bit range.
int StrToInt(std::string_view text);

// A text as messages quote it: at most `limit` characters, longer ones cut
// with "…" and their length, so that a damaged file's megabyte field is not
// echoed whole. The cut never splits a UTF-8 character.
std::string shortText(std::string_view text, std::size_t limit = 40);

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
