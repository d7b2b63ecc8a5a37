// The Menu's texts and names on the sample game's font, with texts of the test's own.
#include "Formats/MessageWriter.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "kernel/state/GameState.h"
#include "menu/base/TestModule.h"
#include "menu/main/MainMenu.h"
#include "text/tables/MessageTable.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// Text numbers are bytes: a message that starts on the last text goes on with texts 0 and 1.
TEST(MessageTextTest, LinesAfterTheLastTextWrapToTheFirst)
{
    BootedGame game;
    ModuleParts parts;
    parts.services.text = {.font = &game.kernel->textAssets.font, .nameTables = &game.kernel->textAssets.nameTables};
    std::vector<sample::Message> texts(256, sample::Message(""));
    texts[0] = "WWWW";
    texts[1] = "WW";
    texts[255] = "W";
    // The table reads its texts where they lie.
    const Bytes table = sample::writeMessageTable(texts);
    parts.files.prompts = sample::require(parseMessageTable(table));
    MainMenu menu(parts.services, {});
    menu.windowsOn = 1;
    MenuScreen screen = menu.showMessage(255);
    screen.resume();
    for (s32 f = 0; f < 60 && !screen.done(); ++f)
        menu.resumeHandle.resume();
    ASSERT_TRUE(menu.messageShown);
    const s32 one = menu.messageTexts[0].width;
    EXPECT_GT(one, 0);
    EXPECT_EQ(menu.messageTexts[1].width, 4 * one);
    EXPECT_EQ(menu.messageTexts[2].width, 2 * one);
}

// Gear 19's name is the last name the game state holds: the row's other cell, name 31, would lie in the first
// character's record, and stays empty.
TEST(MessageTextTest, TheLastGearsNameRowReadsNoNamePastTheNames)
{
    BootedGame game;
    ModuleParts parts;
    parts.services.text = {.font = &game.kernel->textAssets.font, .nameTables = &game.kernel->textAssets.nameTables};
    const Bytes text = sample::gameText("WW");
    std::copy(text.begin(), text.end(), reinterpret_cast<u8*>(&parts.game.character(0)));
    std::fill(parts.game.name(30).begin(), parts.game.name(30).end(), u8{0});
    MainMenu menu(parts.services, {});
    menu.loadNameImageRow(30, 3);
    const std::vector<u16>& pixels = menu.textImageMedium.pixels;
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](u16 pixel) { return pixel == 0; }));
}

} // namespace
} // namespace corvath::test
