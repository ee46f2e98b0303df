#ifndef KITWRIGHT_MIDIREADER_H
#define KITWRIGHT_MIDIREADER_H

// Standard MIDI File reader (format 0 and 1, at most 32 tracks). The whole file is held in
// memory and the tracks are played forward in ticks: every `step` hands the events that fall
// due to an event sink, in track order and within a track in file order.
//
// A plain record with its table of operations at its head: value-initialise a MidiReader,
// call initMidiReader, then call the operations through `ops`, passing the reader itself.
// Reads never leave the buffer: a track whose bytes run out (end of its chunk) before an
// end-of-track event counts as ended there. Chunks of types other than "MTrk" are passed over.

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int kMidiMaxTracks = 32;

// Result codes of open and parse.
constexpr int kMidiOk = 0;
constexpr int kMidiCannotOpen = 10;
constexpr int kMidiBadFile = 11;

// Called once per event with marker 1 and the status byte (for channel events the whole event),
// then once per further byte of the same event with marker 0 and a count of 1.
typedef int (*MidiEventSink)(const unsigned char *bytes, int count, void *context, int marker);

struct MidiReader;

struct MidiReaderOps {
    int (*open)(const char *path, MidiReader *reader);
    int (*parse)(MidiReader *reader);
    int (*close)(MidiReader *reader);
    int (*step)(MidiReader *reader, int ticks, MidiEventSink sink, void *context, int value);
    void (*muteTrack)(MidiReader *reader, int track);
    int (*isFinished)(MidiReader *reader);
    void (*soloTrack)(MidiReader *reader, int track);
    void (*pause)(MidiReader *reader);
    void (*resume)(MidiReader *reader);
    int (*lengthInTicks)(MidiReader *reader);
    int64_t (*lengthInMicroseconds)(MidiReader *reader);
    int (*rewind)(MidiReader *reader);
};

constexpr uint32_t kMidiPaused = 0x1; // bit of MidiReader::control
constexpr uint8_t kMidiNoPendingByte = 0xFF;

struct MidiReader {
    MidiReaderOps ops;

    // Notification callbacks, empty unless a caller sets them.
    void (*beatCallback)(int);
    void (*timeSignatureCallback)(int numerator, int denominatorExponent, int notated32nds);
    void (*spareCallback)(int);
    void (*tempoCallback)(int tempo);

    FILE *file;
    uint32_t fileSize;
    unsigned char *data;

    uint32_t readPosition[kMidiMaxTracks];
    uint32_t chunkLength[kMidiMaxTracks];
    uint16_t trackCount;

    uint32_t tempo; // microseconds per quarter note
    float tempoScale;
    float speed;
    uint32_t division; // the raw 16-bit header value

    int32_t timeToNextEvent[kMidiMaxTracks];
    // Last channel status of each track (0x80-0xEF), 0 for none. Meta and system events leave it
    // alone, so that a data byte right after one of them continues the channel running status.
    uint8_t runningStatus[kMidiMaxTracks];
    uint8_t ended[kMidiMaxTracks];

    uint32_t numerator;
    uint32_t denominator; // a value, not an exponent
    uint32_t clocksPerClick;
    uint32_t notated32ndsPerQuarter;

    uint32_t totalTicks;
    uint8_t eventFlag;
    int32_t keySharpsFlats;
    int32_t keyMinor;
    uint8_t muted[kMidiMaxTracks];
    int32_t stepValue;
    uint32_t control;
    uint8_t running;
    uint32_t beat;
    uint32_t bar;
    uint32_t beatTicks;
    uint8_t pendingByte[kMidiMaxTracks];

    // End of each track's bytes in the buffer: its chunk end, never past the file.
    uint32_t trackEnd[kMidiMaxTracks];
    // Where the diagnostic lines of text events go; initMidiReader sets standard output,
    // null means nowhere.
    FILE *textOutput;
};

// Fills the operation table (and the text output) of a value-initialised reader.
MidiReader *initMidiReader(MidiReader *reader);

// Like ops.open, but takes the file's bytes from memory (they are copied).
int openMidiBuffer(const unsigned char *bytes, size_t size, MidiReader *reader);

// Between steps: the ticks to the next tick at which a track that has not ended has an event, at
// least 1; 1 when every track has ended (one more step notices the end). Without a beat callback,
// stepping by this amount hands over exactly what as many one-tick steps would.
int midiTicksToNextEvent(const MidiReader *reader);

#endif
