#pragma once
// Text files as lists of lines. Reading honours a UTF-8 or UTF-16 byte-order
// mark and otherwise takes UTF-8, falling back to Windows-1252 for files that
// are not valid UTF-8 (older files written in an 8-bit code page); CR LF, LF
// and CR all end a line. Writing uses UTF-8 without a byte-order mark and CR LF.

#include <fstream>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// Decodes file bytes into lines (UTF-8). Throws FileError with `name` in the
// message when the bytes are not text (a NUL byte outside UTF-16).
std::vector<std::string> decodeTextLines(const std::string& bytes, const std::string& name);

// Opens a file to read. A device (a terminal, a disk, /dev/zero), whose
// reading may never end, is refused as not a regular file, and so is a
// folder; a pipe is read. Throws FileError naming the path and the reason.
std::ifstream openForReading(const std::string& path);

// Whether the path names one of the program's own streams (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, /dev/stdin) rather than a file:
// writeFile writes such a stream where it leads and never replaces what is
// behind it.
bool isStreamPath(const std::string& path);

// Reads a whole file. Throws FileError naming the path and the reason.
std::vector<std::string> readTextLines(const std::string& path);
// The file's bytes as they are. Throws FileError naming the path when the
// file cannot be opened or read.
std::string readFileBytes(const std::string& path);

// Reads a text a line at a time, holding one line and a small buffer, never
// the whole text: a UTF-8 byte-order mark is skipped, a UTF-16 one (either
// order) selects UTF-16; an 8-bit line that is not valid UTF-8 is read as
// Windows-1252. CR LF, LF and CR all end a line. Lines come as UTF-8.
class TextLineReader {
public:
    // `name` is what error messages call the text (its path).
    TextLineReader(std::istream& in, std::string name);

    // The next line, without its end; false at the end of the text. Throws
    // FileError naming the text for a NUL byte outside UTF-16 (binary data)
    // and for a read error.
    bool next(std::string& line);
    // 1-based number of the line `next` gave last.
    long long lineNumber() const { return line_; }
    // The first bytes of the text, before any line was read (for a
    // signature such as a binary file's).
    std::string_view head();

private:
    bool fill();
    int byte();  // the next raw byte, or -1 at the end
    long unit16();  // the next UTF-16 unit, or -1 at the end
    bool nextBytes(std::string& line);
    bool nextUtf16(std::string& line);

    std::istream& in_;
    std::string name_;
    std::string buffer_;
    std::size_t pos_ = 0, end_ = 0;
    enum class Encoding { Unknown, Bytes, Utf16Le, Utf16Be } encoding_ = Encoding::Unknown;
    long pending_ = -1;  // a UTF-16 unit read ahead
    long long line_ = 0;
    bool atEnd_ = false;
};

// Writes a file with what `fill` puts into the stream. A regular file is
// written beside its final name and moved over it only when complete, so a
// failed write never destroys the previous file; it keeps the old file's
// permissions. A link is written through to the file it names. A pipe or a
// device is written directly, and the path "-" is standard output (no file
// of that name is ever made). A file without write permission is refused and
// left as it is. Throws FileError naming the path and the reason.
// Every file the program writes goes through here, also what a library
// (a PDF, an image, a workbook) made in memory first.
void writeFile(const std::string& path, const std::function<void(std::ostream&)>& fill);

// Writes the bytes as they are, as writeFile does.
void writeFileBytes(const std::string& path, std::string_view bytes);

// The path "-": standard output for a writer.
inline constexpr const char* STANDARD_OUTPUT = "-";

// Writes the lines, each ended by CR LF, as writeFile does.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// The most fields a record line is split into; the text beyond the last
// one's comma is not looked at, so a line of a million commas costs no more
// than a line of 50 fields.
inline constexpr std::size_t MAX_LINE_FIELDS = 50;

// Splits a line into fields at every comma, up to MAX_LINE_FIELDS; each field
// has leading and trailing blanks and control characters removed. A line
// without commas is one field; a line ending with a comma has an empty last
// field.
std::vector<std::string> getstr(const std::string& line);

}  // namespace velt
