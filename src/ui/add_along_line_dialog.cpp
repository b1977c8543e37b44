/*
 * Asks for a bar count and a diameter and adds the rebars to the host's model through a named
 * command, closing itself once that command succeeds.
 */
#include "ui/add_along_line_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/number_text.h"
#include "model/rebar_edit.h"
#include "ui/field_number.h"

namespace velt {

AddAlongLineDialog::AddAlongLineDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "TForm11", "Add Rebar From Start Point to End Point", parent)
{
    auto* group = new QGroupBox("Add New Rebar", this);
    auto* form = new QFormLayout(group);
    countEdit_ = makeEdit("Edit1", "3");
    diameterEdit_ = makeEdit("Edit2", "20");
    form->addRow("Number of New Rebars", countEdit_);
    form->addRow("Rebar Diameter(mm)", diameterEdit_);
    layOut({group}, {makeButton("Add Rebar", [this] { addRebar(); }), makeButton("Close", [this] { close(); })});
}

void AddAlongLineDialog::addRebar()
{
    const bool ok = host_.runCommand(
        "Add Along Line Rebars",
        [this] {
            // The fields are read when the command runs, so the values are those typed at that
            // moment, and both are read before the model is changed.
            const int n = fieldInteger(countEdit_, "Number of New Rebars");
            const double db = fieldNumber(diameterEdit_, "Rebar Diameter(mm)");
            addRebarsAlongLine(host_.model(), n, db);
        },
        this);
    // When the command reports failure the window stays open with the entries kept, ready to be
    // corrected.
    if (ok)
        close();
}

}  // namespace velt
