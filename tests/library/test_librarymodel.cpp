// The library tree models: rows, flags, labels and positions of added groups, the list that
// mirrors the model, and saving the user groups back.
#include "librarymodel.h"
#include "librarytesthelpers.h"
#include "libraryxml.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Expected paths go through the same conversion as the data, so comparisons hold whichever
// separator the platform uses.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The group's name is the path of the file, not a label: addGroupToModel derives the label, so
// /pads/pad.pcdx gives "pad Preset Sound". The items share the file text "x", which the group
// modes replace by a key made of the path and the item's position.
LibraryGroup contentGroup(const QString &path, const QStringList &names)
{
    LibraryGroup group{native(path), {}};
    for (const QString &name : names)
        group.items.append({name, QStringLiteral("x")});
    return group;
}

} // namespace

// QtTest runs the private slots one by one; a slot ending in _data fills the table for its
// namesake, which then runs once per row. Each test builds its own model and list, so no test
// depends on another. Results are compared through describe(), which writes a model and a list in
// the same form, "[group]: [name]=[file]" joined by " | ".
class TestLibraryModel : public QObject {
    Q_OBJECT
private slots:
    void fillShapesRowsAndFlags();
    void groupLabelsAndPositions_data();
    void groupLabelsAndPositions();
    void presetGroupNamesLocked();
    void filesIntoGroup();
    void addingEmitsNoItemChanged();
    void nothingAddedForEmptyOrUnnamedGroup();
    void findGroupRowAndColumnHasText();
    void saveKeepsOnlyUserGroups();
    void loadMissingFileStartsEmpty();
    void unreadableFileMovedAside_data();
    void unreadableFileMovedAside();
    void unreadableFileNotMoved_data();
    void unreadableFileNotMoved();
    void pathsWithMarkAreSaved();
};

void TestLibraryModel::fillShapesRowsAndFlags()
{
    QStandardItemModel model;
    fillLibraryModel(listFrom(QStringLiteral("Drums: kick=/s/kick.wav, snare=/s/snare.wav | E:")),
                     &model);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    QCOMPARE(model.horizontalHeaderItem(1)->text(), QStringLiteral("File"));
    QCOMPARE(describe(model),
             QStringLiteral("[Drums]: [kick]=[/s/kick.wav], [snare]=[/s/snare.wav] | [E]: "));

    const QStandardItem *group = model.item(0);
    // A group keeps the flags of a default QStandardItem, which include editing and dropping.
    // Renaming a group in place and dropping onto it depend on these two.
    QCOMPARE(group->flags(), QStandardItem().flags());
    // A group row has no item in column 1; code that asks for the file cell of a top-level row
    // gets a null pointer.
    QVERIFY(!model.item(0, 1));
    const Qt::ItemFlags name = group->child(0, 0)->flags();
    const Qt::ItemFlags file = group->child(0, 1)->flags();
    QVERIFY(name & Qt::ItemIsEditable);
    QVERIFY(!(file & Qt::ItemIsEditable));
    // Both cells must refuse drops, or a drag could land on an item and start a third level in a
    // tree of two. ItemNeverHasChildren tells views that they need not look for children there.
    for (Qt::ItemFlags flags : {name, file}) {
        QVERIFY(!(flags & Qt::ItemIsDropEnabled));
        QVERIFY(flags & Qt::ItemNeverHasChildren);
        QVERIFY(flags & Qt::ItemIsSelectable);
        QVERIFY(flags & Qt::ItemIsDragEnabled);
    }
}

// start is the list the model is filled with, modes are the additions in the order they are made,
// and labels are the top-level texts from top to bottom.
void TestLibraryModel::groupLabelsAndPositions_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<QString>("labels");

    const QString users = QStringLiteral("A: a=/a.wav | B: b=/b.wav");
    // A preset group is inserted at row 0, above A and B. The kit's user group then finds that
    // preset row and takes row 1, right below it.
    QTest::newRow("preset first, kit user group under it")
        << false << users << QList<int>{int(AddMode::PresetGroup), int(AddMode::KitImportUserGroup)}
        << "pad Preset Sound|pad User Sound|A|B";
    QTest::newRow("kit user group without preset goes first")
        << false << users << QList<int>{int(AddMode::KitImportUserGroup)} << "pad User Sound|A|B";
    QTest::newRow("imported user group appended")
        << false << users << QList<int>{int(AddMode::PresetGroup), int(AddMode::ImportedUserGroup)}
        << "pad Preset Sound|A|B|pad User Sound";
    // The second preset group finds "pad Preset Sound" taken, becomes "pad~1 Preset Sound" and
    // goes in at row 0, which pushes the first one down to row 1. The imports are appended as pad,
    // pad~1 and pad~2. The counter follows the base name, so the kind words stay last.
    QTest::newRow("labels taken get ~N")
        << false << users
        << QList<int>{int(AddMode::PresetGroup), int(AddMode::PresetGroup),
                      int(AddMode::ImportedUserGroup), int(AddMode::ImportedUserGroup),
                      int(AddMode::ImportedUserGroup)}
        << "pad~1 Preset Sound|pad Preset Sound|A|B|pad User Sound|pad~1 User Sound|pad~2 User "
           "Sound";
    QTest::newRow("MIDI kind word")
        << true << QString()
        << QList<int>{int(AddMode::PresetGroup), int(AddMode::KitImportUserGroup)}
        << "pad Preset MIDI|pad User MIDI";
    // A group named like a sound preset does not count as the preset row of a MIDI library, so the
    // new group goes to row 0 instead of row 1.
    QTest::newRow("sound preset row does not lift a MIDI user group")
        << true << QStringLiteral("x Preset Sound: a=/a.mid")
        << QList<int>{int(AddMode::KitImportUserGroup)} << "pad User MIDI|x Preset Sound";
}

void TestLibraryModel::groupLabelsAndPositions()
{
    QFETCH(bool, midi);
    QFETCH(QString, start);
    QFETCH(QList<int>, modes);
    QFETCH(QString, labels);
    const LibraryKind kind = midi ? LibraryKind::Midi : LibraryKind::Sound;
    QStandardItemModel model;
    LibraryList list = listFrom(start);
    fillLibraryModel(list, &model);
    PresetGroupLabels presets;
    for (int mode : modes) {
        addGroupToModel(kind, contentGroup(QStringLiteral("/pads/pad.pcdx"), {"one", "two"}),
                        &model, AddMode(mode), list, presets);
    }
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown.append(model.item(r)->text());
    QCOMPARE(shown.join(QLatin1Char('|')), labels);
    QCOMPARE(describe(list), describe(model));
}

// The path and the item's position form the key: ":I" and five digits in a preset group, ":U" and
// five digits in a user group, counted from 0. The second preset item therefore ends in ":I00001",
// whatever file text the caller passed in.
void TestLibraryModel::presetGroupNamesLocked()
{
    QStandardItemModel model;
    LibraryList list;
    PresetGroupLabels presets;
    const QString path = native(QStringLiteral("/pads/pad.pcdx"));
    addGroupToModel(LibraryKind::Sound, contentGroup(path, {"Kick", ""}), &model,
                    AddMode::PresetGroup, list, presets);
    addGroupToModel(LibraryKind::Sound, contentGroup(path, {"Clap"}), &model,
                    AddMode::KitImportUserGroup, list, presets);
    QCOMPARE(presets.presetSoundGroupLabel, QStringLiteral("pad Preset Sound"));
    QVERIFY(presets.presetMidiGroupLabel.isEmpty());

    // The model owns the items and this test just adds rows, so the pointer stays good through the
    // next addGroupToModel call and shows the new child.
    const QStandardItem *preset = model.item(0);
    QCOMPARE(preset->child(0, 1)->text(), path + QStringLiteral(":I00000"));
    QCOMPARE(preset->child(1, 1)->text(), path + QStringLiteral(":I00001"));
    QCOMPARE(preset->child(1, 0)->text(), QStringLiteral("x")); // blank name: base name of "x"
    QVERIFY(!preset->child(0, 0)->isEditable());
    QVERIFY(preset->isEditable());
    const QStandardItem *user = model.item(1);
    QCOMPARE(user->child(0, 1)->text(), path + QStringLiteral(":U00000"));
    QVERIFY(user->child(0, 0)->isEditable());

    // Files added into the preset group are locked too.
    addGroupToModel(LibraryKind::Sound, {QStringLiteral("pad Preset Sound"), {{"", "/s/a.wav"}}},
                    &model, AddMode::FilesIntoGroup, list, presets);
    QCOMPARE(preset->rowCount(), 3);
    QVERIFY(!preset->child(2, 0)->isEditable());
}

// The middle entry has a blank path and is left out, so three entries make two rows. A blank name
// is filled from the file: "snare (2).wav" gives "snare (2)", parentheses included. A given name
// such as "named" is kept.
void TestLibraryModel::filesIntoGroup()
{
    QStandardItemModel model;
    LibraryList list = listFrom(QStringLiteral("Drums: kick=/s/kick.wav | Other:"));
    fillLibraryModel(list, &model);
    PresetGroupLabels presets;
    addGroupToModel(
        LibraryKind::Sound,
        {QStringLiteral("Drums"),
         {{"", native("/s/snare (2).wav")}, {" ", "  "}, {"named", native("/s/b.wav")}}},
        &model, AddMode::FilesIntoGroup, list, presets);
    QCOMPARE(describe(model), QStringLiteral("[Drums]: [kick]=[/s/kick.wav], [snare (2)]=[%1], "
                                             "[named]=[%2] | [Other]: ")
                                  .arg(native("/s/snare (2).wav"), native("/s/b.wav")));
    QVERIFY(model.item(0)->child(1, 0)->isEditable());
    // Rows added this way keep the drop flag, unlike those made by fillLibraryModel, so the two
    // ways of making a row do not give the same flags.
    QVERIFY(model.item(0)->child(1, 0)->flags() & Qt::ItemIsDropEnabled);

    addGroupToModel(LibraryKind::Sound, {QStringLiteral("New"), {{"", "/s/c.wav"}}}, &model,
                    AddMode::FilesIntoGroup, list, presets);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.item(2)->text(), QStringLiteral("New"));

    addItemsToGroupRow(1, {{"", "/s/d.wav"}}, &model, list, presets);
    QCOMPARE(model.item(1)->child(0, 1)->text(), QStringLiteral("/s/d.wav"));
    QCOMPARE(describe(list), describe(model));
}

// QStandardItemModel emits itemChanged when an item already in the model gets new text or flags.
// Cells must therefore be complete before their row is inserted, or a handler that takes the
// signal for an edit by the user would run on additions. The connection is made before the fill,
// so filling is covered too.
void TestLibraryModel::addingEmitsNoItemChanged()
{
    QStandardItemModel model;
    LibraryList list;
    int changed = 0;
    connect(&model, &QStandardItemModel::itemChanged, this, [&changed] { ++changed; });
    fillLibraryModel(listFrom(QStringLiteral("A: a=/a.wav")), &model);
    PresetGroupLabels presets;
    for (AddMode mode :
         {AddMode::PresetGroup, AddMode::KitImportUserGroup, AddMode::ImportedUserGroup})
        addGroupToModel(LibraryKind::Sound, contentGroup("/p/x.pcdx", {"n"}), &model, mode, list,
                        presets);
    addGroupToModel(LibraryKind::Sound, {"A", {{"", "/b.wav"}}}, &model, AddMode::FilesIntoGroup,
                    list, presets);
    QCOMPARE(changed, 0);
}

// A preset group without items leaves no row and records no label; a label without a row would
// name a group that does not exist. A group name of blanks makes no group even though it comes
// with a file.
void TestLibraryModel::nothingAddedForEmptyOrUnnamedGroup()
{
    QStandardItemModel model;
    LibraryList list;
    PresetGroupLabels presets;
    addGroupToModel(LibraryKind::Sound, {"/p/x.pcdx", {}}, &model, AddMode::PresetGroup, list,
                    presets);
    addGroupToModel(LibraryKind::Sound, {"  ", {{"a", "/a.wav"}}}, &model, AddMode::FilesIntoGroup,
                    list, presets);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(presets.presetSoundGroupLabel.isEmpty());
}

void TestLibraryModel::findGroupRowAndColumnHasText()
{
    QStandardItemModel model;
    fillLibraryModel(listFrom(QStringLiteral(" Drums : kick = /s/k.wav | Bass:")), &model);
    QCOMPARE(findGroupRow(QStringLiteral("Drums"), &model), 0);
    // Not found is reported as the row count, here 2, and not as -1. The text is compared as
    // given: the row's label has lost the blanks around Drums, the argument has not.
    QCOMPARE(findGroupRow(QStringLiteral(" Drums "), &model), 2);
    QCOMPARE(findGroupRow(QStringLiteral("Bass"), &model), 1);
    // In an empty model not found is 0, which elsewhere is a real row, so a caller must compare
    // the answer with rowCount() before using it. The model is a child of the test object, which
    // frees it.
    QCOMPARE(findGroupRow(QStringLiteral("Bass"), new QStandardItemModel(this)), 0);
    QVERIFY(columnHasText(QStringLiteral("/s/k.wav"), &model, 1));
    QVERIFY(columnHasText(QStringLiteral("kick"), &model, 0));
    QVERIFY(!columnHasText(QStringLiteral("Drums"), &model, 0));
    QVERIFY(!columnHasText(QStringLiteral("kick"), &model, 1));
}

// Four groups are in the model before saving: the preset group, My Drums, Empty and the imported
// one. The preset group must not reach the file, the user's empty group must, and the imported
// group does so on account of mine.wav alone.
void TestLibraryModel::saveKeepsOnlyUserGroups()
{
    QTemporaryDir dir;
    QStandardItemModel model;
    LibraryList list =
        listFrom(QStringLiteral("  My   Drums : kick=/s/k.wav, s= /s/s.wav  | Empty:"));
    fillLibraryModel(list, &model);
    PresetGroupLabels presets;
    addGroupToModel(LibraryKind::Sound, contentGroup("/p/pad.pcdx", {"P"}), &model,
                    AddMode::PresetGroup, list, presets);
    addGroupToModel(LibraryKind::Sound, {"/p/pad.pcdx", {{"U", "/p/pad.pcdx:U00000"}}}, &model,
                    AddMode::ImportedUserGroup, list, presets);
    // A user file added to an embedded group is saved in that group, without the embedded items.
    addGroupToModel(LibraryKind::Sound, {"pad User Sound", {{"", "/s/mine.wav"}}}, &model,
                    AddMode::FilesIntoGroup, list, presets);

    const QString path = dir.filePath(QStringLiteral("data/soundlist.xml"));
    // The data folder does not exist in the new temporary folder, so saving has to create it.
    QVERIFY(saveLibraryModel(path, &model));
    LibraryList back;
    QStandardItemModel loaded;
    loadLibrary(back, &loaded, path, QDate(2026, 12, 30));
    // The blanks in and around the group's name are collapsed, while the blank before /s/s.wav is
    // part of the path and survives the round trip.
    QCOMPARE(describe(back), QStringLiteral("[My Drums]: [kick]=[/s/k.wav], [s]=[ /s/s.wav] | "
                                            "[Empty]:  | [pad User Sound]: [mine]=[/s/mine.wav]"));
    QCOMPARE(describe(loaded), describe(back));
}

void TestLibraryModel::loadMissingFileStartsEmpty()
{
    QTemporaryDir dir;
    LibraryList list;
    QStandardItemModel model;
    loadLibrary(list, &model, dir.filePath(QStringLiteral("none.xml")), QDate(2026, 12, 30));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
    QVERIFY(list.isEmpty());
}

// reason is the full text expected from error.describe(). Where it is empty, the test just asks
// for a line number above 0.
void TestLibraryModel::unreadableFileMovedAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("raw ampersand") << QByteArray("<groups><group name=\"R&B\"/></groups>") << "";
    QTest::newRow("truncated") << QByteArray("<groups><group name=\"x\">") << "";
    QTest::newRow("foreign root") << QByteArray("<sounds/>")
                                  << "The root element is not \"groups\". (line 1, column 9)";
    // One closing tag is missing, so the file is malformed whatever depth the reader accepts. The
    // reader has to report that without running out of stack.
    QTest::newRow("nested 30,000 deep")
        << QByteArray("<groups>").repeated(30000) + QByteArray("</groups>").repeated(29999) << "";
    // In UTF-8 the byte e9 starts a sequence of several bytes, but a quote follows it. Columns
    // count from 1: 8 characters of root tag, 13 up to the opening quote and 3 for Caf put the
    // byte at column 25.
    QTest::newRow("Latin-1 without declaration")
        << QByteArray("<groups><group name=\"Caf\xe9\"/></groups>")
        << "The text is not valid UTF-8. (line 1, column 25)";
    // The entity names a file on the machine. Loading must end in an error and not put that file's
    // text into a path. The reported place is the end of the 63 characters of the DOCTYPE line,
    // before the line that uses the entity.
    QTest::newRow("outside entity")
        << QByteArray("<!DOCTYPE groups [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>\n"
                      "<groups><group name=\"g\"><sound><name>n</name><file>&ext;/x.wav</file>"
                      "</sound></group></groups>")
        << "Entity 'ext' not declared. (line 1, column 63)";
}

void TestLibraryModel::unreadableFileMovedAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("soundlist.xml"));
    const QString aside = path + QStringLiteral(".unreadable-2026-12-30");
    // Both rounds use the same date. In the first the dated name is free; in the second the first
    // round's file has it, so "-2" is added and the earlier file is not overwritten.
    for (const QString &moved : {aside, aside + QStringLiteral("-2")}) {
        QVERIFY(writeFile(path, bytes));
        LibraryList list;
        QStandardItemModel model;
        const LibraryLoadResult result = loadLibrary(list, &model, path, QDate(2026, 12, 30));
        QCOMPARE(int(result.status), int(LibraryLoadResult::Status::MovedAside));
        QCOMPARE(result.movedTo, moved);
        QVERIFY(result.error.line > 0);
        if (!reason.isEmpty())
            QCOMPARE(result.error.describe(), reason);
        // The file is moved, not copied, and keeps its bytes, so the user can still repair it.
        // Left in place, it could be overwritten by a save to the same path.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(readFile(moved), bytes);
        QVERIFY(list.isEmpty());
        QCOMPARE(model.rowCount(), 0);
        const QString text = unreadableListText(path, result);
        QVERIFY(text.startsWith(QStringLiteral("The library file %1 cannot be read: %2\r\n")
                                    .arg(path, result.error.describe())));
        QVERIFY(text.endsWith(
            QStringLiteral("It has been moved to %1, and the list starts empty.").arg(moved)));
    }
}

// The dated ending adds 22 characters, so a name of 240 would grow to 262, above the 255 that
// common file systems allow.
void TestLibraryModel::unreadableFileNotMoved_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("name");
    QTest::newRow("read-only folder") << true << "soundlist.xml";
    // Root is not stopped by a read-only folder, but no one gets a name past the limit.
    QTest::newRow("no room for the longer name") << false << QString(240, QLatin1Char('s'));
}

void TestLibraryModel::unreadableFileNotMoved()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, name);
    if (readOnly && ::geteuid() == 0)
        QSKIP("a read-only folder does not stop root");
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, "<groups>&</groups>"));
    if (readOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    LibraryList list;
    QStandardItemModel model;
    const LibraryLoadResult result = loadLibrary(list, &model, path, QDate(2026, 12, 30));
    // Write permission comes back before the first check: a failed QCOMPARE leaves the function at
    // once, and QTemporaryDir could not then remove the file from its folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(int(result.status), int(LibraryLoadResult::Status::NotMoved));
    QVERIFY(!result.moveError.isEmpty());
    QCOMPARE(readFile(path), QByteArray("<groups>&</groups>"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    QVERIFY(unreadableListText(path, result).contains(QStringLiteral("could not be moved aside")));
}

void TestLibraryModel::pathsWithMarkAreSaved()
{
    // A library path holding ":I" or ":U" is a user's file: its group is written.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("soundlist.xml"));
    // A content key ends in the mark and exactly five digits. None of these does: ":Intro.wav" has
    // no digits, ":U1234.wav" has four and then an ending, and ":I000001" has six.
    const QString takes = QStringLiteral("[Takes]: [intro]=[/s/Drum:Intro.wav], "
                                         "[loop]=[/s/Loop:U1234.wav], [x]=[/s/x.pcdx:I000001]");
    LibraryList list = listFrom(QStringLiteral(
        "Takes: intro=/s/Drum:Intro.wav, loop=/s/Loop:U1234.wav, x=/s/x.pcdx:I000001"));
    QStandardItemModel model;
    fillLibraryModel(list, &model);
    QVERIFY(saveLibraryModel(path, &model));
    LibraryList back;
    QVERIFY(readLibraryXml(path, back));
    QCOMPARE(describe(back), takes);
}

QTEST_MAIN(TestLibraryModel)
#include "test_librarymodel.moc"
