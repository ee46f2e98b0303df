// The compiled-in pictures of the form: each one loads from the resources at the size the form
// relies on, the pictures drawn on a transparent ground keep transparent corners, and the
// pictures of different pad states really differ.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>

namespace {

const QString resourceDir = QStringLiteral(":/new/prefix1/res/");

struct Expected {
    const char *name;
    QSize size;
    bool transparentCorner;
};

// Every picture with its size. Pads 198 x 132 and small pads 146 x 48 are stretched over their
// cells; button icons are drawn at twice the size the form shows them (64 x 64 for 17 to 25
// pixel icons, 60 x 100 for the 30 x 50 move keys, 70 x 70 for the 35 pixel player buttons);
// branch marks are 32 x 32 and drawn smaller by the trees; song icons are the size they name.
const Expected pictures[] = {
    {"logo.ico", {128, 128}, true},        {"logo.png", {240, 48}, true},
    {"find.png", {64, 64}, true},          {"newGroup.png", {64, 64}, true},
    {"addGroup.png", {64, 64}, true},      {"new.png", {64, 64}, true},
    {"delete.png", {64, 64}, true},        {"reset.png", {64, 64}, true},
    {"export1.png", {64, 64}, true},       {"previous.png", {64, 64}, true},
    {"next.png", {64, 64}, true},          {"up.png", {60, 100}, true},
    {"down.png", {60, 100}, true},         {"play4.png", {70, 70}, true},
    {"pause2.png", {70, 70}, true},        {"stop.png", {70, 70}, true},
    {"bt_expand.png", {32, 32}, true},     {"bt_close.png", {32, 32}, true},
    {"backGround.png", {320, 240}, false}, {"none.png", {198, 132}, true},
    {"nNone.png", {198, 132}, true},       {"s3.png", {198, 132}, true},
    {"s4.png", {198, 132}, true},          {"ex_none.png", {146, 48}, true},
    {"exNone.png", {146, 48}, true},       {"exBlank.png", {146, 48}, true},
    {"song8x8.png", {8, 8}, true},         {"song10x10.png", {10, 10}, true},
    {"song12x12.png", {12, 12}, true},     {"song14x14.png", {14, 14}, true},
    {"song16x16.png", {16, 16}, true},
};

QImage load(const QString &name)
{
    return QImage(resourceDir + name).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void pictureLoadsAtItsSize_data();
    void pictureLoadsAtItsSize();
    void everyCompiledPictureIsListed();
    void statePicturesDiffer_data();
    void statePicturesDiffer();
};

void TestResources::pictureLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorner");
    for (const Expected &picture : pictures)
        QTest::newRow(picture.name)
            << QString::fromLatin1(picture.name) << picture.size << picture.transparentCorner;
}

void TestResources::pictureLoadsAtItsSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorner);
    const QImage image = load(name);
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
    const QPoint corners[] = {{0, 0},
                              {size.width() - 1, 0},
                              {0, size.height() - 1},
                              {size.width() - 1, size.height() - 1}};
    for (const QPoint &corner : corners)
        QCOMPARE(qAlpha(image.pixel(corner)) == 0, transparentCorner);
    // Something is drawn: the middle row is not entirely transparent.
    bool drawn = false;
    for (int x = 0; x < size.width() && !drawn; ++x)
        drawn = qAlpha(image.pixel(x, size.height() / 2)) > 0;
    QVERIFY(drawn);
}

void TestResources::everyCompiledPictureIsListed()
{
    QSet<QString> expected;
    for (const Expected &picture : pictures)
        expected.insert(QString::fromLatin1(picture.name));
    const QStringList entries = QDir(resourceDir).entryList(QDir::Files);
    QCOMPARE(QSet<QString>(entries.begin(), entries.end()), expected);
}

void TestResources::statePicturesDiffer_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("plain / split") << "s4.png"
                                   << "s3.png";
    QTest::newRow("plain / badge") << "s4.png"
                                   << "nNone.png";
    QTest::newRow("badge / before any kit") << "nNone.png"
                                            << "none.png";
    QTest::newRow("small plain / small badge") << "exBlank.png"
                                               << "exNone.png";
    QTest::newRow("small badge / before any kit") << "exNone.png"
                                                  << "ex_none.png";
    QTest::newRow("play / pause") << "play4.png"
                                  << "pause2.png";
    QTest::newRow("up / down") << "up.png"
                               << "down.png";
    QTest::newRow("open / closed branch") << "bt_expand.png"
                                          << "bt_close.png";
}

void TestResources::statePicturesDiffer()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(load(first) != load(second));
}

QTEST_MAIN(TestResources)
#include "test_resources.moc"
