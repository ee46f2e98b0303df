#include "midireader.h"

#include "midicheck.h"
#include "miditext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// File layout read here (all numbers big-endian):
//   "MThd", header length 6, format (0 or 1), track count, division;
//   then chunks of a tag and a length: each "MTrk" chunk holds a track's events, each a
//   variable-length delta-time followed by a channel, system (F0 and F7 packets with a length)
//   or meta event (type, length, data). Chunks of any other type (before, between or after the
//   tracks) are passed over by their length.

namespace {

constexpr uint32_t kHeaderSize = 14;
constexpr uint32_t kTrackHeaderSize = 8;
constexpr uint32_t kDefaultTempo = 600000;
constexpr size_t kReadBlock = 65536;

uint32_t readBigEndian32(const unsigned char *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t readBigEndian16(const unsigned char *p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

// The bytes of one track as the reader takes them: the pending byte first, then the buffer up
// to the end of the track's chunk.
struct TrackCursor {
    const unsigned char *data;
    uint32_t position;
    uint32_t end;
    uint8_t pending;

    bool take(uint8_t &byte)
    {
        if (pending != kMidiNoPendingByte) {
            byte = pending;
            pending = kMidiNoPendingByte;
            return true;
        }
        if (position >= end)
            return false;
        byte = data[position++];
        return true;
    }
    uint32_t remaining() const { return end - position; }
};

TrackCursor cursorOf(const MidiReader *reader, uint32_t track)
{
    const MidiTrack &t = reader->tracks[track];
    return {reader->data, t.readPosition, t.end, t.pendingByte};
}

void storeCursor(MidiReader *reader, uint32_t track, const TrackCursor &cursor)
{
    reader->tracks[track].readPosition = cursor.position;
    reader->tracks[track].pendingByte = cursor.pending;
}

// A variable-length quantity of at most 4 bytes; false when the track's bytes run out first
// (or, in a file that was not checked, after 4 bytes with bit 7 set).
// The bytes taken are copied to raw when it is given (room for 4).
bool takeVarLen(TrackCursor &cursor, uint32_t &value, uint8_t *raw = nullptr,
                int *rawCount = nullptr)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t byte;
        if (!cursor.take(byte))
            return false;
        if (raw)
            raw[(*rawCount)++] = byte;
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

void handOver(MidiEventSink sink, void *context, const unsigned char *bytes, int count, int marker)
{
    if (sink)
        sink(bytes, count, context, marker);
}

void handOverEach(MidiEventSink sink, void *context, const unsigned char *bytes, uint32_t count)
{
    if (!sink)
        return;
    for (uint32_t i = 0; i < count; ++i)
        sink(bytes + i, 1, context, 0);
}

void writeText(const MidiReader *reader, uint8_t type, const unsigned char *text, uint32_t length)
{
    FILE *out = reader->textOutput;
    if (!out)
        return;
    switch (type) {
    case 0x01:
        std::fputs("in midi text:\n", out);
        break;
    case 0x04:
        std::fputs("in midi Instrument:\n", out);
        break;
    case 0x05:
        std::fputs("in midi Lyric:\n", out);
        break;
    case 0x06:
        std::fputs("in midi Marker:\n", out);
        break;
    default:
        break;
    }
    writeEscapedMidiText(out, text, length);
    if (type == 0x04)
        std::fputs("\n", out);
}

// Marks a track ended; the caller keeps it out of the live tracks.
void endTrack(MidiReader *reader, uint32_t track)
{
    MidiTrack &t = reader->tracks[track];
    if (!t.ended) {
        t.ended = 1;
        ++reader->endedTrackCount;
        reader->earliestEndedTime = std::min(reader->earliestEndedTime, t.nextTime);
    }
}

// The live tracks form a heap of four children a node, the earliest next time on top, then the
// lowest index: half the depth of a binary heap, and the children of a node share a cache line.
// A (time, track) pair is unique, so the order of the tracks taken from it is fixed.
constexpr size_t kHeapArity = 4;

inline bool earlierTrack(const MidiDueTrack &a, const MidiDueTrack &b)
{
    return a.time != b.time ? a.time < b.time : a.track < b.track;
}

// Moves `entry` from the hole at `at` towards the leaves to its place.
void siftDown(std::vector<MidiDueTrack> &heap, size_t at, MidiDueTrack entry)
{
    MidiDueTrack *h = heap.data();
    const size_t n = heap.size();
    for (;;) {
        const size_t first = at * kHeapArity + 1;
        if (first >= n)
            break;
        const size_t last = std::min(first + kHeapArity, n);
        size_t best = first;
        for (size_t c = first + 1; c < last; ++c) {
            if (earlierTrack(h[c], h[best]))
                best = c;
        }
        if (!earlierTrack(h[best], entry))
            break;
        h[at] = h[best];
        at = best;
    }
    h[at] = entry;
}

void heapPush(std::vector<MidiDueTrack> &heap, MidiDueTrack entry)
{
    heap.push_back(entry);
    MidiDueTrack *h = heap.data();
    size_t at = heap.size() - 1;
    while (at > 0) {
        const size_t parent = (at - 1) / kHeapArity;
        if (!earlierTrack(entry, h[parent]))
            break;
        h[at] = h[parent];
        at = parent;
    }
    h[at] = entry;
}

// Removes the top; the heap is not empty.
void heapPop(std::vector<MidiDueTrack> &heap)
{
    const MidiDueTrack last = heap.back();
    heap.pop_back();
    if (!heap.empty())
        siftDown(heap, 0, last);
}

void pushLive(MidiReader *reader, uint32_t track)
{
    heapPush(reader->liveTracks, {reader->tracks[track].nextTime, track});
}

// The earliest live track, of the sorted first events and the heap; null when none is live.
// A file of many short tracks mostly takes its tracks from the sorted part, without the cost
// of the heap.
const MidiDueTrack *earliestLive(const MidiReader *reader)
{
    const MidiDueTrack *first = reader->firstTrackNext < reader->firstTracks.size()
                                    ? &reader->firstTracks[reader->firstTrackNext]
                                    : nullptr;
    const MidiDueTrack *live = reader->liveTracks.empty() ? nullptr : &reader->liveTracks.front();
    if (!first || !live)
        return first ? first : live;
    return earlierTrack(*first, *live) ? first : live;
}

// Takes the earliest live track out; `top` is what earliestLive gave.
void removeEarliest(MidiReader *reader, const MidiDueTrack *top)
{
    if (!reader->liveTracks.empty() && top == &reader->liveTracks.front())
        heapPop(reader->liveTracks);
    else
        ++reader->firstTrackNext;
}

uint32_t exponentOf(uint32_t powerOfTwo)
{
    uint32_t exponent = 0;
    while (powerOfTwo > 1) {
        powerOfTwo >>= 1;
        ++exponent;
    }
    return exponent;
}

void applyMeta(MidiReader *reader, uint8_t type, const unsigned char *payload, uint32_t length)
{
    if (type == 0x51) {
        uint32_t number = 0;
        for (uint32_t i = 0; i < length; ++i)
            number = (number << 8) | payload[i];
        double scaled = double(number) * double(reader->tempoScale);
        if (!(scaled >= 0.0))
            scaled = 0.0;
        if (scaled > double(UINT32_MAX))
            scaled = double(UINT32_MAX);
        reader->tempo = uint32_t(scaled);
        if (reader->tempoCallback)
            reader->tempoCallback(int(number));
    } else if (type == 0x58) {
        // A short time signature updates what it holds; an exponent past 31 has no value.
        if (length > 0)
            reader->numerator = payload[0];
        if (length > 1 && payload[1] < 32)
            reader->denominator = uint32_t(1) << payload[1];
        if (length > 2)
            reader->clocksPerClick = payload[2];
        if (length > 3)
            reader->notated32ndsPerQuarter = payload[3];
        if (reader->timeSignatureCallback)
            reader->timeSignatureCallback(int(reader->numerator),
                                          int(exponentOf(reader->denominator)),
                                          int(reader->notated32ndsPerQuarter));
    } else if (type == 0x59) {
        if (length > 0)
            reader->keySharpsFlats = int8_t(payload[0]);
        if (length > 1)
            reader->keyMinor = payload[1];
    }
}

enum class Dispatch { Done, EndOfTrack, RanOut };

Dispatch dispatchMeta(MidiReader *reader, uint32_t track, TrackCursor &cursor, MidiEventSink sink,
                      void *context)
{
    uint8_t type;
    if (!cursor.take(type))
        return Dispatch::RanOut;
    uint8_t lengthBytes[4];
    int lengthCount = 0;
    uint32_t length;
    if (!takeVarLen(cursor, length, lengthBytes, &lengthCount) || length > cursor.remaining())
        return Dispatch::RanOut;
    const unsigned char *payload = reader->data + cursor.position;
    cursor.position += length;
    storeCursor(reader, track, cursor);

    if (type >= 0x01 && type <= 0x09) {
        writeText(reader, type, payload, length);
        return Dispatch::Done;
    }
    const unsigned char head[2] = {0xFF, type};
    if (type == 0x2F) {
        // Only the track that ends last hands its end over.
        const bool last = reader->endedTrackCount + 1 == reader->trackCount;
        endTrack(reader, track);
        if (last) {
            handOver(sink, context, head, 1, 1);
            handOverEach(sink, context, head + 1, 1);
            handOverEach(sink, context, lengthBytes, uint32_t(lengthCount));
        }
        return Dispatch::EndOfTrack;
    }
    handOver(sink, context, head, 1, 1);
    handOverEach(sink, context, head + 1, 1);
    handOverEach(sink, context, lengthBytes, uint32_t(lengthCount));
    handOverEach(sink, context, payload, length);
    applyMeta(reader, type, payload, length);
    return Dispatch::Done;
}

// Reads one event of the track and hands it over. Nothing is handed over and the track keeps
// its position when the event runs past the track's bytes (a checked file has no such event).
Dispatch dispatchEvent(MidiReader *reader, uint32_t track, MidiEventSink sink, void *context)
{
    MidiTrack &state = reader->tracks[track];
    TrackCursor cursor = cursorOf(reader, track);
    uint8_t first;
    if (!cursor.take(first))
        return Dispatch::RanOut;
    reader->eventFlag = 1;
    uint8_t status = first;
    if (first < 0x80) {
        status = state.runningStatus;
        cursor.pending = first;
    }
    if (status == 0)
        return Dispatch::RanOut; // a data byte with no status to run on
    if (status < 0xF0) {
        const uint8_t kind = status & 0xF0;
        const int dataCount = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        unsigned char event[3] = {status, 0, 0};
        for (int i = 1; i <= dataCount; ++i) {
            if (!cursor.take(event[i]))
                return Dispatch::RanOut;
        }
        storeCursor(reader, track, cursor);
        state.runningStatus = status;
        if (!state.muted)
            handOver(sink, context, event, 1 + dataCount, 1);
        return Dispatch::Done;
    }
    // System and meta events: the status byte came from the buffer, nothing is pending.
    const unsigned char head[1] = {status};
    if (status == 0xF0 || status == 0xF7) {
        // A packet: its length, then that many bytes.
        uint8_t lengthBytes[4];
        int lengthCount = 0;
        uint32_t length;
        if (!takeVarLen(cursor, length, lengthBytes, &lengthCount) || length > cursor.remaining())
            return Dispatch::RanOut;
        const uint32_t start = cursor.position;
        cursor.position += length;
        storeCursor(reader, track, cursor);
        handOver(sink, context, head, 1, 1);
        handOverEach(sink, context, lengthBytes, uint32_t(lengthCount));
        handOverEach(sink, context, reader->data + start, length);
        return Dispatch::Done;
    }
    if (status != 0xFF) {
        // A system common or real-time message: its data bytes follow it.
        unsigned char bytes[2];
        const uint32_t count = uint32_t(midiSystemDataCount(status));
        for (uint32_t i = 0; i < count; ++i) {
            if (!cursor.take(bytes[i]))
                return Dispatch::RanOut;
        }
        storeCursor(reader, track, cursor);
        if (midiSystemByteIsDropped(status))
            return Dispatch::Done; // its time is carried by the next event handed over
        handOver(sink, context, head, 1, 1);
        handOverEach(sink, context, bytes, count);
        return Dispatch::Done;
    }
    return dispatchMeta(reader, track, cursor, sink, context);
}

void releaseInput(MidiReader *reader)
{
    std::free(reader->data);
    reader->data = nullptr;
    reader->fileSize = 0;
    if (reader->file)
        std::fclose(reader->file);
    reader->file = nullptr;
    reader->tracks.clear();
    reader->tracks.shrink_to_fit();
    reader->liveTracks.clear();
    reader->liveTracks.shrink_to_fit();
    reader->firstTracks.clear();
    reader->firstTracks.shrink_to_fit();
    reader->firstTrackNext = 0;
    reader->dueTracks.clear();
    reader->dueTracks.shrink_to_fit();
    reader->trackCount = 0;
    reader->extraTrackChunks = 0;
    reader->endedTrackCount = 0;
}

void prepareForParse(MidiReader *reader)
{
    reader->running = 1;
    reader->beatCallback = nullptr;
}

bool headerIsAcceptable(const unsigned char *data, size_t size)
{
    return size >= kHeaderSize && std::memcmp(data, "MThd", 4) == 0 &&
           readBigEndian32(data + 4) == 6 && readBigEndian16(data + 8) <= 1 &&
           readBigEndian16(data + 12) != 0;
}

int readerParse(MidiReader *reader);

// Reads the whole file into a new buffer once its header is acceptable and its size is below
// kMidiMaxFileSize; the size is taken before reading where the file can tell it.
int readWholeFile(FILE *file, unsigned char **bytes, size_t *count)
{
    unsigned char header[kHeaderSize];
    const size_t headerRead = std::fread(header, 1, kHeaderSize, file);
    if (std::ferror(file))
        return kMidiCannotOpen;
    if (!headerIsAcceptable(header, headerRead))
        return kMidiBadFile;
    size_t capacity = kReadBlock;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end > long(kMidiMaxFileSize))
            return kMidiBadFile;
        if (end >= 0)
            capacity = size_t(end) + 1; // one more, to see the end of the file in one read
    }
    if (std::fseek(file, long(kHeaderSize), SEEK_SET) != 0)
        return kMidiCannotOpen;
    unsigned char *data = static_cast<unsigned char *>(std::malloc(capacity));
    if (!data)
        return kMidiCannotOpen;
    std::memcpy(data, header, kHeaderSize);
    size_t size = kHeaderSize;
    for (;;) {
        if (size == capacity) {
            // The file grew, or could not tell its size.
            capacity = capacity * 2 > size_t(kMidiMaxFileSize) + 1 ? size_t(kMidiMaxFileSize) + 1
                                                                   : capacity * 2;
            unsigned char *grown = static_cast<unsigned char *>(std::realloc(data, capacity));
            if (!grown) {
                std::free(data);
                return kMidiCannotOpen;
            }
            data = grown;
        }
        const size_t got = std::fread(data + size, 1, capacity - size, file);
        size += got;
        if (std::ferror(file)) {
            std::free(data);
            return kMidiCannotOpen;
        }
        if (size > kMidiMaxFileSize) {
            std::free(data);
            return kMidiBadFile;
        }
        if (got == 0 || std::feof(file))
            break;
    }
    *bytes = data;
    *count = size;
    return kMidiOk;
}

int readerOpen(const char *path, MidiReader *reader)
{
    releaseInput(reader);
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return kMidiCannotOpen;
    unsigned char *data = nullptr;
    size_t size = 0;
    const int failure = readWholeFile(file, &data, &size);
    if (failure != kMidiOk) {
        std::fclose(file);
        return failure;
    }
    reader->file = file;
    reader->data = data;
    reader->fileSize = uint32_t(size);
    prepareForParse(reader);
    const int code = readerParse(reader);
    if (code != kMidiOk)
        releaseInput(reader);
    return code;
}

// Finds the declared number of "MTrk" chunks and checks their events; chunks of other types are
// passed over. A track chunk that runs past the file, or a chunk of another type doing so before
// every declared track is found, is refused. Chunks after the declared tracks are not read: the
// "MTrk" ones among them are only counted into extra.
bool findTracks(const unsigned char *data, uint32_t fileSize, uint16_t declared,
                std::vector<MidiTrack> &tracks, uint32_t &extra)
{
    extra = 0;
    uint64_t header = kHeaderSize;
    while (header + kTrackHeaderSize <= fileSize) {
        const uint64_t dataStart = header + kTrackHeaderSize;
        const uint32_t length = readBigEndian32(data + header + 4);
        const bool isTrack = std::memcmp(data + header, "MTrk", 4) == 0;
        const bool fits = dataStart + length <= fileSize;
        if (tracks.size() == declared) {
            // Past the song: a cut chunk ends the count.
            if (isTrack)
                ++extra;
            if (!fits)
                break;
        } else {
            if (!fits)
                return false;
            if (isTrack) {
                if (!midiTrackIsWellFormed(data + dataStart, length))
                    return false;
                MidiTrack track{};
                track.readPosition = uint32_t(dataStart);
                track.chunkLength = length;
                track.end = uint32_t(dataStart + length);
                track.pendingByte = kMidiNoPendingByte;
                tracks.push_back(track);
            }
        }
        header = dataStart + length;
    }
    return tracks.size() == declared;
}

int readerParse(MidiReader *reader)
{
    const unsigned char *data = reader->data;
    if (!data || !headerIsAcceptable(data, reader->fileSize)) {
        releaseInput(reader);
        return kMidiBadFile;
    }
    reader->declaredTrackCount = readBigEndian16(data + 10);
    reader->division = readBigEndian16(data + 12);

    reader->tempo = kDefaultTempo;
    reader->tempoScale = 1.0f;
    if (reader->speed == 0.0f)
        reader->speed = 1.0f;
    reader->numerator = 4;
    reader->denominator = 4;
    reader->clocksPerClick = 24;
    reader->notated32ndsPerQuarter = 8;
    reader->totalTicks = 0;
    reader->eventFlag = 0;
    reader->beat = 0;
    reader->bar = 0;

    std::vector<MidiTrack> tracks;
    bool found = false;
    try {
        found = findTracks(data, reader->fileSize, reader->declaredTrackCount, tracks,
                           reader->extraTrackChunks);
        if (found) {
            reader->liveTracks.clear();
            reader->liveTracks.reserve(tracks.size());
            reader->firstTracks.clear();
            reader->firstTracks.reserve(tracks.size());
            reader->firstTrackNext = 0;
            reader->dueTracks.clear();
            reader->dueTracks.reserve(tracks.size());
        }
    } catch (const std::bad_alloc &) {
        releaseInput(reader);
        return kMidiCannotOpen;
    }
    if (!found) {
        releaseInput(reader);
        return kMidiBadFile;
    }
    reader->tracks.swap(tracks);
    reader->trackCount = uint32_t(reader->tracks.size());
    reader->endedTrackCount = 0;
    reader->trackClock = 0;
    reader->earliestEndedTime = UINT64_MAX;
    for (uint32_t t = 0; t < reader->trackCount; ++t) {
        TrackCursor cursor = cursorOf(reader, t);
        uint32_t delta = 0;
        // A track without even a first delta-time is ended from the start.
        const bool empty = !takeVarLen(cursor, delta);
        storeCursor(reader, t, cursor);
        reader->tracks[t].nextTime = delta;
        if (empty)
            endTrack(reader, t);
        else
            reader->firstTracks.push_back({delta, t});
    }
    std::vector<MidiDueTrack> &first = reader->firstTracks;
    if (!std::is_sorted(first.begin(), first.end(), earlierTrack))
        std::sort(first.begin(), first.end(), earlierTrack);
    reader->keySharpsFlats = 0;
    reader->keyMinor = 0;
    reader->stepValue = 0;
    reader->control |= kMidiPaused;
    reader->running = 1;
    reader->beatTicks = 0;
    return kMidiOk;
}

int readerClose(MidiReader *reader)
{
    releaseInput(reader);
    return 1;
}

int readerStep(MidiReader *reader, int ticks, MidiEventSink sink, void *context, int value)
{
    reader->eventFlag = 0;
    if (ticks < 0) {
        // The smallest time to a next event over all tracks, ended ones included.
        uint64_t next = reader->earliestEndedTime;
        if (const MidiDueTrack *top = earliestLive(reader))
            next = std::min(next, top->time);
        const uint64_t clock = reader->trackClock;
        ticks = (reader->trackCount == 0 || next <= clock)
                    ? 1
                    : int(std::min<uint64_t>(next - clock, INT32_MAX));
    }
    if (reader->control & kMidiPaused) {
        if (reader->trackCount == 0)
            reader->running = 0;
        return ticks;
    }
    reader->totalTicks += uint32_t(ticks);
    reader->beatTicks += uint32_t(ticks);
    reader->stepValue = value;

    const uint32_t beatLength =
        reader->denominator ? reader->division * 4 / reader->denominator : 0;
    bool pausedOnBeat = false;
    if (reader->beatTicks >= beatLength) {
        reader->beatTicks -= beatLength;
        if (++reader->beat == reader->numerator) {
            reader->beat = 0;
            ++reader->bar;
        }
        if (reader->beatCallback) {
            reader->beatCallback(0);
            pausedOnBeat = (reader->control & kMidiPaused) != 0;
        }
    }
    // Tracks that had ended before this step; one that ends during it counts on the next.
    const uint32_t endedBefore = pausedOnBeat ? 0 : reader->endedTrackCount;
    if (!pausedOnBeat) {
        reader->trackClock += uint32_t(ticks);
        const uint64_t now = reader->trackClock;
        // The tracks with an event due, in index order.
        std::vector<uint32_t> &due = reader->dueTracks;
        due.clear();
        for (const MidiDueTrack *top = earliestLive(reader); top && top->time <= now;
             top = earliestLive(reader)) {
            due.push_back(top->track);
            removeEarliest(reader, top);
        }
        std::sort(due.begin(), due.end());
        for (const uint32_t t : due) {
            MidiTrack &track = reader->tracks[t];
            bool ended = false;
            while (!(reader->control & kMidiPaused) && track.nextTime <= now) {
                const Dispatch result = dispatchEvent(reader, t, sink, context);
                if (result == Dispatch::EndOfTrack) {
                    ended = true;
                    break;
                }
                TrackCursor cursor = cursorOf(reader, t);
                uint32_t delta = 0;
                if (result == Dispatch::RanOut || !takeVarLen(cursor, delta)) {
                    // The track's bytes are used up without an end-of-track event.
                    endTrack(reader, t);
                    ended = true;
                    break;
                }
                storeCursor(reader, t, cursor);
                track.nextTime += delta;
            }
            // A track left due by a pause keeps its event for a later step.
            if (!ended)
                pushLive(reader, t);
        }
    }
    if (endedBefore == reader->trackCount)
        reader->running = 0;
    return ticks;
}

void readerMuteTrack(MidiReader *reader, int track)
{
    if (track >= 0 && uint32_t(track) < reader->trackCount)
        reader->tracks[size_t(track)].muted = 1;
}

int readerIsFinished(MidiReader *reader)
{
    return reader->running == 0 ? 1 : 0;
}

void readerSoloTrack(MidiReader *reader, int track)
{
    for (uint32_t t = 0; t < reader->trackCount; ++t)
        reader->tracks[t].muted = int64_t(t) == track ? 0 : 1;
}

void readerPause(MidiReader *reader)
{
    reader->control |= kMidiPaused;
}

void readerResume(MidiReader *reader)
{
    reader->control &= ~kMidiPaused;
}

// Walks the song from where the reader is to its end without handing anything over, stepping
// straight from event to event, and calls visit with the ticks and the tempo before each step.
// The reader is put back as it was; callbacks stay quiet during the walk. Without the memory to
// keep the reader's state aside there is no walk.
template <typename Visit> void walkToEnd(MidiReader *reader, Visit visit)
{
    MidiReader saved;
    try {
        saved = *reader;
    } catch (const std::bad_alloc &) {
        return;
    }
    reader->beatCallback = nullptr;
    reader->timeSignatureCallback = nullptr;
    reader->spareCallback = nullptr;
    reader->tempoCallback = nullptr;
    reader->control &= ~kMidiPaused;
    reader->running = 1;
    uint32_t tempo = reader->tempo;
    visit(uint32_t(readerStep(reader, 0, nullptr, nullptr, 0)), tempo);
    while (!readerIsFinished(reader)) {
        tempo = reader->tempo;
        const int ticks = midiTicksToNextEvent(reader);
        visit(uint32_t(readerStep(reader, ticks, nullptr, nullptr, 0)), tempo);
    }
    // The walk's room for due tracks stays, so that stepping never needs to allocate.
    std::vector<uint32_t> due = std::move(reader->dueTracks);
    *reader = std::move(saved);
    reader->dueTracks = std::move(due);
}

int readerLengthInTicks(MidiReader *reader)
{
    uint32_t sum = 0;
    walkToEnd(reader, [&sum](uint32_t ticks, uint32_t) { sum += ticks; });
    return int(sum);
}

int64_t readerLengthInMicroseconds(MidiReader *reader)
{
    // The division never changes during a song; each stretch counts at the tempo before it.
    uint64_t tickMicroseconds = 0;
    walkToEnd(reader, [&tickMicroseconds](uint32_t ticks, uint32_t tempo) {
        tickMicroseconds += uint64_t(ticks) * tempo;
    });
    if (reader->division == 0)
        return 0;
    return int64_t(tickMicroseconds / reader->division);
}

int readerRewind(MidiReader *reader)
{
    return readerParse(reader);
}

} // namespace

MidiReader *initMidiReader(MidiReader *reader)
{
    reader->ops.open = readerOpen;
    reader->ops.parse = readerParse;
    reader->ops.close = readerClose;
    reader->ops.step = readerStep;
    reader->ops.muteTrack = readerMuteTrack;
    reader->ops.isFinished = readerIsFinished;
    reader->ops.soloTrack = readerSoloTrack;
    reader->ops.pause = readerPause;
    reader->ops.resume = readerResume;
    reader->ops.lengthInTicks = readerLengthInTicks;
    reader->ops.lengthInMicroseconds = readerLengthInMicroseconds;
    reader->ops.rewind = readerRewind;
    reader->textOutput = stdout;
    return reader;
}

int openMidiBuffer(const unsigned char *bytes, size_t size, MidiReader *reader)
{
    releaseInput(reader);
    if (size > kMidiMaxFileSize)
        return kMidiBadFile;
    unsigned char *data = static_cast<unsigned char *>(std::malloc(size ? size : 1));
    if (!data)
        return kMidiCannotOpen;
    if (size)
        std::memcpy(data, bytes, size);
    reader->data = data;
    reader->fileSize = uint32_t(size);
    prepareForParse(reader);
    return readerParse(reader);
}

int midiTicksToNextEvent(const MidiReader *reader)
{
    const MidiDueTrack *top = earliestLive(reader);
    if (!top)
        return 1;
    const uint64_t next = top->time;
    const uint64_t clock = reader->trackClock;
    return next <= clock ? 1 : int(std::min<uint64_t>(next - clock, INT32_MAX));
}
