// The conversion cache through convertSound and the real ffmpeg: what it is keyed by, damaged
// entries and its bound. A hit is told from a conversion by altering the entry's samples (same
// length): only a hit gives the altered bytes.
#include "audiotesthelpers.h"

#include "conversioncache.h"
#include "soundconversion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

class TestConversionCache : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QTemporaryDir cacheHome;
    QByteArray oldCacheHome;
    QString path(const QString &name) const { return dir.filePath(name); }
    QString cacheFolder() const { return ConversionCache::defaultLocation(); }

    QStringList entries() const
    {
        QStringList paths;
        for (const QFileInfo &info :
             QDir(cacheFolder()).entryInfoList({QStringLiteral("*.pcm")}, QDir::Files))
            paths << info.filePath();
        return paths;
    }

    // A 0.2 s stereo sound at 44.1 kHz whose samples start from `seed`.
    static QByteArray sound(int seed)
    {
        QByteArray samples;
        for (int i = 0; i < 8820 * 2; ++i)
            fixture::u16(samples, quint32(quint16(seed + i * 37)));
        return plainWav(samples, 44100, 2);
    }

    QByteArray convert(const QString &input)
    {
        RecordingReporter reporter;
        const QString out = path(QStringLiteral("out.raw"));
        if (convertSound(input, out, false, {}, reporter) == 0 || !reporter.messages.isEmpty())
            return {};
        return readFile(out);
    }

    // ffmpeg's own conversion of an input, without the cache.
    QByteArray reference(const QString &input)
    {
        const QString out = path(QStringLiteral("reference.raw"));
        if (!ffmpeg({"-i", input, "-ar", "48000", "-ac", "1", "-f", "s16le", out}))
            return {};
        return readFile(out);
    }

    // Inverts every sample byte of the one entry, keeping its header and length.
    bool alterEntry()
    {
        const QStringList all = entries();
        if (all.size() != 1)
            return false;
        QFile entry(all[0]);
        if (!entry.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = entry.readAll();
        for (int i = bytes.size() - 200; i < bytes.size(); ++i)
            bytes[i] = char(~bytes[i]);
        return entry.seek(0) && entry.write(bytes) == bytes.size();
    }

    // Converts the sound once with an empty cache (which fills it), then alters the entry.
    bool fillAndAlter(const QString &input, QByteArray &converted)
    {
        ConversionCache().clear();
        converted = convert(input);
        // The first conversion of a process may only teach the cache ffmpeg's version.
        if (entries().isEmpty())
            converted = convert(input);
        return !converted.isEmpty() && converted == reference(input) && alterEntry();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(cacheHome.isValid());
        oldCacheHome = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
        QVERIFY(cacheFolder().startsWith(cacheHome.path()));
    }

    void cleanupTestCase() { qputenv("XDG_CACHE_HOME", oldCacheHome); }

    // The same file unchanged is a hit; any change to its content is a miss, even one that keeps
    // its size and puts its modification time back.
    void keying_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("hit");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("same size, modification time restored") << "content" << false;
        QTest::newRow("only touched") << "touch" << false;
    }

    void keying()
    {
        QFETCH(QString, change);
        QFETCH(bool, hit);
        const QString input = path(QStringLiteral("keyed.wav"));
        QVERIFY(writeFile(input, sound(1)));
        QByteArray first;
        QVERIFY(fillAndAlter(input, first));

        if (change == QLatin1String("content")) {
            const QByteArray name = QFile::encodeName(input);
            struct stat before {};
            QVERIFY(::stat(name.constData(), &before) == 0);
            QVERIFY(writeFile(input, sound(2)));
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
            struct stat after {};
            QVERIFY(::stat(name.constData(), &after) == 0);
            QCOMPARE(after.st_size, before.st_size);
            QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        } else if (change == QLatin1String("touch")) {
            QFile touched(input);
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                        QFileDevice::FileModificationTime));
        }

        const QByteArray second = convert(input);
        QVERIFY(!second.isEmpty());
        if (hit) {
            QCOMPARE(second.size(), first.size());
            QVERIFY(second != first);
        } else {
            QVERIFY(second == reference(input));
        }
    }

    // A different conversion or different settings after it never find another's entry.
    void keyHoldsTheRecipe_data()
    {
        QTest::addColumn<ConversionRecipe>("other");
        const ConversionRecipe base{"ffmpeg version 1", {"-ar", "48000"}, {}};
        QTest::newRow("same") << base;
        QTest::newRow("other arguments")
            << ConversionRecipe{base.ffmpegVersion, {"-ar", "44100"}, {}};
        QTest::newRow("other ffmpeg") << ConversionRecipe{"ffmpeg version 2", base.arguments, {}};
        QTest::newRow("settings after conversion")
            << ConversionRecipe{base.ffmpegVersion, base.arguments, {"normalise"}};
    }

    void keyHoldsTheRecipe()
    {
        QFETCH(ConversionRecipe, other);
        const ConversionRecipe base{"ffmpeg version 1", {"-ar", "48000"}, {}};
        const QString input = path(QStringLiteral("recipe.wav"));
        const QString samples = path(QStringLiteral("recipe.raw"));
        QVERIFY(writeFile(input, sound(3)));
        QVERIFY(writeFile(samples, QByteArray(4000, 'x')));
        const ConversionCache cache;
        QVERIFY(cache.clear());
        QVERIFY(cache.store(ConversionCache::key(input, base), samples));

        const QString out = path(QStringLiteral("fetched.raw"));
        const qint64 length = cache.fetch(ConversionCache::key(input, other), out);
        const bool same = QTest::currentDataTag() == QLatin1String("same");
        QCOMPARE(length, same ? 4000 : -1);
        if (same)
            QVERIFY(readFile(out) == QByteArray(4000, 'x'));
    }

    // An entry that does not match its header is not used and is removed; the sound is then
    // converted again.
    void damagedEntry_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut short") << "truncate";
        QTest::newRow("bytes added") << "append";
        QTest::newRow("header overwritten") << "header";
        QTest::newRow("empty") << "empty";
    }

    void damagedEntry()
    {
        QFETCH(QString, damage);
        const QString input = path(QStringLiteral("damaged.wav"));
        QVERIFY(writeFile(input, sound(4)));
        QByteArray first;
        QVERIFY(fillAndAlter(input, first));
        const QString entry = entries().value(0);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("truncate"))
            QVERIFY(file.resize(file.size() - 2));
        else if (damage == QLatin1String("append"))
            QVERIFY(file.seek(file.size()) && file.write("xx") == 2);
        else if (damage == QLatin1String("header"))
            QVERIFY(file.write("NOTACACHEENTRY") == 14);
        else
            QVERIFY(file.resize(0));
        file.close();

        const QString out = path(QStringLiteral("after.raw"));
        QCOMPARE(ConversionCache().fetch(ConversionCache::key(input, {"x", {}, {}}), out), -1);
        RecordingReporter reporter;
        QCOMPARE(convertSound(input, out, false, {}, reporter), quint32(first.size()));
        QVERIFY(readFile(out) == reference(input));
        // Replaced by a whole entry of the new conversion.
        QCOMPARE(entries().size(), 1);
        QVERIFY(QFileInfo(entries()[0]).size() > first.size());
        QVERIFY(convert(input) == first);
    }

    // Preparing a sound whose conversion is cached prepares the cached samples, as it would
    // prepare a fresh conversion.
    void preparedFromTheCache()
    {
        const QString input = path(QStringLiteral("prepared.wav"));
        QByteArray samples(9600, '\0');
        for (int i = 4800; i < samples.size(); i += 2)
            samples[i + 1] = char(i % 7 == 0 ? 0x20 : 0x10);
        QVERIFY(writeFile(input, plainWav(samples, 48000, 1)));
        QByteArray converted;
        QVERIFY(fillAndAlter(input, converted));
        QVERIFY(ConversionCache().clear());
        QVERIFY(convert(input) == converted);
        QCOMPARE(entries().size(), 1);

        SoundPreparation preparation;
        preparation.trimStart = true;
        preparation.normalize = true;
        const QString fresh = path(QStringLiteral("fresh.raw"));
        QVERIFY(writeFile(fresh, reference(input)));
        PreparedSound expected;
        QVERIFY(prepareSound(fresh, fresh, false, preparation, expected));
        QVERIFY(expected.trimmedBytes > 0);
        RecordingReporter reporter;
        const QString out = path(QStringLiteral("prepared.raw"));
        PreparedSound result;
        QCOMPARE(convertPreparedSound(input, out, false, preparation, {}, reporter, &result),
                 quint32(expected.bytes));
        QVERIFY(readFile(out) == readFile(fresh));
        QCOMPARE(result.trimmedBytes, expected.trimmedBytes);
        // The cached conversion itself is left as ffmpeg wrote it.
        QVERIFY(convert(input) == converted);
    }

    // Storing keeps the folder within its limit, removing the least recently used entries.
    void bound()
    {
        const ConversionCache cache;
        QVERIFY(cache.clear());
        const QString samples = path(QStringLiteral("bound.raw"));
        QVERIFY(writeFile(samples, QByteArray(10000, 's')));
        const ConversionRecipe recipe{"ffmpeg version 1", {}, {}};
        QStringList keys;
        for (int i = 0; i < 3; ++i) {
            const QString input = path(QStringLiteral("bound%1.wav").arg(i));
            QVERIFY(writeFile(input, sound(10 + i)));
            keys << ConversionCache::key(input, recipe);
        }
        // Room for two entries and a half.
        QVERIFY(cache.setLimit(25000 + 2 * 600));
        QCOMPARE(cache.limit(), qint64(25000 + 2 * 600));
        QVERIFY(cache.store(keys[0], samples));
        QVERIFY(cache.store(keys[1], samples));
        // Entry 0 older than entry 1, then used again: entry 1 is the least recently used.
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList stored = entries();
        QCOMPARE(stored.size(), 2);
        for (const QString &entryPath : stored) {
            QFile entry(entryPath);
            QVERIFY(entry.open(QIODevice::ReadWrite));
            QVERIFY(entry.setFileTime(now.addSecs(-100), QFileDevice::FileModificationTime));
        }
        QCOMPARE(cache.fetch(keys[0], path(QStringLiteral("used.raw"))), 10000);

        QVERIFY(cache.store(keys[2], samples));
        QCOMPARE(entries().size(), 2);
        QVERIFY(cache.size() <= cache.limit());
        QCOMPARE(cache.fetch(keys[1], path(QStringLiteral("gone.raw"))), -1);
        QCOMPARE(cache.fetch(keys[0], path(QStringLiteral("kept.raw"))), 10000);
        QCOMPARE(cache.fetch(keys[2], path(QStringLiteral("new.raw"))), 10000);

        // A limit of nothing keeps nothing.
        QVERIFY(cache.setLimit(0));
        QCOMPARE(entries().size(), 0);
        QVERIFY(!cache.store(keys[0], samples));
        QVERIFY(cache.setLimit(ConversionCache::kDefaultLimit));
    }
};

Q_DECLARE_METATYPE(ConversionRecipe)

int runConversionCacheTests(int argc, char **argv)
{
    TestConversionCache test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_conversioncache.moc"
