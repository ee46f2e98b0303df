// kitwright-cli verify: whether a content file is whole, each problem on one line.
#include "cliargs.h"
#include "cliescape.h"
#include "clifailure.h"
#include "commands.h"

#include "contentopen.h"
#include "contentverify.h"

#include <QFile>

#include <cstdio>

namespace {

const char kVerifyUsage[] = "Usage: kitwright-cli verify [--] FILE.pcdx\n";

} // namespace

int runVerifyCommand(const QStringList &args)
{
    const CliArgs split = splitCliArgs(args);
    // This command takes no options at all, so --help also ends here, with the usage text on
    // standard error and exit code 2.
    if (!split.options.isEmpty()) {
        std::fprintf(stderr, "kitwright-cli verify: unknown option '%s'\n%s",
                     qPrintable(escapeControls(split.options.first())), kVerifyUsage);
        return 2;
    }
    const QStringList &files = split.operands;
    if (files.size() != 1) {
        std::fputs(kVerifyUsage, stderr);
        return 2;
    }
    QFile file;
    QString reason;
    // A file that cannot be opened is reported as unreadable, apart from the damage found below,
    // though both give exit code 1.
    if (!openRegularFile(files.at(0), file, &reason))
        return reportFailure(kCannotRead, files.at(0), reason);
    QStringList problems;
    if (!verifyContentFile(&file, &problems)) {
        // The problems go to standard error, one call each, so standard output stays empty unless
        // the file is whole.
        for (const QString &problem : problems)
            reportFailure(kDamaged, files.at(0), problem);
        return 1;
    }
    std::printf("%s: whole (every chunk reads, the words sum to 0xffffffff, all data inside)\n",
                qPrintable(escapeControls(files.at(0))));
    return 0;
}
