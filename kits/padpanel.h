#ifndef KITWRIGHT_PADPANEL_H
#define KITWRIGHT_PADPANEL_H

#include "kitrecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The rules of the pad panel: what a drop or "Clear All" changes in a kit, and what each
// trigger input shows. Inputs 0 to 8 are pads 1 to 9 (two sounds and a MIDI file each);
// inputs 9 to 14 are the external triggers and foot switches (one sound, no MIDI file).

constexpr int kPadAreaInputs = 9;

constexpr bool isPadAreaInput(int input)
{
    return input >= 0 && input < kPadAreaInputs;
}

// The three items a pad can hold.
enum class PadSlot { FirstSound, SecondSound, Midi };

// Whether input takes an item in slot: every input a first sound; pads 1 to 9 also a second
// sound and a MIDI item.
bool inputTakes(int input, PadSlot slot);

enum class PadAssignment { Assigned, NotOnThisInput, NeedsFirstSound };

// Puts the item (name, key) into slot of input. Refused when the input does not take the slot,
// and for a second sound when the pad holds no first sound. On pads 1 to 9 pad bytes A and B
// then follow how many sounds the pad holds (127 and 0 for one, 100 and 2 for two); the other
// inputs keep theirs. The drop and kitwright-cli build both assign through it.
PadAssignment assignToInput(KitRecord &kit, int input, PadSlot slot, const QString &name,
                            const QString &key);

// Removes the item in slot of the pad at input; when the first sound goes, a second sound moves
// up into its place with its sound byte. On pads 1 to 9 pad bytes A and B then follow how many
// sounds the pad holds. Returns whether the pad held such an item.
bool removeFromInput(PadRecord &pad, int input, PadSlot slot);

// Exchanges the two sounds of a pad that holds both, each with its sound byte; false otherwise.
bool swapSounds(PadRecord &pad);

// The page of the list shown beside the panel; the panel shows and takes that kind of item.
enum class ListPage { Sound = 0, Midi = 1 };

// A dragged item: the payload bytes are the UTF-8 of name + "*" + key, the key as it is and the
// name written so that none of its characters can end it early: a "*" of the name gets a
// backslash before it, and a run of backslashes that stands before a "*" (or at the end of the
// name) is doubled. Other backslashes stand as they are, so a name without "*" that does not
// end in a backslash is written unchanged.
struct DragPayload {
    QString name;
    QString key;
};

QByteArray dragPayload(const QString &name, const QString &key);

// Splits the payload at the first "*" that ends the name, reads the name back, and trims both
// parts; the key gets native separators.
DragPayload parseDragPayload(const QByteArray &bytes);

struct DropResult {
    bool consumed = false;      // false: the drop passes on unhandled
    QVector<int> changedInputs; // inputs to redraw, in the order they changed
    // What the status line says about the drop.
    enum Note { NoNote, MidiOnPadsOnly, MidiMoved } note = NoNote;
    int midiMovedFrom = -1; // the input the MIDI file left, for MidiMoved
};

// Applies a drop of payload on input of kit with page shown. Pads 1 to 9 take two sounds in
// turn (a third replaces both) and one MIDI file, which moves from any other pad; their pad
// bytes A and B then follow how many sounds the pad holds. Inputs 10 to 15 take one sound and
// refuse MIDI files.
DropResult dropOnInput(KitRecord &kit, int input, const QByteArray &payload, ListPage page);

// Whether a pad holds its first sound, its second sound or a MIDI item. A key names what a
// drop assigned; a reference without a key is what a kit read from a content file holds, and
// it is written back as it is. The stored name may be empty either way.
bool holdsFirstSound(const PadRecord &pad);
bool holdsSecondSound(const PadRecord &pad);
bool holdsMidi(const PadRecord &pad);

// The name shown for an item a pad holds: its name, or when that is empty a stand-in that
// names the item as its key does: "U" or "I" and the five-digit index for an item of a content
// file ("U00003", "I00012"), the file name for a library file.
QString shownItemName(const QString &name, const QString &key, quint16 ref);

// The entries of the menu of one input, in order, each enabled only when the input holds what it
// names; inputs 10 to 15 offer the first-sound entries only.
enum class PadAction { PlaySound1, PlaySound2, RemoveSound1, RemoveSound2, SwapSounds, RemoveMidi };
struct PadMenuEntry {
    PadAction action;
    bool enabled;
};
QVector<PadMenuEntry> padMenuEntries(const PadRecord &pad, int input);

// Applies a remove or swap entry to the pad at input; false when it changed nothing.
bool applyPadAction(PadRecord &pad, int input, PadAction action);

// The key by which the preview plays a sound a pad holds: its key, or for a reference without a
// key (an item of the base content file) the content key into baseContentPath; empty when none.
QString playableKey(const QString &key, quint16 ref, const QString &baseContentPath);

// "Clear All": removes the assignments of the kind that page shows from every input.
void clearAssignments(KitRecord &kit, ListPage page);

// The picture of a cell, as its group box's style sheet.
enum class PadPicture {
    Empty,       // pad 1 to 9 with nothing to show
    Single,      // pad 1 to 9 with one item
    Split,       // pad 1 to 9 with two sounds
    SmallEmpty,  // input 10 to 15 with nothing to show
    SmallFilled, // input 10 to 15 with an item
};

QString padPictureStyleSheet(PadPicture picture);

// The song icon put before an item's name, chosen from the point size of the cell's middle
// label; empty for small fonts.
QString songIconText(int pointSize);

// What one cell shows: its picture and the texts of its top, middle and bottom labels (inputs
// 10 to 15 have only the middle one).
struct PadView {
    PadPicture picture = PadPicture::Empty;
    QString top;
    QString middle;
    QString bottom;
};

inline bool operator==(const PadView &a, const PadView &b)
{
    return a.picture == b.picture && a.top == b.top && a.middle == b.middle && a.bottom == b.bottom;
}

PadView padView(const PadRecord &pad, int input, ListPage page, const QString &songIcon);

// The middle text of a cell that shows nothing on its page, translated.
QString emptyPadText();

// A cell of the empty panel (no kit shown).
PadView emptyPadView(int input);

#endif
