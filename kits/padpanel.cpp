#include "padpanel.h"

#include "contentformat.h"

#include <QDir>

DragPayload parseDragPayload(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const int star = text.indexOf(QLatin1Char('*'));
    DragPayload payload;
    payload.name = (star < 0 ? text : text.left(star)).trimmed();
    if (star >= 0)
        payload.key = QDir::toNativeSeparators(text.mid(star + 1).trimmed());
    return payload;
}

namespace {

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

// A pad takes sounds in turn: the first, then the second beside it, and a third replaces both.
void assignPadSound(PadRecord &pad, const DragPayload &item)
{
    if (!pad.sound1Name.isEmpty() && !pad.sound2Name.isEmpty()) {
        pad.sound1Name = item.name;
        pad.sound1Key = item.key;
        clearSecondSound(pad);
        pad.setPadBytesAB(127, 0);
    } else if (!pad.sound1Name.isEmpty()) {
        pad.sound2Name = item.name;
        pad.sound2Key = item.key;
        pad.setPadBytesAB(100, 2);
    } else {
        pad.sound1Name = item.name;
        pad.sound1Key = item.key;
        pad.setPadBytesAB(127, 0);
    }
}

} // namespace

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
    PadRecord &pad = kit.pads[size_t(input)];

    if (!isPadAreaInput(input)) {
        if (page == ListPage::Midi)
            return result;
        if (!item.key.isEmpty()) {
            pad.sound1Name = item.name;
            pad.sound1Key = item.key;
        }
        result.consumed = true;
        result.changedInputs.append(input);
        return result;
    }

    if (!item.key.isEmpty()) {
        if (page == ListPage::Midi) {
            for (int other = 0; other < kPadAreaInputs; ++other) {
                PadRecord &holder = kit.pads[size_t(other)];
                if (holder.midiName.isEmpty())
                    continue;
                clearMidi(holder);
                result.changedInputs.append(other);
            }
            pad.midiName = item.name;
            pad.midiKey = item.key;
        } else {
            assignPadSound(pad, item);
        }
    }
    result.consumed = true;
    result.changedInputs.append(input);
    return result;
}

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

PadView padView(const PadRecord &pad, int input, ListPage page, const QString &songIcon)
{
    PadView view;
    const bool padArea = isPadAreaInput(input);
    if (page == ListPage::Midi) {
        const bool hasMidi = !pad.midiName.isEmpty();
        if (padArea)
            view.picture = hasMidi ? PadPicture::Single : PadPicture::Empty;
        else
            view.picture = hasMidi ? PadPicture::SmallFilled : PadPicture::SmallEmpty;
        if (hasMidi)
            view.middle = itemText(songIcon, pad.midiName);
        return view;
    }

    const QString &s1 = pad.sound1Name;
    const QString &s2 = pad.sound2Name;
    if (!padArea) {
        view.picture = s1.isEmpty() ? PadPicture::SmallEmpty : PadPicture::SmallFilled;
        if (!s1.isEmpty())
            view.middle = itemText(songIcon, s1);
        return view;
    }
    if (s1.isEmpty() && s2.isEmpty()) {
        view.picture = PadPicture::Empty;
    } else if (!s1.isEmpty() && !s2.isEmpty()) {
        view.picture = PadPicture::Split;
        view.top = itemText(songIcon, s1);
        view.bottom = itemText(songIcon, s2);
    } else {
        view.picture = PadPicture::Single;
        view.middle = itemText(songIcon, s1 + s2);
    }
    return view;
}

PadView emptyPadView(int input)
{
    PadView view;
    view.picture = isPadAreaInput(input) ? PadPicture::Empty : PadPicture::SmallEmpty;
    return view;
}
