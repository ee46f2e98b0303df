#ifndef KITWRIGHT_LIBRARYTEXTS_H
#define KITWRIGHT_LIBRARYTEXTS_H

#include "librarylist.h"
#include "reporter.h"

// Everything in which the sound and MIDI libraries differ, one table per kind. Texts are the
// untranslated source texts; mainWindowTr() translates them.
struct LibraryTexts {
    LibraryKind kind;
    const char *newGroupTitle;
    const char *newGroupLabel;
    const char *fileFilter; // the patterns stay the same in every language
    const char *noCurrentRow;
    const char *emptyGroupNoFile;
    const char *cannotOpen;
    UserMessage::Kind deleteConfirmKind;
    const char *notFound; // "%1" is the search text
    int maxNameLength;
    const char *fallbackPrefix;
    const char *blankGroupName;
    const char *blankItemName;
    const char *patternMessage;
    const char *tooLong;
};

const LibraryTexts &libraryTexts(LibraryKind kind);

#endif
