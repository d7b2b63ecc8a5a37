// The settings a battle plays by, copied from the launch when it is created and kept for the whole battle.
#pragma once

#include "base/Types.h"

namespace corvath {

struct BattleOptions {
    // The two event fixes.
    bool waitedStartNamesActor;
    bool unscriptedDefeatIsLost;
    // The sixteen rule fixes, in the settings' order.
    bool infinityByDamageAlone;
    bool itemBuffsByItsUser;
    bool epGrowsAtLastLevel;
    bool etherBuffsSetDirectly;
    bool everyBuffExpires;
    bool defUpOnFoot;
    bool defDownOnFoot;
    bool failedStatusKeepsCount;
    bool immunityItemsWork;
    bool gearElementsExpire;
    bool gearStopEnds;
    bool revealKeepsGroup;
    bool gearPowerLoss;
    bool wholeAmounts;
    bool counterKeepsGroupAttack;
    bool orrimSecondFormHp;
    // The two further fixes.
    bool etherAmmunitionElement;
    bool orrimKeepsCamera;
    /// The content mod's rules flag: the alternative rules of the attacks and statuses.
    bool alternativeRules;
    u8 experience, gold, encounters, explorationFastForward;
    u8 autoAdvance;
};

} // namespace corvath
