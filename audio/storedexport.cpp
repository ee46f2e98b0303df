#include "storedexport.h"

#include "itemkey.h"
#include "storedcopy.h"
#include "storeditem.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Kind = UserMessage::Kind;

// The texts in which the sound and MIDI exports differ.
struct ExportTexts {
    const char *extension;
    const char *groupRefused;
    const char *groupGoesOn;
    const char *presetRefused;
    const char *alreadyOnComputer;
    const char *noSuchIndex;
};

const ExportTexts kSoundTexts{
    ".wav",
    QT_TRANSLATE_NOOP("MainWindow", "The export of sound group is not supported,"),
    QT_TRANSLATE_NOOP("MainWindow", "but this will not affect the sound export."),
    QT_TRANSLATE_NOOP("MainWindow", "Exporting preset sound is not supported!"),
    QT_TRANSLATE_NOOP("MainWindow", " sound file already exists on the computer"),
    QT_TRANSLATE_NOOP("MainWindow", "The index does not exist!"),
};

const ExportTexts kMidiTexts{
    ".mid",
    QT_TRANSLATE_NOOP("MainWindow", "The export of midi group is not supported,"),
    QT_TRANSLATE_NOOP("MainWindow", "but this will not affect the midi export."),
    QT_TRANSLATE_NOOP("MainWindow", "Exporting preset midi is not supported!"),
    QT_TRANSLATE_NOOP("MainWindow", " midi file already exists on the computer"),
    QT_TRANSLATE_NOOP("MainWindow", "The index is not exist!"),
};

const QString kLineBreak = QStringLiteral("\r\n");

bool locate(const ContentImage &image, ExportKind kind, int index, StoredItemLocation &location)
{
    return kind == ExportKind::Midi ? storedMidiLocation(image, index, location)
                                    : storedSoundLocation(image, index, location);
}

} // namespace

QString safeExportName(const QString &name, int index)
{
    const QString trimmed = name.trimmed();
    QString safe;
    safe.reserve(trimmed.size());
    for (int i = 0; i < trimmed.size(); ++i) {
        uint code = trimmed.at(i).unicode();
        int units = 1;
        if (trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size() &&
            trimmed.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(trimmed.at(i), trimmed.at(i + 1));
            units = 2;
        }
        // Format characters (U+202E, U+200B ...) would hide or reorder what the name shows.
        const QChar::Category category = QChar::category(code);
        if (code == '/' || code == '\\' || category == QChar::Other_Control ||
            category == QChar::Other_Format)
            safe += QLatin1Char('_');
        else
            safe += trimmed.mid(i, units);
        i += units - 1;
    }
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QString::number(index);
    return safe;
}

QString exportStem(ExportKind kind, const QString &name, int index)
{
    QString stem = name.trimmed();
    if (kind == ExportKind::Midi && stem.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive))
        stem.chop(4);
    return safeExportName(stem, index);
}

QString chooseExportFileName(const QString &folder, const QString &name, const QString &extension)
{
    const QDir dir(folder);
    for (int n = 0; n <= kMaxExportSuffix; ++n) {
        const QString candidate =
            n == 0 ? name + extension : name + QLatin1Char('~') + QString::number(n) + extension;
        // A link counts as taken even when it leads nowhere: writing through it would create
        // a file outside the folder.
        const QFileInfo info(dir.filePath(candidate));
        if (!info.exists() && !info.isSymLink())
            return candidate;
    }
    return {};
}

bool exportData(const ContentImage &image, ExportKind kind, int index, const QString &outputPath,
                Reporter &reporter)
{
    StoredItemLocation location;
    CopyResult result = CopyResult::ReadFailed;
    const bool located = locate(image, kind, index, location);
    const StoredSource source =
        located ? checkStoredSource(image, location) : StoredSource::Unchanged;
    if (source != StoredSource::Unchanged) {
        reporter.message({Kind::Warning, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error")),
                          location.path + QLatin1Char(':') + mainWindowTr(storedSourceText(source)),
                          UserMessage::Ok});
        return false;
    }
    if (located)
        result =
            copyStoredItem(location, kind == ExportKind::SoundWav, outputPath, CopyOutput::NewOnly);
    if (result == CopyResult::ReadFailed)
        reporter.message({Kind::Warning, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error")),
                          mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Failed to read the file")),
                          UserMessage::Ok});
    else if (result == CopyResult::TooLong)
        reporter.message(
            {Kind::Warning, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error")),
             mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "The sound is too long for a WAV file!")),
             UserMessage::Ok});
    else if (result == CopyResult::WriteFailed)
        reporter.message({Kind::Warning, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error")),
                          mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Failed to write the file")),
                          UserMessage::Ok});
    return result == CopyResult::Done;
}

QStringList exportRows(ExportKind kind, const QVector<ExportRow> &rows, const QString &folder,
                       const QVector<ImportedContent> &importedContents, Reporter &reporter,
                       bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    const QString error = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Error"));
    const QString tip = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Tip"));
    const QString fileLocation = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "File location:"));
    if (folder.isEmpty()) {
        reporter.message(
            {Kind::Information, error,
             mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "The output file path is not set.")),
             UserMessage::Ok});
        return {};
    }
    const ExportTexts &texts = kind == ExportKind::Midi ? kMidiTexts : kSoundTexts;
    QStringList exported;
    for (int r = 0; r < rows.size(); ++r) {
        const ExportRow &row = rows.at(r);
        reporter.progress(1 + 99 * r / rows.size());
        if (reporter.cancelled()) {
            for (const QString &fileName : exported)
                QFile::remove(QDir(folder).filePath(fileName));
            if (cancelled)
                *cancelled = true;
            return {};
        }
        if (row.isGroup) {
            reporter.message(
                {Kind::Warning, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Warning")),
                 mainWindowTr(texts.groupRefused) + kLineBreak + mainWindowTr(texts.groupGoesOn),
                 UserMessage::Ok});
            continue;
        }
        const QString name = row.name.trimmed();
        const QString key = row.key.trimmed();
        const ItemKey parsed = parseItemKey(key);
        if (parsed.form == ItemKey::Form::Internal) {
            reporter.message(
                {Kind::Information, tip, mainWindowTr(texts.presetRefused), UserMessage::Ok});
            continue;
        }
        if (parsed.form == ItemKey::Form::File) {
            reporter.message({Kind::Information, tip,
                              name + mainWindowTr(texts.alreadyOnComputer) + kLineBreak +
                                  fileLocation + kLineBreak + key,
                              UserMessage::Ok});
            continue;
        }
        const ImportedContent *content =
            findImportedContent(importedContents, parsed.path.trimmed());
        if (!content)
            return exported;
        StoredItemLocation location;
        if (!locate(content->image, kind, parsed.index, location)) {
            reporter.message(
                {Kind::Warning, error, mainWindowTr(texts.noSuchIndex), UserMessage::Yes});
            return exported;
        }
        const QString fileName = chooseExportFileName(folder, exportStem(kind, name, parsed.index),
                                                      QLatin1String(texts.extension));
        if (fileName.isEmpty()) {
            reporter.message(
                {Kind::Warning, error,
                 mainWindowTr(QT_TRANSLATE_NOOP(
                     "MainWindow", "It is detected that the number of files with the same "
                                   "name has exceeded 100, and the exceeding part will not "
                                   "be exported")),
                 UserMessage::Ok});
            continue;
        }
        const ExportKind dataKind =
            kind == ExportKind::Midi ? ExportKind::Midi : ExportKind::SoundWav;
        if (exportData(content->image, dataKind, parsed.index, QDir(folder).filePath(fileName),
                       reporter))
            exported.append(fileName);
    }
    reporter.progress(100);
    if (!exported.isEmpty()) {
        QString summary;
        for (const QString &fileName : exported)
            summary += fileName +
                       mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", " is successfully exported.")) +
                       kLineBreak;
        summary += fileLocation + kLineBreak + folder;
        reporter.message({Kind::Information, mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "Done")),
                          summary, UserMessage::Ok});
    }
    return exported;
}
