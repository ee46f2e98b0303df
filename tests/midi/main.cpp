/*
 * Runs both test classes in one process and ORs their results, so zero means that both of them
 * passed.
 */
#include "tst_midiconvert.h"
#include "tst_midireader.h"

#include <QCoreApplication>
#include <QtTest>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        MidiReaderTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        MidiConvertTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
