// Opens arbitrary bytes as a MIDI file and converts it to a single track, then checks what a
// conversion promises, with a reading of both files of its own:
// - the input is refused exactly when it is malformed, and the track chunks after the declared
//   tracks are counted, not read;
// - the output is a format 0 file with one track and the input's division, whose delta-times
//   and lengths take at most 4 bytes, whose running status always follows a channel event, which
//   holds no system message that a file cannot carry (F1, F4 to F6, F9, FD), and whose track ends
//   with the appended end-of-track event (at most the input's last one before it);
// - the output holds the input's events at the same absolute ticks, in time order and at one
//   tick in track order, apart from the text-like meta events (types 1 to 9), the system
//   messages that a file cannot carry and the inputs' end-of-track events, which a conversion
//   leaves out by design; the empty text events that split long gaps are left out too;
// - the project's reader gives the same events when it reads the output back, and the song's
//   length in ticks is what the conversion stepped.
// Sanitizers report any read outside a buffer.
//
// Every run reuses the same event lists and output buffer, so that a run allocates next to
// nothing once the lists have grown: under the sanitizers an allocation per event cost more than
// the whole conversion.
#include "midiconvert.h"
#include "midireader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Events at absolute ticks, their bytes (status written out in full) kept in one pool.
struct Event {
    uint64_t time;
    uint32_t track;
    uint32_t offset; // into EventList::bytes
    uint32_t length;
};

struct EventList {
    std::vector<Event> events;
    std::vector<unsigned char> bytes;

    void clear()
    {
        events.clear();
        bytes.clear();
    }
    void open(uint64_t time, uint32_t track)
    {
        events.push_back({time, track, uint32_t(bytes.size()), 0});
    }
    void add(const unsigned char *data, size_t count)
    {
        bytes.insert(bytes.end(), data, data + count);
        events.back().length += uint32_t(count);
    }
    void add(unsigned char byte) { add(&byte, 1); }
    // Takes back the event opened last.
    void drop()
    {
        bytes.resize(events.back().offset);
        events.pop_back();
    }
    const unsigned char *data(const Event &e) const { return bytes.data() + e.offset; }
};

bool sameEvents(const EventList &a, const EventList &b)
{
    if (a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const Event &x = a.events[i];
        const Event &y = b.events[i];
        if (x.time != y.time || x.length != y.length ||
            std::memcmp(a.data(x), b.data(y), x.length) != 0)
            return false;
    }
    return true;
}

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

// A variable-length quantity of at most 4 bytes at `at`.
Read varLen(const unsigned char *data, size_t size, size_t &at, uint32_t &value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= size)
            return Read::Cut;
        const unsigned char byte = data[at++];
        value = (value << 7) | (byte & 0x7Fu);
        if (!(byte & 0x80))
            return Read::Ok;
    }
    return Read::TooLong;
}

bool dataBytes(const unsigned char *data, size_t size, size_t at, size_t count)
{
    if (count > size - at)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (data[at + i] >= 0x80)
            return false;
    }
    return true;
}

// How one event read after its delta-time counts. Dropped: a text-like meta event, or in an
// input a system message that a file cannot carry.
enum class Kind { Event, Text, Dropped, End, Malformed };

// Reads the event at `at` into the list's open event. An input continues its running status
// across system and meta events; an output must restate it after them and may not hold the
// system messages that a file cannot carry at all.
Kind readEvent(const unsigned char *data, size_t size, size_t &at, unsigned char &running,
               bool input, EventList &list)
{
    unsigned char status = data[at];
    if (status < 0x80) {
        if (running == 0)
            return Kind::Malformed;
        status = running;
    } else {
        ++at;
    }
    list.add(status);
    if (status < 0xF0) {
        const unsigned char kind = status & 0xF0;
        const size_t count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (!dataBytes(data, size, at, count))
            return Kind::Malformed;
        list.add(data + at, count);
        at += count;
        running = status;
        return Kind::Event;
    }
    if (!input)
        running = 0;
    if (status != 0xF0 && status != 0xF7 && status != 0xFF) {
        const bool dropped = status == 0xF1 || (status >= 0xF4 && status <= 0xF6) ||
                             status == 0xF9 || status == 0xFD;
        if (dropped && !input)
            return Kind::Malformed;
        const size_t count = (status == 0xF1 || status == 0xF3) ? 1 : status == 0xF2 ? 2 : 0;
        if (!dataBytes(data, size, at, count))
            return Kind::Malformed;
        list.add(data + at, count);
        at += count;
        return dropped ? Kind::Dropped : Kind::Event;
    }
    unsigned char type = 0;
    if (status == 0xFF) {
        if (at >= size)
            return Kind::Malformed;
        type = data[at++];
        list.add(type);
    }
    const size_t lengthAt = at;
    uint32_t length;
    if (varLen(data, size, at, length) != Read::Ok || length > size - at)
        return Kind::Malformed;
    list.add(data + lengthAt, at - lengthAt + length);
    at += length;
    if (status != 0xFF)
        return Kind::Event;
    if (type == 0x2F)
        return length == 0 ? Kind::End : Kind::Malformed;
    return (type >= 0x01 && type <= 0x09) ? Kind::Text : Kind::Event;
}

// Appends the events of one input track at absolute ticks, without texts, dropped messages and
// its end; false when one is malformed. The track may end after any complete event or inside a
// trailing delta-time.
bool readInputTrack(const unsigned char *data, size_t size, uint32_t track, EventList &list)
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
        list.open(time, track);
        const Kind kind = readEvent(data, size, at, running, true, list);
        if (kind != Kind::Event)
            list.drop();
        if (kind == Kind::Malformed)
            return false;
        if (kind == Kind::End)
            return true;
    }
}

// The merged events of an input and its count of track chunks after the declared tracks, or
// false when it is no acceptable file.
bool readInput(const uint8_t *data, size_t size, EventList &list, uint32_t &extra)
{
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || bigEndian32(data + 4) != 6 ||
        bigEndian16(data + 8) > 1 || bigEndian16(data + 12) == 0)
        return false;
    const uint32_t declared = bigEndian16(data + 10);
    uint32_t found = 0;
    extra = 0;
    uint64_t header = 14;
    while (header + 8 <= size) {
        const uint64_t start = header + 8;
        const uint32_t length = bigEndian32(data + header + 4);
        const bool isTrack = std::memcmp(data + header, "MTrk", 4) == 0;
        const bool fits = start + length <= size;
        if (found == declared) {
            extra += isTrack ? 1 : 0;
            if (!fits)
                break;
        } else {
            if (!fits)
                return false;
            if (isTrack && !readInputTrack(data + start, length, found++, list))
                return false;
        }
        header = start + length;
    }
    if (found < declared)
        return false;
    const auto earlier = [](const Event &a, const Event &b) {
        return a.time != b.time ? a.time < b.time : a.track < b.track;
    };
    if (!std::is_sorted(list.events.begin(), list.events.end(), earlier))
        std::stable_sort(list.events.begin(), list.events.end(), earlier);
    return true;
}

// Checks the form of a converted file and collects its events at absolute ticks, without the
// empty texts that split gaps and without its end-of-track events.
void readOutput(const unsigned char *file, size_t fileSize, uint16_t division, EventList &list)
{
    const unsigned char header[14] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)};
    if (fileSize < 22 || std::memcmp(file, header, 14) != 0 ||
        std::memcmp(file + 14, "MTrk", 4) != 0)
        broken("a format 0 header with one track and the input's division");
    if (bigEndian32(file + 18) != fileSize - 22)
        broken("the track length is the rest of the file");
    const unsigned char *data = file + 22;
    const size_t size = fileSize - 22;
    size_t at = 0;
    uint64_t time = 0;
    unsigned char running = 0;
    int ends = 0;
    static const unsigned char kEmptyText[3] = {0xFF, 0x01, 0x00};
    while (at < size) {
        uint32_t delta;
        if (varLen(data, size, at, delta) != Read::Ok || at >= size)
            broken("delta-times of at most 4 bytes, each followed by an event");
        time += delta;
        if (data[at] < 0x80 && (running < 0x80 || running >= 0xF0))
            broken("running status only after a channel event");
        list.open(time, 0);
        const Kind kind = readEvent(data, size, at, running, false, list);
        if (kind == Kind::Malformed)
            broken("well-formed events with lengths of at most 4 bytes, none that a file cannot "
                   "carry");
        if (ends > 0 && !(kind == Kind::End && delta == 0))
            broken("nothing but the appended end-of-track after an end-of-track");
        if (kind == Kind::Text) {
            const Event &text = list.events.back();
            if (text.length != 3 || std::memcmp(list.data(text), kEmptyText, 3) != 0)
                broken("no text events but the empty ones that split a gap");
        }
        if (kind == Kind::End)
            ++ends;
        if (kind != Kind::Event)
            list.drop();
    }
    if (ends == 0 || ends > 2 || size < 4 ||
        std::memcmp(data + size - 4, "\x00\xFF\x2F\x00", 4) != 0)
        broken("the track ends with the appended end-of-track event");
}

struct Recording {
    const MidiReader *reader;
    EventList *list;
};

int recordEvent(const unsigned char *bytes, int count, void *context, int marker)
{
    auto *recording = static_cast<Recording *>(context);
    if (marker == 1 || recording->list->events.empty())
        recording->list->open(recording->reader->totalTicks, 0);
    recording->list->add(bytes, size_t(count));
    return 1;
}

// Collects the events the project's reader hands over for a converted file, without
// end-of-track events.
void readBack(const unsigned char *file, size_t size, EventList &list)
{
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    if (openMidiBuffer(file, size, &reader) != kMidiOk || reader.trackCount != 1)
        broken("the reader accepts the output as one track");
    Recording recording{&reader, &list};
    reader.ops.resume(&reader);
    reader.ops.step(&reader, 0, recordEvent, &recording, 0);
    while (!reader.ops.isFinished(&reader))
        reader.ops.step(&reader, midiTicksToNextEvent(&reader), recordEvent, &recording, 0);
    reader.ops.close(&reader);
    size_t kept = 0;
    for (const Event &e : list.events) {
        const unsigned char *bytes = list.data(e);
        if (!(e.length >= 2 && bytes[0] == 0xFF && bytes[1] == 0x2F))
            list.events[kept++] = e;
    }
    list.events.resize(kept);
}

// Inputs up to this size are walked by lengthInMicroseconds too.
constexpr size_t kMicrosecondsWalkSize = 2048;

// The room a conversion of size input bytes may need: each input event of n bytes gives at most
// a 4-byte delta-time, n bytes and a restated status, and each delta-time at most one 7-byte
// split of a long gap; so 16 bytes an input byte and the headers are enough.
size_t outputRoom(size_t size)
{
    return 64 + 16 * size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static EventList expected;
    static EventList got;
    static std::vector<unsigned char> output;
    expected.clear();
    uint32_t extra = 0;
    const bool acceptable = readInput(data, size, expected, extra);

    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    const int code = openMidiBuffer(data, size, &reader);
    if ((code == kMidiOk) != acceptable)
        broken("an input is refused exactly when it is malformed");
    if (code != kMidiOk)
        return 0;
    if (reader.extraTrackChunks != extra)
        broken("the track chunks after the declared tracks are counted");
    const uint16_t division = uint16_t(reader.division);
    const int length = reader.ops.lengthInTicks(&reader);
    // The same walk as lengthInTicks with another sum, run only for itself: on small inputs, so
    // that it is fuzzed without doubling the time of every large one.
    if (size <= kMicrosecondsWalkSize)
        reader.ops.lengthInMicroseconds(&reader);

    // The conversion writes into memory; its room is never too small, so a failed write is a
    // fault.
    output.resize(outputRoom(size));
    FILE *out = fmemopen(output.data(), output.size(), "w+");
    if (!out) {
        reader.ops.close(&reader);
        return 0;
    }
    const uint8_t converted = writeSingleTrackMidi(&reader, out);
    const uint64_t stepped = reader.totalTicks;
    reader.ops.close(&reader);
    if (converted != kMidiConverted)
        broken("an accepted input converts");
    if (uint32_t(length) != uint32_t(stepped))
        broken("the length in ticks is what the conversion stepped");
    if (std::fseek(out, 0, SEEK_END) != 0)
        broken("the output can be measured");
    const size_t written = size_t(std::ftell(out));
    std::fclose(out);

    got.clear();
    readOutput(output.data(), written, division, got);
    if (!sameEvents(got, expected))
        broken("the output holds the input's events at their ticks");
    got.clear();
    readBack(output.data(), written, got);
    if (!sameEvents(got, expected))
        broken("the reader reads the output's events back");
    return 0;
}
