// kitwright-cli verify: whether a content file is whole, each problem on one line.
#include "commands.h"

#include "contentverify.h"

#include <cstdio>

namespace {

const char kVerifyUsage[] = "Usage: kitwright-cli verify [--] FILE.pcdx\n";

} // namespace

int runVerifyCommand(const QStringList &args)
{
    QStringList files;
    bool options = true;
    for (const QString &a : args) {
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            std::fprintf(stderr, "kitwright-cli verify: unknown option '%s'\n%s", qPrintable(a),
                         kVerifyUsage);
            return 2;
        } else {
            files << a;
        }
    }
    if (files.size() != 1) {
        std::fputs(kVerifyUsage, stderr);
        return 2;
    }
    QStringList problems;
    if (!verifyContentFile(files.at(0), &problems)) {
        for (const QString &problem : problems)
            std::fprintf(stderr, "kitwright-cli: %s: %s\n", qPrintable(files.at(0)),
                         qPrintable(problem));
        return 1;
    }
    std::printf("%s: whole (every chunk reads, the words sum to 0xffffffff, all data inside)\n",
                qPrintable(files.at(0)));
    return 0;
}
