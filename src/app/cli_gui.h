#pragma once
// The Qt application the painting commands need (fonts are found through it).
// Without a display the offscreen platform serves, unless QT_QPA_PLATFORM
// says otherwise; the application lives as long as this object.

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace velt::cli {

class GuiSession {
public:
    GuiSession()
    {
        if (!std::getenv("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

private:
    int argc_ = 1;
    char name_[17] = "velt-section-cli";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace velt::cli
