// Copying a gear's items into its record.
#include "gears/pilots/GearPartTables.h"

#include "gears/pilots/GearRecordBytes.h"

#include <algorithm>

namespace corvath {

using namespace gearrecord;

namespace {

constexpr size_t kItemRecordSize = 20;

/// An item's four values into the record's four bytes from `first`, its word at `first` - 2.
void copyItem(BlockBytes& block, size_t record, size_t first, ByteSpan item)
{
    block.put<u8>(record + first, item[14]);
    block.put<u16>(record + first - 2, fieldOf<u16>(item, 18));
    block.put<u8>(record + first + 1, item[16]);
    block.put<u8>(record + first + 2, item[17]);
}

} // namespace

bool applyGearItemEntries(GameState& game, u32 gear, ByteSpan itemTable)
{
    constexpr u32 kGearsWithFourItems[] = {5, 13};
    if (gear >= kGearCount)
        return false;
    BlockBytes block(game);
    const size_t record = gearRecordAt(gear);
    const auto itemAt = [&](size_t recordByte) {
        const size_t first = size_t{block.get<u8>(record + recordByte)} * kItemRecordSize;
        return first + kItemRecordSize <= itemTable.size() ? std::optional(itemTable.subspan(first, kItemRecordSize))
                                                           : std::nullopt;
    };
    const std::optional<ByteSpan> main = itemAt(gearbyte::kMainItem);
    const bool fourItems = std::ranges::find(kGearsWithFourItems, gear) != std::end(kGearsWithFourItems);
    std::array<std::optional<ByteSpan>, 3> extras;
    if (fourItems) {
        for (size_t index = 0; index < extras.size(); ++index)
            extras[index] = itemAt(gearbyte::kExtraItems[index]);
    }
    if (!main || (fourItems && std::ranges::any_of(extras, [](const auto& item) { return !item; })))
        return false;

    using namespace gearbyte;
    copyItem(block, record, kItemValues[0], *main);
    for (size_t index = 0; index < 4; ++index)
        block.put<u8>(record + kItemBytes + index, (*main)[index]);
    if ((*main)[14] == 100) {
        const u16 word = block.get<u16>(record + kMainItemWord);
        const size_t flagsHigh = record + kTypeThreeFlags + 1;
        block.setBits<u8>(record + kTypeThreeFlags, word & 0xFF);
        block.put<u8>(flagsHigh, static_cast<u8>((word >> 8 & 0xF0) | (block.get<u8>(flagsHigh) & 0x0F)));
    }
    if (fourItems) {
        for (size_t index = 0; index < extras.size(); ++index) {
            copyItem(block, record, kItemValues[index], *extras[index]);
            block.put<u8>(record + kItemBytes + 1 + index, (*extras[index])[1 + index]);
        }
    }
    block.commit();
    return true;
}

} // namespace corvath
