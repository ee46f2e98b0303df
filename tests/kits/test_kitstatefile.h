/*
 * Declares a Qt Test class whose private slots run in declaration order, where a slot ending in
 * _data builds rows for its namesake.
 */
#ifndef KITWRIGHT_TESTS_TEST_KITSTATEFILE_H
#define KITWRIGHT_TESTS_TEST_KITSTATEFILE_H

#include <QObject>

class TestKitStateFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFieldComesBack();
    void refusedFiles_data();
    void refusedFiles();
    void writeReplacesWhole();
    void fifoIsNotOpened();
    void changedFileLosesItsReferences();
    void removeFromInput_data();
    void removeFromInput();
    void swapSounds();
};

#endif
