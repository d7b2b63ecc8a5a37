// Copying a gear's items into its record.
#include "gears/pilots/GearPartTables.h"

#include "base/ByteReader.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {
namespace {

// The item record supplies nothing for carried5, so the gear's present byte is passed through
// instead of being reset.
GearItemValues valuesOf(const GearItemRecord& item, const GearItemValues& before)
{
    return {.word = item.word, .attackPart = item.attackPart, .bytes = item.bytes16, .carried5 = before.carried5};
}

} // namespace

bool applyGearItemEntries(GameState& game, u32 gear, ByteSpan itemTable)
{
    if (gear >= kGearCount)
        return false;
    GearRecord& record = game.gear(gear);
    const auto itemAt = [&](u8 item) {
        // Item 3 covers bytes 60 to 79, so the table must hold at least 80.
        const size_t first = size_t{item} * sizeof(GearItemRecord);
        return first + sizeof(GearItemRecord) <= itemTable.size()
                   ? std::optional(loadAt<GearItemRecord>(itemTable, first))
                   : std::nullopt;
    };
    const std::optional<GearItemRecord> main = itemAt(record.mainItem);
    const bool fourItems = std::ranges::find(GearRecord::kFourItemGears, gear) != GearRecord::kFourItemGears.end();
    std::array<std::optional<GearItemRecord>, 3> extras;
    if (fourItems)
        extras = {itemAt(record.extraItemA), itemAt(record.extraItemB), itemAt(record.extraItemC)};
    // The lookups all come before the first write, so a failure leaves the record untouched.
    // Extras matter only to a gear in kFourItemGears.
    if (!main || (fourItems && std::ranges::any_of(extras, [](const auto& item) { return !item; })))
        return false;

    record.mainItemValues = valuesOf(*main, record.mainItemValues);
    record.itemBytes = main->bytes;
    if (main->attackPart == GearItemRecord::kStatusAttackPart) {
        // The item's word keeps its low byte in the flags and its high four bits above their low four.
        u16& flags = record.status[2].fromParts;
        const u16 word = record.mainItemValues.word;
        // Flags 0x5A01 with word 0x3004 give 0x3A05: the low byte gains bits, bits 8 to 11 stay
        // and the top four are replaced.
        flags = static_cast<u16>(((flags | (word & 0x00FF)) & 0x0FFF) | (word & 0xF000));
    }
    if (fourItems) {
        // The first extra overwrites the main item's values, so the status word above has to be
        // read before this loop.
        const std::array<GearItemValues*, 3> values{&record.mainItemValues, &record.itemBValues, &record.itemCValues};
        for (size_t index = 0; index < extras.size(); ++index) {
            *values[index] = valuesOf(*extras[index], *values[index]);
            // Byte 0 stays the main item's; A gives its byte 1, B its byte 2 and C its byte 3.
            record.itemBytes[1 + index] = extras[index]->bytes[1 + index];
        }
    }
    return true;
}

} // namespace corvath
