/*
 * Lays out a row of sunken labels whose width limits come from measured text. The constructor
 * works out the limits and appends each label to panels_; its position there is the number used by
 * panelText and setPanelText. Setting a text later does not measure again, so a panel's `widest`
 * has to cover what it will show.
 */
#include "ui/panel_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace velt {

namespace {

// A panel that asks for its designed width and gives way down to what its
// longest text needs when the window is narrower.
class PanelLabel : public QLabel {
public:
    PanelLabel(const QString& text, int designed, QWidget* parent) : QLabel(text, parent), designed_(designed) {}
    // The minimum is set after construction, so it is read at each call: designed 50 with a
    // minimum of 70 asks for 70, and designed 0 asks for its minimum.
    QSize sizeHint() const override { return {std::max(designed_, minimumWidth()), QLabel::sizeHint().height()}; }

private:
    int designed_;
};

}  // namespace

PanelStatusBar::PanelStatusBar(const QString& name, std::initializer_list<Panel> panels, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    int i = 0;
    for (const Panel& p : panels) {
        auto* label = new PanelLabel(p.text, p.width, this);
        label->setObjectName(QString("Panel%1").arg(i++));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(3, 0, 3, 0);
        const QMargins m = label->contentsMargins();
        const QFontMetrics fm = label->fontMetrics();
        // Texts of 80 and 100 pixels with a frame width of 1 need 100 + 3 + 3 + 2 + 2 = 110.
        const int needed = std::max(fm.horizontalAdvance(p.text), fm.horizontalAdvance(p.widest)) + m.left() +
                           m.right() + 2 * label->frameWidth() + 2;
        label->setMinimumWidth(needed);
        if (p.width > 0) {
            // Where the text needs more than the designed width, the maximum rises with it and
            // never falls below the minimum.
            label->setMaximumWidth(std::max(p.width, needed));
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            layout->addWidget(label);
        } else {
            layout->addWidget(label, 1);
        }
        panels_.push_back(label);
    }
    setFixedHeight(fontMetrics().height() + 8);
}

// value() gives null for a number out of range, so reading such a panel yields an empty string and
// setting it does nothing.
QString PanelStatusBar::panelText(int i) const { return panels_.value(i) ? panels_[i]->text() : QString(); }

void PanelStatusBar::setPanelText(int i, const QString& text)
{
    if (QLabel* label = panels_.value(i))
        label->setText(text);
}

}  // namespace velt
