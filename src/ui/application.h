#pragma once
// Start-up: what the program was started with, the splash picture, then the
// main window, which creates every other window once.

#include <QString>
#include <QStringList>

#include <memory>

#include "ui/workspace.h"
#include "ui/main_window.h"
#include "ui/settings_store.h"
#include "ui/splash_window.h"

namespace velt {

// The command line of the desktop program, Qt's own options left out.
struct StartArguments {
    bool help = false;
    bool version = false;
    // The file to open at start, as an absolute path; empty for none.
    QString file;
    // Why the arguments cannot be used; empty when they can.
    QString error;
};

// `arguments` without the program's name. A file may be given as a path or
// as a file:// address (what file managers hand over).
StartArguments parseStartArguments(const QStringList& arguments);
// The text of --help.
QString startUsage();

// The names the desktop knows the program by, and its window icon (the
// desktop's icon theme first, the built-in pictures where it has none).
void identifyApplication();

struct ApplicationWindows {
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<MainWindow> main;
};

// Shows the splash, creates the windows while it shows, with the settings
// kept in `settings` (none kept beyond the run when not given), and returns
// at once: the main window hidden, the splash closing itself by the event
// loop once `splashMilliseconds` have passed since it was shown (closed
// already when they have).
ApplicationWindows startUp(Workspace& workspace, int splashMilliseconds,
                           std::unique_ptr<SettingsStore> settings = nullptr);

}  // namespace velt
