/*
 * Encodes images in memory and hands only finished bytes to the writer in io/text_file.h, so an
 * encoding failure throws before the destination is touched.
 */
#include "draw/file_output.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QStringList>

#include <string_view>

#include "io/text_file.h"
#include "model/errors.h"

namespace velt {

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    // The std::string and string_view arguments select the other overload, so this does not
    // recurse; the view borrows the bytes for the call.
    writeFileBytes(path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void writeImageFile(const QString& path, const QImage& image, const char* format)
{
    QByteArray chosen(format ? format : "");
    if (chosen.isEmpty()) {
        // Lower-casing lets "plan.PNG" match "png", and "-" is not parsed as a file name. An
        // explicit format skips this lookup and is judged by save alone.
        const QString suffix = path == STANDARD_OUTPUT ? QString() : QFileInfo(path).suffix().toLower();
        chosen = suffix.isEmpty() ? QByteArray("png") : suffix.toLatin1();
        const QList<QByteArray> known = QImageWriter::supportedImageFormats();
        if (!known.contains(chosen)) {
            QStringList names;
            for (const QByteArray& k : known)
                names << QString::fromLatin1(k);
            throw FileError(path.toStdString() + ": cannot write a ." + suffix.toStdString() +
                            " image; the image formats are " + names.join(", ").toStdString());
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, chosen.constData()))
        throw FileError(path.toStdString() + ": cannot make the " + chosen.toUpper().toStdString() + " image");
    buffer.close();
    writeFileBytes(path, bytes);
}

}  // namespace velt
