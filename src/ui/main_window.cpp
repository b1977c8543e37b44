#include "ui/main_window.h"

#include <QLabel>

namespace velt {

MainWindow::MainWindow(Workspace& workspace, QWidget* parent) : QMainWindow(parent), workspace_(workspace)
{
    setObjectName("TForm1");
    setWindowTitle("VELT Section v1.0 (2021-11-24)");
    auto* label = new QLabel("VELT-Section", this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1000, 800);
}

}  // namespace velt
