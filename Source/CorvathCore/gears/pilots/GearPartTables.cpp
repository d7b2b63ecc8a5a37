#include "gears/pilots/GearPartTables.h"

#include "base/Lzss.h"
#include "gears/pilots/GearRecordBytes.h"

#include <algorithm>

namespace corvath {

using namespace gearrecord;

namespace {

constexpr u32 kFirstTableSection = 17;
constexpr size_t kFirstEntrySize = 24;
constexpr size_t kSecondEntrySize = 20;
constexpr size_t kThirdEntrySize = 16;
constexpr size_t kFourthEntrySize = 28;
constexpr size_t kPilotListOffset = 149'512;

std::optional<ByteSpan> entryOf(const Bytes& table, size_t size, u32 entry)
{
    const size_t first = size_t{entry} * size;
    if (first + size > table.size())
        return std::nullopt;
    return ByteSpan(table).subspan(first, size);
}

/// The first table's values that both ways of applying it copy.
void copyFirstTableBytes(BlockBytes& block, size_t record, ByteSpan entry)
{
    for (size_t index = 0; index < gearbyte::kFirstTableBytes.size(); ++index)
        block.put<u8>(record + gearbyte::kFirstTableBytes[index], entry[20 + index]);
}

/// The part that the record's byte names, from its table, into the record; false when the table lacks it.
template <typename Apply>
bool applyPart(GameState& game, u32 gear, size_t partByte, const GearPartTables& tables,
               std::optional<ByteSpan> (GearPartTables::*entryOf)(u32) const, Apply apply)
{
    if (gear >= kGearCount)
        return false;
    BlockBytes block(game);
    const size_t record = gearRecordAt(gear);
    const std::optional<ByteSpan> entry = (tables.*entryOf)(block.get<u8>(record + partByte));
    if (!entry)
        return false;
    apply(block, record, *entry);
    block.commit();
    return true;
}

} // namespace

std::optional<ByteSpan> GearPartTables::firstTableEntry(u32 entry) const
{
    return entryOf(firstTable, kFirstEntrySize, entry);
}
std::optional<ByteSpan> GearPartTables::secondTableEntry(u32 entry) const
{
    return entryOf(secondTable, kSecondEntrySize, entry);
}
std::optional<ByteSpan> GearPartTables::thirdTableEntry(u32 entry) const
{
    return entryOf(thirdTable, kThirdEntrySize, entry);
}
std::optional<ByteSpan> GearPartTables::fourthTableEntry(u32 entry) const
{
    return entryOf(fourthTable, kFourthEntrySize, entry);
}

bool GearPartTables::setPilot(u32 gear, u32 pilot)
{
    if (gear >= kPilotCount || pilot > kLastPilot)
        return false;
    pilots[gear] = static_cast<u8>(pilot);
    return true;
}

Result<GearPartTables> readGearPartTables(ByteSpan menuData, ByteSpan menuProgram)
{
    std::array<Bytes, 4> tables;
    for (u32 index = 0; index < tables.size(); ++index)
        CORVATH_ASSIGN(tables[index], decodeLzssSection(menuData, kFirstTableSection + index));
    if (menuProgram.size() < kPilotListOffset + GearPartTables::kPilotCount)
        return failure("the menu program is too short to list the gears' pilots");
    return makeGearPartTables(std::move(tables[0]), std::move(tables[1]), std::move(tables[2]), std::move(tables[3]),
                              menuProgram.subspan<kPilotListOffset, GearPartTables::kPilotCount>());
}

Result<GearPartTables> makeGearPartTables(Bytes first, Bytes second, Bytes third, Bytes fourth,
                                          std::span<const u8, GearPartTables::kPilotCount> pilots)
{
    for (const u8 pilot : pilots) {
        if (pilot > GearPartTables::kLastPilot)
            return failure("gear pilot ", pilot, " has no record in the game state");
    }
    GearPartTables tables{std::move(first), std::move(second), std::move(third), std::move(fourth)};
    std::ranges::copy(pilots, tables.pilots.begin());
    return tables;
}

bool applyGearFirstTablePart(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, gearbyte::kFirstPart, tables, &GearPartTables::firstTableEntry,
                     [](BlockBytes& block, size_t record, ByteSpan entry) {
                         block.put<u32>(record + gearbyte::kHp, fieldOf<u32>(entry, 4));
                         block.put<u32>(record + gearbyte::kMaxHp, fieldOf<u32>(entry, 4));
                         copyFirstTableBytes(block, record, entry);
                     });
}

bool applyGearFirstTablePartKeepingHp(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, gearbyte::kFirstPart, tables, &GearPartTables::firstTableEntry,
                     [](BlockBytes& block, size_t record, ByteSpan entry) {
                         const u32 maxHp = fieldOf<u32>(entry, 4);
                         block.put<u32>(record + gearbyte::kMaxHp, maxHp);
                         block.put<u16>(record + gearbyte::kHpWord, fieldOf<u16>(entry, 8));
                         copyFirstTableBytes(block, record, entry);
                         if (maxHp < block.get<u32>(record + gearbyte::kHp))
                             block.put<u32>(record + gearbyte::kHp, maxHp);
                     });
}

bool applyGearSecondTablePart(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, gearbyte::kSecondPart, tables, &GearPartTables::secondTableEntry,
                     [](BlockBytes& block, size_t record, ByteSpan entry) {
                         block.put<u16>(record + gearbyte::kSecondTableWords, fieldOf<u16>(entry, 8));
                         block.put<u16>(record + gearbyte::kSecondTableWords + 2, fieldOf<u16>(entry, 10));
                     });
}

bool applyGearThirdTablePart(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, gearbyte::kThirdPart, tables, &GearPartTables::thirdTableEntry,
                     [](BlockBytes& block, size_t record, ByteSpan entry) {
                         const u16 maxFuel = fieldOf<u16>(entry, 6);
                         block.put<u16>(record + gearbyte::kMaxFuel, maxFuel);
                         const size_t bytes = record + gearbyte::kThirdTableBytes;
                         block.put<u8>(bytes, entry[12]);
                         block.put<u8>(bytes + 1, entry[13]);
                         block.put<u8>(bytes + 2, entry[14]);
                         block.put<u8>(bytes + 3, entry[14]);
                         if (maxFuel < block.get<u16>(record + gearbyte::kFuel))
                             block.put<u16>(record + gearbyte::kFuel, maxFuel);
                     });
}

} // namespace corvath
