#pragma once
// The program's main window. For now it owns the workspace and shows the
// program's title; the section view, tool bar and commands join it later.

#include <QMainWindow>

#include "model/workspace.h"

namespace velt {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Workspace& workspace, QWidget* parent = nullptr);

private:
    Workspace& workspace_;
};

}  // namespace velt
