/*
 * Turns a path into a loaded kit: the form of the path picks the reader, an archive being unpacked
 * first, and the reader's instruments are then filtered, probed if the caller asks, and given
 * roles. Instruments that drop out leave a line in kit.skipped, which becomes part of the error
 * when none is left. The extracted folder is removed on failure and handed to the caller on
 * success, since the samples lie in it.
 */
#include "drumkit.h"
#include "drumkitarchive.h"

#include <QDir>
#include <QFileInfo>

// A path that does not exist is still judged by its name, so "gone.sfz" gives Sfz; loadDrumkit
// tests for existence first.
DrumkitFormat drumkitFormatOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QFileInfo(info.absoluteFilePath() + QStringLiteral("/drumkit.xml")).isFile()
                   ? DrumkitFormat::HydrogenFolder
                   : DrumkitFormat::None;
    const QString name = info.fileName().toLower();
    if (name == QLatin1String("drumkit.xml"))
        return DrumkitFormat::HydrogenFolder;
    if (name.endsWith(QLatin1String(".h2drumkit")))
        return DrumkitFormat::HydrogenArchive;
    if (name.endsWith(QLatin1String(".sfz")))
        return DrumkitFormat::Sfz;
    return DrumkitFormat::None;
}

bool loadDrumkit(const QString &path, const DrumkitLoad &how, Drumkit &kit, QString *error,
                 QString *extractedFolder)
{
    kit = Drumkit();
    QString extracted;
    // Whatever was extracted goes again when the kit cannot be used.
    const auto fail = [&](const QString &text) {
        *error = text;
        // Only archives set this; an empty path would make QDir mean the current directory.
        if (!extracted.isEmpty())
            QDir(extracted).removeRecursively();
        kit = Drumkit();
        return false;
    };
    const auto progress = [&](int value) {
        if (how.progress)
            how.progress(value);
    };

    bool read = false;
    QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        *error = shown + QStringLiteral(": no such file or folder");
        return false;
    }
    switch (drumkitFormatOf(path)) {
    case DrumkitFormat::None:
        *error = shown + QStringLiteral(": not a drum kit (drumkit.xml, .h2drumkit or .sfz)");
        return false;
    case DrumkitFormat::HydrogenFolder: {
        const QFileInfo info(path);
        read = readHydrogenDrumkit(
            info.isDir() ? info.absoluteFilePath() + QStringLiteral("/drumkit.xml") : path, kit,
            error);
        break;
    }
    case DrumkitFormat::HydrogenArchive: {
        // The first half of the progress is the extraction, the second the probing.
        extracted = extractDrumkitArchive(path, how.extractParent, error,
                                          [&](int value) { progress(value / 2); });
        // No fail() here: the extraction has set the error and removed its own folder.
        if (extracted.isEmpty())
            return false;
        const QString xml = findDrumkitXml(extracted);
        if (xml.isEmpty())
            return fail(shown + QStringLiteral(": the archive holds no drumkit.xml"));
        read = readHydrogenDrumkit(xml, kit, error);
        if (read && kit.name.isEmpty())
            kit.name = QFileInfo(path).completeBaseName();
        // The archive's entries stay in its folder, and so do the samples its drumkit.xml
        // names: a ".." or an absolute path would take one of the user's other files.
        QVector<DrumkitInstrument> inside;
        for (const DrumkitInstrument &instrument : kit.instruments) {
            // The prefix is compared as text, after the reader has resolved "..". The slash
            // matters: without it "/k/Rock" would also match "/k/Rock-2/a.wav".
            if (instrument.sample.startsWith(extracted + QLatin1Char('/')))
                inside.append(instrument);
            else
                kit.skipped << instrument.origin +
                                   QStringLiteral(": %1: sample outside the archive's folder: %2")
                                       .arg(instrument.name,
                                            QDir::toNativeSeparators(instrument.sample));
        }
        kit.instruments = inside;
        break;
    }
    case DrumkitFormat::Sfz:
        read = readSfzDrumkit(path, kit, error);
        break;
    }
    if (!read)
        return fail(*error);

    if (how.probe) {
        QVector<DrumkitInstrument> usable;
        // An archive has used up 0 to 50 already: with 4 instruments its probing reports 62, 75,
        // 87 and 100, that of a folder or an SFZ file 25, 50, 75 and 100.
        const int first = extracted.isEmpty() ? 0 : 50;
        for (int i = 0; i < kit.instruments.size(); ++i) {
            const DrumkitInstrument &instrument = kit.instruments.at(i);
            const QString why = how.probe(instrument.sample);
            if (why.isEmpty())
                usable.append(instrument);
            else
                kit.skipped << instrument.origin +
                                   QStringLiteral(": %1: %2 cannot be read as a sound: %3")
                                       .arg(instrument.name,
                                            QDir::toNativeSeparators(instrument.sample), why);
            progress(first + (100 - first) * (i + 1) / int(kit.instruments.size()));
        }
        kit.instruments = usable;
    }
    if (kit.instruments.isEmpty()) {
        // Put together before fail() clears kit.skipped along with the rest of the kit.
        QString text = shown + QStringLiteral(": no instrument can be used");
        for (const QString &line : kit.skipped)
            text += QStringLiteral("\r\n") + line;
        return fail(text);
    }
    // Roles come last because a note shared by two instruments is ignored: one dropped above must
    // not make the other's note look shared.
    assignDrumRoles(kit.instruments);
    if (extractedFolder)
        *extractedFolder = extracted;
    return true;
}
