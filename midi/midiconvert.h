#ifndef KITWRIGHT_MIDICONVERT_H
#define KITWRIGHT_MIDICONVERT_H

// Rewrites a Standard MIDI File (format 0 or 1) as a format 0 file with one track: the events of
// all tracks merged in time order (same tick: track order, then file order), running-status
// compression, the input's division kept, and 00 FF 2F 00 appended after the last event.
// Text-like meta events (types 1 to 9) are dropped and their time carried by the next event;
// where that leaves a gap longer than a delta-time can hold (0x0FFFFFFF ticks), empty text
// events (FF 01 00) split it.
//
// Result codes: 0 converted, 10 the input cannot be opened, 11 the input is not an acceptable
// Standard MIDI File, 20 the output cannot be created or written (no output file is left).

#include "midireader.h"

#include <cstdint>
#include <cstdio>

constexpr uint8_t kMidiConverted = 0;
constexpr uint8_t kMidiCannotWrite = 20;

// The sink's context during a conversion.
struct MidiWriteContext {
    FILE *output;
    uint64_t ticks;     // ticks since the last written event
    uint8_t lastStatus; // last written status byte, 0xF0 at the start of a conversion
    bool writeFailed;
    // Bytes gathered for the next write: events are a few bytes each, and one fwrite per event
    // costs more than the conversion itself.
    size_t pending = 0;
    unsigned char buffer[65536];
};

// Writes out the gathered bytes; false (and writeFailed set) when the write falls short.
bool flushMidiWrite(MidiWriteContext *context);

// The event sink of the conversion: writes the delta-time and the event's bytes, leaving out a
// channel status byte equal to the last written one. Returns 1.
int writeMidiEvent(const unsigned char *bytes, int count, void *context, int marker);

// Writes value as a variable-length quantity into buffer (room for 5 bytes); returns the count.
int writeVarLen(unsigned char *buffer, uint32_t value);

// How the conversion moves through the song. Both give the same bytes; OneTick is the plain
// tick-by-tick walk, kept to check the other against it.
enum class MidiStepping { ToNextEvent, OneTick };

// Converts the file at input into a new single-track file at output. After a failure the output
// is removed only when this call created it: a file or device that was there is left alone.
// The reader's lines about the input's text events go to textOutput (null: nowhere).
uint8_t convertMidiToSingleTrack(const char *input, const char *output,
                                 MidiStepping stepping = MidiStepping::ToNextEvent,
                                 FILE *textOutput = stdout);

// Writes the song of an opened reader into output from its current position (the conversion
// without the files): 0, or 20 when a write failed. Closes neither.
uint8_t writeSingleTrackMidi(MidiReader *reader, FILE *output,
                             MidiStepping stepping = MidiStepping::ToNextEvent);

#endif
