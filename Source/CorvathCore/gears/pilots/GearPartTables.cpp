#include "gears/pilots/GearPartTables.h"

#include "base/Lzss.h"
#include "kernel/state/GameState.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

constexpr u32 kFirstTableSection = 17;
constexpr size_t kFirstEntrySize = 24;
constexpr size_t kSecondEntrySize = 20;
constexpr size_t kThirdEntrySize = 16;
constexpr size_t kFourthEntrySize = 28;
constexpr size_t kItemRecordSize = 20;
constexpr size_t kPilotListOffset = 149'512;

/// The game state's block, read and written by the byte offsets that the Menu's code uses, and handed back whole.
class BlockBytes {
public:
    explicit BlockBytes(GameState& game) : game_(game)
    {
        const auto block = game.block();
        std::copy(block.begin(), block.end(), bytes_.begin());
    }
    void commit() { game_.setBlock(bytes_); }

    template <typename T>
    T get(size_t offset) const
    {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }
    template <typename T>
    void put(size_t offset, std::type_identity_t<T> value)
    {
        std::memcpy(bytes_.data() + offset, &value, sizeof(T));
    }
    template <typename T>
    void add(size_t offset, s32 amount)
    {
        put<T>(offset, static_cast<T>(get<T>(offset) + amount));
    }
    template <typename T>
    void setBits(size_t offset, u32 bits)
    {
        put<T>(offset, static_cast<T>(get<T>(offset) | bits));
    }
    void zero(size_t first, size_t count) { std::memset(bytes_.data() + first, 0, count); }

private:
    GameState& game_;
    std::array<u8, kStateBlockSize> bytes_;
};

/// Where a gear's record, a pilot's second record and a character's record begin in the block.
constexpr size_t gearRecordAt(u32 gear)
{
    return 2424 + 164 * size_t{gear};
}
constexpr size_t pilotRecordAt(u32 pilot)
{
    return 5828 + 32 * size_t{pilot};
}
constexpr size_t characterRecordAt(u32 character)
{
    return 620 + 164 * size_t{character};
}

// A gear record's bytes, by their offset in it.
namespace gearbyte {
constexpr size_t kFirstPart = 2, kThirdPart = 3, kSecondPart = 8, kFourthParts = 9, kMainItem = 12;
constexpr std::array<size_t, 3> kExtraItems{4, 5, 7};
constexpr size_t kFuel = 56, kMaxFuel = 58;
constexpr size_t kHp = 96, kMaxHp = 100, kHpWord = 104;
constexpr size_t kTypeNineFlags = 72, kTypeFourFlags = 110, kTypeOneFlags = 126, kTypeTwoFlags = 130;
constexpr size_t kTypeThreeFlags = 134, kFlagCounts = 136;
constexpr size_t kFirstCount = 79, kSecondCount = 86, kThirdCount = 87;
/// What the totals mean is not known: each is named for the fourth-table field that its parts add up in it.
constexpr size_t kTotalOfByte13 = 64, kTotalOfByte14 = 66, kTotalOfWord6 = 68;
constexpr size_t kTotalOfByte24 = 76, kTotalOfByte20 = 77, kTotalsOfBytes16To19 = 80, kTotalOfByte27 = 84;
/// The bytes that hold the byte totals and the three counts.
constexpr size_t kByteTotals = 76, kByteTotalsSize = 12;
/// Named for their use: half of how far the word-6 total's 120ths pass the byte at `kExcessBase`.
constexpr size_t kHalfExcess = 74, kExcessBase = 117;
constexpr size_t kFlagCountsSize = 16;
/// Where the first table's bytes 20 to 23, the third table's bytes and the second table's two words go.
constexpr std::array<size_t, 4> kFirstTableBytes{152, 158, 157, 159};
constexpr size_t kThirdTableBytes = 60, kSecondTableWords = 112;
/// The main item's word, where an item of value 100 keeps the type-three flags that it gives.
constexpr size_t kMainItemWord = 16;
/// Where each item's first byte goes, its word just before it and its other two bytes after it.
constexpr std::array<size_t, 3> kItemValues{18, 26, 34};
/// The main item's bytes 0 to 3; the extra items each replace one of them.
constexpr size_t kItemBytes = 92;
} // namespace gearbyte

constexpr size_t kPilotGearByte = 160;
constexpr size_t kPilotCountWord = 22;
constexpr u16 kPilotCountBit = 0x8000;

std::optional<ByteSpan> entryOf(const Bytes& table, size_t size, u32 entry)
{
    const size_t first = size_t{entry} * size;
    if (first + size > table.size())
        return std::nullopt;
    return ByteSpan(table).subspan(first, size);
}

template <typename T>
T fieldOf(ByteSpan entry, size_t offset)
{
    T value;
    std::memcpy(&value, entry.data() + offset, sizeof(T));
    return value;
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

/// An item's four values into the record's four bytes from `first`, its word at `first` - 2.
void copyItem(BlockBytes& block, size_t record, size_t first, ByteSpan item)
{
    block.put<u8>(record + first, item[14]);
    block.put<u16>(record + first - 2, fieldOf<u16>(item, 18));
    block.put<u8>(record + first + 1, item[16]);
    block.put<u8>(record + first + 2, item[17]);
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
