#ifndef KITWRIGHT_CLI_COMMANDS_H
#define KITWRIGHT_CLI_COMMANDS_H

#include <QStringList>

// Each subcommand takes the arguments after its name and returns the exit status:
// 0 success, 1 failure on the input, 2 wrong usage.
int runInfoCommand(const QStringList &args);
int runMidiCommand(const QStringList &args);
int runExportCommand(const QStringList &args);
int runBuildCommand(const QStringList &args);
int runVerifyCommand(const QStringList &args);
int runDrumkitCommand(const QStringList &args);
int runCacheCommand(const QStringList &args);

#endif
