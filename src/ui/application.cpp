#include "ui/application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace velt {

ApplicationWindows startUp(Workspace& workspace, int splashMilliseconds)
{
    ApplicationWindows windows;
    windows.splash = std::make_unique<SplashWindow>();
    windows.splash->show();
    windows.splash->repaint();
    // Paint events keep flowing so that the picture shows; input waits.
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    } while (clock.elapsed() < splashMilliseconds);
    windows.splash->close();

    windows.main = std::make_unique<MainWindow>(workspace);
    return windows;
}

}  // namespace velt
