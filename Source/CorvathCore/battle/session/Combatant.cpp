/*
 * Turns the 368-byte fighter layout into the named fields of a Combatant and gives byte access to
 * those fields by their layout offsets. One table of offsets, forEachLayoutField, serves all of
 * this: unpackCombatant copies through it, and layoutByte and setLayoutByte search it for the
 * field that covers an offset. A field added to the table is therefore unpacked, read and written
 * alike, while a byte outside the table reads as absent and refuses a write.
 * CombatantPlace::gameByte answers the same kind of question for the slot record, with a mapping
 * of its own.
 */
#include "battle/session/Combatant.h"

#include "base/ByteReader.h"

#include <cstring>
#include <type_traits>

namespace corvath {

namespace {

/// Every kept field of a Combatant with the layout offset it comes from, so that unpacking and the byte reads
/// are one description. `visit(offset, field)` sees integers and arrays of them.
template <typename Record, typename Visit>
void forEachLayoutField(Record& c, Visit&& visit)
{
    // Each offset is the first byte of its field, and the field's size sets how many bytes it
    // covers. The ranges must not overlap, or setLayoutByte would change two fields at once.
    visit(0, c.weaponStatusBits);
    visit(2, c.weaponStatusChance);
    visit(3, c.weaponStatusClass);
    visit(4, c.attackA);
    for (u32 i = 0; i < 3; ++i) {
        auto& entry = c.equipment[i];
        visit(8 + 8 * i, entry.word);
        visit(10 + 8 * i, entry.first);
        visit(11 + 8 * i, entry.second);
        visit(12 + 8 * i, entry.attackValue);
    }
    visit(32, c.alternativeBonuses);
    visit(36, c.alternativeAgilityBonus);
    visit(40, c.bonuses);
    visit(50, c.reactionFlags);
    visit(52, c.guardFlags);
    visit(54, c.hitReactFlags);
    visit(56, c.elementFlags);
    visit(58, c.finishingBlows);
    visit(60, c.words60);
    visit(76, c.hp);
    visit(78, c.maxHp);
    visit(80, c.ep);
    visit(82, c.maxEp);
    visit(84, c.attackLevelGain);
    visit(85, c.learnGainA);
    visit(86, c.character);
    visit(87, c.stat87);
    visit(88, c.attackBase);
    visit(89, c.defence);
    visit(90, c.agility);
    visit(91, c.etherSkill);
    visit(92, c.etherDefence);
    visit(93, c.stat93);
    visit(94, c.hitValue);
    visit(95, c.evadeValue);
    visit(96, c.statusSkill);
    visit(97, c.stat97);
    visit(98, c.level);
    visit(99, c.level99);
    visit(100, c.stat100);
    visit(101, c.stat101);
    visit(102, c.loadedAmmo);
    visit(111, c.ammoItemA);
    visit(114, c.ammoItemB);
    // Two bytes, 112 and 113, which lie between the two ammunition items at 111 and 114. The order
    // of the visits does not matter, only the offsets do.
    visit(112, c.loadedItems);
    visit(122, c.commandFlags);
    visit(124, c.status0);
    visit(126, c.immune0);
    visit(128, c.status2);
    visit(130, c.immune2);
    visit(132, c.status5);
    visit(134, c.innate5);
    visit(136, c.status7);
    visit(138, c.innate7);
    visit(140, c.status9);
    visit(142, c.innate9);
    visit(144, c.actionUses);
    visit(160, c.gearNumber);
    visit(161, c.learnGainB);
    visit(166, c.gearByte2);
    visit(167, c.gearByte3);
    visit(168, c.gearAmmoA);
    visit(171, c.gearAmmoB);
    for (u32 i = 0; i < 3; ++i) {
        auto& entry = c.gearEntries[i];
        visit(180 + 8 * i, entry.word);
        visit(182 + 8 * i, entry.attackPart);
        visit(183 + 8 * i, entry.rest);
    }
    visit(220, c.fuel);
    visit(222, c.maxFuel);
    visit(224, c.gearPowerMul);
    visit(225, c.gearByte225);
    visit(226, c.gearByte226);
    visit(227, c.gearPowerAdd);
    visit(228, c.gearPartBonuses);
    visit(238, c.gearPartByte238);
    visit(240, c.gearPartBytes);
    visit(250, c.gearByte250);
    visit(251, c.chargeFuel);
    visit(256, c.word256);
    visit(260, c.gearHp);
    visit(264, c.gearMaxHp);
    visit(268, c.gearWord268);
    visit(272, c.gearWords272);
    visit(276, c.gearDefence);
    visit(278, c.gearArmour);
    visit(280, c.gearByte280);
    visit(281, c.gearByte281);
    visit(288, c.gearStatus);
    visit(290, c.gearImmune);
    visit(292, c.gearStatus2);
    visit(294, c.gearInnate2);
    visit(296, c.gearElementWord);
    visit(298, c.gearElementGuard);
    visit(300, c.gearResist);
    visit(316, c.gearAgility);
    visit(317, c.gearWear);
    visit(320, c.gearGuard);
    visit(321, c.gearByte321);
    visit(322, c.etherAmp);
    visit(323, c.gearAccuracy);
    visit(328, c.attackLevel);
    visit(329, c.attackLevelMax);
    visit(332, c.word332);
    visit(336, c.battleBytes336);
    visit(342, c.word342);
    visit(344, c.battleByte344);
    visit(345, c.battleByte345);
    visit(346, c.presence);
    visit(348, c.statusCountdown);
}

// The bonuses are visited as one block of ten bytes from offset 40, so padding inside the struct
// would shift the later ones away from their layout bytes.
static_assert(std::has_unique_object_representations_v<Combatant::Bonuses>);

} // namespace

Combatant unpackCombatant(ByteSpan layout)
{
    // Zeroed first, since a field that the span does not wholly hold is skipped below and keeps
    // this value.
    Combatant combatant{};
    forEachLayoutField(combatant, [&](u32 offset, auto& field) {
        if (spanHolds(layout, offset, sizeof(field)))
            std::memcpy(static_cast<void*>(&field), layout.data() + offset, sizeof(field));
    });
    return combatant;
}

Combatant unpackCombatant(const GameCombatant& fighter)
{
    return unpackCombatant(fighter.bytes());
}

std::optional<u8> Combatant::layoutByte(u32 offset) const
{
    std::optional<u8> byte;
    forEachLayoutField(*this, [&](u32 start, const auto& field) {
        // The first test keeps the unsigned subtraction from wrapping. Offset 77, for example,
        // falls in hp, which starts at 76 and is two bytes long, and gives its second byte.
        if (offset >= start && offset - start < sizeof(field))
            byte = reinterpret_cast<const u8*>(&field)[offset - start];
    });
    return byte;
}

bool Combatant::setLayoutByte(u32 offset, u8 value)
{
    bool kept = false;
    forEachLayoutField(*this, [&](u32 start, auto& field) {
        if (offset >= start && offset - start < sizeof(field)) {
            // Only this one byte of a wider field changes; its neighbours keep their values.
            reinterpret_cast<u8*>(&field)[offset - start] = value;
            kept = true;
        }
    });
    return kept;
}

u8 CombatantPlace::gameByte(u32 n) const
{
    const std::array<u8, 7> leading{position, occupant, id, hidden, inGear, enemyFlag, facing};
    if (n < leading.size())
        return leading[n];
    // The placement word is given out lowest byte first: with 0x01F40064, byte 10 is 0x64, byte 12
    // is 0xF4 and byte 13 is 0x01.
    if (n >= 10 && n < 14)
        return static_cast<u8>(placement >> (8 * (n - 10)));
    // Bytes 7 to 9 also end here, so the spare member is not reported, and neither is an n past
    // the record.
    return 0;
}

} // namespace corvath
