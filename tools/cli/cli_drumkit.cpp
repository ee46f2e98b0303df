// kitwright-cli drumkit: what a Hydrogen or SFZ drum kit becomes: the kit's name, each
// instrument with its role, its sample and the inputs it goes to, and what was skipped.
#include "commands.h"

#include "cliargs.h"
#include "cliescape.h"
#include "clifailure.h"

#include "drumkit.h"
#include "drumkitkit.h"
#include "soundprobe.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char kDrumkitUsage[] =
    "Usage: kitwright-cli drumkit [--json] [--] PATH\n"
    "  PATH: a Hydrogen drumkit.xml (or its folder), a .h2drumkit file or an .sfz file\n";

// The kit number used when the drum kit's name leaves nothing for a kit name.
constexpr int kFirstUserKitNumber = 1;

void printLine(const QString &text)
{
    std::printf("%s\n", qPrintable(escapeControls(text)));
}

} // namespace

int runDrumkitCommand(const QStringList &args)
{
    const CliArgs split = splitCliArgs(args);
    bool json = false;
    for (const QString &option : split.options) {
        if (option != QLatin1String("--json")) {
            std::fprintf(stderr, "kitwright-cli drumkit: unknown option '%s'\n%s",
                         qPrintable(escapeControls(option)), kDrumkitUsage);
            return 2;
        }
        json = true;
    }
    if (split.operands.size() != 1) {
        std::fputs(kDrumkitUsage, stderr);
        return 2;
    }
    const QString path = split.operands.at(0);
    // An archive is extracted into a folder of its own that goes at the end.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return reportFailure(kCannotWrite, QDir::toNativeSeparators(scratch.path()),
                             scratch.errorString());
    DrumkitLoad how;
    how.extractParent = scratch.path();
    how.probe = [](const QString &sample) { return probeSoundFile(sample).problem; };
    Drumkit kit;
    QString error;
    QString extracted;
    if (!loadDrumkit(path, how, kit, &error, &extracted)) {
        // One line per problem: why the kit cannot be used, then each instrument left out.
        const QString shownPath = QDir::toNativeSeparators(path) + QStringLiteral(": ");
        for (QString line : error.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(shownPath))
                line = line.mid(shownPath.size());
            reportFailure(kCannotRead, path, line);
        }
        return 1;
    }
    const DrumkitPlacement placement = placeDrumkit(kit.instruments);
    const QString kitName = drumkitKitName(kit.name, kFirstUserKitNumber);
    // Samples of an archive are shown by their path inside it: the extracted folder is gone
    // when the command ends.
    const auto shownSample = [&](const QString &sample) {
        return QDir::toNativeSeparators(
            extracted.isEmpty() ? sample : QDir(extracted).relativeFilePath(sample));
    };
    const auto inputsOf = [&](int index) {
        QStringList inputs;
        for (int input = 0; input < kDrumkitInputs; ++input) {
            if (placement[size_t(input)] == index)
                inputs << drumkitInputName(input);
        }
        return inputs;
    };

    if (json) {
        QJsonArray instruments;
        for (int i = 0; i < kit.instruments.size(); ++i) {
            const DrumkitInstrument &instrument = kit.instruments.at(i);
            instruments.append(
                QJsonObject{{QStringLiteral("name"), instrument.name},
                            {QStringLiteral("role"), drumRoleName(instrument.role)},
                            {QStringLiteral("note"),
                             instrument.note < 0 ? QJsonValue() : QJsonValue(instrument.note)},
                            {QStringLiteral("sample"), shownSample(instrument.sample)},
                            {QStringLiteral("inputs"), QJsonArray::fromStringList(inputsOf(i))}});
        }
        const QJsonObject root{
            {QStringLiteral("drumkit"), kit.name},
            {QStringLiteral("kitName"), kitName},
            {QStringLiteral("instruments"), instruments},
            {QStringLiteral("skipped"), QJsonArray::fromStringList(kit.skipped)}};
        std::fputs(QJsonDocument(root).toJson(QJsonDocument::Indented).constData(), stdout);
        return 0;
    }
    printLine(QStringLiteral("Drum kit: ") + kit.name);
    printLine(QStringLiteral("Kit name: ") + kitName);
    printLine(QStringLiteral("Instruments: %1").arg(kit.instruments.size()));
    for (int i = 0; i < kit.instruments.size(); ++i) {
        const DrumkitInstrument &instrument = kit.instruments.at(i);
        const QStringList inputs = inputsOf(i);
        printLine(QStringLiteral("  %1 | %2 | %3 | %4")
                      .arg(instrument.name, drumRoleName(instrument.role),
                           shownSample(instrument.sample),
                           inputs.isEmpty() ? QStringLiteral("not placed")
                                            : inputs.join(QStringLiteral(", "))));
    }
    if (!kit.skipped.isEmpty()) {
        printLine(QStringLiteral("Skipped: %1").arg(kit.skipped.size()));
        for (const QString &line : kit.skipped)
            printLine(QStringLiteral("  ") + line);
    }
    return 0;
}
