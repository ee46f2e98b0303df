#ifndef KITWRIGHT_TESTS_SMFBUILDER_H
#define KITWRIGHT_TESTS_SMFBUILDER_H

// Builds small Standard MIDI Files for the tests, byte by byte, and records what a reader hands
// over. Kept apart from the production code so that one mistake cannot hide in both.

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <initializer_list>

struct MidiReader;

namespace smf {

QByteArray bytes(std::initializer_list<int> values);
QByteArray varLen(quint32 value);
QByteArray be16(quint16 value);
QByteArray be32(quint32 value);
// A delta-time followed by the event's bytes.
QByteArray event(quint32 delta, std::initializer_list<int> values);
QByteArray endOfTrack(quint32 delta = 0);
QByteArray header(quint16 format, quint16 tracks, quint16 division, quint32 length = 6);
QByteArray track(const QByteArray &events);
QByteArray file(quint16 format, quint16 division, const QVector<QByteArray> &trackEvents);

struct Event {
    quint64 time;
    QByteArray bytes;
    bool operator==(const Event &other) const { return time == other.time && bytes == other.bytes; }
};
QString describe(const QVector<Event> &events);

// Collects the hand-overs of a reader: marker 1 opens an event at the reader's current tick.
struct Recorder {
    const MidiReader *reader = nullptr;
    QVector<Event> events;
};
int recordEvent(const unsigned char *bytes, int count, void *context, int marker);

// Opens bytes with openMidiBuffer and plays the whole song; code gets the open result.
QVector<Event> playBuffer(const QByteArray &data, int *code);
QVector<Event> playFile(const QString &path, int *code);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &data);

} // namespace smf

Q_DECLARE_METATYPE(QVector<smf::Event>)

#endif
