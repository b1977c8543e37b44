/*
 * Turns files of several encodings into UTF-8 lines, splits lines into comma fields, and writes
 * files back. Reading takes two routes: the whole file in memory, from readFileBytes through
 * decodeTextLines to splitLines, or one line per call through TextLineReader, which works on a
 * refillable chunk buffer. Both recognise byte-order marks and fall back to Windows-1252 for bytes
 * that are not UTF-8. Writing goes through writeFile, which hands a stream to a callback and picks
 * the way of writing by what the path names. Failures to open, read or write are thrown as
 * FileError with the path or stream name in the message.
 */
#include "io/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "model/errors.h"

namespace velt {

namespace {

// The number of bytes follows from the size of the code point, six payload bits in each byte after
// the first. 0x20AC takes the three-byte form: E2, 82, AC. Surrogates are not checked here, so
// callers replace them first.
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

// start skips the byte-order mark. An odd byte left at the end is ignored, because the loop needs
// two bytes for a unit.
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
        // A high surrogate is joined with the next unit only if that one is a low surrogate: D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Otherwise the next unit is not consumed
        // and is decoded by itself in the next round.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const unsigned low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        // A surrogate without its partner has no valid UTF-8 form, so it becomes the replacement
        // character U+FFFD.
        if (u >= 0xD800 && u <= 0xDFFF)
            u = 0xFFFD;
        appendUtf8(out, u);
    }
    return out;
}

// Decides between UTF-8 and Windows-1252, so it has to be strict. A Windows-1252 E9 followed by a
// comma fails here, since E9 announces two continuation bytes and 2C is not one.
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
        // The sequence must end inside the string; this check keeps the loop below from reading
        // past it.
        if (i + static_cast<std::size_t>(extra) >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects code points written longer than necessary (C0 80 would give 0), values above
        // 0x10FFFF and encoded surrogates.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Windows-1252 code points of the bytes 0x80 … 0x9F; the rest is Latin-1.
constexpr unsigned kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Cannot fail, as every byte maps to some code point. Outside 0x80 to 0x9F the byte is itself the
// code point, so E9 becomes C3 A9.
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

// Accepts LF, CR LF and a lone CR as line ends, also mixed. A line end closes a line and does not
// open another: "a\r\n\r\nb\n" gives "a", "" and "b", and empty text gives no lines.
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

// The descriptor a path names when it is one of the program's own streams:
// /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N.
std::optional<int> streamOf(const std::string& path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        // A path that is only the prefix is passed over here, so digits below is not empty.
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = path.substr(prefix.size());
        // At most eight digits are taken, which keeps std::stoi within the range of int.
        if (digits.size() < 9 && digits.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(digits);
    }
    return std::nullopt;
}

}  // namespace

bool isStreamPath(const std::string& path) { return streamOf(path).has_value(); }

// A byte-order mark decides first. Without a UTF-16 mark the encoding is chosen for the text as a
// whole: one invalid sequence makes all of it Windows-1252. TextLineReader::next makes that choice
// line by line.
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
    // Checked after decoding, because plain UTF-16 text is full of zero bytes. UTF-16 text in
    // Latin letters but without a mark keeps those zeros and is refused here.
    if (text.find('\0') != std::string::npos)
        throw FileError(name + ": not a text file (it contains binary data)");
    return splitLines(text);
}

std::vector<std::string> readTextLines(const std::string& path) { return decodeTextLines(readFileBytes(path), path); }

// Pipes pass the checks, so they can be read like files. A path that does not exist passes too,
// and the failed open then supplies the reason through errno.
std::ifstream openForReading(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_character_file(status) || fs::is_block_file(status) || fs::is_socket(status))
        throw FileError(path + ": cannot read the file: not a regular file (a device)");
    if (fs::is_directory(status))
        throw FileError(path + ": cannot read the file: it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(path + ": cannot open the file: " + std::strerror(errno));
    return in;
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream in = openForReading(path);
    // Read in place: a file's size when it has one, chunks from a pipe.
    std::string bytes;
    std::error_code ec;
    // The size only reserves memory. For a pipe the call sets ec and the reservation is skipped;
    // the loop below reads to the end either way.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    // The last, partly filled chunk makes read fail although bytes arrived, so gcount decides
    // whether there is something to append.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw FileError(path + ": cannot read the file: " + std::strerror(errno));
    return bytes;
}

// ---------------------------------------------------------------- line reader

namespace {
constexpr std::size_t kReadChunk = 1 << 16;
}

// Holds the stream by reference, so the stream must outlive the reader.
TextLineReader::TextLineReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

// The unread bytes are those from pos_ up to end_. They move to the front and new ones are added
// behind them, so pointers and views into buffer_ are invalid after a call. Returns false once the
// stream gives nothing more, and atEnd_ then prevents further reads.
bool TextLineReader::fill()
{
    if (atEnd_)
        return false;
    // Keep what is not yet used (a byte-order mark being looked at).
    buffer_.erase(0, pos_);
    end_ -= pos_;
    pos_ = 0;
    buffer_.resize(end_ + kReadChunk);
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(kReadChunk));
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (in_.bad())
        throw FileError(name_ + ": cannot read the file: " + std::strerror(errno));
    end_ += got;
    buffer_.resize(end_);
    if (got == 0)
        atEnd_ = true;
    return got > 0;
}

// The cast to unsigned char keeps the byte FF (255) distinct from the -1 that reports the end.
int TextLineReader::byte()
{
    if (pos_ == end_ && !fill())
        return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
}

// Looks ahead without consuming: pos_ is left at the first unread byte. The view is shorter than
// 32 bytes only if the input ends earlier, and holds only until the next fill.
std::string_view TextLineReader::head()
{
    while (end_ - pos_ < 32 && fill()) {}
    return std::string_view(buffer_).substr(pos_, end_ - pos_);
}

// Returns false only at the end of the input; an empty line returns true with line empty. The
// encoding is settled on the first call and kept for the rest of the stream.
bool TextLineReader::next(std::string& line)
{
    line.clear();
    if (encoding_ == Encoding::Unknown) {
        const std::string_view h = head();
        // Positions past the end read as 0, which matches no mark, so very short and empty inputs
        // need no separate test.
        auto at = [&](std::size_t i) { return i < h.size() ? static_cast<unsigned char>(h[i]) : 0u; };
        encoding_ = Encoding::Bytes;
        if (at(0) == 0xFF && at(1) == 0xFE) {
            encoding_ = Encoding::Utf16Le;
            pos_ += 2;
        } else if (at(0) == 0xFE && at(1) == 0xFF) {
            encoding_ = Encoding::Utf16Be;
            pos_ += 2;
        } else if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
            pos_ += 3;
        }
    }
    const bool any = encoding_ == Encoding::Bytes ? nextBytes(line) : nextUtf16(line);
    if (!any)
        return false;
    ++line_;
    if (line.find('\0') != std::string::npos)
        throw FileError(name_ + ": not a text file (it contains binary data)");
    if (encoding_ == Encoding::Bytes && !isValidUtf8(line))
        line = cp1252ToUtf8(line);
    return true;
}

bool TextLineReader::nextBytes(std::string& line)
{
    bool any = false;
    // A line longer than the buffered bytes is collected over several rounds. The pointers are
    // taken anew in each round because fill moves the buffer.
    while (pos_ < end_ || fill()) {
        any = true;
        // The rest of the line within the buffer, in one piece.
        const char* from = buffer_.data() + pos_;
        const char* last = buffer_.data() + end_;
        const char* stop = from;
        while (stop < last && *stop != '\r' && *stop != '\n')
            ++stop;
        line.append(from, stop);
        pos_ += static_cast<std::size_t>(stop - from);
        if (stop == last)
            continue;
        // The LF of a CR LF pair may be the first byte of the next chunk, hence the fill between
        // the two tests. Without it the pair would count as two line ends.
        if (buffer_[pos_++] == '\r' && (pos_ < end_ || fill()) && buffer_[pos_] == '\n')
            ++pos_;
        break;
    }
    return any;
}

// Hands out the unit that nextUtf16 read too far and put in pending_, before taking new bytes. A
// negative pending_ means there is none.
long TextLineReader::unit16()
{
    if (pending_ >= 0) {
        const long u = pending_;
        pending_ = -1;
        return u;
    }
    const int a = byte();
    const int b = a < 0 ? -1 : byte();
    if (b < 0)
        return -1;  // half a unit at the end is dropped
    return encoding_ == Encoding::Utf16Be ? (a << 8 | b) : (b << 8 | a);
}

bool TextLineReader::nextUtf16(std::string& line)
{
    bool any = false;
    for (long u = unit16(); u >= 0; u = unit16()) {
        any = true;
        if (u == '\n')
            break;
        // Finding out whether LF follows the CR costs one unit of lookahead. Any other unit
        // belongs to the next line and is put back; at the end of the input n is -1, which leaves
        // pending_ empty.
        if (u == '\r') {
            const long n = unit16();
            if (n != '\n')
                pending_ = n;
            break;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            const long low = unit16();
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(line, static_cast<unsigned>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                continue;
            }
            // The unit after an unpaired high surrogate may be an ordinary character or a line
            // end, so it is put back: D800 000A gives U+FFFD and then ends the line.
            pending_ = low;
        }
        appendUtf8(line, u >= 0xD800 && u <= 0xDFFF ? 0xFFFDu : static_cast<unsigned>(u));
    }
    return any;
}

// fill produces the contents and is called at most once, after the checks on the path. For a
// regular or new file the contents go to a temporary file that is then renamed; other targets are
// written directly.
void writeFile(const std::string& path, const std::function<void(std::ostream&)>& fill)
{
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& reason) { throw FileError(path + ": cannot write the file: " + reason); };

    if (path == STANDARD_OUTPUT) {
        fill(std::cout);
        std::cout.flush();
        if (!std::cout)
            throw FileError(std::string("standard output: cannot write: ") + std::strerror(errno));
        return;
    }
    // A stream the program was given, by its name: written where the caller
    // pointed it (a file the shell appends to stays appended to), never
    // replaced.
    if (const std::optional<int> fd = streamOf(path)) {
        if (*fd == 0)
            fail("it is the standard input");
        // The contents are built in memory first, so if fill throws, nothing has reached the
        // descriptor.
        std::ostringstream bytes;
        fill(bytes);
        const std::string data = bytes.str();
        // Text still buffered in std::cout must go out before the direct writes below, or the
        // order of the output would change.
        if (*fd == 1)
            std::cout.flush();
        // write may accept only part of the data. If it takes 6 of 10 bytes, the next round offers
        // the remaining 4; an interrupted call is repeated.
        for (std::size_t done = 0; done < data.size();) {
            const ssize_t n = ::write(*fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(std::strerror(errno));
            done += static_cast<std::size_t>(n);
        }
        return;
    }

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
    // The link has to be resolved before the rename below, which would otherwise replace the link
    // itself.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            fail(ec.message());
        target = resolved;
    }
    // A file nobody may write stays as it is, also for a user who could
    // force it.
    if (exists && ((fs::status(target).permissions() &
                    (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none ||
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
            // errno is saved first because close and remove may overwrite it.
            const int err = errno;
            out.close();
            std::remove(temp.c_str());
            fail(std::strerror(err));
        }
    }
    // Permissions are set before the rename, so the file does not appear under its final name with
    // the default ones.
    if (exists)
        fs::permissions(temp, fs::status(target).permissions(), ec);
    // Both names are in the same folder, so the rename does not cross file systems. If it fails,
    // the old file is still in place and only the temporary one is removed.
    fs::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        fail(ec.message());
    }
}

void writeFileBytes(const std::string& path, std::string_view bytes)
{
    writeFile(path, [&](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}

// Each line, the last included, ends in CR LF whatever the platform, and an empty list writes an
// empty file. splitLines gives the same lines back if none contains a line break itself.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    writeFile(path, [&](std::ostream& out) {
        for (const std::string& line : lines) {
            out << line;
            out.write("\r\n", 2);
        }
    });
}

// Splits at every comma, with no quoting, and trims each field: "A, 1 ,,B" gives "A", "1", "" and
// "B". Empty fields keep their position, and an empty line gives one empty field.
std::vector<std::string> getstr(const std::string& line)
{
    // Control characters count as blanks too. The unsigned parameter matters: as negative chars,
    // UTF-8 bytes from 0x80 up would be trimmed away.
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
        // Once MAX_LINE_FIELDS fields are collected, the rest of the line is dropped without an
        // error.
        if (comma == std::string::npos || fields.size() == MAX_LINE_FIELDS)
            break;
        start = comma + 1;
    }
    return fields;
}

}  // namespace velt
