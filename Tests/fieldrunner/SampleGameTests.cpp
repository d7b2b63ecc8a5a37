#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "Game/StoryFlags.h"
#include "field/overlay/Compass.h"
#include "field/state/FieldCamera.h"
#include "field/support/HeardSong.h"
#include "field/support/RunningField.h"
#include "field/windows/FieldMessageWindows.h"
#include "fielddraw/FieldBootData.h"
#include "fielddraw/scene/FieldVram.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

using sample::hasStoryFlag;
using sample::StoryFlag;

class SampleGame : public testing::Test {
protected:
    void SetUp() override { field.sound.music = &music; }

    /// Puts the leader just south of `actor`, facing it, and talks.
    Outcome talkTo(u32 actor)
    {
        field.leader().position = field.actor(actor).position - LongVector{0, 0, 40 << 16};
        field.leader().setDirection(kStandStill | 3072);
        return field.press(kConfirmKey);
    }

    /// Waits for the window's question.
    Outcome stepUntilAsked()
    {
        for (int frame = 0; frame < 200; ++frame) {
            for (const FieldMessageWindow& window : field.state().messageWindows->windows)
                if (window.choice.busy)
                    return {};
            CORVATH_CHECK(field.step());
        }
        return failure("no question is asked");
    }

    /// Pages through whatever is said until every window has closed.
    Outcome hearItOut()
    {
        for (int frame = 0; frame < 400; ++frame) {
            if (field.state().messageWindows->openMask == 0)
                return field.step(4);
            CORVATH_CHECK(field.press(kConfirmKey));
        }
        return failure("a window stays open");
    }

    /// Gives the frames that it took the party to reach the map, which it then waits to fade in.
    Result<int> walkUntilMap(s32 map, PadButtons held)
    {
        const s32 loads = field.runner->mapLoadSerial;
        for (int frame = 0; frame < 1000; ++frame) {
            if (field.runner->mapLoadSerial != loads && field.state().map.mapNumber12 == map) {
                CORVATH_CHECK(field.stepUntil(FrameState::Running));
                return frame;
            }
            CORVATH_CHECK(field.step(1, held));
        }
        return failure("the party never reaches map ", map);
    }

    HeardSong music;
    RunningField field{sampleGameDisc(), sample::kSquareMap};
};

TEST_F(SampleGame, TheCommonPicturesLeaveThePartysSpriteCellsFree)
{
    FieldVram vram(field.kernel.fieldData->drawingTables, field.game.disc.image, field.game.disc.index);
    ASSERT_OK(vram.uploadSystemImages());
    const auto written = [&](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += vram.vram.pixel(x, y) != 0;
        return count;
    };
    // The three members' cells, each 64 rows of the first and the second file; the rectangle that a map change of
    // transition 5 copies the held picture into, and the one that a map entered from a save copies it into.
    EXPECT_EQ(written(640, 256, 704, 448), 0);
    EXPECT_EQ(written(320, 255, 640, 510), 0);
    EXPECT_EQ(written(512, 0, 832, 224), 0);
    // The compass's dial, in the page beside that.
    EXPECT_GT(written(832, 128, 864, 192), 500);
}

// Each frame the field writes the first 128 colours of the dial's palette row, an eighth's 16 blank where the camera
// may not turn that way. The square keeps its camera put, and the dial's bezel, in the colours after them, still shows.
TEST_F(SampleGame, TheCompassDialKeepsItsBezelWhereTheCameraMayNotTurn)
{
    ASSERT_OK(field.start());
    const u8 squaresLock = field.state().camera.sectorsBlocked;
    EXPECT_EQ(squaresLock, kNoCameraTurning);
    FieldVram vram(field.kernel.fieldData->drawingTables, field.game.disc.image, field.game.disc.index);
    ASSERT_OK(vram.uploadSystemImages());
    const FieldCompassParts& compass = vram.tables.compass;
    ASSERT_EQ(compass.tileTexture.page.depth, TexelDepth::Bits8);
    const auto shownTexels = [&](u8 sectorsBlocked) {
        vram.uploadCompassPalette(sectorsBlocked);
        int shown = 0;
        for (const CompassShape& tile : compass.dialTiles) {
            const auto [left, right] = std::ranges::minmax(tile.corners, {}, &CompassShape::Corner::u);
            const auto [top, bottom] = std::ranges::minmax(tile.corners, {}, &CompassShape::Corner::v);
            for (int v = top.v; v < bottom.v; ++v) {
                for (int u = left.u; u < right.u; ++u) {
                    const u16 pair =
                        vram.vram.pixel(compass.tileTexture.page.x + u / 2, compass.tileTexture.page.y + v);
                    const int index = u % 2 ? pair >> 8 : pair & 0xFF;
                    shown += vram.vram.pixel(compass.tileTexture.clut.x + index, compass.tileTexture.clut.y) != 0;
                }
            }
        }
        return shown;
    };
    const int locked = shownTexels(squaresLock), free = shownTexels(0);
    // Four of the bezel's rings, most of a texel wide each, round a dial of 64 texels across.
    EXPECT_GT(locked, 500);
    // Its three rings of groove light up.
    EXPECT_GT(free - locked, 400);
    // An eighth that the camera may turn to lights its own eighth of the groove.
    EXPECT_NEAR(shownTexels(static_cast<u8>(~1u)) - locked, (free - locked) / 8, 20);
}

TEST_F(SampleGame, TheSquaresPartyWalksThroughTheDoorAndBack)
{
    ASSERT_OK(field.start());
    EXPECT_EQ(field.state().party.partyCharacters, (PartySlots{0, 1, 2}));
    EXPECT_EQ(field.leader().x(), -60);
    EXPECT_EQ(field.leader().z(), -300);
    EXPECT_FALSE(field.state().menu.menuDisabled);
    EXPECT_EQ(music.song, static_cast<s32>(sample::SongNumber::Morning));

    const Result<int> frames = walkUntilMap(sample::kCottageMap, PadButton::Up);
    ASSERT_OK(frames);
    EXPECT_GT(*frames, 90);
    EXPECT_EQ(field.leader().z(), -50);

    ASSERT_OK(walkUntilMap(sample::kSquareMap, PadButton::Down));
    EXPECT_NEAR(field.leader().z(), 290, 8);
}

TEST_F(SampleGame, NoOrdinaryKeyTakesThePartyOffTheSquare)
{
    ASSERT_OK(field.start());
    // The Start button pauses and the Menu's key opens the Menu: both are left out. There are no encounters.
    for (const PadButton button : {PadButton::Select, PadButton::L2, PadButton::R2, PadButton::L1, PadButton::R1,
                                   PadButton::Triangle, PadButton::Circle, PadButton::Cross, PadButton::Square}) {
        if (button == kMenuKey)
            continue;
        SCOPED_TRACE(static_cast<int>(button));
        ASSERT_OK(field.step(1, button));
        for (const PadButton direction : {PadButton::Left, PadButton::Down, PadButton::Right, PadButton::Up})
            ASSERT_OK(field.step(20, PadButtons{direction} | button));
        EXPECT_EQ(field.runner->frameState, FrameState::Running);
        EXPECT_EQ(field.runner->request.kind, FieldRequestKind::None);
        EXPECT_EQ(field.state().map.mapNumber12, sample::kSquareMap);
    }
}

/// Puts the leader at (x, z) on the square's floor, in the triangle there.
bool putLeader(RunningField& field, s16 x, s16 z)
{
    FieldState& state = field.state();
    return field.leader().placeAt(state.actorSlots.at(state.party.leader), *state.map.walkmesh, x, z);
}

TEST_F(SampleGame, TheStairsAndTheSlopeLeadUpAndALedgeDropsBack)
{
    ASSERT_OK(field.start());
    // Up the stairs to the terrace, which stands 48 above the square.
    ASSERT_TRUE(putLeader(field, 300, 100));
    ASSERT_OK(field.step(60, PadButton::Up));
    EXPECT_GT(field.leader().z(), 240);
    EXPECT_EQ(field.leader().y(), -48);
    // Off its west edge, down to the cobbles.
    ASSERT_OK(field.step(60, PadButton::Left));
    EXPECT_LT(field.leader().x(), 160);
    EXPECT_EQ(field.leader().y(), 0);
    // Up the slope onto the grass, 32 high.
    ASSERT_TRUE(putLeader(field, -320, -300));
    ASSERT_OK(field.step(90, PadButton::Up));
    EXPECT_GT(field.leader().z(), -40);
    EXPECT_EQ(field.leader().y(), -32);
}

TEST_F(SampleGame, TheTerracesLedgeAndTheRisesSideCannotBeClimbed)
{
    ASSERT_OK(field.start());
    // North onto the terrace's south ledge, 48 high, west of the stairs.
    ASSERT_TRUE(putLeader(field, 200, 200));
    ASSERT_OK(field.step(60, PadButton::Up));
    EXPECT_LT(field.leader().z(), 240);
    EXPECT_EQ(field.leader().y(), 0);
    // West onto the grassy rise's side, 32 high, north of its slope.
    ASSERT_TRUE(putLeader(field, -200, 200));
    ASSERT_OK(field.step(60, PadButton::Left));
    EXPECT_GT(field.leader().x(), -240);
    EXPECT_EQ(field.leader().y(), 0);
}

TEST_F(SampleGame, TheChestGivesItsTonicOnce)
{
    ASSERT_OK(field.start());
    const u8 tonics = field.kernel.gameState.inventoryCounts(InventoryKind::Items)[0];
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_OK(talkTo(sample::square::Chest));
        ASSERT_OK(hearItOut());
    }
    EXPECT_EQ(field.kernel.gameState.inventoryCounts(InventoryKind::Items)[0], tonics + 1);
    EXPECT_TRUE(hasStoryFlag(field.state().variables, StoryFlag::ChestOpened));
}

TEST_F(SampleGame, TheKeeperTellsOfTheWellOnlyWhenAsked)
{
    ASSERT_OK(field.start());
    ASSERT_OK(walkUntilMap(sample::kCottageMap, PadButton::Up));
    ASSERT_OK(talkTo(sample::cottage::Keeper));
    ASSERT_OK(stepUntilAsked());
    ASSERT_OK(field.press(PadButton::Down));
    ASSERT_OK(field.press(kConfirmKey));
    ASSERT_OK(hearItOut());
    EXPECT_FALSE(hasStoryFlag(field.state().variables, StoryFlag::KeeperTold));
}

TEST_F(SampleGame, TheKeeperOnceHeTellsOfTheWellAsksNoMore)
{
    ASSERT_OK(field.start());
    ASSERT_OK(walkUntilMap(sample::kCottageMap, PadButton::Up));
    ASSERT_OK(talkTo(sample::cottage::Keeper));
    ASSERT_OK(stepUntilAsked());
    ASSERT_OK(field.press(kConfirmKey));
    ASSERT_OK(hearItOut());
    EXPECT_TRUE(hasStoryFlag(field.state().variables, StoryFlag::KeeperTold));
    ASSERT_OK(talkTo(sample::cottage::Keeper));
    EXPECT_FALSE(stepUntilAsked().ok());
    ASSERT_OK(hearItOut());
}

/// A map's words wait for it to show: no window opens while it fades in from black, and the words come in the first
/// frame after.
TEST(SampleOpenings, SpeakOnceAFreshMapHasFadedIn)
{
    for (const u32 map : {sample::kFallenMap, sample::kClosingMap}) {
        SCOPED_TRACE(map);
        HeardSong music;
        RunningField field{sampleGameDisc(), map};
        field.sound.music = &music;
        ASSERT_OK(field.enter());
        int frames = 0;
        for (; frames < 100 && field.state().messageWindows->openMask == 0; ++frames)
            ASSERT_OK(field.step());
        EXPECT_EQ(frames, 32 + 1);
    }
}

} // namespace
} // namespace corvath::test
