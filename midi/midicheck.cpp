/*
 * Checks a track in one forward walk: the helpers move a shared offset past each quantity or data
 * byte and compare it with the size before every read. The two system-status functions also serve
 * the MIDI reader, so that the check and the stepping agree on how many data bytes a message has.
 */
#include "midicheck.h"

namespace {

// Reads a variable-length quantity of at most 4 bytes. Cut: the bytes ended inside it; TooLong:
// a fourth byte with bit 7 set.
enum class VarLen { Ok, Cut, TooLong };

VarLen readVarLen(const unsigned char *data, uint32_t size, uint32_t &at, uint32_t &value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= size)
            return VarLen::Cut;
        const unsigned char byte = data[at++];
        // Seven bits a byte, highest first: 81 48 gives (1 << 7) | 0x48 = 200.
        value = (value << 7) | (byte & 0x7Fu);
        if (!(byte & 0x80))
            return VarLen::Ok;
    }
    return VarLen::TooLong;
}

bool dataBytesFit(const unsigned char *data, uint32_t size, uint32_t &at, int count)
{
    for (int i = 0; i < count; ++i) {
        if (at >= size || data[at] >= 0x80)
            return false;
        ++at;
    }
    return true;
}

int channelDataCount(unsigned char status)
{
    const unsigned char kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

} // namespace

int midiSystemDataCount(unsigned char status)
{
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}

bool midiSystemByteIsDropped(unsigned char status)
{
    return status == 0xF1 || (status >= 0xF4 && status <= 0xF6) || status == 0xF9 || status == 0xFD;
}

bool midiTrackIsWellFormed(const unsigned char *data, uint32_t size)
{
    uint32_t at = 0;
    unsigned char runningStatus = 0;
    for (;;) {
        uint32_t delta;
        const VarLen deltaRead = readVarLen(data, size, at, delta);
        if (deltaRead == VarLen::TooLong)
            return false;
        if (deltaRead == VarLen::Cut || at >= size)
            return true; // the track ends without an end-of-track event
        unsigned char status = data[at];
        if (status < 0x80) {
            if (runningStatus == 0)
                return false;
            // `at` stays on this byte, which is the first data byte: in 90 3C 40 00 3E 40 the 3E
            // runs on 90.
            status = runningStatus;
        } else {
            ++at;
        }
        if (status < 0xF0) {
            if (!dataBytesFit(data, size, at, channelDataCount(status)))
                return false;
            // Only channel events set this, and system and meta events leave it alone, so a data
            // byte after a meta event still runs on the last channel status.
            runningStatus = status;
            continue;
        }
        if (status != 0xF0 && status != 0xF7 && status != 0xFF) {
            if (!dataBytesFit(data, size, at, midiSystemDataCount(status)))
                return false;
            continue;
        }
        unsigned char type = 0;
        if (status == 0xFF) {
            if (at >= size)
                return false;
            type = data[at++];
        }
        uint32_t length;
        // Compared with the room left, since at + length could wrap around in 32 bits.
        if (readVarLen(data, size, at, length) != VarLen::Ok || length > size - at)
            return false;
        at += length;
        // Bytes after this event are not looked at.
        if (status == 0xFF && type == 0x2F)
            return length == 0;
    }
}
