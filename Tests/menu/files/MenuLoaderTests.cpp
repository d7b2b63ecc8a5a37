/*
 * Checks how the Menu's files get from a disc image into MenuFiles, and what the loader answers
 * when one of them is absent, short or damaged. Most loader checks build a small disc in memory,
 * change one thing on it and compare the result or the exact error sentence of loadMenuFiles. The
 * table and picture readers are also called directly on byte arrays, whose contents are chosen so
 * that a value shows which offset it came from. The last part follows the options label, which is
 * taken from the sheet, assembled from pieces or set in the font, and then copied to frames 512,
 * 514 and 521. Digests decide between the first two ways, so those checks set digests of the
 * sample's own texels.
 */
#include "Formats/TimWriter.h"
#include "Game/MenuSample.h"
#include "Game/SampleGame.h"
#include "Support/BootedGame.h"
#include "Support/PlayerTexts.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Lzss.h"
#include "base/Sha1.h"
#include "disc/identity/KnownDigests.h"
#include "disc/overlays/ExternalAssets.h"
#include "menufiles/MenuLoader.h"
#include "text/overrides/TextOverrides.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

namespace corvath::test {
namespace {

using sample::MenuDiscFiles;

/// A disc with what the boot reads and the Menu's files, one of which a test may change.
struct MenuDisc {
    // The default files make a disc that loads, so a failure in a test comes from the file that
    // the test replaced.
    explicit MenuDisc(const MenuDiscFiles& files = sample::makeMenuDiscFiles())
    {
        sample::DiscBuilder builder(1);
        sample::addBootData(builder);
        sample::addMenuDiscFiles(builder, files);
        disc = builder.open();
    }

    Result<MenuFiles> load() const { return loadMenuFiles(disc.image, disc.index, disc.executable); }

    sample::OpenedDisc disc;
};

// The file is named by a pointer to member, which lets one loop run the same check over several
// files. The other files stay as the sample makes them.
MenuDiscFiles withFile(Bytes MenuDiscFiles::*file, Bytes bytes)
{
    MenuDiscFiles files = sample::makeMenuDiscFiles();
    files.*file = std::move(bytes);
    return files;
}

TEST(MenuLoaderTest, TheSampleDiscLoadsEveryFile)
{
    const sample::OpenedDisc opened = openSampleDisc();
    Result<MenuFiles> files = loadMenuFiles(opened.image, opened.index, opened.executable);
    ASSERT_OK(files);
    EXPECT_FALSE(files->images.empty());
    // The count reaches past the sheet's own frames: it takes in frame 535, which deriveMenuFrames
    // adds.
    EXPECT_EQ(files->sheet.frameCount(), 536u);
    EXPECT_EQ(files->prompts.count(), std::ssize(sample::menuPromptTexts()));
    EXPECT_EQ(files->portrait(10).size(), kPortraitSize);
    // A character without a portrait gives an empty span and not an error; characterCommands does
    // the same below.
    EXPECT_TRUE(files->portrait(11).empty());
    EXPECT_TRUE(files->isKnownMainModule);
    EXPECT_TRUE(files->isSupportedMainModule);
    EXPECT_EQ(files->savePlaceNames.size(), 68u);
    EXPECT_EQ(files->mainTables.mainEntries[0].labelFrame, sample::menu_sample::kMainLabels);
    EXPECT_FALSE(files->chapterTitles.empty());
    // One section of the data file serves both as the commands of gear 17 and as help table 8. An
    // override later parts the two, since it changes the help table's copy only.
    EXPECT_TRUE(std::ranges::equal(files->gearCommands(17), files->helpTextBytes[8]));
    EXPECT_TRUE(files->characterCommands(11).empty());
    EXPECT_FALSE(files->gearParts.firstTable.empty());
}

/// Where the sheet's frame falls, drawn at (x, y): left, top, right and bottom.
std::array<int, 4> drawnBounds(const SpriteSheet& sheet, int frame, int x, int y, s32 scale)
{
    std::vector<GpuPrimitive> drawn;
    sheet.drawFrame(frame, x, y, scale, drawn);
    // The bounds start inside out, so the first corner drawn replaces all four.
    std::array<int, 4> bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const GpuPrimitive& part : drawn)
        for (const GpuVertex& corner : part.vertices) {
            bounds[0] = std::min<int>(bounds[0], corner.x), bounds[1] = std::min<int>(bounds[1], corner.y);
            bounds[2] = std::max<int>(bounds[2], corner.x), bounds[3] = std::max<int>(bounds[3], corner.y);
        }
    return bounds;
}

TEST(MenuLoaderTest, TheTwoChoiceCursorStandsPastTheChosenLabelBesideIt)
{
    const sample::OpenedDisc opened = openSampleDisc();
    Result<MenuFiles> files = loadMenuFiles(opened.image, opened.index, opened.executable);
    ASSERT_OK(files);
    // The panel's left label stands at (60, 92), 13 high, and its cursor, the Menu's at half size, at (63 + its
    // width, 100); the right label and its cursor 136 further on.
    for (const int width : {8, 48, 112}) {
        const auto [left, top, right, bottom] = drawnBounds(files->sheet, 264, 63 + width, 100, 2048);
        EXPECT_GT(left, 60 + width) << "over the end of a label " << width << " wide";
        EXPECT_LT(right, 60 + width + 12) << "far past a label " << width << " wide";
        EXPECT_GE(top, 92);
        EXPECT_LE(bottom, 105);
    }
}

// The message window's lines stand at x 132 from y 160, one every 16; a question's answers are its third line's
// letters 3 and 15, 8 wide each. Each answer's marker, at its home place, stands clear before its word and nearer it
// than the word before.
TEST(MenuLoaderTest, EachAnswerMarkerStandsJustBeforeItsWord)
{
    const sample::OpenedDisc opened = openSampleDisc();
    Result<MenuFiles> files = loadMenuFiles(opened.image, opened.index, opened.executable);
    ASSERT_OK(files);
    const auto& homes = files->mainTables.cornerMarkers;
    // The markers' homes are pairs of x and y, so marker 2 is read from elements 4 and 5 and
    // marker 3 from 6 and 7. Their words start at 132 + 24 = 156 and 132 + 120 = 252, and the
    // third line covers y 160 + 32 = 192 to 205.
    for (const size_t marker : {2u, 3u}) {
        const int word = 132 + 8 * (marker == 2 ? 3 : 15);
        const auto [left, top, right, bottom] =
            drawnBounds(files->sheet, 264, homes.at<s32>(2 * marker), homes.at<s32>(2 * marker + 1), 2048);
        EXPECT_LT(right, word - 1) << "marker " << marker << " runs into its answer";
        EXPECT_GT(left, word - 12) << "marker " << marker << " stands far from its answer";
        EXPECT_GE(top, 192);
        EXPECT_LE(bottom, 205);
    }
}

TEST(MenuLoaderTest, EveryGearOfTheNewGameNamesPartsThatTheTablesHold)
{
    BootedGame game;
    Result<MenuFiles> files = loadMenuFiles(game.disc.image, game.disc.index, game.disc.executable);
    ASSERT_OK(files);
    const GearPartTables& parts = files->gearParts;
    // Gear records hold part numbers that index four separate tables, so a table read from a wrong
    // place or cut short shows up here as a number without an entry.
    for (u32 gear = 0; gear < 20; ++gear) {
        const GearRecord& record = game.kernel->gameState.gear(gear);
        EXPECT_TRUE(parts.firstTableEntry(record.firstPart)) << gear;
        EXPECT_TRUE(parts.secondTableEntry(record.secondPart)) << gear;
        EXPECT_TRUE(parts.thirdTableEntry(record.thirdPart)) << gear;
        for (const u8 part : record.fourthParts)
            EXPECT_TRUE(parts.fourthTableEntry(part)) << gear;
    }
}

TEST(MenuLoaderTest, EachMissingFileIsTheSameSentence)
{
    for (Bytes MenuDiscFiles::*file :
         {&MenuDiscFiles::pictures, &MenuDiscFiles::data, &MenuDiscFiles::mainModule, &MenuDiscFiles::memberChange,
          &MenuDiscFiles::enterName, &MenuDiscFiles::shop, &MenuDiscFiles::gearShop}) {
        // An empty file counts as a missing one. The sentence is the same for all seven, so it
        // does not tell which file was absent.
        const MenuDisc disc(withFile(file, {}));
        EXPECT_EQ(disc.load().error(), "the disc lacks the Menu's files");
    }
}

/// The readers see the files in whole sectors, as the disc gives them, so their checks are of the bytes they get.
TEST(MenuTablesTest, ShortProgramsAreRefusedByTheirTables)
{
    struct Case {
        size_t size;
        std::function<std::string(const Bytes&)> read;
        std::string_view sentence;
    };
    // The readers return different result types; wrapping each one down to its error text lets a
    // single array hold them all.
    const auto errorOf = [](auto reader) { return [reader](const Bytes& bytes) { return reader(bytes).error(); }; };
    const std::array<Case, 5> cases{{
        {153064, errorOf(readMainModuleTables), "the Menu's main module is too short to hold its tables"},
        {25604, errorOf(readMemberChangeTables), "Member Change's module is too short for its tables"},
        {28572, errorOf(readEnterNameTables), "Enter Name's module is too short for its tables"},
        {53856, errorOf(readShopTables), "the Shop's module is too short for its tables"},
        {73992, errorOf(readGearShopTables), "the gear shop's module is too short for its tables"},
    }};
    for (const Case& test : cases) {
        // The sizes are exact minimums: one byte less is refused, while the full size is accepted
        // even with zeros for contents. A reader that succeeds has an empty error text.
        EXPECT_EQ(test.read(Bytes(test.size - 1)), test.sentence);
        EXPECT_EQ(test.read(Bytes(test.size)), "");
    }
}

/// The data file with one section's stream cut short.
Bytes breakSection(Bytes file, u32 section)
{
    // The file opens with a table of 32-bit section offsets. Overwriting bytes at the section's
    // start, rather than removing any, keeps the file's length and the other sections' offsets as
    // they were, so only this section fails.
    const u32 offset = loadAt<u32>(file, 4 * section);
    file[offset] = 0xFF;
    file[offset + 1] = 0xFF;
    file[offset + 2] = 0xFF;
    return file;
}

TEST(MenuLoaderTest, ASectionThatDoesNotUnpackNamesItsTable)
{
    const MenuDiscFiles good = sample::makeMenuDiscFiles();
    const Result<Bytes> reason = decodeLzssSection(breakSection(good.data, 9), 9);
    // Makes sure that the damage really stops the decoder; otherwise the sentences below would
    // have no reason to end with.
    ASSERT_TRUE(reason.failed());
    struct Case {
        u32 section;
        std::string prefix;
    };
    for (const Case& test :
         {Case{9, "the characters' commands cannot be read: "}, Case{44, "the growth table cannot be read: "},
          Case{43, "the game's data file cannot be read: "}, Case{30, "the gears' commands cannot be read: "},
          Case{53, "the screens' texts cannot be read: "}}) {
        const Bytes broken = breakSection(good.data, test.section);
        const Result<Bytes> error = decodeLzssSection(broken, test.section);
        // The loader puts the table's name before the decoder's own reason, so the expected text
        // is built from the same damaged bytes instead of being written out twice.
        EXPECT_EQ(MenuDisc(withFile(&MenuDiscFiles::data, broken)).load().error(), test.prefix + error.error());
    }
    const Bytes pictures = breakSection(good.pictures, 6);
    EXPECT_THAT(MenuDisc(withFile(&MenuDiscFiles::pictures, pictures)).load().error(),
                testing::StartsWith("the Menu's name entry table cannot be read: "));
}

TEST(MenuLoaderTest, TheExecutableAndTheChaptersAreAskedForInTurn)
{
    // No boot data is added here, so the disc holds the Menu's files but lacks what the loader
    // takes from elsewhere.
    sample::DiscBuilder disc(1);
    sample::addMenuDiscFiles(disc, sample::makeMenuDiscFiles());
    const auto load = [](const sample::DiscBuilder& builder) {
        const sample::OpenedDisc opened = builder.open();
        return loadMenuFiles(opened.image, opened.index, opened.executable).error();
    };
    EXPECT_EQ(load(disc), "the kernel lacks the message font's colours");
    // With the colours in place the load gets one step further and stops at the next thing it
    // lacks. Zeros are enough, as the colours only have to be there.
    disc.executable().place("the font's colours", kFontColoursAddress, std::array<u16, 32>{});
    EXPECT_EQ(load(disc), "the disc lacks the places saves are made at");
}

TEST(MenuLoaderTest, TheSecondKnownModuleIsSupportedWithoutPlaceNames)
{
    MenuDisc disc;
    // The image shares its digests as const, so they are copied, changed and put back as a new
    // object before the load, which reads them.
    KnownDigests digests = *disc.disc.image.digests;
    const MenuDiscFiles files = sample::makeMenuDiscFiles();
    // The sample module must stop matching the first key, or it would still be taken for the known
    // one. Its digest then goes under the second key, which marks it as supported only; a module
    // known that way loads without place names instead of failing.
    digests.set(kKnownMainModuleKey, {});
    digests.set(kSupportedMainModuleKey, sha1(files.mainModule));
    disc.disc.image.digests = std::make_shared<const KnownDigests>(digests);
    Result<MenuFiles> loaded = disc.load();
    ASSERT_OK(loaded);
    EXPECT_FALSE(loaded->isKnownMainModule);
    EXPECT_TRUE(loaded->isSupportedMainModule);
    EXPECT_TRUE(loaded->savePlaceNames.empty());
}

TEST(MenuTextsTest, AnOverrideChangesItsOwnTableAlone)
{
    MenuDisc disc;
    // Both loads use the same disc, and the overrides are attached between them, so any difference
    // comes from the overrides alone.
    const Result<MenuFiles> before = disc.load();
    ASSERT_OK(before);
    const auto texts = std::make_shared<TextOverrides>();
    texts->tables["menu-help/53"][0].text = "A blade.";
    texts->tables["menu-help/40"][0].text = "Steel for sale.";
    texts->tables["menu"][1].text = "Vidiz";
    const auto player = std::make_shared<PlayerTexts>();
    player->text = texts;
    disc.disc.image.externalAssets = player;
    const Result<MenuFiles> after = disc.load();
    ASSERT_OK(after);
    // Tables 4 and 8 are the two that the overrides reach. The comparison covers the others too,
    // so a text that lands in a wrong table fails as well.
    for (size_t table = 0; table < kHelpTableCount; ++table)
        EXPECT_EQ(before->helpTextBytes[table] == after->helpTextBytes[table], table != 4 && table != 8) << table;
    EXPECT_NE(before->promptBytes, after->promptBytes);
    // The shops' lines are the gears' commands too; only the help tables' copies change.
    EXPECT_EQ(before->gearCommandBytes, after->gearCommandBytes);
    // An override replaces a text in its place, so the number of texts, and with it the index of
    // those that follow, must not change.
    EXPECT_EQ(after->helpTexts[4].count(), before->helpTexts[4].count());
}

TEST(MenuTablesTest, ModuleTablesAreCopiedFromTheirPlaces)
{
    Bytes enterName(28572, 0);
    // Multiplying by 7 makes any 256 neighbouring bytes differ, so a read that is a few bytes off
    // gives another value.
    for (size_t i = 0; i < enterName.size(); ++i)
        enterName[i] = static_cast<u8>(i * 7);
    Result<EnterNameTables> tables = readEnterNameTables(enterName);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->tail.size(), 220u);
    // This value is the module's last four bytes, 28568 to 28571, which is why 28572 is the
    // smallest size accepted.
    EXPECT_EQ(tables->value28568, loadAt<u32>(enterName, 28568));

    Bytes gearShop(73992, 0);
    for (size_t i = 73200; i < 73260; ++i)
        gearShop[i] = static_cast<u8>(i);
    Result<GearShopTables> shop = readGearShopTables(gearShop);
    ASSERT_OK(shop);
    // The blocks overlap in the module and are copied separately: byte 28 of the block at 73212
    // and byte 0 of the block at 73240 are the same byte, with the value 24.
    EXPECT_EQ(shop->block73240.bytes[0], shop->block73212.bytes[28]);
    EXPECT_EQ(shop->block73240.bytes[4], static_cast<u8>(shop->block73244[0]));
    // Bytes 73244 and 73245 hold 0x1C and 0x1D, so the little-endian value is 0x1D1C.
    EXPECT_EQ(shop->block73244[0], loadAt<u16>(gearShop, 73244));

    Bytes main(153064, 0);
    // The last four bytes of the smallest module are row 8 of nameRowY. A negative number shows
    // that it is read as signed.
    storeAt<s32>(main, 153060, -5);
    Result<MainModuleTables> mainTables = readMainModuleTables(main);
    ASSERT_OK(mainTables);
    EXPECT_EQ(mainTables->nameRowY[8], -5);
}

TEST(MenuTextsTest, PlaceNamesAreFoundByTheFirstKeyAboveTheValue)
{
    // A key is the first value that no longer belongs to its name: 10 already gets the name of key
    // 20. From the last key upwards no key is greater, and the search falls back to the first
    // name; only an empty list finds nothing.
    const std::vector<SavePlaceName> names{{10, {1, 0}}, {20, {2, 0}}, {30, {3, 0}}};
    const auto nameFor = [&](u16 value) { return findSavePlaceName(names, value).value()[0]; };
    EXPECT_EQ(nameFor(9), 1);
    EXPECT_EQ(nameFor(10), 2);
    EXPECT_EQ(nameFor(29), 3);
    EXPECT_EQ(nameFor(30), 1);
    EXPECT_EQ(nameFor(60000), 1);
    EXPECT_FALSE(findSavePlaceName({}, 5));

    // The names are read only from a module longer than 154680 bytes. At that size exactly the
    // list is empty, which is no error, and one more byte brings all 68.
    Bytes module(154680, 0);
    EXPECT_TRUE(readSavePlaceNames(module).empty());
    module.push_back(0);
    EXPECT_EQ(readSavePlaceNames(module).size(), 68u);
    // In a module of zeros a name is just its end byte, which is kept as part of the text.
    EXPECT_EQ(readSavePlaceNames(module)[0].text, Bytes{0});
}

TEST(MenuImagesTest, TheArchiveIsReadFromItsLastEntry)
{
    const Bytes first = sample::writeTim(4, VramImage{.rect = {0, 480, 16, 1}, .pixels = std::vector<u16>(16, 1)},
                                         VramImage{.rect = {448, 0, 4, 4}, .pixels = std::vector<u16>(16, 2)});
    const Bytes second =
        sample::writeTim(16, std::nullopt, VramImage{.rect = {512, 0, 2, 2}, .pixels = std::vector<u16>(4, 3)});
    Result<std::vector<VramImage>> images = readMenuTimArchive(sample::writeTimArchive({first, second}));
    ASSERT_OK(images);
    ASSERT_EQ(images->size(), 3u);
    // Entries come out last to first, and within one TIM the palette precedes the pixels: 512 is
    // from the second TIM, 480 is the first one's palette and 448 its pixels. The order matters
    // where images overlap, since sampling prefers the later image.
    EXPECT_EQ((*images)[0].rect.x, 512);
    EXPECT_EQ((*images)[1].rect.y, 480);
    EXPECT_EQ((*images)[2].rect.x, 448);

    // Three entries need 4 + 3 * 4 = 16 bytes for the count and the offsets, and this archive has
    // 15.
    Bytes shortArchive(15, 0);
    shortArchive[0] = 3;
    EXPECT_EQ(readMenuTimArchive(shortArchive).error(), "the Menu's TIM archive is too short");
    // One entry at offset 8 in a file of 8 bytes: a start exactly at the end is already refused.
    Bytes pastEnd{1, 0, 0, 0, 8, 0, 0, 0};
    EXPECT_EQ(readMenuTimArchive(pastEnd).error(), "a TIM of the Menu's archive starts past its end");
    Bytes lowBits = sample::writeTimArchive({second});
    // Byte 4 is the low byte of the first offset. Its two lowest bits are ignored, so the TIM is
    // still found.
    lowBits[4] |= 3;
    EXPECT_OK(readMenuTimArchive(lowBits));
}

TEST(MenuImagesTest, PortraitsAndTheSaveIcon)
{
    EXPECT_EQ(checkMenuPortraits(Bytes(31327)).error(), "the Menu's portraits are too short");
    EXPECT_OK(checkMenuPortraits(Bytes(31328)));

    // Eight words of four 4-bit pixels by 32 rows make 32 x 32 pixels, more than the icon needs. A
    // larger picture is accepted, and the icon's 16 x 16 pixels fill 128 bytes, each word's low
    // byte first: 0x34 at 0 and 0x12 at 127.
    const Bytes large = sample::writeTim(4, VramImage{.rect = {0, 0, 16, 1}, .pixels = std::vector<u16>(16, 5)},
                                         VramImage{.rect = {0, 0, 8, 32}, .pixels = std::vector<u16>(256, 0x1234)});
    Result<SaveIcon> icon = readSaveIcon(large);
    ASSERT_OK(icon);
    EXPECT_EQ(icon->colours[15], 5);
    EXPECT_EQ(icon->pixels[0], 0x34);
    EXPECT_EQ(icon->pixels[127], 0x12);
    const Bytes noPalette =
        sample::writeTim(16, std::nullopt, VramImage{.rect = {0, 0, 8, 16}, .pixels = std::vector<u16>(128)});
    EXPECT_EQ(readSaveIcon(noPalette).error(), "the save icon is not a 16-colour TIM of 16 x 16 pixels");
}

TEST(MenuImagesTest, WithoutFrame316TheLabelIsSetInTheFont)
{
    const sample::OpenedDisc opened = openSampleDisc();
    Result<MenuFiles> files = loadMenuFiles(opened.image, opened.index, opened.executable);
    ASSERT_OK(files);
    for (const int frame : {512, 514, 521}) {
        const std::span<const SpritePart> parts = files->sheet.frameParts(frame);
        ASSERT_EQ(parts.size(), 1u) << frame;
        // The label set in the font is a picture of its own, found by the part's tag, and not a
        // piece of the disc's sheet.
        EXPECT_NE(files->sheet.image(parts[0].tag), nullptr);
    }
    // The picture starts one pixel left of -85 and one above -71, where a label taken from the
    // sheet stands in frames 512 and 514.
    EXPECT_EQ(files->sheet.frameParts(512)[0].offsetX, -86);
    EXPECT_EQ(files->sheet.frameParts(514)[0].offsetY, -72);
}

} // namespace
} // namespace corvath::test

namespace corvath::test {
namespace {

/// Tables whose command slots step 10 right and 20 down each, with the start list's frames 1 to 6.
MainModuleTables steppedTables()
{
    Bytes program(MainModuleTables::kMinimumSize, 0);
    // The x values grow with the square of the slot, so the steps to the right are 10, 30, 50 and
    // so on up to 190, all different, and a frame's shift tells which step it took. The y step is
    // 20 throughout.
    for (s32 slot = 0; slot < 11; ++slot) {
        storeAt<s32>(program, 150016 + 4 * slot, 100 + 10 * slot * slot);
        storeAt<s32>(program, 150060 + 4 * slot, 20 * slot);
    }
    for (s32 k = 0; k < 6; ++k)
        storeAt<s32>(program, 152020 + 4 * k, 1 + k);
    // Record 8 of a table of 32-byte records gets frames 7 and 8, from which frames 522 and 523
    // are derived.
    storeAt<s32>(program, 152044 + 32 * 8 + 16, 7);
    storeAt<s32>(program, 152044 + 32 * 8 + 20, 8);
    return *readMainModuleTables(program);
}

TEST(MenuImagesTest, SeventeenFramesAreDerivedFromTheCommandSlots)
{
    SpriteSheet sheet;
    // A frame's number is its x offset, so a derived offset shows both its source and its shift.
    // Frame 316 is left out on purpose, which leaves the label's frames without a source.
    for (int frame = 1; frame <= 300; ++frame)
        sheet.setFrame(frame, {SpritePart{.offsetX = static_cast<s16>(frame), .offsetY = 1}});
    const MainModuleTables tables = steppedTables();
    deriveMenuFrames(sheet, tables);

    const auto offsetOf = [&](int frame) {
        const std::span<const SpritePart> parts = sheet.frameParts(frame);
        // A missing frame gives a pair that no expected value equals, so it fails the comparison
        // instead of reading an empty span.
        return parts.empty() ? std::pair(-1000, -1000) : std::pair<int, int>(parts[0].offsetX, parts[0].offsetY);
    };
    // Slot step i is (X[i+1] - X[i], Y[i+1] - Y[i]): here (10 (2i + 1), 20).
    EXPECT_EQ(offsetOf(513), std::pair(271 - 10, 1 - 16));
    EXPECT_EQ(offsetOf(526), std::pair(284 - 10, 1 - 16));
    // The start list's odd places, frames 1, 3 and 5, move by slot steps 0, 1 and 2: frame 516 is
    // 3 + 30 = 33. Its even places take the same steps from frame 518 on.
    EXPECT_EQ(offsetOf(515), std::pair(1 + 10, 21));
    EXPECT_EQ(offsetOf(516), std::pair(3 + 30, 21));
    EXPECT_EQ(offsetOf(517), std::pair(5 + 50, 21));
    EXPECT_EQ(offsetOf(518), std::pair(2 + 10, 21));
    EXPECT_EQ(offsetOf(520), std::pair(6 + 50, 21));
    EXPECT_EQ(offsetOf(528), std::pair(14 + 10, 21));
    EXPECT_EQ(offsetOf(530), std::pair(18 + 50, 21));
    // Step 9 is the last one: X[10] - X[9] = 1100 - 910 = 190.
    EXPECT_EQ(offsetOf(522), std::pair(7 + 190, 21));
    EXPECT_EQ(offsetOf(535), std::pair(20 + 190, 21));
    EXPECT_EQ(offsetOf(523), std::pair(8 + 190, 21));
    // Without frame 316 the label's frames stay empty until the font sets them.
    for (const int frame : {512, 514, 521})
        EXPECT_TRUE(sheet.frameParts(frame).empty()) << frame;
    for (const int frame : {524, 525, 527, 531, 534})
        EXPECT_TRUE(sheet.frameParts(frame).empty()) << frame;
}

TEST(MenuImagesTest, TheAssembledLabelTakesFourPiecesOfFrames316And299)
{
    SpriteSheet sheet;
    sheet.setFrame(316, {SpritePart{.u = 10}, SpritePart{.u = 20}, SpritePart{.u = 30}});
    sheet.setFrame(299, {SpritePart{.u = 40, .width = 50, .height = 9}});
    // The label's corner is passed in and each piece has a fixed place from it: the second at (+6,
    // +2), the third at +11 and the fourth at +30. The first piece is the last part of frame 316.
    const std::optional<std::vector<SpritePart>> label = assembleOptionsLabel(sheet, -85, 49);
    ASSERT_TRUE(label);
    ASSERT_EQ(label->size(), 4u);
    EXPECT_EQ((*label)[0].u, 30);
    EXPECT_EQ((*label)[1].offsetX, -79);
    EXPECT_EQ((*label)[1].offsetY, 51);
    EXPECT_EQ((*label)[2].offsetX, -74);
    // The fourth piece is cut from inside frame 299's part: it starts 26 texels in, 40 + 26 = 66,
    // and is 6 wide at the part's full height.
    EXPECT_EQ((*label)[3].u, 66);
    EXPECT_EQ((*label)[3].width, 6);
    EXPECT_EQ((*label)[3].height, 9);
    EXPECT_EQ((*label)[3].offsetX, -55);

    deriveMenuFrames(sheet, steppedTables());
    EXPECT_EQ(sheet.frameParts(512).size(), 4u);
    // Frame 521 is the label of frame 512 moved by slot step 0, (10, 20).
    EXPECT_EQ(sheet.frameParts(521)[0].offsetX, -85 + 10);
    EXPECT_EQ(sheet.frameParts(521)[0].offsetY, 49 + 20);
}

TEST(MenuImagesTest, TexelsAreSampledFromTheLastImageThatHoldsThem)
{
    const std::vector<VramImage> images{
        {.rect = {448, 256, 2, 1}, .pixels = {0x4321, 0x8765}},
        {.rect = {449, 256, 1, 1}, .pixels = {0xFEDC}},
    };
    const std::array<SpritePart, 1> parts{SpritePart{.u = 2, .width = 4, .height = 1, .pageX = 448, .pageY = 256}};
    // Texels lie four to a word, lowest bits first. From u 2 the word 0x4321 gives 3 and 4; the
    // next two fall in the word at x 449, which both images hold, and the later one's 0xFEDC gives
    // C and D.
    EXPECT_THAT(sampleSheetTexels(parts, images), testing::ElementsAre(3, 4, 0xC, 0xD));
    // Nine texels from u 2 run to texel 10, in the word at x 450 that neither image holds. One
    // texel without a source empties the whole result, so a digest is never taken of part of a
    // label.
    const std::array<SpritePart, 1> outside{SpritePart{.u = 2, .width = 9, .height = 1, .pageX = 448, .pageY = 256}};
    EXPECT_TRUE(sampleSheetTexels(outside, images).empty());
    const std::array<SpritePart, 1> bytes{SpritePart{.width = 1, .height = 1, .depth = 1, .pageX = 448}};
    EXPECT_TRUE(sampleSheetTexels(bytes, images).empty());
}

} // namespace
} // namespace corvath::test

namespace corvath::test {
namespace {

/// Frame 316's three pieces and frame 299's end over one 4-bit image of the parts' page.
struct LabelSheet {
    LabelSheet()
    {
        const auto piece = [](u16 u, s16 x) {
            return SpritePart{.u = u, .width = 4, .height = 2, .offsetX = x, .offsetY = 3, .pageX = 448, .pageY = 256};
        };
        // The parts stand at x 10, 20 and 5 and y 3, so the frame's corner comes from the third
        // part and not from the first.
        sheet.setFrame(316, {piece(0, 10), piece(4, 20), piece(8, 5)});
        sheet.setFrame(299, {SpritePart{.width = 40, .height = 2, .pageX = 448, .pageY = 256}});
        VramImage image{.rect = {448, 256, 16, 2}};
        for (u16 i = 0; i < 32; ++i)
            image.pixels.push_back(static_cast<u16>(0x1111 * (i % 15)));
        images.push_back(image);
    }

    SpriteSheet sheet;
    std::vector<VramImage> images;
    KnownDigests digests;
};

TEST(MenuImagesTest, AKnownAssembledLabelStaysAssembled)
{
    LabelSheet label;
    EXPECT_FALSE(assembledOptionsLabelMatches(label.sheet, label.images, label.digests));
    // The label may be assembled at (0, 0) here, because the texels depend on where the parts are
    // read from and not on where they are drawn.
    const Bytes texels = sampleSheetTexels(*assembleOptionsLabel(label.sheet, 0, 0), label.images);
    ASSERT_FALSE(texels.empty());
    label.digests.set(kAssembledOptionsLabelKey, sha1(texels));
    EXPECT_TRUE(assembledOptionsLabelMatches(label.sheet, label.images, label.digests));
}

TEST(MenuImagesTest, AKnownFrame316IsTakenWholeAndPlacedByItsCorner)
{
    const MainModuleTables tables = steppedTables();
    for (const bool firstParts : {false, true}) {
        LabelSheet label;
        // Without a matching digest the label is refused, and frame 316 is still as it was when
        // its texels are sampled next.
        EXPECT_FALSE(takeOptionsLabelFromSheet(label.sheet, tables, label.images, label.digests));
        const std::span<const SpritePart> parts = label.sheet.frameParts(316);
        // Frame 316 has just three parts here, so both rounds sample the same texels and differ
        // only in the key they are stored under. Either key must be enough.
        const Bytes texels = sampleSheetTexels(firstParts ? parts.first(3) : parts, label.images);
        label.digests.set(firstParts ? kFirstPartsOptionsLabelKey : kWholeOptionsLabelKey, sha1(texels));
        ASSERT_TRUE(takeOptionsLabelFromSheet(label.sheet, tables, label.images, label.digests));
        // The parts' corner is (5, 3).
        EXPECT_EQ(label.sheet.frameParts(512)[2].offsetX, -85);
        // The whole frame moves so that its corner (5, 3) comes to (-85, 49), a shift of (-90,
        // +46): the first part goes from x 10 to -80, and the parts keep their distances.
        EXPECT_EQ(label.sheet.frameParts(512)[0].offsetX, -80);
        EXPECT_EQ(label.sheet.frameParts(512)[0].offsetY, 49);
        EXPECT_EQ(label.sheet.frameParts(514)[2].offsetY, -71);
        EXPECT_EQ(label.sheet.frameParts(521)[2].offsetX, -85 + 10);
        EXPECT_EQ(label.sheet.frameParts(521)[2].offsetY, 49 + 20);
    }
}

} // namespace
} // namespace corvath::test
