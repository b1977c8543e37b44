/*
 * Puts questions, messages and file choices to the user through Qt's modal dialogs. Both file
 * choosers go the same way: startIn works out the starting path, the dialog runs, and chosen
 * stores the folder of the answer for next time. The folders are kept under the dialog's caption,
 * so changing a caption text also makes its dialog lose its remembered folder.
 */
#include "ui/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include "ui/settings_store.h"

namespace velt {

bool DialogPrompter::confirm(QWidget* parent, const QString& question)
{
    // No is the default button, so pressing Enter by habit declines; any answer other than Yes
    // counts as false.
    return QMessageBox::question(parent, QApplication::applicationName(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Prompter::SaveChoice DialogPrompter::askSaveFirst(QWidget* parent, const QString& question)
{
    switch (QMessageBox::question(parent, QApplication::applicationName(), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return SaveChoice::Save;
    case QMessageBox::No:
        return SaveChoice::Discard;
    // Closing the box or pressing Escape lands here too, so leaving the question unanswered never
    // discards the section.
    default:
        return SaveChoice::Cancel;
    }
}

void DialogPrompter::error(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, QApplication::applicationName(), message);
}

void DialogPrompter::information(QWidget* parent, const QString& message)
{
    QMessageBox::information(parent, QApplication::applicationName(), message);
}

QString dialogStartPath(const QString& lastFolder, const QString& suggestion)
{
    // Qt names folders with '/' on every system.
    if (lastFolder.isEmpty() || suggestion.contains('/'))
        return suggestion;
    // For example, "D:/work" and "C1.pdf" give "D:/work/C1.pdf", while "E:/out/C1.pdf" has already
    // been returned unchanged above.
    return suggestion.isEmpty() ? lastFolder : QDir(lastFolder).filePath(suggestion);
}

QString DialogPrompter::startIn(const QString& caption, const QString& suggestion) const
{
    // Without a store the last folder counts as empty, and the suggestion alone decides.
    return dialogStartPath(folders_ ? folders_->lastFolder(caption) : QString(), suggestion);
}

QString DialogPrompter::chosen(const QString& caption, const QString& path)
{
    // An empty path means the user cancelled; the folder remembered from the last real choice then
    // stays.
    if (folders_ && !path.isEmpty())
        folders_->setLastFolder(caption, QFileInfo(path).absolutePath());
    return path;
}

QString DialogPrompter::openFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return chosen(caption, QFileDialog::getOpenFileName(parent, caption, startIn(caption, QString()), filter));
}

QString DialogPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                     const QString& suggestion)
{
    // Built as an object because the static QFileDialog::getSaveFileName offers no way to set a
    // default suffix.
    QFileDialog dialog(parent, caption, startIn(caption, suggestion), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the filter's, so that the file
    // shows up again under the open dialog's filter.
    const QRegularExpressionMatch ext = QRegularExpression(R"(\*\.(\w+))").match(filter);
    // The first pattern in the filter wins: "PDF File (*.pdf)" yields "pdf". A filter with only
    // "*.*" does not match, and the typed name is left as it is.
    if (ext.hasMatch())
        dialog.setDefaultSuffix(ext.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return chosen(caption, dialog.selectedFiles().front());
}

}  // namespace velt
