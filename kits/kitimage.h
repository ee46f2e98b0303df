#ifndef KITWRIGHT_KITIMAGE_H
#define KITWRIGHT_KITIMAGE_H

#include "kitrecord.h"

struct ContentImage;

// The kit that code names within image (bit 7 clear: preset kit index; bit 7 set: 0x80 + the
// index of one of the image's user kits), with every carried field of its kit and pad entries.
// References to sounds and MIDI items that the image does not hold become 0xFFFF with empty
// names and keys; the image's own items get a ":U" key, internal items a name and no key. A
// code beyond the image's kits gives a default record.
KitRecord kitFromImage(const ContentImage &image, quint8 code);

#endif
