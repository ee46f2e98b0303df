#include "naming.h"

#include <QRegExp>
#include <QRegExpValidator>

bool isValidName(const QString &text)
{
    static const QRegExp single(QStringLiteral("^[a-zA-Z0-9]$"));
    static const QRegExp longer(QStringLiteral("^[a-zA-Z0-9]+[-~a-zA-Z0-9_\\.' ]*[a-zA-Z0-9]$"));
    const QRegExpValidator validator(text.size() < 2 ? single : longer);
    QString input = text;
    int pos = 0;
    return validator.validate(input, pos) == QValidator::Acceptable;
}
