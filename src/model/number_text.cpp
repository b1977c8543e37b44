/*
 * Converts numbers to and from text independently of the program's locale, and fills printf-like
 * patterns. Reading trims blanks, parses with from_chars and sorts the outcome into three cases:
 * the Try functions reduce these to true or false, while StrToFloat and StrToInt throw a
 * ConversionError that tells a malformed text from a number out of range. Writing goes through
 * Format, which reads each conversion, has one of the format functions write the value and pads
 * the result. A pattern that does not fit its arguments throws std::invalid_argument.
 */
#include "model/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "model/errors.h"

namespace velt {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the shape [sign] digits [. digits] [(e|E) [sign] digits] with at
// least one mantissa digit, so that strtod's extras (hex, inf, nan) never pass.
bool isDecimalNumber(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." alone
    // does not.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (expDigits == 0)
            return false;
    }
    // Anything left over, as in "12 mm", makes the text no number.
    return i == s.size();
}

}  // namespace

namespace {

enum class Parsed { Ok, NotANumber, OutOfRange };

// Writes value only when it returns Ok, so on failure the caller's variable keeps what it held.
Parsed parseFloat(std::string_view text, double& value)
{
    const std::string_view s = trimBlanks(text);
    if (!isDecimalNumber(s))
        return Parsed::NotANumber;
    // from_chars does not accept a leading '+'.
    std::string_view digits = s;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc::result_out_of_range)
        return Parsed::OutOfRange;
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return Parsed::NotANumber;
    if (!std::isfinite(v))
        return Parsed::OutOfRange;
    // A number written with a non-zero digit must not turn into zero or a
    // denormal that has lost its precision.
    if (v != 0 && std::fabs(v) < std::numeric_limits<double>::min())
        return Parsed::OutOfRange;
    // Looks for a non-zero digit before the exponent. In "0e5" the 5 stands after the e, so the
    // text is a true zero; in "1e-999" the 1 stands before it, so a result of 0 means the number
    // was too small to hold. In "0.0" neither search finds anything, the two results are equal and
    // the zero is accepted.
    if (v == 0 && digits.find_first_of("123456789") < digits.find_first_of("eE"))
        return Parsed::OutOfRange;
    value = v;
    return Parsed::Ok;
}

Parsed parseInt(std::string_view text, int& value)
{
    std::string_view s = trimBlanks(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return Parsed::NotANumber;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Tested before the range because from_chars moves past all the digits even on overflow:
    // "99999999999" is out of range, but "99999999999x" is not a number. "12.5" stops at the point
    // and is refused here.
    if (ptr != s.data() + s.size())
        return Parsed::NotANumber;
    if (ec == std::errc::result_out_of_range)
        return Parsed::OutOfRange;
    if (ec != std::errc())
        return Parsed::NotANumber;
    value = v;
    return Parsed::Ok;
}

}  // namespace

// Keeps long input from flooding an error message. The limit counts bytes of the text kept; the
// note on its length is added on top of that.
std::string shortText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    // text[cut] is the first byte left out and exists because the text is longer than the limit.
    // If it continues a character, that character began before the cut and is dropped whole.
    std::size_t cut = limit;
    // Back to the start of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " characters)";
}

// A false result leaves value unchanged.
bool TryStrToFloat(std::string_view text, double& value) { return parseFloat(text, value) == Parsed::Ok; }

bool TryStrToInt(std::string_view text, int& value) { return parseInt(text, value) == Parsed::Ok; }

double StrToFloat(std::string_view text)
{
    double v = 0;
    switch (parseFloat(text, v)) {
    case Parsed::Ok:
        return v;
    case Parsed::OutOfRange:
        throw ConversionError("'" + shortText(text) + "' is out of range for a floating point value");
    default:
        throw ConversionError("'" + shortText(text) + "' is not a valid floating point value");
    }
}

int StrToInt(std::string_view text)
{
    int v = 0;
    switch (parseInt(text, v)) {
    case Parsed::Ok:
        return v;
    case Parsed::OutOfRange:
        throw ConversionError("'" + shortText(text) + "' is out of range for an integer value");
    default:
        throw ConversionError("'" + shortText(text) + "' is not a valid integer value");
    }
}

namespace {

// As printf writes in the "C" locale ("f", "E" or "G"), whatever locale the
// program runs in: the GUI toolkit sets LC_NUMERIC to the user's, and printf
// would then write a decimal comma into files.
std::string printfDouble(const char* conv, int precision, double v)
{
    const std::chars_format format = conv[0] == 'f'   ? std::chars_format::fixed
                                     : conv[0] == 'E' ? std::chars_format::scientific
                                                      : std::chars_format::general;
    // Enough for most numbers, but fixed notation can be long: 1e300 with 2 decimals takes 304
    // characters, so the buffer grows from 66 to 132, 264 and then 528.
    std::string buf(64 + static_cast<std::size_t>(std::max(precision, 0)), '\0');
    while (true) {
        const auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, format, precision);
        if (ec == std::errc()) {
            buf.resize(static_cast<std::size_t>(ptr - buf.data()));
            break;
        }
        buf.resize(buf.size() * 2);
    }
    // to_chars writes a small e; the callers search for the capital one.
    if (format != std::chars_format::fixed)
        for (char& c : buf)
            if (c == 'e')
                c = 'E';
    return buf;
}

// "-0.000" → "0.000": a value that rounds to zero carries no sign.
void dropNegativeZero(std::string& s)
{
    if (s.empty() || s[0] != '-')
        return;
    // Only mantissa digits decide: -0.0004 with 3 decimals has become "-0.000" and loses its sign,
    // while "-0.001" returns at the 1 and keeps it.
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return;
    }
    s.erase(0, 1);
}

std::string formatFixed(double v, int decimals)
{
    // Values that are not finite get fixed words here and never reach the digit formatting; NaN is
    // written without a sign.
    if (!std::isfinite(v))
        return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    std::string s = printfDouble("f", decimals, v);
    dropNegativeZero(s);
    return s;
}

std::string formatScientific(double v, int digits)
{
    if (!std::isfinite(v))
        return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    // digits means significant digits and is forced into 1 … 18.
    if (digits < 1)
        digits = 1;
    if (digits > 18)
        digits = 18;
    // One digit stands before the point, so the precision is one less: 12345.6 with 4 digits gives
    // "1.235E+04", which the padding below turns into "1.235E+004".
    std::string s = printfDouble("E", digits - 1, v);
    // C writes at least two exponent digits; the reports use at least three.
    const std::size_t e = s.find('E');
    // e + 2 steps over the E and the sign that follows it, to the first exponent digit.
    if (e != std::string::npos && e + 2 < s.size()) {
        std::string exponent = s.substr(e + 2);
        while (exponent.size() < 3)
            exponent.insert(exponent.begin(), '0');
        s = s.substr(0, e + 2) + exponent;
    }
    dropNegativeZero(s);
    return s;
}

std::string formatGeneral(double v, int digits)
{
    if (!std::isfinite(v))
        return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    // Unlike the scientific form, a digit count outside the range is not moved to the nearest
    // limit but replaced by 15.
    if (digits < 1 || digits > 18)
        digits = 15;
    std::string s = printfDouble("G", digits, v);
    const std::size_t e = s.find('E');
    if (e != std::string::npos && e + 2 < s.size()) {
        std::string exponent = s.substr(e + 2);
        // Strips leading zeros of the exponent but leaves at least one digit: 0.00001 comes as
        // "1E-05" and becomes "1E-5".
        while (exponent.size() > 1 && exponent.front() == '0')
            exponent.erase(exponent.begin());
        s = s.substr(0, e + 2) + exponent;
    }
    dropNegativeZero(s);
    return s;
}

// Expects the output of formatFixed. "-1234567.50" becomes "-1,234,567.50": the sign and the
// decimals are set aside, and a comma follows each digit that has 6 or 3 digits left after it.
// "INF" and "NAN" are three letters long and so pass through without a comma.
std::string withThousands(const std::string& fixed)
{
    std::size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
    std::size_t end = fixed.find('.');
    if (end == std::string::npos)
        end = fixed.size();
    std::string out = fixed.substr(0, start);
    const std::string intPart = fixed.substr(start, end - start);
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        out += intPart[i];
        const std::size_t left = intPart.size() - i - 1;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return out + fixed.substr(end);
}

// Lets the floating point conversions take integers as well; a text throws.
double asDouble(const FormatArg& a)
{
    if (const auto* d = std::get_if<double>(&a.value()))
        return *d;
    if (const auto* i = std::get_if<long long>(&a.value()))
        return static_cast<double>(*i);
    throw std::invalid_argument("Format: number expected, text given");
}

}  // namespace

// Understands %[-][width][.precision]type with the types d, f, n, e, g and s in either case.
// Arguments are used up in order, one per conversion; %% writes a percent sign and uses none.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args)
{
    std::string out;
    auto next = args.begin();
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < pattern.size() && pattern[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false;
        if (i < pattern.size() && pattern[i] == '-') {
            left = true;
            ++i;
        }
        // There is no zero flag: in %05d the 0 is read as part of the width, and the padding is
        // blanks.
        int width = 0;
        while (i < pattern.size() && isDigit(pattern[i]))
            width = width * 10 + (pattern[i++] - '0');
        // -1 means that no precision was given, so each type can use its own default; a point
        // without digits means 0.
        int precision = -1;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            precision = 0;
            while (i < pattern.size() && isDigit(pattern[i]))
                precision = precision * 10 + (pattern[i++] - '0');
        }
        if (i >= pattern.size())
            throw std::invalid_argument("Format: incomplete pattern");
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i++])));
        if (next == args.end())
            throw std::invalid_argument("Format: too few arguments");
        const FormatArg& arg = *next++;
        std::string text;
        switch (type) {
        case 'd': {
            const auto* v = std::get_if<long long>(&arg.value());
            if (!v)
                throw std::invalid_argument("Format: %d needs an integer");
            text = std::to_string(*v < 0 ? -*v : *v);
            // For integers the precision is the least number of digits. The zeros go in before the
            // sign does, so -7 with %.3d gives "-007".
            while (precision > 0 && static_cast<int>(text.size()) < precision)
                text.insert(text.begin(), '0');
            if (*v < 0)
                text.insert(text.begin(), '-');
            break;
        }
        case 'f':
            text = formatFixed(asDouble(arg), precision < 0 ? 2 : precision);
            break;
        case 'n':
            text = withThousands(formatFixed(asDouble(arg), precision < 0 ? 2 : precision));
            break;
        case 'e':
            // For e and g the precision counts significant digits, for f and n decimals.
            text = formatScientific(asDouble(arg), precision < 0 ? 15 : precision);
            break;
        case 'g':
            text = formatGeneral(asDouble(arg), precision < 0 ? 15 : precision);
            break;
        case 's': {
            if (const auto* s = std::get_if<std::string>(&arg.value()))
                text = *s;
            else
                throw std::invalid_argument("Format: %s needs a text");
            // For a text the precision is the largest number of bytes kept.
            if (precision >= 0 && static_cast<int>(text.size()) > precision)
                text.resize(static_cast<std::size_t>(precision));
            break;
        }
        default:
            throw std::invalid_argument(std::string("Format: unknown conversion %") + type);
        }
        // The width is a minimum, so longer text is never cut. 42 with %-5d gets three blanks
        // after it, with %5d three before it.
        if (static_cast<int>(text.size()) < width) {
            const std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace velt
