/*
 * Shows the critical load combination of a model in six read-only boxes, with two notes below them
 * that appear only when needed. The constructor lays everything out, and showCritical refills it
 * as often as wanted.
 */
#include "ui/critical_combination_box.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "report/text_reports.h"
#include "ui/analysis_window.h"

namespace velt {

CriticalCombinationBox::CriticalCombinationBox(const QString& name, const QString& caption,
                                               const std::array<Row, 6>& rows, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(3);
    // The position in rows decides which value a box receives, because showCritical fills edits_
    // by the same index.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(rows[i].editName);
        edit->setReadOnly(true);
        edits_[i] = edit;
        form->addRow(namedLabel(rows[i].labelName, rows[i].label, this), edit);
    }
    column->addLayout(form);
    solved_ = new QLabel(this);
    solved_->setObjectName("SolvedLabel");
    solved_->setWordWrap(true);
    solved_->hide();
    column->addWidget(solved_);
    stale_ = staleLabel("Out of date: the section has changed since this check.", this);
    column->addWidget(stale_);
    compactGroup(this);
}

void CriticalCombinationBox::showCritical(const SectionModel& model, bool current)
{
    const std::optional<CriticalCombinationText> c = criticalCombinationText(model);
    // Without a critical combination all six texts are empty, which clears the boxes of an earlier
    // result.
    const std::string values[] = {c ? c->number : "", c ? c->name : "", c ? c->loadFraction : "",
                                  c ? c->P : "",      c ? c->MX : "",   c ? c->MY : ""};
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(QString::fromStdString(values[i]));
    solved_->setText(c ? QString::fromStdString(c->solved) : QString());
    solved_->setVisible(c && !c->solved.empty());
    // The note needs a result to refer to, so it stays hidden while the boxes are empty.
    stale_->setVisible(c && !current);
}

}  // namespace velt
