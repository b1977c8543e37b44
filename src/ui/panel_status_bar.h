#pragma once
// A status bar of fixed-width text panels, addressed by number from 0; the
// last panel takes the remaining width.

#include <QFrame>
#include <QString>
#include <QVector>

#include <initializer_list>
#include <utility>

class QLabel;

namespace velt {

class PanelStatusBar : public QFrame {
    Q_OBJECT
public:
    // Panels as (initial text, width in pixels).
    PanelStatusBar(const QString& name, std::initializer_list<std::pair<QString, int>> panels, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString panelText(int i) const;
    void setPanelText(int i, const QString& text);

private:
    QVector<QLabel*> panels_;
};

}  // namespace velt
