// Adding up a gear record's totals from its three fitted parts, and what they give its pilot.
#include "gears/pilots/GearPartTables.h"

#include "kernel/state/GameState.h"

namespace corvath {
namespace {

/// The gear-attack bits that the pilot keeps through a recount, in the gear shop and elsewhere.
constexpr u16 kPilotBitsKeptByShop = 0xDB7F;
constexpr u16 kPilotBitsKept = 0xFB6F;
/// Set in the pilot's flag word while his gear has a part of type 5.
constexpr u16 kTypeFiveFlag = 0x8000;
/// Of the type-three flags, the bits that the main item gives and a recount leaves.
constexpr u16 kItemStatusBits = 0xF000;

template <typename Total>
void addTo(Total& total, s32 amount)
{
    total = static_cast<Total>(total + amount);
}

/// Types 6 to 8 give the pilot a bit once he has both of the type's others.
void givePilotBit(u16& pilotFlags, u16 mask, u16 bit)
{
    if ((pilotFlags & mask) == mask)
        pilotFlags |= bit;
}

void applyPartType(GearRecord& gear, u16& pilotFlags, const FourthTablePart& part)
{
    const u16 flags = part.flags;
    const u8 count = static_cast<u8>(flags);
    switch (part.type) {
    case 1: gear.status[0].fromParts |= flags; break;
    case 2: gear.status[1].fromParts |= flags; break;
    case 3: gear.status[2].fromParts |= flags; break;
    case 4:
        gear.typeFourFlags |= flags;
        for (u32 bit = 16; bit-- > 0;) {
            if (flags >> bit & 1)
                addTo(gear.flagCounts[15 - bit], part.flagAmount);
        }
        break;
    case 5: addTo(gear.firstCount, count); break;
    case 6: givePilotBit(pilotFlags, 0x1800, 0x0400); break;
    case 7: givePilotBit(pilotFlags, 0x0300, 0x0080); break;
    case 8: givePilotBit(pilotFlags, 0x0060, 0x0010); break;
    case 9:
        gear.typeNineFlags |= flags;
        addTo(gear.secondCount, count);
        break;
    case 10: addTo(gear.secondCount, count); break;
    case 11: addTo(gear.thirdCount, count); break;
    default: break;
    }
}

void addPartTotals(GearRecord& gear, const FourthTablePart& part, bool withByte27)
{
    addTo(gear.totalOfWord6, part.word6);
    addTo(gear.totalOfByte13, part.byte13);
    addTo(gear.totalOfByte14, part.byte14);
    for (size_t index = 0; index < part.bytes16To19.size(); ++index)
        addTo(gear.totalsOfBytes16To19[index], part.bytes16To19[index]);
    addTo(gear.totalOfByte20, part.byte20);
    addTo(gear.totalOfByte24, part.byte24);
    if (withByte27)
        addTo(gear.totalOfByte27, part.byte27);
}

void clearTotals(GearRecord& gear)
{
    gear.totalOfByte13 = gear.totalOfByte14 = gear.totalOfWord6 = 0;
    gear.typeNineFlags = gear.typeFourFlags = 0;
    gear.status[0].fromParts = gear.status[1].fromParts = 0;
    gear.totalOfByte24 = gear.totalOfByte20 = gear.clearedByte78 = gear.firstCount = 0;
    gear.totalsOfBytes16To19 = {};
    gear.totalOfByte27 = gear.clearedByte85 = gear.secondCount = gear.thirdCount = 0;
    gear.status[2].fromParts &= kItemStatusBits;
    gear.flagCounts = {};
}

} // namespace

bool recomputeGearStats(GameState& game, u32 gear, const GearPartTables& tables, u32 pilot, u8 shopFlag)
{
    std::optional<CharacterSideRecord> side = game.addressedSideRecord(pilot);
    if (gear >= kGearCount || !side)
        return false;
    GearRecord& record = game.gear(gear);
    std::array<FourthTablePart, 3> parts;
    for (size_t index = 0; index < parts.size(); ++index) {
        const std::optional<FourthTablePart> part = tables.fourthTableEntry(record.fourthParts[index]);
        if (!part)
            return false;
        parts[index] = *part;
    }

    clearTotals(record);
    u16& pilotFlags = side->learned(Learned::GearAttacks);
    pilotFlags &= shopFlag != 0 ? kPilotBitsKeptByShop : kPilotBitsKept;
    for (const FourthTablePart& part : parts) {
        addPartTotals(record, part, shopFlag == 0);
        applyPartType(record, pilotFlags, part);
    }

    const s32 excess = record.totalOfWord6 / 120 - record.tolerance;
    record.penalty = static_cast<u8>(excess < -1 ? 0 : excess / 2);

    if (record.firstCount != 0)
        side->flagWord |= kTypeFiveFlag;
    else if (game.gearOfCharacter(pilot) == gear)
        side->flagWord &= ~kTypeFiveFlag;
    game.setAddressedSideRecord(pilot, *side);
    return true;
}

bool recomputeGearForPilot(GameState& game, u32 gear, const GearPartTables& tables)
{
    return gear < GearPartTables::kPilotCount && recomputeGearStats(game, gear, tables, tables.pilots[gear], 0);
}

} // namespace corvath
