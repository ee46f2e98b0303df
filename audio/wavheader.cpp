/*
 * Writes the header that precedes the samples of a WAV file, field by field at fixed offsets.
 */
#include "wavheader.h"

#include "littleendian.h"

#include <cstring>

bool writeWavHeader(quint8 *buffer, WavFormat format, quint32 dataLength)
{
    if (dataLength > kMaxWavDataLength)
        return false;
    // The default format gives 16 * 1 / 8 = 2 bytes per frame, and the byte rate below becomes
    // 48000 * 16 * 1 / 8 = 96000.
    const quint32 blockAlign = quint32(format.bitsPerSample) * format.channels / 8;
    std::memcpy(buffer, "RIFF", 4);
    writeLe32(buffer + 4, dataLength + 36);
    std::memcpy(buffer + 8, "WAVEfmt ", 8);
    writeLe32(buffer + 16, 16);
    writeLe16(buffer + 20, format.audioFormat);
    writeLe16(buffer + 22, format.channels);
    writeLe32(buffer + 24, format.sampleRate);
    writeLe32(buffer + 28, format.sampleRate * format.bitsPerSample * format.channels / 8);
    writeLe16(buffer + 32, quint16(blockAlign));
    writeLe16(buffer + 34, format.bitsPerSample);
    std::memcpy(buffer + 36, "data", 4);
    writeLe32(buffer + 40, dataLength);
    return true;
}
