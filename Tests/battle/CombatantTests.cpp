/*
 * Checks how a fighter's raw byte layout is unpacked into named fields, and how bytes are read
 * back from a Combatant or a CombatantPlace. Most tests use a layout in which a byte's value is
 * the low byte of its own offset, so a wrong value in a field points to the offset it was read
 * from.
 */
#include "battle/session/Combatant.h"

#include <gmock/gmock.h>

#include <numeric>

namespace corvath {
namespace {

/// A fighter's layout whose every byte holds the low byte of its offset.
Bytes numberedLayout()
{
    Bytes layout(kGameCombatantSize);
    // The counter is a byte and wraps after 255, so offset 316 holds 60. Checks past 255 mask the
    // offset for that reason.
    std::iota(layout.begin(), layout.end(), u8{0});
    return layout;
}

u16 wordAt(u32 offset)
{
    // The low byte comes first: the word at 76 is 0x4D4C.
    return static_cast<u16>((offset & 0xFF) | ((offset + 1) & 0xFF) << 8);
}

TEST(Combatant, FieldsComeFromTheirLayoutOffsets)
{
    const Combatant c = unpackCombatant(numberedLayout());
    EXPECT_EQ(c.weaponStatusBits, wordAt(0));
    EXPECT_EQ(c.attackA, 4);
    EXPECT_EQ(c.equipment[2].attackValue, 28);
    EXPECT_EQ(c.alternativeBonuses[2], 34);
    EXPECT_EQ(c.alternativeAgilityBonus, 36);
    EXPECT_EQ(c.bonuses.hpBoost, 48);
    EXPECT_EQ(c.reactionFlags, wordAt(50));
    EXPECT_EQ(c.finishingBlows, wordAt(58));
    EXPECT_EQ(c.hp, wordAt(76));
    EXPECT_EQ(c.maxEp, wordAt(82));
    EXPECT_EQ(c.character, 86);
    EXPECT_EQ(c.agility, 90);
    EXPECT_EQ(c.level, 98);
    EXPECT_EQ(c.ammoItemA, 111);
    EXPECT_EQ(c.loadedItems[1], 113);
    EXPECT_EQ(c.ammoItemB, 114);
    EXPECT_EQ(c.commandFlags, wordAt(122));
    EXPECT_EQ(c.innate7, wordAt(138));
    EXPECT_EQ(c.actionUses[6], wordAt(156));
    EXPECT_EQ(c.gearNumber, 160);
    EXPECT_EQ(c.gearAmmoA, 168);
    EXPECT_EQ(c.gearAmmoB, 171);
    EXPECT_EQ(c.gearEntries[1].attackPart, 190);
    EXPECT_EQ(c.fuel, wordAt(220));
    EXPECT_EQ(c.gearPartBytes[3], 243);
    EXPECT_EQ(c.chargeFuel, 251);
    EXPECT_EQ(c.gearHp, 0x07060504u) << "bytes 260 to 263";
    EXPECT_EQ(c.gearArmour, wordAt(278));
    EXPECT_EQ(c.gearInnate2, wordAt(294));
    EXPECT_EQ(c.gearAgility, 316 & 0xFF);
    EXPECT_EQ(c.gearWear, 317 & 0xFF);
    EXPECT_EQ(c.attackLevelMax, 329 & 0xFF);
    EXPECT_EQ(c.presence.bits(), 346 & 0xFF);
    EXPECT_EQ(c.statusCountdown[13], 361 & 0xFF);
}

TEST(Combatant, OnlyKeptBytesCanBeReadBack)
{
    const Combatant c = unpackCombatant(numberedLayout());
    for (const u32 kept :
         {0u, 12u, 49u, 86u, 103u, 142u, 161u, 201u, 248u, 263u, 317u, 320u, 321u, 322u, 323u, 345u, 361u})
        EXPECT_EQ(c.layoutByte(kept), static_cast<u8>(kept)) << kept;
    // Bytes without a field give nullopt rather than 0, so they cannot be taken for a stored zero.
    // 368 is the first offset past the layout.
    for (const u32 dropped : {5u, 13u, 37u, 104u, 121u, 158u, 164u, 202u, 239u, 282u, 330u, 347u, 362u, 368u})
        EXPECT_EQ(c.layoutByte(dropped), std::nullopt) << dropped;
}

TEST(Combatant, AShortLayoutLeavesTheMissingFieldsZero)
{
    Bytes layout = numberedLayout();
    // The cut falls between the two fields checked: the hit points at 76 are still there, the gear
    // number at 160 is not.
    layout.resize(100);
    const Combatant c = unpackCombatant(layout);
    EXPECT_EQ(c.hp, wordAt(76));
    EXPECT_EQ(c.gearNumber, 0);
}

TEST(Combatant, APlaceReadsAsTheGamesSlotRecord)
{
    const CombatantPlace place{.position = 3,
                               .occupant = 1,
                               .id = 7,
                               .hidden = 0x80,
                               .inGear = 1,
                               .enemyFlag = 1,
                               .facing = 1,
                               .spare = 9,
                               .placement = 0xFEDC1234};
    // The 9 in `spare` does not come through: bytes 7 to 9 read 0. The placement follows from byte
    // 10, low byte first.
    const u8 expected[kSlotRecordGameSize] = {3, 1, 7, 0x80, 1, 1, 1, 0, 0, 0, 0x34, 0x12, 0xDC, 0xFE};
    for (u32 n = 0; n < kSlotRecordGameSize; ++n)
        EXPECT_EQ(place.gameByte(n), expected[n]) << n;
}

} // namespace
} // namespace corvath
