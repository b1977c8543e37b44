/*
 * Paints the section and hands mouse input to the free functions mouseDown, mouseMove and mouseUp,
 * which work on the shared edit state and the model. What they report goes through handle, which
 * turns it into signals. The view calls update() itself just for pans, zoom steps and the
 * placement ring; after other changes it emits redrawRequested and relies on the receiver to
 * repaint it.
 */
#include "ui/section_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

#include "model/rebar_edit.h"
#include "view/rebar_picking.h"
#include "view/view_transform.h"
#include "draw/section_picture.h"

namespace velt {

namespace {

std::optional<MouseButton> buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

}  // namespace

SectionView::SectionView(SectionModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName("SectionView");
    // Without tracking, moves would arrive just while a button is held, and the coordinate readout
    // and the ring would stand still.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget at each
    // call.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus comes by a click, not by Tab; until the view has it, the Shift handlers below get no
    // events.
    setFocusPolicy(Qt::ClickFocus);
    // The right button cancels the mode; it opens no menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMinimumSize(200, 150);
}

void SectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DRAW_STRU(painter, sectionViewContext(model_, rect()), model_);
    if (state_.EDIT_MODE == MODE_BAND) {
        // The rubber band inverts what lies under its dotted outline.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        // White in Difference mode turns each channel c into 255 - c: a white ground shows black
        // dots and a black line white ones.
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            QRect(QPoint(state_.BAND_X1, state_.BAND_Y1), QPoint(state_.BAND_X2, state_.BAND_Y2)).normalized());
    }
    if (state_.EDIT_MODE == MODE_ADD_REBAR && model_.VIEW_SCALE != 0 && rect().contains(cursor_)) {
        // Where the next click puts its bar.
        const bool exact = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        const TPOS p = clickedPoint(model_, cursor_.x(), cursor_.y(), width(), height(), exact);
        // worldToScreen takes coordinates relative to the reference point, while clickedPoint
        // gives them in the model's own system, hence the subtraction.
        const ScreenPoint s = worldToScreen(model_, p.X - model_.REF_X, p.Y - model_.REF_Y, width(), height());
        // The ring has the bar's true radius but at least 3 pixels: a radius of 1.2 is drawn as 3,
        // one of 8 as 8.
        const double r = std::max(3.0, pixelLength(model_, model_.LAST_DB / 2));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(QColor(160, 0, 160), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(s.x, s.y), r, r);
        painter.drawLine(QPointF(s.x - 3, s.y), QPointF(s.x + 3, s.y));
        painter.drawLine(QPointF(s.x, s.y - 3), QPointF(s.x, s.y + 3));
    }
    // The painter is still active on the widget here, so a directly connected slot can't begin
    // another one on it.
    emit painted();
}

void SectionView::mousePressEvent(QMouseEvent* event)
{
    const auto button = buttonOf(event->button());
    if (!button)
        return;
    const QPoint p = event->position().toPoint();
    handle(mouseDown(state_, model_, *button, p.x(), p.y()));
}

void SectionView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    cursor_ = p;
    emit mouseReadout(QString::fromStdString(velt::mouseReadout(model_, p.x(), p.y(), width(), height())));
    // Read before mouseMove gets the state, so that the choice below rests on the mode in which
    // the movement began.
    const bool panning = state_.EDIT_MODE == MODE_PANNING;
    const MouseResult result = mouseMove(state_, model_, p.x(), p.y());
    // A pan moves the view only: nothing that shows the section needs to
    // know (a window drawing the section plan would redraw it at every
    // movement).
    if (panning)
        update();
    else
        handle(result);
    // The ring follows the cursor even if the result asks for no redraw.
    if (state_.EDIT_MODE == MODE_ADD_REBAR)
        update();
}

void SectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!buttonOf(event->button()))
        return;
    const QPoint p = event->position().toPoint();
    const bool exact = event->modifiers() & Qt::ShiftModifier;
    MouseResult result;
    // The body captures locals by reference and fills result, so a runner has to call it before
    // returning and must not keep it.
    auto release = [&] { result = mouseUp(state_, model_, p.x(), p.y(), width(), height(), exact); };
    if (state_.EDIT_MODE == MODE_ADD_REBAR && runner_)
        runner_("Add Rebar", release);
    else
        release();
    handle(result);
}

void SectionView::leaveEvent(QEvent* event)
{
    // A point outside the widget fails the rect test in paintEvent, which takes the ring away.
    cursor_ = QPoint(-1, -1);
    if (state_.EDIT_MODE == MODE_ADD_REBAR)
        update();
    QWidget::leaveEvent(event);
}

// Shift shows at once where the bar goes without the grid.
void SectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && state_.EDIT_MODE == MODE_ADD_REBAR)
        update();
    QWidget::keyPressEvent(event);
}

void SectionView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && state_.EDIT_MODE == MODE_ADD_REBAR)
        update();
    QWidget::keyReleaseEvent(event);
}

void SectionView::wheelEvent(QWheelEvent* event)
{
    // A notch is 120; touchpads send finer steps, which add up to notches.
    wheelAccumulator_ += event->angleDelta().y();
    bool zoomed = false;
    // The remainder stays for the next event: three deltas of 50 add up to 150, which gives one
    // step and leaves 30. However many steps are taken, one repaint follows.
    for (; wheelAccumulator_ >= 120; wheelAccumulator_ -= 120, zoomed = true)
        zoomIn(model_);
    for (; wheelAccumulator_ <= -120; wheelAccumulator_ += 120, zoomed = true)
        zoomOut(model_);
    if (zoomed)
        update();
    event->accept();
}

// The redraw request goes last, after directly connected receivers of the other signals have done
// their work.
void SectionView::handle(const MouseResult& result)
{
    if (result.modeChanged)
        emit modeChanged();
    if (result.barsChanged)
        emit barsAdded();
    if (result.band.limitReached)
        emit selectionLimitReached();
    if (result.repaint)
        emit redrawRequested();
}

}  // namespace velt
