#ifndef KITWRIGHT_MIDICHECK_H
#define KITWRIGHT_MIDICHECK_H

// The syntax check of one track chunk, made when a file is parsed so that stepping never meets
// an event that runs past its track or that it could only copy into an invalid file.

#include <cstdint>

// True when every event of the track's bytes, up to its end-of-track event or the end of the
// chunk, is well formed:
// - delta-times and lengths take at most 4 bytes;
// - a data byte where a status is expected follows a channel event of the same track (running
//   status);
// - channel events and the system messages F1 and F3 (one data byte) and F2 (two) have all
//   their data bytes inside the chunk, each below 0x80; F4 to F6 and F8 to FE have none;
// - F0 and F7 packets and meta events carry a length and that many bytes inside the chunk;
// - an end-of-track event has the length 0.
// A chunk may end after any complete event (the track then ends there without an end-of-track
// event) or inside a trailing delta-time.
bool midiTrackIsWellFormed(const unsigned char *data, uint32_t size);

// The data bytes of a system status other than F0, F7 and FF: 1 for F1 and F3, 2 for F2, else 0.
int midiSystemDataCount(unsigned char status);

// True for the system statuses that a file cannot carry: F1 (a time code quarter frame), F6 (a
// tune request), which only mean something on a live connection, and the undefined F4, F5, F9
// and FD. A reader drops them with their data bytes and reads on; the other real-time bytes (F8,
// FA to FC, FE) and the song position and song select messages (F2, F3) are kept.
bool midiSystemByteIsDropped(unsigned char status);

#endif
