#include "soundsection.h"

#include "generationtexts.h"
#include "itemreference.h"
#include "parallelconversion.h"
#include "storeditem.h"

#include <QDir>
#include <QFile>

namespace {

int soundProgress(int k, int s)
{
    return (100 * k / s) * 81 / 100 + 11;
}

// Points an embedded sound's item at its bytes, or gives the code of the failure.
const char *locateEmbedded(DataItem &item, const KitState &kits, SoundEntry &source)
{
    const ItemKey key = parseItemKey(item.key);
    const ImportedContent *content = findImportedContent(kits.importedContents, key.path);
    if (!content)
        return "Error:0011";
    StoredItemLocation location;
    ContentImage const &image = content->image;
    if (!storedSoundLocation(image, key.index, location) || location.offset > 0xFFFFFFFFu)
        return "Error:0012";
    item.sourcePath = location.path.isEmpty() ? content->path : location.path;
    item.sourceOffset = quint32(location.offset);
    item.dataLength = location.length;
    source = image.sound.entries[size_t(key.index)];
    return nullptr;
}

} // namespace

void resolveSoundReferences(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                            int internalSoundCount, QVector<DataItem> &items, Reporter *reporter)
{
    items.clear();
    for (QVector<KitRecord> *kits : {&presetKits, &userKits}) {
        for (KitRecord &kit : *kits) {
            for (PadRecord &pad : kit.pads) {
                if (!pad.sound1Key.isEmpty())
                    pad.sound1Ref = resolveItemReference(pad.sound1Key, pad.sound1Name,
                                                         internalSoundCount, items);
                if (!pad.sound2Key.isEmpty())
                    pad.sound2Ref = resolveItemReference(pad.sound2Key, pad.sound2Name,
                                                         internalSoundCount, items);
            }
        }
        if (reporter)
            reporter->progress(kits == &presetKits ? 9 : 11);
    }
}

bool buildSoundSection(GenerationInput &input, int internalSoundCount, QVector<DataItem> &items,
                       QVector<SoundEntry> *sources)
{
    Reporter &reporter = *input.reporter;
    resolveSoundReferences(input.kits->presetKits, input.kits->userKits, internalSoundCount, items,
                           &reporter);
    if (items.size() > kMaxSoundEntries) {
        reportError(reporter,
                    mainWindowTr("The number of sounds is more than 1200! Please remove some "
                                 "sounds from the pads."));
        return false;
    }

    // Embedded sounds first (no conversion); the first of them that fails bounds the
    // conversions that still matter.
    const int s = items.size();
    QVector<SoundEntry> stored(s);
    int embeddedFailure = s;
    const char *embeddedCode = nullptr;
    QVector<ConversionJob> jobs;
    QVector<int> jobItems;
    for (int k = 0; k < s; ++k) {
        if (parseItemKey(items[k].key).form == ItemKey::Form::Embedded) {
            if (embeddedFailure == s) {
                if (const char *code = locateEmbedded(items[k], *input.kits, stored[k])) {
                    embeddedFailure = k;
                    embeddedCode = code;
                }
            }
            continue;
        }
        if (embeddedFailure < s)
            continue;
        jobs.append({items[k].key, QDir::toNativeSeparators(input.tempDirPath + QDir::separator() +
                                                            numberedTempName(QString(), k))});
        jobItems.append(k);
    }

    // Each item's value is shown in item order once it and every item before it are done:
    // embedded items are done already, library items when their conversion has finished
    // (counted in job order). Every call sets the value again, so the window keeps processing
    // its events.
    const int limit = std::min(s, embeddedFailure);
    int shown = -1; // the last item whose value was shown
    auto showDoneUpTo = [&](int last) {
        if (s == 0)
            return;
        for (; shown < last; ++shown)
            reporter.progress(soundProgress(shown + 1, s));
        reporter.progress(soundProgress(std::max(0, shown), s));
    };
    auto lastDone = [&](int finished) {
        return finished < jobItems.size() ? jobItems[finished] - 1 : limit - 1;
    };
    showDoneUpTo(lastDone(0));
    // Asked while conversions run; showing the value again lets the window take a Cancel.
    const auto cancelled = [&] {
        reporter.progress(soundProgress(std::max(0, shown), std::max(1, s)));
        return reporter.cancelled();
    };
    const QVector<ConversionOutcome> outcomes = runConversions(
        jobs, input.convertSound, input.kits->importedContents, input.conversionJobs,
        [&](int finished) { showDoneUpTo(lastDone(finished)); }, cancelled);
    if (reporter.cancelled()) {
        for (const ConversionJob &job : jobs)
            QFile::remove(job.outputPath);
        return false;
    }

    for (int j = 0; j < jobs.size(); ++j) {
        if (!outcomes[j].ran || outcomes[j].length == 0) {
            replayMessages(outcomes[j].messages, reporter);
            return false;
        }
        DataItem &item = items[jobItems[j]];
        item.dataLength = outcomes[j].length;
        item.sourcePath = jobs[j].outputPath;
        item.sourceOffset = 0;
    }
    if (embeddedCode) {
        reportError(reporter,
                    mainWindowTr("pcdx file error!") + crlf() + QString::fromLatin1(embeddedCode));
        return false;
    }
    if (s > 0)
        reporter.progress(soundProgress(s - 1, s));
    if (sources)
        *sources = stored;
    return true;
}
