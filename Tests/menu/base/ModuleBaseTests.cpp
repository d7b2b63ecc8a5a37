/*
 * Exercises the services that menu screens share through TestModule: number digits, spin
 * transitions, pad commands, frame stepping, the screen arena, the frame's primitives and picture
 * loading. ModuleParts supplies the pad, sound, game state and files, which a test sets up
 * beforehand and inspects afterwards. Screens are coroutines; ScreenHost resumes them one frame at
 * a time, and their frames are taken from the module's arena.
 */
#include "Formats/TimWriter.h"
#include "Support/Results.h"
#include "base/TestModule.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

// A short alias keeps the nine-digit rows below readable.
constexpr u8 B = kBlankDigit;

// The number is right-aligned in nine places. Only zeros before the first other digit are blanked,
// so 1005 keeps its inner zeros, and 0 still shows its last digit.
TEST(MenuModuleTest, DigitsBlankLeadingZerosAndKeepTheLast)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.setNumberDigits(0);
    EXPECT_THAT(module.digits, ElementsAre(B, B, B, B, B, B, B, B, 0));
    module.setNumberDigits(1005);
    EXPECT_THAT(module.digits, ElementsAre(B, B, B, B, B, 1, 0, 0, 5));
    module.setNumberDigits(123456789);
    EXPECT_THAT(module.digits, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
}

// The start calls take effect at the next stepTransition, which is why one step comes before each
// count. Spinning in goes from depth 2048 to 512, 1536 in 32 moves or 48 a move. Spinning out goes
// from 512 to 3584, 3072 in 48 moves or 64 a move on average.
TEST(MenuModuleTest, SpinInTakes32MovesAndSpinOut48)
{
    ModuleParts parts;
    TestModule module(parts.services);
    EXPECT_EQ(module.transition.depth, 2048);

    module.startSpinIn();
    module.stepTransition();
    EXPECT_EQ(module.transitionState, TransitionState::SpinningIn);
    s32 moves = 0;
    while (module.transition.depth > 512) {
        module.stepTransition();
        ++moves;
    }
    EXPECT_EQ(moves, 32);
    EXPECT_EQ(module.transitionState, TransitionState::SpinningIn);
    // Reaching depth 512 does not yet end the spin; one more step turns the state to Idle.
    module.stepTransition();
    EXPECT_EQ(module.transitionState, TransitionState::Idle);
    // Every field but the depth must be back at its default, so no rotation is left over.
    EXPECT_EQ(module.transition, (MenuTransition{.depth = 512}));

    module.startSpinOut();
    module.stepTransition();
    for (moves = 0; module.transitionState != TransitionState::Idle; ++moves)
        module.stepTransition();
    EXPECT_EQ(moves, 48);
    EXPECT_EQ(module.transition.depth, 3584);
    // The angle adds up to -4608 and is not wrapped to a single turn.
    EXPECT_EQ(module.transition.angleY, static_cast<s16>(-96 * 48));

    // Spinning in again starts from 2048, not from the 3584 where the spin out ended.
    module.startSpinIn();
    module.stepTransition();
    EXPECT_EQ(module.transition.depth, 2048);
}

// The spin in begins with cues off and must leave no trace, so the spin out's cue is the only one
// recorded.
TEST(MenuModuleTest, SpinCuesPlayOnlyWhileCuesAreOn)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.startSpinIn();
    module.soundCuesOn = 1;
    module.startSpinOut();
    EXPECT_THAT(parts.sound.cues, ElementsAre(menu_cue::kSpinOut));
}

// Entries are taken from the queue in order. Square matches no row and is dropped, the first
// Circle matches and stops the reading, and the remaining two entries wait for the next call.
TEST(MenuModuleTest, PadCommandsTakeEntriesUntilOneMatches)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.soundCuesOn = 1;
    const std::vector<PadCommandRow> table{
        {.buttons = u16(GameButton::Circle), .command = 1, .soundCue = 2},
        {.buttons = u16(GameButton::Down), .word = PadCommandRow::Stick, .command = 5},
    };
    parts.press(PadButton::Square);
    parts.press(PadButton::Circle);
    parts.press({});
    parts.press(PadButton::Circle);
    module.readPadCommand(table);
    EXPECT_EQ(module.padCommand, 1);
    EXPECT_EQ(module.heldButtons, u16(GameButton::Circle));
    EXPECT_THAT(parts.sound.cues, ElementsAre(2));
    EXPECT_EQ(parts.pad.count(), 2);

    // With no rows nothing can match, so the whole queue is used up and no command results. The
    // held buttons are those of the last entry read, Circle.
    module.readPadCommand({});
    EXPECT_EQ(module.padCommand, kNoPadCommand);
    EXPECT_EQ(parts.pad.count(), 0);
    EXPECT_EQ(module.heldButtons, u16(GameButton::Circle));
}

TEST(MenuModuleTest, AnOverflowingQueueIsDroppedWithoutACommand)
{
    ModuleParts parts;
    TestModule module(parts.services);
    // The loop presses once more than the queue can hold, which sets its overflow flag.
    for (s32 blank = 0; blank <= Pad::kQueueLength; ++blank)
        parts.press(PadButton::Circle);
    ASSERT_TRUE(parts.pad.overflow());
    // Every entry would match this row, so the missing command shows that the overflowing queue
    // was thrown away unread.
    module.readPadCommand(std::vector<PadCommandRow>{{.buttons = u16(GameButton::Circle), .command = 1}});
    EXPECT_EQ(module.padCommand, kNoPadCommand);
    EXPECT_EQ(module.heldButtons, 0);
    EXPECT_EQ(parts.pad.count(), 0);
}

// A wait of three frames ends during the fourth run. That run lets the screen finish and adds no
// frame step, so the count stays at 3.
TEST(MenuModuleTest, AScreenThatWaitsNFramesStepsNFrames)
{
    ModuleParts parts;
    TestModule module(parts.services, [](TestModule& m) { return TestModule::waitFrames(m, 3); });
    ScreenHost host(module);
    for (s32 frame = 0; frame < 3; ++frame)
        host.runFrame();
    EXPECT_EQ(module.frameOutput.frameNumber, 3u);
    EXPECT_FALSE(host.top.done());
    host.runFrame();
    EXPECT_TRUE(host.top.done());
    EXPECT_EQ(module.screensEnded, 1);
    EXPECT_EQ(module.frameSteps, 3);
}

// Holding one more button along with the four is enough to prevent the restart.
TEST(MenuModuleTest, OnlyTheExactResetCombinationAsksForARestart)
{
    for (const bool extra : {false, true}) {
        // New parts for each pass, so that no request or pad entry carries over.
        ModuleParts parts;
        TestModule module(parts.services);
        PadButtons held{PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start};
        if (extra)
            held.set(PadButton::Cross);
        parts.press(held);
        module.finishFrame();
        EXPECT_EQ(module.restartAsked, extra ? 0 : 1) << extra;
    }
}

// While the controller is away, the screen is not resumed and the sound is paused once. When it
// returns, the frame counter is set back to its value at the pause, so the time away does not
// count.
TEST(MenuModuleTest, AnAbsentControllerFreezesTheScreenAndTheClock)
{
    ModuleParts parts;
    TestModule module(parts.services, [](TestModule& m) { return TestModule::waitFrames(m, 10); });
    ScreenHost host(module);
    host.runFrame();
    parts.game.frameCounter = 500;
    parts.pad.ports[0].connected = false;
    host.runFrame();
    EXPECT_EQ(module.padPaused, 1);
    EXPECT_EQ(parts.sound.pauses, 1);
    // Read after the frame that noticed the loss, so that only the frozen frames are compared.
    const s32 steps = module.frameSteps;
    // Stands for time passing during the pause; the counter must return to 500 and not keep 900.
    parts.game.frameCounter = 900;
    host.runFrame();
    host.runFrame();
    EXPECT_EQ(module.frameSteps, steps);

    parts.pad.ports[0].connected = true;
    host.runFrame();
    EXPECT_EQ(module.padPaused, 0);
    EXPECT_EQ(parts.sound.resumes, 1);
    EXPECT_EQ(parts.game.frameCounter, 500u);
    EXPECT_EQ(module.frameSteps, steps + 1);
    host.runFrame();
    EXPECT_EQ(module.frameSteps, steps + 2);
}

// Each level records the arena's use from inside its own body, when its coroutine frame is already
// allocated. The list is held by reference and must outlive the screens.
MenuScreen nest(TestModule& module, s32 depth, std::vector<size_t>& used)
{
    used.push_back(module.arena().used());
    if (depth > 0)
        co_await nest(module, depth - 1, used);
    // The suspension comes after the inner screen has ended, so the levels finish one per frame
    // from the inside out.
    co_await module.suspendUntilNextFrame();
}

TEST(MenuModuleTest, ScreenFramesComeFromTheArenaAndGoBackInOrder)
{
    ModuleParts parts;
    std::vector<size_t> used;
    TestModule module(parts.services, [&](TestModule& m) { return nest(m, 3, used); });
    ScreenHost host(module);
    host.runFrame();
    ASSERT_EQ(used.size(), 4u);
    EXPECT_GT(used[0], 0u);
    // Each level runs the same coroutine, so each takes the same amount of the arena.
    EXPECT_EQ(used[3] - used[2], used[1] - used[0]);
    // The first run stopped in the innermost level. Three more runs bring the outer levels to
    // their own suspensions, and the fourth lets the outermost one end.
    for (s32 frame = 0; frame < 4; ++frame)
        host.runFrame();
    EXPECT_TRUE(host.top.done());
    // A finished screen still owns its frame until the handle is dropped, so the arena is empty
    // only after this.
    host.top = {};
    EXPECT_EQ(module.arena().used(), 0u);
}

TEST(MenuModuleTest, AScreenThatDoesNotFitStopsTheMenu)
{
    ModuleParts parts;
    std::vector<size_t> used;
    // 100,001 nested frames cannot fit in 65,536 bytes, so an allocation is bound to fail during
    // the first run.
    TestModule module(parts.services, [&](TestModule& m) { return nest(m, 100000, used); });
    ScreenHost host(module);
    host.runFrame();
    EXPECT_EQ(module.failed, 1);
    EXPECT_EQ(module.errorText, "a Menu screen does not fit in the 65,536 bytes that the Menu's screens share");
    // Even after the failure, dropping the outermost screen must give back every frame that was
    // allocated.
    host.top = {};
    EXPECT_EQ(module.arena().used(), 0u);
}

TEST(MenuModuleTest, TheFadeOverlayCoversTheDisplayOnLayer8)
{
    ModuleParts parts;
    TestModule module(parts.services);
    module.initFadeOverlay();
    EXPECT_EQ(module.fadeQuad.command, 0x2A);
    EXPECT_TRUE(module.fadeQuad.coversDisplay);
    // Vertex 3 is the corner opposite the origin, so it holds the full display size, 320 x 224.
    EXPECT_EQ(module.fadeQuad.vertices[3].x, 320);
    EXPECT_EQ(module.fadeQuad.vertices[3].y, 224);
    EXPECT_EQ(module.fadeMode.drawMode, 0xE1000046u);
    module.queueFadeOverlay();
    module.publishFrame();
    // One overlay publishes two primitives, as the draw mode has to travel with the quad.
    EXPECT_EQ(module.frameOutput.primitives.size(), 2u);
}

TEST(MenuModuleTest, AnEmptyPrimitiveIsProjectedButNotQueued)
{
    ModuleParts parts;
    TestModule module(parts.services);
    // No drawing command is set, which is what makes the primitive empty.
    GpuPrimitive primitive;
    setQuadCorners(primitive.corners, 0, 0, 320, 224);
    // The corners are still turned into vertices, here with unchanged coordinates, although
    // publishing then yields nothing.
    module.transformEntry(primitive, false, 4);
    EXPECT_EQ(primitive.transformKind, TransformKind::View);
    EXPECT_EQ(primitive.vertices[0].x, 0);
    EXPECT_EQ(primitive.vertices[3].y, 224);
    module.publishFrame();
    EXPECT_TRUE(module.frameOutput.primitives.empty());
}

/// The archive holds one picture of 64 x 64 units at (512, 0), every unit 0x1111, and a palette row at (0, 480).
struct CharacterPictureParts : ModuleParts {
    CharacterPictureParts()
    {
        // Each pixel vector must have exactly width times height units of its rectangle. The fill
        // values differ, so a test can tell which image a unit came from.
        files.images = {VramImage{.rect = {512, 0, 64, 64}, .pixels = std::vector<u16>(64 * 64, 0x1111)},
                        VramImage{.rect = {0, 480, 256, 1}, .pixels = std::vector<u16>(256, 0x2222)}};
        // The frame's part points at the picture's page at x 512 and at the palette row 480,
        // matching the two images above.
        files.sheet.setFrame(334, {SpritePart{.width = 24, .height = 24, .depth = 1, .paletteY = 480, .pageX = 512}});
        std::vector<Colour15> greys(256);
        // A channel of a 15-bit colour has 32 levels, so the greys fill only the first 32 of the
        // 256 entries.
        for (int level = 0; level < 32; ++level)
            greys[level] = makeColour15(level, level, level);
        sample::IndexedPicture face(64, 64, greys, 8);
        files.velkFace = sample::writeTim(face, 0, 0, {});
        game.characterForms.zeroAlternate = true;
    }
};

TEST(MenuModuleTest, VelksCharacterPictureIsTheSmallFaceInThePicturesOwnPlace)
{
    CharacterPictureParts parts;
    TestModule module(parts.services);
    module.loadMenuImages();
    // The picture is 12 x 24 units of 8-bit texels: the units beside and below it keep the archive's.
    EXPECT_NE(module.vram.pixel(512, 0), 0x1111);
    // The last unit inside the picture: 512 + 12 - 1 across and 24 - 1 down. The next two checks
    // stand one unit beyond each edge.
    EXPECT_NE(module.vram.pixel(523, 23), 0x1111);
    EXPECT_EQ(module.vram.pixel(524, 0), 0x1111);
    EXPECT_EQ(module.vram.pixel(512, 24), 0x1111);
    // The palette row must be replaced too, as the new picture brings its own colours.
    EXPECT_NE(module.vram.pixel(0, 480), 0x2222);
}

TEST(MenuModuleTest, ACharacterPictureTheArchiveLacksWritesNothing)
{
    CharacterPictureParts parts;
    // Neither image of the archive covers x 832, so the part points at a picture that is not
    // there.
    parts.files.sheet.setFrame(334, {SpritePart{.width = 24, .height = 24, .depth = 1, .pageX = 832}});
    TestModule module(parts.services);
    // Called without loadMenuImages, so video memory is still all zero and a stray write at a
    // checked position would show.
    module.loadCharacterPicture(0);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {832, 0}, {512, 0}})
        EXPECT_EQ(module.vram.pixel(x, y), 0) << x << ", " << y;
}

} // namespace
} // namespace corvath::test
