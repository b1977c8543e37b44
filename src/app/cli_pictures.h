#pragma once
// What the commands of velt-section-cli that paint share: a GUI application
// for the time they paint (fonts need one; without a display the offscreen
// platform serves) and writing the image. Only in the build with the
// pictures.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <iostream>
#include <string>

#include "model/errors.h"

namespace velt::cli {

class PaintSession {
public:
    PaintSession() : app_(prepare(argc_), argv_) {}

private:
    static int& prepare(int& argc)
    {
        if (!std::getenv("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    int argc_ = 1;
    char name_[17] = "velt-section-cli";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication app_;
};

// Writes `image` to `out` in the format its suffix names, PNG without one;
// "-" is standard output, which has no suffix to name a format: PNG.
inline void saveImage(const QImage& image, const std::string& out)
{
    if (out == "-") {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw FileError("cannot make the image");
        std::cout.write(bytes.constData(), bytes.size());
        std::cout.flush();
        return;
    }
    const bool hasSuffix = out.find('.', out.find_last_of('/') + 1) != std::string::npos;
    if (!image.save(QString::fromStdString(out), hasSuffix ? nullptr : "PNG"))
        throw FileError(out + ": cannot write the image");
}

}  // namespace velt::cli
