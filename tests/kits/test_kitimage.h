/*
 * Declares the image conversion tests as private slots, which Qt Test finds through the
 * meta-object; a _data slot fills the table for its namesake.
 */
#ifndef KITWRIGHT_TESTS_TEST_KITIMAGE_H
#define KITWRIGHT_TESTS_TEST_KITIMAGE_H

#include <QObject>

class TestKitImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolvesReferences_data();
    void resolvesReferences();
    void carriesEveryKitAndPadField();
    void userCodeCountsAfterPresetKits();
    void codeBeyondTheImageGivesDefaultKit();
    void addKitsFromImage_data();
    void addKitsFromImage();
};

#endif
