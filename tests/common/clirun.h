#ifndef KITWRIGHT_CLIRUN_H
#define KITWRIGHT_CLIRUN_H

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of kitwright-cli (KW_CLI_PATH) with its exit code (-1 when it did not end normally)
// and its output.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(KW_CLI_PATH), args);
    CliRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

#endif
