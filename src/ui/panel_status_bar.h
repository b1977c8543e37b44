#pragma once
// A status bar of text panels of designed widths, addressed by number from 0;
// one panel takes the remaining width. In a narrow window the panels give way
// down to what their longest texts need, never less.

#include <QFrame>
#include <QString>
#include <QVector>

#include <initializer_list>

class QLabel;

namespace velt {

class PanelStatusBar : public QFrame {
    Q_OBJECT
public:
    struct Panel {
        QString text;  // initial text
        int width = 0;  // designed width in pixels; 0: the panel takes the remaining width
        QString widest = {};  // the longest text the panel will show, if longer than `text`
    };
    // A panel is never narrower than its texts need in the bar's font, so
    // that a count or a note is never cut off.
    PanelStatusBar(const QString& name, std::initializer_list<Panel> panels, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString panelText(int i) const;
    void setPanelText(int i, const QString& text);
    QLabel* panel(int i) const { return panels_.value(i); }

private:
    QVector<QLabel*> panels_;
};

}  // namespace velt
