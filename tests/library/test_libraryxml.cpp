// The library XML files: round trip, the written form, and what reading accepts and ignores.
#include "librarytesthelpers.h"
#include "libraryxml.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <unistd.h>

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// that the slot of the same name is then run against, once per row. The tests compare lists
// through describe(), which renders a list as "[group]: [name]=[file], [name]=[file] | [group]: "
// and so shows blanks at the edges of a text and groups that hold no sounds.
class TestLibraryXml : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void writtenForm();
    void emptyListWritesEmptyRoot();
    void reading_data();
    void reading();
    void readErrorSaysWhere_data();
    void readErrorSaysWhere();
    void writerLeavesOutOfNamesWhatXmlCannotHold_data();
    void writerLeavesOutOfNamesWhatXmlCannotHold();
    void writerNeverChangesAPath_data();
    void writerNeverChangesAPath();
    void moveAsideNeverReplaces();
    void missingFileGivesNothing();
    void failedWriteKeepsPreviousFile_data();
    void failedWriteKeepsPreviousFile();
    void writeReplacesWholeFile();
    void baseNameOf_data();
    void baseNameOf();

private:
    // Shared by the tests that only need some path to write to, so each of them uses a file name
    // of its own and none.xml must never be created here. Tests that compare folder listings or
    // block a path make their own QTemporaryDir instead.
    QTemporaryDir dir_;
};

void TestLibraryXml::roundTrip_data()
{
    QTest::addColumn<QByteArray>("localeCodec");
    QTest::addColumn<QString>("location");
    // A Latin-1 locale must not matter: the file is UTF-8 whatever the locale says.
    QTest::newRow("Latin-1 locale") << QByteArray("ISO-8859-1") << "latin/soundlist.xml";
    // An empty codec name leaves the locale codec as it is. Neither row's folder exists
    // beforehand, so the write succeeds only if writeLibraryXml() creates missing folders.
    QTest::newRow("non-Latin folder") << QByteArray() << "音色库/soundlist.xml";
}

void TestLibraryXml::roundTrip()
{
    QFETCH(QByteArray, localeCodec);
    QFETCH(QString, location);
    // The locale codec is global to the process, so it is saved here and put back below; otherwise
    // the tests that follow would run under Latin-1.
    QTextCodec *const previous = QTextCodec::codecForLocale();
    if (!localeCodec.isEmpty())
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(localeCodec));
    const QString path = dir_.filePath(location);
    LibraryList list;
    list.append({QStringLiteral("Drums & <Bass> \"quoted\" 'single'"),
                 {{QStringLiteral("kick & snare <1>"), QStringLiteral("/samples/鼓/kick.wav")},
                  {QStringLiteral("  padded  "), QStringLiteral("/samples/Grüße/a&b<c>.wav")}}});
    // A group without sounds has to come back as a group, not vanish.
    list.append({QStringLiteral("Пустая группа"), {}});
    // What XML reads otherwise when it stands as it is: line ends, tabs and "]]>".
    list.append({QStringLiteral("tab\there\r\nline\rend"),
                 {{QStringLiteral("a]]>b\r\nc\td"), QStringLiteral("/s/]]>\r.wav")}}});
    // Results are stored rather than checked at once: a failing QVERIFY returns from the function,
    // which would skip the line that restores the codec.
    const bool written = writeLibraryXml(path, list);
    const QByteArray bytes = readFile(path);
    LibraryList back;
    const bool read = readLibraryXml(path, back);
    QTextCodec::setCodecForLocale(previous);

    QVERIFY(written);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    // The path has to stand in the file as plain UTF-8 bytes, not as numeric character references,
    // which a read would turn back into the same text unnoticed.
    QVERIFY(bytes.contains(QStringLiteral("/samples/鼓/kick.wav").toUtf8()));
    QVERIFY(read);
    QCOMPARE(describe(back), describe(list));
}

void TestLibraryXml::writtenForm()
{
    const QString path = dir_.filePath(QStringLiteral("form.xml"));
    QVERIFY(writeLibraryXml(path, listFrom(QStringLiteral("Drums: kick=/samples/kick.wav"))));
    // A byte-for-byte comparison, so indentation by four spaces, the order of name before file and
    // the final line feed are all part of the tested format. A change of layout in the writer has
    // to be made here and in the written form rows of reading_data() too.
    QCOMPARE(readFile(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<groups>\n"
                                        "    <group name=\"Drums\">\n"
                                        "        <sound>\n"
                                        "            <name>kick</name>\n"
                                        "            <file>/samples/kick.wav</file>\n"
                                        "        </sound>\n"
                                        "    </group>\n"
                                        "</groups>\n"));
}

void TestLibraryXml::emptyListWritesEmptyRoot()
{
    const QString path = dir_.filePath(QStringLiteral("empty.xml"));
    QVERIFY(writeLibraryXml(path, {}));
    // With no groups the root collapses to a single empty tag, and reading that is a success with
    // an empty list, not an error.
    QCOMPARE(readFile(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<groups/>\n"));
    LibraryList back;
    QVERIFY(readLibraryXml(path, back));
    QVERIFY(back.isEmpty());
}

void TestLibraryXml::reading_data()
{
    // Each row gives the file's bytes, whether the read succeeds, and describe() of the list
    // afterwards. Refused files expect an empty text, even where a whole group was read before the
    // fault, as in "outside entity between groups".
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    QTest::newRow("malformed") << head + "<groups><group name=\"a\"></groups>" << false << "";
    // The length is given because the data starts with a zero byte; without it QByteArray would
    // stop there and the row would test an empty file. Three control bytes and the seven letters
    // make 10.
    QTest::newRow("not xml") << QByteArray("\x00\x01\x02garbage", 10) << false << "";
    // Element names are case-sensitive: "Groups" is not the root "groups". Inside a valid root a
    // wrongly cased "Group" is merely skipped, as a row below shows.
    QTest::newRow("foreign root") << head + "<Groups><group name=\"a\"/></Groups>" << false << "";
    // A name of blanks only counts as missing, as does an absent name element. Both take the base
    // name of the file, so /s/kick.wav gives "kick" and plain gives "plain".
    QTest::newRow("blank name takes base name")
        << head + "<groups><group name=\"g\"><sound><name>  </name><file>/s/kick.wav</file>"
                  "</sound><sound><file>plain</file></sound></group></groups>"
        << true << "[g]: [kick]=[/s/kick.wav], [plain]=[plain]";
    // The sound is kept with an empty path rather than dropped.
    QTest::newRow("missing file element")
        << head + "<groups><group name=\"g\"><sound><name>n</name></sound></group></groups>" << true
        << "[g]: [n]=[]";
    // Unknown elements are skipped with their content at every level. The last sound stands
    // outside a group, so it is ignored as well, although its tag is known.
    QTest::newRow("foreign tags and attributes ignored")
        << head + "<groups><other/><group name=\"g\" colour=\"red\"><note>x</note><sound>"
                  "<name>n</name><extra>e</extra><file>f</file></sound></group>"
                  "<Group name=\"capital\"/><sound><name>stray</name></sound></groups>"
        << true << "[g]: [n]=[f]";
    QTest::newRow("duplicate groups both loaded")
        << head + "<groups><group name=\"d\"/><group name=\"d\"><sound><name>n</name>"
                  "<file>f</file></sound></group></groups>"
        << true << "[d]:  | [d]: [n]=[f]";
    // One sound element with two names and two files is still one sound: b and 2 overwrite a and
    // 1.
    QTest::newRow("later element replaces earlier")
        << head + "<groups><group name=\"g\"><sound><name>a</name><file>1</file><name>b</name>"
                  "<file>2</file></sound></group></groups>"
        << true << "[g]: [b]=[2]";
    // Blanks are tested for only to decide whether a name is missing; a name with other characters
    // keeps its blanks, and so does the path. A group without a name attribute is loaded with an
    // empty name.
    QTest::newRow("texts kept untrimmed, missing group name empty")
        << head + "<groups><group><sound><name> n </name><file> f </file></sound></group>"
                  "<group name=\"  two  blanks \"/></groups>"
        << true << "[]: [ n ]=[ f ] | [  two  blanks ]: ";
    // The final e of the name is written \x65 because a hex escape takes in every hex digit that
    // follows: \xdf and a plain e would be read as one escape too large for a char.
    QTest::newRow("declared Latin-1 honoured")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<groups><group name=\"Gr"
                      "\xfc\xdf\x65\"/></groups>")
        << true << QStringLiteral("[Grüße]: ");
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF<groups><group name=\"\xE9\xBC\x93\"/></groups>") << true
        << QStringLiteral("[鼓]: ");

    // Files that must not be read at all: reading them would alter what they hold.
    QTest::newRow("raw ampersand")
        << QByteArray("<groups><group name=\"Bass & Drums\"/></groups>") << false << "";
    QTest::newRow("truncated") << QByteArray("<groups><group name=\"x\">") << false << "";
    QTest::newRow("Latin-1 without declaration")
        << QByteArray("<groups><group name=\"Gr\xfc\xdf\x65\"/></groups>") << false << "";
    QTest::newRow("Latin-1 declared as UTF-8")
        << head + "<groups><group name=\"Gr\xfc\xdf\x65\"/></groups>" << false << "";
    // C0 AF is a two-byte spelling of the slash, 2F. UTF-8 allows only the shortest form, so a
    // decoder must not accept it as a slash.
    QTest::newRow("overlong UTF-8")
        << QByteArray("<groups><group name=\"\xC0\xAF\"/></groups>") << false << "";
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which is not a character on its
    // own.
    QTest::newRow("UTF-8 surrogate")
        << QByteArray("<groups><group name=\"\xED\xA0\x80\"/></groups>") << false << "";
    // 81 opens a two-byte character in GBK, but 20 is below the range allowed for the second byte.
    QTest::newRow("not valid in declared GBK")
        << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?><groups><group name=\"\x81\x20\"/>"
                      "</groups>")
        << false << "";
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-none\"?><groups/>") << false << "";
    // EF BF BF is well-formed UTF-8, so decoding succeeds here; it is XML that excludes U+FFFF
    // from its characters.
    QTest::newRow("U+FFFF in a name")
        << QByteArray("<groups><group name=\"a\xEF\xBF\xBF\"/></groups>") << false << "";
    // The root is already complete when the fault appears, so the reader has to go on to the end
    // of the data before it reports success.
    QTest::newRow("garbage after the root") << QByteArray("<groups/><x") << false << "";
    // An entity whose text is outside the file would be dropped from what it stands in.
    const QByteArray external =
        "<!DOCTYPE groups [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>\n";
    QTest::newRow("outside entity in a path")
        << external + "<groups><group name=\"g\"><sound><name>n</name><file>&ext;/x.wav</file>"
                      "</sound></group></groups>"
        << false << "";
    QTest::newRow("outside entity between groups")
        << external + "<groups><group name=\"g\"/>&ext;</groups>" << false << "";
    // When a document names an outside document type, XML does not count an undeclared entity as
    // malformed for a parser that leaves that type unread. The file is refused all the same, since
    // the name's text would be lost.
    QTest::newRow("entity left to an outside document type")
        << QByteArray("<!DOCTYPE groups SYSTEM \"groups.dtd\"><groups><group name=\"g\"><sound>"
                      "<name>&kick;</name><file>f</file></sound></group></groups>")
        << false << "";
    // Entities declared in the file itself are harmless to the content: &dir; stands for /samples,
    // so the path becomes /samples/k.wav. In the names, &#x9f13; gives 鼓 and &#65; gives A.
    QTest::newRow("entities of the file and character references expanded")
        << QByteArray("<!DOCTYPE groups [<!ENTITY dir \"/samples\">]><groups><group "
                      "name=\"&#x9f13;&amp;&lt;\"><sound><name>&#65;&quot;</name><file>&dir;/k.wav"
                      "</file></sound></group></groups>")
        << true << QStringLiteral("[鼓&<]: [A\"]=[/samples/k.wav]");

    // A deep file is read without recursion: ignored when well-formed, refused when not.
    const QByteArray open = QByteArray("<x>").repeated(30000);
    const QByteArray close = QByteArray("</x>").repeated(30000);
    // The sound after the nested elements has to be found, so skipping must end at exactly the
    // level where it began.
    QTest::newRow("nested 30,000 deep inside a group")
        << "<groups><group name=\"g\">" + open + close +
               "<sound><name>n</name><file>f</file></sound></group></groups>"
        << true << "[g]: [n]=[f]";
    // The writer's own form, holding texts that XML's rules read otherwise than they stand, or
    // not at all.
    const auto written = [&head](const QByteArray &group, const QByteArray &name) {
        // Both arguments go in as they are, without escaping, so a row can place text here that
        // the writer itself would have escaped. The path is the same in every row.
        return head + "<groups>\n    <group name=\"" + group +
               "\">\n        <sound>\n            <name>" + name +
               "</name>\n            <file>/s/f.wav</file>\n        </sound>\n    </group>\n"
               "</groups>\n";
    };
    // Tab, line feed and carriage return given as character references escape the normalisation
    // that the next two rows show for the raw characters.
    QTest::newRow("written form, references")
        << written("t&#x9;l&#xa;c&#xd;q&quot;", "&lt;a&gt; &amp; ]]&gt; &#65;&apos;") << true
        << "[t\tl\nc\rq\"]: [<a> & ]]> A']=[/s/f.wav]";
    // XML turns a raw tab or line feed in an attribute into a space, so a group name holding one
    // has to be written with references to survive roundTrip().
    QTest::newRow("written form, tab and line feed in a group name are spaces")
        << written("a\tb\nc", "n") << true << "[a b c]: [n]=[/s/f.wav]";
    // In element text XML reads both \r\n and a lone \r as \n, which is why a carriage return in a
    // name or path also needs a reference.
    QTest::newRow("written form, line ends in a name are line feeds")
        << written("g", "a\r\nb\rc") << true << "[g]: [a\nb\nc]=[/s/f.wav]";
    QTest::newRow("written form, characters past U+FFFF")
        << written("\xF0\x9F\xA5\x81", "\xF0\x9F\x8E\xB5") << true
        << QStringLiteral("[🥁]: [🎵]=[/s/f.wav]");
    // A comment may follow the root; "garbage after the root" may not.
    QTest::newRow("written form, trailing comment") << written("g", "n") + "<!-- kept -->\n"
                                                    << true << "[g]: [n]=[/s/f.wav]";
    // XML forbids a literal ]]> in element text, so the bracket has to be written as &gt; there.
    QTest::newRow("written form, ]]> in a name") << written("g", "a]]>b") << false << "";
    QTest::newRow("written form, undeclared entity") << written("g", "&drum;") << false << "";
    QTest::newRow("written form, control character") << written("g", "a\x01") << false << "";
    QTest::newRow("written form, < in a group name") << written("a<b", "n") << false << "";
    // Dropping three bytes takes away "s>" and the line feed, leaving the last tag as "</group".
    QTest::newRow("written form, cut short") << written("g", "n").chopped(3) << false << "";
    QTest::newRow("nested 30,000 deep, never closed")
        << "<groups>" + QByteArray("<groups>").repeated(30000) << false << "";
}

void TestLibraryXml::reading()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    const QString path = dir_.filePath(QStringLiteral("read.xml"));
    QVERIFY(writeFile(path, xml));
    LibraryList list;
    QCOMPARE(readLibraryXml(path, list), ok);
    // Checked for failed reads too, so a reader that kept the groups read before a fault would
    // fail here.
    QCOMPARE(describe(list), expected);
}

void TestLibraryXml::readErrorSaysWhere_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // The column counts characters, from 1.
    QTest::newRow("Latin-1 without declaration")
        << QByteArray("<groups>\n  <group name=\"Gr\xfc\xdf\x65\"/></groups>")
        << "The text is not valid UTF-8." << 2 << 18;
    // The column is 23 because 鼓 counts as one character at column 22; counted in bytes, the bad
    // byte would be at 25.
    QTest::newRow("after UTF-8 text on the same line")
        << QByteArray("<groups><group name=\"\xE9\xBC\x93\xfc\"/></groups>")
        << "The text is not valid UTF-8." << 1 << 23;
    QTest::newRow("GBK") << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?>\n\n<groups "
                                       "n=\"\x81\x20\"/>")
                         << "The text is not valid GBK." << 3 << 12;
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-none\"?><groups/>")
        << "The encoding x-none is not supported." << 1 << 31;
    // Column 9 is the closing bracket of the tag, not its start: the fault is reported once the
    // whole root tag has been read.
    QTest::newRow("foreign root") << QByteArray("\n<sounds/>")
                                  << "The root element is not \"groups\"." << 2 << 9;
}

void TestLibraryXml::readErrorSaysWhere()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    QFETCH(int, line);
    QFETCH(int, column);
    LibraryList list;
    LibraryReadError error;
    // This overload takes the bytes directly, so no file is involved.
    QVERIFY(!readLibraryXmlBytes(xml, list, &error));
    QCOMPARE(error.reason, reason);
    QCOMPARE(error.line, qint64(line));
    QCOMPARE(error.column, qint64(column));
    QCOMPARE(error.describe(),
             QStringLiteral("%1 (line %2, column %3)").arg(reason).arg(line).arg(column));

    // The parser's own faults carry its place too.
    QVERIFY(!readLibraryXmlBytes("<groups>\n<group name=\"a & b\"/>", list, &error));
    QCOMPARE(error.line, qint64(2));
    QVERIFY(error.column > 0);
    QVERIFY(list.isEmpty());
}

void TestLibraryXml::writerLeavesOutOfNamesWhatXmlCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    const QString pair = QString::fromUcs4(U"\U0001F941"); // a drum, outside the BMP
    QTest::newRow("U+FFFF") << QStringLiteral("kick") + QChar(0xFFFF) + "2"
                            << "kick2";
    QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) + "kick"
                            << "kick";
    // The literal is split so that the b is not read as part of the hex escape. U+007F stays,
    // because XML 1.0 excludes only the controls below U+0020, apart from tab, line feed and
    // carriage return.
    QTest::newRow("control characters") << QStringLiteral("a\x01"
                                                          "b\x1f\x7f")
                                        << "ab\x7f";
    // The two halves would form U+1F941 if they stood together; the letter between them leaves
    // each one unpaired.
    QTest::newRow("unpaired surrogates") << QString(QChar(0xD83E)) + "a" + QChar(0xDD41) << "a";
    QTest::newRow("kept: pairs, tab, line ends") << pair + "\t1\r\n2" << pair + "\t1\r\n2";
}

void TestLibraryXml::writerLeavesOutOfNamesWhatXmlCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const QString path = dir_.filePath(QStringLiteral("safe.xml"));
    // The text serves as group name and as sound name, so both the attribute and the element text
    // are covered.
    LibraryList list{{text, {{text, QStringLiteral("/s/kick.wav")}}}};
    QString error;
    QVERIFY2(writeLibraryXml(path, list, &error), qPrintable(error));
    LibraryList back;
    LibraryReadError readError;
    QVERIFY2(readLibraryXml(path, back, &readError), qPrintable(readError.describe()));
    QCOMPARE(describe(back), describe(LibraryList{{written, {{written, "/s/kick.wav"}}}}));
}

void TestLibraryXml::writerNeverChangesAPath_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("character"); // empty: the path is written as it is
    const QString pair = QString::fromUcs4(U"\U0001F941");
    QTest::newRow("control character") << QStringLiteral("/s/a\x01"
                                                         "b.wav")
                                       << "U+0001";
    QTest::newRow("U+FFFE") << QStringLiteral("/s/") + QChar(0xFFFE) + ".wav"
                            << "U+FFFE";
    QTest::newRow("U+FFFF") << QStringLiteral("/s/") + QChar(0xFFFF) + ".wav"
                            << "U+FFFF";
    QTest::newRow("unpaired surrogate") << QStringLiteral("/s/") + QChar(0xDD41) + ".wav"
                                        << "U+DD41";
    // The search has to step over both halves of the valid pair and still find the control
    // character behind it.
    QTest::newRow("after a pair") << "/s/" + pair + QChar(0x1F) << "U+001F";
    QTest::newRow("pair, tab and line ends kept") << "/s/" + pair + "\t\r\n.wav"
                                                  << "";
}

// A path is written exactly or not at all: a list holding one that XML 1.0 cannot hold is
// refused with the path named, and the file written before stays.
void TestLibraryXml::writerNeverChangesAPath()
{
    QFETCH(QString, file);
    QFETCH(QString, character);
    const QString path = dir_.filePath(QStringLiteral("paths.xml"));
    QVERIFY(writeLibraryXml(path, listFrom(QStringLiteral("Old: a=/s/a.wav"))));
    const QByteArray before = readFile(path);
    // The doubtful path comes second, after a valid sound, so a writer that checked paths while
    // overwriting the file would already have damaged it.
    const LibraryList list{{"New", {{"a", "/s/a.wav"}, {"b", file}}}};
    QString error;
    if (character.isEmpty()) {
        QVERIFY2(writeLibraryXml(path, list, &error), qPrintable(error));
        LibraryList back;
        QVERIFY(readLibraryXml(path, back));
        QCOMPARE(describe(back), describe(list));
        return;
    }
    QVERIFY(!writeLibraryXml(path, list, &error));
    QCOMPARE(error, QStringLiteral("The path %1 holds the character %2, which XML 1.0 cannot "
                                   "hold; the previous file is kept.")
                        .arg(file, character));
    QCOMPARE(readFile(path), before);
}

void TestLibraryXml::moveAsideNeverReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("soundlist.xml"));
    const QDate day(2026, 12, 30);
    QStringList moved;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(writeFile(path, "broken " + QByteArray::number(i)));
        QString error;
        // The day is passed in, so the expected names are fixed. The first file gets the plain
        // dated name and later ones the suffixes -2 and -3, since each name already taken is left
        // alone.
        moved << moveUnreadableAside(path, day, &error);
        QVERIFY2(!moved.last().isEmpty(), qPrintable(error));
        QVERIFY(!QFileInfo::exists(path));
    }
    QCOMPARE(moved, (QStringList{path + ".unreadable-2026-12-30", path + ".unreadable-2026-12-30-2",
                                 path + ".unreadable-2026-12-30-3"}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(readFile(moved.at(i)), "broken " + QByteArray::number(i));
    QString error;
    QVERIFY(moveUnreadableAside(path, day, &error).isEmpty()); // nothing left to move
    QVERIFY(!error.isEmpty());
}

void TestLibraryXml::missingFileGivesNothing()
{
    LibraryList list;
    QVERIFY(!readLibraryXml(dir_.filePath(QStringLiteral("none.xml")), list));
    QVERIFY(list.isEmpty());
}

void TestLibraryXml::failedWriteKeepsPreviousFile_data()
{
    QTest::addColumn<QString>("blocker");
    // The list file's folder is a plain file, or the list file's name is taken by a folder.
    QTest::newRow("folder is a file") << QStringLiteral("blocked/soundlist.xml");
    // This name has no slash, which is how the test knows to make a folder there instead of a
    // plain file.
    QTest::newRow("target is a folder") << QStringLiteral("soundlist.xml");
}

void TestLibraryXml::failedWriteKeepsPreviousFile()
{
    QFETCH(QString, blocker);
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    const QByteArray before = "not a folder";
    if (blocker.contains(QLatin1Char('/')))
        QVERIFY(writeFile(blocked, before));
    else
        QVERIFY(QDir(dir.path()).mkdir(blocker));
    // Taken before the write, so that the listing compared at the end shows up anything the failed
    // attempt added.
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QVERIFY(!writeLibraryXml(dir.filePath(blocker), listFrom(QStringLiteral("New: b=/b.wav"))));
    // What stood in the way is untouched and no partial or temporary file is left behind.
    if (blocker.contains(QLatin1Char('/')))
        QCOMPARE(readFile(blocked), before);
    else
        QVERIFY(QFileInfo(dir.filePath(blocker)).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
}

void TestLibraryXml::writeReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("soundlist.xml"));
    const QString alias = dir.filePath(QStringLiteral("previous.xml"));
    QVERIFY(writeLibraryXml(path, listFrom(QStringLiteral("Keep: a=/a.wav"))));
    const QByteArray before = readFile(path);
    // A second name for the same file: a write into the existing file would show through it.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(alias).constData()) == 0);

    QVERIFY(writeLibraryXml(path, listFrom(QStringLiteral("New: b=/b.wav"))));
    // The old bytes are still there under the second name, so the new list went into a new file
    // that took over the path.
    QCOMPARE(readFile(alias), before);
    LibraryList back;
    QVERIFY(readLibraryXml(path, back));
    QCOMPARE(describe(back), QStringLiteral("[New]: [b]=[/b.wav]"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("previous.xml"), QStringLiteral("soundlist.xml")}));
}

void TestLibraryXml::baseNameOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("path") << "/pads/pad-content.pcdx"
                          << "pad-content";
    QTest::newRow("two dots") << "/a/b.c/take.2.wav"
                              << "take.2";
    QTest::newRow("no dot") << "/a/b.c/kick"
                            << "kick";
    QTest::newRow("no separator, no dot") << "plain"
                                          << "plain";
    QTest::newRow("blanks and brackets") << "/s/snare (2).wav"
                                         << "snare (2)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLibraryXml::baseNameOf()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // this class.
    QCOMPARE(::baseNameOf(QDir::toNativeSeparators(path)), expected);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLibraryXml)
#include "test_libraryxml.moc"
