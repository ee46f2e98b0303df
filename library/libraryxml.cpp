#include "libraryxml.h"

#include "replacement.h"
#include "reporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <string>

const char kSoundListFileName[] = "soundlist.xml";
const char kMidiListFileName[] = "midilist.xml";

QString libraryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString libraryFilePath(const QString &fileName)
{
    return QDir(libraryFolder()).filePath(fileName);
}

QString LibraryReadError::describe() const
{
    if (line <= 0)
        return reason;
    return mainWindowTr("%1 (line %2, column %3)")
        .arg(reason, QString::number(line), QString::number(column));
}

namespace {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence (overlong
// forms, surrogates and values beyond U+10FFFF included); -1 when all are well-formed.
int firstInvalidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (i + extra >= n)
            return i;
        if (p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k <= extra; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return i;
        }
        i += extra + 1;
    }
    return -1;
}

// Line and column (from 1) of position `pos` of a text.
void placeIn(const QString &text, int pos, LibraryReadError &error)
{
    error.line = text.leftRef(pos).count(QLatin1Char('\n')) + 1;
    error.column = pos - (text.lastIndexOf(QLatin1Char('\n'), pos - 1) + 1) + 1;
}

// The encoding named by the XML declaration at the start of the bytes; empty when none is.
QByteArray declaredEncoding(const QByteArray &bytes, int &offset)
{
    offset = 0;
    if (!bytes.startsWith("<?xml"))
        return {};
    const int end = bytes.indexOf("?>");
    static const QRegularExpression encoding(
        QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
    const QRegularExpressionMatch match =
        encoding.match(QString::fromLatin1(bytes.left(end < 0 ? bytes.size() : end)));
    if (!match.hasMatch())
        return {};
    offset = match.capturedStart(2);
    return match.captured(2).toLatin1();
}

// The text of the bytes in the encoding they declare (a byte order mark, else the XML
// declaration, else UTF-8). False when the bytes are not valid in that encoding.
bool decodeStrictly(const QByteArray &bytes, QString &text, LibraryReadError &error)
{
    if (QTextCodec *utf = QTextCodec::codecForUtfText(bytes, nullptr)) {
        if (utf->mibEnum() != 106) { // UTF-16 or UTF-32 with its byte order mark
            QTextCodec::ConverterState state;
            text = utf->toUnicode(bytes.constData(), bytes.size(), &state);
            if (state.invalidChars == 0 && state.remainingChars == 0 &&
                !text.contains(QChar(QChar::ReplacementCharacter)))
                return true;
            error.reason =
                mainWindowTr("The text is not valid %1.").arg(QString::fromLatin1(utf->name()));
            const int bad = text.indexOf(QChar(QChar::ReplacementCharacter));
            placeIn(text, bad < 0 ? text.size() : bad, error);
            return false;
        }
    }
    // A UTF-8 byte order mark decides over the declaration.
    const bool utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
    int nameOffset = 0;
    const QByteArray name = utf8Mark ? QByteArray() : declaredEncoding(bytes, nameOffset);
    QTextCodec *codec = name.isEmpty() ? nullptr : QTextCodec::codecForName(name);
    if (!name.isEmpty() && !codec) {
        error.reason =
            mainWindowTr("The encoding %1 is not supported.").arg(QString::fromLatin1(name));
        error.line = 1;
        error.column = nameOffset + 1;
        return false;
    }
    if (!codec || codec->mibEnum() == 106) {
        const QByteArray body = bytes.mid(utf8Mark ? 3 : 0);
        const int bad = firstInvalidUtf8(body);
        if (bad < 0) {
            text = QString::fromUtf8(body);
            return true;
        }
        error.reason = mainWindowTr("The text is not valid %1.").arg(QStringLiteral("UTF-8"));
        const int lineStart = body.lastIndexOf('\n', bad - 1) + 1;
        error.line = body.left(bad).count('\n') + 1;
        error.column = QString::fromUtf8(body.mid(lineStart, bad - lineStart)).size() + 1;
        return false;
    }
    // Other encodings: a byte that the codec cannot map becomes U+FFFD, which no file in such
    // an encoding holds otherwise.
    QTextCodec::ConverterState state;
    text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    const int bad = text.indexOf(QChar(QChar::ReplacementCharacter));
    if (state.invalidChars == 0 && state.remainingChars == 0 && bad < 0)
        return true;
    error.reason = mainWindowTr("The text is not valid %1.").arg(QString::fromLatin1(name));
    placeIn(text, bad < 0 ? text.size() : bad, error);
    return false;
}

// The reader's own wording for a reference to an entity the file does not define.
QString undeclaredEntityText(const QString &name)
{
    QXmlStreamReader probe(QStringLiteral("<x>&") + name + QStringLiteral(";</x>"));
    while (!probe.atEnd())
        probe.readNext();
    return probe.errorString();
}

// An entity the reader does not expand (one declared as an outside resource, or left to a part
// of the document type that is not in the file) is dropped from the text it stands in, and the
// list would be saved without it: a file that declares or refers to one is not read. Entities
// declared in the file with their text, and character references, are expanded as usual. True,
// with the place of the first such declaration or reference in `error`, when there is one.
bool findUnresolvedEntity(const QString &text, LibraryReadError &error)
{
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        QString name;
        if (token == QXmlStreamReader::EntityReference) {
            name = xml.name().toString();
        } else if (token == QXmlStreamReader::DTD) {
            const QXmlStreamEntityDeclarations entities = xml.entityDeclarations();
            for (const QXmlStreamEntityDeclaration &entity : entities) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                    name = entity.name().toString();
                    break;
                }
            }
        }
        if (!name.isNull()) {
            error.reason = undeclaredEntityText(name);
            error.line = xml.lineNumber();
            error.column = xml.columnNumber();
            return true;
        }
    }
    return false;
}

// The text of an element with the text of all elements inside it, as the file holds it.
QString elementText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

LibraryItem readItem(QXmlStreamReader &xml)
{
    LibraryItem item;
    while (xml.readNextStartElement()) {
        if (xml.qualifiedName() == QLatin1String("name"))
            item.name = elementText(xml);
        else if (xml.qualifiedName() == QLatin1String("file"))
            item.file = elementText(xml);
        else
            xml.skipCurrentElement();
    }
    if (item.name.trimmed().isEmpty())
        item.name = baseNameOf(item.file);
    return item;
}

// Reads the groups of a document. The reader keeps its element stack on the heap, so a deeply
// nested file is an ordinary (ignored or refused) file, not a crash.
bool parseList(QXmlStreamReader &xml, LibraryList &list, LibraryReadError &error)
{
    if (xml.readNextStartElement()) {
        if (xml.qualifiedName() != QLatin1String("groups")) {
            error.reason = mainWindowTr("The root element is not \"groups\".");
            error.line = xml.lineNumber();
            error.column = xml.columnNumber();
            return false;
        }
        while (xml.readNextStartElement()) {
            if (xml.qualifiedName() != QLatin1String("group")) {
                xml.skipCurrentElement();
                continue;
            }
            LibraryGroup group;
            group.name = xml.attributes().value(QLatin1String("name")).toString();
            while (xml.readNextStartElement()) {
                if (xml.qualifiedName() == QLatin1String("sound"))
                    group.items.append(readItem(xml));
                else
                    xml.skipCurrentElement();
            }
            list.append(group);
        }
    }
    // What follows the root must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.error() != QXmlStreamReader::NoError) {
        error.reason = xml.errorString();
        error.line = xml.lineNumber();
        error.column = xml.columnNumber();
        return false;
    }
    return true;
}

// A reader of exactly the form writeLibraryXml gives, which is what the list files almost
// always hold: the text is taken apart in one pass over its characters. Anything else, a
// comment, other spacing, an entity or character reference the writer does not make, a
// character that XML or its end-of-line and attribute rules would change, makes it give up, and
// the full reader reads the text.
class WrittenFormReader {
public:
    explicit WrittenFormReader(const QString &text)
        : p_(reinterpret_cast<const char16_t *>(text.constData())), end_(p_ + text.size())
    {
    }

    bool read(LibraryList &list)
    {
        if (!literal(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"))
            return false;
        if (literal(u"<groups/>\n"))
            return p_ == end_;
        if (!literal(u"<groups>\n"))
            return false;
        while (literal(u"    <group name=\"")) {
            LibraryGroup group;
            if (!textUntil(u'"', true, group.name))
                return false;
            if (literal(u"\"/>\n")) {
                list.append(group);
                continue;
            }
            if (!literal(u"\">"))
                return false;
            while (literal(u"\n        <sound>\n            <name>")) {
                LibraryItem item;
                if (!textUntil(u'<', false, item.name) ||
                    !literal(u"</name>\n            <file>") ||
                    !textUntil(u'<', false, item.file) || !literal(u"</file>\n        </sound>"))
                    return false;
                if (item.name.trimmed().isEmpty())
                    item.name = baseNameOf(item.file);
                group.items.append(item);
            }
            if (!literal(u"\n    </group>\n"))
                return false;
            list.append(group);
        }
        return literal(u"</groups>\n") && p_ == end_;
    }

private:
    template <size_t N> bool literal(const char16_t (&text)[N])
    {
        constexpr ptrdiff_t length = ptrdiff_t(N) - 1;
        if (end_ - p_ < length || std::char_traits<char16_t>::compare(p_, text, size_t(length)))
            return false;
        p_ += length;
        return true;
    }

    // The references the writer makes, and what they stand for.
    bool reference(QString &out)
    {
        static const struct {
            const char16_t *text;
            ptrdiff_t length;
            char16_t c;
        } references[] = {{u"&lt;", 4, u'<'},   {u"&amp;", 5, u'&'},  {u"&gt;", 4, u'>'},
                          {u"&quot;", 6, u'"'}, {u"&#x9;", 5, u'\t'}, {u"&#xa;", 5, u'\n'},
                          {u"&#xd;", 5, u'\r'}};
        for (const auto &r : references) {
            if (end_ - p_ >= r.length &&
                !std::char_traits<char16_t>::compare(p_, r.text, size_t(r.length))) {
                out.append(QChar(r.c));
                p_ += r.length;
                return true;
            }
        }
        return false;
    }

    // The text up to `stop`, which is left unread. In an attribute value a tab or line feed is
    // only taken from a reference (the reader turns them into spaces), and "<" not at all.
    bool textUntil(char16_t stop, bool attribute, QString &out)
    {
        const char16_t *plain = p_;
        auto takePlain = [&] {
            if (p_ > plain)
                out.append(reinterpret_cast<const QChar *>(plain), int(p_ - plain));
        };
        while (p_ < end_) {
            const char16_t c = *p_;
            if (c == stop) {
                takePlain();
                return true;
            }
            if (c == u'&') {
                takePlain();
                if (!reference(out))
                    return false;
                plain = p_;
                continue;
            }
            if (c >= 0x20 && c < 0xD800) {
                if ((c == u'<') || (c == u'>' && !attribute && p_ - plain >= 2 && p_[-1] == u']' &&
                                    p_[-2] == u']'))
                    return false;
                ++p_;
            } else if (c >= 0xE000 && c <= 0xFFFD) {
                ++p_;
            } else if (!attribute && (c == u'\t' || c == u'\n')) {
                ++p_;
            } else if (c >= 0xD800 && c <= 0xDBFF && end_ - p_ >= 2 && p_[1] >= 0xDC00 &&
                       p_[1] <= 0xDFFF) {
                p_ += 2;
            } else {
                return false;
            }
        }
        return false;
    }

    const char16_t *p_;
    const char16_t *end_;
};

} // namespace

bool readLibraryXmlBytes(const QByteArray &bytes, LibraryList &list, LibraryReadError *error)
{
    LibraryReadError fault;
    QString text;
    LibraryList read;
    // Entities other than the predefined ones are declared in a document type, and a reference
    // to an undeclared one without it is an error of the parse: a text without a document type
    // needs no search for them.
    bool ok = decodeStrictly(bytes, text, fault) &&
              !(text.contains(QLatin1String("<!DOCTYPE")) && findUnresolvedEntity(text, fault));
    if (ok && !WrittenFormReader(text).read(read)) {
        read.clear();
        QXmlStreamReader xml(text);
        xml.setNamespaceProcessing(false);
        ok = parseList(xml, read, fault);
    }
    if (!ok) {
        if (error)
            *error = fault;
        return false;
    }
    list += read;
    return true;
}

bool readLibraryXml(const QString &path, LibraryList &list, LibraryReadError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = {file.errorString(), 0, 0};
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = {file.errorString(), 0, 0};
        return false;
    }
    return readLibraryXmlBytes(bytes, list, error);
}

namespace {

// The length of the character at i (2 for a surrogate pair), or 0 when XML 1.0 cannot hold it.
int xmlCharLength(const QString &text, int i)
{
    const QChar c = text.at(i);
    const ushort u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return 2;
    const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                         (u >= 0xE000 && u <= 0xFFFD);
    return allowed ? 1 : 0;
}

} // namespace

int firstCharXmlCannotHold(const QString &text)
{
    for (int i = 0; i < text.size();) {
        const int length = xmlCharLength(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return -1;
}

QString characterName(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

QString xmlSafeText(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const int length = xmlCharLength(text, i);
        safe.append(text.midRef(i, length));
        i += std::max(length, 1);
    }
    return safe;
}

namespace {

// Appends the UTF-8 of the text to `out`, escaped as the list's format has it: "<" and "&"
// always, ">" after "]]", and in attribute values '"' and tab, line feed and carriage return as
// character references; in element text a carriage return as one. Checks on the way what the
// reader will make of it: every character is one XML 1.0 holds (a pair of surrogates counts as
// one) and reads back as itself. False when one is not.
bool appendEscaped(QByteArray &out, const QString &text, bool attribute)
{
    const QChar *c = text.constData();
    const int n = text.size();
    int plainFrom = 0;
    auto flushPlain = [&](int to) {
        if (to > plainFrom)
            out += QStringView(c + plainFrom, to - plainFrom).toUtf8();
    };
    for (int i = 0; i < n; ++i) {
        const ushort u = c[i].unicode();
        const char *ref = nullptr;
        if (u == '<')
            ref = "&lt;";
        else if (u == '&')
            ref = "&amp;";
        else if (u == '>' && i >= 2 && c[i - 1] == QLatin1Char(']') && c[i - 2] == QLatin1Char(']'))
            ref = "&gt;";
        else if (attribute && u == '"')
            ref = "&quot;";
        else if (attribute && u == 0x9)
            ref = "&#x9;";
        else if (attribute && u == 0xA)
            ref = "&#xa;";
        else if (u == 0xD)
            ref = "&#xd;";
        if (ref) {
            flushPlain(i);
            out += ref;
            plainFrom = i + 1;
            continue;
        }
        if (u >= 0x20 && u < 0xD800)
            continue;
        if (u == 0x9 || u == 0xA || (u >= 0xE000 && u <= 0xFFFD))
            continue;
        // A surrogate is only held as the high half of a pair.
        if (c[i].isHighSurrogate() && i + 1 < n && c[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return false;
    }
    flushPlain(n);
    return true;
}

const char kIndent2[] = "\n        ";
const char kIndent3[] = "\n            ";

// The bytes of the list, or false when a text holds what the reader would not give back.
bool streamLibraryXml(const LibraryList &list, QByteArray &out)
{
    qsizetype size = 64;
    for (const LibraryGroup &group : list) {
        size += 32 + group.name.size() * 3;
        for (const LibraryItem &item : group.items)
            size += 90 + (item.name.size() + item.file.size()) * 3;
    }
    out.clear();
    out.reserve(int(std::min<qsizetype>(size, std::numeric_limits<int>::max() / 2)));
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (list.isEmpty()) {
        out += "<groups/>\n";
        return true;
    }
    out += "<groups>\n";
    for (const LibraryGroup &group : list) {
        out += "    <group name=\"";
        if (!appendEscaped(out, xmlSafeText(group.name), true))
            return false;
        if (group.items.isEmpty()) {
            out += "\"/>\n";
            continue;
        }
        out += "\">";
        for (const LibraryItem &item : group.items) {
            out += kIndent2;
            out += "<sound>";
            out += kIndent3;
            out += "<name>";
            if (!appendEscaped(out, xmlSafeText(item.name), false))
                return false;
            out += "</name>";
            out += kIndent3;
            out += "<file>";
            if (!appendEscaped(out, item.file, false))
                return false;
            out += "</file>";
            out += kIndent2;
            out += "</sound>";
        }
        out += "\n    </group>\n";
    }
    out += "</groups>\n";
    return true;
}

} // namespace

QByteArray libraryXmlBytes(const LibraryList &list)
{
    QByteArray bytes;
    streamLibraryXml(list, bytes);
    return bytes;
}

namespace {

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool writeLibraryXml(const QString &path, const LibraryList &list, QString *error)
{
    // A path that lost a character would name another file after the next start.
    for (const LibraryGroup &group : list) {
        for (const LibraryItem &item : group.items) {
            const int bad = firstCharXmlCannotHold(item.file);
            if (bad >= 0)
                return fail(error, mainWindowTr("The path %1 holds the character %2, which XML 1.0 "
                                                "cannot hold; the previous file is kept.")
                                       .arg(item.file, characterName(item.file.at(bad))));
        }
    }
    // The writer never leaves a file that its reader refuses or reads differently: every text
    // is checked as it is escaped, and the rest of the bytes are the fixed form.
    QByteArray bytes;
    if (!streamLibraryXml(list, bytes))
        return fail(error, mainWindowTr("The written list reads back differently; the previous "
                                        "file is kept."));

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, mainWindowTr("The folder %1 could not be created.").arg(folder));
    // Written beside the list and renamed over it: a link to the list is written through, the
    // list keeps its mode and owner.
    ReplacementFile replacement(path);
    if (!replacement.create())
        return fail(error, replacement.errorString());
    QFile file(replacement.path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, file.errorString());
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return fail(error, file.errorString());
    if (!replacement.commit())
        return fail(error, replacement.errorString());
    return true;
}

QString moveUnreadableAside(const QString &path, const QDate &date, QString *error)
{
    const QString base = path + QStringLiteral(".unreadable-") + date.toString(Qt::ISODate);
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // QFile::rename never replaces an existing file.
        QFile file(path);
        if (file.rename(target))
            return target;
        if (!QFileInfo::exists(target)) {
            if (error)
                *error = file.errorString();
            return QString();
        }
    }
    if (error)
        *error = mainWindowTr("Too many unreadable copies of the file are kept beside it.");
    return QString();
}

QString baseNameOf(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QDir::separator()) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
