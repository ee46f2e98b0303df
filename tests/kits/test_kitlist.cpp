/*
 * Exercises the kit list through a KitTree fixture, which gives access to the kit vectors and to
 * the rows shown for them. The tests append, remove, move, rename and import kits, then compare
 * both sides, because a row's position is also the kit's index and the two must never drift apart.
 * Results that a caller acts on, such as the next selection or the reason for a refusal, are
 * compared as well. The last tests pin the user kit limit, which depends on the presets loaded at
 * that moment.
 */
#include "test_kitlist.h"

#include "kitcode.h"
#include "kitfixtures.h"

#include <QtTest>

// Makes the enum known to Qt's meta-type system, so that the tables can store it as a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(KitNameCheck)

void TestKitList::checkKitName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<KitNameCheck>("check");
    QTest::newRow("blank") << QString() << KitNameCheck::Blank;
    // Spaces are not trimmed away first: a name made of them counts as invalid, and blank is kept
    // for the empty string.
    QTest::newRow("only spaces") << "   " << KitNameCheck::Invalid;
    QTest::newRow("one letter") << "a" << KitNameCheck::Ok;
    // A hyphen is refused at either end, while a space or an underscore inside a name is fine.
    QTest::newRow("leading hyphen") << "-Kick" << KitNameCheck::Invalid;
    QTest::newRow("trailing hyphen") << "Kick-" << KitNameCheck::Invalid;
    QTest::newRow("inner space and underscore") << "My Kit_1" << KitNameCheck::Ok;
    // The longest name allowed has 13 characters, the width used for kit names in an image, so the
    // next row is one too many.
    QTest::newRow("13 characters") << "Abcdefghijklm" << KitNameCheck::Ok;
    QTest::newRow("14 characters") << "Abcdefghijklmn" << KitNameCheck::TooLong;
    // This name has 15 characters and a forbidden one. The answer has to be Invalid, so the length
    // may be looked at only after the characters.
    QTest::newRow("long and invalid: the rule comes first")
        << "Abcdefghijklmn!" << KitNameCheck::Invalid;
}

void TestKitList::checkKitName()
{
    QFETCH(QString, name);
    QFETCH(KitNameCheck, check);
    QCOMPARE(::checkKitName(name), check);
}

void TestKitList::appendUserKitCreatesGroupAndRow()
{
    KitTree tree;
    // The tree starts without groups. The first append has to create the user group as well as the
    // row, and it returns the new kit's zero-based index.
    QCOMPARE(tree.list.appendUserKit(KitTree::kit("NewKit"), false), 0);
    QCOMPARE(tree.topLevelTexts(), QStringList{"User Kit"});
    QStandardItem *group = tree.list.userGroup();
    // Of a user kit's row only the name may be edited. Number and marker are derived by the list,
    // and typing into them would make them disagree with the kits.
    QVERIFY(!group->isEditable());
    QCOMPARE(group->child(0, 0)->text(), QString("1"));
    QCOMPARE(group->child(0, 1)->text(), QString("NewKit"));
    QCOMPARE(group->child(0, 2)->text(), QString());
    QVERIFY(!group->child(0, 0)->isEditable());
    QVERIFY(group->child(0, 1)->isEditable());
    QVERIFY(!group->child(0, 2)->isEditable());

    // The second argument sets the marker: true puts "*" in column 2, false leaves it empty. The
    // row number shown is the returned index plus one.
    QCOMPARE(tree.list.appendUserKit(KitTree::kit("Second"), true), 1);
    QCOMPARE(tree.column(group, 0), (QStringList{"1", "2"}));
    QCOMPARE(tree.column(group, 2), (QStringList{"", "*"}));
    QCOMPARE(KitTree::names(tree.userKits), (QStringList{"NewKit", "Second"}));
}

// Targets: a user kit row, or -1 for the user group row, -2 for the preset group row.
void TestKitList::remove_data()
{
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("selectUser");
    QTest::addColumn<int>("selectIndex");
    QTest::addColumn<QStringList>("userNames");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("groups");

    const QStringList both{"Preset Kit", "User Kit"};
    // After a removal the selection stays at the same row if a kit has moved up into it: U2 goes,
    // U3 takes row 1, and row 1 is selected.
    QTest::newRow("kit 2 of 3") << 0 << 3 << 1 << true << true << true << 1
                                << QStringList{"U1", "U3"} << QStringList{"1", "2"}
                                << QStringList{"User Kit"};
    // No kit follows the last one, so the selection falls back one row, from 2 to 1.
    QTest::newRow("last of 3") << 0 << 3 << 2 << true << true << true << 1
                               << QStringList{"U1", "U2"} << QStringList{"1", "2"}
                               << QStringList{"User Kit"};
    QTest::newRow("first of 3") << 0 << 3 << 0 << true << true << true << 0
                                << QStringList{"U2", "U3"} << QStringList{"1", "2"}
                                << QStringList{"User Kit"};
    // With no user kit left the selection goes to the last preset, index 3 of 4. The emptied user
    // group stays in the tree.
    QTest::newRow("only user kit, presets loaded")
        << 4 << 1 << 0 << true << true << false << 3 << QStringList{} << QStringList{} << both;
    // 255 is the index expected when neither group has a kit to select.
    QTest::newRow("only user kit, nothing else")
        << 0 << 1 << 0 << true << true << true << 255 << QStringList{} << QStringList{}
        << QStringList{"User Kit"};
    // The selection columns are placeholders in rows that remove nothing, as the test does not
    // compare them there.
    QTest::newRow("answer No") << 0 << 2 << 0 << false << false << true << 255
                               << QStringList{"U1", "U2"} << QStringList{"1", "2"}
                               << QStringList{"User Kit"};
    // Although a single preset cannot be removed, the whole preset group can. The selection then
    // goes to the first user kit.
    QTest::newRow("preset group") << 2 << 2 << -2 << true << true << true << 0
                                  << QStringList{"U1", "U2"} << QStringList{"1", "2"}
                                  << QStringList{"User Kit"};
    QTest::newRow("preset group, answer No")
        << 2 << 2 << -2 << false << false << true << 255 << QStringList{"U1", "U2"}
        << QStringList{"1", "2"} << both;
    // Removing the whole user group selects the first preset, unlike removing the last single user
    // kit, which selects the last preset.
    QTest::newRow("user group, presets loaded")
        << 2 << 2 << -1 << true << true << false << 0 << QStringList{} << QStringList{}
        << QStringList{"Preset Kit"};
    // Here the group row goes as well, so the tree ends up with no top-level rows at all.
    QTest::newRow("user group alone") << 0 << 2 << -1 << true << true << true << 255
                                      << QStringList{} << QStringList{} << QStringList{};
}

void TestKitList::remove()
{
    QFETCH(int, presets);
    QFETCH(int, users);
    QFETCH(int, target);
    QFETCH(bool, confirmed);
    QFETCH(bool, removed);
    QFETCH(bool, selectUser);
    QFETCH(int, selectIndex);
    QFETCH(QStringList, userNames);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, groups);

    KitTree tree(presets, users);
    QModelIndex index;
    if (target >= 0)
        index = tree.userRow(target);
    else if (target == -1)
        index = tree.list.userGroup()->index();
    else
        index = tree.list.presetGroup()->index();

    // The answer to the confirmation is passed in, so the list itself asks nothing and both
    // answers can be tested without a dialog.
    const KitList::Removal removal = tree.list.remove(index, confirmed);
    QCOMPARE(removal.result == KitList::Removal::Result::Removed, removed);
    if (removed) {
        QCOMPARE(removal.selection.isUser, selectUser);
        QCOMPARE(removal.selection.index, selectIndex);
    }
    QCOMPARE(KitTree::names(tree.userKits), userNames);
    // The remaining kits must be renumbered from 1: after U2 goes, U3 shows "2" instead of "3".
    QCOMPARE(tree.column(tree.list.userGroup(), 0), numbers);
    QCOMPARE(tree.column(tree.list.userGroup(), 1), userNames);
    QCOMPARE(tree.topLevelTexts(), groups);
    // Presets may disappear in one case only, a confirmed removal of their group. In every other
    // row the full number must still be there.
    const bool presetsGone = target == -2 && confirmed;
    QCOMPARE(tree.presetKits.size(), presetsGone ? 0 : presets);
}

void TestKitList::removePresetKitIsRefusedWhateverTheAnswer()
{
    // The refusal comes before the answer counts, so both answers must give the same result and
    // leave both groups as they were.
    for (bool confirmed : {true, false}) {
        KitTree tree(3, 1);
        const KitList::Removal removal = tree.list.remove(tree.presetRow(1), confirmed);
        QCOMPARE(removal.result, KitList::Removal::Result::PresetRefused);
        QCOMPARE(KitTree::names(tree.presetKits), (QStringList{"P1", "P2", "P3"}));
        QCOMPARE(tree.column(tree.list.presetGroup(), 1), (QStringList{"P1", "P2", "P3"}));
        QCOMPARE(tree.userKits.size(), 1);
    }
    KitTree empty;
    // An invalid index on an empty tree means nothing was chosen, which is reported separately
    // from a refusal.
    QCOMPARE(empty.list.remove(QModelIndex(), true).result, KitList::Removal::Result::Nothing);
}

void TestKitList::move_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("markers");

    // Three user kits, U1 imported ("*").
    const QStringList start{"U1", "U2", "U3"};
    const QStringList startMarkers{"*", "", ""};
    // There is no wrapping around: a step past either end leaves everything as it was. The -1 for
    // the new row is a placeholder that is not compared.
    QTest::newRow("first up") << 0 << -1 << int(KitList::Move::Result::Unmoved) << -1 << start
                              << startMarkers;
    QTest::newRow("last down") << 2 << 1 << int(KitList::Move::Result::Unmoved) << -1 << start
                               << startMarkers;
    // The marker belongs to the kit and travels with it. When U1 goes down to row 1, "*" goes
    // along and row 0 loses it.
    QTest::newRow("imported kit down") << 0 << 1 << int(KitList::Move::Result::Moved) << 1
                                       << QStringList{"U2", "U1", "U3"} << QStringList{"", "*", ""};
    QTest::newRow("last up") << 2 << -1 << int(KitList::Move::Result::Moved) << 1
                             << QStringList{"U1", "U3", "U2"} << startMarkers;
}

void TestKitList::move()
{
    QFETCH(int, row);
    QFETCH(int, step);
    QFETCH(int, result);
    QFETCH(int, newRow);
    QFETCH(QStringList, names);
    QFETCH(QStringList, markers);

    // The third argument marks the first user kit as imported, which gives the starting markers of
    // the table.
    KitTree tree(1, 3, 1);
    const KitList::Move move = tree.list.move(tree.userRow(row), step);
    QCOMPARE(int(move.result), result);
    if (move.result == KitList::Move::Result::Moved)
        QCOMPARE(move.row, newRow);
    QCOMPARE(KitTree::names(tree.userKits), names);
    QStandardItem *group = tree.list.userGroup();
    // Numbers belong to positions, not to kits, so they read 1, 2, 3 after a move in either
    // direction.
    QCOMPARE(tree.column(group, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(tree.column(group, 1), names);
    QCOMPARE(tree.column(group, 2), markers);

    // A preset is refused outright, while a group row is simply not a kit. A caller can therefore
    // explain the first case and ignore the second.
    QCOMPARE(tree.list.move(tree.presetRow(0), 1).result, KitList::Move::Result::PresetRefused);
    QCOMPARE(tree.list.move(group->index(), 1).result, KitList::Move::Result::Nothing);
}

void TestKitList::rename_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<KitNameCheck>("check");
    QTest::newRow("valid") << "Rock 2" << int(KitList::Rename::Result::Renamed) << KitNameCheck::Ok;
    QTest::newRow("blank") << "" << int(KitList::Rename::Result::Rejected) << KitNameCheck::Blank;
    QTest::newRow("invalid") << "Rock!" << int(KitList::Rename::Result::Rejected)
                             << KitNameCheck::Invalid;
    // The text has 14 characters, all of them allowed, so the length alone is what rejects it.
    QTest::newRow("too long") << "Rock and Roll1" << int(KitList::Rename::Result::Rejected)
                              << KitNameCheck::TooLong;
    QTest::newRow("same name") << "U2" << int(KitList::Rename::Result::Unchanged)
                               << KitNameCheck::Ok;
}

void TestKitList::rename()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(KitNameCheck, check);

    KitTree tree(1, 2);
    QStandardItem *item = tree.list.userGroup()->child(1, 1);
    // The new text is put into the item before rename is called, as an editor in the view would
    // do. By then the kit's record is the only place that still holds the old name.
    item->setText(text);
    const KitList::Rename rename = tree.list.rename(item);
    QCOMPARE(int(rename.result), result);
    // The outcome of the name check comes back in every case, so a caller can tell why a text was
    // rejected.
    QCOMPARE(rename.check, check);
    QCOMPARE(rename.row, 1);
    const bool renamed = rename.result == KitList::Rename::Result::Renamed;
    // The record may take the new text only on success; after a rejected or unchanged edit it
    // still says U2.
    QCOMPARE(tree.userKits[1].name, renamed ? text : QString("U2"));
    if (rename.result == KitList::Rename::Result::Rejected) {
        // Puts the name from the kit's record back into the item, so that the rejected text does
        // not stay on screen.
        tree.list.restoreName(item);
        QCOMPARE(item->text(), QString("U2"));
    }
}

void TestKitList::renameIgnoresOtherItems()
{
    KitTree tree(1, 1);
    // Column 0 is the number. A change there must not be mistaken for a new kit name.
    QStandardItem *number = tree.list.userGroup()->child(0, 0);
    number->setText("x");
    QCOMPARE(tree.list.rename(number).result, KitList::Rename::Result::Ignored);
    QStandardItem *preset = tree.list.presetGroup()->child(0, 1);
    preset->setText("Other");
    QCOMPARE(tree.list.rename(preset).result, KitList::Rename::Result::Ignored);
    // The preset's cell now says "Other", but its record must keep P1, as presets cannot be
    // renamed.
    QCOMPARE(tree.presetKits[0].name, QString("P1"));
    QCOMPARE(tree.list.rename(tree.list.userGroup()).result, KitList::Rename::Result::Ignored);
}

void TestKitList::addKitsReplacesPresetGroupAndNumbersUsersOn()
{
    KitTree tree(3, 2);
    const QVector<KitRecord> presets{KitTree::kit("A"), KitTree::kit("B")};
    const QVector<KitRecord> users{KitTree::kit("C")};

    // The three old presets give way to A and B, whereas C is appended as user kit 3. The result
    // is true because the preset group was replaced.
    QVERIFY(tree.list.addKits(presets, users, kImportPresetKits | kImportUserKitsMarked));
    QCOMPARE(tree.topLevelTexts(), (QStringList{"Preset Kit", "User Kit"}));
    QCOMPARE(KitTree::names(tree.presetKits), (QStringList{"A", "B"}));
    QStandardItem *presetGroup = tree.list.presetGroup();
    QCOMPARE(tree.column(presetGroup, 0), (QStringList{"1", "2"}));
    QCOMPARE(tree.column(presetGroup, 2), (QStringList{"*", "*"}));
    QVERIFY(!presetGroup->child(0, 1)->isEditable());
    QCOMPARE(KitTree::names(tree.userKits), (QStringList{"U1", "U2", "C"}));
    QCOMPARE(tree.column(tree.list.userGroup(), 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(tree.column(tree.list.userGroup(), 2), (QStringList{"", "", "*"}));

    // Presets are passed in again, but without their flag they are left alone and the result is
    // false. C is added a second time, as equal names are not merged.
    QVERIFY(!tree.list.addKits(presets, users, kImportUserKitsUnmarked));
    QCOMPARE(tree.column(tree.list.userGroup(), 2), (QStringList{"", "", "*", ""}));
    QCOMPARE(tree.presetKits.size(), 2);

    // A file without preset kits still takes the preset group away when presets are wanted.
    QVERIFY(tree.list.addKits({}, users, kImportPresetKits));
    QCOMPARE(tree.topLevelTexts(), QStringList{"User Kit"});
    QVERIFY(tree.presetKits.isEmpty());
    // C was passed in once more without a user kit flag, so the number of user kits stays at 4.
    QCOMPARE(tree.userKits.size(), 4);
}

void TestKitList::addKitsWithNothingChangesNothing()
{
    KitTree tree(2, 1);
    // With both lists empty the call does nothing, even though presets are wanted. That differs
    // from an empty preset list beside some user kits, which does take the preset group away.
    QVERIFY(!tree.list.addKits({}, {}, kImportPresetKits | kImportUserKitsMarked));
    QCOMPARE(tree.topLevelTexts(), (QStringList{"Preset Kit", "User Kit"}));
    QCOMPARE(tree.presetKits.size(), 2);
}

void TestKitList::addKitsStopsAtTheUserKitsACodeNames()
{
    // Imports may go past the user kit limit, but a kit code names at most 127 user kits.
    KitTree tree(1, 125);
    const QVector<KitRecord> users{KitTree::kit("A"), KitTree::kit("B"), KitTree::kit("C")};
    tree.list.addKits({}, users, kImportUserKitsMarked);
    // 125 kits and 3 more would make 128. A and B fit, C is dropped, and the rest of the import
    // stands.
    QCOMPARE(tree.userKits.size(), kMaxCodedUserKits);
    QCOMPARE(tree.userKits.size(), 127);
    QStandardItem *group = tree.list.userGroup();
    QCOMPARE(group->rowCount(), 127);
    QCOMPARE(tree.column(group, 0).last(), QString("127"));
    // Skipping 124 rows leaves the last three, which shows that it is the end of the import that
    // was cut off.
    QCOMPARE(tree.column(group, 1).mid(124), (QStringList{"U125", "A", "B"}));
    // The last index is 126, and 0x80 + 126 = 0xFE. One more kit would need 0xFF.
    QCOMPARE(int(userKitCode(tree.userKits.size() - 1)), 0xFE);

    // The list is full now, so a further import adds neither kits nor rows.
    tree.list.addKits({}, users, kImportUserKitsUnmarked);
    QCOMPARE(tree.userKits.size(), 127);
    QCOMPARE(group->rowCount(), 127);
}

void TestKitList::maxUserKitsFollowsLoadedPresets_data()
{
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("limit");
    // From 1 to 49 presets the limit is 50 minus their number, so 31 presets leave 19. With no
    // presets, and also with 50, where the subtraction would leave none, it is 20.
    QTest::newRow("none") << 0 << 20;
    QTest::newRow("1") << 1 << 49;
    QTest::newRow("10") << 10 << 40;
    QTest::newRow("30") << 30 << 20;
    QTest::newRow("31") << 31 << 19;
    QTest::newRow("49") << 49 << 1;
    QTest::newRow("50") << 50 << 20;
}

void TestKitList::maxUserKitsFollowsLoadedPresets()
{
    QFETCH(int, presets);
    QFETCH(int, limit);
    QCOMPARE(maxUserKitsFor(presets), limit);
    KitTree tree(presets, 1);
    // The list has to reach the same limit from the presets it holds as the free function does
    // from the bare number.
    QCOMPARE(tree.list.maxUserKits(), limit);
}

// The limit of an earlier import does not outlive its preset kits.
void TestKitList::maxUserKitsAfterPresetsAreGone()
{
    KitTree tree(40, 1);
    QCOMPARE(tree.list.maxUserKits(), 10);

    // An import without preset kits replaces the preset group with nothing.
    tree.list.addKits({}, {KitTree::kit("Imported")}, kImportPresetKits | kImportUserKitsMarked);
    QVERIFY(tree.presetKits.isEmpty());
    // The limit goes back from 10 to 20 because it follows the presets held now; a value
    // remembered from loading would still be 10.
    QCOMPARE(tree.list.maxUserKits(), 20);

    KitTree deleted(45, 1);
    QCOMPARE(deleted.list.maxUserKits(), 5);
    const QModelIndex presetGroup = deleted.list.presetGroup()->index();
    QCOMPARE(deleted.list.remove(presetGroup, true).result, KitList::Removal::Result::Removed);
    QCOMPARE(deleted.list.maxUserKits(), 20);
    // One user kit against a limit of 20 leaves room for another, so creating kits is possible
    // again after the presets are gone.
    QVERIFY(!userKitLimitReached(deleted.userKits.size(), deleted.list.maxUserKits()));
}
