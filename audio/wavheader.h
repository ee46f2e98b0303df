#ifndef KITWRIGHT_WAVHEADER_H
#define KITWRIGHT_WAVHEADER_H

// The 44-byte header of a PCM WAV file, little-endian:
//   0 "RIFF"   4 data length + 36   8 "WAVEfmt "   16 fmt size 16   20 audio format
//   22 channels   24 sample rate   28 byte rate   32 block align   34 bits per sample
//   36 "data"   40 data length

#include <QtGlobal>

constexpr int kWavHeaderSize = 44;

// The format part of a WAV header.
struct WavFormat {
    quint16 audioFormat = 1; // PCM
    quint32 sampleRate = 48000;
    quint16 channels = 1;
    quint8 bitsPerSample = 16;
};

// The device's own sound form: mono, 48 kHz, 16-bit PCM.
constexpr WavFormat kDeviceWavFormat{};

// The most sample bytes a WAV file can describe: the RIFF size field holds them plus 36 in 32
// bits.
constexpr quint32 kMaxWavDataLength = 0xFFFFFFFFu - 36;

// Fills the 44 bytes of `buffer` with the header for `dataLength` bytes of samples; false (and
// nothing written) when dataLength is above kMaxWavDataLength.
bool writeWavHeader(quint8 *buffer, WavFormat format, quint32 dataLength);

#endif
