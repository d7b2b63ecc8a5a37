// The sample's ether list as Wren and her guardian see it: the window beside the details holds the ether points and
// their most, or the gear's fuel and the pilot's most EP, each piece readable on its own.
#include "kernel/state/GameState.h"
#include "menu/main/SampleMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace corvath::test {
namespace {

/// Window 3 at (200, 134), 96 wide on the sample's Menu, with a frame 4 pixels wide round its inside.
constexpr int kWindowInsideLeft = 204, kWindowInsideRight = 292;
/// Between two figures, or a label and its figure, so that they do not read as one.
constexpr int kLeastGap = 5;

struct Span {
    int left = INT_MAX, right = INT_MIN;
    std::string what;

    bool empty() const { return left > right; }
};

/// The columns of a row's figure that its image inks, where its sprite stands: rows 12 and 13 have no name, so every
/// texel set in their image under the sprite is the figure's. The image has 4 texels to a VRAM unit, at x 384 (even
/// rows) or 408.
Span figureInk(const MainMenu& menu, size_t row)
{
    Span ink{.what = row == 12 ? "the points or the fuel" : "the most EP"};
    const int imageX = row % 2 ? 408 : 384, imageY = 128 + 13 * static_cast<int>(row / 2);
    const TextSprite& sprite = menu.etherView.numbers[row];
    const int spriteX = sprite.front.corners[0].x + 160;
    for (int texel = 0; texel < sprite.width; ++texel)
        for (int y = 0; y < 13; ++y)
            if ((menu.vram.pixel(imageX + texel / 4, imageY + y) >> (4 * (texel % 4)) & 0xF) != 0) {
                ink.left = std::min(ink.left, spriteX + texel);
                ink.right = std::max(ink.right, spriteX + texel + 1);
            }
    return ink;
}

/// Labels 6 and 7 where they stand, as wide as their texts render; an empty text takes no room.
Span labelAt(const MainMenu& menu, size_t label)
{
    const TextSprite& sprite = menu.labelSprites[label];
    const int x = sprite.front.corners[0].x + 160;
    return sprite.width == 0 ? Span{.what = "label"} : Span{x, x + sprite.width, "label " + std::to_string(label)};
}

// From left to right: the label, the figure, the stroke and the most (ethers and the gear's ethers); the label, the
// fuel in its five places and the pilot's most EP (the gear's abilities). None meets the next or the window's frame.
TEST(SampleEtherList, TheResourcesLabelsAndFiguresStandApartInsideTheirWindow)
{
    for (const EtherListKind kind : {EtherListKind::Ethers, EtherListKind::GearEthers, EtherListKind::GearAbilities}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SampleMenu sample;
        GameState& game = sample.game.kernel->gameState;
        game.setGearOfCharacter(0, 0);
        // The guardian's tank as the sample's best engine fills it.
        game.gear(0).fuel = game.gear(0).maxFuel = 300;
        MainMenu& menu = *sample.menu;
        menu.setUpParty();
        menu.resetEtherView(kind);
        menu.buildEtherList(0, kind);

        std::vector<Span> pieces{labelAt(menu, 6), figureInk(menu, 12), labelAt(menu, 7), figureInk(menu, 13)};
        std::erase_if(pieces, [](const Span& piece) { return piece.empty(); });
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_GE(pieces.front().left, kWindowInsideLeft) << pieces.front().what;
        EXPECT_LE(pieces.back().right, kWindowInsideRight) << pieces.back().what;
        for (size_t k = 0; k + 1 < pieces.size(); ++k)
            EXPECT_GE(pieces[k + 1].left - pieces[k].right, kLeastGap)
                << pieces[k].what << " (to " << pieces[k].right << ") runs into " << pieces[k + 1].what << " (from "
                << pieces[k + 1].left << ")";
    }
}

} // namespace
} // namespace corvath::test
