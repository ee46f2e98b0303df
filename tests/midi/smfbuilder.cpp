/*
 * Encodes Standard MIDI Files from plain byte values and records the events that a MidiReader
 * plays back. The encoders nest: file() joins header() and track(), and event() puts a varLen()
 * delta-time before its bytes. playBuffer() and playFile() differ in how they open the song;
 * play() then steps the reader to its end while recordEvent() gathers the hand-overs in a
 * Recorder.
 */
#include "smfbuilder.h"

#include "midireader.h"

#include <QFile>
#include <QStringList>

namespace smf {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Seven bits go into each byte, lowest group last, and the top bit marks the bytes before the
// last: 480 gives 0x60, then 480 >> 7 = 3 puts 0x83 in front.
QByteArray varLen(quint32 value)
{
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char(0x80 | (value & 0x7F)));
    return out;
}

QByteArray be16(quint16 value)
{
    return bytes({value >> 8, value & 0xFF});
}

QByteArray be32(quint32 value)
{
    return bytes(
        {int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)});
}

QByteArray event(quint32 delta, std::initializer_list<int> values)
{
    return varLen(delta) + bytes(values);
}

QByteArray endOfTrack(quint32 delta)
{
    return event(delta, {0xFF, 0x2F, 0x00});
}

QByteArray header(quint16 format, quint16 tracks, quint16 division, quint32 length)
{
    return QByteArray("MThd") + be32(length) + be16(format) + be16(tracks) + be16(division);
}

// Adds no end-of-track event, so a caller can build a track that runs out of bytes.
QByteArray track(const QByteArray &events)
{
    return QByteArray("MTrk") + be32(quint32(events.size())) + events;
}

QByteArray file(quint16 format, quint16 division, const QVector<QByteArray> &trackEvents)
{
    QByteArray out = header(format, quint16(trackEvents.size()), division);
    for (const QByteArray &events : trackEvents)
        out += track(events);
    return out;
}

QString describe(const QVector<Event> &events)
{
    QStringList lines;
    for (const Event &e : events)
        lines << QStringLiteral("%1: %2").arg(e.time).arg(QString::fromLatin1(e.bytes.toHex(' ')));
    return lines.join(QLatin1Char('\n'));
}

int recordEvent(const unsigned char *data, int count, void *context, int marker)
{
    auto *recorder = static_cast<Recorder *>(context);
    const QByteArray chunk(reinterpret_cast<const char *>(data), count);
    // Hand-overs with another marker continue the last event, so an event that arrives in pieces
    // is compared as one.
    if (marker == 1 || recorder->events.isEmpty())
        recorder->events.append({recorder->reader->totalTicks, chunk});
    else
        recorder->events.last().bytes += chunk;
    return 1;
}

static QVector<Event> play(MidiReader &reader)
{
    Recorder recorder;
    recorder.reader = &reader;
    reader.ops.resume(&reader);
    // A step of 0 hands over the events at tick 0 before the distance to the next one is asked
    // for.
    reader.ops.step(&reader, 0, recordEvent, &recorder, 0);
    while (!reader.ops.isFinished(&reader))
        reader.ops.step(&reader, midiTicksToNextEvent(&reader), recordEvent, &recorder, 0);
    reader.ops.close(&reader);
    return recorder.events;
}

QVector<Event> playBuffer(const QByteArray &data, int *code)
{
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    *code = openMidiBuffer(reinterpret_cast<const unsigned char *>(data.constData()),
                           size_t(data.size()), &reader);
    if (*code != kMidiOk)
        return {};
    return play(reader);
}

QVector<Event> playFile(const QString &path, int *code)
{
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    *code = reader.ops.open(QFile::encodeName(path).constData(), &reader);
    if (*code != kMidiOk)
        return {};
    return play(reader);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // The flush makes a write error that was still hidden in the buffer show in the result.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

} // namespace smf
