#include "contentformat.h"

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

QString tagText(quint32 tag)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar('.');
    }
    return text;
}

QByteArray encodeName(const QString &name, int width)
{
    QByteArray field(qMax(width, 0), '\0');
    const int used = qMin(name.size(), field.size());
    for (int i = 0; i < used; ++i) {
        const ushort code = name.at(i).unicode();
        field[i] = char(code < 256 ? code : 0);
    }
    return field;
}

QString decodeName(const QByteArray &field, int width)
{
    const int limit = qMin(qMax(width, 0), field.size());
    int end = 0;
    while (end < limit && field.at(end) != '\0')
        ++end;
    return QString::fromUtf8(field.constData(), end);
}
