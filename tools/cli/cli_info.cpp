// kitwright-cli info: what a content file holds, as text or as one JSON object.
#include "commands.h"

#include "cliargs.h"
#include "cliescape.h"
#include "clifailure.h"
#include "contentchecksum.h"
#include "contentopen.h"
#include "padreference.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <array>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

const char kInfoUsage[] = "Usage: kitwright-cli info [--json] [--] FILE.pcdx\n";

// Labels by input index: printText uses the same index for a kit's pads, so the order here decides
// which label a pad entry gets.
const char *const kInputNames[kPadCount] = {
    "Pad 1", "Pad 2",     "Pad 3",     "Pad 4",     "Pad 5",     "Pad 6",    "Pad 7",   "Pad 8",
    "Pad 9", "EXT TRIG1", "EXT TRIG2", "EXT TRIG3", "EXT TRIG4", "FOOT SW1", "FOOT SW2"};

// Everything that was read from the file, and how far reading got.
struct Info {
    QString path;
    // Stays signed and 64 bits wide so that -1 can stand apart from an empty file's 0; printJson
    // leaves the size out when it is negative.
    qint64 size = -1; // -1: the file cannot be found
    bool valid = false;
    QString error;
    bool headerRead = false;
    bool directoryRead = false;
    std::array<bool, kKnownChunkCount> chunkRead{}; // the chunks found and read, by ChunkId
    quint32 wordSum = 0;
    // Created together with the Info, so loadInfo and both printers dereference it without a null
    // check.
    std::unique_ptr<ContentImage> image = std::make_unique<ContentImage>();
};

// Fills the Info in stages; path must be set beforehand. Each stage that succeeds raises its own
// flag, and the printers use the flags to decide which parts of the image to show. When valid ends
// up false, error holds the reason.
void loadInfo(Info &info)
{
    ContentImage &image = *info.image;
    image.initialise();
    const QFileInfo fileInfo(info.path);
    // Taken from the path first, so that a file which turns out not to be content still has its
    // size reported. A folder or a missing path keeps -1.
    if (fileInfo.isFile())
        info.size = fileInfo.size();
    ContentOpenDetail detail;
    QFile file;
    const ContentOpenFailure failure =
        openContentFile(info.path, image, ContentReading(), &detail, &file);
    // How far reading got is inferred from the kind of failure. BadDirectory, for example, gives
    // headerRead true and directoryRead false, while CannotOpen gives false for both.
    info.headerRead =
        failure != ContentOpenFailure::NotContent && failure != ContentOpenFailure::CannotOpen;
    info.directoryRead = info.headerRead && failure != ContentOpenFailure::BadDirectory;
    // Spreads the bit mask of chunks read over one flag per ChunkId.
    for (int c = 0; c < kKnownChunkCount; ++c)
        info.chunkRead[size_t(c)] = (detail.read & chunkBit(ChunkId(c))) != 0;
    if (!info.headerRead) {
        info.error = detail.reason;
        return;
    }
    // Replaces the earlier size with that of the open file, so that size and word sum come from
    // the same handle.
    info.size = file.size();
    bool summed = false;
    QString sumFailure;
    info.wordSum = contentWordSum(&file, &summed, &sumFailure);
    if (!summed) {
        // What was read before may no longer be what the file holds.
        info.directoryRead = false;
        info.chunkRead.fill(false);
        info.error = sumFailure;
        return;
    }
    if (failure == ContentOpenFailure::BadDirectory)
        info.error = QStringLiteral("bad chunk directory: ") + detail.reason;
    else if (failure != ContentOpenFailure::None)
        info.error = detail.reason;
    // Follows the result of opening alone. The word sum is not compared here; checksumOk does
    // that, and its answer is shown separately.
    info.valid = failure == ContentOpenFailure::None;
}

bool checksumOk(const Info &info)
{
    // The headerRead test rules out files for which loadInfo returned before computing a sum and
    // left wordSum at 0.
    return info.headerRead && info.wordSum == kChecksumTotal;
}

QString hex(quint32 value, int digits)
{
    // Pads with zeros to the given number of digits but never cuts: 0x1F with 4 digits gives
    // 0x001f.
    return QStringLiteral("0x%1").arg(value, digits, 16, QChar('0'));
}

// Length of a known chunk as read.
quint32 chunkLength(const ContentImage &image, ChunkId chunk)
{
    // The sound chunk is served by the default branch, so a chunk added to the known ones needs
    // its own case here or it would be given the sound chunk's length.
    switch (chunk) {
    case ParaChunk:
        return image.para.length;
    case InteChunk:
        return image.inte.length;
    case SkitChunk:
        return image.skit.length;
    case MidiChunk:
        return image.midi.length;
    default:
        return image.sound.length;
    }
}

// Table cells. Stored names are joined as they are, never passed through a format string, so
// that a "%2" in a name stays "%2".
QString leftCell(const QString &text, int width)
{
    // Pads without cutting: text longer than the width keeps its full length and pushes the rest
    // of the row to the right.
    return text.leftJustified(width);
}

QString rightCell(const QString &text, int width)
{
    return text.rightJustified(width);
}

QString rightCell(qint64 value, int width)
{
    return rightCell(QString::number(value), width);
}

double soundSeconds(quint32 length)
{
    // The divisor is the number of bytes in one second. Converting the length to double first
    // keeps the fraction, so half a second of data gives 0.5 and not 0.
    return double(length) / (kSoundSampleRate * kSoundBytesPerSample);
}

// A pad reference as the user reads it: none, an internal name or a user entry with its name.
QString describeRef(const ContentImage &image, quint16 ref, bool sound)
{
    // The decoded index is compared with the size of its table before each lookup, so a reference
    // past the end is described in words instead of being read out of bounds.
    const PadReference decoded = decodePadReference(ref);
    if (decoded.form == PadReference::None)
        return QStringLiteral("none");
    const int index = decoded.index;
    // Index 7 with the name Snare reads "Snare (internal 7)"; with only 5 names in the list it
    // reads "internal 7 (no such name)".
    if (decoded.form == PadReference::Internal) {
        const QStringList &names = sound ? image.inte.soundNames : image.inte.midiNames;
        if (index < names.size())
            return escapeControls(names.at(index)) + QStringLiteral(" (internal ") +
                   QString::number(index) + QLatin1Char(')');
        return QStringLiteral("internal %1 (no such name)").arg(index);
    }
    // Whatever is neither none nor internal is taken as a user entry, looked up in the file's own
    // sound or MIDI table.
    const int count = sound ? image.sound.count : image.midi.count;
    if (index < count) {
        const QByteArray &name = sound ? image.sound.entries[size_t(index)].name
                                       : image.midi.entries[size_t(index)].name;
        return escapeControls(decodeName(name, kItemNameWidth)) + QStringLiteral(" (user ") +
               QString::number(index) + QLatin1Char(')');
    }
    return QStringLiteral("user %1 (no such entry)").arg(index);
}

void printNames(QTextStream &out, const QString &title, const QStringList &names)
{
    // An empty list still gets its title with a count of 0, but no colon, as nothing follows.
    out << title << " (" << names.size() << ")" << (names.isEmpty() ? "" : ":") << "\n";
    // Numbered from 0, so that a row's number is the one describeRef shows after "internal".
    for (int i = 0; i < names.size(); ++i)
        out << "  " << rightCell(i, 4) << "  " << escapeControls(names.at(i)) << "\n";
}

// Called only for a valid Info, which is why the tables are walked here without looking at
// headerRead or directoryRead.
void printText(const Info &info)
{
    QTextStream out(stdout);
    // Set explicitly because the stream would otherwise encode names in the locale's codec, which
    // may lack some of their characters.
    out.setCodec("UTF-8");
    const ContentImage &image = *info.image;
    const ContentHeader &h = image.header;

    out << "File:        " << escapeControls(info.path) << " (" << info.size << " bytes)\n";
    out << "Header:      magic " << hex(h.magic, 8) << ", format " << hex(h.formatId, 4)
        << ", version " << h.version << "\n";
    out << "Checksum:    " << hex(h.checksum, 8) << " stored, ";
    if (checksumOk(info))
        out << "correct (the file sums to " << hex(kChecksumTotal, 8) << ")\n";
    else
        out << "WRONG (the file sums to " << hex(info.wordSum, 8) << ", not "
            << hex(kChecksumTotal, 8) << ")\n";

    out << "\nChunks (directory of " << image.directory.count << " entries):\n";
    // The widths 4, 10 and 10 have to agree with those of the rows below; a negative width aligns
    // to the left.
    out << QStringLiteral("  %1 %2 %3\n").arg("Tag", -4).arg("Offset", 10).arg("Length", 10);
    for (int c = 0; c < kKnownChunkCount; ++c) {
        const ChunkId chunk = ChunkId(c);
        out << "  " << tagText(kKnownChunkTags[size_t(c)]);
        // An offset of 0 stands for a chunk the directory does not list. PARA has a further case:
        // the directory may give an offset while foundAt is 0, and then the row shows the offset
        // without a length, and the Parameters line below says "default".
        if (image.chunkOffset(chunk) == 0)
            out << "   (not in the directory)\n";
        else if (chunk == ParaChunk && image.para.foundAt == 0)
            out << QStringLiteral(" %1   (no PARA chunk there)\n")
                       .arg(image.chunkOffset(chunk), 10);
        else
            out << QStringLiteral(" %1 %2\n")
                       .arg(image.chunkOffset(chunk), 10)
                       .arg(chunkLength(image, chunk), 10);
    }
    out << "Parameters:  PARA " << (image.para.foundAt ? "chunk of " : "default, ")
        << image.para.length << " bytes\n\n";

    printNames(out, QStringLiteral("Internal MIDI"), image.inte.midiNames);
    printNames(out, QStringLiteral("Internal sounds"), image.inte.soundNames);

    // One column width for each reference column of every kit, so that long names stay aligned.
    const int kits = image.kitCount();
    // The starting width of 7 is the length of the column titles, so a file with only short
    // references still has room for them.
    int sound1Width = 7, sound2Width = 7; // "Sound 1", "Sound 2"
    for (int k = 0; k < kits; ++k) {
        for (const PadEntry &pad : image.skit.pads[size_t(k)]) {
            // Measures the very text that is printed later, so both passes must call describeRef
            // with the same arguments or the columns drift apart.
            sound1Width = qMax(sound1Width, describeRef(image, pad.sound1Ref, true).size());
            sound2Width = qMax(sound2Width, describeRef(image, pad.sound2Ref, true).size());
        }
    }
    out << "\nKits (" << kits << ": " << image.skit.presetCount << " preset, "
        << image.skit.userCount << " user)" << (kits ? ":" : "") << "\n";
    for (int k = 0; k < kits; ++k) {
        // Preset and user kits share one list, presets first, and the number starts again at 1 for
        // the user kits. With 10 presets, k = 9 is "Preset kit 10" and k = 10 is "User kit 1".
        const bool preset = k < image.skit.presetCount;
        out << "\n  " << (preset ? "Preset kit " : "User kit ")
            << (preset ? k + 1 : k - image.skit.presetCount + 1) << ": "
            << escapeControls(decodeName(image.skit.kits[size_t(k)].name, kKitNameWidth)) << "\n";
        out << "    " << leftCell(QStringLiteral("Input"), 10) << " "
            << leftCell(QStringLiteral("Sound 1"), sound1Width) << "  "
            << leftCell(QStringLiteral("Sound 2"), sound2Width) << "  MIDI\n";
        // The MIDI reference ends the row, so it needs neither padding nor a measured width.
        for (int i = 0; i < kPadCount; ++i) {
            const PadEntry &pad = image.skit.pads[size_t(k)][size_t(i)];
            out << "    " << leftCell(QLatin1String(kInputNames[i]), 10) << " "
                << leftCell(describeRef(image, pad.sound1Ref, true), sound1Width) << "  "
                << leftCell(describeRef(image, pad.sound2Ref, true), sound2Width) << "  "
                << describeRef(image, pad.midiRef, false) << "\n";
        }
    }

    out << "\nMIDI files (" << image.midi.count << ")"
        << (image.midi.count ? ", data offsets from the start of the MIDI chunk:" : "") << "\n";
    // The column titles appear only when there are rows; their widths must match the cells printed
    // in the loop.
    if (image.midi.count)
        out << QStringLiteral("  %1  %2 %3 %4\n")
                   .arg("#", 4)
                   .arg("Name", -20)
                   .arg("Offset", 10)
                   .arg("Length", 10);
    for (int i = 0; i < image.midi.count; ++i) {
        const MidiSlot &e = image.midi.entries[size_t(i)];
        // Names are escaped before they are padded, so that the width counts the characters really
        // shown, such as the four of \x1b.
        out << "  " << rightCell(i, 4) << "  "
            << leftCell(escapeControls(decodeName(e.name, kItemNameWidth)), 20) << " "
            << rightCell(e.dataOffset, 10) << " " << rightCell(e.dataLength, 10) << "\n";
    }

    out << "\nSounds (" << image.sound.count << ")"
        << (image.sound.count ? ", data offsets from the start of the SOUN chunk:" : "") << "\n";
    if (image.sound.count)
        out << QStringLiteral("  %1  %2 %3 %4 %5\n")
                   .arg("#", 4)
                   .arg("Name", -20)
                   .arg("Offset", 10)
                   .arg("Length", 10)
                   .arg("Seconds", 9);
    for (int i = 0; i < image.sound.count; ++i) {
        const SoundSlot &e = image.sound.entries[size_t(i)];
        out << "  " << rightCell(i, 4) << "  "
            << leftCell(escapeControls(decodeName(e.name, kItemNameWidth)), 20) << " "
            << rightCell(e.dataOffset, 10) << " " << rightCell(e.dataLength, 10) << " "
            << rightCell(QString::number(soundSeconds(e.dataLength), 'f', 3), 9) << "\n";
    }
}

QJsonArray namesArray(const QStringList &names)
{
    QJsonArray array;
    // Names go in unescaped, unlike in the text view: the JSON writer does its own quoting, and a
    // program reading the output should get the name itself.
    for (const QString &name : names)
        array.append(name);
    return array;
}

// Also prints for a file that failed to load, with as much as the flags in Info allow. The list
// keys are always written, empty if need be, so a reader can rely on their presence; header, sum
// and directory keys appear only when those parts were read.
void printJson(const Info &info)
{
    const ContentImage &image = *info.image;
    QJsonObject root;
    root["valid"] = info.valid;
    root["error"] = info.error;
    root["file"] = info.path;
    if (info.size >= 0)
        root["size"] = double(info.size);
    root["checksumOk"] = checksumOk(info);
    if (info.headerRead) {
        const ContentHeader &h = image.header;
        // The 32-bit unsigned values are passed as double, which holds each of them exactly; as a
        // signed int, those from 0x80000000 up would turn negative.
        root["header"] = QJsonObject{{"magic", double(h.magic)},
                                     {"formatId", h.formatId},
                                     {"version", h.version},
                                     {"reserved", double(h.reserved)},
                                     {"checksum", double(h.checksum)}};
        root["checksum"] = double(h.checksum);
        root["wordSum"] = double(info.wordSum);
    }

    // "directory": the offsets the directory gives for the known chunks; "chunks": the chunks
    // found there and read, with their lengths.
    QJsonObject directory, chunks;
    // Declared outside the conditions below so that they can be stored in the root even when
    // nothing fills them.
    QJsonArray internalMidi, internalSounds, kits, midi, sounds;
    if (info.directoryRead) {
        root["directoryEntries"] = image.directory.count;
        for (int c = 0; c < kKnownChunkCount; ++c) {
            const ChunkId chunk = ChunkId(c);
            const QString tag = tagText(kKnownChunkTags[size_t(c)]);
            if (image.chunkOffset(chunk) != 0)
                directory[tag] = double(image.chunkOffset(chunk));
            // An offset in the directory is no proof that the chunk was read, so the length is
            // given only for chunks whose flag is set.
            if (info.chunkRead[size_t(c)])
                chunks[tag] = QJsonObject{{"offset", double(image.chunkOffset(chunk))},
                                          {"length", double(chunkLength(image, chunk))}};
        }
        root["directory"] = directory;
        root["paraLength"] = double(image.para.length);
        root["paraFound"] = image.para.foundAt != 0;
    }
    if (info.valid) {
        internalMidi = namesArray(image.inte.midiNames);
        internalSounds = namesArray(image.inte.soundNames);
        for (int k = 0; k < image.kitCount(); ++k) {
            QJsonArray pads;
            // Pads carry the raw reference numbers here, not the descriptions of the text view; a
            // reader has to decode them as decodePadReference does.
            for (const PadEntry &pad : image.skit.pads[size_t(k)])
                pads.append(QJsonObject{
                    {"sound1", pad.sound1Ref}, {"sound2", pad.sound2Ref}, {"midi", pad.midiRef}});
            kits.append(
                QJsonObject{{"name", decodeName(image.skit.kits[size_t(k)].name, kKitNameWidth)},
                            {"preset", k < image.skit.presetCount},
                            {"pads", pads}});
        }
        for (int i = 0; i < image.midi.count; ++i) {
            const MidiSlot &e = image.midi.entries[size_t(i)];
            midi.append(QJsonObject{{"name", decodeName(e.name, kItemNameWidth)},
                                    {"offset", double(e.dataOffset)},
                                    {"length", double(e.dataLength)}});
        }
        for (int i = 0; i < image.sound.count; ++i) {
            const SoundSlot &e = image.sound.entries[size_t(i)];
            sounds.append(QJsonObject{{"name", decodeName(e.name, kItemNameWidth)},
                                      {"offset", double(e.dataOffset)},
                                      {"length", double(e.dataLength)},
                                      {"seconds", soundSeconds(e.dataLength)}});
        }
    }
    root["chunks"] = chunks;
    root["internalMidi"] = internalMidi;
    root["internalSounds"] = internalSounds;
    root["kits"] = kits;
    root["midi"] = midi;
    root["sounds"] = sounds;
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // Written by byte count, as the UTF-8 that toJson returns, without passing through a format
    // string or the locale's codec.
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

} // namespace

// Exit code 0 means the file was read, 1 that it was not, and 2 that the command line was wrong.
int runInfoCommand(const QStringList &args)
{
    const CliArgs split = splitCliArgs(args);
    bool json = false;
    // Options are handled in the order given, so the first unknown one ends the command even when
    // --help follows it.
    for (const QString &option : split.options) {
        if (option == QLatin1String("--json")) {
            json = true;
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(kInfoUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "kitwright-cli info: unexpected argument '%s'\n%s",
                         qPrintable(escapeControls(option)), kInfoUsage);
            return 2;
        }
    }
    if (split.operands.size() > 1) {
        std::fprintf(stderr, "kitwright-cli info: unexpected argument '%s'\n%s",
                     qPrintable(escapeControls(split.operands[1])), kInfoUsage);
        return 2;
    }
    if (split.operands.isEmpty()) {
        std::fputs(kInfoUsage, stderr);
        return 2;
    }
    const QString path = split.operands[0];
    Info info;
    info.path = path;
    loadInfo(info);
    // JSON is printed for an invalid file too, with the reason in its error key. The text view is
    // left out in that case, and only the failure line on standard error appears.
    if (json)
        printJson(info);
    else if (info.valid)
        printText(info);
    // Depends on valid and not on checksumOk: loadInfo does not turn a differing word sum into a
    // failure, so that alone leaves the exit code at 0.
    if (!info.valid)
        return reportFailure(kCannotRead, path, info.error);
    return 0;
}
