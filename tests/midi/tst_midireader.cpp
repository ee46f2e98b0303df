/*
 * Builds small MIDI files in memory and checks what the reader makes of them: return codes, events
 * handed over with their ticks, and state left behind. Tests that need just the event list go
 * through play(), while those that watch the reader between steps hold it in an OpenReader. Such a
 * test opens, which leaves the reader paused, then resumes it, steps by 0 to get what is due at
 * tick 0, and steps on from there. Reader callbacks write to one shared log, which a test has to
 * reset before it relies on it.
 */
#include "tst_midireader.h"

#include "midireader.h"
#include "smfbuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using smf::Event;
using Events = QVector<Event>;

namespace {

// A reader that owns nothing outside the test: opened from memory, quiet, closed at the end.
struct OpenReader {
    MidiReader reader{};
    int code = -1;
    // Some tests pass a temporary byte array that is gone once construction ends and step the
    // reader afterwards, so they depend on the open not needing these bytes any longer.
    explicit OpenReader(const QByteArray &data)
    {
        initMidiReader(&reader);
        // Set between the two calls, so no text can be printed from the open onwards. A test that
        // wants the text assigns a stream after construction.
        reader.textOutput = nullptr;
        code = openMidiBuffer(reinterpret_cast<const unsigned char *>(data.constData()),
                              size_t(data.size()), &reader);
    }
    // Runs for refused files as well, so close has to cope with a reader whose open failed. Do not
    // copy an OpenReader: both copies would close the same state.
    ~OpenReader() { reader.ops.close(&reader); }
    // The arrow reaches the MidiReader and the dot reaches the wrapper: reader->data is the
    // reader's field, reader.code the result of the open.
    MidiReader *operator->() { return &reader; }
    MidiReader *get() { return &reader; }
};

// Plays a whole file through a reader of its own, so state that a test has set on an OpenReader
// has no effect here.
Events play(const QByteArray &data)
{
    int code = -1;
    const Events events = smf::playBuffer(data, &code);
    // A plain warning, because QCOMPARE returns without a value and cannot be used in a function
    // that returns the events. The code then stands in the log beside the mismatch the caller
    // reports.
    if (code != kMidiOk)
        qWarning("open returned %d", code);
    return events;
}

// Wraps the bytes in a format 0 file with one track and 96 ticks to the quarter note, which the
// tick arithmetic of its callers builds on. The caller supplies the end-of-track event too; the
// tests of tracks that run out leave it off on purpose.
QByteArray oneTrack(const QByteArray &events)
{
    return smf::file(0, 96, {events});
}

// The end-of-track event as it is handed over, without the delta-time that smf::endOfTrack()
// writes in front of it.
const QByteArray kEnd = smf::bytes({0xFF, 0x2F, 0x00});

// What the reader's callbacks received; they take no context, so it lives here.
struct CallbackLog {
    QVector<int> tempos;
    QVector<QVector<int>> signatures;
    QVector<int> beats;
    // When set, logBeat pauses this reader from inside its step. It is not owned, so it must be
    // cleared or the log reset before another test's beats arrive, or logBeat would use a reader
    // that is gone.
    MidiReader *pauseOnBeat = nullptr;
};
// Outlives the single test: assign a fresh CallbackLog before stepping, or entries from an earlier
// test are compared as well.
CallbackLog callbackLog;

void logTempo(int tempo)
{
    callbackLog.tempos << tempo;
}

// The denominator arrives as a power of two, so 3 stands for 2^3 = 8. The clocks-per-click byte of
// the event is not among the arguments.
void logTimeSignature(int numerator, int denominatorExponent, int notated32nds)
{
    callbackLog.signatures << QVector<int>{numerator, denominatorExponent, notated32nds};
}

void logBeat(int value)
{
    // Logged before the pause, so the beat that holds up a step is still counted.
    callbackLog.beats << value;
    if (callbackLog.pauseOnBeat)
        callbackLog.pauseOnBeat->ops.pause(callbackLog.pauseOnBeat);
}

} // namespace

void MidiReaderTest::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray track = smf::track(smf::endOfTrack());
    // The added byte makes the header really 7 bytes long. The track chunk then starts where that
    // length says, and the length is the only thing left to refuse.
    QTest::newRow("header length 7") << smf::header(0, 1, 96, 7) + QByteArray(1, 0) + track;
    QTest::newRow("format 2") << smf::header(2, 1, 96) + track;
    QTest::newRow("no MThd") << QByteArray("MTrk") + track;
    // A complete header chunk takes 14 bytes: 4 of type, 4 of length and 6 of data. Ten bytes stop
    // after the format field.
    QTest::newRow("header cut short") << smf::header(0, 1, 96).left(10);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("track header missing") << smf::header(0, 1, 96) + QByteArray("MTrk");
    // The MTrx chunk is well formed, as smf::endOfTrack() is 4 bytes long. It is passed over like
    // other unknown chunks, which leaves the declared track missing.
    QTest::newRow("only a chunk of another type where the track should be")
        << smf::header(0, 1, 96) + QByteArray("MTrx") + smf::be32(4) + smf::endOfTrack();
    // The length of 100 swallows the genuine track behind it, so the declared track is never
    // found. The same kind of overlong chunk is accepted once all declared tracks have been read,
    // as otherChunksArePassedOver shows.
    QTest::newRow("chunk of another type longer than the file")
        << smf::header(0, 1, 96) + QByteArray("Junk") + smf::be32(100) + track;
    QTest::newRow("fewer tracks than declared") << smf::header(1, 2, 96) + track;
    QTest::newRow("last chunk longer than the file")
        << smf::header(0, 1, 96) + QByteArray("MTrk") + smf::be32(0x0100000A) + smf::endOfTrack();
    // The length is close to the 32-bit limit to catch a wrapping bounds check. The chunk's data
    // starts at byte 14 + 8 = 22, and 22 + 0xFFFFFFF0 cut to 32 bits is 6, which would seem to lie
    // inside the file.
    QTest::newRow("first chunk longer than the file")
        << smf::header(1, 2, 96) + QByteArray("MTrk") + smf::be32(0xFFFFFFF0) + smf::endOfTrack();
}

void MidiReaderTest::refusedFiles()
{
    QFETCH(QByteArray, data);
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiBadFile);
    // A refused open must leave no buffer behind, not just return the error code.
    QVERIFY(!reader->data);
}

void MidiReaderTest::otherChunksArePassedOver()
{
    // Chunks of other types before, between and after the tracks; the first one's bytes look
    // like a track so that reading them would show, and the last one is cut by the end of the
    // file.
    const QByteArray first = smf::event(0, {0x90, 0x3C, 0x40}) + smf::endOfTrack(10);
    const QByteArray second = smf::event(5, {0x91, 0x3E, 0x40}) + smf::endOfTrack(1);
    // A further MThd chunk counts as another type once the real header has been read. Its 3 bytes
    // look like a note, so playing them would add an event.
    const QByteArray data = smf::header(1, 2, 96) + QByteArray("Junk") + smf::be32(4) +
                            smf::bytes({0x00, 0xC0, 0x05, 0x00}) + smf::track(first) +
                            QByteArray("XFIH") + smf::be32(0) + smf::track(second) +
                            QByteArray("MThd") + smf::be32(3) + smf::bytes({0x90, 0x3C, 0x40}) +
                            QByteArray("Junk") + smf::be32(100) + smf::bytes({0x01, 0x02});
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiOk);
    QCOMPARE(reader->trackCount, 2u);
    QCOMPARE(reader->tracks[0].chunkLength, quint32(first.size()));
    QCOMPARE(reader->tracks[1].chunkLength, quint32(second.size()));
    // The second track ends at tick 5 + 1 = 6 and the first at tick 10, so the only end handed
    // over is the one at 10.
    const Events expected{
        {0, smf::bytes({0x90, 0x3C, 0x40})}, {5, smf::bytes({0x91, 0x3E, 0x40})}, {10, kEnd}};
    const Events got = play(data);
    QVERIFY2(got == expected, qPrintable(smf::describe(got)));
}

void MidiReaderTest::zeroTracksFinishAtOnce()
{
    OpenReader reader(smf::header(0, 0, 96));
    QCOMPARE(reader.code, kMidiOk);
    QCOMPARE(reader->trackCount, 0u);
    QVERIFY(reader->control & kMidiPaused);
    reader->ops.resume(reader.get());
    // With no track to play, a step of -1 still returns 1. After it the reader is finished and no
    // ticks remain.
    QCOMPARE(reader->ops.step(reader.get(), -1, nullptr, nullptr, 0), 1);
    QVERIFY(reader->ops.isFinished(reader.get()));
    QCOMPARE(reader->ops.lengthInTicks(reader.get()), 0);
}

void MidiReaderTest::declaredTracksAreRead_data()
{
    // A file of `declared` in its header, then `chunks` track chunks, each with one note on a key
    // of its own, and what follows them.
    QTest::addColumn<int>("declared");
    QTest::addColumn<int>("chunks");
    QTest::addColumn<QByteArray>("after");
    // Track chunks found beyond the declared number. They are counted but not played.
    QTest::addColumn<int>("extra");
    QTest::newRow("40 declared, 40 chunks") << 40 << 40 << QByteArray() << 0;
    QTest::newRow("0 declared, 3 chunks") << 0 << 3 << QByteArray() << 3;
    QTest::newRow("1 declared, 2 chunks") << 1 << 2 << QByteArray() << 1;
    // The last track chunk claims 10 bytes and holds 4. A chunk cut like this is refused when it
    // is a declared track, but as an extra one it still counts and the file opens.
    QTest::newRow("1 declared, then another chunk and a cut track chunk")
        << 1 << 1
        << QByteArray("Junk") + smf::be32(1) + smf::bytes({0x00}) + QByteArray("MTrk") +
               smf::be32(10) + smf::endOfTrack()
        << 1;
    // Three bytes cannot make a chunk header, so they add nothing to the extra count and do not
    // spoil the file.
    QTest::newRow("2 declared, then half a chunk header") << 2 << 2 << QByteArray("MTr") << 0;
}

void MidiReaderTest::declaredTracksAreRead()
{
    QFETCH(int, declared);
    QFETCH(int, chunks);
    QFETCH(QByteArray, after);
    QFETCH(int, extra);
    QByteArray data = smf::header(1, quint16(declared), 96);
    // Track t plays key t at tick t and ends at t + 100, so a missing or swapped track shows in
    // the list. The track number doubles as a data byte, which limits a row to 128 chunks.
    for (int t = 0; t < chunks; ++t)
        data += smf::track(smf::event(quint32(t), {0x90, t, 0x40}) + smf::endOfTrack(100));
    data += after;
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiOk);
    QCOMPARE(int(reader->declaredTrackCount), declared);
    QCOMPARE(int(reader->trackCount), declared);
    QCOMPARE(int(reader->extraTrackChunks), extra);

    Events expected;
    for (int t = 0; t < declared; ++t)
        expected << Event{quint64(t), smf::bytes({0x90, t, 0x40})};
    // The last declared track ends latest, at tick 139 for 40 tracks. Playing an extra chunk would
    // move the end: with 1 declared and 2 chunks it is due at 100, and the second chunk would make
    // it 101. With none declared there is no end at all.
    if (declared > 0)
        expected << Event{quint64(declared - 1 + 100), kEnd};
    const Events got = play(data);
    QVERIFY2(got == expected, qPrintable(smf::describe(got)));
}

void MidiReaderTest::eventWaitsForItsDeltaTime()
{
    OpenReader reader(oneTrack(smf::event(96, {0x90, 0x3C, 0x40}) + smf::endOfTrack()));
    QCOMPARE(reader.code, kMidiOk);
    smf::Recorder recorder;
    recorder.reader = reader.get();
    reader->ops.resume(reader.get());
    // A step of 0 hands over what is due at the current tick without moving time. Here nothing is,
    // as the note waits for tick 96.
    reader->ops.step(reader.get(), 0, smf::recordEvent, &recorder, 0);
    // 95 single ticks, one short of the delta-time, so an event that comes a tick early is caught.
    for (int tick = 1; tick < 96; ++tick)
        reader->ops.step(reader.get(), 1, smf::recordEvent, &recorder, 0);
    QVERIFY(recorder.events.isEmpty());
    QVERIFY(!reader->eventFlag);
    reader->ops.step(reader.get(), 1, smf::recordEvent, &recorder, 0);
    // eventFlag speaks for the latest step alone: false after a tick with nothing due, true after
    // this one.
    QVERIFY(reader->eventFlag);
    // The end of the track has a delta-time of 0 and so comes in the same step as the note.
    QCOMPARE(recorder.events.size(), 2);
    QCOMPARE(recorder.events[0], (Event{96, smf::bytes({0x90, 0x3C, 0x40})}));
}

void MidiReaderTest::handedOverEvents_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<Events>("expected");
    const QByteArray note = smf::bytes({0x90, 0x3C, 0x40});
    const QByteArray tempo = smf::bytes({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});

    // Program change (0xCn) and channel pressure (0xDn) carry one data byte, the other channel
    // events two. A wrong size would shift the reading of everything after it.
    QTest::newRow("channel events by size")
        << smf::event(0, {0xA0, 0x3C, 0x20}) + smf::event(0, {0xC0, 0x05}) +
               smf::event(0, {0xD1, 0x10}) + smf::event(0, {0xE2, 0x00, 0x40}) +
               smf::event(0, {0xB3, 0x07, 0x64}) + smf::event(0, {0x84, 0x3C, 0x00}) +
               smf::endOfTrack()
        << Events{{0, smf::bytes({0xA0, 0x3C, 0x20})},
                  {0, smf::bytes({0xC0, 0x05})},
                  {0, smf::bytes({0xD1, 0x10})},
                  {0, smf::bytes({0xE2, 0x00, 0x40})},
                  {0, smf::bytes({0xB3, 0x07, 0x64})},
                  {0, smf::bytes({0x84, 0x3C, 0x00})},
                  {0, kEnd}};
    // Events that leave out their status byte are handed over with it put back: 3E 41 becomes 90
    // 3E 41. The one-byte form works too, where 02 becomes C2 02. Ticks add up along the track: 0,
    // 10, 10 + 0, 10 + 5.
    QTest::newRow("running status after a channel event")
        << smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(10, {0x3E, 0x41}) +
               smf::event(0, {0xC2, 0x01}) + smf::event(5, {0x02}) + smf::endOfTrack()
        << Events{{0, note},
                  {10, smf::bytes({0x90, 0x3E, 0x41})},
                  {10, smf::bytes({0xC2, 0x01})},
                  {15, smf::bytes({0xC2, 0x02})},
                  {15, kEnd}};
    // A meta event does not end running status here: 3E 40 after the tempo still takes the 0x90
    // from before it.
    QTest::newRow("running status across a meta event")
        << smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
               smf::event(4, {0x3E, 0x40}) + smf::endOfTrack()
        << Events{{0, note}, {0, tempo}, {4, smf::bytes({0x90, 0x3E, 0x40})}, {4, kEnd}};
    // The text event is not handed over, but its delta-time must not be lost: 2 + 3 puts the next
    // note at tick 5.
    QTest::newRow("running status across a text event")
        << smf::event(0, {0x91, 0x3C, 0x40}) + smf::event(2, {0xFF, 0x01, 0x01, 'x'}) +
               smf::event(3, {0x3E, 0x40}) + smf::endOfTrack()
        << Events{
               {0, smf::bytes({0x91, 0x3C, 0x40})}, {5, smf::bytes({0x91, 0x3E, 0x40})}, {5, kEnd}};
    // Sysex, clock, song position and song select are all handed over, and after each of these
    // groups the bare data bytes still belong to channel status 0x92.
    QTest::newRow("running status across system events")
        << smf::event(0, {0x92, 0x3C, 0x40}) + smf::event(0, {0xF0, 0x03, 0x7E, 0x01, 0xF7}) +
               smf::event(0, {0x3E, 0x40}) + smf::event(0, {0xF8}) + smf::event(0, {0x40, 0x40}) +
               smf::event(0, {0xF2, 0x10, 0x20}) + smf::event(0, {0xF3, 0x05}) +
               smf::event(0, {0x41, 0x40}) + smf::endOfTrack()
        << Events{{0, smf::bytes({0x92, 0x3C, 0x40})},
                  {0, smf::bytes({0xF0, 0x03, 0x7E, 0x01, 0xF7})},
                  {0, smf::bytes({0x92, 0x3E, 0x40})},
                  {0, smf::bytes({0xF8})},
                  {0, smf::bytes({0x92, 0x40, 0x40})},
                  {0, smf::bytes({0xF2, 0x10, 0x20})},
                  {0, smf::bytes({0xF3, 0x05})},
                  {0, smf::bytes({0x92, 0x41, 0x40})},
                  {0, kEnd}};
    // The length 81 00 is a variable-length number: 1 * 128 + 0 = 128. The event is handed over
    // with its length bytes as they stood in the file.
    QTest::newRow("unknown meta with a two-byte length")
        << smf::event(0, {0xFF, 0x7F, 0x81, 0x00}) + QByteArray(128, 'a') + smf::endOfTrack()
        << Events{{0, smf::bytes({0xFF, 0x7F, 0x81, 0x00}) + QByteArray(128, 'a')}, {0, kEnd}};
    // 0x0FFFFFFF is the largest value that four bytes of 7 bits can hold.
    QTest::newRow("delta-time of four bytes")
        << smf::event(0x0FFFFFFF, {0x90, 0x3C, 0x40}) + smf::endOfTrack()
        << Events{{0x0FFFFFFF, note}, {0x0FFFFFFF, kEnd}};
    // The data byte of F1 has to go with it, or 0x10 would be taken as note data under running
    // status. The dropped events still count in time: 1 + 2 = 3 for the second note, then 0 + 1 +
    // 1 + 1 + 1 + 1 more for the third at 8.
    QTest::newRow("system messages a file cannot carry are dropped, their time carried")
        << smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(1, {0xF1, 0x10}) +
               smf::event(2, {0x3E, 0x40}) + smf::event(0, {0xF4}) + smf::event(1, {0xF5}) +
               smf::event(1, {0xF6}) + smf::event(1, {0xF9}) + smf::event(1, {0xFD}) +
               smf::event(1, {0x40, 0x40}) + smf::endOfTrack()
        << Events{{0, note},
                  {3, smf::bytes({0x90, 0x3E, 0x40})},
                  {8, smf::bytes({0x90, 0x40, 0x40})},
                  {8, kEnd}};
    // The first packet has no closing F7, so only its length of 2 tells where it stops. The F7
    // that opens the second packet is a status byte with a length of its own, and the two are
    // handed over separately, not joined.
    QTest::newRow("sysex packet by its length, continued by an F7 packet")
        << smf::event(0, {0xF0, 0x02, 0x41, 0x10}) + smf::event(3, {0xF7, 0x02, 0x42, 0xF7}) +
               smf::endOfTrack()
        << Events{{0, smf::bytes({0xF0, 0x02, 0x41, 0x10})},
                  {3, smf::bytes({0xF7, 0x02, 0x42, 0xF7})},
                  {3, kEnd}};
}

void MidiReaderTest::handedOverEvents()
{
    QFETCH(QByteArray, events);
    QFETCH(Events, expected);
    const Events got = play(oneTrack(events));
    QVERIFY2(got == expected, qPrintable(smf::describe(got)));
}

void MidiReaderTest::onlyLastEndingTrackHandsOverItsEnd()
{
    const QByteArray data = smf::file(1, 96,
                                      {smf::event(0, {0x90, 0x3C, 0x40}) + smf::endOfTrack(20),
                                       smf::event(5, {0x91, 0x3C, 0x40}) + smf::endOfTrack(5)});
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiOk);
    smf::Recorder recorder;
    recorder.reader = reader.get();
    reader->ops.resume(reader.get());
    reader->ops.step(reader.get(), 0, smf::recordEvent, &recorder, 0);
    reader->ops.step(reader.get(), 5, smf::recordEvent, &recorder, 0);
    reader->ops.step(reader.get(), 5, smf::recordEvent, &recorder, 0);
    // At tick 10 the second track has ended while the first still runs, so its end is kept back
    // and does not appear in the expected list.
    QVERIFY(reader->tracks[1].ended);
    reader->ops.step(reader.get(), 10, smf::recordEvent, &recorder, 0);
    QVERIFY(reader->tracks[0].ended);
    // Ending the last track is not yet the end of playing: the reader counts as finished one tick
    // later. This is why the lengths tested below are one more than the tick of the last event.
    QVERIFY(!reader->ops.isFinished(reader.get()));
    reader->ops.step(reader.get(), 1, smf::recordEvent, &recorder, 0);
    QVERIFY(reader->ops.isFinished(reader.get()));
    const Events expected{
        {0, smf::bytes({0x90, 0x3C, 0x40})}, {5, smf::bytes({0x91, 0x3C, 0x40})}, {20, kEnd}};
    QVERIFY2(recorder.events == expected, qPrintable(smf::describe(recorder.events)));
    QCOMPARE(reader->ops.lengthInTicks(reader.get()), 0);
}

void MidiReaderTest::mutedTrackKeepsTempoEvents()
{
    const QByteArray data = smf::file(1, 96,
                                      {smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                                           smf::event(0, {0x90, 0x3C, 0x40}) +
                                           smf::event(0, {0xF0, 0x01, 0xF7}) + smf::endOfTrack(),
                                       smf::event(1, {0x91, 0x3C, 0x40}) + smf::endOfTrack(1)});
    // Soloing track 1 and muting track 0 must come to the same: track 0 loses its note, while its
    // tempo and sysex events still go out.
    for (const bool solo : {false, true}) {
        OpenReader reader(data);
        QCOMPARE(reader.code, kMidiOk);
        if (solo)
            reader->ops.soloTrack(reader.get(), 1);
        else
            reader->ops.muteTrack(reader.get(), 0);
        QVERIFY(reader->tracks[0].muted);
        QVERIFY(!reader->tracks[1].muted);
        smf::Recorder recorder;
        recorder.reader = reader.get();
        reader->ops.resume(reader.get());
        reader->ops.step(reader.get(), 0, smf::recordEvent, &recorder, 0);
        while (!reader->ops.isFinished(reader.get()))
            reader->ops.step(reader.get(), 1, smf::recordEvent, &recorder, 0);
        const Events expected{{0, smf::bytes({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})},
                              {0, smf::bytes({0xF0, 0x01, 0xF7})},
                              {1, smf::bytes({0x91, 0x3C, 0x40})},
                              {2, kEnd}};
        QVERIFY2(recorder.events == expected, qPrintable(smf::describe(recorder.events)));
        // The muted track's tempo is applied as well as handed over: 07 A1 20 is 7 * 65536 + 161 *
        // 256 + 32 = 500000.
        QCOMPARE(reader->tempo, 500000u);
    }
}

void MidiReaderTest::callbacksReportTempoMeterAndBeats()
{
    // 3/8 at division 96: a beat is 48 ticks, a bar 144.
    const QByteArray data = oneTrack(smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                                     smf::event(0, {0xFF, 0x58, 0x04, 0x03, 0x03, 0x0C, 0x08}) +
                                     smf::event(0, {0x90, 0x3C, 0x40}) + smf::endOfTrack(200));
    callbackLog = CallbackLog();
    // Set up by hand because the test needs a callback in place before the open, which OpenReader
    // leaves no room for.
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    reader.beatCallback = logBeat;
    QCOMPARE(openMidiBuffer(reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()), &reader),
             kMidiOk);
    QVERIFY(!reader.beatCallback); // opening clears it
    reader.beatCallback = logBeat;
    reader.tempoCallback = logTempo;
    reader.timeSignatureCallback = logTimeSignature;
    // The scale changes the tempo the reader keeps, not the one it reports: the callback gets the
    // file's 500000, and reader.tempo becomes 500000 * 0.5 = 250000.
    reader.tempoScale = 0.5f;
    reader.ops.resume(&reader);
    reader.ops.step(&reader, 0, nullptr, nullptr, 0);
    QCOMPARE(callbackLog.tempos, QVector<int>{500000});
    QCOMPARE(reader.tempo, 250000u);
    QCOMPARE(callbackLog.signatures, (QVector<QVector<int>>{{3, 3, 8}}));
    QVERIFY(callbackLog.beats.isEmpty());
    // Stops one tick before the bar line. Beats have fallen on ticks 48 and 96, none on tick 0,
    // and beat counts from 0, so 2 means the third beat of the bar.
    for (int tick = 1; tick <= 143; ++tick)
        reader.ops.step(&reader, 1, nullptr, nullptr, 0);
    QCOMPARE(callbackLog.beats, (QVector<int>{0, 0}));
    QCOMPARE(reader.beat, 2u);
    QCOMPARE(reader.bar, 0u);
    // Tick 144 completes the bar: beat goes from 2 back to 0 and bar from 0 to 1. The callback
    // gets 0 here as it does inside the bar.
    reader.ops.step(&reader, 1, nullptr, nullptr, 0);
    QCOMPARE(callbackLog.beats, (QVector<int>{0, 0, 0}));
    QCOMPARE(reader.beat, 0u);
    QCOMPARE(reader.bar, 1u);
    reader.ops.close(&reader);
}

void MidiReaderTest::beatCallbackCanHoldTheStep()
{
    // Division 48 in 4/4: the first beat falls on tick 48, where the note is due.
    const QByteArray data =
        smf::file(0, 48, {smf::event(48, {0x90, 0x3C, 0x40}) + smf::endOfTrack()});
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiOk);
    callbackLog = CallbackLog();
    callbackLog.pauseOnBeat = reader.get();
    // Has to follow the open, which clears the callback.
    reader->beatCallback = logBeat;
    smf::Recorder recorder;
    recorder.reader = reader.get();
    reader->ops.resume(reader.get());
    reader->ops.step(reader.get(), 0, smf::recordEvent, &recorder, 0);
    reader->ops.step(reader.get(), 47, smf::recordEvent, &recorder, 0);
    QVERIFY(callbackLog.beats.isEmpty());
    // The beat callback runs before the events of tick 48 are handed over. Its pause therefore
    // stops the rest of the step, and the note stays in the track.
    reader->ops.step(reader.get(), 1, smf::recordEvent, &recorder, 0);
    QCOMPARE(callbackLog.beats, QVector<int>{0});
    QVERIFY(reader->control & kMidiPaused);
    QVERIFY(recorder.events.isEmpty());
    QVERIFY(!reader->ops.isFinished(reader.get()));
    // The held step's tick counted in the total but did not reach the tracks: resumed, the
    // note is due one tick later.
    callbackLog.pauseOnBeat = nullptr;
    reader->ops.resume(reader.get());
    reader->ops.step(reader.get(), 0, smf::recordEvent, &recorder, 0);
    QVERIFY(recorder.events.isEmpty());
    reader->ops.step(reader.get(), 1, smf::recordEvent, &recorder, 0);
    // The event is recorded under the total tick count, which is 49, while the tracks have only
    // just reached the note's own tick 48.
    const Events expected{{49, smf::bytes({0x90, 0x3C, 0x40})}, {49, kEnd}};
    QVERIFY2(recorder.events == expected, qPrintable(smf::describe(recorder.events)));
}

void MidiReaderTest::textEventsPrintAndAreNotHandedOver_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("printed");
    // The strings are the exact output. Types 1, 4, 5 and 6 get a heading line, the others print
    // the bare text, and only the instrument name is followed by a line break.
    QTest::newRow("text") << 0x01 << QByteArray("in midi text:\nHey");
    QTest::newRow("copyright") << 0x02 << QByteArray("Hey");
    QTest::newRow("track name") << 0x03 << QByteArray("Hey");
    QTest::newRow("instrument") << 0x04 << QByteArray("in midi Instrument:\nHey\n");
    QTest::newRow("lyric") << 0x05 << QByteArray("in midi Lyric:\nHey");
    QTest::newRow("marker") << 0x06 << QByteArray("in midi Marker:\nHey");
    QTest::newRow("cue point") << 0x07 << QByteArray("Hey");
    QTest::newRow("program name") << 0x08 << QByteArray("Hey");
    QTest::newRow("device name") << 0x09 << QByteArray("Hey");
}

void MidiReaderTest::textEventsPrintAndAreNotHandedOver()
{
    QFETCH(int, type);
    QFETCH(QByteArray, printed);
    const QByteArray data = oneTrack(smf::event(10, {0xFF, type, 0x03, 'H', 'e', 'y'}) +
                                     smf::event(20, {0x90, 0x3C, 0x40}) + smf::endOfTrack());
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiOk);
    FILE *text = std::tmpfile();
    QVERIFY(text);
    reader->textOutput = text;
    smf::Recorder recorder;
    recorder.reader = reader.get();
    reader->ops.resume(reader.get());
    reader->ops.step(reader.get(), 0, smf::recordEvent, &recorder, 0);
    while (!reader->ops.isFinished(reader.get()))
        reader->ops.step(reader.get(), 1, smf::recordEvent, &recorder, 0);
    // A C stream that was written to has to be repositioned before it is read. This also flushes
    // the text and goes back to its start.
    std::rewind(text);
    char buffer[64] = {};
    const size_t length = std::fread(buffer, 1, sizeof buffer, text);
    std::fclose(text);
    QCOMPARE(QByteArray(buffer, int(length)), printed);
    // The text event's 10 ticks are carried over to the note: 10 + 20 = 30.
    const Events expected{{30, smf::bytes({0x90, 0x3C, 0x40})}, {30, kEnd}};
    QVERIFY2(recorder.events == expected, qPrintable(smf::describe(recorder.events)));
}

void MidiReaderTest::metaEventsFollowTheirLength_data()
{
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("clocks");
    QTest::addColumn<int>("sharpsFlats");
    // Only the bytes that are present are applied: 3 over 2^3 = 8, while the clocks per click stay
    // at the default 24.
    QTest::newRow("time signature of 2 bytes")
        << smf::bytes({0xFF, 0x58, 0x02, 0x03, 0x03}) << 3 << 8 << 24 << 0;
    QTest::newRow("time signature of 4 bytes")
        << smf::bytes({0xFF, 0x58, 0x04, 0x06, 0x03, 0x0C, 0x08}) << 6 << 8 << 12 << 0;
    QTest::newRow("time signature of 0 bytes")
        << smf::bytes({0xFF, 0x58, 0x00}) << 4 << 4 << 24 << 0;
    // The first four bytes are used: 2 over 2^1 and 0x30 = 48 clocks. The surplus 55 66 must be
    // skipped, or it would be read as the next delta-time and event.
    QTest::newRow("time signature of 6 bytes")
        << smf::bytes({0xFF, 0x58, 0x06, 0x02, 0x01, 0x30, 0x08, 0x55, 0x66}) << 2 << 2 << 48 << 0;
    // An exponent of 0x40 would mean 2^64. The denominator stays at 4, but the numerator of 5 is
    // still taken.
    QTest::newRow("time signature, exponent too large")
        << smf::bytes({0xFF, 0x58, 0x02, 0x05, 0x40}) << 5 << 4 << 24 << 0;
    // The byte is signed: 0xFD is -3, that is, three flats.
    QTest::newRow("key signature of 1 byte")
        << smf::bytes({0xFF, 0x59, 0x01, 0xFD}) << 4 << 4 << 24 << -3;
    QTest::newRow("key signature of 3 bytes")
        << smf::bytes({0xFF, 0x59, 0x03, 0x02, 0x01, 0x00}) << 4 << 4 << 24 << 2;
    QTest::newRow("SMPTE offset of 3 bytes")
        << smf::bytes({0xFF, 0x54, 0x03, 0x01, 0x02, 0x03}) << 4 << 4 << 24 << 0;
    QTest::newRow("SMPTE offset of 6 bytes")
        << smf::bytes({0xFF, 0x54, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}) << 4 << 4 << 24 << 0;
}

void MidiReaderTest::metaEventsFollowTheirLength()
{
    QFETCH(QByteArray, meta);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, clocks);
    QFETCH(int, sharpsFlats);
    const QByteArray note = smf::bytes({0x90, 0x3C, 0x40});
    const QByteArray data =
        oneTrack(smf::varLen(0) + meta + smf::event(7, {0x90, 0x3C, 0x40}) + smf::endOfTrack());
    // The note at tick 7 shows that reading went on at the right byte after the meta event, which
    // is itself handed over whole, whatever its length.
    const Events expected{{0, meta}, {7, note}, {7, kEnd}};
    const Events got = play(data);
    QVERIFY2(got == expected, qPrintable(smf::describe(got)));

    // A second reader, stopped after tick 0, lets the test look at the state the meta event has
    // set.
    OpenReader reader(data);
    reader->ops.resume(reader.get());
    reader->ops.step(reader.get(), 0, nullptr, nullptr, 0);
    QCOMPARE(int(reader->numerator), numerator);
    QCOMPARE(int(reader->denominator), denominator);
    QCOMPARE(int(reader->clocksPerClick), clocks);
    QCOMPARE(reader->keySharpsFlats, sharpsFlats);
}

void MidiReaderTest::tracksThatRunOutEndThere_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<Events>("expected");
    const QByteArray note = smf::bytes({0x90, 0x3C, 0x40});
    const QByteArray first = smf::event(0, {0x90, 0x3C, 0x40});
    // The reader does not make up an end event: the list simply stops with the last event read.
    QTest::newRow("no end-of-track event") << first + smf::event(3, {0x80, 0x3C, 0x00})
                                           << Events{{0, note}, {3, smf::bytes({0x80, 0x3C, 0})}};
    // Both bytes have the high bit set, which announces a further byte that the chunk does not
    // contain.
    QTest::newRow("cut inside a delta-time")
        << first + smf::bytes({0x81, 0x80}) << Events{{0, note}};
    QTest::newRow("a delta-time and no event") << first + smf::bytes({0x05}) << Events{{0, note}};
    QTest::newRow("empty chunk") << QByteArray() << Events{};
}

void MidiReaderTest::tracksThatRunOutEndThere()
{
    // The track's chunk is followed by a second track and stray bytes that must not be read
    // as part of it.
    QFETCH(QByteArray, events);
    QFETCH(Events, expected);
    const QByteArray data =
        smf::file(1, 96, {events, smf::event(0, {0x91, 0x3C, 0x40}) + smf::endOfTrack()}) +
        smf::bytes({0x90, 0x3C, 0x40, 0xFF, 0x2F, 0x00});
    Events got = play(data);
    const Event other{0, smf::bytes({0x91, 0x3C, 0x40})};
    // removeAll returns the number removed, so this checks that the second track's note came
    // exactly once before it is taken out of the comparison.
    QVERIFY(got.removeAll(other) == 1);
    // The other track's end is handed over when this one has run out before it.
    got.removeAll(Event{0, kEnd});
    QVERIFY2(got == expected, qPrintable(smf::describe(got)));
    // Alone in the file and without slack around it, too.
    const QByteArray alone =
        smf::header(0, 1, 96) + QByteArray("MTrk") + smf::be32(quint32(events.size())) + events;
    got = play(alone);
    QVERIFY2(got == expected, qPrintable(smf::describe(got)));
}

void MidiReaderTest::openReadsFilesReadOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.mid"));
    QVERIFY(smf::writeFile(path, oneTrack(smf::event(0, {0x90, 0x3C, 0x40}) + smf::endOfTrack())));
    // The permissions are taken away after writing, so an open that also asks for write access is
    // refused for an ordinary user.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    int code = -1;
    const Events events = smf::playFile(path, &code);
    QCOMPARE(code, kMidiOk);
    QCOMPARE(events.size(), 2);
}

void MidiReaderTest::openFailsOnMissingInput()
{
    QTemporaryDir dir;
    // The directory is a second way to fail: on some systems it can be opened like a file and
    // gives an error only when read.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.mid")), dir.path()}) {
        MidiReader reader{};
        initMidiReader(&reader);
        QCOMPARE(reader.ops.open(QFile::encodeName(path).constData(), &reader), kMidiCannotOpen);
        // No close follows in this test, so a failed open has to release its buffer and file
        // handle itself.
        QVERIFY(!reader.data);
        QVERIFY(!reader.file);
    }
}

void MidiReaderTest::lengthsLeaveTheReaderAsItWas()
{
    const QByteArray data =
        smf::file(1, 96,
                  {smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) + smf::endOfTrack(96),
                   smf::event(48, {0x90, 0x3C, 0x40}) + smf::endOfTrack(48)});
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiOk);
    // Both tracks end at tick 96, and the finishing tick makes it 97.
    QCOMPARE(reader->ops.lengthInTicks(reader.get()), 97);
    // 97 ticks at 500000 microseconds per quarter note of 96 ticks.
    QCOMPARE(reader->ops.lengthInMicroseconds(reader.get()), qint64(97) * 500000 / 96);
    QCOMPARE(reader->totalTicks, 0u);
    // The tempo event at tick 0 counts in the length above, yet the reader itself is still at its
    // starting tempo, as nothing has been played.
    QCOMPARE(reader->tempo, 600000u);
    QVERIFY(reader->control & kMidiPaused);
    QCOMPARE(reader->running, 1);
    // Track times are measured against trackClock, so the difference is the wait that remains: the
    // note is still a full 48 ticks away.
    QCOMPARE(reader->tracks[1].nextTime - reader->trackClock, quint64(48));
    QVERIFY(!reader->tracks[0].ended && !reader->tracks[1].ended);

    reader->ops.resume(reader.get());
    reader->ops.step(reader.get(), 0, nullptr, nullptr, 0);
    reader->ops.step(reader.get(), 50, nullptr, nullptr, 0);
    // The length is what remains from the current position: 97 - 50 = 47. Measuring in the middle
    // of playing must not move the position either.
    QCOMPARE(reader->ops.lengthInTicks(reader.get()), 47);
    QCOMPARE(reader->totalTicks, 50u);
}

void MidiReaderTest::rewindStartsOver()
{
    const QByteArray data = oneTrack(smf::event(5, {0x90, 0x3C, 0x40}) + smf::endOfTrack(5));
    OpenReader reader(data);
    QCOMPARE(reader.code, kMidiOk);
    reader->ops.resume(reader.get());
    reader->ops.step(reader.get(), 0, nullptr, nullptr, 0);
    while (!reader->ops.isFinished(reader.get()))
        reader->ops.step(reader.get(), -1, nullptr, nullptr, 0);
    // The last event is at 5 + 5 = 10, and one more tick finishes the reader.
    QCOMPARE(reader->totalTicks, 11u);
    QCOMPARE(reader->ops.rewind(reader.get()), kMidiOk);
    QCOMPARE(reader->totalTicks, 0u);
    QVERIFY(reader->control & kMidiPaused);
    QVERIFY(!reader->ops.isFinished(reader.get()));
    // Pausing a reader that rewind has already paused must leave it paused, not switch it back on.
    // The step of 5 below then moves nothing.
    reader->ops.pause(reader.get());
    reader->ops.step(reader.get(), 5, nullptr, nullptr, 0);
    QCOMPARE(reader->totalTicks, 0u);
    reader->ops.resume(reader.get());
    // The full length again, so rewind has put the tracks back to their start as well as the tick
    // count.
    QCOMPARE(reader->ops.lengthInTicks(reader.get()), 11);
}
