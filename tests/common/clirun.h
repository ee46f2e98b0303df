#ifndef KITWRIGHT_CLIRUN_H
#define KITWRIGHT_CLIRUN_H

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a program with its exit code (-1 when it did not end normally) and its output.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs program with args in env (by default the tests' own environment).
inline CliRun
runExecutable(const QString &program, const QStringList &args,
              const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    CliRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// One run of kitwright-cli (KW_CLI_PATH).
inline CliRun runCli(const QStringList &args)
{
    return runExecutable(QStringLiteral(KW_CLI_PATH), args);
}

#endif
