// Times generations in one run, each against its peer in pairs of runs taken in turns, and
// prints medians (of the pairs' ratios, with the smallest and largest) beside the machine's load:
//  (a) a content file of about 200 MB whose sounds are all copied from an imported content file,
//      against `cp` of the imported file (the same bytes);
//  (b) 64 library sounds of 5 s each converted by ffmpeg, one per processor core, against the
//      same generation converting them one after another;
//  (c) the same 64 sounds converted one after another with and without their preparation for a
//      pad (silence trimmed, peak normalised), in pairs of runs, medians compared;
//  (d) the same 64 sounds again with the conversion cache filled by the run before, against the
//      first generation (cache emptied) and against `cp` and `sync` of the content file;
//  (e) the copy of (a) through `kitwright-cli build` (200 MB, and 4 GB with --large), against
//      `cp` of the imported file.
// The conversion cache lives in the work folder (XDG_CACHE_HOME), never in the user's; it is
// emptied before every run of (b), turned off for (c).
#include "benchcontent.h"
#include "benchstats.h"
#include "contentfixture.h"
#include "contentopen.h"
#include "conversioncache.h"
#include "generator.h"
#include "soundconversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class QuietReporter : public Reporter {
public:
    UserMessage::Button message(const UserMessage &message) override
    {
        std::fprintf(stderr, "bench_generation: %s: %s\n", qPrintable(message.title),
                     qPrintable(message.text));
        failed = true;
        return UserMessage::Ok;
    }
    bool failed = false;
};

double run(const QStringList &command)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_generation: %s failed: %s\n", qPrintable(command.join(' ')),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e9;
}

struct Generation {
    QVector<KitRecord> kits;
    QVector<ImportedContent> imported;
    QString temp;
    int jobs = 0;
    SoundConverter convert = convertSound;

    double time(const QString &out)
    {
        QFile::remove(out);
        KitState state;
        state.userKits = kits;
        state.importedContents = imported;
        QuietReporter reporter;
        GenerationInput input;
        input.kits = &state;
        input.tempDirPath = temp;
        input.chosenPath = out;
        input.convertSound = convert;
        input.conversionJobs = jobs;
        input.reporter = &reporter;
        QElapsedTimer timer;
        timer.start();
        const GenerationResult result = generateContentFile(input);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!result.ok || reporter.failed)
            std::exit(1);
        return seconds;
    }
};

// Runs a and b in turns, `pairs` times, and gives the median, smallest and largest of a / b,
// with the load average before the first and after the last pair.
QString paired(const std::function<double()> &a, const std::function<double()> &b, int pairs = 5)
{
    const QString before = QString::fromStdString(loadAverage());
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        const double ta = a();
        const double tb = b();
        ratios.push_back(ta / tb);
    }
    const double middle = medianOf(ratios);
    std::sort(ratios.begin(), ratios.end());
    return QStringLiteral("median %1 (min %2, max %3, %4 pairs; load %5 before, %6 after)")
        .arg(middle, 0, 'f', 3)
        .arg(ratios.front(), 0, 'f', 3)
        .arg(ratios.back(), 0, 'f', 3)
        .arg(pairs)
        .arg(before, QString::fromStdString(loadAverage()));
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void copiedSounds(const QString &dir)
{
    // 40 sounds of 5 MB in one imported content file, all of them on the pads of two kits.
    fixture::File source;
    for (int i = 0; i < 40; ++i)
        source.sounds.append({"s" + QByteArray::number(i), QByteArray(5 * 1000 * 1000, char(i))});
    const QString sourcePath = dir + "/imported.pcdx";
    {
        QFile f(sourcePath);
        const QByteArray bytes = source.build();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::exit(1);
    }
    Generation g;
    g.temp = dir;
    ImportedContent content;
    content.path = sourcePath;
    if (openContentFile(sourcePath, content.image) != ContentOpenFailure::None)
        std::exit(1);
    g.imported.append(content);
    for (int k = 0; k < 2; ++k) {
        KitRecord kit = newKitRecord(QStringLiteral("K%1").arg(k));
        for (int i = 0; i < 10; ++i) {
            const int n = k * 20 + 2 * i;
            kit.pads[size_t(i)].sound1Key =
                sourcePath + QStringLiteral(":U%1").arg(n, 5, 10, QChar('0'));
            kit.pads[size_t(i)].sound1Name = QStringLiteral("s%1").arg(n);
            kit.pads[size_t(i)].sound2Key =
                sourcePath + QStringLiteral(":U%1").arg(n + 1, 5, 10, QChar('0'));
            kit.pads[size_t(i)].sound2Name = QStringLiteral("s%1").arg(n + 1);
        }
        g.kits.append(kit);
    }
    const QString out = dir + "/out.pcdx";
    const QString copy = dir + "/copy.pcdx";
    g.time(out); // warm the page cache
    const QString ratio = paired([&] { return g.time(out); },
                                 [&] {
                                     QFile::remove(copy);
                                     return run({"cp", sourcePath, copy});
                                 });
    std::printf("(a) %.0f MB copied from an imported file, generation time / cp time: %s "
                "(goal: at most 1.18, 85 %% of cp's throughput)\n",
                QFileInfo(out).size() / 1e6, qPrintable(ratio));
    QFile::remove(copy);
    QFile::remove(out);
    QFile::remove(sourcePath);
}

// (e) The copy of (a) through `kitwright-cli build`, the whole program: BUILD.json imports a
// content file of `sounds` stored sounds (benchcontent.h) and puts each on an input of as many
// user kits as they need. Against cp of the imported file.
void builtByCli(const QString &dir, int sounds, quint32 soundLength)
{
    const QString imported = dir + "/stored.pcdx";
    if (!benchcontent::writeSoundContentFile(imported, sounds, soundLength, true))
        std::exit(1);
    // Pads 1 to 9 take two sounds each, inputs 10 to 15 one: 24 a kit.
    QJsonArray kits;
    QJsonObject inputs;
    int input = 1;
    bool second = false;
    for (int n = 0; n < sounds; ++n) {
        const QString key = QStringLiteral("stored.pcdx:U%1").arg(n, 5, 10, QChar('0'));
        QJsonObject entry = inputs.value(QString::number(input)).toObject();
        entry.insert(second ? "sound2" : "sound1", key);
        inputs.insert(QString::number(input), entry);
        if (input <= 9 && !second) {
            second = true;
            continue;
        }
        second = false;
        if (++input > 15 || n + 1 == sounds) {
            kits.append(
                QJsonObject{{"name", QStringLiteral("K%1").arg(kits.size())}, {"inputs", inputs}});
            inputs = QJsonObject();
            input = 1;
        }
    }
    if (!inputs.isEmpty())
        kits.append(
            QJsonObject{{"name", QStringLiteral("K%1").arg(kits.size())}, {"inputs", inputs}});
    const QString build = dir + "/BUILD.json";
    {
        QFile f(build);
        const QByteArray json =
            QJsonDocument(QJsonObject{{"imports", QJsonArray{"stored.pcdx"}}, {"kits", kits}})
                .toJson();
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size())
            std::exit(1);
    }
    const QString out = dir + "/built.pcdx";
    const QString copy = dir + "/copy.pcdx";
    const QStringList command{QStringLiteral(KW_CLI_PATH), "build", build, out};
    auto built = [&] {
        QFile::remove(out);
        return run(command);
    };
    auto copied = [&] {
        const double seconds = run({"cp", imported, copy});
        QFile::remove(copy);
        return seconds;
    };
    built(); // warm the page cache
    const QString ratio = paired(built, copied);
    std::printf(
        "(e) kitwright-cli build copying %d stored sounds of %u bytes (%.0f MB), build time "
        "/ cp time: %s (goal: at most 1.18, 85 %% of cp's throughput)\n",
        sounds, soundLength, QFileInfo(out).size() / 1e6, qPrintable(ratio));
    QFile::remove(out);
    QFile::remove(imported);
}

void preparedSounds(Generation &g, const QString &dir, const QString &out,
                    const ConversionCache &cache);
void cachedSounds(Generation &g, const QString &dir, const QString &out, const QByteArray &first,
                  const ConversionCache &cache);

void convertedSounds(const QString &dir, const QString &only)
{
    Generation g;
    g.temp = dir;
    QDir().mkpath(dir + "/in");
    QVector<KitRecord> kits;
    for (int i = 0; i < 64; ++i) {
        // 5 s of a tone at 44.1 kHz stereo, so that every conversion resamples and mixes down.
        const QString path = dir + QStringLiteral("/in/tone%1.flac").arg(i);
        run({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
             QStringLiteral("sine=frequency=%1:duration=5:sample_rate=44100").arg(200 + 10 * i),
             "-ac", "2", "-y", path});
        if (i % 30 == 0)
            kits.append(newKitRecord(QStringLiteral("K%1").arg(i / 30)));
        PadRecord &pad = kits.last().pads[size_t((i % 30) / 2)];
        (i % 2 ? pad.sound2Key : pad.sound1Key) = path;
        (i % 2 ? pad.sound2Name : pad.sound1Name) = QStringLiteral("tone%1").arg(i);
    }
    g.kits = kits;
    const QString out = dir + "/tones.pcdx";
    const ConversionCache cache;
    auto cold = [&](int jobs) {
        cache.clear();
        g.jobs = jobs;
        return g.time(out);
    };
    cold(1);
    const QByteArray first = contents(out);
    if (only.isEmpty() || only == QLatin1String("b")) {
        const QString ratio = paired([&] { return cold(0); }, [&] { return cold(1); }, 3);
        std::printf("(b) 64 sounds of 5 s, %d at a time / one after another: %s (goal: at most "
                    "0.33), output %s\n",
                    QThread::idealThreadCount(), qPrintable(ratio),
                    contents(out) == first ? "byte-identical" : "DIFFERENT");
    }
    if (only.isEmpty() || only == QLatin1String("c"))
        preparedSounds(g, dir, out, cache);
    if (only.isEmpty() || only == QLatin1String("d"))
        cachedSounds(g, dir, out, first, cache);
}

void preparedSounds(Generation &g, const QString &dir, const QString &out,
                    const ConversionCache &cache)
{
    // Every sound converted each time, as before there was a cache.
    const qint64 limit = cache.limit();
    cache.setLimit(0);
    // (c) Off (A) and on (B) in pairs, the order swapped each time, one conversion at a time so
    // that the preparation's own cost is not hidden behind other conversions.
    SoundPreparation prepare;
    prepare.trimStart = true;
    prepare.normalize = true;
    const SoundConverter prepared = [prepare](const QString &key, const QString &outputPath,
                                              bool asWav, const QVector<ImportedContent> &imported,
                                              Reporter &reporter) {
        return convertPreparedSound(key, outputPath, asWav, prepare, imported, reporter);
    };
    g.jobs = 1;
    QVector<double> off;
    QVector<double> on;
    for (int pair = 0; pair < 5; ++pair) {
        for (int side = 0; side < 2; ++side) {
            const bool preparing = (side == 0) == (pair % 2 == 1);
            g.convert = preparing ? prepared : SoundConverter(convertSound);
            (preparing ? on : off).append(g.time(out));
        }
    }
    const double a = medianOf(std::vector<double>(off.begin(), off.end()));
    const double b = medianOf(std::vector<double>(on.begin(), on.end()));
    // The preparation alone, on the same sounds converted once more, beside that conversion.
    double converting = 0;
    double preparing = 0;
    for (int i = 0; i < 64; ++i) {
        const QString raw = dir + QStringLiteral("/c%1.raw").arg(i);
        QuietReporter quiet;
        QElapsedTimer timer;
        timer.start();
        convertSound(dir + QStringLiteral("/in/tone%1.flac").arg(i), raw, false, {}, quiet);
        converting += timer.nsecsElapsed() / 1e9;
        PreparedSound info;
        timer.restart();
        if (!prepareSound(raw, raw + QStringLiteral(".prepared"), false, prepare, info))
            std::exit(1);
        preparing += timer.nsecsElapsed() / 1e9;
        QFile::remove(raw);
        QFile::remove(raw + QStringLiteral(".prepared"));
    }
    std::printf("(c) 64 sounds of 5 s, one after another, 5 pairs of generations: median %.3f s "
                "without preparing, %.3f s trimmed and normalised (%+.1f %%); the preparation "
                "alone %.3f s beside %.3f s of conversion: %.1f %% (goal: at most 5 %%)\n",
                a, b, 100.0 * (b - a) / a, preparing, converting, 100.0 * preparing / converting);
    cache.setLimit(limit);
}

void cachedSounds(Generation &g, const QString &dir, const QString &out, const QByteArray &first,
                  const ConversionCache &cache)
{
    g.convert = convertSound;
    // The first generation fills the cache; every second one finds it filled.
    const QString againstFirst = paired(
        [&] {
            g.jobs = 0;
            const double t = g.time(out);
            if (contents(out) != first) {
                std::fprintf(stderr, "bench_generation: the cached output differs\n");
                std::exit(1);
            }
            return t;
        },
        [&] {
            cache.clear();
            return g.time(out);
        });
    g.time(out);
    const QString copy = dir + "/tones-copy.pcdx";
    const QString againstCopy =
        paired([&] { return g.time(out); },
               [&] {
                   QFile::remove(copy);
                   return run({"sh", "-c", "cp \"$0\" \"$1\" && sync", out, copy});
               });
    std::printf("(d) 64 unchanged sounds of 5 s, output byte-identical to the first generation's;"
                "\n    cached / first generation: %s (goal: at most 0.2)\n"
                "    cached / cp and sync of the %.1f MB content file: %s (goal: at most 3)\n",
                qPrintable(againstFirst), QFileInfo(out).size() / 1e6, qPrintable(againstCopy));
    QFile::remove(copy);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Arguments: the folder to work in (default: the system's temporary folder), then "a", "b",
    // "c", "d" or "e" for one of the measurements, and --large for (e) with 4 GB as well.
    const QStringList args = app.arguments().mid(1);
    QTemporaryDir dir(args.value(0, QDir::tempPath()) + "/bench-XXXXXX");
    if (!dir.isValid())
        return 1;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    const QString only = args.value(1);
    if (only.isEmpty() || only == QLatin1String("a"))
        copiedSounds(dir.path());
    if (only.isEmpty() || only == QLatin1String("e")) {
        builtByCli(dir.path(), 100, 2000000);
        // 4 GB: it needs about 9 GB free.
        if (args.contains(QLatin1String("--large")))
            builtByCli(dir.path(), 128, 31u << 20);
    }
    if (only != QLatin1String("a") && only != QLatin1String("e"))
        convertedSounds(dir.path(), only);
    return 0;
}
