#ifndef KITWRIGHT_MIDIREADER_H
#define KITWRIGHT_MIDIREADER_H

// Standard MIDI File reader (format 0 and 1). The whole file is held in memory and the tracks
// are played forward in ticks: every `step` hands the events that fall due to an event sink, in
// track order and within a track in file order.
//
// A plain record with its table of operations at its head: value-initialise a MidiReader,
// call initMidiReader, then call the operations through `ops`, passing the reader itself.
// The first "MTrk" chunks, as many as the header declares, are the tracks; chunks of other types
// are passed over, and chunks after the declared tracks are not read. Opening checks every event
// of every track (midicheck.h) and refuses a file with one that is malformed, so that stepping
// never meets an event it cannot read whole; the system messages that a file cannot carry are
// read and dropped. A track whose chunk ends after a complete event, without an end-of-track
// event, counts as ended there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// No real MIDI file comes near this size; a larger file is refused before it is read.
constexpr uint32_t kMidiMaxFileSize = 64u * 1024u * 1024u;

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

// A track that has not ended, with the time of its next event.
struct MidiDueTrack {
    uint64_t time;
    uint32_t track;
};

// The playing state of one track.
struct MidiTrack {
    uint32_t readPosition; // offset into the buffer
    uint32_t chunkLength;  // from the track header
    uint32_t end;          // end of the track's bytes in the buffer: its chunk end
    uint64_t nextTime;     // when its next event is due, on MidiReader::trackClock
    // Last channel status of the track (0x80-0xEF), 0 for none. Meta and system events leave it
    // alone, so that a data byte right after one of them continues the channel running status.
    uint8_t runningStatus;
    uint8_t ended;
    uint8_t muted;
    uint8_t pendingByte; // a data byte read where a status byte was expected
};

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

    std::vector<MidiTrack> tracks;
    uint32_t trackCount;         // the tracks read: as many as the header declares
    uint16_t declaredTrackCount; // what the header says
    uint32_t extraTrackChunks;   // "MTrk" chunks after the declared tracks, not read
    uint32_t endedTrackCount;
    // The ticks that reached the tracks (a step held by the beat callback does not); a track's
    // time to its next event is its nextTime minus this.
    uint64_t trackClock;
    // The tracks that have not ended, ordered by next time and index, so that a step visits
    // only the tracks that have an event due: those still before their first event in
    // firstTracks from firstTrackNext on, sorted, and the others in liveTracks, a heap; the
    // earliest next time of an ended track.
    std::vector<MidiDueTrack> firstTracks;
    size_t firstTrackNext = 0;
    std::vector<MidiDueTrack> liveTracks;
    uint64_t earliestEndedTime;
    std::vector<uint32_t> dueTracks; // room for the tracks due in one step

    uint32_t tempo; // microseconds per quarter note
    float tempoScale;
    float speed;
    uint32_t division; // the raw 16-bit header value

    uint32_t numerator;
    uint32_t denominator; // a value, not an exponent
    uint32_t clocksPerClick;
    uint32_t notated32ndsPerQuarter;

    uint64_t totalTicks;
    uint8_t eventFlag;
    int32_t keySharpsFlats;
    int32_t keyMinor;
    int32_t stepValue;
    uint32_t control;
    uint8_t running;
    uint32_t beat;
    uint32_t bar;
    uint32_t beatTicks;
    // Where the diagnostic lines of text events go (control characters escaped);
    // initMidiReader sets standard output, null means nowhere.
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
