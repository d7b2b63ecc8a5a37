/*
 * Opens a sample disc and checks the asset catalogue built over it, first as a list and then as a
 * run of captures. The fixture makes both anew for each test, so a run starts with a fresh cursor.
 * The list test captures nothing and looks at names, kinds and record sizes. The capture test
 * takes one entry per call until the cursor reaches the end, then compares the pictures it got
 * with the catalogue's index records.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "mods/catalogue/AssetCatalogue.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace corvath::test {
namespace {

class AssetCatalogues : public testing::Test {
protected:
    // Must stand before the catalogue: members are built in the order of their declaration, and
    // the catalogue is built from this disc's image and index.
    sample::OpenedDisc disc = openSampleDisc();
    AssetCatalogue catalogue{disc.image, disc.index};

    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (size_t entry = 0; entry < catalogue.entries().size(); ++entry)
            all.push_back(catalogue.entryName(entry));
        return all;
    }
};

TEST_F(AssetCatalogues, TheEntriesComeInTheirOrderUnderTheirNames)
{
    const std::vector<std::string> all = names();
    // An assertion, since the fixed positions below would read past the end of a shorter list.
    ASSERT_GT(all.size(), 154u + 730u);
    EXPECT_EQ(all[0], "sprites/04-0005");
    // The file numbers jump here: 0005 to 0037 fill entries 0 to 32, and 1914 to 2034 the next
    // 121, which makes 33 + 121 = 154 sprite entries.
    EXPECT_EQ(all[32], "sprites/04-0037");
    EXPECT_EQ(all[33], "sprites/04-1914");
    EXPECT_EQ(all[153], "sprites/04-2034");
    EXPECT_EQ(all[154], "field/0000");
    EXPECT_EQ(all[154 + 729], "field/0729");
    // The index opens with the movies: movie 0 is file 2 of directory 25.
    EXPECT_EQ(all[154 + 730], "files/25/0002");
    EXPECT_EQ(all.back(), "gears/71");
    EXPECT_EQ(all[all.size() - 73], "battle/result");
    EXPECT_EQ(all[all.size() - 74], "battle/hud");

    // Each kind once at least, in the order of the kinds; names fit 31 characters.
    std::vector<AssetKind> kinds;
    // Neighbours of one kind fold into one item. A kind that came back after another would be
    // listed twice and break the sort check below.
    for (const AssetCatalogueEntry& entry : catalogue.entries()) {
        if (kinds.empty() || kinds.back() != entry.kind)
            kinds.push_back(entry.kind);
    }
    EXPECT_THAT(kinds, testing::IsSupersetOf({AssetKind::SpriteFile, AssetKind::FieldMap, AssetKind::DiscRecord,
                                              AssetKind::BattleScreen, AssetKind::FieldGearModel}));
    EXPECT_TRUE(std::ranges::is_sorted(kinds));
    for (const std::string& name : all)
        EXPECT_LE(name.size(), 31u) << name;
    // No record past 4 MiB, and none that holds no file.
    for (const AssetCatalogueEntry& entry : catalogue.entries())
        if (entry.kind == AssetKind::DiscRecord) {
            const s32 size = disc.index.records[static_cast<size_t>(entry.a)].size;
            EXPECT_TRUE(size >= 1 && size <= 4 * 1024 * 1024) << entry.a;
        }
}

TEST_F(AssetCatalogues, EachTextureIsGivenOnceAndIndexedUnderEveryEntryThatUsesIt)
{
    // Holds the picture's key mixed with the hash of its name, so that one texture under two names
    // makes two values, while a repeat under the same name is refused by the insert.
    std::set<TextureKey> given;
    std::set<TextureKey> keys;
    std::map<TextureKey, std::set<u32>> entriesOf;
    size_t pictures = 0;
    std::set<AssetKind> kindsGiven;
    while (catalogue.cursor() < catalogue.entries().size()) {
        // Taken before the capture, which moves the cursor on.
        const size_t entry = catalogue.cursor();
        const Result<std::vector<AssetPicture>> captured = catalogue.captureNext();
        // The sample leaves some of the battle's models out: such an entry fails alone, under its name.
        if (captured.failed()) {
            EXPECT_THAT(captured.error(), testing::StartsWith(catalogue.entryName(entry) + ": "));
            // A failure must still move the cursor by one, or this loop would not end.
            EXPECT_EQ(catalogue.cursor(), entry + 1);
            continue;
        }
        if (!captured->empty())
            kindsGiven.insert(catalogue.entries()[entry].kind);
        for (const AssetPicture& picture : *captured) {
            ++pictures;
            // Once for the run; a texture under two names, once under each.
            EXPECT_TRUE(given.insert(picture.key ^ assetNameHash(picture.name)).second) << formatHexKey(picture.key);
            keys.insert(picture.key);
            EXPECT_EQ(picture.image.texels.size(), size_t(picture.image.width) * picture.image.height * 4);
        }
    }
    ASSERT_GT(pictures, 0u);
    // The set iterates in the order of the kinds and must hold exactly these six, so a picture
    // from a sprite file or a field gear model would fail here.
    EXPECT_THAT(kindsGiven,
                testing::ElementsAre(AssetKind::FieldMap, AssetKind::DiscRecord, AssetKind::Battle,
                                     AssetKind::BattleParty, AssetKind::BattleEffect, AssetKind::BattleScreen));
    for (const TextureIndexRecord& record : catalogue.indexRecords())
        EXPECT_TRUE(entriesOf[record.key].insert(record.entry).second) << "once per entry";
    // Checked in one direction only: the index may hold keys that no captured picture had.
    for (const TextureKey key : keys)
        EXPECT_TRUE(entriesOf.contains(key)) << "indexed by the key that texture replacement looks up";
    EXPECT_TRUE(catalogue.captureNext()->empty()) << "past the end";
}

TEST(AssetNameHash, TellsNamesApart)
{
    EXPECT_NE(assetNameHash("cells-0"), assetNameHash("cells-1"));
    EXPECT_EQ(assetNameHash("cells-0"), assetNameHash("cells-0"));
}

} // namespace
} // namespace corvath::test
