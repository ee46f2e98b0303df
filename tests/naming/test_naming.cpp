/*
 * Checks the free function isValidName against a table: the _data slot adds rows of a text and the
 * expected verdict, and QTestLib runs the test slot once per row, so a failing row does not stop
 * the later ones.
 */
#include "naming.h"

#include <QtTest>

class TestNaming : public QObject {
    Q_OBJECT
private slots:
    void isValidName_data();
    void isValidName();
};

void TestNaming::isValidName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one letter") << "a" << true;
    QTest::newRow("one digit") << "7" << true;
    QTest::newRow("lone hyphen") << "-" << false;
    QTest::newRow("lone space") << " " << false;
    QTest::newRow("two letters") << "ab" << true;
    QTest::newRow("inner space") << "Kick 2" << true;
    QTest::newRow("all symbols") << "hi-hat_1.b~2" << true;
    QTest::newRow("apostrophe") << "O'Brien" << true;
    QTest::newRow("exclamation") << "Kick!" << false;
    QTest::newRow("leading blank") << " Kick" << false;
    QTest::newRow("trailing blank") << "Kick " << false;
    QTest::newRow("only blanks") << "   " << false;
    QTest::newRow("ends with symbol") << "Kick-" << false;
    QTest::newRow("starts with symbol") << "_Kick" << false;
    // The literal is split after \xbc because a hex escape takes in every hex digit that follows,
    // and the c of "ck" is one.
    QTest::newRow("umlaut") << QString::fromUtf8("K\xc3\xbc"
                                                 "ck")
                            << false;
    QTest::newRow("single umlaut") << QString::fromUtf8("\xc3\xbc") << false;
    QTest::newRow("payload separator") << "Kick*2" << false;
    QTest::newRow("line break") << "Kick\n2" << false;
}

void TestNaming::isValidName()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The leading :: reaches the free function; the plain name would find this slot, which takes
    // no arguments.
    QCOMPARE(::isValidName(text), valid);
}

QTEST_APPLESS_MAIN(TestNaming)
#include "test_naming.moc"
