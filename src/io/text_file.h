#pragma once
// Text files as lists of lines. Reading honours a UTF-8 or UTF-16 byte-order
// mark and otherwise takes UTF-8, falling back to Windows-1252 for files that
// are not valid UTF-8 (older files written in an 8-bit code page); CR LF, LF
// and CR all end a line. Writing uses UTF-8 without a byte-order mark and CR LF.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace velt {

// Decodes file bytes into lines (UTF-8). Throws FileError with `name` in the
// message when the bytes are not text (a NUL byte outside UTF-16).
std::vector<std::string> decodeTextLines(const std::string& bytes, const std::string& name);

// Reads a whole file. Throws FileError naming the path and the reason.
std::vector<std::string> readTextLines(const std::string& path);
// The file's bytes as they are. Throws FileError naming the path when the
// file cannot be opened or read.
std::string readFileBytes(const std::string& path);

// Writes a file with what `fill` puts into the stream. A regular file is
// written beside its final name and moved over it only when complete, so a
// failed write never destroys the previous file; it keeps the old file's
// permissions. A link is written through to the file it names. A pipe or a
// device (standard output) is written directly. A file without write
// permission is refused and left as it is. Throws FileError naming the path
// and the reason.
void writeFile(const std::string& path, const std::function<void(std::ostream&)>& fill);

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
