// The battle HUD's look: its sprite sheet and pictures, the party's small faces, its messages and help, the
// result screen's file and the Battle program's tables of where each panel sits.
#pragma once

#include "base/Types.h"

namespace sample {

class DiscBuilder;

using namespace corvath;

/// What the battle's data file holds for the HUD, each unpacked.
struct BattleHudSections {
    Bytes sheet;
    Bytes images;
    Bytes faces;
    Bytes messages;
    Bytes itemHelp;
};

BattleHudSections makeBattleHudSections();

/// The lists' help, the result screen's file and the Battle program's HUD tables.
void addBattleHudFiles(DiscBuilder& disc);

} // namespace sample
