#ifndef KITWRIGHT_LIBRARYXML_H
#define KITWRIGHT_LIBRARYXML_H

// The XML files of the user libraries, "soundlist.xml" and "midilist.xml":
//
//   <groups>
//       <group name="Drums">
//           <sound>
//               <name>kick</name>
//               <file>/samples/kick.wav</file>
//           </sound>
//       </group>
//   </groups>
//
// The MIDI file uses the same element names. Files are written in UTF-8 with a declaration
// saying so. Reading honours the declaration of the file (UTF-8 when there is none) and is
// strict: a file that is not valid in that encoding, or not well-formed XML, is not read at all,
// so that nothing is altered without the user being told.

#include "librarylist.h"

#include <QDate>
#include <QString>

class QByteArray;

// The file names of the two libraries.
extern const char kSoundListFileName[]; // "soundlist.xml"
extern const char kMidiListFileName[];  // "midilist.xml"

// The per-user data folder of the program, where the library files live.
QString libraryFolder();
// The path of a library file in that folder.
QString libraryFilePath(const QString &fileName);

// What was wrong with a list file that could not be read.
struct LibraryReadError {
    QString reason;  // translated
    qint64 line = 0; // where the fault is, from 1; 0 when it has no place in the text
    qint64 column = 0;

    // The reason, with its line and column when there are any.
    QString describe() const;
};

// Appends the groups of the file to `list`. False when the file cannot be opened, is not valid
// in its encoding, does not parse, declares or refers to an entity whose text is not in the
// file, or its root element is not "groups"; the list then gets nothing and `error` says why.
bool readLibraryXml(const QString &path, LibraryList &list, LibraryReadError *error = nullptr);
// The same for the bytes of a file.
bool readLibraryXmlBytes(const QByteArray &bytes, LibraryList &list,
                         LibraryReadError *error = nullptr);

// Replaces the file with the list, atomically: on failure the previous file stays whole. The
// folder of the file is created when needed. Characters that XML 1.0 cannot hold are left out of
// names; a file path that holds one is never changed: the list is then not written. The written
// bytes are read back before the file is replaced. False, with a translated reason in `error`,
// when the file could not be written.
bool writeLibraryXml(const QString &path, const LibraryList &list, QString *error = nullptr);

// The bytes writeLibraryXml writes for the list (after xmlSafeText on every name).
QByteArray libraryXmlBytes(const LibraryList &list);

// The first character of the text that XML 1.0 cannot hold (a control character other than tab,
// line feed and carriage return, an unpaired surrogate, U+FFFE or U+FFFF); -1 when there is
// none.
int firstCharXmlCannotHold(const QString &text);

// How messages name a character: "U+" and its four hexadecimal digits ("U+0001").
QString characterName(QChar c);

// The text without the characters that XML 1.0 cannot hold.
QString xmlSafeText(const QString &text);

// Moves an unreadable list file aside, beside itself: "<name>.unreadable-<date>", then
// "-2", "-3" ... so that an earlier one is never replaced. Returns the new path, or an empty
// string with the reason in `error`.
QString moveUnreadableAside(const QString &path, const QDate &date, QString *error);

// The text after the last native directory separator, cut before its last ".".
QString baseNameOf(const QString &path);

#endif
