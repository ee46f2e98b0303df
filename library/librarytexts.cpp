/*
 * Holds the wording and limits that set the sound and MIDI libraries apart as two constant tables,
 * and hands out the one for a given kind. Code that serves both libraries can take a table and
 * read its fields instead of branching on the kind. QT_TRANSLATE_NOOP only marks a literal for
 * extraction under the "MainWindow" context, so a lookup must use that same context and the
 * identical source text.
 */
#include "librarytexts.h"

namespace {

// Values are matched to the fields of LibraryTexts by position. Most are plain C strings, so two
// swapped lines would still compile and show the wrong message. The limit 16 is also spelled out
// in the last text, and a new sound extension belongs both in the combined first filter and in its
// own.
const LibraryTexts kSoundTexts{
    LibraryKind::Sound,
    QT_TRANSLATE_NOOP("MainWindow", "Create a new group"),
    QT_TRANSLATE_NOOP("MainWindow", "Please enter name for the group"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "All sound files(*.wav *.ape *.flac *.mp3 *.wma *.aac *.aa3 *.ogg "
                      "drumkit.xml *.h2drumkit *.sfz *.pcdx);;"
                      "Sound Files(*.wav *.ape *.flac);;Sound Files(*.mp3 *.wma *.aac *.aa3 "
                      "*.ogg);;Drum kits(drumkit.xml *.h2drumkit *.sfz);;Percussion Pad Data "
                      "Files(*.pcdx);;Other Files(*.*)"),
    QT_TRANSLATE_NOOP("MainWindow", "Choose a group to add sound"),
    QT_TRANSLATE_NOOP("MainWindow", "Choose no file and the sound group will be delete!"),
    QT_TRANSLATE_NOOP("MainWindow", "Failed to open file!"),
    UserMessage::Kind::Warning,
    QT_TRANSLATE_NOOP("MainWindow", "%1 sound not found."),
    16,
    "SOUND",
    QT_TRANSLATE_NOOP("MainWindow", "Group name can't be blank!"),
    QT_TRANSLATE_NOOP("MainWindow", "Sound name can't be blank!"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "The sound name must begin and end with an alphanumeric character and can "
                      "be interspersed with an alphanumeric character, a space, and the following "
                      "symbols:"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "The maximum number of sound name's character can't exceed 16!"),
};

// Same field order as above; here the limit is 10, again repeated in the last text.
const LibraryTexts kMidiTexts{
    LibraryKind::Midi,
    QT_TRANSLATE_NOOP("MainWindow", "Create new group"),
    QT_TRANSLATE_NOOP("MainWindow", "Please enter name for new group."),
    QT_TRANSLATE_NOOP("MainWindow",
                      "Midi Files(*.mid);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)"),
    QT_TRANSLATE_NOOP("MainWindow", "Choose a group to add midi"),
    QT_TRANSLATE_NOOP("MainWindow", "Choose no file and the midi group will be deleted!"),
    QT_TRANSLATE_NOOP("MainWindow", "Can't open this file!"),
    UserMessage::Kind::Information,
    QT_TRANSLATE_NOOP("MainWindow", "%1 midi not found."),
    10,
    "MIDI",
    QT_TRANSLATE_NOOP("MainWindow", "Group name can't be blank"),
    QT_TRANSLATE_NOOP("MainWindow", "MIDI name can't be blank!"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "The MIDI name must begin and end with an alphanumeric character and can be "
                      "interspersed with an alphanumeric character, a space, and the following "
                      "symbols:"),
    QT_TRANSLATE_NOOP("MainWindow", "The maximum number of MIDI name's character can't exceed 10!"),
};

} // namespace

// The reference is to a constant with static lifetime, so callers may keep it.
const LibraryTexts &libraryTexts(LibraryKind kind)
{
    // Every kind other than Sound gets the MIDI table, so a further kind would need its own case
    // here.
    return kind == LibraryKind::Sound ? kSoundTexts : kMidiTexts;
}
