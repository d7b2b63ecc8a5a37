// Adding up a gear record's totals from its three fitted parts, and what they give its pilot.
#include "gears/pilots/GearPartTables.h"

#include "gears/pilots/GearRecordBytes.h"

namespace corvath {

using namespace gearrecord;

namespace {

/// What the part types give beyond their totals; the counts run over the three parts.
struct PartCounts {
    u8 first = 0, second = 0, third = 0;
};

/// Types 6 to 8 give the pilot a bit once he has both of the type's others.
void givePilotBit(BlockBytes& block, size_t pilotFlags, u16 mask, u16 bit)
{
    if ((block.get<u16>(pilotFlags) & mask) == mask)
        block.setBits<u16>(pilotFlags, bit);
}

void applyPartType(BlockBytes& block, size_t record, size_t pilotFlags, ByteSpan part, PartCounts& counts)
{
    using namespace gearbyte;
    const u16 flags = fieldOf<u16>(part, 22);
    const u8 count = static_cast<u8>(flags);
    switch (part[21]) {
    case 1: block.setBits<u16>(record + kTypeOneFlags, flags); break;
    case 2: block.setBits<u16>(record + kTypeTwoFlags, flags); break;
    case 3: block.setBits<u16>(record + kTypeThreeFlags, flags); break;
    case 4:
        block.setBits<u16>(record + kTypeFourFlags, flags);
        for (u32 bit = 16; bit-- > 0;) {
            if (flags >> bit & 1)
                block.add<u8>(record + kFlagCounts + (15 - bit), part[26]);
        }
        break;
    case 5: block.put<u8>(record + kFirstCount, counts.first += count); break;
    case 6: givePilotBit(block, pilotFlags, 0x1800, 0x0400); break;
    case 7: givePilotBit(block, pilotFlags, 0x0300, 0x0080); break;
    case 8: givePilotBit(block, pilotFlags, 0x0060, 0x0010); break;
    case 9:
        block.setBits<u16>(record + kTypeNineFlags, flags);
        block.put<u8>(record + kSecondCount, counts.second += count);
        break;
    case 10: block.put<u8>(record + kSecondCount, counts.second += count); break;
    case 11: block.put<u8>(record + kThirdCount, counts.third += count); break;
    default: break;
    }
}

void addPartTotals(BlockBytes& block, size_t record, ByteSpan part, bool withByte27)
{
    using namespace gearbyte;
    block.add<u16>(record + kTotalOfWord6, fieldOf<s16>(part, 6));
    block.add<u16>(record + kTotalOfByte13, part[13]);
    block.add<u16>(record + kTotalOfByte14, part[14]);
    for (size_t index = 0; index < 4; ++index)
        block.add<u8>(record + kTotalsOfBytes16To19 + index, part[16 + index]);
    block.add<u8>(record + kTotalOfByte20, part[20]);
    block.add<u8>(record + kTotalOfByte24, part[24]);
    if (withByte27)
        block.add<u8>(record + kTotalOfByte27, part[27]);
}

void clearTotals(BlockBytes& block, size_t record)
{
    using namespace gearbyte;
    for (const size_t word :
         {kTotalOfByte13, kTotalOfByte14, kTotalOfWord6, kTypeNineFlags, kTypeFourFlags, kTypeOneFlags, kTypeTwoFlags})
        block.put<u16>(record + word, 0);
    block.zero(record + kByteTotals, kByteTotalsSize);
    // The high four bits of the type-three flags are the main item's, and stay.
    block.put<u16>(record + kTypeThreeFlags, block.get<u16>(record + kTypeThreeFlags) & 0xF000);
    block.zero(record + kFlagCounts, kFlagCountsSize);
}

} // namespace

bool recomputeGearStats(GameState& game, u32 gear, const GearPartTables& tables, u32 pilot, u8 shopFlag)
{
    if (gear >= kGearCount || pilot > GearPartTables::kLastPilot)
        return false;
    BlockBytes block(game);
    const size_t record = gearRecordAt(gear);
    std::array<ByteSpan, 3> parts;
    for (size_t index = 0; index < parts.size(); ++index) {
        const std::optional<ByteSpan> part =
            tables.fourthTableEntry(block.get<u8>(record + gearbyte::kFourthParts + index));
        if (!part)
            return false;
        parts[index] = *part;
    }

    clearTotals(block, record);
    const size_t pilotFlags = pilotRecordAt(pilot);
    block.put<u16>(pilotFlags, block.get<u16>(pilotFlags) & (shopFlag != 0 ? 0xDB7F : 0xFB6F));
    PartCounts counts;
    for (const ByteSpan part : parts) {
        addPartTotals(block, record, part, shopFlag == 0);
        applyPartType(block, record, pilotFlags, part, counts);
    }

    const s32 excess =
        block.get<u16>(record + gearbyte::kTotalOfWord6) / 120 - block.get<u8>(record + gearbyte::kExcessBase);
    block.put<u8>(record + gearbyte::kHalfExcess, static_cast<u8>(excess < -1 ? 0 : excess / 2));

    const size_t countWord = pilotFlags + kPilotCountWord;
    if (counts.first != 0)
        block.setBits<u16>(countWord, kPilotCountBit);
    else if (block.get<u8>(characterRecordAt(pilot) + kPilotGearByte) == gear)
        block.put<u16>(countWord, block.get<u16>(countWord) & ~kPilotCountBit);
    block.commit();
    return true;
}

bool recomputeGearForPilot(GameState& game, u32 gear, const GearPartTables& tables)
{
    return gear < GearPartTables::kPilotCount && recomputeGearStats(game, gear, tables, tables.pilots[gear], 0);
}

} // namespace corvath
