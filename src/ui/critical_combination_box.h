#pragma once
// The boxes of the critical load combination of the last load check: its
// number, name, load fraction, P, MX and MY, the forces it was solved for
// where the minimums changed them, and a note when the check was made on
// another state of the section. The analysis window and the load
// window each show one, under their own names.

#include <QGroupBox>

#include <array>

#include "model/section_model.h"

class QLabel;
class QLineEdit;

namespace velt {

class CriticalCombinationBox : public QGroupBox {
    Q_OBJECT
public:
    struct Row {
        const char* label;
        const char* labelName;
        const char* editName;
    };
    // `rows`: number, name, load fraction, P, MX, MY, in this order.
    CriticalCombinationBox(const QString& name, const QString& caption, const std::array<Row, 6>& rows,
                           QWidget* parent);

    // Fills the boxes from the model's critical combination, or empties them
    // when there is none; `current` says whether its check belongs to the
    // section as it is.
    void showCritical(const SectionModel& model, bool current);

private:
    std::array<QLineEdit*, 6> edits_{};
    QLabel* solved_;
    QLabel* stale_;
};

}  // namespace velt
