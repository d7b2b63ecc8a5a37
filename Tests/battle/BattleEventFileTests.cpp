// The battle's data file, the battle events' archive and their objects, read from small hand-made files.
#include "Formats/LzssPacker.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "battle/data/AttackRecord.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleEventObjects.h"
#include "battle/events/BattleEventArchive.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using sample::packLzss;
using sample::writeSectionedFile;

/// Bytes whose every byte says where it stands in its record and which record it is.
Bytes records(size_t count, size_t size)
{
    // Byte 5 of record 6 is 5 + 64 * (6 % 4) = 133. The records here are at most 40 bytes long, so
    // the position stays below 64 and never runs into the record's part. Records four apart look
    // alike.
    Bytes bytes(count * size);
    for (size_t r = 0; r < count; ++r)
        for (size_t b = 0; b < size; ++b)
            bytes[r * size + b] = static_cast<u8>(b + 64 * (r % 4));
    return bytes;
}

/// The 37 sections of a sound data file, each as small as its reader allows; `sizes` changes some.
Bytes dataFile(std::map<int, size_t> sizes = {})
{
    std::vector<Bytes> sections(37);
    auto sized = [&](int number, size_t count, size_t size) {
        // An entry in `sizes` replaces the full length; both are counted in bytes before packing.
        const size_t length = sizes.contains(number) ? sizes[number] : count * size;
        // One record more than needed is made, then cut or filled with zeros to the length asked
        // for. Sections are numbered from 1 while the vector counts from 0, hence the index below.
        Bytes bytes = records(count + 1, size);
        bytes.resize(length);
        sections[number - 1] = packLzss(bytes);
    };
    // These are 48 items of 16 bytes, 98 enemy attacks of 40, eleven sections of 38 character
    // attacks, nineteen of 41 gear attacks, and 98 weapons of 16.
    sized(3, 48, 16);
    sized(4, 98, 40);
    for (int s = 5; s <= 15; ++s)
        sized(s, 38, 40);
    for (int s = 17; s <= 35; ++s)
        sized(s, 41, 40);
    sized(37, 98, 16);
    // The parse succeeds with eight zero bytes in these four, so here they just keep their places
    // in the numbering.
    for (int s : {1, 2, 16, 36})
        sections[s - 1] = packLzss(Bytes(8, 0));
    return writeSectionedFile(sections);
}

TEST(BattleDataFile, RecordsAreCutDownToTheKernelsForms)
{
    Result<BattleDataFile> data = parseBattleDataFile(dataFile());
    ASSERT_OK(data);
    // An attack shrinks from 40 bytes to 36 and an item from 16 to 10, so 38 attacks take 1368
    // bytes, 41 take 1476 and the 48 items 480.
    ASSERT_EQ(data->enemyAttacks.size(), 98u * 36);
    ASSERT_EQ(data->characterAttacks.size(), 11u * 1368);
    ASSERT_EQ(data->gearAttacks.size(), 19u * 1476);
    ASSERT_EQ(data->items.size(), 480u);
    // The file bytes that make each kernel byte, as the file's layout gives them; 0 for the two left empty.
    const std::array<int, 36> attackFrom{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 18, 19, 20, 21,
                                         22, 23, 24, 26, 27, 28, 29, -1, 30, 31, 32, 33, 34, 35, 36, 37, 39, -1};
    // Looks at record 1 of the enemies and at record 37, the last, of the eleventh character
    // section. Both numbers leave 1 when divided by 4, so their bytes carry 64: kernel byte 12
    // comes from file byte 16 and must read 80.
    for (size_t b = 0; b < 36; ++b) {
        const u8 second = attackFrom[b] < 0 ? 0 : static_cast<u8>(attackFrom[b] + 64);
        EXPECT_EQ(data->enemyAttacks[36 + b], second) << "byte " << b;
        EXPECT_EQ(data->characterAttacks[10 * 1368 + 37 * 36 + b], attackFrom[b] < 0 ? 0 : attackFrom[b] + 64)
            << "byte " << b;
    }
    // Item 47, the last, starts at 470, and 47 % 4 = 3 adds 192: its first kernel byte is file
    // byte 4, so 196.
    const std::array<int, 10> itemFrom{4, 5, 8, 9, 10, 11, 12, 13, 14, 15};
    for (size_t b = 0; b < 10; ++b)
        EXPECT_EQ(data->items[470 + b], itemFrom[b] + 64 * 3) << "byte " << b;
    // Byte 12 of weapons 50 to 97.
    EXPECT_EQ(data->ammunitionElements.size(), 48u);
    // Weapon 50 leaves 2 when divided by 4, which gives 12 + 128 = 140; weapon 97 leaves 1, which
    // gives 76.
    EXPECT_EQ(data->ammunitionElements[0], 12 + 64 * 2);
    EXPECT_EQ(data->ammunitionElements[47], 12 + 64 * 1);
}

TEST(BattleDataFile, ASectionTooShortNamesItselfAndItsRecordCount)
{
    // The sizes are one byte under the least allowed: 98 * 40 - 1 = 3919, 48 * 16 - 1 = 767, 38 *
    // 40 - 1 = 1519, 41 * 40 - 1 = 1639 and 98 * 16 - 1 = 1567.
    const std::vector<std::pair<std::map<int, size_t>, std::string>> cases{
        {{{4, 3919}}, "section 4 of the battle's data holds fewer than 98 records"},
        {{{3, 767}}, "section 3 of the battle's data holds fewer than 48 records"},
        {{{5, 1519}}, "section 5 of the battle's data holds fewer than 38 records"},
        {{{15, 1519}}, "section 15 of the battle's data holds fewer than 38 records"},
        {{{35, 1639}}, "section 35 of the battle's data holds fewer than 41 records"},
        {{{37, 1567}}, "the battle's weapons table ends before the weapons it copies"},
    };
    for (const auto& [sizes, sentence] : cases)
        EXPECT_EQ(parseBattleDataFile(dataFile(sizes)).error(), sentence);
    // The exact minimum passes, and so does a section with bytes to spare.
    EXPECT_OK(parseBattleDataFile(dataFile({{37, 1568}, {4, 4000}})));
}

/// An archive of packed entries, each one's offset in the table before them.
Bytes archiveOf(const std::vector<Bytes>& entries)
{
    // Sized for the count and the whole offset table up front, so with two entries the first one
    // starts at 4 + 4 * 2 = 12.
    Bytes file(4 + 4 * entries.size());
    auto put = [&](size_t at, u32 value) {
        for (size_t i = 0; i < 4; ++i)
            file[at + i] = static_cast<u8>(value >> (8 * i));
    };
    put(0, static_cast<u32>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        // The offset is written before the packed bytes are appended, while the file's size is
        // still the place where they will start. The other way round it would record the entry's
        // end.
        put(4 + 4 * i, static_cast<u32>(file.size()));
        const Bytes packed = packLzss(entries[i]);
        file.insert(file.end(), packed.begin(), packed.end());
    }
    return file;
}

TEST(BattleEventArchive, EntriesPairScriptsWithMessagesAndTheLastEndsAtTheFilesEnd)
{
    const Bytes script(16, 0x11), messages(24, 0x22), lastMessages(8, 0x33);
    // Scripts and messages alternate, so four entries make two pairs.
    Result<BattleEventArchive> archive = parseBattleEventArchive(archiveOf({script, messages, script, lastMessages}));
    ASSERT_OK(archive);
    EXPECT_EQ(archive->scripts, (std::vector<Bytes>{script, script}));
    EXPECT_EQ(archive->messages, (std::vector<Bytes>{messages, lastMessages}));
    EXPECT_EQ(archive->discMessages, (std::vector<Bytes>(2)));
    EXPECT_EQ(archive->overrides.size(), 2u);
    // A count of 0 is a valid archive without entries, not an error.
    EXPECT_THAT(parseBattleEventArchive(Bytes(4, 0))->scripts, testing::IsEmpty());
}

TEST(BattleEventArchive, DamagedArchivesAreRefused)
{
    const std::string pairs = "the battle events' archive does not hold pairs of scripts and messages";
    EXPECT_EQ(parseBattleEventArchive(Bytes(3, 0)).error(), "the battle events' archive is empty");
    // The 16 bytes hold the whole table for three entries, so it is the odd count that is refused.
    // The next archive has an even count but ends after the first of its two offsets.
    EXPECT_EQ(parseBattleEventArchive(Bytes{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).error(), pairs);
    EXPECT_EQ(parseBattleEventArchive(Bytes{2, 0, 0, 0, 8, 0, 0, 0}).error(), pairs);
    // An offset of 12 in a file of 12 bytes points just past the last byte, which already counts
    // as outside.
    EXPECT_EQ(parseBattleEventArchive(Bytes{2, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 0}).error(),
              "a battle event's entry starts past its archive");
    test::forEachMutation(archiveOf({Bytes(40, 1), Bytes(32, 2)}),
                          [](const Bytes& copy) { return parseBattleEventArchive(copy).ok(); });
}

TEST(BattleEventObjects, ObjectsAreUnpackedFromTheirOffsetsAndNumbersOutsideTheArchiveRefused)
{
    // The portraits' table starts at 19292 and has 90 rows of 2 bytes, so it ends exactly at
    // 19472. The byte set below is the second of the last row.
    Bytes program(19472, 0);
    program[19292 + 2 * 89 + 1] = 5;
    // The expectations below tie a file number to both halves of an entry. Entry 3 has 1 in its
    // high half and gives 0x32 for variant 1, two above its low half; entry 8 has 0xFFFF there and
    // gives 0x41 for either variant, one above.
    const std::array<u32, 11> voiceSets{0, 0, 0, 0x10030, 0, 0, 0, 0, 0xFFFF0040, 0, 0};
    Result<BattleEventObjects> objects =
        parseBattleEventObjects(program, archiveOf({Bytes(16, 9), Bytes(8, 4)}), {}, voiceSets);
    ASSERT_OK(objects);
    EXPECT_EQ(objects->portraits[89][1], 5);
    EXPECT_EQ(*readBattleEventObject(*objects, 1), Bytes(8, 4));
    // The two numbers just outside an archive of two objects.
    for (s32 bad : {-1, 2})
        EXPECT_EQ(readBattleEventObject(*objects, bad).error(),
                  concat("a battle event names object ", bad, ", past its archive"));
    EXPECT_EQ(readBattleEventPortrait(*objects, 90, 0).error(),
              "a battle event names portrait 90, past the program's table");
    EXPECT_EQ(readVoiceSetFile(*objects, 11).error(), "a battle event names voice set 11, past the program's table");
    EXPECT_EQ(voiceVariantFile(*objects, 8, 0), 0x41);
    EXPECT_EQ(voiceVariantFile(*objects, 8, 1), 0x41);
    EXPECT_EQ(voiceVariantFile(*objects, 3, 1), 0x32);
}

TEST(BattleEventObjects, ShortProgramsAndArchivesAreRefused)
{
    const std::array<u32, 11> none{};
    EXPECT_EQ(parseBattleEventObjects(Bytes(19471, 0), Bytes(4, 0), {}, none).error(),
              "the battle event program is too short to hold its portraits' table");
    const Bytes program(19472, 0);
    EXPECT_EQ(parseBattleEventObjects(program, Bytes(3, 0), {}, none).error(),
              "the battle events' object archive is empty");
    // Two entries need a table up to byte 12, but this archive ends at 8. The next one has its
    // table whole, with an offset equal to the file's length.
    EXPECT_EQ(parseBattleEventObjects(program, Bytes{2, 0, 0, 0, 8, 0, 0, 0}, {}, none).error(),
              "the battle events' object archive is cut short");
    EXPECT_EQ(parseBattleEventObjects(program, Bytes{1, 0, 0, 0, 8, 0, 0, 0}, {}, none).error(),
              "a battle event's object starts past its archive");
    // An archive without objects parses; the refusal comes when an object is read from it.
    Result<BattleEventObjects> empty = parseBattleEventObjects(program, Bytes(4, 0), {}, none);
    ASSERT_OK(empty);
    EXPECT_EQ(readBattleEventObject(*empty, 0).error(), "a battle event names object 0, past its archive");
}

} // namespace
} // namespace corvath
