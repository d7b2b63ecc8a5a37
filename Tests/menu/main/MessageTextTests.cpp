// The message window's three lines on the sample game's font, with table texts of the test's own.
#include "Formats/MessageWriter.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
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

} // namespace
} // namespace corvath::test
