// The desktop program.

#include <QApplication>

#include "model/workspace.h"
#include "ui/application.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("VELT Section v1.0");
    velt::Workspace workspace;
    velt::ApplicationWindows windows = velt::startUp(workspace, 1000);
    QObject::connect(windows.main.get(), &velt::MainWindow::closed, &app, &QApplication::quit);
    windows.main->show();
    return QApplication::exec();
}
