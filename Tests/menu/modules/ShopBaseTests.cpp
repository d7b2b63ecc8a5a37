// The shop base's look-ups, its list pointer and scroll thumb, the faces' reveal and its questions.
#include "Formats/MessageWriter.h"
#include "ShopBaseRig.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "kernel/state/CharacterRecord.h"
#include "text/TextAssets.h"
#include "text/TextContext.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// Stands in every place before a number's first digit; a digit d itself has the code 16 + d, so 7
// is 23.
constexpr u16 kBlank = 195;

// Each pair is a byte offset and a value, stored low byte first: {4, 240} puts 0xF0 at byte 4 and
// 0 at byte 5. Bytes no pair names stay 0, and an offset may be at most 14, since the value takes
// two of the 16 bytes.
Bytes record16(std::initializer_list<std::pair<size_t, u16>> fields)
{
    Bytes record(16, 0);
    for (const auto& [at, value] : fields) {
        record[at] = static_cast<u8>(value);
        record[at + 1] = static_cast<u8>(value >> 8);
    }
    return record;
}

// Blanks stand only before the first digit: the 0 inside 305 is written as 16, and the number 0
// keeps its last place, so it reads as one digit and not as five blanks.
TEST(ShopBaseTest, NumbersBecomeFiveRightAlignedTextCodes)
{
    struct Case {
        u32 number;
        std::array<u16, 5> codes;
    };
    for (const Case& c : {Case{7, {kBlank, kBlank, kBlank, kBlank, 23}}, Case{10000, {17, 16, 16, 16, 16}},
                          Case{0, {kBlank, kBlank, kBlank, kBlank, 16}}, Case{305, {kBlank, kBlank, 19, 16, 21}}}) {
        EXPECT_EQ(numberToTextCodes(c.number), c.codes) << c.number;
    }
}

// On the sample game's font and glyph map a row's price, written from x 140, ends by x 180, where the row's cart mark
// stands, however many digits it has.
TEST(ShopBaseTest, TheSamplesPricesEndWhereTheCartMarkStands)
{
    // The shop keeps pointers into the assets' font and name tables, so the assets are declared
    // before the rig and outlive it.
    const sample::OpenedDisc disc = openSampleDisc();
    const TextAssets assets = sample::require(buildTextAssets(disc.image, disc.index, disc.executable));
    ShopBaseRig rig;
    rig.shop->services.text = {.font = &assets.font, .nameTables = &assets.nameTables};
    for (const u32 price : {7u, 60u, 240u, 9999u, 99999u}) {
        rig.shop->drawListRow(0, sample::gameText("Oak Club"), price, 129, 130);
        EXPECT_LE(s32{rig.shop->rows[0].number.width}, 180 - 140) << price;
        // Without this a price that drew nothing at all would pass the limit above with width 0.
        EXPECT_GT(s32{rig.shop->rows[0].number.width}, 0) << price;
    }
}

// Eight entries fill one page, so up to eight the thumb takes the whole track, 100 high from y 50.
// A longer list has a thumb 60 high with 40 left to move in, at 50 + 40 * top / (count - 8): 20
// entries from 6 give 50 + 40 * 6 / 12 = 70, and the last possible top, 12, gives 90, where the
// thumb ends at 150 like the track.
TEST(ShopBaseTest, ScrollThumbIsWholeForOnePageAndSlidesOverLongerLists)
{
    struct Case {
        s32 count;
        s32 top;
        s32 y;
        s32 height;
    };
    ShopBaseRig rig;
    for (const Case& c :
         {Case{3, 0, 50, 100}, Case{8, 0, 50, 100}, Case{9, 1, 90, 60}, Case{20, 6, 70, 60}, Case{20, 12, 90, 60}}) {
        rig.shop->drawScrollBar(c.count, c.top);
        const GpuPrimitive& thumb = rig.shop->scrollThumb;
        EXPECT_EQ(thumb.vertices[0].x, 12);
        EXPECT_EQ(thumb.vertices[1].x - thumb.vertices[0].x, 8);
        EXPECT_EQ(thumb.vertices[0].y, c.y) << c.count << " entries from " << c.top;
        EXPECT_EQ(thumb.vertices[2].y - thumb.vertices[0].y, c.height) << c.count << " entries from " << c.top;
    }
}

// A weapon's price is the u16 at byte 4, an accessory's and an item's the one at byte 2. The 999
// at byte 4 of the last two records shows up if the weapon's place is read for them. A sale pays
// half, rounded down, so 101 gives 50, and an item has no equip mask.
TEST(ShopBaseTest, PricesStandWhereEachKindKeepsThem)
{
    ShopBaseRig rig;
    rig.parts.files.equipment.weapons = record16({{0, 0x5}, {4, 240}});
    rig.parts.files.equipment.accessories = record16({{0, 0x2}, {2, 101}, {4, 999}});
    rig.parts.files.dataSection1 = record16({{2, 30}, {4, 999}});
    const ShopBase& shop = *rig.shop;
    EXPECT_EQ(ShopBase::priceOf(shop.itemRecord(0, ItemKind::Weapon), ItemKind::Weapon), 240);
    EXPECT_EQ(ShopBase::priceOf(shop.itemRecord(0, ItemKind::Accessory), ItemKind::Accessory), 101);
    EXPECT_EQ(ShopBase::salePriceOf(shop.itemRecord(0, ItemKind::Accessory), ItemKind::Accessory), 50);
    EXPECT_EQ(ShopBase::priceOf(shop.itemRecord(0, ItemKind::Item), ItemKind::Item), 30);
    EXPECT_EQ(ShopBase::equipMaskOf(shop.itemRecord(0, ItemKind::Weapon), ItemKind::Weapon), 0x5);
    EXPECT_EQ(ShopBase::equipMaskOf(shop.itemRecord(0, ItemKind::Item), ItemKind::Item), 0);
    // Past the tables, and a record too short for its price.
    EXPECT_TRUE(shop.itemRecord(1, ItemKind::Weapon).empty());
    EXPECT_EQ(ShopBase::priceOf(shop.itemRecord(1, ItemKind::Item), ItemKind::Item), 0);
    // Five bytes hold the accessory's price at bytes 2 and 3, but only the first half of a
    // weapon's at bytes 4 and 5, so the weapon's price is 0 and not half a value.
    const Bytes shortRecord{0xFF, 0xFF, 9, 0, 0};
    EXPECT_EQ(ShopBase::priceOf(shortRecord, ItemKind::Weapon), 0);
    EXPECT_EQ(ShopBase::priceOf(shortRecord, ItemKind::Accessory), 9);
}

// Bit n of the mask stands for character n, whichever slot holds the id: accessory 3 in the first
// slot of character 0 and the last of character 2 gives 0b101. Character 3 wears it three times
// and still adds no bit.
TEST(ShopBaseTest, EquippedMaskNamesThePresentWearers)
{
    ShopBaseRig rig;
    GameState& game = rig.parts.game;
    // Character 3 has joined but is away.
    game.setJoinedCharacters(0xF);
    // The rig's constructor looked for the characters before the joined mask changed, so the
    // look-up is repeated.
    rig.shop->findPresentCharacters();
    game.character(0).accessoryIndices = {3, 0, 0};
    game.character(2).accessoryIndices = {0, 0, 3};
    game.character(3).accessoryIndices = {3, 3, 3};
    game.character(1).weaponIndex = 2;
    game.character(1).secondPairedWeaponIndex = 60;
    // Character 2 has id 60 here, yet the mask expected for 60 has only character 1's bit.
    game.character(2).carried107[3] = 60;
    const ShopBase& shop = *rig.shop;
    EXPECT_EQ(shop.equippedMask(3, ItemKind::Accessory), 0b101);
    EXPECT_EQ(shop.equippedMask(2, ItemKind::Weapon), 0b10);
    // From 50 up a weapon is looked for only in the upper five slots.
    EXPECT_EQ(shop.equippedMask(60, ItemKind::Weapon), 0b10);
    EXPECT_EQ(shop.equippedMask(3, ItemKind::Item), 0);
    // Id 0 marks an empty slot: characters 0 and 2 have such slots, and neither counts as a
    // wearer.
    EXPECT_EQ(shop.equippedMask(0, ItemKind::Accessory), 0);
}

// Places are filled without gaps: characters 0, 2 and 5 take the first three x values, 10, 40 and
// 70, not the ones at their own numbers. The rig gives each face frame its character's number as
// u, which is how a face is recognised here.
TEST(ShopBaseTest, FacesStandInTheOrderOfThePresentCharacters)
{
    static constexpr std::array<s32, 11> kFaceX{10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310};
    ShopBaseRig rig([](TestShop& shop) { return shop.revealFaces(kFaceX); });
    rig.parts.game.setJoinedCharacters(0b100101);
    rig.parts.game.setAvailableCharacters(0b100101);
    rig.shop->findPresentCharacters();
    rig.frame();
    ASSERT_EQ(rig.shop->faceRow.size(), 1u);
    EXPECT_EQ(rig.framesUntilDone(), 11);
    const std::vector<GpuPrimitive>& faces = rig.shop->faceRow;
    ASSERT_EQ(faces.size(), 3u);
    const std::array<std::pair<u8, s16>, 3> expected{{{0, 10}, {2, 40}, {5, 70}}};
    for (size_t n = 0; n < faces.size(); ++n) {
        EXPECT_EQ(faces[n].vertices[0].u, expected[n].first);
        EXPECT_EQ(faces[n].vertices[0].x, expected[n].second);
        EXPECT_EQ(faces[n].vertices[0].y, 166);
    }
}

// The pointer starts on phase 4 and steps on draws 6, 12, 18, 24 and 30, so the first phase lasts
// five draws and the later ones six. After phase 0 it goes back to 4, which the thirtieth draw
// shows.
TEST(ShopBaseTest, ListPointerStepsDownAPhaseOnEverySixthDraw)
{
    ShopBaseRig rig;
    for (u16 phase = 0; phase < 5; ++phase)
        rig.parts.files.sheet.setFrame(347 + phase, {SpritePart{.u = phase, .width = 16, .height = 16}});
    ShopBase& shop = *rig.shop;
    shop.resetListPointer();
    std::vector<u8> phases;
    for (s32 draw = 0; draw < 30; ++draw) {
        shop.drawListPointer(3);
        phases.push_back(shop.listPointer.quad.vertices[0].u);
    }
    const std::vector<u8> expected{4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2,
                                   2, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 4};
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(shop.listPointer.quad.vertices[0].x, 28);
    // Rows are 13 apart from y 50, so row 3 puts the pointer at 89.
    EXPECT_EQ(shop.listPointer.quad.vertices[0].y, 50 + 13 * 3);
}

TEST(ShopBaseTest, TimedAnswerWithNoInputIsNoAfterSixtyFrames)
{
    // 9 is neither yes nor no, so the 0 expected at the end proves that the screen wrote its
    // answer. Being static, the variable can be used by a lambda that captures nothing.
    static u8 answer = 9;
    ShopBaseRig rig([](TestShop& shop) { return shop.awaitAnswer(0, true, answer); });
    EXPECT_EQ(rig.framesUntilDone(), 61);
    EXPECT_EQ(answer, 0);
}

// The question opens on the right choice, no, so Cross alone answers 0 and yes needs Left first.
// Circle answers 0 even from the left choice and plays no confirm cue.
TEST(ShopBaseTest, QuestionIsYesOnlyForTheLeftChoiceConfirmed)
{
    struct Case {
        std::vector<PadButton> presses;
        u8 answer;
        bool confirmCue;
    };
    for (const Case& c : {Case{{PadButton::Left, PadButton::Cross}, 1, true},
                          Case{{PadButton::Left, PadButton::Right, PadButton::Cross}, 0, true},
                          Case{{PadButton::Cross}, 0, true}, Case{{PadButton::Left, PadButton::Circle}, 0, false}}) {
        static u8 answer = 9;
        ShopBaseRig rig([](TestShop& shop) { return shop.askYesNo(143, answer); });
        rig.shop->showChoiceCursors();
        // The presses wait until the right choice's cursor is up. The limit of 20 frames lets a
        // question that never appears fail the asserts below instead of looping for ever.
        for (s32 k = 0; k < 20 && !rig.shop->smallCursorShown[3]; ++k)
            rig.frame();
        ASSERT_TRUE(rig.shop->messageShown);
        ASSERT_EQ(rig.shop->smallCursorShown[3], 1);
        for (const PadButton button : c.presses)
            rig.frame(button);
        rig.framesUntilDone();
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(rig.shop->messageShown);
        EXPECT_FALSE(rig.shop->windowShown[4]);
        EXPECT_EQ(rig.shop->smallCursorShown[2] | rig.shop->smallCursorShown[3], 0);
        const std::vector<u16>& cues = rig.parts.sound.cues;
        // The rig's pad table has cue 0 for Cross, so the one confirm cue counted here is the
        // question's own.
        EXPECT_EQ(std::ranges::count(cues, menu_cue::kConfirm), c.confirmCue ? 1 : 0);
    }
}

// Window 4 has to open before the message shows, and the total waits with it: drawing the number
// leaves its state at 2, and it becomes 1 once the message is up.
TEST(ShopBaseTest, MessageWindowGrowsBeforeItsTextAndTotalShows)
{
    ShopBaseRig rig([](TestShop& shop) { return shop.showMessage(140); });
    rig.shop->drawNumber9(1234, 104, 84);
    EXPECT_EQ(rig.shop->totalCostState, 2);
    rig.frame();
    EXPECT_TRUE(rig.shop->windowOpening[4]);
    EXPECT_FALSE(rig.shop->messageShown);
    rig.framesUntilDone();
    EXPECT_TRUE(rig.shop->messageShown);
    EXPECT_EQ(rig.shop->totalCostState, 1);
    EXPECT_EQ(rig.shop->windowTargets[4].width, 188);
    // Nine digits, blanks left out: 1234 stands in the last four places.
    ASSERT_EQ(rig.shop->totalCost.size(), 4u);
    // Places are 8 apart, and 1234 leaves five of the nine blank, so its first digit stands at 104
    // + 3 + 40 = 147.
    EXPECT_EQ(rig.shop->totalCost[0].vertices[0].x, 104 + 3 + 8 * 5);
}

} // namespace
} // namespace corvath::test
