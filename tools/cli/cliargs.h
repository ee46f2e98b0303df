#ifndef KITWRIGHT_CLI_CLIARGS_H
#define KITWRIGHT_CLI_CLIARGS_H

#include <QString>
#include <QStringList>

// The arguments of a subcommand, split into options (they begin with "-") and operands, in
// their order. "--" ends the options: every argument after it is an operand, so that a file
// whose name begins with "-" can be named. A lone "-" is an operand.
struct CliArgs {
    QStringList options;
    QStringList operands;
};

inline CliArgs splitCliArgs(const QStringList &args)
{
    CliArgs split;
    bool optionsEnded = false;
    for (const QString &arg : args) {
        if (!optionsEnded && arg == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && arg.size() > 1 && arg.startsWith(QLatin1Char('-')))
            split.options << arg;
        else
            split.operands << arg;
    }
    return split;
}

#endif
