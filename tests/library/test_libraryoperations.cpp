// Adding, deleting, searching and renaming in a library, without a window.
#include "contentfixture.h"
#include "contentimage.h"
#include "libraryadd.h"
#include "librarydelete.h"
#include "librarymodel.h"
#include "libraryrename.h"
#include "librarysearch.h"
#include "librarytesthelpers.h"
#include "librarytexts.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using Kind = UserMessage::Kind;

Q_DECLARE_METATYPE(UserMessage::Kind)

namespace {

// Turns a message into kind/title/text/buttons, so that one string comparison covers all of it. A
// null message gives an empty string, which is how the tables below say that no message is
// expected. The first word is the kind and the second the title, so "question/warning/..." is a
// question titled warning.
QString show(const UserMessage &m)
{
    if (m.isNull())
        return QString();
    // The kind is used as the index, so these words must stand in the order of the enum's values.
    static const char *const kinds[] = {"information", "warning", "question"};
    QStringList buttons;
    if (m.buttons & UserMessage::Ok)
        buttons << QStringLiteral("Ok");
    if (m.buttons & UserMessage::Yes)
        buttons << QStringLiteral("Yes");
    if (m.buttons & UserMessage::No)
        buttons << QStringLiteral("No");
    // An unexpected button bit shows up as "other" and fails the comparison instead of passing
    // unseen.
    if (m.buttons & ~quint32(UserMessage::Ok | UserMessage::Yes | UserMessage::No))
        buttons << QStringLiteral("other");
    return QStringLiteral("%1/%2/%3/%4")
        .arg(QLatin1String(kinds[int(m.kind)]), m.title, m.text, buttons.join(QLatin1Char('|')));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Selects whole rows in the order given: "A" a group row, "A/1" child row 1 of group A.
QModelIndexList selectRows(QStandardItemModel &model, const QStringList &rows)
{
    QItemSelectionModel selection(&model);
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char('/'));
        const int group = findGroupRow(parts.at(0), &model);
        QModelIndex index = model.index(group, 0);
        if (parts.size() > 1)
            index = model.index(parts.at(1).toInt(), 0, index);
        // Select adds to what is selected already. Rows widens each entry to both columns, so
        // planDeletion receives the file cell of a row as well as its name cell and must treat the
        // two as one row.
        selection.select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return selection.selectedIndexes();
}

const QString kLibrary =
    QStringLiteral("A: a0=/s/a0.wav, a1=/s/a1.wav, a2=/s/a2.wav | B: b0=/s/b0.wav, b1=/s/b1.wav | "
                   "P: p0=/p/x.pcdx:U00000, p1=/p/x.pcdx:U00001");

} // namespace

// Several operations come in two steps: one function decides and returns a message or a plan,
// another changes the model and the list. findAddTarget comes before noFileChosen, planDeletion
// before applyDeletion and decideRename before applyRename, and the tests keep that order.
// Messages are compared through show(), contents through describe(). No test leaves state for
// another.
class TestLibraryOperations : public QObject {
    Q_OBJECT
private slots:
    void newGroup_data();
    void newGroup();
    void addTarget();
    void noFileChosen();
    void chosenFiles();
    void contentFiles();
    void contentFileKinds();
    void cannotOpenTexts();
    void deletion_data();
    void deletion();
    void pathsWithMarkAreDeleted();
    void searchAndStep();
    void searchIgnoresCaseOnlyWhenExactFindsNothing_data();
    void searchIgnoresCaseOnlyWhenExactFindsNothing();
    void stepSkipsRemovedRows();
    void rename_data();
    void rename();
    void renameIgnoresLockedAndFileCells();
    void defaultName();
    void padNamesFollowKey();
};

// message is empty when the name is accepted, and groups is then the library with the new group at
// the end. The name is collapsed before it is compared: "  Drums " becomes "Drums" and is refused,
// while "drums" differs in case and passes.
void TestLibraryOperations::newGroup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("groups");
    QTest::newRow("cancelled") << ""
                               << "information/Error/New group name can't be blank/Ok"
                               << "[Drums]: ";
    QTest::newRow("blanks only") << "   "
                                 << "information/Error/New group name can't be blank/Ok"
                                 << "[Drums]: ";
    QTest::newRow("taken after collapsing")
        << "  Drums "
        << "information/Tip/The group already exists,please recreate a new group./Ok"
        << "[Drums]: ";
    QTest::newRow("other case accepted") << "drums"
                                         << ""
                                         << "[Drums]:  | [drums]: ";
    QTest::newRow("collapsed") << " My   Kit  "
                               << ""
                               << "[Drums]:  | [My Kit]: ";
}

void TestLibraryOperations::newGroup()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, groups);
    QStandardItemModel model;
    LibraryList list = listFrom(QStringLiteral("Drums:"));
    fillLibraryModel(list, &model);
    const NewGroupResult result = addNewGroup(typed, &model, list);
    QCOMPARE(show(result.message), message);
    QCOMPARE(describe(model), groups);
    QCOMPARE(describe(list), groups);
    // Drums holds row 0, so an accepted group lands in row 1. A refusal gives -1 and leaves the
    // model and the list as they were.
    QCOMPARE(result.row, message.isEmpty() ? 1 : -1);
}

void TestLibraryOperations::addTarget()
{
    QStandardItemModel model;
    const LibraryTexts &midi = libraryTexts(LibraryKind::Midi);
    // The model has no rows yet, so the user is told to create a group; once groups exist, a
    // missing current index asks for a choice instead. The empty braces are an invalid index,
    // meaning that nothing is current.
    QCOMPARE(show(findAddTarget(&model, {}, midi).message),
             QStringLiteral("information/Tip/Please use new pushbutton to create a new group/Yes"));
    fillLibraryModel(listFrom(QStringLiteral("A: a=/a.wav | E:")), &model);
    QCOMPARE(show(findAddTarget(&model, {}, midi).message),
             QStringLiteral("information/Choose no group/Choose a group to add midi/Ok"));
    QCOMPARE(findAddTarget(&model, {}, libraryTexts(LibraryKind::Sound)).message.text,
             QStringLiteral("Choose a group to add sound"));

    // The current index may be a cell of an item, here the file cell of the first one; the target
    // is then the row of its group.
    const AddTarget onItem = findAddTarget(&model, model.index(0, 1, model.index(0, 0)), midi);
    QVERIFY(onItem.message.isNull());
    QCOMPARE(onItem.groupRow, 0);
    QVERIFY(!onItem.emptyGroupCurrent);
    // emptyGroupCurrent marks a group without items as the current one. noFileChosen deletes such
    // a group, so the flag must stay off for a group that has items.
    const AddTarget onEmpty = findAddTarget(&model, model.index(1, 0), midi);
    QCOMPARE(onEmpty.groupRow, 1);
    QVERIFY(onEmpty.emptyGroupCurrent);
    QVERIFY(!findAddTarget(&model, model.index(0, 0), midi).emptyGroupCurrent);

    // Files put into a content file's group would never be saved: refused, its row or an item.
    fillLibraryModel(listFrom(QStringLiteral("P: p=/p/x.pcdx:U00000 | T: t=/s/Drum:Intro.wav")),
                     &model);
    const QString refusal = QStringLiteral(
        "information/Tip/This group shows the items of a content file and is not saved. Please "
        "choose a group of your own to add files to./Ok");
    // The second fill appended to the rows of the first, so A and E keep rows 0 and 1, P is row 2
    // and T is row 3. Both P's own row and a cell inside it must be refused.
    for (const QModelIndex &current : {model.index(2, 0), model.index(0, 1, model.index(2, 0))}) {
        const AddTarget target = findAddTarget(&model, current, midi);
        QCOMPARE(show(target.message), refusal);
        QCOMPARE(target.groupRow, -1);
    }
    // A library path holding ":I" or ":U" is no content key.
    const AddTarget onPath = findAddTarget(&model, model.index(0, 0, model.index(3, 0)), midi);
    QVERIFY(onPath.message.isNull());
    QCOMPARE(onPath.groupRow, 3);
}

void TestLibraryOperations::noFileChosen()
{
    for (LibraryKind kind : {LibraryKind::Sound, LibraryKind::Midi}) {
        const LibraryTexts &texts = libraryTexts(kind);
        QStandardItemModel model;
        LibraryList list = listFrom(QStringLiteral("A: a=/a.wav | E:"));
        fillLibraryModel(list, &model);
        const QModelIndex item = model.index(0, 0, model.index(0, 0));
        for (const QModelIndex &current : {item, model.index(0, 0)}) {
            const AddTarget target = findAddTarget(&model, current, texts);
            // The test slot hides the free function of the same name, so the calls here need the
            // leading colons. An item or a filled group is current, so the call warns and removes
            // nothing.
            QCOMPARE(show(::noFileChosen(target, &model, list, texts)),
                     QStringLiteral("warning/Warning/Choose no file!/Yes"));
            QCOMPARE(model.rowCount(), 2);
        }
        // Group E is empty and current, so giving up the file choice deletes it, from the model
        // and from the list. The two kinds word the warning differently.
        const AddTarget empty = findAddTarget(&model, model.index(1, 0), texts);
        const QString expected =
            kind == LibraryKind::Sound
                ? QStringLiteral(
                      "warning/Warning/Choose no file and the sound group will be delete!/Yes")
                : QStringLiteral(
                      "warning/Warning/Choose no file and the midi group will be deleted!/Yes");
        QCOMPARE(show(::noFileChosen(empty, &model, list, texts)), expected);
        QCOMPARE(describe(model), QStringLiteral("[A]: [a]=[/a.wav]"));
        QCOMPARE(describe(list), describe(model));
    }
}

void TestLibraryOperations::chosenFiles()
{
    QStandardItemModel model;
    fillLibraryModel(listFrom(QStringLiteral("A: a=%1").arg(native("/s/a.wav"))), &model);
    // The ending is compared with its case, so x.PCDX is a plain file, but a blank after the
    // ending does not matter: "two.pcdx " is a content file. One path, /s/a.wav, is in the model
    // already and gets marked as a duplicate.
    FileChoice choice = examineChosenFiles(
        {"/s/a.wav", "/s/one.pcdx", "/s/b.wav", "/s/x.PCDX", "/s/two.pcdx "}, &model);
    QCOMPARE(choice.paths.first(), native("/s/a.wav"));
    QCOMPARE(choice.duplicate, (QVector<bool>{true, false, false, false, false}));
    QVERIFY(choice.hasDuplicates());
    // Content files come back last chosen first, two before one, while plain files keep the order
    // of choice.
    QCOMPARE(choice.contentFiles(), (QStringList{native("/s/two.pcdx "), native("/s/one.pcdx")}));
    QCOMPARE(choice.plainFiles(),
             (QStringList{native("/s/a.wav"), native("/s/b.wav"), native("/s/x.PCDX")}));
    choice.dropDuplicates();
    QCOMPARE(choice.plainFiles(), (QStringList{native("/s/b.wav"), native("/s/x.PCDX")}));
    QVERIFY(!choice.hasDuplicates());
    QCOMPARE(show(duplicateQuestion()),
             QStringLiteral("question/Information/Some files already exist. Do you want to add "
                            "duplicate files?/Ok|No"));
}

// Three faulty files stand among good ones to show which fault stops the run. The missing and the
// bad file each give a message and the run goes on; the one made by headerOnly() gives "File data
// error!" and ends it, so the second entry for the good file is not reached.
void TestLibraryOperations::contentFiles()
{
    QTemporaryDir dir;
    const QString good = native(dir.filePath(QStringLiteral("pad-content.pcdx")));
    const QString bad = native(dir.filePath(QStringLiteral("bad.pcdx")));
    const QString noDirectory = native(dir.filePath(QStringLiteral("nodir.pcdx")));
    const QString missing = native(dir.filePath(QStringLiteral("missing.pcdx")));
    QVERIFY(writeFile(good, fixture::contentFile({"Kick 1", "Snare"}, {"Groove"})));
    QVERIFY(writeFile(bad, "not a content file at all"));
    QVERIFY(writeFile(noDirectory, fixture::headerOnly()));

    QStandardItemModel model;
    LibraryList list = listFrom(QStringLiteral("Mine:"));
    fillLibraryModel(list, &model);
    PresetGroupLabels presets;
    std::vector<ImportedContent> kept;
    auto keep = [&kept](ImportedContent &&c) { kept.push_back(std::move(c)); };
    const LibraryTexts &sound = libraryTexts(LibraryKind::Sound);

    ContentFilesResult result = addContentFiles({missing, bad, good, noDirectory, good}, sound,
                                                &model, list, presets, keep);
    QVERIFY(result.stopped);
    QStringList messages;
    for (const UserMessage &m : result.messages)
        messages.append(show(m));
    QCOMPARE(
        messages,
        (QStringList{QStringLiteral("warning/Error/%1:Invalid data file!/Yes").arg(missing),
                     QStringLiteral("warning/Error/%1:Invalid data file!/Yes").arg(bad),
                     QStringLiteral("warning/Error/%1:File data error!/Yes").arg(noDirectory)}));
    // The file holds two sounds and one MIDI entry, and a sound library shows the sounds alone.
    // The group is named after the file, and the keys number its items from 0.
    QCOMPARE(describe(model),
             QStringLiteral("[Mine]:  | [pad-content User Sound]: [Kick 1]=[%1:U00000], "
                            "[Snare]=[%1:U00001]")
                 .arg(good));
    QCOMPARE(describe(list), describe(model));
    // A second image here would mean that the run went on after the error. The image carries both
    // kinds, so its MIDI count is 1 though no MIDI row was made.
    QCOMPARE(int(kept.size()), 1);
    QCOMPARE(kept.front().path, good);
    QCOMPARE(kept.front().image.sourcePath, good);
    QCOMPARE(int(kept.front().image.sound.count), 2);
    QCOMPARE(int(kept.front().image.midi.count), 1);

    // Adding the file again is not refused as a duplicate: a second group is made, its label kept
    // apart by ~1, and a second image is kept.
    result = addContentFiles({good}, sound, &model, list, presets, keep);
    QVERIFY(!result.stopped);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(model.item(2)->text(), QStringLiteral("pad-content~1 User Sound"));
    QCOMPARE(int(kept.size()), 2);
}

void TestLibraryOperations::contentFileKinds()
{
    QTemporaryDir dir;
    const QString path = native(dir.filePath(QStringLiteral("drums.pcdx")));
    QVERIFY(writeFile(path, fixture::contentFile({"Kick"}, {})));
    std::vector<ImportedContent> kept;
    auto keep = [&kept](ImportedContent &&c) { kept.push_back(std::move(c)); };
    PresetGroupLabels presets;

    QStandardItemModel midiModel;
    LibraryList midiList;
    addContentFiles({path}, libraryTexts(LibraryKind::Midi), &midiModel, midiList, presets, keep);
    QCOMPARE(midiModel.rowCount(), 0); // no MIDI entries: no group, but the file is kept
    QCOMPARE(int(kept.size()), 1);

    QVERIFY(writeFile(path, fixture::contentFile({}, {"Beat 1", "Beat 2"})));
    addContentFiles({path}, libraryTexts(LibraryKind::Midi), &midiModel, midiList, presets, keep);
    QCOMPARE(
        describe(midiModel),
        QStringLiteral("[drums User MIDI]: [Beat 1]=[%1:U00000], [Beat 2]=[%1:U00001]").arg(path));
}

void TestLibraryOperations::cannotOpenTexts()
{
    // A file that passes the check but then cannot be opened cannot be staged reliably; the
    // texts of that message are checked here.
    QCOMPARE(QString::fromLatin1(libraryTexts(LibraryKind::Sound).cannotOpen),
             QStringLiteral("Failed to open file!"));
    QCOMPARE(QString::fromLatin1(libraryTexts(LibraryKind::Midi).cannotOpen),
             QStringLiteral("Can't open this file!"));
}

// rows is the selection in the order it is made, refusal the message expected, and after the whole
// library when all is done. A refusal expects A, B and P unchanged.
void TestLibraryOperations::deletion_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("after");

    const QString a = QStringLiteral("[A]: [a0]=[/s/a0.wav], [a1]=[/s/a1.wav], [a2]=[/s/a2.wav]");
    const QString b = QStringLiteral("[B]: [b0]=[/s/b0.wav], [b1]=[/s/b1.wav]");
    const QString p = QStringLiteral("[P]: [p0]=[/p/x.pcdx:U00000], [p1]=[/p/x.pcdx:U00001]");
    const QString bOnly1 = QStringLiteral("[B]: [b1]=[/s/b1.wav]");
    const QString notSupported =
        QStringLiteral("information/Tip/Deleting pcdx file is not supported!/Ok");

    QTest::newRow("nothing selected")
        << QStringList{} << "question/Tip/Please select the object to delete/Ok"
        << QStringList{a, b, p}.join(" | ");
    QTest::newRow("one item of three")
        << QStringList{"A/1"} << ""
        << QStringList{"[A]: [a0]=[/s/a0.wav], [a2]=[/s/a2.wav]", b, p}.join(" | ");
    // A group that loses its last item goes too, so no empty A is left. The order of the
    // selection, 2, 0, 1, must not change which rows are removed.
    QTest::newRow("all items, not the group")
        << QStringList{"A/2", "A/0", "A/1"} << "" << QStringList{b, p}.join(" | ");
    QTest::newRow("group row alone") << QStringList{"A"} << "" << QStringList{b, p}.join(" | ");
    // A group row alone stands for the whole group. As soon as one of its items is selected as
    // well, the items decide: a2 goes and the group stays with a0 and a1.
    QTest::newRow("group row and one item")
        << QStringList{"A", "A/2"} << ""
        << QStringList{"[A]: [a0]=[/s/a0.wav], [a1]=[/s/a1.wav]", b, p}.join(" | ");
    QTest::newRow("group row and all items")
        << QStringList{"A/0", "A", "A/1", "A/2"} << "" << QStringList{b, p}.join(" | ");
    QTest::newRow("two groups, one whole")
        << QStringList{"B/0", "A", "A/0", "A/1", "A/2"} << "" << QStringList{bOnly1, p}.join(" | ");
    QTest::newRow("content group row")
        << QStringList{"P", "B/0"} << "" << QStringList{a, bOnly1}.join(" | ");
    // One item of a content file refuses the entire request, so the ordinary a0 stays as well.
    // Selecting the group row along with the items, as in the next case, does not lift the
    // refusal.
    QTest::newRow("content item refused")
        << QStringList{"A/0", "P/1"} << notSupported << QStringList{a, b, p}.join(" | ");
    QTest::newRow("content item with its group refused")
        << QStringList{"P", "P/0", "P/1"} << notSupported << QStringList{a, b, p}.join(" | ");
}

void TestLibraryOperations::deletion()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, refusal);
    QFETCH(QString, after);
    QStandardItemModel model;
    LibraryList list = listFrom(kLibrary);
    fillLibraryModel(list, &model);
    const DeletionPlan plan = planDeletion(selectRows(model, rows));
    QCOMPARE(show(plan.refusal), refusal);
    if (plan.refusal.isNull())
        applyDeletion(plan, &model, list);
    QCOMPARE(describe(model), after);
    QCOMPARE(describe(list), after);
    // The question before deleting has the same words for both kinds of library, but it is a
    // warning for sound and an information for MIDI.
    QCOMPARE(show(deletionQuestion(libraryTexts(LibraryKind::Sound))),
             QStringLiteral("warning/Delete/Are you sure to delete it?/Yes|No"));
    QCOMPARE(show(deletionQuestion(libraryTexts(LibraryKind::Midi))),
             QStringLiteral("information/Delete/Are you sure to delete it?/Yes|No"));
}

void TestLibraryOperations::pathsWithMarkAreDeleted()
{
    // ":I" or ":U" inside a library path, not followed by exactly five digits at the end.
    QStandardItemModel model;
    LibraryList list = listFrom(QStringLiteral(
        "T: t=/s/Drum:Intro.wav, u=/s/Loop:U1234.wav, v=/s/x.pcdx:U000001, w=/s/Up:U12345/a.wav"));
    fillLibraryModel(list, &model);
    // t, u and v go although their paths contain a mark: it is followed by letters, by four digits
    // or by six. w is not selected and keeps the group alive.
    const DeletionPlan plan = planDeletion(selectRows(model, {"T/0", "T/1", "T/2"}));
    QVERIFY(plan.refusal.isNull());
    applyDeletion(plan, &model, list);
    QCOMPARE(describe(model), QStringLiteral("[T]: [w]=[/s/Up:U12345/a.wav]"));
    QCOMPARE(describe(list), describe(model));
}

void TestLibraryOperations::searchAndStep()
{
    QStandardItemModel model;
    // For "kick" the hits are A's second item and B's second item: Kick differs in case and snare
    // lacks the text. The group kick in row 2 is reported apart from the item hits, as groupHit.
    fillLibraryModel(
        listFrom(QStringLiteral("A: Kick=/1, kick 2=/2 | B: snare=/3, kick=/4 | kick:")), &model);
    LibraryMatches matches;
    MatchCursor cursor;
    // The group named kick ends the search; the hits of the groups before it stay.
    QCOMPARE(searchLibrary(&model, QStringLiteral("  kick "), matches, cursor).groupHit,
             model.index(2, 0));
    QCOMPARE(matches.size(), 2); // case-sensitive: Kick is not found
    QCOMPARE(matches.at(0).data().toString(), QStringLiteral("kick 2"));
    QCOMPARE(matches.at(1).data().toString(), QStringLiteral("kick"));
    QCOMPARE(cursor.last, 1);

    // Stepping needs an item row as the current index and never wraps around.
    QVERIFY(!stepMatch(matches, cursor, model.index(0, 0), true).isValid());
    QModelIndex current = matches.at(0);
    current = stepMatch(matches, cursor, current, true);
    QCOMPARE(current, QModelIndex(matches.at(1)));
    // At the last hit Next returns that same hit and pos stays at 1. At the first hit Previous
    // does likewise, with pos at 0.
    QCOMPARE(stepMatch(matches, cursor, current, true), QModelIndex(matches.at(1)));
    QCOMPARE(cursor.pos, 1);
    current = stepMatch(matches, cursor, current, false);
    QCOMPARE(current, QModelIndex(matches.at(0)));
    QCOMPARE(stepMatch(matches, cursor, current, false), QModelIndex(matches.at(0)));
    QCOMPARE(cursor.pos, 0);

    // An empty text finds every item; a group's exact name stops the search at that group.
    searchLibrary(&model, QString(), matches, cursor);
    QCOMPARE(matches.size(), 4);
    const SearchResult group = searchLibrary(&model, QStringLiteral("B"), matches, cursor);
    QCOMPARE(group.groupHit, model.index(1, 0));
    QCOMPARE(matches.size(), 0); // "B" is in no item name of group A

    // The text is shown as typed, although the search drops the blanks around it. Together with
    // the blank before "sound" this gives two blanks after zz.
    QCOMPARE(show(notFoundMessage(libraryTexts(LibraryKind::Sound), QStringLiteral(" zz "))),
             QStringLiteral("information/Tip/ zz  sound not found./Ok"));
    QCOMPARE(show(notFoundMessage(libraryTexts(LibraryKind::Midi), QStringLiteral("zz"))),
             QStringLiteral("information/Tip/zz midi not found./Ok"));
}

// groupRow is -1 when no group is hit. count is the text expected right after the search, before
// any step, so a search with hits shows 1 as its position.
void TestLibraryOperations::searchIgnoresCaseOnlyWhenExactFindsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<int>("groupRow");
    QTest::addColumn<QString>("count");
    // The exact comparison finds Snare-Hard and Snare, so xSNARE is not offered. For "snare" it
    // finds nothing, and ignoring case then brings all three.
    QTest::newRow("exact case finds: only those")
        << "Snare" << QStringList{"Snare-Hard", "Snare"} << -1 << "1 of 2";
    QTest::newRow("lower case finds the capitals")
        << "snare" << QStringList{"Snare-Hard", "xSNARE", "Snare"} << -1 << "1 of 3";
    QTest::newRow("exact case finds one") << "SNARE" << QStringList{"xSNARE"} << -1 << "1 of 1";
    QTest::newRow("a group's name in other letters") << "toms" << QStringList{} << 1 << "not found";
    QTest::newRow("nothing in any case") << "ride" << QStringList{} << -1 << "not found";
}

void TestLibraryOperations::searchIgnoresCaseOnlyWhenExactFindsNothing()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    QFETCH(int, groupRow);
    QFETCH(QString, count);
    QStandardItemModel model;
    fillLibraryModel(
        listFrom(QStringLiteral("A: Snare-Hard=/1, xSNARE=/2 | Toms: Snare=/3, kick=/4")), &model);
    LibraryMatches matches;
    MatchCursor cursor;
    const SearchResult result = searchLibrary(&model, text, matches, cursor);
    QStringList found;
    for (const QPersistentModelIndex &m : matches)
        found << m.data().toString();
    QCOMPARE(found, hits);
    QCOMPARE(result.groupHit, groupRow < 0 ? QModelIndex() : model.index(groupRow, 0));
    QCOMPARE(cursor.last, hits.size() - 1);
    if (!result.groupHit.isValid())
        QCOMPARE(matchCountText(matches, cursor), count);
}

void TestLibraryOperations::stepSkipsRemovedRows()
{
    QStandardItemModel model;
    LibraryList list = listFrom(QStringLiteral("A: k0=/0, k1=/1, k2=/2, k3=/3"));
    fillLibraryModel(list, &model);
    LibraryMatches matches;
    MatchCursor cursor;
    // All four names contain k, so the hits k0 to k3 stand at positions 0 to 3. They are
    // persistent indexes: the model adjusts them when rows move and makes them invalid when their
    // row is removed. Stepping passes over the invalid ones.
    searchLibrary(&model, QStringLiteral("k"), matches, cursor);
    QModelIndex current = stepMatch(matches, cursor, matches.at(0), true);
    QCOMPARE(current.data().toString(), QStringLiteral("k1"));

    // k1 (shown) and k2 go: Next moves on to k3, Previous from there back to k0.
    applyDeletion(planDeletion(selectRows(model, {"A/1", "A/2"})), &model, list);
    // current is put on k0, yet Next gives k3: the step counts from the cursor, which still stands
    // at 1, where k1 was. Positions 1 and 2 are dead, so it moves to 3; Previous passes over both
    // again and ends at 0.
    current = model.index(0, 0, model.index(0, 0));
    current = stepMatch(matches, cursor, current, true);
    QCOMPARE(current.data().toString(), QStringLiteral("k3"));
    current = stepMatch(matches, cursor, current, false);
    QCOMPARE(current.data().toString(), QStringLiteral("k0"));

    // Only one hit left alive and the rest gone: stepping stays on it.
    applyDeletion(planDeletion(selectRows(model, {"A/1"})), &model, list);
    QCOMPARE(stepMatch(matches, cursor, current, true).data().toString(), QStringLiteral("k0"));
    applyDeletion(planDeletion(selectRows(model, {"A"})), &model, list);
    // With the group gone all four hits are dead, and the answer is an invalid index. A caller has
    // to check for it.
    QVERIFY(!stepMatch(matches, cursor, current, true).isValid());
}

// typed is the text the user leaves in the cell, shown the text that must stand there afterwards:
// the old name after a refusal, the new one, collapsed for a group, after an acceptance.
void TestLibraryOperations::rename_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<QString>("cell"); // "G" a group row, "G/i" the name of item i
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    const QString soundPattern = QStringLiteral(
        "information/Error/The sound name must begin and end with an alphanumeric character and "
        "can be interspersed with an alphanumeric character, a space, and the following "
        "symbols:\r\n- _ . ~/Ok");
    const QString midiPattern = QString(soundPattern).replace("The sound", "The MIDI");
    const QString soundLong = QStringLiteral(
        "information/Error/The maximum number of sound name's character can't exceed 16!/Ok");
    const QString midiLong = QStringLiteral(
        "information/Error/The maximum number of MIDI name's character can't exceed 10!/Ok");

    QTest::newRow("group blank sound") << false << "A"
                                       << "  "
                                       << "question/warning/Group name can't be blank!/Ok"
                                       << "A";
    QTest::newRow("group blank midi") << true << "A"
                                      << ""
                                      << "question/warning/Group name can't be blank/Ok"
                                      << "A";
    QTest::newRow("group taken after collapse")
        << false << "A"
        << " B "
        << "question/warning/Don't create the same group name/Ok"
        << "A";
    QTest::newRow("group other case") << false << "A"
                                      << "b"
                                      << ""
                                      << "b";
    // Group names have their blanks collapsed but are not held to the character rule for items, so
    // parentheses and an exclamation mark pass.
    QTest::newRow("group collapsed, any characters") << false << "A"
                                                     << "  My  Drums (old)! "
                                                     << ""
                                                     << "My Drums (old)!";
    QTest::newRow("item blank sound") << false << "A/0"
                                      << ""
                                      << "information/Error/Sound name can't be blank!/Ok"
                                      << "a0";
    QTest::newRow("item blank midi") << true << "A/0"
                                     << ""
                                     << "information/Error/MIDI name can't be blank!/Ok"
                                     << "a0";
    // For an item, three blanks are not a blank name: the text is judged as typed and fails
    // because it must begin with a letter or digit. For a group, a text of blanks counts as blank.
    QTest::newRow("item blanks only fail the pattern") << false << "A/0"
                                                       << "   " << soundPattern << "a0";
    QTest::newRow("item pattern midi") << true << "A/0"
                                       << "Kick!" << midiPattern << "a0";
    // 4 + 1 + 4 + 1 + 4 + 1 + 1 makes 16 characters, exactly the limit for a sound. The same name
    // is refused for MIDI, whose limit of 10 is reached by "Groove 123".
    QTest::newRow("item 16 sound") << false << "A/0"
                                   << "Bass Drum Long 1"
                                   << ""
                                   << "Bass Drum Long 1";
    QTest::newRow("item 16 midi") << true << "A/0"
                                  << "Bass Drum Long 1" << midiLong << "a0";
    QTest::newRow("item 10 midi") << true << "A/0"
                                  << "Groove 123"
                                  << ""
                                  << "Groove 123";
    QTest::newRow("item 17 sound") << false << "A/0"
                                   << "Bass Drum Long 12" << soundLong << "a0";
    // Seventeen characters with a forbidden one at the end break both rules. The pattern message
    // is the one given, so the pattern is checked before the length.
    QTest::newRow("item 17 breaking pattern") << false << "A/0"
                                              << "Bass Drum Long 1!" << soundPattern << "a0";
    QTest::newRow("item apostrophe") << false << "A/0"
                                     << "O'Brien"
                                     << ""
                                     << "O'Brien";
    // Putting the old name back is not checked against the rule. "snare (2)" stands in the list
    // with its parentheses and must return as it was.
    QTest::newRow("refused edit restores a name the rule would refuse")
        << false << "A/1"
        << "x!" << soundPattern << "snare (2)";
}

void TestLibraryOperations::rename()
{
    QFETCH(bool, midi);
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QStandardItemModel model;
    LibraryList list = listFrom(QStringLiteral("A: a0=/a0.wav, snare (2)=/s.wav | B: b0=/b0.wav"));
    fillLibraryModel(list, &model);
    const QStringList parts = cell.split(QLatin1Char('/'));
    QStandardItem *item = model.item(findGroupRow(parts.at(0), &model));
    if (parts.size() > 1)
        item = item->child(parts.at(1).toInt(), 0);
    // An edit has already changed the cell by the time a rename is judged, so the cell no longer
    // knows its old name. The list still holds it, which is why decideRename needs the list, and
    // why the list must not be changed before that call.
    item->setText(typed);

    const RenameDecision decision = decideRename(
        item, &model, list, libraryTexts(midi ? LibraryKind::Midi : LibraryKind::Sound));
    QCOMPARE(show(decision.message), message);
    applyRename(decision, item, list);
    QCOMPARE(item->text(), shown);
    if (parts.size() > 1) {
        QCOMPARE(list.at(0).items.at(parts.at(1).toInt()).name, shown);
        // An accepted item rename hands out the item's file as the key; a refusal leaves it empty.
        // The accepted item cases of the table all rename a0, hence the fixed path.
        QCOMPARE(decision.key, message.isEmpty() ? QStringLiteral("/a0.wav") : QString());
    } else {
        QCOMPARE(list.at(0).name, shown);
    }
}

void TestLibraryOperations::renameIgnoresLockedAndFileCells()
{
    QStandardItemModel model;
    LibraryList list = listFrom(QStringLiteral("A: a0=/a0.wav"));
    fillLibraryModel(list, &model);
    PresetGroupLabels presets;
    addGroupToModel(LibraryKind::Sound, {"/p/x.pcdx", {{"P", "x"}}}, &model, AddMode::PresetGroup,
                    list, presets);
    const LibraryTexts &texts = libraryTexts(LibraryKind::Sound);
    // The preset group was inserted at row 0 and moved A to row 1. Its item has a locked name, and
    // the second call gets a file cell of A; neither counts as a rename.
    QCOMPARE(decideRename(model.item(0)->child(0, 0), &model, list, texts).outcome,
             RenameDecision::Outcome::Ignored);
    QCOMPARE(decideRename(model.item(1)->child(0, 1), &model, list, texts).outcome,
             RenameDecision::Outcome::Ignored);
    // With only one group the typed form stays shown; the list holds the collapsed name.
    QStandardItemModel single;
    LibraryList one = listFrom(QStringLiteral("A:"));
    fillLibraryModel(one, &single);
    single.item(0)->setText(QStringLiteral(" New  name "));
    const RenameDecision d = decideRename(single.item(0), &single, one, texts);
    applyRename(d, single.item(0), one);
    QCOMPARE(single.item(0)->text(), QStringLiteral(" New  name "));
    QCOMPARE(one.at(0).name, QStringLiteral("New name"));
    // A model row the list lacks is made in the list.
    single.item(0)->appendRow(
        {new QStandardItem(QStringLiteral("kick")), new QStandardItem(QStringLiteral("/k.wav"))});
    applyRename(decideRename(single.item(0)->child(0), &single, one, texts),
                single.item(0)->child(0), one);
    QCOMPARE(describe(one), QStringLiteral("[New name]: [kick]=[]"));
}

void TestLibraryOperations::defaultName()
{
    QStandardItemModel model;
    fillLibraryModel(listFrom(QStringLiteral("A: Bass Drums~00001=/1, SOUND~00001=/2, "
                                             "SOUND~00002=/3")),
                     &model);
    // The ending, ~ and five digits, takes 6 of the 16 characters and leaves 10 for the start of
    // the name: "Bass Drums". Number 00001 is in the model already, so 00002 is next.
    QCOMPARE(makeDefaultName(QStringLiteral("Bass Drums Long"), &model, "SOUND", 16),
             QStringLiteral("Bass Drums~00002"));
    // "Bass Drum " ends with a blank and breaks the naming rule.
    QCOMPARE(makeDefaultName(QStringLiteral("Bass Drum Long"), &model, "SOUND", 16),
             QStringLiteral("SOUND~00003"));
    QCOMPARE(makeDefaultName(QStringLiteral("Kick!!"), &model, "SOUND", 16),
             QStringLiteral("SOUND~00003"));
    // With a limit of 10 just 4 characters are left: Groo. No such name exists yet, so the
    // numbering starts at 1.
    QCOMPARE(makeDefaultName(QStringLiteral("Groove"), &model, "MIDI", 10),
             QStringLiteral("Groo~00001"));
}

// updatePadNames goes through preset and user kits and renames the pad slots whose key is the
// given file. The return value is narrower: it tells whether the kit picked by the last argument
// was touched. There 0x80 marks a user kit and the low 7 bits are an index from 0.
void TestLibraryOperations::padNamesFollowKey()
{
    QVector<KitRecord> presets{newKitRecord("P1"), newKitRecord("P2")};
    QVector<KitRecord> users{newKitRecord("U1"), newKitRecord("U2")};
    users[1].pads[0].sound1Key = "/s/kick.wav";
    users[1].pads[0].sound1Name = "old";
    users[1].pads[3].sound2Key = "/s/kick.wav";
    users[1].pads[3].midiKey = "/s/kick.wav";
    users[1].pads[3].midiName = "midi";
    presets[0].pads[14].sound1Key = "/s/kick.wav";
    users[0].pads[1].sound1Key = "/s/other.wav";
    users[0].pads[1].sound1Name = "old";

    // Shown: user kit 2 (0x80 + 1).
    QVERIFY(updatePadNames(LibraryKind::Sound, " /s/kick.wav ", " Kick ", presets, users, 0x81));
    // Key and name lose their surrounding blanks. The sound call reaches both sound slots, in the
    // user kit and in the preset kit, but leaves midiName alone even though midiKey is the same
    // file.
    QCOMPARE(users[1].pads[0].sound1Name, QStringLiteral("Kick"));
    QCOMPARE(users[1].pads[3].sound2Name, QStringLiteral("Kick"));
    QCOMPARE(users[1].pads[3].midiName, QStringLiteral("midi"));
    QCOMPARE(presets[0].pads[14].sound1Name, QStringLiteral("Kick"));
    QCOMPARE(users[0].pads[1].sound1Name, QStringLiteral("old"));
    // Preset kit 1 changed, but user kit 1 is shown; then the preset kit 1 itself.
    QVERIFY(!updatePadNames(LibraryKind::Sound, "/s/kick.wav", "K2", presets, users, 0x80));
    QVERIFY(updatePadNames(LibraryKind::Sound, "/s/kick.wav", "K3", presets, users, 0x00));
    // The low 7 bits pick a user kit even while the preset kit of that index is shown.
    QVERIFY(updatePadNames(LibraryKind::Midi, "/s/kick.wav", "Beat", presets, users, 0x01));
    // 0x01 stands for the second preset kit, which has no such key. The true answer comes from
    // users[1], the user kit with the same index.
    QCOMPARE(users[1].pads[3].midiName, QStringLiteral("Beat"));
    // The sound name is still the one from the 0x00 call: the MIDI update left the sound slots
    // alone, and the call before it had renamed this user kit while a preset kit was shown.
    QCOMPARE(users[1].pads[3].sound2Name, QStringLiteral("K3"));
}

QTEST_MAIN(TestLibraryOperations)
#include "test_libraryoperations.moc"
