#include "ui/panel_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velt {

PanelStatusBar::PanelStatusBar(const QString& name, std::initializer_list<std::pair<QString, int>> panels,
                               QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    int i = 0;
    for (const auto& [text, width] : panels) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString("Panel%1").arg(i++));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(width);
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(3, 0, 3, 0);
        panels_.push_back(label);
        layout->addWidget(label);
    }
    // The last panel stretches over what is left, so longer notes fit.
    if (!panels_.isEmpty())
        layout->setStretchFactor(panels_.back(), 1);
    for (int k = 0; k + 1 < panels_.size(); ++k)
        panels_[k]->setFixedWidth(panels_[k]->minimumWidth());
    setFixedHeight(fontMetrics().height() + 8);
}

QString PanelStatusBar::panelText(int i) const { return panels_.value(i) ? panels_[i]->text() : QString(); }

void PanelStatusBar::setPanelText(int i, const QString& text)
{
    if (QLabel* label = panels_.value(i))
        label->setText(text);
}

}  // namespace velt
