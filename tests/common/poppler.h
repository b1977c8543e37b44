#pragma once

#include <algorithm>
// A PDF as the tools users have read it: poppler's pdfinfo, pdftotext and
// pdftoppm, run on the file.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace velt::test {

// The program's standard output, or nothing when it failed.
inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfInfo {
    int pages = 0;
    QString size;  // as pdfinfo says it: "842 x 595 pts (A4)"
};

inline PdfInfo pdfInfo(const QString& path)
{
    const QString out = runTool("pdfinfo", {path});
    return {QRegularExpression(R"(Pages:\s+(\d+))").match(out).captured(1).toInt(),
            QRegularExpression(R"(Page size:\s+(.*))").match(out).captured(1).trimmed()};
}

// The text of pages first … last (all when 0), laid out as on the page.
inline QString pdfText(const QString& path, int first = 0, int last = 0)
{
    QStringList args = {"-layout"};
    if (first > 0)
        args << "-f" << QString::number(first) << "-l" << QString::number(last);
    return runTool("pdftotext", args << path << "-");
}

// Every word poppler finds, and whether all of them lie on their page.
struct PdfWords {
    QStringList words;
    bool allOnPage = true;
    double nearestEdge = 1e9;  // points from the nearest page edge to a word
};

inline PdfWords pdfWords(const QString& path)
{
    PdfWords out;
    const QString html = runTool("pdftotext", {"-bbox", path, "-"});
    const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    const QRegularExpression word(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    double w = 0, h = 0;
    for (const QString& line : html.split('\n')) {
        if (const auto m = page.match(line); m.hasMatch()) {
            w = m.captured(1).toDouble();
            h = m.captured(2).toDouble();
        } else if (const auto m = word.match(line); m.hasMatch()) {
            out.words << m.captured(5);
            out.allOnPage = out.allOnPage && m.captured(1).toDouble() >= 0 && m.captured(2).toDouble() >= 0 &&
                            m.captured(3).toDouble() <= w && m.captured(4).toDouble() <= h;
            out.nearestEdge = std::min({out.nearestEdge, m.captured(1).toDouble(), m.captured(2).toDouble(),
                                        w - m.captured(3).toDouble(), h - m.captured(4).toDouble()});
        }
    }
    return out;
}

// The PDF's pages as pictures for a person to look at, when VELT_PICTURE_DIR
// is set: NAME-1.png, NAME-2.png, …
inline void savePdfPages(const QString& pdf, const QString& name)
{
    const QString dir = QProcessEnvironment::systemEnvironment().value("VELT_PICTURE_DIR");
    if (!dir.isEmpty())
        runTool("pdftoppm", {"-r", "110", "-png", pdf, QDir(dir).filePath(name)});
}

}  // namespace velt::test
