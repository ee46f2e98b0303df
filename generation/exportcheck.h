#ifndef KITWRIGHT_EXPORTCHECK_H
#define KITWRIGHT_EXPORTCHECK_H

// The checks of everything an export will use, made before anything is converted or written,
// so that every problem is found in one run: library files that are missing, unreadable or
// empty, MIDI files that their conversion refuses, sounds that the input's sound check refuses
// (ffmpeg cannot read them, or they are too long once converted), too many kits, sounds or MIDI
// items, and a file too large for its 32-bit fields. Each problem is one line that names where
// the item is used: `Kit 2 "808 Electro", pad 3, MIDI: fill.mid: MIDI format error!`.

#include "generationinput.h"

#include <QStringList>

// The place of a kit's input in a problem line: "pad 3", "EXT TRIG1", "FOOT SW2".
QString inputPlaceName(int input);

// Every problem of the input, in kit order (preset kits first), input order, first sound,
// second sound, MIDI; then the MIDI list; then the limits. Empty when the export can go on.
// Each distinct file is checked once, sounds several at a time. While checking it shows the
// progress value 1 and asks the input's reporter whether to stop; *cancelled (when given) tells
// whether it stopped, with nothing found.
QStringList exportProblems(const GenerationInput &input, bool *cancelled = nullptr);

// Files about to join a library, checked as an export checks them: for each path, why it cannot
// be used (empty when it can). Sounds (midi false) go through checkSound several at a time;
// `poll` is called on the calling thread every few tens of milliseconds meanwhile.
QStringList unusableFileReasons(const QStringList &paths, bool midi, const SoundCheck &checkSound,
                                const QString &tempDirPath, const std::function<void()> &poll);

// The text of an export stopped by problems: the count, then one problem a line.
QString exportProblemsText(const QStringList &problems);

#endif
