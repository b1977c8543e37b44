#pragma once
// The drawing area of the main window: paints the section and turns mouse
// events into the edit modes (pan, rubber-band selection, placing bars) and
// wheel turns into zoom steps.

#include <QWidget>

#include "model/edit_modes.h"
#include "model/section_model.h"

namespace velt {

class SectionView : public QWidget {
    Q_OBJECT
public:
    explicit SectionView(SectionModel& model, QWidget* parent = nullptr);

    EditState& editState() { return state_; }
    const EditState& editState() const { return state_; }
    // Ends the current mouse mode (the Escape key).
    void endCurrentMode() { handle(endMode(state_)); }

signals:
    void painted();
    // The model or the view changed through the mouse: repaint and recount.
    void redrawRequested();
    void modeChanged();
    void barsAdded();
    void selectionLimitReached();
    void mouseReadout(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void handle(const MouseResult& result);

    SectionModel& model_;
    EditState state_;
    int wheelAccumulator_ = 0;
};

}  // namespace velt
