#ifndef KITWRIGHT_DRUMROLES_H
#define KITWRIGHT_DRUMROLES_H

// What part of a drum set an instrument plays, and on which trigger input of a kit it goes.

#include <QString>
#include <QVector>

#include <array>

enum class DrumRole {
    Kick,
    Snare,
    SideStick,
    HiHatClosed,
    HiHatPedal,
    HiHatOpen,
    TomHigh,
    TomMid,
    TomLow,
    TomFloor,
    Crash,
    Ride,
    RideBell,
    China,
    Splash,
    Clap,
    Cowbell,
    Tambourine,
    Shaker,
    Percussion, // other hand percussion: congas, bongos, claves, blocks ...
    Other,      // nothing tells what it is
};

// The role's name as kitwright-cli prints it: "kick", "closed hi-hat", "floor tom" ...
QString drumRoleName(DrumRole role);

// The role of a General MIDI percussion note (35 to 81); Other outside that range.
DrumRole drumRoleOfNote(int note);

// The role that a name or a Hydrogen <type> reads as ("Kick 2", "Hi-hat Open", "BD", "Tom
// Floor"); Other when it names none.
DrumRole drumRoleOfText(const QString &text);

struct DrumkitInstrument;

// Gives each instrument its role: its General MIDI note unless another instrument has the same
// note, else its <type>, else its name.
void assignDrumRoles(QVector<DrumkitInstrument> &instruments);

// The 15 trigger inputs in kit order (pads 1 to 9, EXT TRIG1 to 4, FOOT SW1 and 2), each with
// the index of the instrument placed there, -1 for none.
constexpr int kDrumkitInputs = 15;
using DrumkitPlacement = std::array<int, kDrumkitInputs>;

// Places instruments on the inputs by role (the table is in the README):
//   FOOT SW1 and EXT TRIG1: the kick; FOOT SW2: the pedal hi-hat, else the closed one;
//   pads 1 to 9: snare, closed hi-hat, open hi-hat, the toms from high to low, crash, ride,
//   then the instruments not placed yet, by role, until the pads are full;
//   EXT TRIG2: side stick; EXT TRIG3: a second crash, else splash, else china;
//   EXT TRIG4: ride bell, else cowbell, tambourine, shaker or other percussion.
DrumkitPlacement placeDrumkit(const QVector<DrumkitInstrument> &instruments);

// The caption of trigger input i: "Pad 1" ... "Pad 9", "EXT TRIG1" ... "FOOT SW2".
QString drumkitInputName(int input);

#endif
