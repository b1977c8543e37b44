#include "io/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "model/errors.h"

namespace velt {

namespace {

void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf16ToUtf8(const std::string& bytes, std::size_t start, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) -> unsigned {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = start;
    while (i + 1 < bytes.size()) {
        unsigned u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const unsigned low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            u = 0xFFFD;
        appendUtf8(out, u);
    }
    return out;
}

bool isValidUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Windows-1252 code points of the bytes 0x80 … 0x9F; the rest is Latin-1.
constexpr unsigned kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

std::string cp1252ToUtf8(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kCp1252High[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text, start, i - start);
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.emplace_back(text, start, text.size() - start);
    return lines;
}

}  // namespace

std::vector<std::string> decodeTextLines(const std::string& bytes, const std::string& name)
{
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = utf16ToUtf8(bytes, 2, false);
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        text = utf16ToUtf8(bytes, 2, true);
    } else {
        std::size_t start = 0;
        if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
            static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
            start = 3;
        text = bytes.substr(start);
        if (!isValidUtf8(text))
            text = cp1252ToUtf8(text);
    }
    if (text.find('\0') != std::string::npos)
        throw FileError(name + ": not a text file (it contains binary data)");
    return splitLines(text);
}

std::vector<std::string> readTextLines(const std::string& path) { return decodeTextLines(readFileBytes(path), path); }

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(path + ": cannot open the file: " + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw FileError(path + ": cannot read the file: " + std::strerror(errno));
    return buffer.str();
}

void writeFile(const std::string& path, const std::function<void(std::ostream&)>& fill)
{
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& reason) { throw FileError(path + ": cannot write the file: " + reason); };

    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const bool exists = fs::exists(status);
    if (exists && fs::is_directory(status))
        fail("it is a folder");

    // A pipe or a device (standard output, say), also through a link, takes
    // the bytes as they come; there is nothing to replace.
    if (exists && !fs::is_regular_file(status)) {
        std::ofstream out(path, std::ios::binary);
        if (!out)
            fail(std::strerror(errno));
        fill(out);
        out.flush();
        if (!out)
            fail(std::strerror(errno));
        return;
    }

    // A link to a file is written through: the file it names is replaced,
    // the link stays.
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            fail(ec.message());
        target = resolved;
    }
    // A file nobody may write stays as it is, also for a user who could
    // force it.
    if (exists && ((fs::status(target).permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                                         fs::perms::others_write)) == fs::perms::none ||
                   ::access(target.c_str(), W_OK) != 0))
        fail("the file is read-only");

    // The new contents go beside the file under one name of ours (which a
    // write killed half-way leaves behind, and the next write replaces) and
    // are moved over it only when complete, with the old file's permissions.
    const std::string temp = target.string() + ".part~";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            fail(std::strerror(errno));
        fill(out);
        out.flush();
        if (!out) {
            const int err = errno;
            out.close();
            std::remove(temp.c_str());
            fail(std::strerror(err));
        }
    }
    if (exists)
        fs::permissions(temp, fs::status(target).permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        fail(ec.message());
    }
}

void writeTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    writeFile(path, [&](std::ostream& out) {
        for (const std::string& line : lines) {
            out << line;
            out.write("\r\n", 2);
        }
    });
}

std::vector<std::string> getstr(const std::string& line)
{
    auto isTrimmed = [](unsigned char c) { return c <= ' '; };
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        const std::size_t end = comma == std::string::npos ? line.size() : comma;
        std::size_t a = start, b = end;
        while (a < b && isTrimmed(static_cast<unsigned char>(line[a])))
            ++a;
        while (b > a && isTrimmed(static_cast<unsigned char>(line[b - 1])))
            --b;
        fields.emplace_back(line, a, b - a);
        if (comma == std::string::npos || fields.size() == MAX_LINE_FIELDS)
            break;
        start = comma + 1;
    }
    return fields;
}

}  // namespace velt
