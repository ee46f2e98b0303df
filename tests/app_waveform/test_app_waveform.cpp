// The outline of the previewed sound on the real window, with real ffmpeg conversions and the
// real media player (a fakesink): it is read without holding the window up, follows the play
// position, seeks on a click and shows stored sounds of content files too.
#include "audiotesthelpers.h"
#include "previewtime.h"
#include "waveformview.h"
#include "windowfixture.h"

#include <QLabel>
#include <QSlider>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>

class TestAppWaveform : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void longSoundDoesNotHoldTheWindow();
    void followsThePlayerAndSeeks();
    void storedSoundIsDrawn();

private:
    WaveformView *waveform() { return widget<WaveformView>(w(), "waveformView"); }
    // A user group "Drums" holding the files, through the add dialogs.
    void addSounds(const QStringList &files);
    // Makes item `item` of group `group` the selected sound, as a press on it does.
    void select(int group, int item);
    QString tone_, long_;
};

void TestAppWaveform::initTestCase()
{
    QVERIFY(enterHome());
    tone_ = home_.filePath(QStringLiteral("tone.flac"));
    long_ = home_.filePath(QStringLiteral("long.wav"));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=20", tone_}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=220:duration=330:sample_rate=48000", "-ac",
                    "1", long_}));
}

void TestAppWaveform::init()
{
    clearLibraries();
    QVERIFY(openWindow());
}

void TestAppWaveform::cleanup()
{
    closeWindow();
}

void TestAppWaveform::addSounds(const QStringList &files)
{
    dialogs_->textAnswers.enqueue(QStringLiteral("Drums"));
    dialogs_->fileAnswers.enqueue(files);
    click("btSoundAdd");
    QCOMPARE(w().soundModel->rowCount(QModelIndex()), 1);
    dialogs_->calls.clear();
}

void TestAppWaveform::select(int group, int item)
{
    QStandardItemModel *model = w().soundModel;
    widget<QTreeView>(w(), "treeViewSoundList")
        ->setCurrentIndex(model->index(item, 0, model->index(group, 0)));
    w().selectSoundForPreview();
}

// Five and a half minutes: near the longest sound a conversion accepts (32 MB of samples).
void TestAppWaveform::longSoundDoesNotHoldTheWindow()
{
    addSounds({long_});
    select(0, 0);
    QVERIFY(!waveform()->hasPeaks());
    click("btPlay");
    QVERIFY2(dialogs_->calls.isEmpty(),
             qPrintable(dialogs_->calls.value(0).title + QLatin1Char('|') +
                        dialogs_->calls.value(0).text));
    // The outline is being read while the window goes on: nothing is there yet, and a timer
    // of the window's thread fires before it arrives.
    QVERIFY(!waveform()->hasPeaks());
    int ticks = 0;
    int ticksBeforePeaks = -1;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        ++ticks;
        if (ticksBeforePeaks < 0 && waveform()->hasPeaks())
            ticksBeforePeaks = ticks - 1;
    });
    timer.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(ticksBeforePeaks >= 0, 60000);
    QVERIFY2(ticksBeforePeaks > 0, "the window waited for the outline");
    QCOMPARE(waveform()->durationMs(), qint64(330000));
}

void TestAppWaveform::followsThePlayerAndSeeks()
{
    addSounds({tone_, long_});
    select(0, 0);
    click("btPlay");
    QTRY_VERIFY_WITH_TIMEOUT(waveform()->hasPeaks(), 30000);
    QCOMPARE(waveform()->durationMs(), qint64(20000));
    click("btPlay"); // paused

    // A position as the player reports it moves the mark.
    QVERIFY(QMetaObject::invokeMethod(&w(), "updatePosition", Q_ARG(qint64, 4000)));
    QCOMPARE(waveform()->position(), qint64(4000));
    // The fifth already played is drawn in the slider's blue, the rest in grey.
    const QImage shot = waveform()->grab().toImage();
    const auto columnHas = [&shot](int x, const QColor &colour) {
        for (int y = 0; y < shot.height(); ++y) {
            if (shot.pixelColor(x, y) == colour)
                return true;
        }
        return false;
    };
    const QColor played(0x4C, 0x85, 0xFB), ahead(200, 200, 200);
    const int width = shot.width();
    QVERIFY(columnHas(width / 10, played));
    QVERIFY(!columnHas(width / 10, ahead));
    QVERIFY(columnHas(width * 6 / 10, ahead));
    QVERIFY(!columnHas(width * 6 / 10, played));

    // A click three quarters across asks the player for 15 seconds.
    const QPoint at(waveform()->width() * 3 / 4, waveform()->height() / 2);
    const qint64 expected = waveform()->timeAt(at.x());
    QVERIFY(qAbs(expected - 15000) <= 20000 / waveform()->width() + 1);
    QTest::mouseClick(waveform(), Qt::LeftButton, {}, at);
    QCOMPARE(w().playPosition, expected);
    QCOMPARE(waveform()->position(), expected);
    QCOMPARE(widget<QSlider>(w(), "horizontalSliderPlay")->value(), int(expected));
    QCOMPARE(widget<QLabel>(w(), "labProcessTime")->text(), positionText(expected));

    // After a stop the outline stays; a click there waits, paused, at the clicked point.
    click("btStop");
    QCOMPARE(waveform()->position(), qint64(0));
    QVERIFY(waveform()->hasPeaks());
    const QPoint quarter(waveform()->width() / 4, waveform()->height() / 2);
    QTest::mouseClick(waveform(), Qt::LeftButton, {}, quarter);
    QCOMPARE(w().mediaPlayer->state(), QMediaPlayer::PausedState);
    QCOMPARE(w().playPosition, waveform()->timeAt(quarter.x()));
    QCOMPARE(widget<QLabel>(w(), "labProcessTime")->text(),
             positionText(waveform()->timeAt(quarter.x())));

    // Another sound takes the outline away until it is played.
    select(0, 1);
    QVERIFY(!waveform()->hasPeaks());
    select(0, 0);
    QVERIFY(!waveform()->hasPeaks());
    click("btPlay");
    QTRY_VERIFY_WITH_TIMEOUT(waveform()->hasPeaks(), 30000);
    QCOMPARE(waveform()->durationMs(), qint64(20000));
}

void TestAppWaveform::storedSoundIsDrawn()
{
    fixture::File file = fixture::sampleFile();
    // 48 samples of one value, then 48 of another.
    file.sounds = {{"steps", QByteArray(96, '\x10') + QByteArray(96, '\xF0')}};
    import(write(QStringLiteral("pad.pcdx"), file.build()));
    dialogs_->calls.clear();
    QStandardItemModel *model = w().soundModel;
    const int group = model->rowCount() - 1;
    QVERIFY(model->index(0, 1, model->index(group, 0)).data().toString().endsWith(":U00000"));
    select(group, 0);
    click("btPlay");
    QVERIFY2(dialogs_->calls.isEmpty(),
             qPrintable(dialogs_->calls.value(0).title + QLatin1Char('|') +
                        dialogs_->calls.value(0).text));
    QTRY_VERIFY_WITH_TIMEOUT(waveform()->hasPeaks(), 30000);
    QCOMPARE(waveform()->durationMs(), qint64(2));
    // The stored samples, 0x1010 and then 0xF0F0 as signed 16-bit values, in the order stored.
    QStringList filled;
    const WaveformPeaks &p = waveform()->peaks();
    for (int c = 0; c < p.low.size(); ++c) {
        const QString column = QStringLiteral("%1..%2").arg(p.low[c]).arg(p.high[c]);
        if (p.low[c] <= p.high[c] && (filled.isEmpty() || filled.last() != column))
            filled << column;
    }
    QCOMPARE(filled, (QStringList{"4112..4112", "-3856..-3856"}));
}

QTEST_MAIN(TestAppWaveform)
#include "test_app_waveform.moc"
