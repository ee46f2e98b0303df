/*
 * Declares the Qt Test class for drag payloads, drops on inputs and the views made from them. The
 * name of a _data slot ties it to its test: it fills the rows, and the test then runs once for
 * each row.
 */
#ifndef KITWRIGHT_TESTS_TEST_PADPANEL_H
#define KITWRIGHT_TESTS_TEST_PADPANEL_H

#include <QObject>

class TestPadPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseDragPayload_data();
    void parseDragPayload();
    void dragPayloadBytes_data();
    void dragPayloadBytes();
    void payloadKeepsNameAndKey_data();
    void payloadKeepsNameAndKey();
    void threeSoundsOnPad1();
    void dropBesideASecondSoundAlone_data();
    void dropBesideASecondSoundAlone();
    void standInNames_data();
    void standInNames();
    void midiMovesBetweenPads();
    void extTrigTakesOneSoundAndNoMidi();
    void dropsThatChangeNothing_data();
    void dropsThatChangeNothing();
    void clearAllKeepsTheOtherKind();
    void padView_data();
    void padView();
    void emptyPanel();
    void songIcon_data();
    void songIcon();
    void pictureStyleSheets();
};

#endif
