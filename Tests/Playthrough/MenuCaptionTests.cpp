// The sample's main command list as a player steps through it: the caption that says what each command does stands
// clear of the party's panels.
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/StartScreen.h"
#include "menu/main/MainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace corvath::test {
namespace {

// Starts inside out, left above right and top above bottom, so the first corner taken sets all
// four edges and later ones only widen them.
struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    void take(const GpuPrimitive& primitive)
    {
        for (const GpuVertex& corner : primitive.vertices) {
            left = std::min<int>(left, corner.x), top = std::min<int>(top, corner.y);
            right = std::max<int>(right, corner.x), bottom = std::max<int>(bottom, corner.y);
        }
    }
    /// The pixel of outline round the letters may touch.
    bool meets(const Bounds& other) const
    {
        // Taking one off each far edge forgives an overlap of a single pixel: a caption whose
        // bottom is 10 is clear of a figure whose top is 9, as 9 < 9 fails, but meets one whose
        // top is 8.
        return left < other.right - 1 && other.left < right - 1 && top < other.bottom - 1 && other.top < bottom - 1;
    }
};

TEST(MenuCaptions, EachCommandsCaptionStandsClearOfThePartysPanels)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.startNewGame());
    game.tap(squareKey());
    ASSERT_TRUE(game.runUntil([&] { return runningMainMenu(game) != nullptr; }, 10)) << "the Menu does not open";
    game.runSeconds(3);
    int captions = 0;
    for (int press = 0; press < 8; ++press) {
        const MainMenu& menu = *runningMainMenu(game);
        std::vector<Bounds> panels;
        // Each digit gets a box of its own, so a caption may pass through the gaps between
        // figures; they are gathered anew after every press.
        for (const PartyPanel& panel : menu.partyPanels)
            for (const std::vector<GpuPrimitive>& field : panel.fields)
                for (const GpuPrimitive& digit : field)
                    panels.emplace_back().take(digit);
        for (size_t k = 0; k < menu.commandTexts.size(); ++k) {
            // The texts and their flags run in parallel, the flags offset by kFirstCommandText; a
            // hidden caption is neither measured nor counted.
            if (!menu.shown[main_shown::kFirstCommandText + k])
                continue;
            Bounds caption;
            caption.take(menu.commandTexts[k].front);
            ++captions;
            for (const Bounds& figure : panels)
                EXPECT_FALSE(caption.meets(figure))
                    << "the caption of entry " << menu.listCursor << " runs into a panel";
        }
        game.tap(platform::keys::Up);
        game.runSeconds(0.3);
    }
    // With no caption shown, the loop would check nothing and pass; this count makes that a
    // failure.
    EXPECT_GE(captions, 6);
}

} // namespace
} // namespace corvath::test
