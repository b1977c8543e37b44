#pragma once
// The drawing area of the main window: paints the section and turns mouse
// events into the edit modes (pan, rubber-band selection, placing bars) and
// wheel turns into zoom steps. While bars are placed by clicking, a ring under
// the cursor shows where the next bar goes and how large it is (on the snap
// grid unless Shift is held).

#include <QWidget>

#include <functional>

#include "view/edit_modes.h"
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

    // How a click that changes the section (adding a bar) runs, so that it
    // becomes a step of the undo history; by default the change is made
    // directly.
    using CommandRunner = std::function<void(const QString& name, const std::function<void()>& body)>;
    void setCommandRunner(CommandRunner runner) { runner_ = std::move(runner); }

signals:
    void painted();
    // The section or the selection changed through the mouse: repaint and
    // recount. (Panning and zooming repaint the view alone.)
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
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void handle(const MouseResult& result);

    SectionModel& model_;
    EditState state_;
    CommandRunner runner_;
    int wheelAccumulator_ = 0;
    QPoint cursor_{-1, -1};  // last mouse position over the view
};

}  // namespace velt
