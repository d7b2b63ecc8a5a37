// The screens' list cursors, their animation and placement, the scroll bar and the tints.
#include "menu/main/MenuRig.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// The 31 draws are 5 + 4 * 6 + 2: the first phase lasts one draw less than the others, and the
// last two draws prove the wrap from phase 0 back to 4.
TEST(ListCursorTest, PhaseStepsEverySixthDrawAndWraps)
{
    MenuRig rig;
    rig.menu->resetListCursor(0);
    std::vector<s32> phases;
    for (s32 draw = 0; draw < 31; ++draw) {
        rig.menu->drawListCursor(0, 0, 0, 0);
        // The phase is read back from the drawn quad, not from a counter: the cursor's frames lie
        // 8 texels apart, so u / 8 is 4 for frame 351 and 0 for frame 347.
        phases.push_back(rig.menu->listCursors[0].quad.vertices[0].u / 8);
    }
    // Five draws of 351, then six of each phase down to 347, then 351 again.
    std::vector<s32> expected(5, 4);
    for (s32 phase : {3, 2, 1, 0})
        expected.insert(expected.end(), 6, phase);
    expected.insert(expected.end(), 2, 4);
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(rig.menu->shown[main_shown::kListCursor0], 1);
}

TEST(ListCursorTest, LayoutsPlaceTheCursorAndScrollingHidesIt)
{
    MenuRig rig;
    struct Case {
        // Layout 1 has two columns and a window of eight rows. Index 21 is row 10, right column;
        // with scroll 3 it lands on row 7, so y is 15 + 16 * 7 = 127. Index 5 (row 2) lies above
        // the window and index 22 (row 11) just below it, so both are hidden.
        s32 index, scroll, layout;
        bool shown;
        s32 x, y;
    };
    // The sample's main module is the known one: rows start one pixel higher.
    for (const Case& c : {Case{3, 0, 0, true, 164, 31}, Case{6, 3, 1, true, 24, 15}, Case{21, 3, 1, true, 160, 127},
                          Case{5, 3, 1, false, 0, 0}, Case{22, 3, 1, false, 0, 0}, Case{5, 0, 2, true, 160, 51},
                          Case{2, 0, 3, true, 160, 45}}) {
        rig.menu->resetListCursor(1);
        rig.parts.files.isKnownMainModule = true;
        rig.menu->drawListCursor(c.index, c.scroll, c.layout, 1);
        EXPECT_EQ(rig.menu->shown[main_shown::kListCursor1] == 1, c.shown) << c.index << " " << c.layout;
        if (c.shown) {
            EXPECT_EQ(rig.menu->listCursors[1].quad.vertices[0].x, c.x) << c.index << " " << c.layout;
            EXPECT_EQ(rig.menu->listCursors[1].quad.vertices[0].y, c.y) << c.index << " " << c.layout;
        }
    }
}

TEST(ListCursorTest, ScrollBarStretchesFrame263)
{
    MenuRig rig;
    rig.menu->drawScrollBar(12, 59, 74);
    // The bar shares the cursors' array as entry 2, after the two list cursors. Its last argument
    // is a height: 59 + 74 puts the bottom edge at 133, while the width stays 8.
    const GpuPrimitive& bar = rig.menu->listCursors[2].quad;
    EXPECT_EQ(rig.menu->shown[main_shown::kScrollBar], 1);
    EXPECT_EQ(bar.vertices[0].x, 12);
    EXPECT_EQ(bar.vertices[0].y, 59);
    EXPECT_EQ(bar.vertices[3].x, 20);
    EXPECT_EQ(bar.vertices[3].y, 133);
}

TEST(ListCursorTest, SubmitsTakeOnlyShownCursorsAndTheBarApart)
{
    MenuRig rig;
    // Each count covers one submit only, because flushing into a new vector also empties the
    // layers.
    const auto submitted = [&rig](auto submit) {
        (rig.menu.get()->*submit)();
        std::vector<GpuPrimitive> frame;
        rig.menu->layers.flushInto(frame);
        return frame.size();
    };
    rig.menu->resetListCursor(0);
    rig.menu->resetListCursor(1);
    rig.menu->drawListCursor(0, 0, 0, 1);
    rig.menu->drawScrollBar(12, 18, 116);
    EXPECT_EQ(submitted(&MainMenu::submitListCursors), 1u);
    EXPECT_EQ(submitted(&MainMenu::submitScrollBar), 1u);
    // Cursor 1 is not drawn again here but still counts, as its shown flag outlasts a submit.
    rig.menu->drawListCursor(2, 0, 0, 0);
    EXPECT_EQ(submitted(&MainMenu::submitListCursors), 2u);
    rig.menu->shown[main_shown::kScrollBar] = 0;
    EXPECT_EQ(submitted(&MainMenu::submitScrollBar), 0u);
}

TEST(ListCursorTest, TintsDimAndRestore)
{
    GpuPrimitive quad{};
    quad.command = gpu::kTexturedQuad | gpu::kRawTexture;
    quad.texturePage = 6;
    // Dimming has to drop the raw-texture flag, since the GPU ignores vertex colours while it is
    // set. Restoring does not bring the flag back: grey 128 already leaves the texels at their own
    // brightness.
    tintPrimitive(quad, 1);
    EXPECT_EQ(quad.command, gpu::kTexturedQuad | gpu::kSemiTransparent);
    EXPECT_EQ(quad.texturePage, 6 | 1 << 5);
    EXPECT_EQ(quad.vertices[0].colour, Rgb::grey(33));
    tintPrimitive(quad, 0);
    EXPECT_EQ(quad.command, gpu::kTexturedQuad);
    EXPECT_EQ(quad.vertices[3].colour, Rgb::grey(128));
}

} // namespace
} // namespace corvath::test
