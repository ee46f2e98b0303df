#ifndef KITWRIGHT_GENERATIONFIXTURE_H
#define KITWRIGHT_GENERATIONFIXTURE_H

// Helpers of the generation tests: input files built byte by byte and a converter stand-in where
// the test is about the generator itself.

#include "contentfixture.h"
#include "exportcheck.h"
#include "generator.h"
#include "recordingreporter.h"
#include "soundconversion.h"
#include "soundprobe.h"
#include "testfiles.h"
#include "wavfile.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

namespace genfixture {

// A 48 kHz mono 16-bit WAV file: ffmpeg copies its samples unchanged into raw PCM.
inline QByteArray wavFile(int samples, int seed)
{
    QByteArray data;
    for (int i = 0; i < samples; ++i)
        fixture::u16(data, quint32((i * 37 + seed * 1000) & 0xFFFF));
    return plainWav(data, 48000, 1);
}

// Stands in for the sound conversion where a test needs a converter that does something other
// than ffmpeg would: the samples of a WAV file as raw PCM, or a failure for a file that is not.
inline quint32 wavSamplesConverter(const QString &key, const QString &outputPath, bool,
                                   const QVector<ImportedContent> &, Reporter &reporter)
{
    const QByteArray in = readFile(key);
    if (in.size() < 44 || !in.startsWith("RIFF")) {
        reporter.message({UserMessage::Kind::Information, QStringLiteral("Error"),
                          QStringLiteral("not a WAV file: ") + key});
        return 0;
    }
    if (!writeFile(outputPath, in.mid(44)))
        return 0;
    return quint32(in.size() - 44);
}

inline void setSound1(KitRecord &kit, int input, const QString &name, const QString &key)
{
    kit.pads[size_t(input)].sound1Name = name;
    kit.pads[size_t(input)].sound1Key = key;
}

inline void setSound2(KitRecord &kit, int input, const QString &name, const QString &key)
{
    kit.pads[size_t(input)].sound2Name = name;
    kit.pads[size_t(input)].sound2Key = key;
    kit.pads[size_t(input)].setPadBytesAB(100, 2);
}

inline void setMidi(KitRecord &kit, int input, const QString &name, const QString &key)
{
    kit.pads[size_t(input)].midiName = name;
    kit.pads[size_t(input)].midiKey = key;
}

// Everything one generation needs, in one temporary folder.
struct Run {
    QTemporaryDir dir;
    QString temp;
    KitState kits;
    // The parts of kits that the tests set and look at.
    QVector<KitRecord> &presetKits = kits.presetKits;
    QVector<KitRecord> &userKits = kits.userKits;
    QVector<ImportedContent> &imported = kits.importedContents;
    QString &basePath = kits.baseContentPath;
    QVector<QVector<ListedItem>> midiList;
    RecordingReporter reporter;
    SoundConverter convert = convertSound;
    SoundCheck check = checkSoundForExport;
    QStringList midiListNames;
    int jobs = 1;

    Run()
    {
        QDir(dir.path()).mkdir(QStringLiteral("tmp"));
        temp = dir.filePath(QStringLiteral("tmp"));
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    GenerationResult generate(const QString &chosen)
    {
        GenerationInput input;
        input.kits = &kits;
        input.midiListGroups = midiList;
        input.tempDirPath = temp;
        input.chosenPath = chosen;
        input.convertSound = convert;
        input.checkSound = check;
        input.midiListNames = midiListNames;
        input.conversionJobs = jobs;
        input.reporter = &reporter;
        const GenerationResult result = generateContentFile(input);
        // The problems found before the export, as the window shows them.
        if (!result.problems.isEmpty())
            reporter.message({UserMessage::Kind::Information, QStringLiteral("Error"),
                              exportProblemsText(result.problems), UserMessage::Ok});
        return result;
    }
};

} // namespace genfixture

#endif
