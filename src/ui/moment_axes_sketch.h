#pragma once
// The sketch of the moment names and the moment angle (draw/moment_axes.h)
// as a widget of its own size, for the analysis windows.

#include <QWidget>

namespace velt {

class MomentAxesSketch : public QWidget {
public:
    explicit MomentAxesSketch(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velt
