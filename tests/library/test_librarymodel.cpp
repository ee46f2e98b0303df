// The library tree models: rows, flags, labels and positions of added groups, the list that
// mirrors the model, and saving the user groups back.
#include "librarymodel.h"
#include "librarytesthelpers.h"
#include "libraryxml.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

LibraryGroup contentGroup(const QString &path, const QStringList &names)
{
    LibraryGroup group{native(path), {}};
    for (const QString &name : names)
        group.items.append({name, QStringLiteral("x")});
    return group;
}

} // namespace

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
    QCOMPARE(group->flags(), QStandardItem().flags());
    QVERIFY(!model.item(0, 1));
    const Qt::ItemFlags name = group->child(0, 0)->flags();
    const Qt::ItemFlags file = group->child(0, 1)->flags();
    QVERIFY(name & Qt::ItemIsEditable);
    QVERIFY(!(file & Qt::ItemIsEditable));
    for (Qt::ItemFlags flags : {name, file}) {
        QVERIFY(!(flags & Qt::ItemIsDropEnabled));
        QVERIFY(flags & Qt::ItemNeverHasChildren);
        QVERIFY(flags & Qt::ItemIsSelectable);
        QVERIFY(flags & Qt::ItemIsDragEnabled);
    }
}

void TestLibraryModel::groupLabelsAndPositions_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<QString>("labels");

    const QString users = QStringLiteral("A: a=/a.wav | B: b=/b.wav");
    QTest::newRow("preset first, kit user group under it")
        << false << users << QList<int>{PresetGroup, KitImportUserGroup}
        << "pad Preset Sound|pad User Sound|A|B";
    QTest::newRow("kit user group without preset goes first")
        << false << users << QList<int>{KitImportUserGroup} << "pad User Sound|A|B";
    QTest::newRow("imported user group appended")
        << false << users << QList<int>{PresetGroup, ImportedUserGroup}
        << "pad Preset Sound|A|B|pad User Sound";
    QTest::newRow("labels taken get ~N")
        << false << users
        << QList<int>{PresetGroup, PresetGroup, ImportedUserGroup, ImportedUserGroup,
                      ImportedUserGroup}
        << "pad~1 Preset Sound|pad Preset Sound|A|B|pad User Sound|pad~1 User Sound|pad~2 User "
           "Sound";
    QTest::newRow("MIDI kind word")
        << true << QString() << QList<int>{PresetGroup, KitImportUserGroup}
        << "pad Preset MIDI|pad User MIDI";
    QTest::newRow("sound preset row does not lift a MIDI user group")
        << true << QStringLiteral("x Preset Sound: a=/a.mid") << QList<int>{KitImportUserGroup}
        << "pad User MIDI|x Preset Sound";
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

void TestLibraryModel::presetGroupNamesLocked()
{
    QStandardItemModel model;
    LibraryList list;
    PresetGroupLabels presets;
    const QString path = native(QStringLiteral("/pads/pad.pcdx"));
    addGroupToModel(LibraryKind::Sound, contentGroup(path, {"Kick", ""}), &model, PresetGroup, list,
                    presets);
    addGroupToModel(LibraryKind::Sound, contentGroup(path, {"Clap"}), &model, KitImportUserGroup,
                    list, presets);
    QCOMPARE(presets.presetSoundGroupLabel, QStringLiteral("pad Preset Sound"));
    QVERIFY(presets.presetMidiGroupLabel.isEmpty());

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
                    &model, FilesIntoGroup, list, presets);
    QCOMPARE(preset->rowCount(), 3);
    QVERIFY(!preset->child(2, 0)->isEditable());
}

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
        &model, FilesIntoGroup, list, presets);
    QCOMPARE(describe(model), QStringLiteral("[Drums]: [kick]=[/s/kick.wav], [snare (2)]=[%1], "
                                             "[named]=[%2] | [Other]: ")
                                  .arg(native("/s/snare (2).wav"), native("/s/b.wav")));
    QVERIFY(model.item(0)->child(1, 0)->isEditable());
    QVERIFY(model.item(0)->child(1, 0)->flags() & Qt::ItemIsDropEnabled);

    addGroupToModel(LibraryKind::Sound, {QStringLiteral("New"), {{"", "/s/c.wav"}}}, &model,
                    FilesIntoGroup, list, presets);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.item(2)->text(), QStringLiteral("New"));

    addItemsToGroupRow(1, {{"", "/s/d.wav"}}, &model, list, presets);
    QCOMPARE(model.item(1)->child(0, 1)->text(), QStringLiteral("/s/d.wav"));
    QCOMPARE(describe(list), describe(model));
}

void TestLibraryModel::addingEmitsNoItemChanged()
{
    QStandardItemModel model;
    LibraryList list;
    int changed = 0;
    connect(&model, &QStandardItemModel::itemChanged, this, [&changed] { ++changed; });
    fillLibraryModel(listFrom(QStringLiteral("A: a=/a.wav")), &model);
    PresetGroupLabels presets;
    for (AddMode mode : {PresetGroup, KitImportUserGroup, ImportedUserGroup})
        addGroupToModel(LibraryKind::Sound, contentGroup("/p/x.pcdx", {"n"}), &model, mode, list,
                        presets);
    addGroupToModel(LibraryKind::Sound, {"A", {{"", "/b.wav"}}}, &model, FilesIntoGroup, list,
                    presets);
    QCOMPARE(changed, 0);
}

void TestLibraryModel::nothingAddedForEmptyOrUnnamedGroup()
{
    QStandardItemModel model;
    LibraryList list;
    PresetGroupLabels presets;
    addGroupToModel(LibraryKind::Sound, {"/p/x.pcdx", {}}, &model, PresetGroup, list, presets);
    addGroupToModel(LibraryKind::Sound, {"  ", {{"a", "/a.wav"}}}, &model, FilesIntoGroup, list,
                    presets);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(presets.presetSoundGroupLabel.isEmpty());
}

void TestLibraryModel::findGroupRowAndColumnHasText()
{
    QStandardItemModel model;
    fillLibraryModel(listFrom(QStringLiteral(" Drums : kick = /s/k.wav | Bass:")), &model);
    QCOMPARE(findGroupRow(QStringLiteral("Drums"), &model), 0);
    QCOMPARE(findGroupRow(QStringLiteral(" Drums "), &model), 2);
    QCOMPARE(findGroupRow(QStringLiteral("Bass"), &model), 1);
    QCOMPARE(findGroupRow(QStringLiteral("Bass"), new QStandardItemModel(this)), 0);
    QVERIFY(columnHasText(QStringLiteral("/s/k.wav"), &model, 1));
    QVERIFY(columnHasText(QStringLiteral("kick"), &model, 0));
    QVERIFY(!columnHasText(QStringLiteral("Drums"), &model, 0));
    QVERIFY(!columnHasText(QStringLiteral("kick"), &model, 1));
}

void TestLibraryModel::saveKeepsOnlyUserGroups()
{
    QTemporaryDir dir;
    QStandardItemModel model;
    LibraryList list =
        listFrom(QStringLiteral("  My   Drums : kick=/s/k.wav, s= /s/s.wav  | Empty:"));
    fillLibraryModel(list, &model);
    PresetGroupLabels presets;
    addGroupToModel(LibraryKind::Sound, contentGroup("/p/pad.pcdx", {"P"}), &model, PresetGroup,
                    list, presets);
    addGroupToModel(LibraryKind::Sound, {"/p/pad.pcdx", {{"U", "/p/pad.pcdx:U00000"}}}, &model,
                    ImportedUserGroup, list, presets);
    // A user file added to an embedded group does not save it: the first item decides.
    addGroupToModel(LibraryKind::Sound, {"pad User Sound", {{"", "/s/mine.wav"}}}, &model,
                    FilesIntoGroup, list, presets);

    const QString path = dir.filePath(QStringLiteral("data/soundlist.xml"));
    QVERIFY(saveLibraryModel(path, &model));
    LibraryList back;
    QStandardItemModel loaded;
    loadLibrary(back, &loaded, path);
    QCOMPARE(describe(back), QStringLiteral("[My Drums]: [kick]=[/s/k.wav], [s]=[ /s/s.wav] | "
                                            "[Empty]: "));
    QCOMPARE(describe(loaded), describe(back));
}

void TestLibraryModel::loadMissingFileStartsEmpty()
{
    QTemporaryDir dir;
    LibraryList list;
    QStandardItemModel model;
    loadLibrary(list, &model, dir.filePath(QStringLiteral("none.xml")));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
    QVERIFY(list.isEmpty());
}

QTEST_MAIN(TestLibraryModel)
#include "test_librarymodel.moc"
