/*
 * Turns a drum kit into a user kit record. The name is filtered to the allowed characters,
 * trimmed, cut and checked, with a numbered name as fallback; the pads are then filled from the
 * placement's instrument indexes.
 */
#include "drumkitkit.h"

#include "drumkit.h"
#include "kitname.h"
#include "naming.h"

#include <QDir>

namespace {

bool isNameEnd(QChar c)
{
    // The range test is needed because isLetterOrNumber also accepts letters outside ASCII, such
    // as é.
    return c.unicode() < 128 && c.isLetterOrNumber();
}

bool isNameInner(QChar c)
{
    return isNameEnd(c) || QStringLiteral("-~_.' ").contains(c);
}

QString trimEnds(QString name)
{
    while (!name.isEmpty() && !isNameEnd(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && !isNameEnd(name.back()))
        name.chop(1);
    return name;
}

} // namespace

QString drumkitKitName(const QString &name, int number)
{
    QString kept;
    for (QChar c : name) {
        if (isNameInner(c))
            kept.append(c);
    }
    // The second trim is for ends that the cut exposes: "Big Room Kit (2)" is filtered to "Big
    // Room Kit 2", cut to 13 characters with a trailing space, and ends as "Big Room Kit".
    kept = trimEnds(trimEnds(kept).left(kMaxKitNameLength));
    if (!isValidName(kept))
        return QStringLiteral("Kit %1").arg(number);
    return kept;
}

KitRecord kitFromDrumkit(const Drumkit &kit, const DrumkitPlacement &placement, int number)
{
    KitRecord record = newKitRecord(drumkitKitName(kit.name, number));
    for (int input = 0; input < kPadCount && input < kDrumkitInputs; ++input) {
        const int index = placement[size_t(input)];
        // An input whose index is negative or past the instrument list keeps the pad's default
        // sound.
        if (index < 0 || index >= kit.instruments.size())
            continue;
        PadRecord &pad = record.pads[size_t(input)];
        pad.sound1Name = kit.instruments.at(index).name;
        pad.sound1Key = QDir::toNativeSeparators(kit.instruments.at(index).sample);
    }
    return record;
}
