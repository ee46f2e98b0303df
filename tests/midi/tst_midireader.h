/*
 * Declares a Qt Test class whose private slots are the test cases: QTestLib finds them by name and
 * runs them in declaration order, and a slot ending in _data fills the table that its namesake
 * without the suffix then goes through, once per row.
 */
#ifndef KITWRIGHT_TESTS_TST_MIDIREADER_H
#define KITWRIGHT_TESTS_TST_MIDIREADER_H

#include <QObject>

class MidiReaderTest : public QObject {
    Q_OBJECT

private slots:
    void refusedFiles_data();
    void refusedFiles();
    void otherChunksArePassedOver();
    void zeroTracksFinishAtOnce();
    void declaredTracksAreRead_data();
    void declaredTracksAreRead();
    void eventWaitsForItsDeltaTime();
    void handedOverEvents_data();
    void handedOverEvents();
    void onlyLastEndingTrackHandsOverItsEnd();
    void mutedTrackKeepsTempoEvents();
    void callbacksReportTempoMeterAndBeats();
    void beatCallbackCanHoldTheStep();
    void textEventsPrintAndAreNotHandedOver_data();
    void textEventsPrintAndAreNotHandedOver();
    void metaEventsFollowTheirLength_data();
    void metaEventsFollowTheirLength();
    void tracksThatRunOutEndThere_data();
    void tracksThatRunOutEndThere();
    void openReadsFilesReadOnly();
    void openFailsOnMissingInput();
    void lengthsLeaveTheReaderAsItWas();
    void rewindStartsOver();
};

#endif
