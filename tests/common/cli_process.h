#pragma once
// Runs velt-section-cli from a Qt test and keeps its exit status and what
// it said on standard error.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace velt::test {

struct CliProcessRun {
    int status = -1;  // −1 when it did not end normally
    QString err;
};

inline CliProcessRun runCliProcess(const QStringList& args)
{
    QProcess p;
    p.start(VELT_CLI_PATH, args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace velt::test
