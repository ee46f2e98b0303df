// kitwright-cli cache: where converted sounds are kept, how much they take, emptying the folder
// and setting its bound.
#include "cliescape.h"
#include "clifailure.h"
#include "commands.h"

#include "conversioncache.h"

#include <cstdio>

namespace {

// Reads every argument before it touches the cache, so a bad option returns 2 with nothing cleared
// or changed. Clearing comes before setting the limit, and the figures are printed last, so they
// show the state after both.
const char kCacheUsage[] = "Usage: kitwright-cli cache [--clear] [--limit=MIB]\n";

} // namespace

int runCacheCommand(const QStringList &args)
{
    const ConversionCache cache;
    bool clear = false;
    // -1 means that no limit was given, since 0 is a valid one; if the option is repeated, the
    // last value counts.
    qint64 limit = -1;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--clear")) {
            clear = true;
        } else if (arg.startsWith(QLatin1String("--limit="))) {
            bool ok = false;
            const qint64 mib = arg.mid(8).toLongLong(&ok);
            // The upper bound keeps the shift to bytes within 64 bits: 2^40 MiB becomes 2^60
            // bytes.
            if (!ok || mib < 0 || mib > (qint64(1) << 40)) {
                std::fprintf(stderr, "kitwright-cli cache: the limit is a number of MiB\n%s",
                             kCacheUsage);
                return 2;
            }
            limit = mib << 20;
        } else {
            std::fprintf(stderr, "kitwright-cli cache: unknown option '%s'\n%s",
                         qPrintable(escapeControls(arg)), kCacheUsage);
            return 2;
        }
    }
    if (clear && !cache.clear())
        return reportFailure(kCannotWrite, cache.folder(),
                             QStringLiteral("cannot remove every cached sound"));
    if (limit >= 0 && !cache.setLimit(limit))
        return reportFailure(kCannotWrite, cache.folder(), QStringLiteral("cannot set the limit"));
    // The used size is rounded up, so a single byte shows as 1 MiB and only an empty cache as 0.
    std::printf("%s\n%lld MiB used of %lld MiB\n", qPrintable(escapeControls(cache.folder())),
                static_cast<long long>((cache.size() + (1 << 20) - 1) >> 20),
                static_cast<long long>(cache.limit() >> 20));
    return 0;
}
