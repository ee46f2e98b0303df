// The three key forms: told apart, taken apart and built in one place.
#include "itemkey.h"

#include <QTest>

// Feeds a table of strings to parseItemKey and checks the form, path and index that come back,
// then builds keys with makeContentKey and parses one again. In the rows, a key that ends in ":I"
// or ":U" and exactly five digits is split into path and number. The other strings are the File
// form, where the path is the whole string and the index is -1.
class TestItemKey : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void makeRoundTrips();
};

void TestItemKey::parse_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::newRow("file") << "/s/kick.wav" << int(ItemKey::Form::File) << "/s/kick.wav" << -1;
    QTest::newRow("preset") << "/p/pad.pcdx:I00007" << int(ItemKey::Form::Internal) << "/p/pad.pcdx"
                            << 7;
    QTest::newRow("embedded") << "/p/pad.pcdx:U01199" << int(ItemKey::Form::Embedded)
                              << "/p/pad.pcdx" << 1199;
    // The split is made at the end of the string: the ":Ia" in the folder name stays in the path,
    // and ":U00003" gives 3.
    QTest::newRow("mark earlier in the path")
        << "/x:Ia/y.pcdx:U00003" << int(ItemKey::Form::Embedded) << "/x:Ia/y.pcdx" << 3;
    QTest::newRow("library file holding :I")
        << "/s/Drum:Intro.wav" << int(ItemKey::Form::File) << "/s/Drum:Intro.wav" << -1;
    QTest::newRow("library file holding :U")
        << "/mnt/a:Ub.wav" << int(ItemKey::Form::File) << "/mnt/a:Ub.wav" << -1;
    QTest::newRow("four digits") << "/p/pad.pcdx:U0001" << int(ItemKey::Form::File)
                                 << "/p/pad.pcdx:U0001" << -1;
    QTest::newRow("six digits") << "/p/pad.pcdx:U000001" << int(ItemKey::Form::File)
                                << "/p/pad.pcdx:U000001" << -1;
    QTest::newRow("letter among the digits")
        << "/p/pad.pcdx:U00a01" << int(ItemKey::Form::File) << "/p/pad.pcdx:U00a01" << -1;
    QTest::newRow("other mark") << "/p/pad.pcdx:X00001" << int(ItemKey::Form::File)
                                << "/p/pad.pcdx:X00001" << -1;
    QTest::newRow("short") << ":U1" << int(ItemKey::Form::File) << ":U1" << -1;
    // With nothing before the mark the key is still Internal, with an empty path, so an empty path
    // does not mean a failed parse.
    QTest::newRow("mark and digits alone") << ":I00002" << int(ItemKey::Form::Internal) << "" << 2;
}

void TestItemKey::parse()
{
    QFETCH(QString, key);
    QFETCH(int, form);
    QFETCH(QString, path);
    QFETCH(int, index);
    const ItemKey parsed = parseItemKey(key);
    QCOMPARE(int(parsed.form), form);
    QCOMPARE(parsed.path, path);
    QCOMPARE(parsed.index, index);
    // isContentKey has to agree with parseItemKey on every row: true for Internal and Embedded,
    // false for File.
    QCOMPARE(isContentKey(key), form != int(ItemKey::Form::File));
}

void TestItemKey::makeRoundTrips()
{
    QCOMPARE(makeContentKey(QStringLiteral("/p/a.pcdx"), ItemKey::Form::Internal, 7),
             QStringLiteral("/p/a.pcdx:I00007"));
    // 1199 is padded to "01199", and the ":I" inside the file name must survive both building and
    // parsing.
    const QString key =
        makeContentKey(QStringLiteral("/p/Drum:Intro.pcdx"), ItemKey::Form::Embedded, 1199);
    QCOMPARE(key, QStringLiteral("/p/Drum:Intro.pcdx:U01199"));
    const ItemKey parsed = parseItemKey(key);
    QCOMPARE(int(parsed.form), int(ItemKey::Form::Embedded));
    QCOMPARE(parsed.path, QStringLiteral("/p/Drum:Intro.pcdx"));
    QCOMPARE(parsed.index, 1199);
}

int runItemKeyTests(int argc, char **argv)
{
    TestItemKey test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_itemkey.moc"
