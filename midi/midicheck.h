#ifndef KITWRIGHT_MIDICHECK_H
#define KITWRIGHT_MIDICHECK_H

// The syntax check of one track chunk, made when a file is parsed so that stepping never meets
// an event it would have to drop or could only copy into an invalid file.

#include <cstdint>

// True when every event of the track's bytes, up to its end-of-track event or the end of the
// chunk, is well formed:
// - delta-times and lengths take at most 4 bytes;
// - a data byte where a status is expected follows a channel event of the same track (running
//   status);
// - channel events and the system common messages F2 (two data bytes) and F3 (one) have all
//   their data bytes inside the chunk, each below 0x80; F1 and F4 to F6 never stand in a file;
// - F0 and F7 packets and meta events carry a length and that many bytes inside the chunk;
// - an end-of-track event has the length 0.
// A chunk may end after any complete event (the track then ends there without an end-of-track
// event) or inside a trailing delta-time.
bool midiTrackIsWellFormed(const unsigned char *data, uint32_t size);

#endif
