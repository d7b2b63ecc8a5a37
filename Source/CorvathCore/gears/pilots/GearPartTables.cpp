/*
 * Unpacks the Menu's part tables and pilot list, and copies the values of a gear's fitted parts
 * into its record. The tables stay raw bytes and an entry is decoded only when asked for. Reading
 * ends in makeGearPartTables, which checks the pilots. The four apply functions share applyPart
 * for the checks and the lookup and add only the fields to copy. The record's part byte selects
 * the entry, so it has to be set before the call.
 */
#include "gears/pilots/GearPartTables.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u32 kFirstTableSection = 17;
constexpr size_t kPilotListOffset = 149'512;

template <typename Entry>
std::optional<Entry> entryOf(const Bytes& table, u32 entry)
{
    // Widened before multiplying, so that a large entry number does not wrap in 32 bits. Entry 2
    // of the 24-byte frames covers bytes 48 to 71 and needs a table of 72; an empty table has no
    // entries.
    const size_t first = size_t{entry} * sizeof(Entry);
    if (first + sizeof(Entry) > table.size())
        return std::nullopt;
    return loadAt<Entry>(table, first);
}

/// The first table's values that both ways of applying it copy.
void copyFirstTableBytes(GearRecord& gear, const FirstTablePart& part)
{
    gear.agility = part.agility;
    gear.firstPartByte21 = part.byte21;
    gear.firstPartByte22 = part.byte22;
    gear.firstPartByte23 = part.byte23;
}

/// The part that the record's byte names, from its table, into the record; false when the table lacks it.
template <typename Part, typename Apply>
bool applyPart(GameState& game, u32 gear, u8 GearRecord::*partByte, const GearPartTables& tables,
               std::optional<Part> (GearPartTables::*entryOf)(u32) const, Apply apply)
{
    if (gear >= kGearCount)
        return false;
    GearRecord& record = game.gear(gear);
    const std::optional<Part> entry = (tables.*entryOf)(record.*partByte);
    // The record is first written in apply, so a missing entry cannot leave it half changed.
    if (!entry)
        return false;
    apply(record, *entry);
    return true;
}

} // namespace

std::optional<FirstTablePart> GearPartTables::firstTableEntry(u32 entry) const
{
    return entryOf<FirstTablePart>(firstTable, entry);
}
std::optional<SecondTablePart> GearPartTables::secondTableEntry(u32 entry) const
{
    return entryOf<SecondTablePart>(secondTable, entry);
}
std::optional<ThirdTablePart> GearPartTables::thirdTableEntry(u32 entry) const
{
    return entryOf<ThirdTablePart>(thirdTable, entry);
}
std::optional<FourthTablePart> GearPartTables::fourthTableEntry(u32 entry) const
{
    return entryOf<FourthTablePart>(fourthTable, entry);
}

bool GearPartTables::setPilot(u32 gear, u32 pilot)
{
    // Both numbers are checked at full width: pilot 50 is accepted and 51 refused, while 256 would
    // become 0 if it were narrowed first.
    if (gear >= kPilotCount || pilot > kLastPilot)
        return false;
    pilots[gear] = static_cast<u8>(pilot);
    return true;
}

Result<GearPartTables> readGearPartTables(ByteSpan menuData, ByteSpan menuProgram)
{
    std::array<Bytes, 4> tables;
    // The tables are four sections in a row, 17 to 20, in the order in which makeGearPartTables
    // takes them.
    for (u32 index = 0; index < tables.size(); ++index)
        CORVATH_ASSIGN(tables[index], decodeLzssSection(menuData, kFirstTableSection + index));
    // The fixed-size subspan below does no check of its own, so the program must reach 149,532
    // bytes, the offset plus 20 pilots.
    if (menuProgram.size() < kPilotListOffset + GearPartTables::kPilotCount)
        return failure("the menu program is too short to list the gears' pilots");
    return makeGearPartTables(std::move(tables[0]), std::move(tables[1]), std::move(tables[2]), std::move(tables[3]),
                              menuProgram.subspan<kPilotListOffset, GearPartTables::kPilotCount>());
}

Result<GearPartTables> makeGearPartTables(Bytes first, Bytes second, Bytes third, Bytes fourth,
                                          std::span<const u8, GearPartTables::kPilotCount> pilots)
{
    // One bad pilot refuses the whole set. The limit is the one setPilot keeps, because
    // recomputeGearForPilot later uses these numbers to find a side record.
    for (const u8 pilot : pilots) {
        if (pilot > GearPartTables::kLastPilot)
            return failure("gear pilot ", pilot, " has no record in the game state");
    }
    // Filled by position, so the order must match the fields' declaration. modFlag stays 0 here.
    GearPartTables tables{std::move(first), std::move(second), std::move(third), std::move(fourth)};
    std::ranges::copy(pilots, tables.pilots.begin());
    return tables;
}

bool applyGearFirstTablePart(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, &GearRecord::firstPart, tables, &GearPartTables::firstTableEntry,
                     [](GearRecord& record, const FirstTablePart& part) {
                         record.hp = part.hp;
                         record.maxHp = part.hp;
                         copyFirstTableBytes(record, part);
                     });
}

bool applyGearFirstTablePartKeepingHp(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, &GearRecord::firstPart, tables, &GearPartTables::firstTableEntry,
                     [](GearRecord& record, const FirstTablePart& part) {
                         record.maxHp = part.hp;
                         // Taken only on this path; applyGearFirstTablePart leaves the word as it
                         // was.
                         record.firstPartWord = part.word;
                         copyFirstTableBytes(record, part);
                         // Must follow the new maximum: with a maximum of 700, 900 hit points drop
                         // to 700 and 500 stay 500.
                         record.hp = std::min(record.hp, record.maxHp);
                     });
}

bool applyGearSecondTablePart(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, &GearRecord::secondPart, tables, &GearPartTables::secondTableEntry,
                     [](GearRecord& record, const SecondTablePart& part) {
                         record.defence = part.defence;
                         record.armour = part.armour;
                     });
}

bool applyGearThirdTablePart(GameState& game, u32 gear, const GearPartTables& tables)
{
    return applyPart(game, gear, &GearRecord::thirdPart, tables, &GearPartTables::thirdTableEntry,
                     [](GearRecord& record, const ThirdTablePart& part) {
                         record.maxFuel = part.maxFuel;
                         // The part has three bytes for four places, so the last fills two.
                         record.thirdPartBytes = {part.bytes[0], part.bytes[1], part.bytes[2], part.bytes[2]};
                         // Fuel is never topped up here: 300 becomes 250 under a maximum of 250,
                         // but stays 300 under 400.
                         record.fuel = std::min(record.fuel, record.maxFuel);
                     });
}

} // namespace corvath
