// Writes the crafted part of the seed corpus of fuzz-midi: small files, built with the tests'
// own helper, that reach what random bytes seldom do (gaps that need splitting, ticks past 32
// bits, more than 32 tracks, packets by their length, system common messages that are dropped,
// chunks after the declared tracks).
#include "smfbuilder.h"

#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    // A wrong argument count returns 2, while a failed directory or file returns 1, so a calling
    // script can tell them apart.
    if (argc != 2) {
        std::fputs("Usage: midi-seeds DIRECTORY\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir))
        return 1;
    const QByteArray note = smf::event(0, {0x90, 0x3C, 0x40});

    QList<QPair<QString, QByteArray>> seeds;
    // 0x0FFFFFFF (268435455) is the largest delta a four-byte variable-length quantity holds. The
    // two gaps add up to 536870910, which still fits in 32 bits.
    seeds.append({"crafted-gap.mid",
                  smf::file(0, 96,
                            {smf::event(0x0FFFFFFF, {0xFF, 0x01, 0x01, 'a'}) +
                             smf::event(0x0FFFFFFF, {0x90, 0x3C, 0x40}) + smf::endOfTrack()})});
    QByteArray texts;
    // Sixteen maximal gaps reach 4294967280, just below 2^32. The seventeenth takes the following
    // note to tick 4563402735, which a 32-bit counter would wrap to 268435439.
    for (int i = 0; i < 17; ++i)
        texts += smf::event(0x0FFFFFFF, {0xFF, 0x06, 0x01, 'm'});
    seeds.append({"crafted-past-32-bits.mid",
                  smf::file(1, 96, {texts + note + smf::endOfTrack(1), note + smf::endOfTrack()})});
    QVector<QByteArray> forty;
    // The mask wraps the channel, so track 16 is back on channel 0. The pair 0x3C, 0x00 has no
    // status byte and follows a tempo event (0x07A120, 500000 microseconds per quarter).
    for (int t = 0; t < 40; ++t)
        forty << smf::event(quint32(t), {0x90 | (t & 0x0F), t, 0x40}) +
                     smf::event(3, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                     smf::event(0, {0x3C, 0x00}) + smf::endOfTrack(100);
    seeds.append({"crafted-40-tracks.mid", smf::file(1, 96, forty)});
    seeds.append({"crafted-none-declared.mid",
                  smf::header(1, 0, 480) + smf::track(note + smf::endOfTrack(5)) +
                      smf::track(smf::event(2, {0xC1, 0x05}) + smf::endOfTrack(1))});
    // Division 0xE728 is SMPTE time: 0xE7 is -25, for 25 frames a second, and 0x28 is 40 ticks a
    // frame. The length 0x81, 0x00 decodes to 128 and must match the run of 'x'.
    seeds.append({"crafted-packets.mid",
                  smf::file(0, 0xE728,
                            {smf::event(0, {0xF0, 0x02, 0x41, 0x10}) +
                             smf::event(1, {0xF7, 0x01, 0xF7}) + smf::event(0, {0xF2, 0x10, 0x20}) +
                             smf::event(0, {0xF3, 0x05}) + smf::event(0, {0xF8}) + note +
                             smf::event(0, {0x3E, 0x40}) + smf::event(0, {0xFF, 0x7F, 0x81, 0x00}) +
                             QByteArray(128, 'x') + smf::endOfTrack()})});

    // The bare data pairs after system common messages test what becomes of the note-on's running
    // status.
    seeds.append({"crafted-system-common.mid",
                  smf::file(0, 96,
                            {note + smf::event(0, {0xF1, 0x10}) + smf::event(1, {0xF4}) +
                             smf::event(0, {0x3E, 0x40}) + smf::event(0, {0xF5}) +
                             smf::event(2, {0xF6}) + smf::event(0, {0xF2, 0x10, 0x20}) +
                             smf::event(0, {0x40, 0x40}) + smf::endOfTrack()})});
    // The last chunk claims 100 bytes but ends after one note.
    seeds.append({"crafted-extra-chunks.mid",
                  smf::header(0, 1, 96) + smf::track(note + smf::endOfTrack(5)) +
                      QByteArray("Junk") + smf::be32(2) + smf::bytes({0x00, 0x00}) +
                      smf::track(smf::event(2, {0xC1, 0x05}) + smf::endOfTrack(1)) +
                      QByteArray("MTrk") + smf::be32(100) + note});

    for (const auto &seed : seeds) {
        if (!smf::writeFile(dir + QLatin1Char('/') + seed.first, seed.second))
            return 1;
    }
    return 0;
}
