// The main Menu's readouts and panels as the frame step draws them, and its closing.
#include "base/ByteWriter.h"
#include "kernel/state/GameState.h"
#include "menu/main/MenuRig.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

/// Digit frames 0 to 9, told apart by their texture's u.
void setDigitFrames(MenuFiles& files)
{
    // Digit d starts at u = 10 * d, which lets digitsAt turn a drawn quad back into its digit by
    // dividing by 10. Changing the factor here means changing it there too.
    for (u16 digit = 0; digit <= 9; ++digit)
        files.sheet.setFrame(digit, {SpritePart{.u = static_cast<u16>(10 * digit), .width = 8, .height = 8}});
}

/// The x and the digit of each drawn primitive.
std::vector<std::pair<s32, s32>> digitsAt(std::span<const GpuPrimitive> list)
{
    // The pairs keep the drawing order, so a comparison checks the order of the digits as well as
    // their places.
    std::vector<std::pair<s32, s32>> placed;
    for (const GpuPrimitive& primitive : list)
        placed.emplace_back(primitive.vertices[0].x, primitive.vertices[0].u / 10);
    return placed;
}

// The last digit always stands 64 to the right of the given x and the sign at 80, so a shorter
// amount starts further right. 305 takes columns 48, 56 and 64: no leading zeros are drawn, but
// the zero inside the number is.
TEST(MainMenuDrawingTest, MoneyIsRightAlignedBeforeItsSign)
{
    MenuRig rig;
    setDigitFrames(rig.parts.files);
    rig.parts.game.setMoney(305);
    rig.menu->drawMoney(216, 182);
    using Placed = std::vector<std::pair<s32, s32>>;
    EXPECT_EQ(digitsAt(rig.menu->moneyDigits), (Placed{{216 + 48, 3}, {216 + 56, 0}, {216 + 64, 5}}));
    ASSERT_FALSE(rig.menu->moneySign.empty());
    EXPECT_EQ(rig.menu->moneySign.front().vertices[0].x, 216 + 80);
    EXPECT_EQ(rig.menu->shown[main_shown::kMoney], 1);
}

TEST(MainMenuDrawingTest, PlayTimeDigitsStandInTheirColumnsBetweenTwoColons)
{
    MenuRig rig;
    setDigitFrames(rig.parts.files);
    // 12 hours, 34 minutes and 56 seconds at 60 frames a second.
    rig.parts.game.frameCounter = ((12 * 60 + 34) * 60 + 56) * 60;
    // The frame step splits the counter into digits, and drawPlayTime then draws from those, so it
    // has to run first. The time is chosen so that each digit equals its own index, which is why
    // the loop below can expect k.
    rig.menu->finishFrame();
    EXPECT_EQ(rig.menu->playTimeDigits, (std::array<s32, 7>{0, 1, 2, 3, 4, 5, 6}));
    rig.menu->drawPlayTime(208, 202);
    // Three digits of hours, two of minutes and two of seconds, 8 pixels apart. The gaps at 24 and
    // 48 are left for the colons, and the leading zero of the hours is drawn.
    const std::array<s32, 7> columns{0, 8, 16, 32, 40, 56, 64};
    for (size_t k = 0; k < columns.size(); ++k) {
        ASSERT_FALSE(rig.menu->playTimeDigitSprites[k].empty());
        EXPECT_EQ(digitsAt(rig.menu->playTimeDigitSprites[k]).front(),
                  (std::pair<s32, s32>{208 + columns[k], static_cast<s32>(k)}));
    }
    EXPECT_EQ(rig.menu->playTimeSeparators[0].front().vertices[0].x, 208 + 24);
    EXPECT_EQ(rig.menu->playTimeSeparators[1].front().vertices[0].x, 208 + 48);
}

// The keys follow the character, not the slot; fixed fields leave gaps for blank digits, packed ones close up.
TEST(MainMenuDrawingTest, PanelKeysFollowTheCharacterAndFieldsKeepTheirShapes)
{
    MenuRig rig;
    setDigitFrames(rig.parts.files);
    rig.parts.files.sheet.setFrame(332, {SpritePart{.width = 16, .height = 16}});
    // The offsets come in x, y pairs, one pair for each field, so field C's pair starts at index
    // 4.
    auto& offsets = rig.parts.files.mainTables.panelFieldOffsets.values;
    offsets[0] = 10; // field A: the level
    offsets[1] = 20;
    offsets[4] = 30; // field C: stat 1
    offsets[5] = 40;
    CharacterRecord& record = rig.parts.game.character(2);
    record.level = 7;
    record.stats[1] = 5;
    // Character 2 stands in slot 1, so a key built from the slot would start at 256 instead of 512
    // and fail the checks below.
    rig.menu->partySlots = {MainMenu::kEmptySlot, 2, MainMenu::kEmptySlot};
    // Start and end are the same point, which holds the panel at 104, 62 while its parts are
    // placed relative to it.
    rig.menu->startPanelMotion(104, 62, 104, 62, 0, 1);
    rig.menu->buildPartyPanel(1, 2);
    rig.menu->queuePartyPanels();
    const PartyPanel& panel = rig.menu->partyPanels[1];
    const u32 base = 2 * 256;
    ASSERT_FALSE(panel.slotFrame.empty());
    EXPECT_EQ(panel.slotFrame.front().key, base + 4096);
    EXPECT_EQ(panel.nameQuad.key, base + 4112);
    ASSERT_EQ(panel.fields[0].size(), 1u);
    EXPECT_EQ(panel.fields[0].front().key, base + 4240);
    // The one-digit level keeps the place of the two blank digits before it, 8 pixels each, hence
    // the extra 16. The stat in field C is packed and starts right at its offset.
    EXPECT_EQ(panel.fields[0].front().vertices[0].x, 104 + 10 + 16);
    EXPECT_EQ(panel.fields[0].front().vertices[0].y, 62 + 20);
    ASSERT_EQ(panel.fields[2].size(), 1u);
    EXPECT_EQ(panel.fields[2].front().key, base + 4176);
    EXPECT_EQ(panel.fields[2].front().vertices[0].x, 104 + 30);
    EXPECT_EQ(panel.fields[2].front().vertices[0].y, 62 + 40);
}

TEST(MainMenuDrawingTest, ClosingRemembersTheCursorUpToSixAndEndsOnAnEvenFrame)
{
    struct Case {
        u8 parameter;
        s32 cursor;
        u8 remembered;
    };
    // The old value 3 differs from both cursors, so it shows when nothing was stored: cursor 7 is
    // beyond the range that is remembered, and a Menu opened with a parameter leaves the value
    // alone even for cursor 5.
    for (const Case c : {Case{0, 5, 5}, Case{0, 7, 3}, Case{1, 5, 3}}) {
        SCOPED_TRACE(c.cursor);
        MenuRig rig({.mode = 0, .parameter = c.parameter});
        rig.parts.game.headerKind = 3;
        rig.menu->listCursor = c.cursor;
        rig.menu->shown[main_shown::kMoney] = rig.menu->shown[main_shown::kPlayTime] = 1;
        rig.run(rig.menu->closeMainMenu());
        rig.framesUntilDone();
        EXPECT_EQ(rig.parts.game.headerKind, c.remembered);
        EXPECT_EQ(rig.menu->shown[main_shown::kMoney], 0);
        EXPECT_EQ(rig.menu->shown[main_shown::kPlayTime], 0);
        EXPECT_EQ(rig.menu->windowsOn, 0);
        EXPECT_EQ(rig.menu->frameParity, 0);
    }
}

TEST(MainMenuDrawingTest, PageDotsShowOnlyWithTheCardsAndFollowTheCardPage)
{
    MenuRig rig;
    // A card page alone brings up no dots; they appear in the second frame step, after the card
    // lists and the saves panel are on.
    rig.menu->cardPage = 4;
    rig.menu->finishFrame();
    EXPECT_FALSE(rig.menu->frameOutput.pageIndicator.shown);
    rig.menu->cardListsShown = 1;
    rig.menu->savesPanelState = 1;
    rig.menu->finishFrame();
    EXPECT_TRUE(rig.menu->frameOutput.pageIndicator.shown);
    EXPECT_EQ(rig.menu->frameOutput.pageIndicator.current, 4);
    EXPECT_EQ(rig.menu->frameOutput.pageIndicator.count, 8);
}

// The sound setting's page of three modes is drawn while the setting is up: entry 1's label, which stays unselected.
TEST(MainMenuDrawingTest, SoundSettingShowsItsPageLabels)
{
    MenuRig rig;
    auto& table = rig.parts.files.mainTables.block150368.bytes;
    // Each entry is a pair of frame numbers, 8 bytes in all: 100 and 101, 102 and 103, 104 and
    // 105. The word after the third pair ends the list. Entry 1 is drawn with the first frame of
    // its pair, 102, whose u of 200 marks it among the drawn primitives.
    for (u32 k = 0; k < 3; ++k) {
        storeAt<u32>(table, 8 * k, 100 + 2 * k);
        storeAt<u32>(table, 8 * k + 4, 101 + 2 * k);
    }
    storeAt<u32>(table, 24, 0xFFFF);
    rig.parts.files.sheet.setFrame(102, {SpritePart{.u = 200, .width = 16, .height = 16}});
    // The rig's own menu was constructed before the table was filled, so a new one is made from
    // the finished table.
    rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
    // The setting is run here without start(), which would otherwise turn the windows on; while
    // they are off the screens draw nothing.
    rig.menu->windowsOn = 1;
    rig.run(rig.menu->runSoundSetting());
    for (s32 f = 0; f < 4; ++f)
        rig.frame();
    const auto& drawn = rig.menu->frameOutput.primitives;
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const GpuPrimitive& p) { return p.vertices[0].u == 200; }));
    rig.act(PadButton::Circle);
    EXPECT_TRUE(rig.top.done());
}

} // namespace
} // namespace corvath::test
