// The window side of drum kits from other drum programs: the kit read (with progress), its
// group in the sound library, and the question whether to make a user kit from it.
#include "drumkit.h"
#include "drumkitkit.h"
#include "kitlist.h"
#include "libraryadd.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "soundinfocache.h"

#include <QDir>

bool MainWindow::addDrumkit(const QString &path)
{
    DrumkitLoad how;
    how.extractParent = libraryFilePath(QStringLiteral("drumkits"));
    // Probed through the library's cache: the samples join the library next.
    how.probe = [this](const QString &sample) { return soundInfo_->probe(sample).problem; };
    how.progress = [this](int value) { dialogs().setProgress(value); };
    dialogs().showProgress(tr("Drum kit"), tr("Reading the drum kit..."));
    Drumkit kit;
    QString error;
    const bool loaded = loadDrumkit(path, how, kit, &error);
    soundInfo_->save();
    dialogs().closeProgress();
    if (!loaded) {
        dialogs().message({UserMessage::Kind::Warning, tr("Error"), error, UserMessage::Yes});
        return false;
    }
    if (!kit.skipped.isEmpty())
        dialogs().warning(tr("Warning"), tr("These instruments were left out:") +
                                             QStringLiteral("\r\n") +
                                             kit.skipped.join(QStringLiteral("\r\n")));

    // The list file could not hold these paths, and the whole list would then go unsaved.
    QVector<LibraryItem> items;
    QStringList refused;
    for (const DrumkitInstrument &instrument : kit.instruments) {
        if (firstCharXmlCannotHold(instrument.sample) < 0)
            items.append({instrument.name, instrument.sample});
        else if (!refused.contains(instrument.sample))
            refused.append(instrument.sample);
    }
    for (const QString &sample : refused)
        dialogs().message(refusedPathMessage(QDir::toNativeSeparators(sample)));
    const int row = addDrumkitGroup(kit.name, items, soundModel, soundList, presetGroupLabels);
    if (row < 0)
        return false;

    if (dialogs().message({UserMessage::Kind::Question, tr("Drum kit"),
                           tr("Make a kit from \"%1\"?").arg(kit.name),
                           UserMessage::Yes | UserMessage::No}) != QMessageBox::Yes)
        return true;
    kitState_.maxUserKits =
        quint8(KitList(*kitModel, kitState_.presetKits, kitState_.userKits).maxUserKits());
    if (userKitLimitReached(kitState_.userKits.size(), kitState_.maxUserKits)) {
        showKitLimitReached();
        return true;
    }
    createUserKit(
        kitFromDrumkit(kit, placeDrumkit(kit.instruments), kitState_.userKits.size() + 1));
    return true;
}
