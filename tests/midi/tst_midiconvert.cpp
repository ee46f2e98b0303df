#include "tst_midiconvert.h"

#include "midiconvert.h"
#include "smfbuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using smf::Event;
using Events = QVector<Event>;

namespace {

QString corpusDir()
{
    return qEnvironmentVariable("KW_TESTDATA") + QStringLiteral("/midi");
}

QStringList corpusFiles()
{
    return QDir(corpusDir()).entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
}

// Corpus files that are no acceptable input: format 2, no MThd, a chunk longer than the file.
const QStringList kRefused{
    QStringLiteral("jazz__test-2-tracks-type-2.mid"),
    QStringLiteral("jazz__test-not-a-midi-file.mid"),
    QStringLiteral("nfr__MIDIBadTrackLength.mid"),
};

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

uint8_t convert(const QString &in, const QString &out,
                MidiStepping stepping = MidiStepping::ToNextEvent)
{
    return convertMidiToSingleTrack(native(in).constData(), native(out).constData(), stepping);
}

const QByteArray kEnd = smf::bytes({0xFF, 0x2F, 0x00});

} // namespace

void MidiConvertTest::corpusKeepsItsEvents_data()
{
    QTest::addColumn<QString>("name");
    const QStringList files = corpusFiles();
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
    QCOMPARE(out.left(12), smf::header(0, 1, 0).left(12));
    QCOMPARE(out.mid(12, 2), in.mid(12, 2));
    QCOMPARE(out.mid(14, 4), QByteArray("MTrk"));
    QCOMPARE(out.mid(18, 4), smf::be32(quint32(out.size() - 22)));
    QCOMPARE(out.right(4), smf::bytes({0x00, 0xFF, 0x2F, 0x00}));

    int inCode = -1;
    int outCode = -1;
    Events expected = smf::playFile(input, &inCode);
    const Events got = smf::playFile(output, &outCode);
    QCOMPARE(inCode, kMidiOk);
    QCOMPARE(outCode, kMidiOk);
    // When no input track handed over an end-of-track event (the last one to end ran out of
    // bytes), the appended one ends the output track.
    if (expected.isEmpty() || expected.last().bytes != kEnd)
        expected.append({expected.isEmpty() ? 0 : expected.last().time, kEnd});
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        if (!(got[i] == expected[i]))
            QFAIL(qPrintable(QStringLiteral("event %1: %2 instead of %3")
                                 .arg(i)
                                 .arg(smf::describe({got[i]}), smf::describe({expected[i]}))));
    }
}

void MidiConvertTest::steppingToNextEventMatchesOneTick_data()
{
    corpusKeepsItsEvents_data();
}

void MidiConvertTest::steppingToNextEventMatchesOneTick()
{
    QFETCH(QString, name);
    if (kRefused.contains(name))
        return;
    QTemporaryDir dir;
    const QString input = corpusDir() + QLatin1Char('/') + name;
    const QString fast = dir.filePath(QStringLiteral("fast.mid"));
    const QString literal = dir.filePath(QStringLiteral("literal.mid"));
    QCOMPARE(int(convert(input, fast, MidiStepping::ToNextEvent)), 0);
    QCOMPARE(int(convert(input, literal, MidiStepping::OneTick)), 0);
    const QByteArray fastBytes = smf::readFile(fast);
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
    quint32 walked = quint32(reader.ops.step(&reader, 0, nullptr, nullptr, 0));
    while (!reader.ops.isFinished(&reader))
        walked += quint32(reader.ops.step(&reader, -1, nullptr, nullptr, 0));
    reader.ops.close(&reader);
    QCOMPARE(quint32(length), walked);
}

void MidiConvertTest::goldenFiles_data()
{
    QTest::addColumn<QString>("name");
    const QStringList golden = QDir(QStringLiteral(KW_MIDI_GOLDEN_DIR))
                                   .entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
    QVERIFY(!golden.isEmpty());
    for (const QString &name : golden)
        QTest::newRow(qPrintable(name)) << name;
}

void MidiConvertTest::goldenFiles()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString output = dir.filePath(name);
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
    QVERIFY(bytes.size() > 26);
    QVERIFY(bytes == smf::readFile(without));
}

void MidiConvertTest::outputBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("track");
    const QByteArray tempo = smf::bytes({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});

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
    QTest::newRow("running status: one status byte, again after a tempo event")
        << smf::file(0, 96,
                     {smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(0, {0x90, 0x3E, 0x40}) +
                      smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) +
                      smf::event(0, {0x90, 0x40, 0x40}) + smf::event(0, {0xF0, 0x01, 0xF7}) +
                      smf::event(0, {0x42, 0x40}) + smf::endOfTrack()})
        << smf::bytes({0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40, 0x00}) + tempo +
               smf::bytes({0x00, 0x90, 0x40, 0x40, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x90, 0x42, 0x40,
                           0x00, 0xFF, 0x2F, 0x00});
    QTest::newRow("delta-time 480 as 83 60")
        << smf::file(0, 480,
                     {smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(480, {0x80, 0x3C, 0x00}) +
                      smf::endOfTrack()})
        << smf::bytes(
               {0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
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
    const QByteArray expected =
        smf::header(0, 1, quint16((uchar(input[12]) << 8) | uchar(input[13]))) +
        QByteArray("MTrk") + smf::be32(quint32(body.size())) + body;
    const QByteArray got = smf::readFile(out);
    QVERIFY2(got == expected, got.toHex(' ').constData());
}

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
    QTest::newRow("0x10000000") << 0x10000000u << smf::bytes({0x81, 0x80, 0x80, 0x80, 0x00});
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << smf::bytes({0x8F, 0xFF, 0xFF, 0xFF, 0x7F});
}

void MidiConvertTest::writeVarLenGroups()
{
    QFETCH(quint32, value);
    QFETCH(QByteArray, expected);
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
    QVERIFY(smf::writeFile(bad, smf::header(2, 1, 96) + smf::track(smf::endOfTrack())));

    QCOMPARE(int(convert(dir.filePath(QStringLiteral("missing.mid")), out)), int(kMidiCannotOpen));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(int(convert(bad, out)), int(kMidiBadFile));
    QVERIFY(!QFile::exists(out));
    QCOMPARE(int(convert(good, dir.filePath(QStringLiteral("no/such/dir/out.mid")))),
             int(kMidiCannotWrite));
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
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 200;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const uint8_t code = convert(corpusDir() + QStringLiteral("/prettymidi__example.mid"), out);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(int(code), int(kMidiCannotWrite));
    QVERIFY(!QFile::exists(out));
    // The same conversion without the limit works.
    QCOMPARE(int(convert(corpusDir() + QStringLiteral("/prettymidi__example.mid"), out)), 0);
    QVERIFY(QFileInfo(out).size() > 200);
}
