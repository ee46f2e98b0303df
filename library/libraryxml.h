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
// saying so; reading honours the declaration of the file, so files in other encodings load too.

#include "librarylist.h"

#include <QString>

// The file names of the two libraries.
extern const char kSoundListFileName[]; // "soundlist.xml"
extern const char kMidiListFileName[];  // "midilist.xml"

// The path of a library file in the per-user data folder of the program.
QString libraryFilePath(const QString &fileName);

// Appends the groups of the file to `list`. False when the file cannot be opened, does not
// parse, or its root element is not "groups"; the list then gets nothing.
bool readLibraryXml(const QString &path, LibraryList &list);

// Replaces the file with the list, atomically: on failure the previous file stays whole. The
// folder of the file is created when needed. False when the file could not be written.
bool writeLibraryXml(const QString &path, const LibraryList &list);

// The text after the last native directory separator, cut before its last ".".
QString baseNameOf(const QString &path);

#endif
