#ifndef KITWRIGHT_CLI_CLIESCAPE_H
#define KITWRIGHT_CLI_CLIESCAPE_H

#include <QString>

// Text from a file or a file name as a text view shows it: the control characters (C0, DEL
// and C1) are written as \xNN and \u00NN, and the format characters (bidirectional controls,
// zero-width characters) as \uNNNN or \UNNNNNNNN, so that none reaches the terminal or turns
// the text around there.
inline QString escapeControls(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        uint code = text.at(i).unicode();
        int units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        if (code < 0x20 || code == 0x7F)
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else if ((code >= 0x80 && code < 0xA0) ||
                 (code <= 0xFFFF && QChar::category(code) == QChar::Other_Format))
            shown += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        else if (QChar::category(code) == QChar::Other_Format)
            shown += QStringLiteral("\\U%1").arg(code, 8, 16, QLatin1Char('0'));
        else
            shown += text.mid(i, units);
        i += units - 1;
    }
    return shown;
}

#endif
