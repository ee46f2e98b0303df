// Times two generations in one run:
//  (a) a content file of about 200 MB whose sounds are all copied from an imported content file,
//      against `cp` of the imported file (the same bytes);
//  (b) 64 library sounds of 5 s each converted by ffmpeg, one per processor core, against the
//      same generation converting them one after another;
//  (c) the same 64 sounds converted one after another with and without their preparation for a
//      pad (silence trimmed, peak normalised), in pairs of runs, medians compared.
#include "contentfixture.h"
#include "contentopen.h"
#include "generator.h"
#include "soundconversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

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
        std::fprintf(stderr, "bench_generation: %s failed\n", qPrintable(command.join(' ')));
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

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double best(int times, const std::function<double()> &measure)
{
    double b = 1e30;
    for (int i = 0; i < times; ++i)
        b = std::min(b, measure());
    return b;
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
    // Taken in turns, so that both meet the same load of the machine; the best of each counts.
    double generate = 1e30;
    double cp = 1e30;
    for (int i = 0; i < 7; ++i) {
        generate = std::min(generate, g.time(out));
        QFile::remove(copy);
        cp = std::min(cp, run({"cp", sourcePath, copy}));
    }
    const double mb = QFileInfo(out).size() / 1e6;
    std::printf("(a) %.0f MB copied from an imported file: generation %.3f s (%.0f MB/s), "
                "cp %.3f s (%.0f MB/s of %.0f MB): %.0f %% of cp's throughput (goal: 70 %%)\n",
                mb, generate, mb / generate, cp, QFileInfo(copy).size() / 1e6 / cp,
                QFileInfo(copy).size() / 1e6,
                100.0 * (mb / generate) / (QFileInfo(copy).size() / 1e6 / cp));
    QFile::remove(copy);
    QFile::remove(out);
    QFile::remove(sourcePath);
}

void convertedSounds(const QString &dir)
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
    g.jobs = 1;
    const double sequential = g.time(out);
    const QByteArray one = [&] {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    g.jobs = 0;
    const double parallel = best(2, [&] { return g.time(out); });
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    const bool same = f.readAll() == one;
    std::printf("(b) 64 sounds of 5 s: one after another %.2f s, %d at a time %.2f s: %.2f of "
                "the time (goal: at most 0.33), output %s\n",
                sequential, QThread::idealThreadCount(), parallel, parallel / sequential,
                same ? "byte-identical" : "DIFFERENT");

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
    const double a = median(off);
    const double b = median(on);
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
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Arguments: the folder to work in (default: the system's temporary folder), then "a" or
    // "b" for one of the two measurements.
    const QStringList args = app.arguments().mid(1);
    QTemporaryDir dir(args.value(0, QDir::tempPath()) + "/bench-XXXXXX");
    if (!dir.isValid())
        return 1;
    const QString only = args.value(1);
    if (only != QLatin1String("b"))
        copiedSounds(dir.path());
    if (only != QLatin1String("a"))
        convertedSounds(dir.path());
    return 0;
}
