#include "midireader.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// File layout read here (all numbers big-endian):
//   "MThd", header length 6, format (0 or 1), track count, division;
//   then per track "MTrk", chunk length and the track's events, each a variable-length
//   delta-time followed by a channel, system or meta event. Chunks of any other type (before,
//   between or after the tracks) are passed over by their length.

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

TrackCursor cursorOf(const MidiReader *reader, int track)
{
    return {reader->data, reader->readPosition[track], reader->trackEnd[track],
            reader->pendingByte[track]};
}

void storeCursor(MidiReader *reader, int track, const TrackCursor &cursor)
{
    reader->readPosition[track] = cursor.position;
    reader->pendingByte[track] = cursor.pending;
}

// A variable-length quantity of at most 4 bytes; false when the track's bytes run out first.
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
            break;
    }
    return true;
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
    std::fwrite(text, 1, length, out);
    if (type == 0x04)
        std::fputs("\n", out);
}

bool isLastTrackToEnd(const MidiReader *reader, int track)
{
    for (int t = 0; t < reader->trackCount; ++t) {
        if (t != track && !reader->ended[t])
            return false;
    }
    return true;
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

Dispatch dispatchMeta(MidiReader *reader, int track, TrackCursor &cursor, MidiEventSink sink,
                      void *context)
{
    uint8_t type;
    if (!cursor.take(type))
        return Dispatch::RanOut;
    // These types carry a one-byte length; the others a variable-length quantity.
    const bool byteLength =
        type == 0x2F || type == 0x51 || type == 0x54 || type == 0x58 || type == 0x59;
    uint8_t lengthBytes[4];
    int lengthCount = 0;
    uint32_t length;
    if (byteLength) {
        if (!cursor.take(lengthBytes[0]))
            return Dispatch::RanOut;
        lengthCount = 1;
        length = lengthBytes[0];
    } else if (!takeVarLen(cursor, length, lengthBytes, &lengthCount)) {
        return Dispatch::RanOut;
    }
    if (type == 0x2F)
        length = 0; // the track ends here, whatever its length byte says
    if (length > cursor.remaining())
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
        reader->ended[track] = 1;
        if (isLastTrackToEnd(reader, track)) {
            handOver(sink, context, head, 1, 1);
            handOverEach(sink, context, head + 1, 1);
            handOverEach(sink, context, lengthBytes, 1);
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
// its position when the event runs past the track's bytes.
Dispatch dispatchEvent(MidiReader *reader, int track, MidiEventSink sink, void *context)
{
    TrackCursor cursor = cursorOf(reader, track);
    uint8_t first;
    if (!cursor.take(first))
        return Dispatch::RanOut;
    reader->eventFlag = 1;
    uint8_t status = first;
    if (first < 0x80) {
        status = reader->runningStatus[track];
        cursor.pending = first;
    }
    if (status == 0) {
        // No status yet: the byte begins the next delta-time.
        storeCursor(reader, track, cursor);
        return Dispatch::Done;
    }
    if (status < 0xF0) {
        const uint8_t kind = status & 0xF0;
        const int dataCount = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        unsigned char event[3] = {status, 0, 0};
        for (int i = 1; i <= dataCount; ++i) {
            if (!cursor.take(event[i]))
                return Dispatch::RanOut;
        }
        storeCursor(reader, track, cursor);
        reader->runningStatus[track] = status;
        if (!reader->muted[track])
            handOver(sink, context, event, 1 + dataCount, 1);
        return Dispatch::Done;
    }
    // System and meta events: the status byte came from the buffer, nothing is pending.
    const unsigned char head[1] = {status};
    if (status == 0xF0) {
        uint32_t stop = cursor.position;
        while (stop < cursor.end && reader->data[stop] != 0xF7)
            ++stop;
        if (stop >= cursor.end)
            return Dispatch::RanOut;
        const uint32_t start = cursor.position;
        cursor.position = stop + 1;
        storeCursor(reader, track, cursor);
        handOver(sink, context, head, 1, 1);
        handOverEach(sink, context, reader->data + start, stop + 1 - start);
        return Dispatch::Done;
    }
    if (status >= 0xF1 && status <= 0xF3) {
        unsigned char byte;
        if (!cursor.take(byte))
            return Dispatch::RanOut;
        storeCursor(reader, track, cursor);
        handOver(sink, context, head, 1, 1);
        handOverEach(sink, context, &byte, 1);
        return Dispatch::Done;
    }
    if (status != 0xFF) {
        storeCursor(reader, track, cursor);
        handOver(sink, context, head, 1, 1);
        return Dispatch::Done;
    }
    return dispatchMeta(reader, track, cursor, sink, context);
}

int32_t subtractTicks(int32_t time, int ticks)
{
    const int64_t result = int64_t(time) - ticks;
    return result < INT32_MIN ? INT32_MIN : int32_t(result);
}

void releaseInput(MidiReader *reader)
{
    std::free(reader->data);
    reader->data = nullptr;
    reader->fileSize = 0;
    if (reader->file)
        std::fclose(reader->file);
    reader->file = nullptr;
}

void prepareForParse(MidiReader *reader)
{
    reader->running = 1;
    reader->beatCallback = nullptr;
    for (int t = 0; t < kMidiMaxTracks; ++t) {
        reader->readPosition[t] = 0;
        reader->pendingByte[t] = kMidiNoPendingByte;
    }
}

int readerParse(MidiReader *reader);

int readerOpen(const char *path, MidiReader *reader)
{
    releaseInput(reader);
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return kMidiCannotOpen;
    unsigned char *data = nullptr;
    size_t size = 0;
    int failure = kMidiOk;
    for (;;) {
        unsigned char *grown = static_cast<unsigned char *>(std::realloc(data, size + kReadBlock));
        if (!grown) {
            failure = kMidiCannotOpen;
            break;
        }
        data = grown;
        const size_t got = std::fread(data + size, 1, kReadBlock, file);
        size += got;
        if (std::ferror(file))
            failure = kMidiCannotOpen;
        else if (size > UINT32_MAX)
            failure = kMidiBadFile;
        if (failure != kMidiOk || got < kReadBlock)
            break;
    }
    if (failure != kMidiOk) {
        std::free(data);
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

int readerParse(MidiReader *reader)
{
    const unsigned char *data = reader->data;
    if (!data || reader->fileSize < kHeaderSize || std::memcmp(data, "MThd", 4) != 0 ||
        readBigEndian32(data + 4) != 6 || readBigEndian16(data + 8) > 1) {
        releaseInput(reader);
        return kMidiBadFile;
    }
    uint16_t trackCount = readBigEndian16(data + 10);
    if (trackCount > kMidiMaxTracks)
        trackCount = kMidiMaxTracks;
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
    reader->trackCount = trackCount;

    bool emptyAtStart[kMidiMaxTracks] = {};
    if (trackCount > 0) {
        if (reader->fileSize < kHeaderSize + kTrackHeaderSize) {
            releaseInput(reader);
            return kMidiBadFile;
        }
        uint64_t header = kHeaderSize;
        for (int t = 0; t < trackCount;) {
            const uint64_t dataStart = header + kTrackHeaderSize;
            if (dataStart > reader->fileSize) {
                releaseInput(reader);
                return kMidiBadFile;
            }
            const uint32_t length = readBigEndian32(data + header + 4);
            // A chunk that claims more bytes than the file holds is refused.
            if (dataStart + length > reader->fileSize) {
                releaseInput(reader);
                return kMidiBadFile;
            }
            // Chunks of other types may stand among the tracks; a Standard MIDI File reader
            // passes over them.
            if (std::memcmp(data + header, "MTrk", 4) != 0) {
                header = dataStart + length;
                continue;
            }
            reader->chunkLength[t] = length;
            reader->trackEnd[t] = uint32_t(dataStart + length);
            reader->readPosition[t] = uint32_t(dataStart);
            reader->pendingByte[t] = kMidiNoPendingByte;
            TrackCursor cursor = cursorOf(reader, t);
            uint32_t delta = 0;
            // A track without even a first delta-time is ended from the start.
            emptyAtStart[t] = !takeVarLen(cursor, delta);
            storeCursor(reader, t, cursor);
            reader->timeToNextEvent[t] = int32_t(delta);
            header = dataStart + length;
            ++t;
        }
    }
    reader->keySharpsFlats = 0;
    reader->keyMinor = 0;
    reader->stepValue = 0;
    for (int t = 0; t < trackCount; ++t) {
        reader->muted[t] = 0;
        reader->pendingByte[t] = kMidiNoPendingByte;
        reader->ended[t] = emptyAtStart[t] ? 1 : 0;
    }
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
        int32_t next = INT32_MAX;
        for (int t = 0; t < reader->trackCount; ++t) {
            if (reader->timeToNextEvent[t] < next)
                next = reader->timeToNextEvent[t];
        }
        ticks = (next < 1 || reader->trackCount == 0) ? 1 : next;
    }
    if (reader->control & kMidiPaused) {
        if (reader->trackCount == 0)
            reader->running = 0;
        return ticks;
    }
    reader->totalTicks += uint32_t(ticks);
    reader->beatTicks += uint32_t(ticks);
    reader->stepValue = value;

    int endedTracks = 0;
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
    if (!pausedOnBeat) {
        for (int t = 0; t < reader->trackCount; ++t) {
            reader->timeToNextEvent[t] = subtractTicks(reader->timeToNextEvent[t], ticks);
            if (reader->ended[t]) {
                ++endedTracks;
                continue;
            }
            while (!(reader->control & kMidiPaused) && reader->timeToNextEvent[t] <= 0) {
                const Dispatch result = dispatchEvent(reader, t, sink, context);
                if (result == Dispatch::EndOfTrack)
                    break;
                TrackCursor cursor = cursorOf(reader, t);
                uint32_t delta = 0;
                if (result == Dispatch::RanOut || !takeVarLen(cursor, delta)) {
                    // The track's bytes are used up without an end-of-track event.
                    reader->ended[t] = 1;
                    break;
                }
                storeCursor(reader, t, cursor);
                reader->timeToNextEvent[t] += int32_t(delta);
            }
        }
    }
    if (endedTracks == reader->trackCount)
        reader->running = 0;
    return ticks;
}

void readerMuteTrack(MidiReader *reader, int track)
{
    if (track >= 0 && track < kMidiMaxTracks)
        reader->muted[track] = 1;
}

int readerIsFinished(MidiReader *reader)
{
    return reader->running == 0 ? 1 : 0;
}

void readerSoloTrack(MidiReader *reader, int track)
{
    for (int t = 0; t < reader->trackCount; ++t)
        reader->muted[t] = t == track ? 0 : 1;
    if (track >= 0 && track < kMidiMaxTracks)
        reader->muted[track] = 0;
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
// The reader is put back as it was; callbacks stay quiet during the walk.
template <typename Visit> void walkToEnd(MidiReader *reader, Visit visit)
{
    const MidiReader saved = *reader;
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
    *reader = saved;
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
    if (size > UINT32_MAX)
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
    int32_t next = INT32_MAX;
    bool anyLive = false;
    for (int t = 0; t < reader->trackCount; ++t) {
        if (!reader->ended[t]) {
            anyLive = true;
            if (reader->timeToNextEvent[t] < next)
                next = reader->timeToNextEvent[t];
        }
    }
    return (!anyLive || next < 1) ? 1 : next;
}
