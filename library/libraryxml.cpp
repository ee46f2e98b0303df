#include "libraryxml.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

const char kSoundListFileName[] = "soundlist.xml";
const char kMidiListFileName[] = "midilist.xml";

QString libraryFilePath(const QString &fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(fileName);
}

namespace {

LibraryItem readItem(const QDomElement &sound)
{
    LibraryItem item;
    for (QDomElement e = sound.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("name"))
            item.name = e.text();
        else if (e.tagName() == QLatin1String("file"))
            item.file = e.text();
    }
    if (item.name.trimmed().isEmpty())
        item.name = baseNameOf(item.file);
    return item;
}

} // namespace

bool readLibraryXml(const QString &path, LibraryList &list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument document;
    if (!document.setContent(&file, false))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("groups"))
        return false;
    for (QDomElement g = root.firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
        if (g.tagName() != QLatin1String("group"))
            continue;
        LibraryGroup group;
        group.name = g.attribute(QStringLiteral("name"));
        for (QDomElement s = g.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
            if (s.tagName() == QLatin1String("sound"))
                group.items.append(readItem(s));
        }
        list.append(group);
    }
    return true;
}

bool writeLibraryXml(const QString &path, const LibraryList &list)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("groups"));
    document.appendChild(root);
    for (const LibraryGroup &group : list) {
        QDomElement g = document.createElement(QStringLiteral("group"));
        g.setAttribute(QStringLiteral("name"), group.name);
        root.appendChild(g);
        for (const LibraryItem &item : group.items) {
            QDomElement sound = document.createElement(QStringLiteral("sound"));
            g.appendChild(sound);
            QDomElement name = document.createElement(QStringLiteral("name"));
            QDomElement file = document.createElement(QStringLiteral("file"));
            sound.appendChild(name);
            sound.appendChild(file);
            name.appendChild(document.createTextNode(item.name));
            file.appendChild(document.createTextNode(item.file));
        }
    }

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream stream(&file);
    // UTF-8 whatever the locale, so that every path survives; the declaration says so.
    stream.setCodec("UTF-8");
    document.save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
    if (stream.status() != QTextStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString baseNameOf(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QDir::separator()) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
