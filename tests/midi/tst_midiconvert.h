/*
 * Declares a Qt Test class whose private slots the framework calls by itself. A slot ending in
 * _data fills the table for the slot it is named after, and that slot then runs once per row. The
 * pairing is by name, so both halves must be renamed together.
 */
#ifndef KITWRIGHT_TESTS_TST_MIDICONVERT_H
#define KITWRIGHT_TESTS_TST_MIDICONVERT_H

#include <QObject>

class MidiConvertTest : public QObject {
    Q_OBJECT

private slots:
    void corpusKeepsItsEvents_data();
    void corpusKeepsItsEvents();
    void corpusOutputsArePinned_data();
    void corpusOutputsArePinned();
    void conversionPromises_data();
    void conversionPromises();
    void steppingToNextEventMatchesOneTick_data();
    void steppingToNextEventMatchesOneTick();
    void lengthMatchesStepToNextEvent_data();
    void lengthMatchesStepToNextEvent();
    void goldenFiles_data();
    void goldenFiles();
    void otherChunkConvertsLikeTheSongWithout();
    void outputBytes_data();
    void outputBytes();
    void longSilenceConvertsQuickly();
    void writeVarLenGroups_data();
    void writeVarLenGroups();
    void failuresLeaveNoOutput();
    void writeFailureRemovesOutput();
    void writeFailureLeavesADeviceAlone();
    void textEventsGoToTheGivenStream();
};

#endif
