/*
 * Validates a name one UTF-16 code unit at a time, holding its two ends to a narrower set than its
 * inside; accented letters fail in both.
 */
#include "naming.h"

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isInnerNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    return isAsciiLetterOrDigit(c) || u == '-' || u == '~' || u == '_' || u == '.' || u == '\'' ||
           u == ' ';
}

} // namespace

bool isValidName(const QString &text)
{
    if (text.isEmpty() || !isAsciiLetterOrDigit(text.front()) || !isAsciiLetterOrDigit(text.back()))
        return false;
    // Both ends were checked above, so one-character names skip this loop.
    for (int i = 1; i + 1 < text.size(); ++i) {
        if (!isInnerNameCharacter(text.at(i)))
            return false;
    }
    return true;
}
