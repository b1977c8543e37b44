#pragma once
// What the commands of velt-section-cli that paint share: a GUI application
// for the time they paint (fonts need one; without a display the offscreen
// platform serves) and writing the image. Only in the build with the
// pictures.

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

#include "draw/file_output.h"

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

// Writes `image` to `out` in the format its suffix names, PNG without one
// and for "-" (standard output).
inline void saveImage(const QImage& image, const std::string& out)
{
    writeImageFile(QString::fromStdString(out), image);
}

}  // namespace velt::cli
