/*
 * Changes the pads of a kit on drops and menu actions, and works out what each pad cell shows and
 * which key it plays. A drop arrives as a payload of name and key, is parsed, and goes through
 * assignToInput, which refuses slots the input does not have. A slot counts as filled when it has
 * a key or a reference number, and a key takes precedence over the number throughout. Pad bytes A
 * and B depend on whether a pad area input holds two sounds, so they are set after its sound slots
 * change. The view functions at the end only read the pad.
 */
#include "padpanel.h"

#include "contentformat.h"
#include "itemkey.h"
#include "padreference.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

constexpr QChar kStar = QLatin1Char('*');
constexpr QChar kBackslash = QLatin1Char('\\');

} // namespace

// Writes the name, a "*" and the key, with each "*" inside the name escaped by a backslash. The
// key needs no escaping, because parseDragPayload takes everything after the first unescaped "*"
// as the key.
QByteArray dragPayload(const QString &name, const QString &key)
{
    QString text;
    text.reserve(name.size() + key.size() + 1);
    int run = 0; // backslashes written just before
    for (const QChar c : name) {
        // Doubles the backslashes already written and adds one for the "*" itself: the name a*b
        // becomes a\*b, and a name with one backslash before the "*" gets three. Backslashes
        // elsewhere stay single.
        if (c == kStar)
            text += QString(run + 1, kBackslash);
        text += c;
        run = c == kBackslash ? run + 1 : 0;
    }
    // Doubles the backslashes at the end of the name. Otherwise a name ending in one would make
    // the separator look like part of the name.
    text += QString(run, kBackslash);
    text += kStar;
    text += key;
    return text.toUtf8();
}

// The counterpart of dragPayload. Text without an unescaped "*" is all name and gives an empty
// key, which dropOnInput treats as nothing to assign. Blanks around the name and the key are
// removed, so they do not survive a round trip.
DragPayload parseDragPayload(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString name;
    int end = -1; // the "*" that ends the name
    for (int i = 0; i < text.size() && end < 0;) {
        if (text.at(i) == kStar) {
            end = i;
        } else if (text.at(i) == kBackslash) {
            int j = i;
            while (j < text.size() && text.at(j) == kBackslash)
                ++j;
            const int run = j - i;
            if (j < text.size() && text.at(j) == kStar) {
                // Before a "*" the run is doubled, and one more makes the "*" the name's own.
                name += QString(run / 2, kBackslash);
                // Three backslashes before a "*" give one backslash and a "*" in the name. Two
                // give one backslash, and j stays on the "*", which ends the name in the next
                // pass.
                if (run % 2 == 1) {
                    name += kStar;
                    ++j;
                }
            } else {
                // A run that no "*" follows is plain text and is taken as it stands.
                name += QString(run, kBackslash);
            }
            i = j;
        } else {
            name += text.at(i++);
        }
    }
    DragPayload payload;
    payload.name = name.trimmed();
    if (end >= 0)
        payload.key = QDir::toNativeSeparators(text.mid(end + 1).trimmed());
    return payload;
}

namespace {

// Clears the key and the reference number together, as either one alone would make holdsMidi true.
void clearMidi(PadRecord &pad)
{
    pad.midiName.clear();
    pad.midiKey.clear();
    pad.midiRef = kRefNone;
}

void clearFirstSound(PadRecord &pad)
{
    pad.sound1Name.clear();
    pad.sound1Key.clear();
    pad.sound1Ref = kRefNone;
}

void clearSecondSound(PadRecord &pad)
{
    pad.sound2Name.clear();
    pad.sound2Key.clear();
    pad.sound2Ref = kRefNone;
}

// Pad bytes A and B of a pad with one sound or none, and of a pad with two.
void setPadBytesForSounds(PadRecord &pad)
{
    // Looks at the slots as they are now, so it has to run after the change to them.
    if (holdsFirstSound(pad) && holdsSecondSound(pad))
        pad.setPadBytesAB(100, 2);
    else
        pad.setPadBytesAB(127, 0);
}

// A pad takes sounds in turn: the first, then the second beside it, and a third replaces both.
void assignPadSound(KitRecord &kit, int input, const DragPayload &item)
{
    PadRecord &pad = kit.pads[size_t(input)];
    // Dropping A, B and C in turn gives A, then A with B, then C alone. The second slot is cleared
    // before C is assigned, so that assignToInput finds one sound and sets the pad bytes for a
    // single one.
    if (holdsFirstSound(pad) && holdsSecondSound(pad)) {
        clearSecondSound(pad);
        assignToInput(kit, input, PadSlot::FirstSound, item.name, item.key);
    } else if (holdsFirstSound(pad)) {
        assignToInput(kit, input, PadSlot::SecondSound, item.name, item.key);
    } else {
        assignToInput(kit, input, PadSlot::FirstSound, item.name, item.key);
    }
}

QString indexStandIn(QChar mark, int index)
{
    // Five digits with leading zeros: U and 42 give U00042. A longer number is not cut.
    return mark + QStringLiteral("%1").arg(index, 5, 10, QLatin1Char('0'));
}

} // namespace

// Each input takes a first sound; a second sound and a MIDI item need a pad area input. The range
// test comes first, so callers may index kit.pads once this returned true.
bool inputTakes(int input, PadSlot slot)
{
    if (input < 0 || input >= kPadCount)
        return false;
    return slot == PadSlot::FirstSound || isPadAreaInput(input);
}

// Writes the name and key only. A reference number the slot had stays, but a key that is not empty
// is used before it. A refusal leaves the pad unchanged.
PadAssignment assignToInput(KitRecord &kit, int input, PadSlot slot, const QString &name,
                            const QString &key)
{
    if (!inputTakes(input, slot))
        return PadAssignment::NotOnThisInput;
    PadRecord &pad = kit.pads[size_t(input)];
    switch (slot) {
    case PadSlot::FirstSound:
        pad.sound1Name = name;
        pad.sound1Key = key;
        break;
    case PadSlot::SecondSound:
        // Keeps a second sound from standing without a first, an order removeFromInput also keeps
        // by moving the second up.
        if (!holdsFirstSound(pad))
            return PadAssignment::NeedsFirstSound;
        pad.sound2Name = name;
        pad.sound2Key = key;
        break;
    case PadSlot::Midi:
        pad.midiName = name;
        pad.midiKey = key;
        // Returns before the pad bytes, which depend on the sounds alone.
        return PadAssignment::Assigned;
    }
    // Only pads 1 to 9 hold two sounds; the other inputs keep their pad bytes.
    if (isPadAreaInput(input))
        setPadBytesForSounds(pad);
    return PadAssignment::Assigned;
}

// True only when the slot held something. The input number decides just whether the pad bytes are
// set again; the caller chooses the pad that belongs to it.
bool removeFromInput(PadRecord &pad, int input, PadSlot slot)
{
    switch (slot) {
    case PadSlot::FirstSound:
        if (!holdsFirstSound(pad))
            return false;
        // The second sound moves up with its own byte, and the freed byte goes back to the default
        // of a new PadRecord, because clearSecondSound does not touch it. The copies must come
        // before that call, which empties their source.
        if (holdsSecondSound(pad)) {
            pad.sound1Name = pad.sound2Name;
            pad.sound1Key = pad.sound2Key;
            pad.sound1Ref = pad.sound2Ref;
            pad.sound1Byte = pad.sound2Byte;
            pad.sound2Byte = PadRecord().sound2Byte;
            clearSecondSound(pad);
        } else {
            clearFirstSound(pad);
        }
        break;
    case PadSlot::SecondSound:
        if (!holdsSecondSound(pad))
            return false;
        clearSecondSound(pad);
        break;
    case PadSlot::Midi:
        if (!holdsMidi(pad))
            return false;
        clearMidi(pad);
        return true;
    }
    // Taking one of two sounds away changes the pad bytes from 100 and 2 to 127 and 0.
    if (isPadAreaInput(input))
        setPadBytesForSounds(pad);
    return true;
}

// Needs both sounds, as a swap with an empty slot would leave the second without a first. The
// number of sounds stays at two, so the pad bytes need no change.
bool swapSounds(PadRecord &pad)
{
    if (!holdsFirstSound(pad) || !holdsSecondSound(pad))
        return false;
    std::swap(pad.sound1Name, pad.sound2Name);
    std::swap(pad.sound1Key, pad.sound2Key);
    std::swap(pad.sound1Ref, pad.sound2Ref);
    std::swap(pad.sound1Byte, pad.sound2Byte);
    return true;
}

// The name does not count: a slot with a name but neither key nor number is empty.
bool holdsFirstSound(const PadRecord &pad)
{
    return !pad.sound1Key.isEmpty() || pad.sound1Ref != kRefNone;
}

bool holdsSecondSound(const PadRecord &pad)
{
    return !pad.sound2Key.isEmpty() || pad.sound2Ref != kRefNone;
}

bool holdsMidi(const PadRecord &pad)
{
    return !pad.midiKey.isEmpty() || pad.midiRef != kRefNone;
}

// Tries the name, then the key, then the reference number. Items inside content files have no file
// name to show, so they get a letter and their index instead.
QString shownItemName(const QString &name, const QString &key, quint16 ref)
{
    if (!name.isEmpty())
        return name;
    if (!key.isEmpty()) {
        const ItemKey parsed = parseItemKey(key);
        if (parsed.form == ItemKey::Form::File) {
            const QString fileName = QFileInfo(parsed.path).fileName();
            // A path that ends in a separator has no file name; the whole key is shown then.
            return fileName.isEmpty() ? key : fileName;
        }
        return indexStandIn(parsed.form == ItemKey::Form::Internal ? QLatin1Char('I')
                                                                   : QLatin1Char('U'),
                            parsed.index);
    }
    const PadReference decoded = decodePadReference(ref);
    switch (decoded.form) {
    case PadReference::None:
        break;
    case PadReference::Internal:
        return indexStandIn(QLatin1Char('I'), decoded.index);
    case PadReference::Stored:
        return indexStandIn(QLatin1Char('U'), decoded.index);
    }
    return QString();
}

// The consumed flag tells the caller that the drop was dealt with, which includes an empty payload
// or key that changes nothing. It stays false for an input out of range and for a MIDI item on an
// input without that slot.
DropResult dropOnInput(KitRecord &kit, int input, const QByteArray &payload, ListPage page)
{
    DropResult result;
    if (input < 0 || input >= kPadCount)
        return result;
    if (payload.isEmpty()) {
        result.consumed = true;
        return result;
    }
    const DragPayload item = parseDragPayload(payload);

    if (!isPadAreaInput(input)) {
        if (page == ListPage::Midi && !inputTakes(input, PadSlot::Midi)) {
            result.note = DropResult::MidiOnPadsOnly;
            return result;
        }
        if (!item.key.isEmpty())
            assignToInput(kit, input, PadSlot::FirstSound, item.name, item.key);
        result.consumed = true;
        result.changedInputs.append(input);
        return result;
    }

    if (!item.key.isEmpty()) {
        if (page == ListPage::Midi) {
            // A kit keeps its MIDI item on one pad area input at a time, so it is taken from the
            // others first. With one on input 2 and a drop on input 5, the changed inputs are 2
            // and 5 and midiMovedFrom is 2. If several held one, the last of them is named.
            for (int other = 0; other < kPadAreaInputs; ++other) {
                PadRecord &holder = kit.pads[size_t(other)];
                if (!holdsMidi(holder))
                    continue;
                clearMidi(holder);
                result.changedInputs.append(other);
                if (other != input) {
                    result.note = DropResult::MidiMoved;
                    result.midiMovedFrom = other;
                }
            }
            assignToInput(kit, input, PadSlot::Midi, item.name, item.key);
        } else {
            assignPadSound(kit, input, item);
        }
    }
    result.consumed = true;
    // Listed even when the key was empty. An input that already held the MIDI item is in the list
    // twice, so the entries are not unique.
    result.changedInputs.append(input);
    return result;
}

// The flag of each entry says whether the action has something to work on. Inputs outside the pad
// area get only the two entries of their single sound.
QVector<PadMenuEntry> padMenuEntries(const PadRecord &pad, int input)
{
    const bool one = holdsFirstSound(pad);
    if (!isPadAreaInput(input))
        return {{PadAction::PlaySound1, one}, {PadAction::RemoveSound1, one}};
    const bool two = holdsSecondSound(pad);
    return {{PadAction::PlaySound1, one},        {PadAction::PlaySound2, two},
            {PadAction::RemoveSound1, one},      {PadAction::RemoveSound2, two},
            {PadAction::SwapSounds, one && two}, {PadAction::RemoveMidi, holdsMidi(pad)}};
}

bool applyPadAction(PadRecord &pad, int input, PadAction action)
{
    switch (action) {
    case PadAction::RemoveSound1:
        return removeFromInput(pad, input, PadSlot::FirstSound);
    // removeFromInput does not ask whether the input has the slot, so that is tested here first.
    // The first sound needs no such test.
    case PadAction::RemoveSound2:
        return inputTakes(input, PadSlot::SecondSound) &&
               removeFromInput(pad, input, PadSlot::SecondSound);
    case PadAction::SwapSounds:
        return inputTakes(input, PadSlot::SecondSound) && swapSounds(pad);
    case PadAction::RemoveMidi:
        return inputTakes(input, PadSlot::Midi) && removeFromInput(pad, input, PadSlot::Midi);
    // Playing changes nothing in the pad, so the result is false, as for a removal that found an
    // empty slot.
    case PadAction::PlaySound1:
    case PadAction::PlaySound2:
        break;
    }
    return false;
}

QString playableKey(const QString &key, quint16 ref, const QString &baseContentPath)
{
    if (!key.isEmpty())
        return key;
    // A bare number means an item of the base content file, so without that file there is nothing
    // to play. kRefNone has to be ruled out here, or it would be turned into a key below.
    if (ref == kRefNone || baseContentPath.isEmpty())
        return QString();
    // The flag marks an embedded item, and the low 15 bits are its index. Without the flag the
    // number is the index of an internal item as it stands.
    if (ref & kRefUserBase)
        return makeContentKey(baseContentPath, ItemKey::Form::Embedded, ref & 0x7FFF);
    return makeContentKey(baseContentPath, ItemKey::Form::Internal, ref);
}

// Clears one page's assignments on every pad of the kit and leaves the other page's alone. The pad
// bytes go with the sounds, to the values of a pad without a second one.
void clearAssignments(KitRecord &kit, ListPage page)
{
    for (PadRecord &pad : kit.pads) {
        if (page == ListPage::Sound) {
            clearFirstSound(pad);
            clearSecondSound(pad);
            pad.setPadBytesAB(127, 0);
        } else {
            clearMidi(pad);
        }
    }
}

QString padPictureStyleSheet(PadPicture picture)
{
    const char *file = "nNone.png";
    switch (picture) {
    case PadPicture::Empty:
        file = "nNone.png";
        break;
    case PadPicture::Single:
        file = "s4.png";
        break;
    case PadPicture::Split:
        file = "s3.png";
        break;
    case PadPicture::SmallEmpty:
        file = "exNone.png";
        break;
    case PadPicture::SmallFilled:
        file = "exBlank.png";
        break;
    }
    return QStringLiteral("QGroupBox{border-image:url(:/new/prefix1/res/%1);}")
        .arg(QLatin1String(file));
}

QString songIconText(int pointSize)
{
    // Picks the largest of the even sizes 8 to 16 that is not above the font size: 13 points give
    // 12, and 20 points give 16. At 7 points or less the side stays 0 and there is no icon.
    int side = 0;
    if (pointSize > 15)
        side = 16;
    else if (pointSize > 13)
        side = 14;
    else if (pointSize > 11)
        side = 12;
    else if (pointSize > 9)
        side = 10;
    else if (pointSize > 7)
        side = 8;
    if (side == 0)
        return QString();
    return QStringLiteral("<img src = :/new/prefix1/res/song%1x%1.png>").arg(side);
}

namespace {

QString itemText(const QString &icon, const QString &name)
{
    return icon + QLatin1Char(' ') + name;
}

} // namespace

QString emptyPadText()
{
    // Looked up in the MainWindow context, so the text shares the translation of the window.
    return QCoreApplication::translate("MainWindow", "None");
}

namespace {

// An empty cell names its emptiness in the middle label, in the window's language.
PadView markedEmpty(PadView view)
{
    // Decided by the picture and not by an empty label, so an assigned item without a name to show
    // is not marked as empty.
    if (view.picture == PadPicture::Empty || view.picture == PadPicture::SmallEmpty)
        view.middle = emptyPadText();
    return view;
}

// Uses the middle label for one item, and the top and bottom labels for two. Empty cells are left
// without text here; markedEmpty adds it.
PadView assignedView(const PadRecord &pad, int input, ListPage page, const QString &songIcon)
{
    PadView view;
    const bool padArea = isPadAreaInput(input);
    if (page == ListPage::Midi) {
        const bool hasMidi = holdsMidi(pad);
        if (padArea)
            view.picture = hasMidi ? PadPicture::Single : PadPicture::Empty;
        else
            view.picture = hasMidi ? PadPicture::SmallFilled : PadPicture::SmallEmpty;
        if (hasMidi)
            view.middle = itemText(songIcon, shownItemName(pad.midiName, pad.midiKey, pad.midiRef));
        return view;
    }

    const bool has1 = holdsFirstSound(pad);
    const bool has2 = holdsSecondSound(pad);
    const QString s1 = shownItemName(pad.sound1Name, pad.sound1Key, pad.sound1Ref);
    const QString s2 = shownItemName(pad.sound2Name, pad.sound2Key, pad.sound2Ref);
    // Only the first sound counts on these inputs; a second one in the record is not shown.
    if (!padArea) {
        view.picture = has1 ? PadPicture::SmallFilled : PadPicture::SmallEmpty;
        if (has1)
            view.middle = itemText(songIcon, s1);
        return view;
    }
    if (!has1 && !has2) {
        view.picture = PadPicture::Empty;
    } else if (has1 && has2) {
        view.picture = PadPicture::Split;
        view.top = itemText(songIcon, s1);
        view.bottom = itemText(songIcon, s2);
    } else {
        view.picture = PadPicture::Single;
        // A record can hold a second sound without a first, since the slots are tested one by one;
        // that sound is then shown as the single one.
        view.middle = itemText(songIcon, has1 ? s1 : s2);
    }
    return view;
}

} // namespace

PadView padView(const PadRecord &pad, int input, ListPage page, const QString &songIcon)
{
    return markedEmpty(assignedView(pad, input, page, songIcon));
}

// For a cell with no pad record behind it. It passes through markedEmpty as padView does, so both
// kinds of empty cell look alike.
PadView emptyPadView(int input)
{
    PadView view;
    view.picture = isPadAreaInput(input) ? PadPicture::Empty : PadPicture::SmallEmpty;
    return markedEmpty(view);
}
