/*
 * Drives a menu module without the whole game around it: ModuleParts supplies the services,
 * TestModule stands on them, and the checks read the module's own state after a few direct calls.
 * A window is opened first, then grown or drawn, and its drawn pieces are read from frameOutput
 * once publishFrame has followed drawWindows. The text checks look at single sprites, at the shown
 * flags of text slots and at the bytes that codes turn into. Only the reveal check runs a
 * coroutine, which ScreenHost starts on its first frame and resumes on later ones.
 */
#include "base/TestModule.h"
#include "graphics/primitives/PrimitiveQuadConverter.h"
#include "text/tables/KernelNameTables.h"

#include <gmock/gmock.h>

#include <cstring>

namespace corvath::test {
namespace {

using testing::ElementsAre;

TEST(MenuWindowTest, AnOpeningWindowGrows32PixelsAFrameFromItsCentre)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.openWindow(2, 100, 50, 100, 40, true, false, 6, false);
    std::vector<std::pair<s32, s32>> sizes;
    for (s32 frame = 0; frame < 5; ++frame) {
        module.growOpeningWindows();
        const auto& fill = module.windows[2].pieces[MenuWindow::kFill].corners;
        sizes.emplace_back(fill[1].x - fill[0].x, fill[2].y - fill[0].y);
    }
    // Width and height grow by 32 a call and stop separately at the size asked for: the height is
    // held at 40 from the second call, while the width goes 32, 64, 96 and then 100 instead of
    // 128. The fifth call shows that a full window keeps its size.
    EXPECT_THAT(sizes, ElementsAre(std::pair(32, 32), std::pair(64, 40), std::pair(96, 40), std::pair(100, 40),
                                   std::pair(100, 40)));
    // Corners are stored 160 less than the x given to openWindow, so the left edge at 100 becomes
    // -60.
    EXPECT_EQ(module.windows[2].pieces[MenuWindow::kFill].corners[0].x, 100 - 160);
}

TEST(MenuWindowTest, WindowPiecesAreKeyedByWindowAndQueuedOnItsLayer)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.openWindow(6, 10, 10, 15, 14, false, false, 7, true);
    const auto& edges = module.windows[6].pieces;
    EXPECT_EQ(edges[5].corners[0].x, edges[5].corners[1].x); // width 15: h = 0
    module.drawWindows();
    module.publishFrame();
    std::vector<u32> keys;
    for (const GpuPrimitive& primitive : module.frameOutput.primitives) {
        // Draw-mode packets share the list with the pieces but are not pieces, so counting them
        // would spoil the 16.
        if (primitive.command != gpu::kDrawMode)
            keys.push_back(primitive.key);
    }
    EXPECT_EQ(keys.size(), 16u);
    ASSERT_FALSE(keys.empty());
    // A window's keys start at 256 + 16 * window: window 6 takes 256 + 96 = 352 up to 367.
    EXPECT_EQ(*std::ranges::min_element(keys), 352u);
    EXPECT_EQ(*std::ranges::max_element(keys), 367u);
}

// A fill is a flat quad, so the blend mode of the draw-mode packet drawn before it decides how it shows: its own
// packet's average, whatever the fade overlay (subtractive, drawn on the layer behind) left set. The text queued before
// the windows lies on them, and each fill lies under its window's frame.
TEST(MenuWindowTest, FillsAndTheFadeBlendByTheirOwnPacketsUnderWhatLiesOnThem)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.initFadeOverlay();
    module.openWindow(2, 20, 20, 100, 40, false, false, 4, false);
    module.openWindow(3, 20, 100, 100, 40, false, false, 4, false);
    GpuPrimitive text{.command = gpu::kTexturedQuad, .key = 7};
    setQuadVertices(text, 30, 30, 40, 13);
    module.layers.append(LayerLists::kSpriteLayer, text);
    module.drawWindows();
    module.queueFadeOverlay();
    module.publishFrame();

    PrimitiveQuadConverter converter;
    std::vector<ScreenQuad> quads;
    converter.convert({.primitives = module.frameOutput.primitives}, nullptr, quads, 1);
    // The place in drawing order, where a later quad covers an earlier one. A key that is not
    // found gives quads.size(), on which blendOf throws through at() rather than read past the
    // end.
    const auto at = [&](u32 key) { return std::ranges::find(quads, key, &ScreenQuad::key) - quads.begin(); };
    const auto blendOf = [&](u32 key) { return quads.at(static_cast<size_t>(at(key))).blendMode; };
    // By the same 16 keys a window, the fill is key 12 of its window: 288 + 12 = 300 for window 2
    // and 304 + 12 = 316 for window 3.
    constexpr u32 kFade = 1, kFill2 = 300, kCorner2 = 288, kEdge2 = 299, kFill3 = 316;
    EXPECT_EQ(blendOf(kFade), BlendMode::Subtract);
    EXPECT_EQ(blendOf(kFill2), BlendMode::Average);
    EXPECT_EQ(blendOf(kFill3), BlendMode::Average);
    EXPECT_LT(at(kFade), at(kFill3));
    // Both windows were opened on layer 4, where the lower number is drawn later and so lies on
    // top.
    EXPECT_LT(at(kFill3), at(kFill2));
    EXPECT_LT(at(kFill2), at(kCorner2));
    EXPECT_LT(at(kFill2), at(kEdge2));
    EXPECT_LT(at(kCorner2), at(7));
    EXPECT_EQ(at(7), static_cast<std::ptrdiff_t>(quads.size()) - 1);
}

TEST(TextSpriteTest, CellsPickTheirHalfRowAndPlane)
{
    TextSprite sprite{.width = 20};
    sprite.setCell(5, 0);
    EXPECT_EQ(sprite.front.texturePage, 5);
    EXPECT_EQ(sprite.front.vertices[0].u, 0);
    EXPECT_EQ(sprite.front.vertices[0].v, 13);
    EXPECT_EQ(sprite.front.clut, encodeClutWord({16, kTextPaletteRow}));
    sprite.setCell(6, 2);
    EXPECT_EQ(sprite.front.vertices[0].u, 128);
    EXPECT_EQ(sprite.front.vertices[0].v, 26);
    EXPECT_EQ(sprite.front.clut, encodeClutWord({0, kTextPaletteRow}));

    sprite.setCellShaded(0, 0, 0x81);
    EXPECT_EQ(sprite.front.texturePage, 6);
    EXPECT_EQ(sprite.style, 0);
    EXPECT_EQ(sprite.front.command, 0x2C);
    EXPECT_EQ(sprite.front.clut, encodeClutWord({0, kTextPaletteRow}));
    // Shade 0x02 gives style 1, which blends: command 0x2E is 0x2C with the GPU's
    // semi-transparency bit set, and page word 0x26 is page 6 plus 0x20. Front and back both get
    // the command, or the blending would flicker as they change places.
    sprite.setCellShaded(0, 0, 0x02);
    EXPECT_EQ(sprite.style, 1);
    EXPECT_EQ(sprite.front.command, 0x2E);
    EXPECT_EQ(sprite.front.texturePage, 0x26);
    EXPECT_EQ(sprite.front.clut, encodeClutWord({16, kTextPaletteRow}));
    EXPECT_EQ(sprite.back.command, 0x2E);
}

TEST(TextSpriteTest, AFlipKeepsTheFrontsCornersOncePerFrame)
{
    ModuleParts parts;
    TestModule module(parts.services);
    TextSprite sprite;
    sprite.front.corners[0].x = 7;
    sprite.back.command = 0x2C;
    module.frameParity = 1;
    sprite.flip(module);
    EXPECT_EQ(sprite.front.command, 0x2C);
    EXPECT_EQ(sprite.front.corners[0].x, 7);
    // frameParity has not moved since the first flip, so this one must leave the front alone; a
    // second exchange within a frame would bring the old front back.
    sprite.flip(module);
    EXPECT_EQ(sprite.front.command, 0x2C);
}

TEST(TextSpriteTest, HidingNoSlotsChangesNothing)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.shown[5] = 1;
    // The arguments are the first slot and a count, so a count of 0 must not touch even slot 5
    // itself. The next call covers slots 4 and 5.
    module.hideTextSlots(5, 0);
    EXPECT_EQ(module.shown[5], 1);
    module.hideTextSlots(4, 2);
    EXPECT_EQ(module.shown[5], 0);
}

// A label stands 22 right of its entry's cursor, shifted by its own offset, and its 13 rows end 21 above the cursor;
// it alone of its slots is shown.
TEST(TextSpriteTest, AnEntrysLabelStandsBesideItsCursorAndHidesTheOtherSlots)
{
    ModuleParts parts;
    TestModule module(parts.services);
    const std::array<s32, 4> cursorX{100, 110, 120, 130};
    const std::array<s32, 4> cursorY{50, 60, 70, 80};
    module.cursorX = cursorX;
    module.cursorY = cursorY;
    std::array<TextSprite, 3> labels{};
    labels[1].width = 30;
    const std::array<s32, 3> offsets{0, 5, 0};
    // Slot 12 is lit beforehand, so the check below can see that it is put out.
    module.shown[12] = 1;
    module.placeEntryLabel(labels, offsets, 12, 3, 1, 1);
    const auto& v = labels[1].front.vertices;
    // Entry 1 stands by cursor 2 here, not cursor 1: left is 120 + 22 + 5 = 147, right 147 + 30 =
    // 177, bottom 70 - 21 = 49 and top 49 - 13 = 36.
    const std::array<std::pair<s32, s32>, 4> expected{{{147, 36}, {177, 36}, {147, 49}, {177, 49}}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, expected[k].first) << k;
        EXPECT_EQ(v[k].y, expected[k].second) << k;
    }
    EXPECT_THAT(std::span(module.shown).subspan(12, 3), ElementsAre(0, 1, 0));
}

TEST(TextCodesTest, CodesPastTheGlyphMapAddNothing)
{
    // Table 27 of a name file: two bytes for each glyph index.
    Bytes file(4 + 4 * 28, 0);
    file[0] = 28;
    const u32 mapOffset = static_cast<u32>(file.size());
    std::memcpy(file.data() + KernelNameTables::offsetPosition(kGlyphMapTable), &mapOffset, 4);
    for (s32 index = 0; index < kGlyphMapSize; ++index) {
        // Index 2 alone has a first byte other than 0. A first byte of 0 is left out of the
        // output, so code 1 gives the single byte 0x11 and code 2 gives 0xFE 0x12.
        file.push_back(index == 2 ? 0xFE : 0);
        file.push_back(static_cast<u8>(0x10 + index));
    }
    Result<KernelNameTables> tables = parseKernelNameTables(file);
    ASSERT_TRUE(tables.ok()) << tables.error();
    TextContext text{.nameTables = &*tables};
    Bytes output;
    const std::array<u16, 5> codes{1, 2, 324, 0xFFFF, 3};
    encodeTextCodes(text, codes, output);
    EXPECT_THAT(output, ElementsAre(0x11, 0xFE, 0x12, 0x13));
}

// The coroutine keeps the span and the reference, not what they refer to, so the caller's array
// and counter must outlive the screen.
MenuScreen revealThenNote(TestModule& module, std::span<const CommandEntry> entries, s32& endedOn)
{
    co_await module.startCommandListReveal(entries);
    // frameSteps counts the steps already begun, so one more gives the number of the frame now
    // running, counted from 1.
    endedOn = module.frameSteps + 1;
}

TEST(CommandListTest, ARevealShowsALabelEverySecondFrameAndItsShadowAStepBehind)
{
    ModuleParts parts;
    s32 endedOn = 0;
    const std::array<CommandEntry, 3> entries{{{1, 2}, {3, 4}, {5, 6}}};
    TestModule module(parts.services, [&](TestModule& m) { return revealThenNote(m, entries, endedOn); });
    ScreenHost host(module);
    host.runFrame();
    // The limit ends the loop when a reveal never finishes, and endedOn then stays 0 and fails the
    // check. done() must be asked before each frame, because ScreenHost resumes the handle without
    // asking and a finished coroutine must not be resumed.
    for (s32 frame = 1; frame < 12 && !host.top.done(); ++frame)
        host.runFrame();
    EXPECT_EQ(endedOn, 9);
}

} // namespace
} // namespace corvath::test
