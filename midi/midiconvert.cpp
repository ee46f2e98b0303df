/*
 * Drives a MIDI reader through its song and writes what it hands over as one track. Each step adds
 * its ticks to the MidiWriteContext, and the reader then calls writeMidiEvent, which turns the
 * gathered ticks into a delta-time and puts the bytes in the context's buffer. A failed write is
 * not passed back through the reader: it stays in writeFailed, which ends the loop and decides the
 * result. The header is filled in by seeking back to the start, so the output must be seekable.
 */
#include "midiconvert.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr long kOutputHeaderSize = 22;         // "MThd" header and "MTrk" track header
constexpr uint32_t kMaxDeltaTime = 0x0FFFFFFF; // the most 4 bytes of a delta-time hold

void writeBytes(MidiWriteContext *context, const unsigned char *bytes, size_t count)
{
    if (count > sizeof context->buffer - context->pending && !flushMidiWrite(context))
        return;
    // Larger than the whole buffer, so the flush above has run and nothing is pending ahead of
    // these bytes.
    if (count > sizeof context->buffer) {
        if (std::fwrite(bytes, 1, count, context->output) != count)
            context->writeFailed = true;
        return;
    }
    std::memcpy(context->buffer + context->pending, bytes, count);
    context->pending += count;
}

void putBigEndian32(unsigned char *p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

} // namespace

bool flushMidiWrite(MidiWriteContext *context)
{
    const size_t count = context->pending;
    context->pending = 0;
    if (count && std::fwrite(context->buffer, 1, count, context->output) != count)
        context->writeFailed = true;
    return !context->writeFailed;
}

int writeVarLen(unsigned char *buffer, uint32_t value)
{
    unsigned char groups[5];
    int count = 0;
    do {
        // Lowest group first, written out in reverse with bit 7 on all but the last: 200 gives 48
        // and 01, stored as 81 48.
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value);
    for (int i = 0; i < count; ++i)
        buffer[i] = uint8_t(groups[count - 1 - i] | (i < count - 1 ? 0x80 : 0));
    return count;
}

int writeMidiEvent(const unsigned char *bytes, int count, void *context, int marker)
{
    auto *write = static_cast<MidiWriteContext *>(context);
    if (count < 0)
        count = 0;
    // Marker 1 opens an event and needs a delta-time; other calls bring further bytes of the same
    // event.
    if (marker == 1) {
        // Each filler is the delta-time FF FF FF 7F and an empty text event: 0x10000000 ticks
        // become one filler and a delta-time of 1. A meta event ends running status, hence the
        // 0xFF in lastStatus.
        while (write->ticks > kMaxDeltaTime) {
            const unsigned char filler[7] = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00};
            writeBytes(write, filler, sizeof filler);
            write->ticks -= kMaxDeltaTime;
            write->lastStatus = 0xFF;
        }
        unsigned char delta[5];
        writeBytes(write, delta, size_t(writeVarLen(delta, uint32_t(write->ticks))));
        write->ticks = 0;
        if (count == 0)
            return 1;
        // After 90 3C 40, a 90 3E 40 is stored as 3E 40.
        if (bytes[0] == write->lastStatus && bytes[0] < 0xF0)
            writeBytes(write, bytes + 1, size_t(count - 1));
        else
            writeBytes(write, bytes, size_t(count));
        write->lastStatus = bytes[0];
    } else {
        writeBytes(write, bytes, size_t(count));
    }
    return 1;
}

uint8_t writeSingleTrackMidi(MidiReader *reader, FILE *output, MidiStepping stepping)
{
    // On the heap: the buffer is too large for a deep caller's stack.
    const auto owned = std::make_unique<MidiWriteContext>();
    MidiWriteContext &context = *owned;
    context.output = output;
    context.ticks = 0;
    context.lastStatus = 0xF0;
    context.writeFailed = false;
    // The header is written last, when the track length is known.
    const unsigned char placeholder[kOutputHeaderSize] = {};
    writeBytes(&context, placeholder, sizeof placeholder);

    // An opened reader is paused, and a paused step hands nothing over. The step of 0 ticks then
    // brings the events due at the current position.
    reader->ops.resume(reader);
    reader->ops.step(reader, 0, writeMidiEvent, &context, 0);
    while (!context.writeFailed && !reader->ops.isFinished(reader)) {
        const int ticks = stepping == MidiStepping::OneTick ? 1 : midiTicksToNextEvent(reader);
        // Added before the step, because the sink uses the ticks during it.
        context.ticks += uint64_t(ticks);
        reader->ops.step(reader, ticks, writeMidiEvent, &context, 0);
    }
    const unsigned char endOfTrack[4] = {0x00, 0xFF, 0x2F, 0x00};
    writeBytes(&context, endOfTrack, sizeof endOfTrack);
    // ftell knows nothing of bytes still in the context's buffer.
    flushMidiWrite(&context);

    const long size = std::ftell(output);
    // Also catches the -1 of a failed ftell.
    if (size < kOutputHeaderSize)
        context.writeFailed = true;
    unsigned char header[kOutputHeaderSize] = {'M',
                                               'T',
                                               'h',
                                               'd',
                                               0,
                                               0,
                                               0,
                                               6,
                                               0,
                                               0,
                                               0,
                                               1,
                                               uint8_t(reader->division >> 8),
                                               uint8_t(reader->division),
                                               'M',
                                               'T',
                                               'r',
                                               'k'};
    // Counts everything after the 22 header bytes, the appended end-of-track event included: a
    // size of 122 stores 100.
    putBigEndian32(header + 18, uint32_t(size - kOutputHeaderSize));
    if (std::fseek(output, 0, SEEK_SET) != 0)
        context.writeFailed = true;
    writeBytes(&context, header, sizeof header);
    flushMidiWrite(&context);
    if (std::fflush(output) != 0 || std::ferror(output))
        context.writeFailed = true;
    return context.writeFailed ? kMidiCannotWrite : kMidiConverted;
}

uint8_t convertMidiToSingleTrack(const char *input, const char *output, MidiStepping stepping,
                                 FILE *textOutput)
{
    // Zeroed because open first releases whatever the reader holds, and initMidiReader sets only
    // the operations and textOutput.
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = textOutput;
    const int code = reader.ops.open(input, &reader);
    if (code != kMidiOk)
        return uint8_t(code);
    // Created here ("x": only when nothing has the name), or else opened as it is: only a file
    // this call created is ever removed.
    bool created = true;
    FILE *out = std::fopen(output, "wbx");
    if (!out && errno == EEXIST) {
        created = false;
        out = std::fopen(output, "wb");
    }
    if (!out) {
        reader.ops.close(&reader);
        return kMidiCannotWrite;
    }
    uint8_t result = writeSingleTrackMidi(&reader, out, stepping);
    // Closing can still fail to write, so it counts towards the result.
    if (std::fclose(out) != 0)
        result = kMidiCannotWrite;
    reader.ops.close(&reader);
    // A truncated file must not stay behind to be taken for a converted one; what was at the
    // path before (a device, a file of the caller's) is not this function's to remove.
    if (result != kMidiConverted && created)
        std::remove(output);
    return result;
}
