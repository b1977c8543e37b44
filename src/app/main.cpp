// The desktop program.

#include <QApplication>

#include "model/workspace.h"
#include "ui/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("VELT Section v1.0");
    velt::Workspace workspace;
    velt::MainWindow window(workspace);
    window.show();
    return QApplication::exec();
}
