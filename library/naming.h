#ifndef KITWRIGHT_NAMING_H
#define KITWRIGHT_NAMING_H

#include <QString>

// The naming rule of kit, sound and MIDI names: ASCII letters and digits at both ends, and
// between them letters, digits, "-", "~", "_", ".", "'" and the space.
bool isValidName(const QString &text);

#endif
