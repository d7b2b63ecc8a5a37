// The figures that the Menu and the battle work out from a character's record.
#pragma once

#include "base/Types.h"

namespace corvath {

class GameState;
enum class RewardRate : u8;

struct CharacterAttributes {
    u16 attack, hit, defence, evade, ether, etherDefence, agility;

    bool operator==(const CharacterAttributes&) const = default;
};

/// Agility is capped at 16; `agilityUncapped` shows up to 20, and `modRules` stays at 20 above
/// that, where the game as released falls back to 16.
CharacterAttributes computeCharacterAttributes(const GameState& game, u32 character, bool agilityUncapped,
                                               bool modRules);

/// A top bit for each entry of the character's list in the growth table.
u16 listLengthMask(u32 character, ByteSpan growthTable);

/// How far the character is towards learning a command, from 0 to 100.
u16 commandProgressPercent(const GameState& game, u32 character, u32 command, ByteSpan growthTable);

s32 scaleStatProduct(s32 a, s32 b, u16 status, u16 flags);
u8 adjustStatByStatus(u8 value, u16 status, u16 flags);

/// Experience or money won, under the player's rate.
u32 applyRewardRate(u32 amount, RewardRate rate);

} // namespace corvath
