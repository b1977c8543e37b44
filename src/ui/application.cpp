/*
 * Turns the command line into a StartArguments value, supplies the help text and the program's
 * identity, and builds the main window behind a splash picture. parseStartArguments() only reports
 * what it found; showing help, errors or the file is left to the caller. startUp() needs a running
 * event loop afterwards, because the splash is normally closed by a timer.
 */
#include "ui/application.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QTimer>
#include <QUrl>

namespace velt {

StartArguments parseStartArguments(const QStringList& arguments)
{
    StartArguments start;
    QStringList files;
    bool optionsEnd = false;
    // After "--" everything is a file, even "-h" or a second "--". A lone "-" also counts as a
    // file name. With several unknown options the last one is reported, and the help and version
    // flags are kept beside an error.
    for (const QString& a : arguments) {
        if (!optionsEnd && a == "--")
            optionsEnd = true;
        else if (!optionsEnd && (a == "-h" || a == "--help"))
            start.help = true;
        else if (!optionsEnd && (a == "-v" || a == "--version"))
            start.version = true;
        else if (!optionsEnd && a.startsWith('-') && a.size() > 1)
            start.error = QString("unknown option '%1'").arg(a);
        else
            files << a;
    }
    // An unknown option takes precedence over too many files.
    if (start.error.isEmpty() && files.size() > 1)
        start.error = QString("one file at a time (%1 were given)").arg(files.size());
    if (!start.error.isEmpty() || files.isEmpty())
        return start;
    const QString& given = files.front();
    const QString path = given.startsWith("file:") ? QUrl(given).toLocalFile() : given;
    if (path.isEmpty())
        start.error = QString("'%1' is not a file").arg(given);
    else
        start.file = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    return start;
}

QString startUsage()
{
    return "Usage: velt-section [OPTION] [FILE]\n"
           "Analyse the cross-section of a reinforced-concrete, steel or composite column or beam\n"
           "by the fiber method.\n"
           "\n"
           "FILE is a section model (.sec), which is opened, or a DXF drawing (.dxf), which is\n"
           "imported as a new section. Without FILE the program starts with an empty section.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n"
           "\n"
           "The window's place, the display switches, the analysis step counts, the printer\n"
           "setting, the recent files and the folders of the file dialogs are kept in\n"
           "$XDG_CONFIG_HOME/velt-section/velt-section.conf (~/.config/velt-section when\n"
           "XDG_CONFIG_HOME is not set); a section is only ever kept in its own file.\n"
           "Batch work: velt-section-cli(1).\n";
}

void identifyApplication()
{
    QApplication::setApplicationName("VELT Section v1.0");
    // The name of the desktop entry, by which the desktop finds the icon.
    QGuiApplication::setDesktopFileName("velt-section");
    QIcon builtIn;
    // Several sizes are registered so that Qt can choose one that suits each place the icon is
    // shown.
    for (int size : {16, 32, 48, 256})
        builtIn.addFile(QString(":/icons/%1x%1/velt-section.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme("velt-section", builtIn));
}

ApplicationWindows startUp(Workspace& workspace, int splashMilliseconds, std::unique_ptr<SettingsStore> settings)
{
    ApplicationWindows windows;
    windows.splash = std::make_unique<SplashWindow>();
    windows.splash->show();
    windows.splash->repaint();
    // One round of the window system's events, so that the picture is on the
    // screen before the windows are built; input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The windows are built while the picture shows; the splash then stays
    // over the ready window for the rest of its time and closes itself on a
    // timer, so nothing waits by spinning.
    QElapsedTimer clock;
    clock.start();
    windows.main = settings ? std::make_unique<MainWindow>(workspace, std::move(settings))
                            : std::make_unique<MainWindow>(workspace);
    // Of 2000 ms, a build taking 700 leaves 1300 for the timer; one taking 2500 leaves -500, and
    // the splash closes at once.
    const qint64 left = splashMilliseconds - clock.elapsed();
    if (left <= 0)
        windows.splash->close();
    else
        QTimer::singleShot(static_cast<int>(left), windows.splash.get(), &QWidget::close);
    return windows;
}

}  // namespace velt
