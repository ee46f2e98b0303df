/*
 * Declares the kit list tests. Qt Test runs the private slots in the order they are declared and
 * calls a _data slot just before its namesake, so a new test needs only a slot here and its body.
 */
#ifndef KITWRIGHT_TESTS_TEST_KITLIST_H
#define KITWRIGHT_TESTS_TEST_KITLIST_H

#include <QObject>

class TestKitList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkKitName_data();
    void checkKitName();
    void appendUserKitCreatesGroupAndRow();
    void remove_data();
    void remove();
    void removePresetKitIsRefusedWhateverTheAnswer();
    void move_data();
    void move();
    void rename_data();
    void rename();
    void renameIgnoresOtherItems();
    void addKitsReplacesPresetGroupAndNumbersUsersOn();
    void addKitsWithNothingChangesNothing();
    void addKitsStopsAtTheUserKitsACodeNames();
    void maxUserKitsFollowsLoadedPresets_data();
    void maxUserKitsFollowsLoadedPresets();
    void maxUserKitsAfterPresetsAreGone();
};

#endif
