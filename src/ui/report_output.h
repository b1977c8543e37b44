#pragma once
// Where the printed reports go: the printer chosen in "Printer Setting", or
// a PDF file. Both get the same pages; the printer is set to 1200 dpi and
// landscape for every job, as the layouts assume.

#include <QPageSize>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace velt {

class Prompter;
struct PrintedReport;

class ReportOutput {
public:
    // `sectionFile` gives the file the section was opened from or saved to
    // (empty for none): PDF names are proposed beside it.
    ReportOutput(QPrinter& printer, std::function<QString()> sectionFile);

    QPrinter& printer() { return printer_; }
    // The paper of PDF files: A4 unless Letter was chosen.
    QPageSize::PageSizeId pdfPaper() const { return pdfPaper_; }
    void setPdfPaper(QPageSize::PageSizeId paper) { pdfPaper_ = paper; }

    struct Target {
        bool pdf = false;
        QString path;  // of the PDF file
    };
    // What a report needs before anything is computed for it: the PDF file's
    // name (asked for, `name` proposed), or a printer that can take a job.
    // Nothing when the user cancels, or, after saying why, when there is no
    // printer.
    std::optional<Target> choose(QWidget* parent, Prompter& prompter, bool pdf, const QString& name);
    // Prints the report or writes its PDF; returns what was done, to be
    // shown in a status line. Throws VeltError when the job cannot be done.
    QString send(const Target& target, const PrintedReport& report);
    // The same, saying what was done or why it failed.
    struct Sent {
        bool ok = false;
        QString text;
    };
    Sent trySend(const Target& target, const PrintedReport& report);

private:
    QPrinter& printer_;
    std::function<QString()> sectionFile_;
    QPageSize::PageSizeId pdfPaper_ = QPageSize::A4;
};

}  // namespace velt
