/*
 * Offers four edits of the selected bars and shows where the first of them lies. Each button calls
 * a public method, which wraps its model call in a function and gives it to act. act runs that
 * function as a host command and then closes the dialog or calls prepare to refresh the position
 * shown. A function that returns false reports that nothing was done, and the dialog then stays
 * open.
 */
#include "ui/move_rebars_dialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/number_text.h"
#include "model/rebar_edit.h"
#include "ui/field_number.h"

namespace velt {

MoveRebarsDialog::MoveRebarsDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "TForm7", "Move Rebars", parent)
{
    dxEdit_ = makeEdit("Edit1", "0");
    dyEdit_ = makeEdit("Edit2", "0");
    xEdit_ = makeEdit("Edit3", "0");
    yEdit_ = makeEdit("Edit4", "0");
    firstXEdit_ = makeEdit("Edit5");
    firstYEdit_ = makeEdit("Edit6");
    firstXEdit_->setEnabled(false);
    firstYEdit_->setEnabled(false);

    // The two fields span both grid rows, so the buttons stack beside them. Null buttons leave the
    // second column empty, as in the group that only displays.
    auto group = [this](const QString& title, QLineEdit* x, QLineEdit* y, QPushButton* a, QPushButton* b) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        auto* form = new QFormLayout;
        form->addRow("X-Dir(mm)", x);
        form->addRow("Y-Dir(mm)", y);
        grid->addLayout(form, 0, 0, 2, 1);
        if (a)
            grid->addWidget(a, 0, 1);
        if (b)
            grid->addWidget(b, 1, 1);
        return box;
    };

    layOut({group("Transition", dxEdit_, dyEdit_, makeButton("Move", [this] { move(); }),
                  makeButton("Replicate", [this] { replicate(); })),
            group("Move to Co-ordinate", xEdit_, yEdit_, makeButton("Move to X", [this] { moveToX(); }),
                  makeButton("Move to Y", [this] { moveToY(); })),
            group("Co-ordinate", firstXEdit_, firstYEdit_, nullptr, nullptr)},
           {makeButton("Close", [this] { close(); })});
}

void MoveRebarsDialog::prepare()
{
    // With nothing selected there is no first bar to show: the fields stay empty.
    SectionModel& m = host_.model();
    // Has to come before SEL[1] is used as an index into BARS, since a stale entry could name a
    // bar that is gone.
    dropStaleSelection(m);
    if (m.NSEL() > 0) {
        const TBAR& first = m.BARS[m.SEL[1]];
        firstXEdit_->setText(QString::fromStdString(Format("%0.3F", {first.X})));
        firstYEdit_->setText(QString::fromStdString(Format("%0.3F", {first.Y})));
    } else {
        firstXEdit_->clear();
        firstYEdit_->clear();
    }
}

void MoveRebarsDialog::act(const QString& name, const std::function<bool()>& operation, bool closeAfter)
{
    // There are two ways to stop: the command fails, or it runs and the operation returns false.
    // Both leave the dialog open with its fields untouched, so the user can correct the input and
    // try again.
    bool acted = false;
    if (!host_.runCommand(
            name, [&] { acted = operation(); }, this) ||
        !acted)
        return;
    // When the dialog stays open, prepare reads the first bar again: after a move to X = 100 its X
    // field shows 100.000.
    if (closeAfter)
        close();
    else
        prepare();
}

void MoveRebarsDialog::move()
{
    act("Move Rebars", [this] {
        // Checked before the fields are read, so with nothing selected a bad number raises no
        // message.
        if (host_.model().NSEL() == 0)
            return false;
        const double dx = fieldNumber(dxEdit_, "Transition X-Dir(mm)");
        const double dy = fieldNumber(dyEdit_, "Transition Y-Dir(mm)");
        return moveRebars(host_.model(), dx, dy);
    });
}

void MoveRebarsDialog::replicate()
{
    act("Replicate Rebars", [this] {
        const double dx = fieldNumber(dxEdit_, "Transition X-Dir(mm)");
        const double dy = fieldNumber(dyEdit_, "Transition Y-Dir(mm)");
        replicateRebars(host_.model(), dx, dy);
        // No result is taken from replicateRebars, so getting here without an exception counts as
        // done and lets act close the dialog.
        return true;
    });
}

void MoveRebarsDialog::moveToX()
{
    act(
        "Move Rebars to X",
        [this] {
            // The && also guards the parsing: with no bar selected the edit is not read and act
            // receives false.
            return host_.model().NSEL() != 0 &&
                   moveRebarsToX(host_.model(), fieldNumber(xEdit_, "Move to Co-ordinate X-Dir(mm)"));
        },
        false);
}

void MoveRebarsDialog::moveToY()
{
    act(
        "Move Rebars to Y",
        [this] {
            return host_.model().NSEL() != 0 &&
                   moveRebarsToY(host_.model(), fieldNumber(yEdit_, "Move to Co-ordinate Y-Dir(mm)"));
        },
        false);
}

}  // namespace velt
