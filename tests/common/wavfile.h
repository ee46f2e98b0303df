#ifndef KITWRIGHT_WAVFILE_H
#define KITWRIGHT_WAVFILE_H

// Input sounds of the tests: 16-bit PCM WAV files written byte by byte here, not by ours.

#include "contentfixture.h"

#include <QByteArray>

// A 16-bit PCM WAV file of the given samples.
inline QByteArray plainWav(const QByteArray &samples, quint32 rate, quint16 channels)
{
    QByteArray b("RIFF");
    fixture::u32(b, quint32(36 + samples.size()));
    b.append("WAVEfmt ");
    fixture::u32(b, 16);
    fixture::u16(b, 1);
    fixture::u16(b, channels);
    fixture::u32(b, rate);
    fixture::u32(b, rate * channels * 2);
    fixture::u16(b, quint32(channels * 2));
    fixture::u16(b, 16);
    b.append("data");
    fixture::u32(b, quint32(samples.size()));
    return b + samples;
}

#endif
