// libFuzzer target: the BUILD.json reader on arbitrary bytes. The description's folder holds a
// content file, a sound and a MIDI file under the names the seeds use. What the reader accepts
// must be what a generation can take: kits within the limits, items only where the input takes
// them, every key one that names a listed file or an imported content file.
#include "buildfile.h"
#include "contentfixture.h"
#include "itemkey.h"
#include "padpanel.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        auto put = [](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        return dir.isValid() && put("base.pcdx", fixture::sampleFile().build()) &&
               put("kick.wav", "RIFF") && put("fill.mid", "MThd");
    }();
    if (!written)
        __builtin_trap();
    return dir;
}

void check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

void checkKey(const KitState &kits, const QString &key)
{
    if (key.isEmpty())
        return;
    const ItemKey parsed = parseItemKey(key);
    check(parsed.form == ItemKey::Form::File ||
          findImportedContent(kits.importedContents, parsed.path) != nullptr);
}

} // namespace

// Qt 5.15's JSON parser loses a few bytes when an object repeats a key whose value is an object
// ({"a": {}, "a": {}}); that is Qt's, and would stop every run. The tests run the reader with
// leak checks.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

// Qt warns on standard error about every path holding a NUL ("Broken filename passed to
// function"), which the reader then finds missing; the warnings would drown libFuzzer's lines.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    BuildFile build;
    BuildFileError error;
    if (!readBuildDescription(json, QDir(folder().path()), build, error)) {
        check(!error.text.isEmpty());
        return 0;
    }
    const KitState &kits = build.kits;
    check(!kits.presetKits.isEmpty() || !kits.userKits.isEmpty());
    check(kits.userKits.size() <= kits.maxUserKits);
    check(kits.baseContentPath.isEmpty() ||
          findImportedContent(kits.importedContents, kits.baseContentPath));
    for (const KitRecord &kit : kits.userKits) {
        for (int input = 0; input < kPadCount; ++input) {
            const PadRecord &pad = kit.pads[size_t(input)];
            check(pad.sound2Key.isEmpty() ||
                  (inputTakes(input, PadSlot::SecondSound) && !pad.sound1Key.isEmpty()));
            check(pad.midiKey.isEmpty() || inputTakes(input, PadSlot::Midi));
            checkKey(kits, pad.sound1Key);
            checkKey(kits, pad.sound2Key);
            checkKey(kits, pad.midiKey);
        }
    }
    for (const QVector<ListedItem> &group : build.midiList) {
        for (const ListedItem &row : group) {
            check(parseItemKey(row.key).form != ItemKey::Form::Internal);
            checkKey(kits, row.key);
        }
    }
    return 0;
}
