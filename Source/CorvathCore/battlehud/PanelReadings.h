// What the party panels read of the battle's kernel, each value under the name of its meaning: the marker's state,
// the wait gauge, the figures under the hit points and the tests that choose a bar's palette.
#pragma once

#include "battle/session/BattleKernel.h"

namespace corvath {

/// The character who never counts as in a gear.
inline constexpr u8 kNeverInGearCharacter = 7;

/// Where a member's marker is; the rules set `Start` and `AtRest`, the HUD the two others.
enum class MarkerState : u8 {
    AtRest = 0,
    /// At the lower left: the command input waits for it.
    AtCorner = 1,
    Flying = 2,
    Start = 3,
};

inline u8& markerByte(BattleKernel& kernel, u8 slot)
{
    return kernel.input.hudReadiness[slot];
}

inline MarkerState markerState(const BattleKernel& kernel, u8 slot)
{
    return static_cast<MarkerState>(kernel.input.hudReadiness[slot]);
}

/// The panel's in-gear flag: the member's gear state, which is also 2 while his gear is being called.
inline bool inGearFlag(const BattleKernel& kernel, u8 slot)
{
    return kernel.states[slot].gearState != CombatantState::OnFoot;
}

/// The figure under the hit points while the member fights on foot: his saved points.
inline u8 footFigure(const BattleKernel& kernel, u8 slot)
{
    return kernel.states[slot].actionPoints;
}

/// The member sits in a gear, and is not the one who never counts as in it.
inline bool ridesGear(const BattleKernel& kernel, u8 slot)
{
    return inGearFlag(kernel, slot) && kernel.party.characters[slot] != kNeverInGearCharacter;
}

/// The figure under a gear's hit points and its maximum.
struct LowerFigure {
    u32 value = 0;
    u32 maximum = 0;

    /// A maximum of 0 shows an empty bar.
    s32 percent() const { return maximum == 0 ? 0 : static_cast<s32>(value * 100 / maximum); }
};

inline LowerFigure lowerFigureOf(const Combatant& member)
{
    return {member.fuel, member.maxFuel};
}

/// How far the member's wait has run down, 0 to 100; a full wait of 0 shows an empty bar.
inline s32 waitFraction(const BattleKernel& kernel, u8 slot)
{
    const s32 wait = static_cast<s16>(kernel.clock.counters[slot]);
    const s32 full = static_cast<s16>(kernel.clock.armedCounters[slot]);
    return full == 0 ? 0 : 100 - wait * 100 / full;
}

/// The corner gauge: the gear's lower figure, or what the wait leaves of 100.
inline s32 markerFraction(const BattleKernel& kernel, u8 slot)
{
    if (ridesGear(kernel, slot))
        return lowerFigureOf(kernel.combatants[slot]).percent();
    return 100 - static_cast<s16>(kernel.clock.counters[slot]);
}

/// The member is down on foot or in his gear, or, under the alternative rules, his gear's second word says so.
inline bool statusTestHolds(const BattleKernel& kernel, const Combatant& member)
{
    constexpr u16 kTested = 0x8000;
    if (((member.status0 | member.status2) & kTested) != 0)
        return true;
    return kernel.options.alternativeRules && member.presence.has(Presence::InGear) &&
           (member.gearStatus2 & kTested) != 0;
}

/// The bit that gives the gauge its second palette.
inline bool usesSecondPalette(const Combatant& member)
{
    constexpr u16 kSecondPaletteBit = 0x1000;
    return (member.status0 & kSecondPaletteBit) != 0;
}

} // namespace corvath
