#ifndef KITWRIGHT_ITEMKEY_H
#define KITWRIGHT_ITEMKEY_H

// The key of a sound or MIDI item, the one reference that pads, generation, conversion, preview
// and export share. Three forms:
//   a library file's path                         "/home/u/Drum:Intro.wav"
//   a content file path + ":I" + five digits      "/home/u/pad.pcdx:I00007" (an internal item)
//   a content file path + ":U" + five digits      "/home/u/pad.pcdx:U01199" (an item stored in it)
// A key is a content key only when it ends in the mark and exactly five digits, so a library
// path that happens to hold ":I" or ":U" stays a path.

#include <QString>

struct ItemKey {
    enum class Form { File, Internal, Embedded };
    Form form = Form::File;
    QString path;   // the library file, or the content file for the two content forms
    int index = -1; // the item's index for the two content forms
};

ItemKey parseItemKey(const QString &key);
// True for the two content forms.
bool isContentKey(const QString &key);
// path + ":I" (Internal) or ":U" (Embedded) + index as five digits.
QString makeContentKey(const QString &path, ItemKey::Form form, int index);

#endif
