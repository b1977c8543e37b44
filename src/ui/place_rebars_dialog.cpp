/*
 * Puts the selected bars at typed co-ordinates or shifts them by a typed offset. prepare()
 * compares the selection with the snapshot in shown_ and refills the fields only when the two
 * differ; a change of mode refills them as well. apply() reads the fields inside a host command,
 * hands them to placeRebars() and then takes a new snapshot, so that the dialog's own move does
 * not count as a new selection. SEL is read from index 1 to NSEL(), and its entries are bar
 * numbers that index BARS.
 */
#include "ui/place_rebars_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

#include "model/number_text.h"
#include "model/rebar_edit.h"
#include "ui/field_number.h"

namespace velt {

namespace {

QString mm(double v) { return QString::fromStdString(Format("%0.3F", {v})); }

// The selection as the fields were filled from it: count, then bar number
// and position of each selected bar.
std::vector<double> selectionOf(SectionModel& m)
{
    // Has to come first: the loop uses each number in SEL as an index into BARS.
    dropStaleSelection(m);
    // One bar, number 4 at (50, 60), gives {1, 4, 50, 60}. The positions are part of it so that a
    // selected bar moved elsewhere also counts as a change.
    std::vector<double> s{static_cast<double>(m.NSEL())};
    for (int i = 1; i <= m.NSEL(); ++i) {
        const TBAR& b = m.BARS[m.SEL[i]];
        s.insert(s.end(), {static_cast<double>(m.SEL[i]), b.X, b.Y});
    }
    return s;
}

}  // namespace

PlaceRebarsDialog::PlaceRebarsDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "PlaceRebarsDialog", "Move / Place", parent)
{
    auto* group = new QGroupBox("Selected Rebars", this);
    auto* column = new QVBoxLayout(group);
    summary_ = new QLabel(group);
    summary_->setObjectName("Summary");
    summary_->setWordWrap(true);
    column->addWidget(summary_);

    auto* modes = new QHBoxLayout;
    absolute_ = new QRadioButton("To co-ordinates", group);
    absolute_->setObjectName("PlaceAbsolute");
    offset_ = new QRadioButton("By offset", group);
    offset_->setObjectName("PlaceOffset");
    absolute_->setChecked(true);
    modes->addWidget(absolute_);
    modes->addWidget(offset_);
    modes->addStretch();
    column->addLayout(modes);

    auto* form = new QFormLayout;
    xEdit_ = makeEdit("PlaceX");
    yEdit_ = makeEdit("PlaceY");
    for (QLineEdit* edit : {xEdit_, yEdit_}) {
        edit->setPlaceholderText("unchanged");
        connect(edit, &QLineEdit::returnPressed, this, [this] { apply(); });
    }
    form->addRow("X-Dir(mm)", xEdit_);
    form->addRow("Y-Dir(mm)", yEdit_);
    column->addLayout(form);
    auto* note = new QLabel("An empty field keeps that co-ordinate. The rebars stay selected.", group);
    note->setWordWrap(true);
    column->addWidget(note);

    layOut({group}, {makeButton("Apply", [this] { apply(); }), makeButton("Close", [this] { close(); })});
    // Listening to one button is enough: the two exclude each other, so each change of mode
    // toggles offset_ once.
    connect(offset_, &QRadioButton::toggled, this, [this] { fillFields(); });
}

// Checks the wanted button instead of unchecking the other, because Qt does not let the checked
// button of an exclusive set be unchecked. Asking for the mode already set toggles nothing and
// leaves typed text alone.
void PlaceRebarsDialog::setOffsetMode(bool offset) { (offset ? offset_ : absolute_)->setChecked(true); }

void PlaceRebarsDialog::prepare()
{
    SectionModel& m = host_.model();
    const std::vector<double> selection = selectionOf(m);
    // Fields typed into stay until the selection itself changes, and
    // through the dialog's own changes, so that an offset can be applied
    // again.
    if (selection != shown_ && !applying_) {
        shown_ = selection;
        fillFields();
    }
    if (m.NSEL() == 0) {
        summary_->setText("No rebars selected: select them in the view first.");
        return;
    }
    const TBAR& first = m.BARS[m.SEL[1]];
    summary_->setText(m.NSEL() == 1 ? QString("1 rebar selected, at X = %1, Y = %2 mm.").arg(mm(first.X), mm(first.Y))
                                    : QString("%1 rebars selected; the first at X = %2, Y = %3 mm.")
                                          .arg(m.NSEL())
                                          .arg(mm(first.X), mm(first.Y)));
}

void PlaceRebarsDialog::fillFields()
{
    if (offset_->isChecked()) {
        xEdit_->setText("0");
        yEdit_->setText("0");
        return;
    }
    // A co-ordinate all the selected bars share; empty where they differ, so
    // that applying does not pile them up on one line.
    const SectionModel& m = host_.model();
    // Compares the exact values, not the rounded text: 50 and 50.0001 leave the field empty
    // although they look alike to three decimals.
    auto common = [&](double TBAR::*coordinate) -> QString {
        if (m.NSEL() == 0)
            return {};
        const double v = m.BARS[m.SEL[1]].*coordinate;
        for (int i = 2; i <= m.NSEL(); ++i)
            if (m.BARS[m.SEL[i]].*coordinate != v)
                return {};
        return mm(v);
    };
    xEdit_->setText(common(&TBAR::X));
    yEdit_->setText(common(&TBAR::Y));
}

bool PlaceRebarsDialog::apply()
{
    const bool offset = offset_->isChecked();
    bool placed = false;
    // Keeps prepare() from refilling the fields while the command runs; the new snapshot below
    // does so afterwards. With offset 10 and a bar at X = 50, shown_ then holds 60, the field
    // still says 10, and a second Apply gives 70.
    applying_ = true;
    const bool ok = host_.runCommand(
        offset ? "Move Rebars by Offset" : "Place Rebars",
        [&] {
            auto value = [](QLineEdit* edit, const char* field) -> std::optional<double> {
                if (edit->text().trimmed().isEmpty())
                    return std::nullopt;
                return fieldNumber(edit, field);
            };
            // Both fields are read before any bar is placed.
            const std::optional<double> x = value(xEdit_, "X-Dir(mm)"), y = value(yEdit_, "Y-Dir(mm)");
            placed = placeRebars(host_.model(), offset ? PlaceMode::Offset : PlaceMode::Absolute, x, y);
        },
        this);
    applying_ = false;
    shown_ = selectionOf(host_.model());
    prepare();
    return ok && placed;
}

}  // namespace velt
