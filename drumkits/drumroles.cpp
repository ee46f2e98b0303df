/*
 * Works out which drum each instrument is and spreads a kit over the trigger inputs.
 * assignDrumRoles tries an instrument's note, then its type, then its name, and stores the result
 * in the instrument. placeDrumkit works from those stored roles, so it has to run after
 * assignDrumRoles. It marks the instruments it takes as it goes, so the order of its steps decides
 * who gets which input and what is left for the spare pads.
 */
#include "drumroles.h"

#include "drumkit.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

// The switch has no default, which lets a compiler warn when a new role has no name.
QString drumRoleName(DrumRole role)
{
    switch (role) {
    case DrumRole::Kick:
        return QStringLiteral("kick");
    case DrumRole::Snare:
        return QStringLiteral("snare");
    case DrumRole::SideStick:
        return QStringLiteral("side stick");
    case DrumRole::HiHatClosed:
        return QStringLiteral("closed hi-hat");
    case DrumRole::HiHatPedal:
        return QStringLiteral("pedal hi-hat");
    case DrumRole::HiHatOpen:
        return QStringLiteral("open hi-hat");
    case DrumRole::TomHigh:
        return QStringLiteral("high tom");
    case DrumRole::TomMid:
        return QStringLiteral("mid tom");
    case DrumRole::TomLow:
        return QStringLiteral("low tom");
    case DrumRole::TomFloor:
        return QStringLiteral("floor tom");
    case DrumRole::Crash:
        return QStringLiteral("crash");
    case DrumRole::Ride:
        return QStringLiteral("ride");
    case DrumRole::RideBell:
        return QStringLiteral("ride bell");
    case DrumRole::China:
        return QStringLiteral("china");
    case DrumRole::Splash:
        return QStringLiteral("splash");
    case DrumRole::Clap:
        return QStringLiteral("clap");
    case DrumRole::Cowbell:
        return QStringLiteral("cowbell");
    case DrumRole::Tambourine:
        return QStringLiteral("tambourine");
    case DrumRole::Shaker:
        return QStringLiteral("shaker");
    case DrumRole::Percussion:
        return QStringLiteral("percussion");
    case DrumRole::Other:
        break;
    }
    return QStringLiteral("other");
}

DrumRole drumRoleOfNote(int note)
{
    switch (note) {
    case 35:
    case 36:
        return DrumRole::Kick;
    case 37:
        return DrumRole::SideStick;
    case 38:
    case 40:
        return DrumRole::Snare;
    case 39:
        return DrumRole::Clap;
    case 41:
    case 43:
        return DrumRole::TomFloor;
    case 42:
        return DrumRole::HiHatClosed;
    case 44:
        return DrumRole::HiHatPedal;
    case 45:
        return DrumRole::TomLow;
    case 46:
        return DrumRole::HiHatOpen;
    case 47:
    case 48:
        return DrumRole::TomMid;
    case 49:
    case 57:
        return DrumRole::Crash;
    case 50:
        return DrumRole::TomHigh;
    case 51:
    case 59:
        return DrumRole::Ride;
    case 52:
        return DrumRole::China;
    case 53:
        return DrumRole::RideBell;
    case 54:
        return DrumRole::Tambourine;
    case 55:
        return DrumRole::Splash;
    case 56:
        return DrumRole::Cowbell;
    case 69:
    case 70:
        return DrumRole::Shaker;
    default:
        break;
    }
    // Notes from 35 to 81 without a case of their own, such as 60, are percussion; 34, 82 and the
    // -1 of an unknown note give Other.
    return note >= 35 && note <= 81 ? DrumRole::Percussion : DrumRole::Other;
}

// The first test that matches wins, so their order matters: "Ride Bell" is caught before plain
// "ride", and "Snare Rim" becomes a side stick, not a snare.
DrumRole drumRoleOfText(const QString &text)
{
    // Words in lower case, with "hi-hat", "hi_hat" and "HiHat" all read as "hihat".
    QString flat = text.toLower();
    flat.replace(QRegularExpression(QStringLiteral("hi[^a-z0-9]?hat")), QStringLiteral("hihat"));
    flat.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral(" "));
    const QStringList words = flat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The spaces at both ends let has() find the first and the last word too: "Hi-Hat_Open 2"
    // becomes " hihat open 2 ". has() suits short forms like "sd" or "o", which would also turn up
    // inside other words; hasPart() finds "kick" in "kick2" as well.
    const QString joined = QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    const auto has = [&](const char *word) {
        return joined.contains(QLatin1Char(' ') + QLatin1String(word) + QLatin1Char(' '));
    };
    const auto hasPart = [&](const char *part) { return joined.contains(QLatin1String(part)); };

    if (hasPart("cowbell") || (has("cow") && has("bell")))
        return DrumRole::Cowbell;
    if (has("ride") && (has("bell") || has("cup")))
        return DrumRole::RideBell;
    if (hasPart("hihat") || has("hh") || has("hat") || has("hats")) {
        if (has("open") || has("op") || has("o"))
            return DrumRole::HiHatOpen;
        if (has("pedal") || has("foot") || has("ped"))
            return DrumRole::HiHatPedal;
        // A hat with no further hint counts as closed.
        return DrumRole::HiHatClosed;
    }
    if (hasPart("kick") || has("bd") || has("kd") || (has("bass") && has("drum")))
        return DrumRole::Kick;
    if (hasPart("rim") || hasPart("sidestick") || has("stick") || has("sticks"))
        return DrumRole::SideStick;
    if (hasPart("snare") || has("sd") || has("sn"))
        return DrumRole::Snare;
    if (hasPart("tom")) {
        // Floor comes first so that "Floor Tom 1" is not taken for a high tom because of its 1. A
        // tom with no hint that is known here, such as "Tom 2", ends up as a mid tom.
        if (has("floor") || has("fl"))
            return DrumRole::TomFloor;
        if (has("high") || has("hi") || has("hitom") || hasPart("hightom") || has("1"))
            return DrumRole::TomHigh;
        if (has("low") || has("lo") || hasPart("lowtom"))
            return DrumRole::TomLow;
        return DrumRole::TomMid;
    }
    if (hasPart("china"))
        return DrumRole::China;
    if (hasPart("splash"))
        return DrumRole::Splash;
    if (hasPart("crash") || hasPart("cymbal"))
        return DrumRole::Crash;
    if (has("ride"))
        return DrumRole::Ride;
    if (hasPart("clap"))
        return DrumRole::Clap;
    if (hasPart("tambourine") || has("tamb") || has("tambo"))
        return DrumRole::Tambourine;
    if (hasPart("shaker") || hasPart("maraca") || hasPart("cabasa"))
        return DrumRole::Shaker;
    for (const char *part : {"conga", "bongo", "clave", "timbale", "agogo", "guiro", "whistle",
                             "triangle", "block", "cuica", "perc", "tabla", "djembe"}) {
        if (hasPart(part))
            return DrumRole::Percussion;
    }
    return DrumRole::Other;
}

void assignDrumRoles(QVector<DrumkitInstrument> &instruments)
{
    // Counted over the whole kit before any role is set: with three instruments on 36 none of them
    // is a kick by its note, while a lone 38 is a snare.
    QHash<int, int> uses;
    for (const DrumkitInstrument &instrument : instruments)
        ++uses[instrument.note];
    for (DrumkitInstrument &instrument : instruments) {
        DrumRole role = DrumRole::Other;
        // Some kits give every instrument the same note: then the note says nothing.
        if (instrument.note >= 35 && instrument.note <= 81 && uses.value(instrument.note) == 1)
            role = drumRoleOfNote(instrument.note);
        // A note that was used never yields Other, as 35 to 81 give at least Percussion. So the
        // texts are read only when the note was unknown, shared or out of range.
        if (role == DrumRole::Other && !instrument.type.isEmpty())
            role = drumRoleOfText(instrument.type);
        if (role == DrumRole::Other)
            role = drumRoleOfText(instrument.name);
        instrument.role = role;
    }
}

namespace {

// Indices into DrumkitPlacement: pads 0 to 8, EXT TRIG 9 to 12, foot switches 13 and 14. They have
// to agree with kDrumkitInputs.
constexpr int kFirstExtTrig = 9;
constexpr int kFootSw1 = 13;
constexpr int kFootSw2 = 14;
constexpr int kPads = 9;

bool isTom(DrumRole role)
{
    return role == DrumRole::TomHigh || role == DrumRole::TomMid || role == DrumRole::TomLow ||
           role == DrumRole::TomFloor;
}

// The order in which instruments not placed by their role fill the pads that are left.
int fillRank(DrumRole role)
{
    // Each role stands here once; a role missing from the list would get the rank past its end and
    // so fill last.
    static const DrumRole order[] = {
        DrumRole::Clap,       DrumRole::Snare,       DrumRole::SideStick,  DrumRole::Crash,
        DrumRole::Ride,       DrumRole::Splash,      DrumRole::China,      DrumRole::RideBell,
        DrumRole::TomHigh,    DrumRole::TomMid,      DrumRole::TomLow,     DrumRole::TomFloor,
        DrumRole::HiHatOpen,  DrumRole::HiHatClosed, DrumRole::HiHatPedal, DrumRole::Cowbell,
        DrumRole::Tambourine, DrumRole::Shaker,      DrumRole::Percussion, DrumRole::Kick,
        DrumRole::Other};
    return int(std::find(std::begin(order), std::end(order), role) - std::begin(order));
}

} // namespace

// An instrument goes on one input at most, except the kick, which gets two, and a closed hi-hat
// standing in for the pedal, which is also on a pad.
DrumkitPlacement placeDrumkit(const QVector<DrumkitInstrument> &instruments)
{
    DrumkitPlacement placement;
    placement.fill(-1);
    QVector<bool> placed(instruments.size(), false);
    // The first instrument of the first of `roles` that has one not placed yet.
    const auto take = [&](std::initializer_list<DrumRole> roles) {
        for (DrumRole role : roles) {
            for (int i = 0; i < instruments.size(); ++i) {
                if (!placed.at(i) && instruments.at(i).role == role) {
                    // This mark is what makes a second take() of the same role return the next
                    // instrument, or -1.
                    placed[i] = true;
                    return i;
                }
            }
        }
        return -1;
    };

    const int kick = take({DrumRole::Kick});
    placement[kFootSw1] = kick;
    placement[kFirstExtTrig] = kick;
    // A pedal hi-hat belongs on the foot switch only; a closed one is also wanted on a pad.
    int hatPedal = take({DrumRole::HiHatPedal});
    if (hatPedal < 0) {
        // Looked up without marking it placed, so that take() below still finds the same closed
        // hi-hat for its pad.
        for (int i = 0; i < instruments.size() && hatPedal < 0; ++i) {
            if (instruments.at(i).role == DrumRole::HiHatClosed)
                hatPedal = i;
        }
    }
    placement[kFootSw2] = hatPedal;

    QVector<int> pads;
    const int snare = take({DrumRole::Snare});
    const int closed = take({DrumRole::HiHatClosed});
    const int open = take({DrumRole::HiHatOpen});
    QVector<int> toms;
    for (int i = 0; i < instruments.size(); ++i) {
        if (!placed.at(i) && isTom(instruments.at(i).role))
            toms.append(i);
    }
    // High to low: by role, then by note, higher first; the file's order on ties.
    std::stable_sort(toms.begin(), toms.end(), [&](int a, int b) {
        const DrumkitInstrument &x = instruments.at(a);
        const DrumkitInstrument &y = instruments.at(b);
        // Relies on DrumRole listing the toms from high to floor. Notes 47 and 48 are both mid
        // toms, and 48 goes first.
        if (x.role != y.role)
            return int(x.role) < int(y.role);
        return x.note > y.note;
    });
    const int crash = take({DrumRole::Crash});
    const int ride = take({DrumRole::Ride});
    const int fixed =
        int(snare >= 0) + int(closed >= 0) + int(open >= 0) + int(crash >= 0) + int(ride >= 0);
    // At most five pads are fixed, so four or more remain for toms, and the list is never made
    // longer. With all five fixed and six toms, the last two in the sorted order are cut and, the
    // pads then being full, get no input.
    toms.resize(std::min(int(toms.size()), kPads - fixed));
    for (int tom : toms)
        placed[tom] = true;
    // Missing instruments leave no gap: with a snare and a closed hi-hat but no open one, the
    // first tom lands on pad 3.
    for (int i : {snare, closed, open})
        if (i >= 0)
            pads.append(i);
    pads += toms;
    for (int i : {crash, ride})
        if (i >= 0)
            pads.append(i);

    // The triggers choose before the spare pads are filled, so what they take does not go on a pad
    // as well.
    placement[kFirstExtTrig + 1] = take({DrumRole::SideStick});
    // The first crash was marked placed above, so a crash found here is the second one.
    placement[kFirstExtTrig + 2] = take({DrumRole::Crash, DrumRole::Splash, DrumRole::China});
    placement[kFirstExtTrig + 3] =
        take({DrumRole::RideBell, DrumRole::Cowbell, DrumRole::Tambourine, DrumRole::Shaker,
              DrumRole::Percussion});

    QVector<int> rest;
    for (int i = 0; i < instruments.size(); ++i) {
        if (!placed.at(i) && i != hatPedal)
            rest.append(i);
    }
    // Stable, so instruments of the same role keep the kit's order.
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) {
        return fillRank(instruments.at(a).role) < fillRank(instruments.at(b).role);
    });
    for (int i : rest) {
        if (pads.size() >= kPads)
            break;
        pads.append(i);
    }
    // pads holds nine entries at most; inputs that got nothing keep their -1.
    for (int p = 0; p < pads.size(); ++p)
        placement[size_t(p)] = pads.at(p);
    return placement;
}

// Expects 0 to 14: 0 is "Pad 1", 9 is "EXT TRIG1", 12 is "EXT TRIG4", 13 is "FOOT SW1".
QString drumkitInputName(int input)
{
    if (input < kPads)
        return QStringLiteral("Pad %1").arg(input + 1);
    if (input < kFootSw1)
        return QStringLiteral("EXT TRIG%1").arg(input - kFirstExtTrig + 1);
    return QStringLiteral("FOOT SW%1").arg(input - kFootSw1 + 1);
}
