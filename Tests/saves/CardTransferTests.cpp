/*
 * Checks the path between the save folder and memory card images, in both directions. Sealed saves
 * with a chosen story number and made-up menu files go in, and the tests compare header bytes,
 * directory names and the saves that come back. The header tests call the builder directly, while
 * the transfer tests put files in a temporary folder and run the export and import over them. Many
 * expected values are spelled out as bytes, so a layout change shows even when writer and reader
 * change together.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "menufiles/MenuFiles.h"
#include "saves/card/CardSave.h"
#include "saves/card/CardTransfer.h"
#include "saves/card/MemoryCard.h"
#include "saves/card/SaveHeader.h"
#include "saves/folder/SaveFolder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace corvath {
namespace {

using test::TemporaryFolder;

// Offset of the story number in the save data, a 16-bit value stored low byte first. It picks the
// line of the place titles.
constexpr size_t kStoryAt = 4404;

// Fill and story must be in place before sealing, because the checksum covers them. The fill lets
// a test tell apart two saves with the same story.
SaveData saveAtStory(u16 story, u8 fill = 0)
{
    SaveData save;
    save.bytes.fill(fill);
    save.bytes[kStoryAt] = static_cast<u8>(story);
    save.bytes[kStoryAt + 1] = static_cast<u8>(story >> 8);
    return sealSaveData(save);
}

// Colours count up from 0x100 and pixels from 0, so a byte in a built header shows which entry it
// came from.
MenuFiles filesWithTitles(std::string_view titles)
{
    MenuFiles files;
    files.chapterTitles.assign(titles.begin(), titles.end());
    for (size_t i = 0; i < files.saveIconColours.size(); ++i)
        files.saveIconColours[i] = static_cast<u16>(0x100 + i);
    std::iota(files.saveIconPixels.begin(), files.saveIconPixels.end(), u8{0});
    return files;
}

std::string placeOf(std::string_view titles, u16 line)
{
    const auto text = savePlaceText(asBytes(titles), line);
    return std::string(text.begin(), text.end());
}

TEST(SaveHeader, TitlesTheSaveAsTheCardBrowserShowsIt)
{
    const MenuFiles files = filesWithTitles("Village\nMeadow\n");
    const SaveData save = saveAtStory(1);
    const std::array<u8, 256> header = buildSaveHeader(files, 14, save.bytes);
    // Slot 14 is shown as 15, and story 1 picks the second title. The text starts at byte 4; 18
    // bytes of name, 8 of "/No.", 4 of digits and 2 of space put the place at byte 36.
    const Bytes lead = {'S', 'C', 0x11, 1,
                        // T E S S A R I N E, full width.
                        0x82, 0x73, 0x82, 0x64, 0x82, 0x72, 0x82, 0x72, 0x82, 0x60, 0x82, 0x71, 0x82, 0x68, 0x82, 0x6D,
                        0x82, 0x64,
                        // "/No.", the slot plus one as "15", a full-width space, the place.
                        0x81, 0x5E, 0x82, 0x6D, 0x82, 0x8F, 0x81, 0x44, 0x82, 0x50, 0x82, 0x54, 0x81, 0x40, 'M', 'e',
                        'a', 'd', 'o', 'w', 0};
    EXPECT_EQ(Bytes(header.begin(), header.begin() + lead.size()), lead);
    EXPECT_TRUE(std::all_of(header.begin() + lead.size(), header.begin() + 96, [](u8 b) { return b == 0; }));
    // The sixteen colours fill bytes 96 to 127, low byte first, so the last one, 0x10F, is stored
    // as 0F 01. The 128 pixel bytes follow.
    EXPECT_EQ(header[96], 0x00);
    EXPECT_EQ(header[97], 0x01);
    EXPECT_EQ(header[126], 0x0F);
    EXPECT_EQ(header[127], 0x01);
    EXPECT_EQ(header[128], 0);
    EXPECT_EQ(header[255], 127);

    // Slot 0 gives "01": the number keeps two digits.
    const std::array<u8, 256> first = buildSaveHeader(files, 0, save.bytes);
    EXPECT_EQ(Bytes(first.begin() + 30, first.begin() + 34), (Bytes{0x82, 0x4F, 0x82, 0x50}));
    // Short data counts as story 0.
    const std::array<u8, 256> shortData = buildSaveHeader(files, 0, ByteSpan(save.bytes).first(4405));
    EXPECT_EQ(shortData[36], 'V');
}

TEST(SaveHeader, PlaceTextIsOneLineOfAtMostThirtyBytes)
{
    const std::string forty(40, 'x');
    // The literal is split after \x0A because a hex escape swallows every hex digit that follows,
    // and "a" is one.
    const std::string titles = "first\n" + forty +
                               "\n\x82\x0A"
                               "a\nsix ch";
    EXPECT_EQ(placeOf(titles, 0), std::string("first") + std::string(25, '\0'));
    EXPECT_EQ(placeOf(titles, 1), std::string(30, 'x'));
    // Counting lines, a Shift-JIS lead byte takes the byte after it, even a line break; the text itself ends at it.
    EXPECT_EQ(placeOf(titles, 2), std::string("\x82") + std::string(29, '\0'));
    EXPECT_EQ(placeOf(titles, 3), std::string("six ch") + std::string(24, '\0'));
    // A line past the end of the titles gives thirty zeros, not an error.
    EXPECT_EQ(placeOf(titles, 4), std::string(30, '\0'));
    EXPECT_EQ(placeOf(titles, 600), std::string(30, '\0'));
    // The explicit length keeps the zero byte inside the string; the place text must stop there.
    EXPECT_EQ(placeOf(std::string("ab\0cd", 5), 0), std::string("ab") + std::string(28, '\0'));
}

TEST(CardTransfer, ExportsACardOfTheFolder)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    const MenuFiles files = filesWithTitles("Village\nMeadow\n");
    // Card 1 covers slots 15 to 29, so these two are its first and last. Slot 30 belongs to the
    // next card and must stay out.
    ASSERT_OK(folder.saveToSlot(15, saveAtStory(0, 1)));
    ASSERT_OK(folder.saveToSlot(29, saveAtStory(1, 2)));
    ASSERT_OK(folder.saveToSlot(30, saveAtStory(1, 3)));

    const Result<Bytes> image = cardImageFromFolder(folder, 1, files);
    ASSERT_OK(image);
    ASSERT_EQ(image->size(), 131072u);
    // Frame 0 is "MC" and zeros, so its checksum is 'M' ^ 'C'.
    EXPECT_EQ((*image)[127], 0x0E);

    const std::vector<CardSave> saves = *readMemoryCardImage(*image);
    ASSERT_EQ(saves.size(), 2u);
    // The last character counts up from '0' by place on the card: place 14 gives 0x30 + 14 = 0x3E,
    // which is '>'.
    EXPECT_EQ(saves[0].name, "BASLUS-081520");
    EXPECT_EQ(saves[1].name, "BASLUS-08152>");
    // The number in the title restarts on each card too, so slot 15 reads "01" and slot 29 reads
    // "15".
    EXPECT_EQ(saves[0].bytes[33], 0x50);
    EXPECT_EQ(saves[1].bytes[31], 0x50);
    EXPECT_EQ(saves[1].bytes[33], 0x54);
    EXPECT_EQ(Bytes(image->begin() + 8192, image->begin() + 8192 + 256),
              Bytes(saves[0].bytes.begin(), saves[0].bytes.begin() + 256));
    EXPECT_EQ(*readSaveBlock(saves[1]), saveAtStory(1, 2));
    // The data's own slot byte stays as it was written.
    EXPECT_EQ(readSaveBlock(saves[0])->bytes[35], 1);

    const std::vector<SaveData> imported = *savesFromCardImage(*image);
    EXPECT_EQ(imported, (std::vector<SaveData>{saveAtStory(0, 1), saveAtStory(1, 2)}));

    // A card without saves still gives a readable image, while an unknown card number is an error.
    EXPECT_EQ(readMemoryCardImage(*cardImageFromFolder(folder, 3, files))->size(), 0u);
    EXPECT_EQ(cardImageFromFolder(folder, 8, files).error(), "there is no save store 8");
}

TEST(CardTransfer, ADamagedSlotEndsTheExport)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    ASSERT_OK(folder.saveToSlot(0, saveAtStory(0)));
    // Folder and file names count from one, so this is slot 1 of card 0. The sound save beside it
    // does not rescue the export.
    temporary.write("Card1/No02.sav", "short");
    const Result<Bytes> image = cardImageFromFolder(folder, 0, filesWithTitles(""));
    ASSERT_TRUE(image.failed());
    EXPECT_NE(image.error().find("No02.sav is damaged: a save's data is 7936 bytes, not 5"), std::string::npos)
        << image.error();
}

TEST(CardTransfer, ImportsOnlyTheGamesSoundSaves)
{
    Bytes good(256);
    const SaveData save = saveAtStory(7, 4);
    good.insert(good.end(), save.bytes.begin(), save.bytes.end());
    Bytes damaged = good;
    // Byte 300 is byte 44 of the data, behind the 256-byte header, so the flipped bit no longer
    // agrees with the checksum.
    damaged[300] ^= 1;
    // The first save is sound but carries another name, the second has the right name but damaged
    // data. Both are passed over, and the result is an empty list, not an error.
    const Bytes card = *writeMemoryCardImage({{"BASLUS-08153A", good}, {"BASLUS-081521", damaged}});
    const Result<std::vector<SaveData>> none = savesFromCardImage(card);
    ASSERT_OK(none);
    EXPECT_TRUE(none->empty());

    // A single save can also come behind a 54-byte header that starts with its name.
    Bytes single(54);
    std::string_view name = "BASLUS-08152X";
    std::copy(name.begin(), name.end(), single.begin());
    Bytes block = good;
    block[0] = 'S';
    block[1] = 'C';
    single.insert(single.end(), block.begin(), block.end());
    EXPECT_EQ(*savesFromCardImage(single), std::vector<SaveData>{save});

    EXPECT_EQ(savesFromCardImage(Bytes(100)).error(), "not a memory card image");
}

TEST(CardTransfer, DamagedImagesAreReadOrRefused)
{
    const TemporaryFolder temporary;
    const SaveFolder folder(temporary.path());
    for (u32 slot = 0; slot < 3; ++slot)
        ASSERT_OK(folder.saveToSlot(slot, saveAtStory(static_cast<u16>(slot), static_cast<u8>(slot))));
    const Bytes card = *cardImageFromFolder(folder, 0, filesWithTitles("a\nb\n"));
    test::MutationOptions options;
    // The focus spans the directory block and the three blocks that the saves fill.
    options.focusLength = 4 * 8192;
    test::forEachMutation(
        card,
        [](const Bytes& mutated) {
            const Result<std::vector<SaveData>> saves = savesFromCardImage(mutated);
            // Refusal is a fair outcome. An image that is read can give at most one save for each
            // of the card's fifteen save blocks.
            if (saves.failed())
                return false;
            EXPECT_LE(saves->size(), 15u);
            return true;
        },
        options);
}

} // namespace
} // namespace corvath
