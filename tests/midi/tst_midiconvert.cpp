/*
 * Checks the conversion of MIDI files to a single track by the files it leaves behind. Corpus
 * files and small built songs are converted into a temporary folder, and the output is compared by
 * its events, its bytes, its hash or a second conversion. Each table comes from the _data function
 * of the same name, and corpusKeepsItsEvents_data() also fills two others. The corpus folder is
 * taken from the environment variable KW_TESTDATA, the folder of golden files from a build-time
 * macro. kRefused decides for which corpus files no output may exist.
 */
#include "tst_midiconvert.h"

#include "midiconvert.h"
#include "smfbuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using smf::Event;
using Events = QVector<Event>;

namespace {

// With KW_TESTDATA unset this gives "/midi", which the file count in corpusKeepsItsEvents_data()
// then reports.
QString corpusDir()
{
    return qEnvironmentVariable("KW_TESTDATA") + QStringLiteral("/midi");
}

QStringList corpusFiles()
{
    return QDir(corpusDir()).entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
}

// Corpus files that are no acceptable input: format 2, no MThd, a chunk longer than the file, a
// data byte of 0x80 or more in a channel event.
const QStringList kRefused{
    QStringLiteral("jazz__test-2-tracks-type-2.mid"),
    QStringLiteral("jazz__test-not-a-midi-file.mid"),
    QStringLiteral("nfr__MIDIBadTrackLength.mid"),
    QStringLiteral("symusic__ValueError_Control168.mid"),
};

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The byte arrays from native() are temporaries that live until the full call has returned, so the
// raw pointers stay valid for the whole conversion. Keeping such a pointer in a variable first
// would leave it dangling.
uint8_t convert(const QString &in, const QString &out,
                MidiStepping stepping = MidiStepping::ToNextEvent)
{
    return convertMidiToSingleTrack(native(in).constData(), native(out).constData(), stepping);
}

// The end-of-track event without its delta-time, which is the form that recordEvent() collects.
const QByteArray kEnd = smf::bytes({0xFF, 0x2F, 0x00});

} // namespace

void MidiConvertTest::corpusKeepsItsEvents_data()
{
    QTest::addColumn<QString>("name");
    const QStringList files = corpusFiles();
    // A wrong or empty folder would otherwise give a table with few rows or none, and the tests
    // built on it would have nothing to fail on.
    QVERIFY2(files.size() >= 20, qPrintable(corpusDir()));
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << name;
}

void MidiConvertTest::corpusKeepsItsEvents()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString input = corpusDir() + QLatin1Char('/') + name;
    const QString output = dir.filePath(QStringLiteral("out.mid"));
    const uint8_t code = convert(input, output);
    if (kRefused.contains(name)) {
        QCOMPARE(int(code), int(kMidiBadFile));
        QVERIFY(!QFile::exists(output));
        return;
    }
    QCOMPARE(int(code), int(kMidiConverted));

    const QByteArray in = smf::readFile(input);
    const QByteArray out = smf::readFile(output);
    // The first 12 bytes are the chunk name, the length 6, format 0 and one track. The division in
    // bytes 12 and 13 is cut off here and compared with the input's on the next line, since it has
    // to be carried over unchanged.
    QCOMPARE(out.left(12), smf::header(0, 1, 0).left(12));
    QCOMPARE(out.mid(12, 2), in.mid(12, 2));
    QCOMPARE(out.mid(14, 4), QByteArray("MTrk"));
    // The track's data starts at byte 22: 14 bytes of header chunk, then 4 of name and 4 of
    // length.
    QCOMPARE(out.mid(18, 4), smf::be32(quint32(out.size() - 22)));
    // The converter ends its track with an end-of-track event of its own at delta-time 0, even
    // where the merged events already finish with one.
    QCOMPARE(out.right(4), smf::bytes({0x00, 0xFF, 0x2F, 0x00}));

    int inCode = -1;
    int outCode = -1;
    // Playing the input gives the merged order of its tracks, so the single track of the output
    // has to play back the same events at the same ticks.
    Events expected = smf::playFile(input, &inCode);
    const Events got = smf::playFile(output, &outCode);
    QCOMPARE(inCode, kMidiOk);
    QCOMPARE(outCode, kMidiOk);
    // When no input track handed over an end-of-track event (the last one to end ran out of
    // bytes), the appended one ends the output track.
    if (expected.isEmpty() || expected.last().bytes != kEnd)
        expected.append({expected.isEmpty() ? 0 : expected.last().time, kEnd});
    // Has to come before the loop, which uses one index for both lists; a failed comparison
    // returns from the test.
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        if (!(got[i] == expected[i]))
            QFAIL(qPrintable(QStringLiteral("event %1: %2 instead of %3")
                                 .arg(i)
                                 .arg(smf::describe({got[i]}), smf::describe({expected[i]}))));
    }
}

void MidiConvertTest::corpusOutputsArePinned_data()
{
    // The SHA-256 of each corpus file's conversion, or no hash where the file is refused. A
    // change to the converter must leave these outputs as they are. Changed on purpose: the
    // declared tracks are merged, all 36 of tonejs__concerto and none of dwm__extra_track_chunk,
    // which declares none; a data byte of 0xA8 in a controller event refuses
    // symusic__ValueError_Control168; the bytes F1 (with its data byte), F4 to F6, F9 and FD are
    // dropped, so that jazz__test-illegal-message-f4 converts as the C-major scale does.
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("sha256");
    // The row name is also the input: corpusOutputsArePinned() builds the path from the current
    // data tag, so a row has to be called exactly like its corpus file.
    QTest::newRow("dwm__Misc_14000_events.mid")
        << 0 << QByteArray("0c333460dc0e00c5056d36a02238eb9677175e2364ca71a6dba28b8a3c8f8c71");
    QTest::newRow("dwm__extra_track_chunk.mid")
        << 0 << QByteArray("26895cebf120ea4e4d442e243e1e00bb300963adb16788d386ff0d5e40e8dd8e");
    QTest::newRow("dwm__no_eot_forest03.mid")
        << 0 << QByteArray("fc25b993cac92904549a3eab4221e93c1775cfb3d714a642ca1d86d04dc114c6");
    QTest::newRow("jazz__test-2-tracks-type-1.mid")
        << 0 << QByteArray("b1c55b6a0adacbd339b90a2b19e827966961342afbf044c56a5de250baa1d8a7");
    // The plain number pins the value of kMidiBadFile too, because corpusKeepsItsEvents() expects
    // that constant for the same four files. Renumbering the result codes breaks these rows.
    QTest::newRow("jazz__test-2-tracks-type-2.mid") << 11 << QByteArray();
    QTest::newRow("jazz__test-c-major-scale.mid")
        << 0 << QByteArray("9f9e1d9c06e06806ef8e5630dbfd7b167e2868c9991ce0c0082fcce27e46b9a1");
    // The hash is that of the C-major scale above. The rows for the illegal message F4, the
    // non-MIDI track and the four-byte length share it as well: what sets those inputs apart must
    // leave no trace in the output.
    QTest::newRow("jazz__test-corrupt-file-extra-byte.mid")
        << 0 << QByteArray("9f9e1d9c06e06806ef8e5630dbfd7b167e2868c9991ce0c0082fcce27e46b9a1");
    QTest::newRow("jazz__test-empty.mid")
        << 0 << QByteArray("2042c07c2b6334ac39e4ece16a2063f59ccc738946ef49259ccd3c6cae38a3e7");
    QTest::newRow("jazz__test-illegal-message-all.mid")
        << 0 << QByteArray("0ba91713d9eb4f6fe7f44f0eb90a4cf51b0354fdca1ffda213dc054850ff9489");
    QTest::newRow("jazz__test-illegal-message-f4.mid")
        << 0 << QByteArray("9f9e1d9c06e06806ef8e5630dbfd7b167e2868c9991ce0c0082fcce27e46b9a1");
    QTest::newRow("jazz__test-illegal-message-f8.mid")
        << 0 << QByteArray("4d58e7823cdf419433d253ccfaab0d86f743fb6d13025cf77d9df51bd0ce4bcd");
    QTest::newRow("jazz__test-karaoke-kar.mid")
        << 0 << QByteArray("905e3bdd1434ebb2e537b0c9bfcff974117b2c1c7e38b0dc9bce82ac45532b26");
    QTest::newRow("jazz__test-non-midi-track.mid")
        << 0 << QByteArray("9f9e1d9c06e06806ef8e5630dbfd7b167e2868c9991ce0c0082fcce27e46b9a1");
    QTest::newRow("jazz__test-not-a-midi-file.mid") << 11 << QByteArray();
    QTest::newRow("jazz__test-running-status-metaevent.mid")
        << 0 << QByteArray("1a074323559f85372f0d3f48467b456e61b07543bca11e45bd37ed3141b1a3b5");
    QTest::newRow("jazz__test-sysex-gs-40-1x-4x-scale-tuning.mid")
        << 0 << QByteArray("77d40b8db9deaaa565419bdb5a3ff304f1a3c759e2c53382a1cec0af1fbe3f8e");
    QTest::newRow("jazz__test-track-length.mid")
        << 0 << QByteArray("90f0462beeba08f2bf32390f2065931be1657f15efe7953542a4f9578b4f0d28");
    QTest::newRow("jazz__test-vlq-4-byte.mid")
        << 0 << QByteArray("9f9e1d9c06e06806ef8e5630dbfd7b167e2868c9991ce0c0082fcce27e46b9a1");
    QTest::newRow("jzzsmf__4.mid")
        << 0 << QByteArray("eb3a6e3f1162ef8a646a0813c6fc47c3fd5b84739cb1059e01db9fcf97c16155");
    QTest::newRow("m21__test12.mid")
        << 0 << QByteArray("8439e7ab11fcdc49d8dd10344e85186664f4ed6913d2bf27423acca6b12bf325");
    QTest::newRow("midly__Levels.mid")
        << 0 << QByteArray("46f31104a9ebe0a5fdb26785e2b0cae7c1946d6ced2b96034788f48a4c809a04");
    QTest::newRow("midly__SysExTest.mid")
        << 0 << QByteArray("28aa5fdc86e89f949c4ad17a4ac38f6c99d34ce518a8ccdc4e49d6e89ac39c16");
    QTest::newRow("nfr__MIDIBadHeaderSMTPE.mid")
        << 0 << QByteArray("3c4d206c8ba0351c02b802717a0358464b372e5297e8b2262b9f58cce5bec5c5");
    QTest::newRow("nfr__MIDIBadTrackLength.mid") << 11 << QByteArray();
    QTest::newRow("prettymidi__example.mid")
        << 0 << QByteArray("7426e22977e62193237cbe57306ffce26275dd96bd51321307b06ca9f465cd06");
    QTest::newRow("symusic__ValueError_Control168.mid") << 11 << QByteArray();
    QTest::newRow("tonejs__bach_846.mid")
        << 0 << QByteArray("17ed2f097b68b5fd27c4b3bf53f3346536a13e4c061ed4b4ad79a9c6e37f244a");
    QTest::newRow("tonejs__concerto_for_orchestra_1.mid")
        << 0 << QByteArray("235d871bbde70b2ac315b27f8a2a12db6f373b0766fbcd0406250a812b7aba6b");
}

void MidiConvertTest::corpusOutputsArePinned()
{
    QFETCH(int, code);
    QFETCH(QByteArray, sha256);
    QTemporaryDir dir;
    const QString input =
        corpusDir() + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag());
    // Names a missing corpus file as the cause, where the comparison of codes below would show
    // just two numbers.
    QVERIFY(QFile::exists(input));
    const QString output = dir.filePath(QStringLiteral("out.mid"));
    QCOMPARE(int(convert(input, output)), code);
    if (code != kMidiConverted)
        return;
    QCOMPARE(QCryptographicHash::hash(smf::readFile(output), QCryptographicHash::Sha256).toHex(),
             sha256);
}

void MidiConvertTest::conversionPromises_data()
{
    // One small file per promise: the code of the conversion and, for a success, the events of
    // its output read back (at absolute ticks; the reader stops at the first end-of-track event,
    // so the appended one is not among them). A size pads the file to that many bytes.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("code");
    QTest::addColumn<Events>("output");
    const QByteArray note = smf::bytes({0x90, 0x3C, 0x40});
    // The division has to stay 96 in the rows that succeed, because conversionPromises() compares
    // the output's header with that value. No end-of-track event is added, so that a row can leave
    // it out.
    const auto one = [](const QByteArray &events) { return smf::file(0, 96, {events}); };
    const int bad = kMidiBadFile;

    // Track t plays note t at tick t and ends 100 ticks later. The last track therefore ends at 39
    // + 100 = 139, and that is the one end-of-track event expected after the forty notes; the
    // earlier ends are dropped.
    QVector<QByteArray> forty;
    Events fortyNotes;
    for (int t = 0; t < 40; ++t) {
        forty << smf::event(quint32(t), {0x90, t, 0x40}) + smf::endOfTrack(100);
        fortyNotes << Event{quint64(t), smf::bytes({0x90, t, 0x40})};
    }
    QTest::newRow("1: all of 40 tracks")
        << smf::file(1, 96, forty) << qint64(0) << 0 << fortyNotes + Events{{139, kEnd}};
    // With no track to merge, the end-of-track event that the converter appends is the first in
    // the output, so here it is read back, at tick 0.
    QTest::newRow("1: 0 tracks declared, the two track chunks after them left out")
        << smf::header(1, 0, 96) +
               smf::track(smf::event(5, {0x90, 0x3C, 0x40}) + smf::endOfTrack()) +
               smf::track(smf::event(2, {0x91, 0x3C, 0x40}) + smf::endOfTrack(1))
        << qint64(0) << 0 << Events{{0, kEnd}};
    QTest::newRow("1: 1 track declared, the track chunk after it left out")
        << smf::header(1, 1, 96) +
               smf::track(smf::event(5, {0x90, 0x3C, 0x40}) + smf::endOfTrack()) +
               smf::track(smf::event(2, {0x91, 0x3C, 0x40}) + smf::endOfTrack(1))
        << qint64(0) << 0 << Events{{5, note}, {5, kEnd}};

    // F2 takes two data bytes, and the track ends after the first.
    QTest::newRow("2: F2 with one data byte")
        << one(smf::event(0, {0xF2, 0x10})) << qint64(0) << bad << Events{};
    QTest::newRow("2: F1 and its data byte dropped")
        << one(smf::event(0, {0xF1, 0x10}) + smf::event(3, {0x90, 0x3C, 0x40}) + smf::endOfTrack())
        << qint64(0) << 0 << Events{{3, note}, {3, kEnd}};
    // The dropped event's delta-time still counts: 2 + 3 puts the note at tick 5. Losing it would
    // move everything after it forward.
    QTest::newRow("2: F4 dropped")
        << one(smf::event(2, {0xF4}) + smf::event(3, {0x90, 0x3C, 0x40}) + smf::endOfTrack())
        << qint64(0) << 0 << Events{{5, note}, {5, kEnd}};
    // 0x90 has its top bit set and so cannot be the data byte that F1 needs. The file is refused;
    // taking 0x90 as the start of the note would let a damaged event pass.
    QTest::newRow("2: F1 followed by a status byte")
        << one(smf::bytes({0x00, 0xF1, 0x90, 0x3C, 0x40}) + smf::endOfTrack()) << qint64(0) << bad
        << Events{};
    QTest::newRow("2: F1 cut by the end of its track")
        << one(smf::event(0, {0xF1})) << qint64(0) << bad << Events{};
    QTest::newRow("2: data byte 0xA8 in a controller")
        << one(smf::event(0, {0xB2, 0x07, 0xA8}) + smf::endOfTrack()) << qint64(0) << bad
        << Events{};
    QTest::newRow("2: end-of-track of length 1")
        << one(smf::event(0, {0xFF, 0x2F, 0x01, 0x00})) << qint64(0) << bad << Events{};
    QTest::newRow("2: division 0")
        << smf::file(0, 0, {smf::endOfTrack()}) << qint64(0) << bad << Events{};
    // The two bytes after the length are payload. F3 would be a status byte elsewhere, but inside
    // the packet it is copied and not interpreted.
    QTest::newRow("2: F7 packet with its length")
        << one(smf::event(0, {0xF7, 0x02, 0xF3, 0x01}) + smf::event(0, {0x90, 0x3C, 0x40}) +
               smf::endOfTrack())
        << qint64(0) << 0
        << Events{{0, smf::bytes({0xF7, 0x02, 0xF3, 0x01})}, {0, note}, {0, kEnd}};
    QTest::newRow("2: F7 with no length")
        << one(smf::event(0, {0xF7})) << qint64(0) << bad << Events{};

    // The length 2 alone decides where the sysex ends. A search for a closing F7 would run on
    // through the note and swallow it.
    QTest::newRow("3: sysex by its length, not ending in F7")
        << one(smf::event(0, {0xF0, 0x02, 0x41, 0x10}) + smf::event(1, {0x90, 0x3C, 0x40}) +
               smf::event(0, {0xF7, 0x01, 0xF7}) + smf::endOfTrack())
        << qint64(0) << 0
        << Events{{0, smf::bytes({0xF0, 0x02, 0x41, 0x10})},
                  {1, note},
                  {1, smf::bytes({0xF7, 0x01, 0xF7})},
                  {1, kEnd}};

    // 0x0FFFFFFF is the largest delta-time that fits in four bytes. The dropped text leaves twice
    // that before the note, so the output has to spread the gap over more than one delta-time and
    // still play the note at the same tick.
    QTest::newRow("4: a gap of 0x1FFFFFFE ticks after a dropped text")
        << one(smf::event(0x0FFFFFFF, {0xFF, 0x01, 0x01, 'a'}) +
               smf::event(0x0FFFFFFF, {0x90, 0x3C, 0x40}) + smf::endOfTrack())
        << qint64(0) << 0 << Events{{0x1FFFFFFE, note}, {0x1FFFFFFE, kEnd}};
    // 17 * 268,435,455 = 4,563,402,735, which is past 2^32 = 4,294,967,296, while 16 such gaps
    // stay just below it. A tick counter of 32 bits would wrap here and place the note far too
    // early.
    QByteArray texts;
    for (int i = 0; i < 17; ++i)
        texts += smf::event(0x0FFFFFFF, {0xFF, 0x06, 0x01, 'm'});
    QTest::newRow("4: a note at tick 4,563,402,735")
        << one(texts + smf::event(0, {0x90, 0x3C, 0x40}) + smf::endOfTrack(1)) << qint64(0) << 0
        << Events{{Q_UINT64_C(4563402735), note}, {Q_UINT64_C(4563402736), kEnd}};

    // The five bytes stand for only 128, so it is the number of bytes that gets the file refused
    // and not the size of the value. The two rows below do the same with lengths of 0 and 1.
    QTest::newRow("5: delta-time of 5 bytes")
        << one(smf::bytes({0x80, 0x80, 0x80, 0x81, 0x00, 0x90, 0x3C, 0x40}) + smf::endOfTrack())
        << qint64(0) << bad << Events{};
    QTest::newRow("5: meta length of 5 bytes")
        << one(smf::event(0, {0xFF, 0x7F, 0x80, 0x80, 0x80, 0x80, 0x00}) + smf::endOfTrack())
        << qint64(0) << bad << Events{};
    QTest::newRow("5: sysex length of 5 bytes")
        << one(smf::event(0, {0xF0, 0x80, 0x80, 0x80, 0x80, 0x01, 0xF7}) + smf::endOfTrack())
        << qint64(0) << bad << Events{};

    QTest::newRow("6: data byte with no running status")
        << one(smf::event(0, {0x3C, 0x40}) + smf::endOfTrack()) << qint64(0) << bad << Events{};
    // A meta event sets no running status, so the 0x3C after it has no status byte to belong to.
    QTest::newRow("6: data byte after a meta event only")
        << one(smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) + smf::event(0, {0x3C, 0x40}) +
               smf::endOfTrack())
        << qint64(0) << bad << Events{};
    // The event claims 0x20 = 32 bytes, and the track holds one.
    QTest::newRow("6: meta event past its track")
        << one(smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(0, {0xFF, 0x7F, 0x20, 0x01}))
        << qint64(0) << bad << Events{};
    // 8F FF FF 7F stands for 33,554,431 bytes of text where one is left. Texts are dropped from
    // the output, but their length is still checked against the track.
    QTest::newRow("6: text event past its track")
        << one(smf::event(0, {0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'a'})) << qint64(0) << bad
        << Events{};
    QTest::newRow("6: sysex past its track")
        << one(smf::event(0, {0xF0, 0x05, 0x01, 0x02})) << qint64(0) << bad << Events{};
    QTest::newRow("6: note cut by the end of its track")
        << one(smf::event(0, {0x90, 0x3C})) << qint64(0) << bad << Events{};

    QTest::newRow("7: a MIDI header and 5 GB")
        << one(smf::endOfTrack()) << Q_INT64_C(5000000000) << bad << Events{};
    // This row and the next mark the border: a file of exactly kMidiMaxFileSize bytes converts,
    // and one byte more is refused, although the song inside is the same.
    QTest::newRow("7: 64 MiB and one byte")
        << one(smf::endOfTrack()) << qint64(kMidiMaxFileSize) + 1 << bad << Events{};
    QTest::newRow("7: 64 MiB") << one(smf::endOfTrack()) << qint64(kMidiMaxFileSize) << 0
                               << Events{{0, kEnd}};
    QTest::newRow("7: not a MIDI header and 5 GB")
        << QByteArray("RIFF") + smf::be32(6) << Q_INT64_C(5000000000) << bad << Events{};
}

void MidiConvertTest::conversionPromises()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, size);
    QFETCH(int, code);
    QFETCH(Events, output);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.mid"));
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    QVERIFY(smf::writeFile(in, input));
    // Padding past the track leaves a sparse file of zeros that is never read.
    if (size)
        QVERIFY(QFile::resize(in, size));
    QCOMPARE(int(convert(in, out)), code);
    if (code != kMidiConverted) {
        QVERIFY(!QFile::exists(out));
        return;
    }
    const QByteArray bytes = smf::readFile(out);
    // The whole 14-byte header chunk: format 0, one track and the division 96 that the successful
    // rows share.
    QCOMPARE(bytes.left(14), smf::header(0, 1, 96));
    QCOMPARE(bytes.right(4), smf::bytes({0x00, 0xFF, 0x2F, 0x00}));
    int readCode = -1;
    const Events got = smf::playFile(out, &readCode);
    QCOMPARE(readCode, kMidiOk);
    // On a mismatch the message lists what was read back, one event to a line with its tick and
    // its bytes in hex.
    QVERIFY2(got == output, qPrintable(smf::describe(got)));
}

void MidiConvertTest::steppingToNextEventMatchesOneTick_data()
{
    // The same rows as for the event comparison, with its check that the corpus is there.
    corpusKeepsItsEvents_data();
}

void MidiConvertTest::steppingToNextEventMatchesOneTick()
{
    QFETCH(QString, name);
    // A refused file leaves no output to compare; corpusKeepsItsEvents() covers its result code.
    if (kRefused.contains(name))
        return;
    QTemporaryDir dir;
    const QString input = corpusDir() + QLatin1Char('/') + name;
    const QString fast = dir.filePath(QStringLiteral("fast.mid"));
    const QString literal = dir.filePath(QStringLiteral("literal.mid"));
    QCOMPARE(int(convert(input, fast, MidiStepping::ToNextEvent)), 0);
    QCOMPARE(int(convert(input, literal, MidiStepping::OneTick)), 0);
    const QByteArray fastBytes = smf::readFile(fast);
    // 26 bytes is the least a conversion writes: 14 for the header chunk, 8 for the start of the
    // track and 4 for the appended end. Without this line two unreadable outputs would both read
    // as empty and count as equal.
    QVERIFY(fastBytes.size() >= 26);
    QVERIFY(fastBytes == smf::readFile(literal));
}

void MidiConvertTest::lengthMatchesStepToNextEvent_data()
{
    corpusKeepsItsEvents_data();
}

void MidiConvertTest::lengthMatchesStepToNextEvent()
{
    // lengthInTicks against the plain walk: step 0, then step -1 until finished.
    QFETCH(QString, name);
    if (kRefused.contains(name))
        return;
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    const QString input = corpusDir() + QLatin1Char('/') + name;
    QCOMPARE(reader.ops.open(native(input).constData(), &reader), kMidiOk);
    const int length = reader.ops.lengthInTicks(&reader);
    reader.ops.resume(&reader);
    // The walk needs only the ticks that each step returns, so no callback is passed. Adding them
    // up unsigned lets a very long song wrap around with a defined result, and the length is
    // converted the same way for the comparison.
    quint32 walked = quint32(reader.ops.step(&reader, 0, nullptr, nullptr, 0));
    while (!reader.ops.isFinished(&reader))
        walked += quint32(reader.ops.step(&reader, -1, nullptr, nullptr, 0));
    // Closed before the comparison, because a failing QCOMPARE returns at once and would leave the
    // reader open.
    reader.ops.close(&reader);
    QCOMPARE(quint32(length), walked);
}

void MidiConvertTest::goldenFiles_data()
{
    QTest::addColumn<QString>("name");
    const QStringList golden = QDir(QStringLiteral(KW_MIDI_GOLDEN_DIR))
                                   .entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    // An empty folder would give a table without rows, and the golden files would go unchecked.
    QVERIFY(!golden.isEmpty());
    for (const QString &name : golden)
        QTest::newRow(qPrintable(name)) << name;
}

void MidiConvertTest::goldenFiles()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString output = dir.filePath(name);
    // A golden file has the name of the corpus file it was made from, so one name finds the input,
    // the output and the expected bytes.
    QCOMPARE(int(convert(corpusDir() + QLatin1Char('/') + name, output)), 0);
    QVERIFY(smf::readFile(output) == smf::readFile(QStringLiteral(KW_MIDI_GOLDEN_DIR "/") + name));
}

void MidiConvertTest::otherChunkConvertsLikeTheSongWithout()
{
    // The same scale as jazz__test-c-major-scale.mid with other texts and a "Junk" chunk before
    // its track: the texts are dropped and the chunk passed over, so the outputs are equal.
    QTemporaryDir dir;
    const QString withChunk = dir.filePath(QStringLiteral("with.mid"));
    const QString without = dir.filePath(QStringLiteral("without.mid"));
    QCOMPARE(
        int(convert(corpusDir() + QStringLiteral("/jazz__test-non-midi-track.mid"), withChunk)), 0);
    QCOMPARE(int(convert(corpusDir() + QStringLiteral("/jazz__test-c-major-scale.mid"), without)),
             0);
    const QByteArray bytes = smf::readFile(withChunk);
    // More than the 26 bytes of a song without events, so the comparison below covers real notes
    // and cannot be met by two empty reads.
    QVERIFY(bytes.size() > 26);
    QVERIFY(bytes == smf::readFile(without));
}

// The track column holds the events without the end-of-track event that the converter appends;
// outputBytes() adds those four bytes, so a row often shows an end of its own, the one kept from
// the input.
void MidiConvertTest::outputBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("track");
    const QByteArray tempo = smf::bytes({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});

    // Events at one tick come in the order of their tracks: at tick 10 the second tempo, then the
    // note of track two, then the note-off of track three. Both note tracks end at tick 20, so the
    // one end that is kept follows after 0x0A ticks.
    QTest::newRow("tempo track first, then the note tracks in order")
        << smf::file(1, 96,
                     {smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                          smf::event(10, {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}) + smf::endOfTrack(),
                      smf::event(10, {0x90, 0x3C, 0x40}) + smf::endOfTrack(10),
                      smf::event(0, {0x91, 0x40, 0x40}) + smf::event(10, {0x81, 0x40, 0x00}) +
                          smf::endOfTrack(10)})
        << smf::bytes({0x00}) + tempo +
               smf::bytes({0x00, 0x91, 0x40, 0x40, 0x0A, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00,
                           0x90, 0x3C, 0x40, 0x00, 0x81, 0x40, 0x00, 0x0A, 0xFF, 0x2F, 0x00});
    // The second note leaves out its 0x90, as the status has not changed. After the tempo event
    // and after the sysex the status is written again, even though the input itself relies on
    // running status across the sysex.
    QTest::newRow("running status: one status byte, again after a tempo event")
        << smf::file(0, 96,
                     {smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(0, {0x90, 0x3E, 0x40}) +
                      smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                      smf::event(0, {0x90, 0x40, 0x40}) + smf::event(0, {0xF0, 0x01, 0xF7}) +
                      smf::event(0, {0x42, 0x40}) + smf::endOfTrack()})
        << smf::bytes({0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40, 0x00}) + tempo +
               smf::bytes({0x00, 0x90, 0x40, 0x40, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x90, 0x42, 0x40,
                           0x00, 0xFF, 0x2F, 0x00});
    // The first track plays at ticks 0 and 2 and ends at 2 + 6 = 8; the second plays and ends at
    // 5. The delta-times in the output are therefore 0, 2, 3 and 3. Taking one event from each
    // track in turn would give the wrong order.
    QTest::newRow("a track's second event before another track's first")
        << smf::file(1, 96,
                     {smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(2, {0x80, 0x3C, 0x00}) +
                          smf::endOfTrack(6),
                      smf::event(5, {0x91, 0x40, 0x40}) + smf::endOfTrack()})
        << smf::bytes({0x00, 0x90, 0x3C, 0x40, 0x02, 0x80, 0x3C, 0x00, 0x03, 0x91, 0x40, 0x40, 0x03,
                       0xFF, 0x2F, 0x00});
    QTest::newRow("delta-time 480 as 83 60")
        << smf::file(0, 480,
                     {smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(480, {0x80, 0x3C, 0x00}) +
                      smf::endOfTrack()})
        << smf::bytes(
               {0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    // The delta-times of the two dropped texts go to the note: 10 + 20 + 5 = 35 = 0x23.
    QTest::newRow("text events dropped, their time carried")
        << smf::file(0, 96,
                     {smf::event(10, {0xFF, 0x01, 0x02, 'h', 'i'}) +
                      smf::event(20, {0xFF, 0x03, 0x01, 'x'}) + smf::event(5, {0x90, 0x3C, 0x40}) +
                      smf::endOfTrack()})
        << smf::bytes({0x23, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00});
    QTest::newRow("two tracks ending: only the later end")
        << smf::file(1, 96, {smf::endOfTrack(3), smf::endOfTrack(7)})
        << smf::bytes({0x07, 0xFF, 0x2F, 0x00});
    QTest::newRow("empty song: only its end")
        << smf::file(0, 96, {smf::endOfTrack()}) << smf::bytes({0x00, 0xFF, 0x2F, 0x00});
    QTest::newRow("no tracks: only the appended end") << smf::header(0, 0, 96) << QByteArray();
    // The note lies 0x0FFFFFFF + 2 ticks from the start, too far for one four-byte delta-time. An
    // empty text event takes the first 0x0FFFFFFF ticks and the note follows 2 later. The next
    // note shows that running status goes on as usual afterwards.
    QTest::newRow("gap past 0x0FFFFFFF split by an empty text event")
        << smf::file(0, 96,
                     {smf::event(0x0FFFFFFF, {0xFF, 0x01, 0x01, 'a'}) +
                      smf::event(2, {0x90, 0x3C, 0x40}) + smf::event(0, {0x3E, 0x40}) +
                      smf::endOfTrack()})
        << smf::bytes({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00, 0x02, 0x90, 0x3C, 0x40, 0x00, 0x3E,
                       0x40, 0x00, 0xFF, 0x2F, 0x00});
    // The input has no end-of-track event to keep, so the one that outputBytes() adds is the only
    // end.
    QTest::newRow("track that runs out keeps its events")
        << smf::file(0, 96, {smf::event(4, {0x90, 0x3C, 0x40})})
        << smf::bytes({0x04, 0x90, 0x3C, 0x40});
}

void MidiConvertTest::outputBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, track);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.mid"));
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    QVERIFY(smf::writeFile(in, input));
    QCOMPARE(int(convert(in, out)), 0);
    const QByteArray body = track + smf::bytes({0x00, 0xFF, 0x2F, 0x00});
    // The expected division is read from bytes 12 and 13 of the input. The casts matter where char
    // is signed: for 480 = 01 E0 the second byte would become negative and turn the result into
    // 0xFFE0.
    const QByteArray expected =
        smf::header(0, 1, quint16((uchar(input[12]) << 8) | uchar(input[13]))) +
        QByteArray("MTrk") + smf::be32(quint32(body.size())) + body;
    const QByteArray got = smf::readFile(out);
    QVERIFY2(got == expected, got.toHex(' ').constData());
}

// Walking this song tick by tick would take 268,435,455 steps, so the conversion depends on the
// stepping that jumps to the next event, the default of convert().
void MidiConvertTest::longSilenceConvertsQuickly()
{
    // One note, then the end 0x0FFFFFFF ticks later, with the division's top bit set.
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.mid"));
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    QVERIFY(smf::writeFile(
        in,
        smf::file(0, 0xE728, {smf::event(0, {0x90, 0x3C, 0x40}) + smf::endOfTrack(0x0FFFFFFF)})));
    QCOMPARE(int(convert(in, out)), 0);
    // Fifteen bytes in three events: the note, the input's end with its four-byte delta-time, and
    // the appended end.
    const QByteArray body = smf::bytes(
        {0x00, 0x90, 0x3C, 0x40, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    QCOMPARE(smf::readFile(out),
             smf::header(0, 1, 0xE728) + QByteArray("MTrk") + smf::be32(15) + body);
}

void MidiConvertTest::writeVarLenGroups_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("0") << 0u << smf::bytes({0x00});
    QTest::newRow("127") << 127u << smf::bytes({0x7F});
    QTest::newRow("128") << 128u << smf::bytes({0x81, 0x00});
    QTest::newRow("480") << 480u << smf::bytes({0x83, 0x60});
    QTest::newRow("0x0FFFFFFF") << 0x0FFFFFFFu << smf::bytes({0xFF, 0xFF, 0xFF, 0x7F});
    // The first value that needs a fifth byte: 0x0FFFFFFF above still fills four groups of seven
    // bits exactly.
    QTest::newRow("0x10000000") << 0x10000000u << smf::bytes({0x81, 0x80, 0x80, 0x80, 0x00});
    // Of the 32 bits, four groups of seven take 28 and leave four for the first byte: 0x80 | 0x0F
    // = 0x8F.
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << smf::bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F});
}

void MidiConvertTest::writeVarLenGroups()
{
    QFETCH(quint32, value);
    QFETCH(QByteArray, expected);
    // Five bytes is the most that a 32-bit value needs, so the buffer holds any result. The
    // returned count says how much of it was used.
    unsigned char buffer[5] = {};
    const int count = writeVarLen(buffer, value);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), count), expected);
}

void MidiConvertTest::failuresLeaveNoOutput()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mid"));
    const QString bad = dir.filePath(QStringLiteral("bad.mid"));
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    QVERIFY(smf::writeFile(good, smf::file(0, 96, {smf::endOfTrack()})));
    // Format 2 is what gets this file refused; its one track would be acceptable otherwise.
    QVERIFY(smf::writeFile(bad, smf::header(2, 1, 96) + smf::track(smf::endOfTrack())));

    QCOMPARE(int(convert(dir.filePath(QStringLiteral("missing.mid")), out)), int(kMidiCannotOpen));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(int(convert(bad, out)), int(kMidiBadFile));
    QVERIFY(!QFile::exists(out));
    // The folders on the way to the output are not created, so a missing one is reported as a
    // write error and not as a bad input.
    QCOMPARE(int(convert(good, dir.filePath(QStringLiteral("no/such/dir/out.mid")))),
             int(kMidiCannotWrite));
    // A folder under the output name has to outlive the failure: cleaning up after a failed
    // conversion must not remove what the conversion did not make.
    QCOMPARE(int(convert(good, dir.path())), int(kMidiCannotWrite));
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void MidiConvertTest::writeFailureRemovesOutput()
{
    // A file size limit makes the writes past 200 bytes fail, as a full disk would.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which is what the converter has to notice.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    limited.rlim_cur = 200;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const uint8_t code = convert(corpusDir() + QStringLiteral("/prettymidi__example.mid"), out);
    // The limit and the handler are put back before anything is checked, because a failing
    // QCOMPARE returns at once and would leave the later tests with the 200-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(int(code), int(kMidiCannotWrite));
    QVERIFY(!QFile::exists(out));
    // The same conversion without the limit works.
    QCOMPARE(int(convert(corpusDir() + QStringLiteral("/prettymidi__example.mid"), out)), 0);
    // Shows that the limit was really in the way: an output of 200 bytes or less would have fitted
    // under it.
    QVERIFY(QFileInfo(out).size() > 200);
}

void MidiConvertTest::writeFailureLeavesADeviceAlone()
{
    // A device that takes no bytes, like /dev/full, under the output name: the writes fail, and
    // the device is not the conversion's to remove.
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("full"));
    // The node is made in the temporary folder with the device numbers of /dev/full, so a
    // conversion that did remove its output would take away this copy and not the system's own
    // device.
    if (mknod(native(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        QSKIP("making a device node needs root");
    const uint8_t code = convert(corpusDir() + QStringLiteral("/prettymidi__example.mid"), device);
    QCOMPARE(int(code), int(kMidiCannotWrite));
    // lstat() looks at the name itself without following a link, and the type check rules out that
    // a regular file has taken the node's place.
    struct stat status {};
    QCOMPARE(lstat(native(device).constData(), &status), 0);
    QVERIFY(S_ISCHR(status.st_mode));
}

// The reader's lines about the input's text events go to the stream the conversion is given;
// the converted file holds no text event.
void MidiConvertTest::textEventsGoToTheGivenStream()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    // A file from tmpfile() has no name to clean up and disappears when it is closed.
    FILE *text = std::tmpfile();
    QVERIFY(text);
    const uint8_t code = convertMidiToSingleTrack(
        native(corpusDir() + QStringLiteral("/jazz__test-2-tracks-type-1.mid")).constData(),
        native(out).constData(), MidiStepping::ToNextEvent, text);
    QByteArray written;
    // C requires a repositioning between writing to a stream and reading from it; this one also
    // takes the reading back to the start of the text.
    std::rewind(text);
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, text)) > 0)
        written.append(buffer, int(n));
    // Everything is read and the stream closed before the first check on the result, so a failing
    // check does not leave it open.
    std::fclose(text);
    QCOMPARE(int(code), int(kMidiConverted));
    QVERIFY2(written.contains("in midi text:\n"), written.constData());
    QVERIFY(written.contains("Thank you!"));
    QFile converted(out);
    QVERIFY(converted.open(QIODevice::ReadOnly));
    // The text reached the stream above, so the input did contain it, and its absence here means
    // that the conversion dropped it.
    QVERIFY(!converted.readAll().contains("Thank you!"));
}
