#pragma once
// Start-up: the splash picture, then the main window, which creates every
// other window once.

#include <memory>

#include "model/workspace.h"
#include "ui/main_window.h"
#include "ui/splash_window.h"

namespace velt {

struct ApplicationWindows {
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<MainWindow> main;
};

// Shows the splash for `splashMilliseconds`, closes it and creates the
// windows. The main window is returned hidden.
ApplicationWindows startUp(Workspace& workspace, int splashMilliseconds);

}  // namespace velt
