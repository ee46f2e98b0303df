/*
 * Runs four Qt Test classes in turn on one QGuiApplication, each in its own block so that it is
 * destroyed before the next starts, and sums their failure counts.
 */
#include "test_kitimage.h"
#include "test_kitlist.h"
#include "test_kitstatefile.h"
#include "test_padpanel.h"

#include <QGuiApplication>
#include <QtTest>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int failures = 0;
    {
        TestKitList test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        TestKitImage test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        TestKitStateFile test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        TestPadPanel test;
        failures += QTest::qExec(&test, argc, argv);
    }
    // Reduces the sum to 0 or 1, as a process exit status may keep only its low eight bits.
    return failures == 0 ? 0 : 1;
}
