/*
 * Base behaviour for modeless dialogs that are filled from the model through prepare() whenever
 * they come up, plus helpers that make and arrange their widgets. Showing and refreshing both lead
 * to prepare().
 */
#include "ui/tool_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace velt {

ToolDialog::ToolDialog(CommandHost& host, const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent), host_(host)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);
}

void ToolDialog::present()
{
    // A visible dialog gets no new show event from show(), so it is filled here; a hidden one is
    // filled by showEvent().
    if (isVisible())
        prepare();
    show();
    raise();
    activateWindow();
}

void ToolDialog::refresh()
{
    if (isVisible())
        prepare();
}

void ToolDialog::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and must not overwrite typed text.
    if (!event->spontaneous())
        prepare();
    QDialog::showEvent(event);
}

std::string ToolDialog::text(const QLineEdit* edit) { return edit->text().toStdString(); }

QLineEdit* ToolDialog::makeEdit(const QString& name, const QString& initial)
{
    auto* edit = new QLineEdit(initial, this);
    edit->setObjectName(name);
    return edit;
}

QPushButton* ToolDialog::makeButton(const QString& caption, const std::function<void()>& slot)
{
    auto* button = new QPushButton(caption, this);
    // Otherwise Enter in an edit field would click a button.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [slot] { slot(); });
    return button;
}

void ToolDialog::layOut(std::initializer_list<QWidget*> parts, std::initializer_list<QPushButton*> buttons)
{
    auto* layout = new QVBoxLayout(this);
    for (QWidget* part : parts)
        layout->addWidget(part);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    layout->addLayout(row);
    setMinimumWidth(std::max(layout->minimumSize().width(), wholeTitleWidth(windowTitle())));
}

int wholeTitleWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    // A 10 point font becomes 12.5; one sized in pixels reports -1, counts as 9 and becomes 11.25.
    font.setPointSizeF(std::max(font.pointSizeF(), 9.0) * 1.25);
    // Icon and margins, and three buttons 46 pixels wide.
    constexpr int TITLE_BAR_FURNITURE = 40 + 3 * 46;
    return QFontMetrics(font).horizontalAdvance(title) + TITLE_BAR_FURNITURE;
}

}  // namespace velt
