// The eleven fighters of a battle: party slots 0 to 2, enemy slots 3 to 10. The game keeps a fighter in one
// 368-byte layout (`GameCombatant`: a character's record, his gear's and 40 battle bytes, which the scene file's
// enemies share); `Combatant` keeps the fields of it that the rules read, each under the name of its meaning.
#pragma once

#include "base/Flags.h"
#include "kernel/state/CharacterRecord.h"

#include <array>
#include <optional>

namespace corvath {

inline constexpr u32 kCombatantCount = 11;
inline constexpr u32 kPartySlotCount = 3;
inline constexpr u32 kFirstEnemySlot = 3;
inline constexpr size_t kGameCombatantSize = 368;

constexpr bool isPartySlot(u32 slot)
{
    return slot < kPartySlotCount;
}

/// The game's own layout of a fighter.
struct GameCombatant {
    CharacterRecord character;
    GearRecord gear;
    std::array<u8, 40> battle;

    ByteSpan bytes() const { return {reinterpret_cast<const u8*>(this), sizeof(*this)}; }
};
static_assert(sizeof(GameCombatant) == kGameCombatantSize && offsetof(GameCombatant, battle) == 328);

/// Bits of `Combatant::presence`.
enum class Presence : u8 {
    Guarding = 0x01,
    InGear = 0x80,
};

/// Status bits that every rule reads by the same meaning.
enum class StatusBit : u16 {
    Down = 0x8000,       ///< In `status0`, and in `gearStatus` for a gear.
    OutOfFight = 0x4000, ///< `status0` at or above this does not stand.
};

struct Combatant {
    /// A weapon's entry beyond the first: its third byte is an attack value.
    struct EquipmentEntry {
        u16 word;
        u8 first, second;
        u8 attackValue;
    };
    /// A gear's part entry: its first byte is an attack part.
    struct GearEntry {
        u16 word;
        u8 attackPart;
        std::array<u8, 3> rest;
    };
    /// Added once to the stats by `deriveMemberStats`.
    struct Bonuses {
        u8 attack, defence, agility, ether, etherDefence;
        u8 defenceBase; ///< Only the base-stat snapshot adds it.
        u8 hit, evade;
        u8 hpBoost, epBoost; ///< In steps of 5 %.
    };

    u16 weaponStatusBits;
    u8 weaponStatusChance, weaponStatusClass;
    u8 attackA;
    std::array<EquipmentEntry, 3> equipment; ///< Attack values B, C and D.
    std::array<u8, 4>
        alternativeBonuses; ///< Added to attack, defence, ether and ether defence under the alternative rules.
    u8 alternativeAgilityBonus;
    Bonuses bonuses;
    u16 reactionFlags; ///< 0x4000 halves attack-record costs; 0x0100 gives hit and evade a quarter more.
    u16 guardFlags;    ///< Enemies: 0x0200 acts first, 0x0800 hidden until revealed.
    u16 hitReactFlags; ///< 0x8000 turns healing into damage.
    u16 elementFlags;
    u16 finishingBlows;
    std::array<u32, 4> words60; ///< Meaning unknown; the first two go into the base-stat snapshot.
    u16 hp, maxHp;
    u16 ep, maxEp;
    u8 attackLevelGain, learnGainA;
    u8 character; ///< Party: the character's number; enemies: the kind.
    u8 stat87;
    u8 attackBase, defence, agility, etherSkill, etherDefence;
    u8 stat93;
    u8 hitValue, evadeValue, statusSkill;
    u8 stat97;
    u8 level, level99; ///< Saved as one word into the combatant's state at setup.
    u8 stat100, stat101;
    std::array<u8, 2> loadedAmmo;  ///< Of actions 0 and 1.
    u8 ammoItemA, ammoItemB;       ///< A gunner's ammunition; a count of 0 locks the attack.
    std::array<u8, 2> loadedItems; ///< The items loaded for a gunner's actions 4 and 5.
    u16 commandFlags;
    u16 status0, immune0, status2, immune2, status5, innate5, status7, innate7, status9, innate9;
    std::array<u16, 7> actionUses;
    u8 gearNumber; ///< kNoGear when he has none.
    u8 learnGainB;
    u8 gearByte2, gearByte3;
    u8 gearAmmoA, gearAmmoB;
    std::array<GearEntry, 3> gearEntries;
    u16 fuel, maxFuel;
    u8 gearPowerMul; ///< Multiplier of the gear's attack base.
    u8 gearByte225, gearByte226;
    u8 gearPowerAdd; ///< Addend of the gear's attack base.
    std::array<u16, 4> gearPartBonuses;
    u8 gearPartByte238;
    std::array<u8, 9> gearPartBytes; ///< Layout 240 to 248; the fourth scales the gear's special (its gear ratio).
    u8 gearByte250;
    u8 chargeFuel; ///< The fuel of one charge; 0 means 30.
    u32 word256;
    u32 gearHp, gearMaxHp;
    u16 gearWord268;
    std::array<u16, 2> gearWords272;
    u16 gearDefence, gearArmour;
    u8 gearByte280, gearByte281;
    u16 gearStatus, gearImmune, gearStatus2, gearInnate2, gearElementWord, gearElementGuard;
    std::array<u8, 16> gearResist; ///< 0 to 19 lessen a blow that picks one, 20 and more cancel it.
    u8 gearAgility, gearWear;
    u8 gearGuard; ///< Lessens guarded blows on the gear.
    u8 gearByte321;
    u8 etherAmp;     ///< In quarters: the gear's ethers, and one character's on foot.
    s8 gearAccuracy; ///< Half of it is the gear's evasion.
    u8 attackLevel, attackLevelMax;
    u32 word332;
    std::array<u8, 6> battleBytes336;
    u16 word342;
    u8 battleByte344, battleByte345;
    Flags<Presence> presence;
    std::array<u8, 14> statusCountdown;

    /// Layout 243, the fourth gear part byte: the tenths of the gear's maximum HP that a repair by ratio restores,
    /// and the gear ratio that scales the gear's special.
    u8 gearRepairRate() const { return gearPartBytes[3]; }

    /// Byte `offset` of the game's layout, where this record keeps it.
    std::optional<u8> layoutByte(u32 offset) const;
    /// Sets byte `offset` of the game's layout; false where this record does not keep it.
    bool setLayoutByte(u32 offset, u8 value);
};

/// The fields of a game layout; the bytes no rule reads are dropped.
Combatant unpackCombatant(const GameCombatant& fighter);
/// The same from a scene file's 368 bytes, which must all be there.
Combatant unpackCombatant(ByteSpan layout);

/// Where a fighter stands on the stage.
struct CombatantPlace {
    u8 position; ///< 0 to 7.
    u8 occupant; ///< Its number among those of its side and riding state at that position.
    u8 id;       ///< The character, or the enemy's kind; 127 none.
    u8 hidden;   ///< 0x80 or 0.
    u8 inGear;
    u8 enemyFlag;
    u8 facing;
    u8 spare;
    u32 placement; ///< A word of the stage layout: x in its low half, z in its high half.

    /// Byte `n` (0 to 27) of the game's 28-byte slot record, where this one keeps it: the first seven bytes,
    /// then x and z at 10 to 13. The rest, the place's y among them, is not kept and reads 0.
    u8 gameByte(u32 n) const;
};
inline constexpr u32 kSlotRecordGameSize = 28;

/// Who stands at each position: a count and a bit for each occupant number.
struct PlaceOccupancy {
    struct Entry {
        u8 count;
        u8 occupants;
    };
    /// Party on foot, enemies on foot, party in gears, enemies in gears: eight positions each.
    std::array<Entry, 32> entries;

    static constexpr u32 entryOf(u32 position, bool enemy, bool inGear)
    {
        return position + (enemy ? 8 : 0) + (inGear ? 16 : 0);
    }
};

/// A party member's is also his panel's figure record: the HUD shows his saved points under his hit points on foot,
/// takes the gear state for his in-gear flag and shows the saved word's two bytes on the result rows.
struct CombatantState {
    enum : u8 { OnFoot = 0, InGear = 1, CallingGear = 2 };

    u8 actionPoints; ///< The saved points, at most 28.
    u8 gearState;
    u8 attackPointsPerTurn; ///< Party only.
    u16 savedWord;          ///< A member's level in the low byte and his ether level in the high one, from setup.
};

/// A party member's stats before the bonuses are added.
struct MemberBaseStats {
    std::array<u32, 2> words60;
    u16 maxHp, maxEp;
    u8 attack, hit, defence, evade, etherSkill, etherDefence, agility;
};

/// What a standing-in character plays in place of the performance numbers of the one he stands for.
struct PerformanceRemap {
    bool present;
    std::array<u8, 256> entries;
};

} // namespace corvath
