// Opens arbitrary bytes as a MIDI file and converts it to a single track, then checks what a
// conversion promises, with a reading of both files of its own:
// - the input is refused exactly when it is malformed;
// - the output is a format 0 file with one track and the input's division, whose delta-times
//   and lengths take at most 4 bytes, whose running status always follows a channel event, and
//   whose track ends with the appended end-of-track event (at most the input's last one before
//   it);
// - the output holds the input's events at the same absolute ticks, in time order and at one
//   tick in track order, apart from the text-like meta events (types 1 to 9) and the inputs'
//   end-of-track events, which a conversion drops by design; the empty text events that split
//   long gaps are left out too;
// - the project's reader gives the same events when it reads the output back.
// Sanitizers report any read outside a buffer.
#include "midiconvert.h"
#include "midireader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Event {
    uint64_t time;
    uint32_t track;
    std::vector<unsigned char> bytes;
    bool operator==(const Event &other) const { return time == other.time && bytes == other.bytes; }
};

[[noreturn]] void broken(const char *promise)
{
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

uint32_t bigEndian32(const unsigned char *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint16_t bigEndian16(const unsigned char *p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

enum class Read { Ok, Cut, TooLong };

// A variable-length quantity of at most 4 bytes; its bytes are appended to raw when given.
Read varLen(const unsigned char *data, size_t size, size_t &at, uint32_t &value,
            std::vector<unsigned char> *raw = nullptr)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= size)
            return Read::Cut;
        const unsigned char byte = data[at++];
        if (raw)
            raw->push_back(byte);
        value = (value << 7) | (byte & 0x7Fu);
        if (!(byte & 0x80))
            return Read::Ok;
    }
    return Read::TooLong;
}

bool takeData(const unsigned char *data, size_t size, size_t &at, int count,
              std::vector<unsigned char> &bytes)
{
    for (int i = 0; i < count; ++i) {
        if (at >= size || data[at] >= 0x80)
            return false;
        bytes.push_back(data[at++]);
    }
    return true;
}

// One event read at `at` after its delta-time, with its status written out in full. Kinds:
// Event, Text (a type 1 to 9 meta event), End (end-of-track) and Malformed.
enum class Kind { Event, Text, End, Malformed };

Kind readEvent(const unsigned char *data, size_t size, size_t &at, unsigned char &running,
               bool runningAfterAnyEvent, std::vector<unsigned char> &bytes)
{
    unsigned char status = data[at];
    if (status < 0x80) {
        if (running == 0)
            return Kind::Malformed;
        status = running;
    } else {
        ++at;
    }
    bytes.push_back(status);
    if (status < 0xF0) {
        const unsigned char kind = status & 0xF0;
        if (!takeData(data, size, at, (kind == 0xC0 || kind == 0xD0) ? 1 : 2, bytes))
            return Kind::Malformed;
        running = status;
        return Kind::Event;
    }
    // In the output a running status must follow a channel event directly; in the input it
    // continues across system and meta events.
    if (!runningAfterAnyEvent)
        running = 0;
    if (status == 0xF2 || status == 0xF3)
        return takeData(data, size, at, status == 0xF2 ? 2 : 1, bytes) ? Kind::Event
                                                                       : Kind::Malformed;
    if (status == 0xF1 || (status >= 0xF4 && status <= 0xF6))
        return Kind::Malformed;
    if (status > 0xF7 && status < 0xFF)
        return Kind::Event;
    unsigned char type = 0;
    if (status == 0xFF) {
        if (at >= size)
            return Kind::Malformed;
        type = data[at++];
        bytes.push_back(type);
    }
    uint32_t length;
    if (varLen(data, size, at, length, &bytes) != Read::Ok || length > size - at)
        return Kind::Malformed;
    bytes.insert(bytes.end(), data + at, data + at + length);
    at += length;
    if (status != 0xFF)
        return Kind::Event;
    if (type == 0x2F)
        return length == 0 ? Kind::End : Kind::Malformed;
    return (type >= 0x01 && type <= 0x09) ? Kind::Text : Kind::Event;
}

// The events of one input track at absolute ticks, without texts and its end; false when one
// is malformed. The track may end after any complete event or inside a trailing delta-time.
bool readInputTrack(const unsigned char *data, size_t size, uint32_t track,
                    std::vector<Event> &events)
{
    size_t at = 0;
    uint64_t time = 0;
    unsigned char running = 0;
    for (;;) {
        uint32_t delta;
        const Read read = varLen(data, size, at, delta);
        if (read == Read::TooLong)
            return false;
        if (read == Read::Cut || at >= size)
            return true;
        time += delta;
        std::vector<unsigned char> bytes;
        const Kind kind = readEvent(data, size, at, running, true, bytes);
        if (kind == Kind::Malformed)
            return false;
        if (kind == Kind::End)
            return true;
        if (kind == Kind::Event)
            events.push_back({time, track, bytes});
    }
}

// The merged events of an input, or false when it is no acceptable file.
bool readInput(const uint8_t *data, size_t size, std::vector<Event> &events)
{
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || bigEndian32(data + 4) != 6 ||
        bigEndian16(data + 8) > 1 || bigEndian16(data + 12) == 0)
        return false;
    const uint32_t declared = bigEndian16(data + 10);
    uint32_t found = 0;
    uint64_t header = 14;
    while (header + 8 <= size) {
        const uint64_t start = header + 8;
        const uint32_t length = bigEndian32(data + header + 4);
        const bool isTrack = std::memcmp(data + header, "MTrk", 4) == 0;
        if (start + length > size) {
            if (isTrack || found < declared)
                return false;
            break;
        }
        if (isTrack && !readInputTrack(data + start, length, found++, events))
            return false;
        header = start + length;
    }
    if (found < declared)
        return false;
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        return a.time != b.time ? a.time < b.time : a.track < b.track;
    });
    return true;
}

// Checks the form of a converted file and returns its events at absolute ticks, without the
// empty texts that split gaps and without its end-of-track events.
std::vector<Event> readOutput(const std::vector<unsigned char> &file, uint16_t division)
{
    const unsigned char header[14] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)};
    if (file.size() < 22 || std::memcmp(file.data(), header, 14) != 0 ||
        std::memcmp(file.data() + 14, "MTrk", 4) != 0)
        broken("a format 0 header with one track and the input's division");
    if (bigEndian32(file.data() + 18) != file.size() - 22)
        broken("the track length is the rest of the file");
    const unsigned char *data = file.data() + 22;
    const size_t size = file.size() - 22;
    std::vector<Event> events;
    size_t at = 0;
    uint64_t time = 0;
    unsigned char running = 0;
    int ends = 0;
    while (at < size) {
        uint32_t delta;
        if (varLen(data, size, at, delta) != Read::Ok || at >= size)
            broken("delta-times of at most 4 bytes, each followed by an event");
        time += delta;
        if (data[at] < 0x80 && (running < 0x80 || running >= 0xF0))
            broken("running status only after a channel event");
        std::vector<unsigned char> bytes;
        const Kind kind = readEvent(data, size, at, running, false, bytes);
        if (kind == Kind::Malformed)
            broken("well-formed events with lengths of at most 4 bytes");
        if (ends > 0 && !(kind == Kind::End && delta == 0))
            broken("nothing but the appended end-of-track after an end-of-track");
        if (kind == Kind::End) {
            ++ends;
        } else if (kind == Kind::Text) {
            if (bytes != std::vector<unsigned char>{0xFF, 0x01, 0x00})
                broken("no text events but the empty ones that split a gap");
        } else {
            events.push_back({time, 0, bytes});
        }
    }
    if (ends == 0 || ends > 2 || size < 4 ||
        std::memcmp(data + size - 4, "\x00\xFF\x2F\x00", 4) != 0)
        broken("the track ends with the appended end-of-track event");
    return events;
}

int recordEvent(const unsigned char *bytes, int count, void *context, int marker)
{
    auto *recorded = static_cast<std::pair<const MidiReader *, std::vector<Event>> *>(context);
    if (marker == 1 || recorded->second.empty())
        recorded->second.push_back({recorded->first->totalTicks, 0, {}});
    recorded->second.back().bytes.insert(recorded->second.back().bytes.end(), bytes, bytes + count);
    return 1;
}

// The events the project's reader hands over for a converted file, without end-of-track events.
std::vector<Event> readBack(const std::vector<unsigned char> &file)
{
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    if (openMidiBuffer(file.data(), file.size(), &reader) != kMidiOk || reader.trackCount != 1)
        broken("the reader accepts the output as one track");
    std::pair<const MidiReader *, std::vector<Event>> recorded{&reader, {}};
    reader.ops.resume(&reader);
    reader.ops.step(&reader, 0, recordEvent, &recorded, 0);
    while (!reader.ops.isFinished(&reader))
        reader.ops.step(&reader, midiTicksToNextEvent(&reader), recordEvent, &recorded, 0);
    reader.ops.close(&reader);
    std::vector<Event> events;
    for (const Event &e : recorded.second) {
        const bool end = e.bytes.size() >= 2 && e.bytes[0] == 0xFF && e.bytes[1] == 0x2F;
        if (!end)
            events.push_back(e);
    }
    return events;
}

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
    std::vector<Event> expected;
    const bool acceptable = readInput(data, size, expected);

    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    const int code = openMidiBuffer(data, size, &reader);
    if ((code == kMidiOk) != acceptable)
        broken("an input is refused exactly when it is malformed");
    if (code != kMidiOk)
        return 0;
    const uint16_t division = uint16_t(reader.division);
    reader.ops.lengthInTicks(&reader);
    reader.ops.lengthInMicroseconds(&reader);

    FILE *out = std::tmpfile();
    if (!out) {
        reader.ops.close(&reader);
        return 0;
    }
    const uint8_t converted = writeSingleTrackMidi(&reader, out);
    reader.ops.close(&reader);
    if (converted == kMidiConverted) {
        const std::vector<unsigned char> file = readAll(out);
        if (!(readOutput(file, division) == expected))
            broken("the output holds the input's events at their ticks");
        if (!(readBack(file) == expected))
            broken("the reader reads the output's events back");
    }
    std::fclose(out);
    return 0;
}
