/*
 * Edits the five title block texts of the section model. One table ties each label to its model
 * member, and the same index picks the edit box, so prepare and okay are the same loop run in
 * opposite directions. Writing goes through the host's runCommand, while reading takes the model
 * directly.
 */
#include "ui/report_title_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include <utility>

namespace velt {

namespace {

using TitleField = std::string ReportTitle::*;
// The order must match the object names in the constructor and the boxes in edits_. The loops run
// to edits_.size(), so a new field needs an entry in all three places.
const std::pair<const char*, TitleField> kFields[] = {{"&Project", &ReportTitle::PROJECT},
                                                      {"Prepared &by (Calc. by)", &ReportTitle::PREPARED_BY},
                                                      {"&Checked by", &ReportTitle::CHECKED_BY},
                                                      {"&Reviewed by", &ReportTitle::REVIEWED_BY},
                                                      {"&Date", &ReportTitle::DATE}};

}  // namespace

ReportTitleDialog::ReportTitleDialog(CommandHost& host, QWidget* parent)
    : ToolDialog(host, "ReportTitleDialog", "Report Title Block", parent)
{
    auto* group = new QGroupBox("Printed on every report page", this);
    auto* form = new QFormLayout(group);
    const char* const names[] = {"ProjectEdit", "PreparedByEdit", "CheckedByEdit", "ReviewedByEdit", "DateEdit"};
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i] = makeEdit(names[i]);
        edits_[i]->setMinimumWidth(260);
        form->addRow(kFields[i].first, edits_[i]);
    }
    // Index 4 is the DATE row. The placeholder is only a hint: the text is stored as typed,
    // without being parsed as a date.
    edits_[4]->setPlaceholderText("e.g. 2026-12-18");
    layOut({group}, {makeButton("Okay", [this] { okay(); })});
}

void ReportTitleDialog::prepare()
{
    // Overwrites whatever the boxes hold, so text typed but not confirmed with "Okay" is lost
    // here.
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(QString::fromStdString(host_.model().*kFields[i].second));
}

void ReportTitleDialog::okay()
{
    // All five fields are written inside one command, with outer blanks removed: " Bridge 4 " is
    // stored as "Bridge 4". The dialog stays open with its texts when the command reports failure.
    const bool ok = host_.runCommand(
        [this] {
            for (std::size_t i = 0; i < edits_.size(); ++i)
                host_.model().*kFields[i].second = edits_[i]->text().trimmed().toStdString();
        },
        this);
    if (ok)
        close();
}

}  // namespace velt
