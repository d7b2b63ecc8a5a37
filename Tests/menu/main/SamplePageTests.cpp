// The sample's character page as the status and gear screens draw it: every figure on a line of its own label, no
// two of its pieces over each other.
#include "kernel/state/GameState.h"
#include "menu/main/SampleMenu.h"
#include "menu/main/status/PageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace corvath::test {
namespace {

struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    std::string what;

    void take(const GpuPrimitive& primitive)
    {
        for (const GpuVertex& corner : primitive.vertices) {
            left = std::min<int>(left, corner.x), top = std::min<int>(top, corner.y);
            right = std::max<int>(right, corner.x), bottom = std::max<int>(bottom, corner.y);
        }
    }
    bool empty() const { return left > right; }
    /// The pixel of outline round the small letters and digits may touch the next line's.
    bool meets(const Box& other) const
    {
        return left < other.right - 1 && other.left < right - 1 && top < other.bottom - 1 && other.top < bottom - 1;
    }
    bool sharesALineWith(const Box& other) const { return top < other.bottom && other.top < bottom; }
};

/// Wren's page, or her guardian's, as its first frame draws it: the labels and marks, each figure and the two
/// riding markers.
struct SamplePage {
    explicit SamplePage(bool isGear)
    {
        sample.game.kernel->gameState.setGearOfCharacter(0, 0);
        sample.menu->setUpParty();
        sample.menu->drawPageStats(0, isGear);
        sample.menu->drawRidingMarker(0, isGear);
        const auto& page = sample.menu->pageStats;
        for (size_t k = 0; k < page.decorations.size(); ++k) {
            marks.push_back({.what = "mark " + std::to_string(k)});
            marks.back().take(page.decorations[k]);
        }
        for (size_t k = 0; k < page.numbers.size(); ++k) {
            figures[k].what = "figure " + std::to_string(k);
            for (const GpuPrimitive& digit : page.numbers[k])
                figures[k].take(digit);
        }
        for (size_t k = 0; k < page.ridingMarkers.size(); ++k) {
            markers.push_back({.what = "riding marker " + std::to_string(k)});
            markers.back().take(page.ridingMarkers[k]);
            marks.push_back(markers.back());
        }
    }

    /// Whether a mark stands on the figure's line before it.
    bool labelled(size_t figure) const
    {
        const Box& shown = figures[figure];
        return std::ranges::any_of(
            marks, [&](const Box& mark) { return mark.sharesALineWith(shown) && mark.right <= shown.left; });
    }

    void expectNothingOverAnythingElse() const
    {
        std::vector<Box> pieces = marks;
        for (const Box& figure : figures)
            if (!figure.empty())
                pieces.push_back(figure);
        for (size_t a = 0; a < pieces.size(); ++a)
            for (size_t b = a + 1; b < pieces.size(); ++b)
                EXPECT_FALSE(pieces[a].meets(pieces[b])) << pieces[a].what << " runs into " << pieces[b].what;
    }

    SampleMenu sample;
    std::vector<Box> marks;
    std::vector<Box> markers;
    std::array<Box, 9> figures;
};

// A member's HP and EP each stand after their label with the stroke and the most after them, as his level and weight
// do after theirs; his experience and what is still to go are named by the status screen's texts over them.
TEST(SampleCharacterPage, AMembersFiguresStandAfterTheirLabels)
{
    const SamplePage page(false);
    page.expectNothingOverAnythingElse();
    for (const size_t figure : {0, 1, 2, 3, 4, 6})
        EXPECT_TRUE(page.labelled(figure)) << "figure " << figure << " has nothing before it on its line";
}

// The Menu draws a gear's figures further left than a member's, its two mosts and its power a line lower: each figure
// is named on its line all the same, the mosts stand under their figures, and the markers that say whether the member
// walks or rides stand apart.
TEST(SampleCharacterPage, AGearsFiguresStandAfterTheirLabelsAndItsMostsUnderThem)
{
    const SamplePage page(true);
    page.expectNothingOverAnythingElse();
    for (const size_t figure : {0, 2, 4, 5, 6, 7})
        EXPECT_TRUE(page.labelled(figure)) << "figure " << figure << " has no label before it on its line";
    for (const auto& [figure, most] : {std::pair{0, 1}, std::pair{2, 3}}) {
        const Box& above = page.figures[figure];
        const Box& under = page.figures[most];
        EXPECT_GE(under.top, above.bottom - 1) << "figure " << most;
        EXPECT_LE(under.top, above.bottom + 2) << "figure " << most;
        EXPECT_TRUE(under.left < above.right && above.left < under.right) << "figure " << most << " is not under it";
    }
    ASSERT_EQ(page.markers.size(), 2u);
    EXPECT_GE(page.markers[1].left - page.markers[0].right, 4) << "the riding markers read as one word";
}

// The gear and status screens keep the play time's window open at (204, 198), 80 x 16 and its frame 8 round it, so
// their command pages stand clear of it, and of the page's figures.
TEST(SampleCharacterPage, TheCommandsOfTheGearAndStatusScreensStandClearOfThePlayTime)
{
    const Box playTime{.left = 196, .top = 190, .right = 292, .bottom = 222, .what = "the play time"};
    for (const auto& [row, entries, isGear] :
         {std::tuple{page_layout::kGearCommandRow, 4, true}, std::tuple{page_layout::kStatusCommandRow, 3, false}}) {
        SamplePage page(isGear);
        MainMenu& menu = *page.sample.menu;
        menu.cursorBase = menu.commandPageBase;
        menu.rowBase = row;
        menu.entryCount = entries;
        menu.drawCommandPage(0);
        ASSERT_EQ(menu.pageLabels.labels.size(), static_cast<size_t>(entries)) << "row " << row;
        std::vector<Box> pieces = page.marks;
        for (const Box& figure : page.figures)
            if (!figure.empty())
                pieces.push_back(figure);
        pieces.push_back(playTime);
        for (size_t k = 0; k < menu.pageLabels.labels.size(); ++k) {
            Box label{.what = "entry " + std::to_string(k)};
            label.take(menu.pageLabels.labels[k]);
            for (const Box& piece : pieces)
                EXPECT_FALSE(label.meets(piece)) << "row " << row << ": " << label.what << " runs into " << piece.what;
        }
    }
}

// Each riding marker's picture ends inside the image the Menu loaded: the last two rows of texels under its quad, the
// letters' foot and the outline beneath it, have ink, so the word shows whole. The page's pictures are 4-bit.
TEST(SampleCharacterPage, TheRidingMarkersShowTheirLettersWhole)
{
    const SamplePage page(true);
    const MainMenu& menu = *page.sample.menu;
    const auto& markers = menu.pageStats.ridingMarkers;
    ASSERT_EQ(markers.size(), 2u);
    for (size_t k = 0; k < markers.size(); ++k) {
        const GpuPrimitive& marker = markers[k];
        const int pageX = 64 * (marker.texturePage & 0xF), pageY = 256 * (marker.texturePage >> 4 & 1);
        int left = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (const GpuVertex& corner : marker.vertices) {
            left = std::min<int>(left, corner.u), right = std::max<int>(right, corner.u);
            bottom = std::max<int>(bottom, corner.v);
        }
        ASSERT_LT(left, right) << "marker " << k;
        for (const int row : {bottom - 2, bottom - 1}) {
            bool inked = false;
            for (int texel = left; texel < right && !inked; ++texel)
                inked = (menu.vram.pixel(pageX + texel / 4, pageY + row) >> (4 * (texel % 4)) & 0xF) != 0;
            EXPECT_TRUE(inked) << "marker " << k << " has no ink in its texel row " << row;
        }
    }
}

} // namespace
} // namespace corvath::test
