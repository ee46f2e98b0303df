/*
 * Splits a key into path, form and index by looking only at its last seven characters, and builds
 * content keys of the same shape.
 */
#include "itemkey.h"

namespace {

constexpr int kMarkLength = 2;
constexpr int kDigits = 5;
constexpr int kSuffixLength = kMarkLength + kDigits;

} // namespace

ItemKey parseItemKey(const QString &key)
{
    ItemKey result;
    // Set first, so every early return below yields a File key with the whole text as path and
    // index -1.
    result.path = key;
    if (key.size() < kSuffixLength)
        return result;
    // For "a:U01199", 8 characters long, this is 1: the path is "a" and the index 1199.
    const int at = key.size() - kSuffixLength;
    if (key.at(at) != QLatin1Char(':'))
        return result;
    const QChar mark = key.at(at + 1);
    if (mark != QLatin1Char('I') && mark != QLatin1Char('U'))
        return result;
    int index = 0;
    for (int i = at + kMarkLength; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return result;
        index = index * 10 + (c.unicode() - '0');
    }
    result.form = mark == QLatin1Char('I') ? ItemKey::Form::Internal : ItemKey::Form::Embedded;
    result.path = key.left(at);
    result.index = index;
    return result;
}

bool isContentKey(const QString &key)
{
    return parseItemKey(key).form != ItemKey::Form::File;
}

QString makeContentKey(const QString &path, ItemKey::Form form, int index)
{
    // The index must be 0 to 99999. The width only pads, so a sixth digit would make parseItemKey
    // take the key for a plain path.
    return path + (form == ItemKey::Form::Internal ? QStringLiteral(":I") : QStringLiteral(":U")) +
           QStringLiteral("%1").arg(index, kDigits, 10, QLatin1Char('0'));
}
