#ifndef KITWRIGHT_CLI_CLIESCAPE_H
#define KITWRIGHT_CLI_CLIESCAPE_H

#include <QString>

// Text from a file or a file name as a text view shows it: the control characters (C0, DEL
// and C1) are written as \xNN and \u00NN, so that none reaches the terminal.
inline QString escapeControls(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code < 0x20 || code == 0x7F)
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else if (code >= 0x80 && code < 0xA0)
            shown += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

#endif
