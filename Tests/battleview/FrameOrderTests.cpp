/*
 * Checks how a battle frame gets its draw list and how that frame reaches its reader. Objects,
 * quads, the stage, the fade and the HUD become entries with a depth, and the sort puts the
 * greatest depth first so that nearer things are drawn over farther ones. The first tests call the
 * free functions on lists made by hand. The later ones drive a BattleMachine: update() fills the
 * record being built, publishFrame() swaps it with the published one, and whatever a test adds to
 * the frame itself has to go in between those two calls.
 */
#include "battleview/BattleMachine.h"
#include "battleview/frame/BattleDrawOrder.h"
#include "gears/packs/BattleModelFiles.h"
#include "graphics/sprite/BattleHudSheet.h"

#include "BridgeRecorders.h"
#include "HudSheetFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;

// The index is a quad's position in the frame's quads, so a test can tell entries of equal depth
// apart.
BattleDrawEntry quadAt(s32 index, s32 depth)
{
    return {BattleDrawKind::Quad, index, depth};
}

// Equal depths come out last-in first: the three entries at depth 10 go in as 0, 2, 4 and come out
// as 4, 2, 0. Code that appends entries relies on this, because a later entry of the same depth is
// drawn earlier and ends up underneath.
TEST(BattleDrawOrder, DeeperEntriesComeFirstAndEqualDepthsInReverse)
{
    const std::vector<BattleDrawEntry> unsorted = {quadAt(0, 10),   quadAt(1, 300), quadAt(2, 10),
                                                   quadAt(3, 4095), quadAt(4, 10),  quadAt(5, 0)};
    std::vector<BattleDrawEntry> order;
    sortDrawOrder(unsorted, order);
    EXPECT_THAT(
        order, ElementsAre(quadAt(3, 4095), quadAt(1, 300), quadAt(4, 10), quadAt(2, 10), quadAt(0, 10), quadAt(5, 0)));
}

TEST(BattleDrawOrder, AnObjectWithoutQuadsLeavesNoHeader)
{
    BattleFrameData frame;
    std::vector<BattleDrawEntry> order;
    // An object with no quads, or a picture with no cells, must not leave a header behind, or
    // later quads would be numbered against an object that draws nothing.
    emitDrawObject(frame, order, {.id = 7}, {});
    emitPictureCells(frame, order, {.id = 8}, kIdentityMatrix, {}, 0);
    EXPECT_TRUE(frame.objects.empty());
    const std::array<BattleDrawQuad, 2> quads = {BattleDrawQuad{.depth = 40}, BattleDrawQuad{.depth = 40}};
    emitDrawObject(frame, order, {.id = 9}, quads);
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].id, 9u);
    // Emitting only appends, so the two quads at depth 40 still stand in their own order here; the
    // reversal happens in sortDrawOrder.
    EXPECT_THAT(order, ElementsAre(quadAt(0, 40), quadAt(1, 40)));
    // A quad names its object by position in frame.objects, which is 0, and not by the object's
    // id, which is 9.
    EXPECT_EQ(frame.quads[1].object, 0);
}

TEST(BattleDrawOrder, APictureCellBecomesAFlatQuadWhoseTextureWrapsItsByte)
{
    // The corners come from the place and size: -16 + 24 = 8 and 4 + 8 = 12. The right texture
    // edge is 240 + 24 = 264, which wraps to 8 in a byte, so right may be smaller than left.
    const SpriteCell cell{
        .x = -16, .y = 4, .u = 240, .v = 10, .width = 24, .height = 8, .texturePage = 0x1C, .clut = 0x7A40};
    const BattleDrawQuad quad = pictureQuad(cell, kIdentityMatrix, 0x2C808080);
    EXPECT_EQ(quad.corners[0], (BattleDrawVertex{-16, 4, 0}));
    EXPECT_EQ(quad.corners[3], (BattleDrawVertex{8, 12, 0}));
    EXPECT_EQ(quad.left, 240);
    EXPECT_EQ(quad.right, 8);
    EXPECT_EQ(quad.top, 10);
    EXPECT_EQ(quad.bottom, 18);
    // The clut fills the upper 16 bits and the texture page the lower 16.
    EXPECT_EQ(quad.texture, 0x7A40001Cu);
    EXPECT_EQ(quad.depth, 0);
}

// A machine in a begun battle without kernel or HUD pictures, whose HUD calls are recorded instead
// of drawn. Without the shortened fade, the order lists expected below would also hold a Fade
// entry for the opening frames.
struct FrameFixture : testing::Test {
    BattleMachine machine;
    test::HudRecorder hud;

    /// The opening fade is cut short: black at once ends its task.
    FrameFixture()
    {
        machine.beginBattle({.hudBridge = &hud});
        machine.colourFade.start(0, 2, 0, 0, 0, 0);
    }

    // Publishes on every call, so calling it twice swaps the records twice. The order is returned
    // as a copy and stays valid after a later publish.
    std::vector<BattleDrawEntry> publishedOrder()
    {
        machine.publishFrame();
        return machine.publishedFrame().order;
    }
};

TEST(BattleDrawOrder, TheStageStandsAtTheFarDepthAfterTheObjectsRecordsBeforeItsTurn)
{
    // Both records carry index 0 of their own kind, yet their draw entries are numbered 0 and 1:
    // an ObjectRecord entry points at the place in this list.
    const std::vector<ObjectDrawOrderEntry> records = {{ObjectDrawKind::Primitive, 0, 900},
                                                       {ObjectDrawKind::Shadow, 0, 4095}};
    std::vector<BattleDrawEntry> unsorted;
    // The third argument is how many records go in before the stage's entry. With 2, the stage
    // follows record 1, and since both have depth 4095 the reversed sort draws the stage first and
    // the shadow on top of it.
    appendObjectRecords(unsorted, records, 2, true);
    unsorted.push_back({BattleDrawKind::Hud, 0, kHudDepth});
    unsorted.push_back({BattleDrawKind::Fade, 0, kFadeDepth});
    unsorted.push_back(quadAt(0, 0));
    // Pushed last at the same depth as the stage, so it comes out ahead of the stage and is
    // covered by it.
    unsorted.push_back(quadAt(1, 4095));
    std::vector<BattleDrawEntry> order;
    sortDrawOrder(unsorted, order);
    EXPECT_THAT(order, ElementsAre(quadAt(1, 4095), BattleDrawEntry{BattleDrawKind::Stage, 0, 4095},
                                   BattleDrawEntry{BattleDrawKind::ObjectRecord, 1, 4095},
                                   BattleDrawEntry{BattleDrawKind::ObjectRecord, 0, 900},
                                   BattleDrawEntry{BattleDrawKind::Fade, 0, 2},
                                   BattleDrawEntry{BattleDrawKind::Hud, 0, 1}, quadAt(0, 0)));

    std::vector<BattleDrawEntry> early;
    // With a count of 1 the stage enters between the records. After sorting, record 1 would then
    // precede the stage at depth 4095 and be hidden behind it.
    appendObjectRecords(early, records, 1, true);
    EXPECT_THAT(early, ElementsAre(BattleDrawEntry{BattleDrawKind::ObjectRecord, 0, 900},
                                   BattleDrawEntry{BattleDrawKind::Stage, 0, 4095},
                                   BattleDrawEntry{BattleDrawKind::ObjectRecord, 1, 4095}));
    std::vector<BattleDrawEntry> hidden;
    // A stage that is not shown adds no entry, which leaves just the two records.
    appendObjectRecords(hidden, records, 2, false);
    EXPECT_EQ(hidden.size(), 2u);
}

TEST_F(FrameFixture, AFrameOfEmptyGroupsDrawsTheStageFarthestAndTheHudNearest)
{
    machine.update();
    // Added after update() and before publishing, so it lands in the record that is about to be
    // published. Its depth of 0 puts it after the HUD's 1, at the very front.
    machine.drawOrder().push_back(quadAt(0, 0));
    EXPECT_THAT(publishedOrder(), ElementsAre(BattleDrawEntry{BattleDrawKind::Stage, 0, 4095},
                                              BattleDrawEntry{BattleDrawKind::Hud, 0, 1}, quadAt(0, 0)));
}

TEST_F(FrameFixture, AHiddenStageHasNoEntryAndAnEmptyBlock)
{
    machine.slots.stageHidden = 1;
    // The left-over items show that update() empties the stage block even when the stage is
    // hidden; otherwise a reused record would publish old stage data.
    machine.buildingFrame().stageDraw.items.resize(3);
    machine.update();
    EXPECT_THAT(publishedOrder(), ElementsAre(BattleDrawEntry{BattleDrawKind::Hud, 0, 1}));
    EXPECT_EQ(machine.publishedFrame().stageShown, 0);
    EXPECT_TRUE(machine.publishedFrame().stageDraw.items.empty());
}

TEST_F(FrameFixture, EachFrameFlipsTheParityCountsAndLetsTheHudDraw)
{
    for (int frame = 1; frame <= 3; ++frame) {
        machine.update();
        // The parity becomes 0 on the first frame and then alternates 0, 1, 0. Nothing is
        // published in this loop, so both the flip and the frame number belong to update().
        EXPECT_EQ(machine.frameParity, frame % 2 == 1 ? 0 : 1);
        EXPECT_EQ(machine.buildingFrame().frameNumber, frame);
    }
    EXPECT_THAT(hud.calls,
                ElementsAre("toggleShown", "update 0", "toggleShown", "update 0", "toggleShown", "update 0"));
}

TEST_F(FrameFixture, TheHudIsSuspendedByTheHighByteOfTheSoundPreset)
{
    // 256 has 1 in its high byte and 0 in its low byte, so the expected "update 1" can only come
    // from the high byte.
    machine.slots.soundPreset = 256;
    machine.update();
    EXPECT_EQ(hud.calls.back(), "update 1");
}

TEST_F(FrameFixture, AOneFrameBackgroundIsBlackOnceThenTheStagesColourReturns)
{
    machine.slots.backgroundColour = {.flag = 0, .colour = {40, 50, 60}};
    // The request lasts for a single update. The test does not clear it, so the machine has to
    // drop it itself for the second frame to show 40, 50, 60 again.
    machine.oneFrameBackground = 1;
    machine.update();
    machine.publishFrame();
    EXPECT_EQ(machine.publishedFrame().backgroundMode, 1);
    EXPECT_THAT(machine.publishedFrame().backgroundColour, ElementsAre(0, 0, 0));
    machine.update();
    machine.publishFrame();
    EXPECT_EQ(machine.publishedFrame().backgroundMode, 0);
    EXPECT_THAT(machine.publishedFrame().backgroundColour, ElementsAre(40, 50, 60));
}

/// A screen of distinct pixels, and the three strips placed where the kept picture will cover them.
struct CaptureFixture : FrameFixture {
    GearModelFiles files;
    SpriteObject sprite;

    CaptureFixture()
    {
        // The places are 64 columns apart, so the strips together span columns 704 to 895. The
        // kept picture spans columns 704 to 1023 and therefore overlaps all three.
        files.tables.partyPlaces = {704, 768, 832};
        machine.objects.modelFiles = &files;
        // Channel 84, which takes the capture, is refused in any phase tried here other than 6.
        machine.channelPhase = 6;
        VramImage screen{.rect = {0, 0, 320, 448}};
        // Pixels are stored row by row, so y is the outer loop. The mask keeps bit 15 clear, which
        // lets the test see that the capture sets it.
        for (s32 y = 0; y < 448; ++y)
            for (s32 x = 0; x < 320; ++x)
                screen.pixels.push_back(static_cast<u16>((x + 3 * y) & 0x7FFF));
        machine.vram.writeImage(screen);
        // One value everywhere: a later 0x1234 means that the pixel was either left alone or put
        // back.
        VramImage strips{.rect = {704, 0, 192, 256}, .pixels = std::vector<u16>(192 * 256, 0x1234)};
        machine.vram.writeImage(strips);
    }
};

TEST_F(CaptureFixture, TheScreenIsKeptBesideTheStripsAndClearedAndTheWaveStarts)
{
    machine.slots.backgroundColour = {.flag = 0, .colour = {40, 50, 60}};
    // Queued before the capture to show that the effect throws away what the frame has gathered so
    // far.
    machine.drawOrder().push_back(quadAt(0, 30));
    machine.runScreenEffect(84, sprite, {}, 0);
    EXPECT_EQ(machine.stopCode(), StopCode::None);

    const Vram& vram = machine.vram;
    // The two kept strips come back over the picture; the third does not.
    EXPECT_EQ(vram.pixel(704, 100), 0x1234);
    // The last column of the second strip, 704 + 2 x 64 - 1, in the last row of the picture.
    EXPECT_EQ(vram.pixel(831, 239), 0x1234);
    // Column 832 lies 128 to the right of the picture's left edge and row 16 is its first row, so
    // this is screen pixel (128, 0) with bit 15 set.
    EXPECT_EQ(vram.pixel(832, 16), (128 + 0) | 0x8000);
    // The opposite corner: 1023 - 704 = 319 and 239 - 16 = 223. The picture is thus 224 rows high,
    // half of the 448 rows written.
    EXPECT_EQ(vram.pixel(1023, 239), ((319 + 3 * 223) & 0x7FFF) | 0x8000);
    EXPECT_EQ(vram.pixel(832, 15), 0x1234) << "above the picture";
    EXPECT_EQ(vram.pixel(832, 240), 0x1234) << "below the picture";
    // Clearing reaches both halves of the 448 rows, not just the 224 that were kept.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 223}, std::pair{160, 447}})
        EXPECT_EQ(vram.pixel(x, y), 0) << x << ", " << y;
    EXPECT_EQ(vram.pixel(320, 0), 0) << "never written";

    EXPECT_EQ(machine.slots.drawBuffer, 0);
    EXPECT_TRUE(machine.drawOrder().empty());
    EXPECT_EQ(machine.wave.kind, WaveKind::Capture);
    EXPECT_EQ(machine.waveCount, 0);
    EXPECT_EQ(machine.pendingExtraSteps, 4);

    // Published without an update in between, so the black background has to be set by the effect
    // itself.
    machine.publishFrame();
    EXPECT_EQ(machine.publishedFrame().backgroundMode, 1);
    EXPECT_THAT(machine.publishedFrame().backgroundColour, ElementsAre(0, 0, 0));
    EXPECT_EQ(machine.extraSteps, 4);
    machine.update();
    machine.publishFrame();
    EXPECT_EQ(machine.publishedFrame().backgroundMode, 0);
    EXPECT_THAT(machine.publishedFrame().backgroundColour, ElementsAre(40, 50, 60));
    // The four passes are handed over by one publish only; the next one finds none pending.
    EXPECT_EQ(machine.extraSteps, 0);
}

TEST_F(CaptureFixture, WithoutTheObjectsTablesOrOutsideItsPhaseTheCaptureTakesNothing)
{
    // Each case lacks exactly one condition. A missing table gives a message as well as a code,
    // while a wrong phase gives a code alone.
    const struct Case {
        bool tables;
        s32 phase;
        StopCode code;
        const char* message;
    } cases[] = {{false, 6, StopCode::BattleFileMissing, "the battle's objects have no model tables"},
                 {true, 5, StopCode::WrongEffectPhase, nullptr}};
    for (const Case& c : cases) {
        BattleMachine fresh;
        fresh.beginBattle({});
        fresh.objects.modelFiles = c.tables ? &files : nullptr;
        fresh.channelPhase = c.phase;
        // A capture would clear this pixel at (5, 5) and keep it at (704 + 5, 16 + 5) = (709, 21).
        // The checks on both places show that a refusal happens before anything is written.
        const std::array<u16, 1> mark = {0x2222};
        fresh.writeVramRow({5, 5, 1, 1}, mark);
        fresh.runScreenEffect(84, sprite, {}, 0);
        EXPECT_EQ(fresh.stopCode(), c.code);
        // A stop message may be null, and a std::string must not be built from a null pointer, so
        // null is compared as the empty string.
        EXPECT_EQ(fresh.stopMessage() ? std::string(fresh.stopMessage()) : "", c.message ? c.message : "");
        EXPECT_EQ(fresh.vram.pixel(5, 5), 0x2222);
        EXPECT_EQ(fresh.vram.pixel(709, 21), 0);
        EXPECT_EQ(fresh.waveCount, BattleMachine::kWaveIdle);
        EXPECT_EQ(fresh.pendingExtraSteps, 0);
    }
}

TEST_F(FrameFixture, PublishingSwapsTheRecordsWholeAndTakesThePendingPasses)
{
    machine.update();
    machine.pendingExtraSteps = 4;
    const BattleDrawQuad* built = nullptr;
    const std::array<BattleDrawQuad, 1> quads{};
    emitDrawObject(machine.buildingFrame(), machine.drawOrder(), {}, quads);
    // The address of the quads is noted before publishing. Finding the same address afterwards
    // proves that the record was swapped and its vectors were not copied.
    built = machine.buildingFrame().quads.data();
    machine.publishFrame();
    EXPECT_EQ(machine.publishedFrame().quads.data(), built);
    // The frame points at the machine's own VRAM, so a later write to VRAM is visible through a
    // frame already published.
    EXPECT_EQ(machine.publishedFrame().vram, &machine.vram);
    EXPECT_EQ(machine.stepCount, 4);
    EXPECT_EQ(machine.extraSteps, 4);
    EXPECT_EQ(machine.pendingExtraSteps, 0);
    EXPECT_EQ(machine.waveCount, BattleMachine::kWaveIdle);
}

TEST_F(FrameFixture, APublishedFrameCarriesTheObjectsLights)
{
    // The published lights are gathered from two owners: the matrix and point lights from the
    // objects, the back colour from the geometry state.
    machine.objects.lightMatrix.m[0] = {100, -200, 300};
    machine.objects.pointLights[1].strength = 7;
    machine.gte.backColor = {16, 32, 48};
    machine.update();
    machine.publishFrame();
    const ObjectLightData* lights = machine.publishedFrame().lights;
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->light.m[0], (MatrixRow{100, -200, 300}));
    EXPECT_EQ(lights->pointLights[1].strength, 7);
    EXPECT_EQ(lights->backColour, (std::array<s32, 3>{16, 32, 48}));
}

TEST(BattleOpening, WhiteFadesToBlackOverFortyFramesUnlessTheScreenIsKept)
{
    BattleMachine machine;
    machine.beginBattle({});
    int faded = 0;
    // Starts at white so that the first faded frame passes. Equal neighbours are allowed, so the
    // level may hold for a frame but must not rise.
    std::array<u8, 3> last{255, 255, 255};
    for (int frame = 0; frame < 60; ++frame) {
        machine.update();
        machine.publishFrame();
        const BattleFrameData& published = machine.publishedFrame();
        // Frames without a fade are skipped, so the count of 40 out of 60 is the number of frames
        // on which it is drawn.
        if (!published.fade.shown)
            continue;
        ++faded;
        EXPECT_EQ(published.fade.kind, 2);
        EXPECT_LE(published.fade.colour[0], last[0]);
        last = published.fade.colour;
        EXPECT_THAT(published.order, testing::Contains(BattleDrawEntry{BattleDrawKind::Fade, 0, kFadeDepth}));
    }
    EXPECT_EQ(faded, 40);

    BattleMachine kept;
    // Keeping the screen leaves the fade white and still shown after all 60 updates, instead of
    // letting it run down.
    kept.beginBattle({.keepScreen = 1});
    for (int frame = 0; frame < 60; ++frame)
        kept.update();
    kept.publishFrame();
    EXPECT_TRUE(kept.publishedFrame().fade.shown);
    EXPECT_THAT(kept.publishedFrame().fade.colour, ElementsAre(255, 255, 255));
}

TEST(BattleFrame, APoppedUpNumberIsDrawnAsItsTaggedPicture)
{
    const BattleHudSheet sheet = test::numberedSheet();
    BattleMachine machine;
    machine.beginBattle({.hudSheet = &sheet, .keepScreen = 1});
    machine.colourFade.start(0, 2, 0, 0, 0, 0);
    machine.numbers.enabled = true;
    SpriteObject& fighter = machine.sprites.newObject();
    machine.numbers.showNumber(fighter, 1234, 0);
    machine.update();
    machine.publishFrame();
    const BattleFrameData& frame = machine.publishedFrame();
    ASSERT_FALSE(frame.objects.empty());
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::Popup);
    // The top four bits of the id hold the tag. The remaining bits have to tell two numbers apart,
    // as the second half of this test requires.
    EXPECT_EQ(frame.objects[0].id & 0xF0000000, BattleDrawTag::Popup);
    EXPECT_FALSE(frame.quads.empty());

    // Two fighters' numbers at once are drawn as two pictures.
    BattleMachine two;
    two.beginBattle({.hudSheet = &sheet, .keepScreen = 1});
    two.numbers.enabled = true;
    two.numbers.showNumber(two.sprites.newObject(), 1234, 0);
    two.numbers.showNumber(two.sprites.newObject(), 56, 0);
    two.update();
    two.publishFrame();
    std::vector<u32> popups;
    // This machine's opening fade is not cut short, so objects are picked by kind rather than by
    // position.
    for (const auto& object : two.publishedFrame().objects)
        if (object.kind == BattleObjectKind::Popup)
            popups.push_back(object.id);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_NE(popups[0], popups[1]);
}

TEST_F(FrameFixture, TheStepLengthMayNotChangeWhileAnObjectTaskRuns)
{
    // Publishing copies this value into the phase that channels are checked against; 4 is the
    // phase in which channel 36 may start its task.
    machine.sprites.fileParameter = 4;
    machine.publishFrame();
    SpriteObject& sprite = machine.sprites.newObject();
    machine.runScreenEffect(36, sprite, {}, 0);
    ASSERT_TRUE(machine.objectTasks.anyActive());
    machine.publishFrame();
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    // Publishing again with an unchanged 4 passes. The change to 5 is caught by the next publish,
    // not by the assignment.
    machine.sprites.fileParameter = 5;
    machine.publishFrame();
    EXPECT_EQ(machine.stopCode(), StopCode::WrongEffectPhase);
}

TEST_F(FrameFixture, EachPublishNotesTheStepLengthThatChannelsRunIn)
{
    machine.sprites.fileParameter = 2;
    machine.publishFrame();
    SpriteObject sprite;
    // The accepted channel has to run first: a stop code stays once it is latched, so the refusal
    // of channel 29, which needs 3, comes last.
    machine.runScreenEffect(25, sprite, {}, 0);
    EXPECT_EQ(machine.stopCode(), StopCode::None);
    machine.runScreenEffect(29, sprite, {}, 0);
    EXPECT_EQ(machine.stopCode(), StopCode::WrongEffectPhase);
}

} // namespace
} // namespace corvath
