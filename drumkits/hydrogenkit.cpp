// Hydrogen's drumkit.xml: <drumkit_info> with <name> and an <instrumentList> of <instrument>s,
// each with <name>, <type> (newer kits), <midiOutNote> and its sample layers. Older kits put
// the <layer>s directly under <instrument>; newer ones put them under <instrumentComponent>s.
// A layer has <filename> (relative to the kit's folder) and the velocity range <min>/<max>.
// Elements are matched by local name, so the file may or may not declare Hydrogen's namespace.
#include "drumkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

struct Layer {
    QString filename;
    qint64 line = 0;
    // Starts at the top of the range, so a layer that gives no max competes as one for full
    // velocity.
    double max = 1.0;
};

struct RawInstrument {
    QString name;
    QString type;
    QString note;
    qint64 line = 0;
    bool hasLayer = false;
    Layer best; // the layer whose range reaches the top; the first one on ties
};

QString where(const QString &path, qint64 line)
{
    return QDir::toNativeSeparators(path) + QLatin1Char(':') + QString::number(line);
}

} // namespace

// Gathers the whole document in raw and touches kit only once the XML has been read without error,
// so a failure leaves kit as it was. True means that the file could be read; the instrument list
// may still be empty, which loadDrumkit treats as a failure.
bool readHydrogenDrumkit(const QString &xmlPath, Drumkit &kit, QString *error)
{
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = where(xmlPath, 0) + QStringLiteral(": cannot be read: ") + file.errorString();
        return false;
    }
    const QDir folder = QFileInfo(xmlPath).absoluteDir();
    QXmlStreamReader xml(&file);
    // Tells elements of the same name apart by where they stand. readElementText() consumes the
    // end tag as well, so each branch that calls it has to remove its own name here; otherwise the
    // path would stay one level too deep for the rest of the file.
    QStringList path; // local names of the open elements
    QVector<RawInstrument> raw;
    QString kitName;
    Layer layer;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            if (path.isEmpty()) {
                if (name != QLatin1String("drumkit_info")) {
                    *error =
                        where(xmlPath, xml.lineNumber()) +
                        QStringLiteral(": not a Hydrogen drumkit (the root is <%1>)").arg(name);
                    return false;
                }
                sawRoot = true;
            }
            path.append(name);
            const QString parent = path.size() > 1 ? path.at(path.size() - 2) : QString();
            if (name == QLatin1String("instrument") && parent == QLatin1String("instrumentList")) {
                raw.append(RawInstrument());
                raw.last().line = xml.lineNumber();
            } else if (name == QLatin1String("layer") && !raw.isEmpty()) {
                // A fresh Layer, so that nothing of the previous one, such as its max, carries
                // over.
                layer = Layer();
                layer.line = xml.lineNumber();
            } else if (path.size() == 2 && name == QLatin1String("name")) {
                // Depth 2 means a direct child of the root; the name of an instrument lies deeper.
                kitName = xml.readElementText().trimmed();
                path.removeLast();
            } else if (!raw.isEmpty() && parent == QLatin1String("instrument") &&
                       (name == QLatin1String("name") || name == QLatin1String("type") ||
                        name == QLatin1String("midiOutNote"))) {
                const QString text = xml.readElementText().trimmed();
                // The conditional below picks the field that is assigned to; a repeated element
                // overwrites the earlier text.
                RawInstrument &instrument = raw.last();
                (name == QLatin1String("name")   ? instrument.name
                 : name == QLatin1String("type") ? instrument.type
                                                 : instrument.note) = text;
                path.removeLast();
            } else if (parent == QLatin1String("layer") && name == QLatin1String("filename")) {
                // A message about a missing sample then points at the file name, not at the start
                // of the layer.
                layer.line = xml.lineNumber();
                layer.filename = xml.readElementText().trimmed();
                path.removeLast();
            } else if (parent == QLatin1String("layer") && name == QLatin1String("max")) {
                bool ok = false;
                const double max = xml.readElementText().trimmed().toDouble(&ok);
                if (ok)
                    layer.max = max;
                path.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (!path.isEmpty() && path.last() == QLatin1String("layer") && !raw.isEmpty()) {
                RawInstrument &instrument = raw.last();
                // Decided at the layer's end tag, when file name and max are both known, whichever
                // came first. With max values of 0.5, 1.0 and 1.0 the second layer is kept, as an
                // equal one does not replace it. A layer without a file name does not count.
                if (!layer.filename.isEmpty() &&
                    (!instrument.hasLayer || layer.max > instrument.best.max)) {
                    instrument.best = layer;
                    instrument.hasLayer = true;
                }
            }
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    // When no root was seen, the parser's own message is passed over, so a file that is not XML at
    // all is reported as not being a Hydrogen kit.
    if (xml.hasError() || !sawRoot) {
        *error = where(xmlPath, xml.lineNumber()) + QStringLiteral(": ") +
                 (sawRoot ? xml.errorString() : QStringLiteral("not a Hydrogen drumkit"));
        return false;
    }

    kit.name = kitName.isEmpty() ? QFileInfo(folder.path()).fileName() : kitName;
    for (const RawInstrument &instrument : raw) {
        const QString name =
            instrument.name.isEmpty() ? QStringLiteral("Instrument") : instrument.name;
        if (!instrument.hasLayer) {
            kit.skipped << where(xmlPath, instrument.line) +
                               QStringLiteral(": %1: no sample").arg(name);
            continue;
        }
        // An absolute file name replaces the folder and ".." is resolved, so the result may lie
        // outside the folder; for archives loadDrumkit compares this cleaned path.
        const QString sample = QDir::cleanPath(folder.absoluteFilePath(instrument.best.filename));
        if (!QFileInfo(sample).isFile()) {
            kit.skipped << where(xmlPath, instrument.best.line) +
                               QStringLiteral(": %1: sample not found: %2")
                                   .arg(name, QDir::toNativeSeparators(sample));
            continue;
        }
        DrumkitInstrument taken;
        taken.name = name;
        taken.type = instrument.type;
        bool ok = false;
        // An empty or non-numeric text fails the conversion and becomes -1, as does 128;
        // assignDrumRoles then goes by type and name.
        const int note = instrument.note.toInt(&ok);
        taken.note = ok && note >= 0 && note <= 127 ? note : -1;
        taken.sample = sample;
        taken.origin = where(xmlPath, instrument.best.line);
        kit.instruments.append(taken);
    }
    return true;
}
