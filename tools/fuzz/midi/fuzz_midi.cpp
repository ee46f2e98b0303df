// Opens arbitrary bytes as a MIDI file, walks it, converts it to a single track and reads the
// result back. Sanitizers report any read outside a buffer; the converted file must always be
// an acceptable MIDI file again.
#include "midiconvert.h"
#include "midireader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<unsigned char> readAll(FILE *file)
{
    std::vector<unsigned char> bytes;
    std::rewind(file);
    unsigned char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    if (openMidiBuffer(data, size, &reader) != kMidiOk)
        return 0;
    if (size > 0 && (data[size - 1] & 1))
        reader.ops.muteTrack(&reader, data[size - 1] % 64);
    reader.ops.lengthInTicks(&reader);
    reader.ops.lengthInMicroseconds(&reader);

    FILE *out = std::tmpfile();
    if (!out) {
        reader.ops.close(&reader);
        return 0;
    }
    const uint8_t code = writeSingleTrackMidi(&reader, out);
    reader.ops.close(&reader);
    if (code == kMidiConverted) {
        const std::vector<unsigned char> converted = readAll(out);
        MidiReader again{};
        initMidiReader(&again);
        again.textOutput = nullptr;
        if (openMidiBuffer(converted.data(), converted.size(), &again) != kMidiOk ||
            again.trackCount != 1)
            std::abort();
        again.ops.lengthInTicks(&again);
        again.ops.close(&again);
    }
    std::fclose(out);
    return 0;
}
