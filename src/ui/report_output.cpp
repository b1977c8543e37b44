/*
 * Carries a finished report to paper or to a PDF file. A caller first asks choose for a target,
 * which may put a question to the user, then computes the report and passes both to send or
 * trySend. send reports failure by throwing, while trySend turns it into a text to display. The
 * printer is shared and can be changed between the two steps, so its state is tested in both and
 * its page settings are made anew for each job.
 */
#include "ui/report_output.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include "draw/report_pages.h"
#include "model/errors.h"
#include "ui/prompter.h"

namespace velt {

namespace {

const char* const kNoPrinter =
    "No printer is available: choose one with \"Set Printer\" in Printer Setting (Define menu), or use Export PDF.";

QString pages(std::size_t n) { return n == 1 ? QStringLiteral("1 page") : QString("%1 pages").arg(n); }

// A printer set to write PDF needs a file name to write to; a real one must be valid and have a
// name.
bool printerReady(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return printer.isValid() && !printer.printerName().isEmpty();
}

}  // namespace

ReportOutput::ReportOutput(QPrinter& printer, std::function<QString()> sectionFile)
    : printer_(printer), sectionFile_(std::move(sectionFile))
{
}

std::optional<ReportOutput::Target> ReportOutput::choose(QWidget* parent, Prompter& prompter, bool pdf,
                                                         const QString& name)
{
    // Printing asks the user nothing: a default Target, with pdf false and no path, stands for the
    // printer.
    if (!pdf) {
        if (printerReady(printer_))
            return Target{};
        prompter.error(parent, kNoPrinter);
        return std::nullopt;
    }
    // An empty callback and an empty path are treated alike, as a section without a file. For
    // "D:/jobs/C1.rev2.dat" and the name "Report" the proposal is "D:/jobs/C1.rev2 - Report.pdf",
    // since completeBaseName drops only the last extension.
    const QFileInfo section(sectionFile_ ? sectionFile_() : QString());
    const QString base = section.fileName().isEmpty() ? QStringLiteral("Untitled") : section.completeBaseName();
    // Beside the section's file; a section without one leaves the folder to
    // the dialog (where it saved its last PDF).
    const QString file = base + " - " + name + ".pdf";
    const QString suggestion = section.fileName().isEmpty() ? file : QDir(section.absolutePath()).filePath(file);
    const QString path = prompter.saveFileName(parent, "Export PDF", "PDF File (*.pdf)", suggestion);
    if (path.isEmpty())
        return std::nullopt;
    return Target{true, path};
}

QString ReportOutput::send(const Target& target, const PrintedReport& report)
{
    if (target.pdf) {
        writeReportPdf(target.path, report, pdfPaper_);
        return QString("Wrote %1 (%2).").arg(QDir::toNativeSeparators(target.path), pages(report.pages.size()));
    }
    if (!printerReady(printer_))
        throw VeltError(kNoPrinter);
    // These have to be set before QPainter::begin starts the job. They also come before the PDF
    // case below, so that the page layout handed on there is already landscape.
    printer_.setResolution(PAGE_DPI);
    printer_.setPageOrientation(QPageLayout::Landscape);
    printer_.setDocName(report.title);
    if (printer_.outputFormat() == QPrinter::PdfFormat) {
        // A printer that prints to a file: the PDF on its paper, placed by
        // the one file writer like every other file.
        writeReportPdf(printer_.outputFileName(), report, printer_.pageLayout());
        // Both values go into one arg call, so a "%1" or "%2" inside the file path is not
        // replaced.
        return QString("Printed %1 on %2.")
            .arg(pages(report.pages.size()), QDir::toNativeSeparators(printer_.outputFileName()));
    }
    QPainter painter;
    if (!painter.begin(&printer_))
        throw VeltError("The printer could not start the job.");
    paintReport(painter, printer_, report);
    // A false result means the job failed while being closed, although every page was painted.
    if (!painter.end())
        throw VeltError("The printer could not finish the job.");
    return QString("Printed %1 on %2.").arg(pages(report.pages.size()), printer_.printerName());
}

ReportOutput::Sent ReportOutput::trySend(const Target& target, const PrintedReport& report)
{
    // Every page says which section it belongs to.
    PrintedReport named = report;
    // The name is filled in on a copy, leaving the caller's report untouched, and a source the
    // report already has is kept.
    if (named.source.isEmpty() && sectionFile_)
        named.source = QFileInfo(sectionFile_()).fileName();
    try {
        // Only the success path reaches this text; an exception derived from std::exception
        // becomes the text of a Sent with ok false.
        return {true, send(target, named)};
    } catch (const std::exception& e) {
        return {false, QString::fromStdString(e.what())};
    }
}

}  // namespace velt
