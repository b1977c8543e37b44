// The desktop program.

#include <QApplication>

#include <cstdio>

#include "ui/workspace.h"
#include "ui/application.h"

int main(int argc, char** argv)
{
    // --help and --version are answered before Qt reaches for a display.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const velt::StartArguments early = velt::parseStartArguments(raw);
    if (early.help || early.version) {
        std::fputs(early.help ? qPrintable(velt::startUsage()) : "velt-section (VELT Section) " VELT_VERSION "\n",
                   stdout);
        return 0;
    }

    QApplication app(argc, argv);
    velt::identifyApplication();
    // Qt has taken its own options out by now.
    const velt::StartArguments start = velt::parseStartArguments(QCoreApplication::arguments().mid(1));
    if (!start.error.isEmpty()) {
        std::fprintf(stderr, "velt-section: %s (see velt-section --help)\n", qPrintable(start.error));
        return 2;
    }
    velt::Workspace workspace;
    velt::ApplicationWindows windows = velt::startUp(workspace, 1000, velt::SettingsStore::forUser());
    QObject::connect(windows.main.get(), &velt::MainWindow::closed, &app, &QApplication::quit);
    windows.main->show();
    // A file that cannot be read is said over the window, which then starts
    // empty.
    if (!start.file.isEmpty())
        windows.main->openPath(start.file);
    return QApplication::exec();
}
