// SFZ: a text of headers (<control>, <global>, <master>, <group>, <region>) each followed by
// opcodes written name=value. A region takes the opcodes of the global, master and group
// headers above it, its own winning. Before that the text is prepared line by line: comments
// (// and /* */) removed, #define $NAME value substituted and #include "file" (relative to the
// top file's folder) replaced by that file's lines. A value runs to the next opcode on its
// line, so sample paths may hold spaces.
#include "drumkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kMaxIncludeDepth = 16;
// Includes read in all: a file may be included many times, but levels that each include the
// next several times would otherwise multiply the text beyond any memory.
constexpr int kMaxIncludes = 10000;

struct SourceLine {
    QString text;
    QString file;
    int line = 0;
};

QString where(const QString &file, int line)
{
    return QDir::toNativeSeparators(file) + QLatin1Char(':') + QString::number(line);
}

// Turns the top file and its includes into one flat list of lines, each with its own file and line
// number for messages. One object serves the whole recursion: definitions, the chain of open files
// and the include count are shared, so a #define in an included file also holds for the lines
// after the #include.
class Preprocessor {
public:
    explicit Preprocessor(const QString &topFile) : topFolder_(QFileInfo(topFile).absoluteDir()) {}

    // Calls itself for each #include and appends to out in reading order. The text in from is the
    // place of the #include, which starts the errors about this file. On failure open_ is not
    // unwound: the whole read ends there.
    bool read(const QString &path, int depth, QVector<SourceLine> &out, QString *error,
              const QString &from)
    {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        // A device would be read without end and a FIFO would wait for a writer.
        if (!canonical.isEmpty() && !info.isFile()) {
            *error =
                from + QStringLiteral(": not a regular file: ") + QDir::toNativeSeparators(path);
            return false;
        }
        QFile file(path);
        if (canonical.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            *error = from + QStringLiteral(": cannot be read: ") + QDir::toNativeSeparators(path);
            return false;
        }
        // open_ holds just the chain being read now, so a file may be included twice in a row but
        // not from within itself. The canonical path sees through links and different spellings.
        // This test stands before the depth test, so a loop is reported as a loop.
        if (open_.contains(canonical)) {
            *error = from + QStringLiteral(": includes itself: ") + QDir::toNativeSeparators(path);
            return false;
        }
        // The top file has depth 0, so 16 levels of includes below it pass and the 17th is
        // refused.
        if (depth > kMaxIncludeDepth) {
            *error =
                from + QStringLiteral(": includes nest more than %1 deep").arg(kMaxIncludeDepth);
            return false;
        }
        // The top file is not counted: include 10000 passes, 10001 stops the read.
        if (depth > 0 && ++includes_ > kMaxIncludes) {
            *error = from + QStringLiteral(": more than %1 includes").arg(kMaxIncludes);
            return false;
        }
        open_.append(canonical);
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        // Kept from line to line but local to this file: a comment left open at its end does not
        // swallow the including file's lines.
        bool inComment = false;
        int number = 0;
        static const QRegularExpression include(QStringLiteral("^\\s*#include\\s+\"([^\"]*)\""));
        static const QRegularExpression define(
            QStringLiteral("^\\s*#define\\s+(\\$[A-Za-z0-9_]+)\\s+(.*?)\\s*$"));
        while (!stream.atEnd()) {
            QString text = stream.readLine();
            ++number;
            // Comments go first, so an #include or #define inside one has no effect.
            text = stripComments(text, inComment);
            const QString here = where(path, number);
            const QRegularExpressionMatch inc = include.match(text);
            if (inc.hasMatch()) {
                const QString name = inc.captured(1).replace(QLatin1Char('\\'), QLatin1Char('/'));
                if (!read(topFolder_.absoluteFilePath(name), depth + 1, out, error, here))
                    return false;
                continue;
            }
            const QRegularExpressionMatch def = define.match(text);
            if (def.hasMatch()) {
                // A later #define of the same name holds for the lines that follow; lines already
                // in out were substituted with the old value.
                defines_[def.captured(1)] = def.captured(2);
                continue;
            }
            out.append({substitute(text), path, number});
        }
        open_.removeLast();
        return true;
    }

private:
    static QString stripComments(const QString &text, bool &inComment)
    {
        QString kept;
        for (int i = 0; i < text.size(); ++i) {
            if (inComment) {
                if (text.midRef(i, 2) == QLatin1String("*/")) {
                    inComment = false;
                    ++i;
                }
                continue;
            }
            if (text.midRef(i, 2) == QLatin1String("/*")) {
                inComment = true;
                // Steps over the second character too, so that the star of the opening sign cannot
                // also serve as the start of a closing one.
                ++i;
                continue;
            }
            if (text.midRef(i, 2) == QLatin1String("//"))
                break;
            kept.append(text.at(i));
        }
        return kept;
    }

    // Longest names first, so that $KICK2 is not read as $KICK followed by 2.
    QString substitute(QString text) const
    {
        if (!text.contains(QLatin1Char('$')))
            return text;
        QStringList names = defines_.keys();
        // With $KICK as 36 and $KICK2 as 35, "key=$KICK2" has to give 35; replacing the shorter
        // name first would make it 362.
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &name : names)
            text.replace(name, defines_.value(name));
        return text;
    }

    QDir topFolder_;
    QStringList open_;
    int includes_ = 0;
    QHash<QString, QString> defines_;
};

using Opcodes = QMap<QString, QString>;

// defaultPath is the one in force at the region's header, so a default_path further down leaves
// this region alone.
struct Region {
    Opcodes opcodes;
    QString origin;
    QString defaultPath;
};

// "60", "c4", "C#4", "db3", "c-1": SFZ counts c4 as 60. -1 when it is neither.
int noteOf(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        return number >= 0 && number <= 127 ? number : -1;
    static const QRegularExpression name(QStringLiteral("^([a-gA-G])([#b]?)(-?[0-9]+)$"));
    const QRegularExpressionMatch m = name.match(text);
    if (!m.hasMatch())
        return -1;
    // c4 is 0 + (4 + 1) * 12 = 60 and db3 is 2 + 48 - 1 = 49; c-1 is 0, g9 is 127, and g#9, at
    // 128, is refused.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    int note =
        steps[m.captured(1).toLower().at(0).unicode() - 'a'] + (m.captured(3).toInt() + 1) * 12;
    if (m.captured(2) == QLatin1String("#"))
        ++note;
    else if (m.captured(2) == QLatin1String("b"))
        --note;
    return note >= 0 && note <= 127 ? note : -1;
}

// The first opcode present decides, even if its value is no note: an unreadable key gives -1
// without a look at the others. A range counts only when it covers a single note: lokey=c2
// hikey=36 gives 36, lokey=35 hikey=36 gives -1.
int regionNote(const Opcodes &opcodes)
{
    if (opcodes.contains(QStringLiteral("key")))
        return noteOf(opcodes.value(QStringLiteral("key")));
    if (opcodes.contains(QStringLiteral("pitch_keycenter")))
        return noteOf(opcodes.value(QStringLiteral("pitch_keycenter")));
    const int lo = noteOf(opcodes.value(QStringLiteral("lokey")));
    return lo >= 0 && lo == noteOf(opcodes.value(QStringLiteral("hikey"))) ? lo : -1;
}

int intOpcode(const Opcodes &opcodes, const char *name, int fallback)
{
    bool ok = false;
    const int value = opcodes.value(QLatin1String(name)).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Splits the prepared lines into headers and opcodes, builds the list of regions from them, then
// keeps one region for each note. kit is written only after the text has been read, so a failed
// include leaves it as it was.
bool readSfzDrumkit(const QString &sfzPath, Drumkit &kit, QString *error)
{
    Preprocessor preprocessor(sfzPath);
    QVector<SourceLine> lines;
    if (!preprocessor.read(sfzPath, 0, lines, error, where(sfzPath, 0)))
        return false;

    // Headers and opcode names: "<name>" or "name=" where a word begins.
    static const QRegularExpression token(
        QStringLiteral("<([A-Za-z_]+)>|(?:^|(?<=[\\s>]))([A-Za-z0-9_]+)="));
    enum class Level { None, Control, Global, Master, Group, Region };
    Level level = Level::None;
    Opcodes control, global, master, group;
    QVector<Region> regions;
    QString defaultPath;
    // Where opcodes are stored at the moment. Null before the first header and after an unknown
    // one, so the opcodes there are dropped and do not end up in the last region.
    Opcodes *current = nullptr;
    for (const SourceLine &line : lines) {
        QRegularExpressionMatchIterator it = token.globalMatch(line.text);
        // Collected first because a value ends where the next match begins: in "sample=Kick
        // Drum.wav key=36" the sample is "Kick Drum.wav", with its space.
        QVector<QRegularExpressionMatch> matches;
        while (it.hasNext())
            matches.append(it.next());
        for (int m = 0; m < matches.size(); ++m) {
            const QRegularExpressionMatch &match = matches.at(m);
            const int valueEnd =
                m + 1 < matches.size() ? matches.at(m + 1).capturedStart() : line.text.size();
            if (!match.captured(1).isEmpty()) {
                const QString header = match.captured(1).toLower();
                if (header == QLatin1String("control")) {
                    level = Level::Control;
                    control.clear();
                    current = &control;
                } else if (header == QLatin1String("global")) {
                    level = Level::Global;
                    global.clear();
                    // A new header ends the levels below it; otherwise an old group's opcodes
                    // would reach the regions of a new global or master.
                    master.clear();
                    group.clear();
                    current = &global;
                } else if (header == QLatin1String("master")) {
                    level = Level::Master;
                    master.clear();
                    group.clear();
                    current = &master;
                } else if (header == QLatin1String("group")) {
                    level = Level::Group;
                    group.clear();
                    current = &group;
                } else if (header == QLatin1String("region")) {
                    level = Level::Region;
                    Region region;
                    // Copied from the widest level to the narrowest, the later overwriting the
                    // earlier: hivel=100 in global and hivel=80 in group give 80. The region's own
                    // opcodes are then written over these through current.
                    region.opcodes = global;
                    for (auto i = master.cbegin(); i != master.cend(); ++i)
                        region.opcodes[i.key()] = i.value();
                    for (auto i = group.cbegin(); i != group.cend(); ++i)
                        region.opcodes[i.key()] = i.value();
                    region.origin = where(line.file, line.line);
                    region.defaultPath = defaultPath;
                    regions.append(region);
                    // Points into the vector, whose elements append() may move, so it has to be
                    // set anew after each append.
                    current = &regions.last().opcodes;
                } else {
                    // Headers that hold no sounds (<curve>, <effect>, <midi> ...).
                    level = Level::None;
                    current = nullptr;
                }
                continue;
            }
            const QString value =
                line.text.mid(match.capturedEnd(), valueEnd - match.capturedEnd()).trimmed();
            const QString opcode = match.captured(2);
            if (level == Level::Control && opcode == QLatin1String("default_path"))
                defaultPath = value;
            if (current)
                (*current)[opcode] = value;
        }
    }

    kit.name = QFileInfo(sfzPath).completeBaseName();
    const QDir folder = QFileInfo(sfzPath).absoluteDir();
    // For each note the region with the highest hivel; among equals the lowest seq_position,
    // then the first written.
    QMap<int, int> chosen;
    for (int r = 0; r < regions.size(); ++r) {
        const Region &region = regions.at(r);
        if (region.opcodes.value(QStringLiteral("sample")).isEmpty()) {
            kit.skipped << region.origin + QStringLiteral(": region without a sample");
            continue;
        }
        const int note = regionNote(region.opcodes);
        if (note < 0) {
            kit.skipped << region.origin + QStringLiteral(": region without a single note");
            continue;
        }
        const auto best = chosen.find(note);
        if (best == chosen.end()) {
            chosen.insert(note, r);
            continue;
        }
        const Opcodes &other = regions.at(best.value()).opcodes;
        // An absent opcode counts as full velocity or as first in the sequence. The strict
        // comparisons leave ties to the earlier region: hivel 100, 127 and 127 in turn keep the
        // second.
        const int hivel = intOpcode(region.opcodes, "hivel", 127);
        const int otherHivel = intOpcode(other, "hivel", 127);
        if (hivel > otherHivel ||
            (hivel == otherHivel &&
             intOpcode(region.opcodes, "seq_position", 1) < intOpcode(other, "seq_position", 1)))
            best.value() = r;
    }
    // QMap runs in key order, so the instruments come out by rising note and each note once;
    // assignDrumRoles therefore finds no shared notes in an SFZ kit.
    for (auto i = chosen.cbegin(); i != chosen.cend(); ++i) {
        const Region &region = regions.at(i.value());
        // Joined without a separator, since default_path may end in part of a file name:
        // "Samples\KK_" and "01.wav" give "Samples/KK_01.wav". Backslashes are turned because they
        // separate folders only on Windows.
        QString relative = region.defaultPath + region.opcodes.value(QStringLiteral("sample"));
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString sample = QDir::cleanPath(folder.absoluteFilePath(relative));
        if (!QFileInfo(sample).isFile()) {
            kit.skipped << region.origin + QStringLiteral(": note %1: sample not found: %2")
                                               .arg(i.key())
                                               .arg(QDir::toNativeSeparators(sample));
            continue;
        }
        DrumkitInstrument instrument;
        instrument.name = QFileInfo(sample).completeBaseName();
        instrument.note = i.key();
        instrument.sample = sample;
        instrument.origin = region.origin;
        kit.instruments.append(instrument);
    }
    return true;
}
