#pragma once
// What Qt makes in memory — a PDF, an image — placed by the one file writer
// (io/text_file.h): a temporary beside a regular file, then a rename; a link
// written through; a pipe, a device or "-" (standard output) written
// directly; a read-only file refused; a failed write leaving the old file.

#include <QByteArray>
#include <QString>

class QImage;

namespace velt {

// Writes the bytes to `path`. Throws FileError naming the path.
void writeFileBytes(const QString& path, const QByteArray& bytes);

// The image in `format` ("PNG", "BMP", "JPG" …), or, without one, in the
// format the path's suffix names: PNG for a path without a suffix and for
// "-". Throws FileError naming the path and, for a suffix no image format
// has, the formats there are.
void writeImageFile(const QString& path, const QImage& image, const char* format = nullptr);

}  // namespace velt
