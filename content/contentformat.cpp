/*
 * Converts four-character tags to and from 32-bit numbers, and names to and from byte fields of
 * fixed width. Names are written as Latin-1 or UTF-8 with no mark in the field to tell which, so
 * decodeName guesses by testing for valid UTF-8. The writing side calls decodeName on its own
 * output before settling on Latin-1, so a change to the decoding rule also changes what gets
 * written.
 */
#include "contentformat.h"

#include <algorithm>

// The first character lands in the lowest byte: "RIFF" gives 0x46464952. Any length other than 4
// gives 0.
quint32 tagValue(const QString &tag)
{
    if (tag.size() != 4)
        return 0;
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const ushort code = tag.at(i).unicode();
        const quint32 byte = code < 256 ? code : 0;
        value |= byte << (8 * i);
    }
    return value;
}

// Not always reversible: bytes outside printable ASCII become dots.
QString tagText(quint32 tag)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar('.');
    }
    return text;
}

namespace {

// UTF-8 of the whole characters of `name` that fit in `width` bytes; unpaired surrogates are
// left out.
QByteArray utf8Prefix(const QString &name, int width)
{
    QByteArray bytes;
    for (int i = 0; i < name.size(); ++i) {
        QString character(name.at(i));
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            character += name.at(++i);
        else if (name.at(i).isSurrogate())
            continue;
        const QByteArray piece = character.toUtf8();
        // Stops before a character that would be split: "aé" in 2 bytes keeps only "a".
        if (bytes.size() + piece.size() > width)
            break;
        bytes += piece;
    }
    return bytes;
}

} // namespace

QByteArray storedNameBytes(const QString &name, int width, bool *utf8)
{
    width = qMax(width, 0);
    const QString cut = name.left(width);
    const bool latin1 =
        std::all_of(cut.begin(), cut.end(), [](QChar c) { return c.unicode() < 256; });
    if (latin1) {
        const QByteArray bytes = cut.toLatin1();
        // Some Latin-1 texts ("Ã©") are also valid UTF-8 and would read back as another name.
        if (decodeName(bytes, width) == cut) {
            if (utf8)
                *utf8 = false;
            return bytes;
        }
    }
    if (utf8)
        *utf8 = true;
    // Takes the whole name, since `cut` may end between the halves of a surrogate pair.
    return utf8Prefix(name, width);
}

QByteArray encodeName(const QString &name, int width)
{
    QByteArray field = storedNameBytes(name, width);
    field.append(QByteArray(qMax(width, 0) - field.size(), '\0'));
    return field;
}

// An unchanged name keeps its stored bytes, even where encoding afresh would differ: "é" stored as
// C3 A9 stays so, while storedNameBytes would give E9. `utf8` reports only a fresh UTF-8 encoding,
// so it is false for kept bytes.
QByteArray keptOrEncodedName(const QString &name, const QByteArray &stored, int width, bool *utf8)
{
    width = qMax(width, 0);
    if (!stored.isEmpty() && decodeName(stored, width) == name) {
        if (utf8)
            *utf8 = false;
        QByteArray field = stored.left(width);
        field.append(QByteArray(width - field.size(), '\0'));
        return field;
    }
    QByteArray field = storedNameBytes(name, width, utf8);
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}

bool isValidUtf8(const char *bytes, int size)
{
    int i = 0;
    while (i < size) {
        const quint8 lead = quint8(bytes[i]);
        int more = 0;
        quint32 code = 0;
        quint32 least = 0; // the smallest code point that needs this many bytes
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (size - i - 1 < more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const quint8 next = quint8(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 gives code 0, below 0x800), surrogates and codes past
        // the Unicode range.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += 1 + more;
    }
    return true;
}

QString decodeName(const QByteArray &field, int width)
{
    // A name that fills the field has no terminating zero, so the width also ends it.
    const int limit = qMin(qMax(width, 0), field.size());
    int end = 0;
    while (end < limit && field.at(end) != '\0')
        ++end;
    // The device and other writers may store UTF-8; this program writes Latin-1 bytes where they
    // read back as the same name, and those are rarely valid UTF-8 once they go beyond ASCII.
    if (isValidUtf8(field.constData(), end))
        return QString::fromUtf8(field.constData(), end);
    // A lone E9 is a truncated UTF-8 sequence, so it is read here as "é".
    return QString::fromLatin1(field.constData(), end);
}
