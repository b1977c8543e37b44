/*
 * Gives the selected bars one diameter, typed into a single box that is prefilled from the
 * selection each time prepare() runs.
 */
#include "ui/assign_diameter_dialog.h"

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

AssignDiameterDialog::AssignDiameterDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "TForm6", "Assign Rebar Diameter", parent)
{
    auto* group = new QGroupBox("Rebar Properties", this);
    auto* form = new QFormLayout(group);
    diameterEdit_ = makeEdit("Edit1");
    form->addRow("Rebar Diameter (mm)", diameterEdit_);
    layOut({group}, {makeButton("Assign", [this] { assign(); }), makeButton("Close", [this] { close(); })});
}

void AssignDiameterDialog::prepare()
{
    SectionModel& m = host_.model();
    // Must come before SEL is read, since its entries are used as indices into BARS.
    dropStaleSelection(m);
    // SEL counts from 1, so the first selected bar supplies the text; with nothing selected the
    // old text stays.
    if (m.NSEL() > 0)
        diameterEdit_->setText(QString::fromStdString(Format("%0.2F", {m.BARS[m.SEL[1]].DB})));
}

void AssignDiameterDialog::assign()
{
    // The box is read when the command runs. If runCommand() returns false, the dialog stays open
    // with the entry intact.
    if (host_.runCommand(
            [this] { assignRebarDiameter(host_.model(), fieldNumber(diameterEdit_, "Rebar Diameter (mm)")); }, this))
        close();
}

}  // namespace velt
