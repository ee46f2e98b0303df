// libFuzzer target: the header check and the five chunk readers on arbitrary bytes, then the
// layout and the record encoders on whatever was read.
#include "contentchecksum.h"
#include "contentreader.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

template <typename Record, typename Bytes>
void roundTrip(const Record &record, Bytes (*encode)(const Record &),
               Record (*decode)(const Bytes &))
{
    const Bytes bytes = encode(record);
    if (encode(decode(bytes)) != bytes)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;

    QString reason;
    checkContentHeader(&buffer, &reason);
    contentWordSum(&buffer);

    auto image = std::make_unique<ContentImage>();
    image->initialise();
    if (readDirectory(*image, &buffer, &reason)) {
        // Import runs all four readers whatever their results; generation another order.
        readInte(*image, &buffer, &reason);
        readSkit(*image, &buffer, &reason);
        readSoun(*image, &buffer, &reason);
        readMidi(*image, &buffer, &reason);
        readSkit(*image, &buffer, &reason);
    }

    // Every record read must encode back to bytes that decode to the same record.
    for (int k = 0; k < std::min(image->kitCount(), kMaxKits); ++k) {
        decodeName(image->skit.kits[size_t(k)].name, kKitNameWidth);
        roundTrip(image->skit.kits[size_t(k)], encodeKitEntry, decodeKitEntry);
        for (const PadEntry &pad : image->skit.pads[size_t(k)])
            roundTrip(pad, encodePadEntry, decodePadEntry);
    }
    for (int i = 0; i < std::min<int>(image->midi.count, kMaxMidiEntries); ++i)
        roundTrip<MidiEntry>(image->midi.entries[size_t(i)], encodeMidiEntry, decodeMidiEntry);
    for (int i = 0; i < std::min<int>(image->sound.count, kMaxSoundEntries); ++i)
        roundTrip<SoundEntry>(image->sound.entries[size_t(i)], encodeSoundEntry, decodeSoundEntry);
    roundTrip<SkitHead>(image->skit, encodeSkitHeader, decodeSkitHeader);
    computeLayout(*image);
    return 0;
}
