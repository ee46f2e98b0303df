// The window side of one pad at a time: the menu of an input (play, remove and swap its items),
// a click that plays a pad's sound, and the cells' labels that keep the cells' widths.
#include "editsnapshot.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "kitcode.h"
#include "padpanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace {

// The texts are only marked for translation and returned in their source form: showPadMenu passes
// them through tr() for the menu, while padMenuTriggered hands the same text untranslated to
// EditScope. A value outside the cases gives an empty text.
const char *entryText(PadAction action)
{
    switch (action) {
    case PadAction::PlaySound1:
        return QT_TRANSLATE_NOOP("MainWindow", "Play sound 1");
    case PadAction::PlaySound2:
        return QT_TRANSLATE_NOOP("MainWindow", "Play sound 2");
    case PadAction::RemoveSound1:
        return QT_TRANSLATE_NOOP("MainWindow", "Remove sound 1");
    case PadAction::RemoveSound2:
        return QT_TRANSLATE_NOOP("MainWindow", "Remove sound 2");
    case PadAction::SwapSounds:
        return QT_TRANSLATE_NOOP("MainWindow", "Swap sounds");
    case PadAction::RemoveMidi:
        return QT_TRANSLATE_NOOP("MainWindow", "Remove MIDI");
    }
    return "";
}

} // namespace

void MainWindow::setUpPadLabels()
{
    for (const PadCell &cell : padCells) {
        for (QLabel *label : {cell.top, cell.middle, cell.bottom}) {
            if (!label)
                continue;
            // The text never asks for width: each cell keeps the width the grid gives it.
            label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
            label->setMinimumWidth(0);
        }
    }
    // The one menu is made here and refilled by showPadMenu, so its signal is connected once. This
    // must have run before a pad menu is asked for, as showPadMenu uses the pointer unchecked.
    padMenu_ = new QMenu(this);
    padMenu_->setObjectName(QStringLiteral("padMenu"));
    connect(padMenu_, &QMenu::triggered, this, &MainWindow::padMenuTriggered);
    // The status line says why a drop was ignored.
    statusBar()->setSizeGripEnabled(false);
}

void MainWindow::showPadMenu(QWidget *area, const QPoint &pos, const QPoint &globalPos)
{
    const int input = inputAt(area, pos);
    const KitRecord *kit =
        kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit);
    if (input < 0 || !kit)
        return;
    // popup() returns at once and the choice arrives later in padMenuTriggered, so the input is
    // remembered here. Each entry carries its PadAction as an int in its data.
    padMenuInput_ = input;
    padMenu_->clear();
    for (const PadMenuEntry &entry : padMenuEntries(kit->pads[size_t(input)], input)) {
        QAction *action = padMenu_->addAction(tr(entryText(entry.action)));
        action->setData(int(entry.action));
        action->setEnabled(entry.enabled);
    }
    padMenu_->popup(globalPos);
}

void MainWindow::padMenuTriggered(QAction *action)
{
    const int input = padMenuInput_;
    const auto entry = PadAction(action->data().toInt());
    // Checked again because the kit selection may have changed while the menu was open.
    if (!kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit) || input < 0 ||
        input >= kPadCount)
        return;
    // Playing changes nothing in the kit, so it leaves before an edit is begun.
    if (entry == PadAction::PlaySound1 || entry == PadAction::PlaySound2) {
        playPadSound(input, entry == PadAction::PlaySound2);
        return;
    }
    // Begun before the kit is looked up: the state before shares the lists until they change.
    const EditScope edit(*this, entryText(entry), false);
    KitRecord *kit = kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit);
    // The cell is redrawn only when the action reports a change.
    if (applyPadAction(kit->pads[size_t(input)], input, entry))
        showPad(*kit, input);
}

void MainWindow::playPadAt(QWidget *area, const QPoint &pos)
{
    const int input = inputAt(area, pos);
    const KitRecord *kit =
        kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit);
    if (input < 0 || !kit)
        return;
    const PadRecord &pad = kit->pads[size_t(input)];
    QGroupBox *box = padCells[size_t(input)].box;
    // The position is mapped from area, which must be an ancestor of the box. With a height of 101
    // the half is 50, so y = 49 is upper and y = 50 is lower.
    const bool lowerHalf = box->mapFrom(area, pos).y() >= box->height() / 2;
    const bool split = holdsFirstSound(pad) && holdsSecondSound(pad);
    // The click's half counts only when both sounds are held. With one sound, a click anywhere
    // plays it: holding only the first gives false, only the second gives true.
    playPadSound(input, split ? lowerHalf : !holdsFirstSound(pad));
}

void MainWindow::playPadSound(int input, bool second)
{
    const KitRecord *kit =
        kitForCode(kitState_.presetKits, kitState_.userKits, kitState_.selectedKit);
    if (!kit || input < 0 || input >= kPadCount)
        return;
    const PadRecord &pad = kit->pads[size_t(input)];
    const QString &key = second ? pad.sound2Key : pad.sound1Key;
    const quint16 ref = second ? pad.sound2Ref : pad.sound1Ref;
    const QString playable = playableKey(key, ref, kitState_.baseContentPath);
    if (playable.isEmpty())
        return;
    const QString name = shownItemName(second ? pad.sound2Name : pad.sound1Name, key, ref);
    // When no preview can be made, the selected sound stays as it was.
    if (!previewRow(name, playable))
        return;
    // Set before the play handler is called. With the play button disabled the sound is selected
    // but not started.
    selectedSoundKey = playable;
    if (ui->btPlay->isEnabled())
        on_btPlay_clicked();
}
