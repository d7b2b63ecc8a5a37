/*
 * Unpacks the compressed sections of the battle data file and repacks their records into the
 * kernel's smaller forms, guided by tables of byte ranges. `parseBattleDataFile` takes items,
 * attacks and ammunition elements in turn and gives up at the first section that fails to decode
 * or is too short, so a caller gets a full set or an error. Attack and item buffers are sized and
 * zeroed before the copy, which writes through raw pointers and checks no bounds.
 */
#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "battle/data/AttackRecord.h"
#include "battle/data/BattleDataFile.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kDataDirectory = 12;
constexpr s32 kDataFile = 3;

constexpr u32 kFileAttackSize = 40;
constexpr u32 kFileItemSize = 16;
constexpr u32 kWeaponRecordSize = 16;
constexpr u32 kItemCount = 48;
constexpr u32 kEnemyAttackCount = 98;
constexpr u32 kCharacterAttackCount = 38;
constexpr u32 kGearAttackCount = 41;
constexpr u32 kCharacterCount = 11;
constexpr u32 kGearCount = 19;
/// The weapons whose element is their ammunition's, and where a weapon record keeps it.
constexpr u32 kFirstAmmunitionWeapon = 50;
constexpr u32 kWeaponElementByte = 12;

constexpr u32 kItemSection = 3;
constexpr u32 kEnemySection = 4;
// One section for each character, 5 to 15, and one for each gear, 17 to 35.
constexpr u32 kFirstCharacterSection = 5;
constexpr u32 kFirstGearSection = 17;
constexpr u32 kWeaponSection = 37;

/// Which bytes of a file's record make up the kernel's: `length` bytes from `from` go to `to`.
struct CopiedRange {
    // Both offsets count from the start of their own record: {34, 39, 1} moves file byte 39 to
    // `AttackRecord::delayCost` at 34.
    u8 to;
    u8 from;
    u8 length;
};

// Bytes 25 and 35 of the kernel's attack record stay 0.
constexpr std::array<CopiedRange, 8> kAttackRanges{{
    {0, 0, 12},
    {12, 16, 8},
    {20, 24, 1},
    {21, 26, 4},
    {26, 30, 2},
    {28, 32, 4},
    {32, 36, 2},
    {34, 39, 1},
}};

// The ranges fill all 10 bytes of the kernel's item; file bytes 0 to 3, 6 and 7 are dropped.
constexpr std::array<CopiedRange, 4> kItemRanges{{
    {0, 4, 2},
    {2, 8, 1},
    {3, 9, 1},
    {4, 10, 6},
}};

template <size_t N>
void convertRecords(ByteSpan section, u32 count, u32 fileSize, u32 recordSize, const std::array<CopiedRange, N>& ranges,
                    u8* out)
{
    for (u32 r = 0; r < count; ++r) {
        // Records are packed without gaps on both sides, so attack record 2 is read from byte 80
        // and written at byte 72.
        const u8* from = section.data() + u64{r} * fileSize;
        u8* to = out + u64{r} * recordSize;
        for (const CopiedRange& range : ranges)
            std::copy_n(from + range.from, range.length, to + range.to);
    }
}

/// Section `number` cut down to `count` records; the caller has sized `out` for them.
Outcome readAttackSection(ByteSpan file, u32 number, u32 count, u8* out)
{
    CORVATH_TRY(section, decodeLzssSection(file, number));
    // This is the only guard for the unchecked copy below. A longer section is accepted and its
    // extra records are ignored.
    if (section.size() < u64{count} * kFileAttackSize)
        return failure("section ", number, " of the battle's data holds fewer than ", count, " records");
    convertRecords(section, count, kFileAttackSize, kAttackRecordSize, kAttackRanges, out);
    return {};
}

Outcome readItems(ByteSpan file, Bytes& items)
{
    CORVATH_TRY(section, decodeLzssSection(file, kItemSection));
    if (section.size() < kItemCount * kFileItemSize)
        return failure("section ", kItemSection, " of the battle's data holds fewer than ", kItemCount, " records");
    items.assign(kItemCount * kItemRecordSize, 0);
    convertRecords(section, kItemCount, kFileItemSize, kItemRecordSize, kItemRanges, items.data());
    return {};
}

Outcome readAmmunitionElements(ByteSpan file, Bytes& elements)
{
    CORVATH_TRY(section, decodeLzssSection(file, kWeaponSection));
    // Weapons 50 to 97 are needed, so the table must hold at least 98 * 16 = 1568 bytes.
    if (section.size() < (kFirstAmmunitionWeapon + kAmmunitionElementCount) * kWeaponRecordSize)
        return failure("the battle's weapons table ends before the weapons it copies");
    elements.resize(kAmmunitionElementCount);
    // Element 0 comes from byte 50 * 16 + 12 = 812, and each later one lies 16 bytes on.
    for (u32 i = 0; i < kAmmunitionElementCount; ++i)
        elements[i] = section[(kFirstAmmunitionWeapon + i) * kWeaponRecordSize + kWeaponElementByte];
    return {};
}

Outcome readAttackSections(ByteSpan file, BattleDataFile& data)
{
    data.enemyAttacks.assign(kEnemyAttackCount * kAttackRecordSize, 0);
    CORVATH_CHECK(readAttackSection(file, kEnemySection, kEnemyAttackCount, data.enemyAttacks.data()));
    data.characterAttacks.assign(kCharacterCount * BattleDataFile::kCharacterRecordsSize, 0);
    // Character c fills its own block of 38 * 36 = 1368 bytes: character 2 comes from section 7
    // and starts at byte 2736.
    for (u32 c = 0; c < kCharacterCount; ++c)
        CORVATH_CHECK(readAttackSection(file, kFirstCharacterSection + c, kCharacterAttackCount,
                                        data.characterAttacks.data() + c * BattleDataFile::kCharacterRecordsSize));
    // Sized for all gears before the loop takes pointers into it, since growing the buffer later
    // could move it.
    data.gearAttacks.assign(kGearCount * BattleDataFile::kGearRecordsSize, 0);
    for (u32 g = 0; g < kGearCount; ++g)
        CORVATH_CHECK(readAttackSection(file, kFirstGearSection + g, kGearAttackCount,
                                        data.gearAttacks.data() + g * BattleDataFile::kGearRecordsSize));
    return {};
}

} // namespace

Result<BattleDataFile> parseBattleDataFile(ByteSpan file)
{
    BattleDataFile data;
    CORVATH_CHECK(readItems(file, data.items));
    CORVATH_CHECK(readAttackSections(file, data));
    CORVATH_CHECK(readAmmunitionElements(file, data.ammunitionElements));
    return data;
}

Result<BattleDataFile> loadBattleDataFile(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kDataDirectory, kDataFile);
    if (!record)
        return failure("the disc lacks the battle's data file");
    CORVATH_TRY(file, disc.readFile(*record));
    return parseBattleDataFile(file);
}

} // namespace corvath
