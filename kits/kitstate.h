#ifndef KITWRIGHT_KITSTATE_H
#define KITWRIGHT_KITSTATE_H

// The kits and the content files they draw on, as the window and kitwright-cli build hold them:
// the preset and user kits, the shown kit, the user kit limit, the base content file and the
// imported content files. A value: copies are cheap (the lists are shared until one side
// changes) and compare equal until then.

#include "contentimage.h"
#include "kitcode.h"
#include "kitrecord.h"

#include <QString>
#include <QVector>

// The user kit limit before any preset kits are loaded.
constexpr int kDefaultMaxUserKits = 20;

// The largest number of user kits with presetCount preset kits loaded: 50 - presetCount for 1
// to 49 preset kits (a content file holds at most 50 kits), 20 otherwise.
int maxUserKitsFor(int presetCount);

struct KitState {
    QVector<KitRecord> presetKits;
    QVector<KitRecord> userKits;
    quint8 selectedKit = 0; // as kitcode.h codes it
    quint8 maxUserKits = kDefaultMaxUserKits;
    QString baseContentPath; // the content file whose preset kits are loaded, or empty
    // In import order; a path may occur twice. findImportedContent (contentimage.h) finds one.
    QVector<ImportedContent> importedContents;
};

// Appends a content file just read to the imported ones. Entries of the same path imported
// before take its image too: the file holds now what this read found, and the first entry of a
// path is the one that pads, the preview and export take their bytes from.
void addImportedContent(KitState &state, ImportedContent content);

bool operator==(const KitState &a, const KitState &b);
inline bool operator!=(const KitState &a, const KitState &b)
{
    return !(a == b);
}

// The kits of a content image in file order: its preset kits and its user kits, each read with
// kitFromImage; at most 50 in all.
struct ImageKits {
    QVector<KitRecord> presets;
    QVector<KitRecord> users;
};
ImageKits kitsOfImage(const ContentImage &image);

// After the preset kits of the content file at path were loaded: it becomes the base content
// file, and the user kit limit follows the number of preset kits.
void presetKitsLoaded(KitState &state, const QString &path);

#endif
