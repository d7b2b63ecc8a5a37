/*
 * Checks the field camera one update at a time: following its actor, turning by the shoulder
 * buttons, keeping to the walkable ground, running scripts, tweens and shakes, and marking cuts. A
 * walking rig supplies the field state and one leader, and the set-up lets the camera settle
 * before a case changes anything. Positional sounds and backdrops are checked here as well,
 * because both depend on where the camera stands and looks. Camera positions are 16.16 fixed
 * point, hence the shifts by 16, and 4096 is a full turn.
 */
#include "WalkingRig.h"
#include "field/PositionalSounds.h"
#include "field/camera/Backdrop.h"
#include "field/camera/CameraCut.h"
#include "field/camera/CameraGeometry.h"
#include "field/camera/CameraTurn.h"
#include "field/camera/CameraUpdate.h"
#include "kernel/geometry/GteContext.h"
#include "sound/GameSoundService.h"

namespace corvath::test {
namespace {

// The rig must come before the members as a base, because the leader is added to its state while
// the members are being initialised.
struct Camera : testing::Test, WalkingRig {
    FieldActor& leader = add(0, 0);
    FieldCamera& camera = state.camera;

    void SetUp() override
    {
        camera.region = {-300, 300, 600, -600};
        run(3);
    }

    // The buttons stay held through all the ticks of one call, and a call without any releases
    // them. The function returns nothing because ASSERT_TRUE can only be used in such a function.
    void run(int ticks, GameButtons held = {})
    {
        state.input.padHeld = held;
        while (ticks-- > 0)
            ASSERT_TRUE(updateCamera(state));
    }
};

TEST_F(Camera, LooksDownAtItsActorAndUpOnThePadLeadsAway)
{
    // Heights grow downwards, so -32 is a point above the actor's feet.
    EXPECT_EQ(camera.target >> 16, (LongVector{0, -32, 0}));
    // 1,024 units away at 30 degrees.
    EXPECT_NEAR(camera.eye.y >> 16, -32 - 512, 2);
    // 1024 x cos 30 degrees is about 887.
    EXPECT_NEAR(camera.eye.z >> 16, -887, 3);

    const GteContext screen{.rotation = camera.view.camera, .projection = camera.view.distance};
    const FloatTransform smooth = makeFloatViewTransform(camera, camera.eye, camera.target);
    EXPECT_NEAR(projectVertex(screen, {0, -32, 0}).y, 0, 1);
    // 100 units at a distance of 1024 with a projection of 512 make 50 pixels. The smooth
    // transform below is three times as large in x and z alike, so it projects to the same place.
    EXPECT_NEAR(projectVertex(screen, {100, -32, 0}).x, 50, 1);
    EXPECT_NEAR(smooth.apply({100, -32, 0}).x, 300, 1);
    EXPECT_NEAR(smooth.apply({100, -32, 0}).z, 3072, 10);

    // One press starts the turn and the next hundred ticks finish it, so the walk below begins at
    // another heading.
    run(1, GameButton::R1);
    run(100);
    readFieldPad(state, {.held = GameButton::Up});
    ASSERT_TRUE(steerControlledActor(state, 0));
    tick(20);
    const ProjectedVertex moved =
        projectVertex({.rotation = camera.view.camera, .projection = 512}, {leader.x(), -32, leader.z()});
    // Up is taken relative to the camera, so the actor moves straight up the screen, without any
    // drift sideways.
    EXPECT_NEAR(moved.x, 0, 2);
    EXPECT_LT(moved.y, -15);
}

TEST_F(Camera, Turns512InEightFramesAndKeepsOutOfBlockedSectors)
{
    // L1's turn moves from the next tick on, R1's at once.
    run(1, GameButton::L1);
    // A turn is 8 steps of 64. L1's first tick only starts it, so it ends on the ninth tick; R1's
    // ends on the eighth.
    EXPECT_EQ(camera.heading, 2048);
    run(7);
    EXPECT_EQ(camera.heading, 2048 - 7 * 64);
    run(1);
    EXPECT_EQ(camera.heading, 1536);
    run(1, GameButton::R1);
    EXPECT_EQ(camera.heading, 1536 + 64);
    run(7, GameButton::R1);
    EXPECT_EQ(camera.heading, 2048);

    // A sector is 512 wide, so heading 2048 is sector 4 and R1 would lead to sector 5.
    camera.sectorsBlocked = facingBit(5);
    run(8, GameButton::R1);
    EXPECT_EQ(camera.heading, 2048);
    // Now the camera's own sector is blocked too, and it leaves for sector 3 without a button.
    camera.sectorsBlocked |= facingBit(4);
    run(20);
    EXPECT_EQ(camera.heading, 1536);
    // Naming the present sector in the forced mask moves the camera on as well, from 1536 to 1024.
    camera.sectorsForced = facingBit(3);
    run(20);
    EXPECT_EQ(camera.heading, 1024);
}

TEST_F(Camera, HoldsATurnUnderWayWhileEitherMaskIsOff)
{
    run(1, GameButton::L1);
    run(2);
    EXPECT_EQ(camera.heading, 2048 - 2 * 64);
    for (u8* mask : {&camera.sectorsForced, &camera.sectorsBlocked}) {
        *mask = kNoCameraTurning;
        // R1 is held during the pause to show that it neither moves the camera nor changes the
        // turn that is waiting.
        run(5, GameButton::R1);
        EXPECT_EQ(camera.heading, 2048 - 2 * 64);
        *mask = 0;
    }
    // Two of the eight steps were made before the pause, so six remain.
    run(6);
    EXPECT_EQ(camera.heading, 1536);
}

TEST_F(Camera, ClosesAnEighthOfTheWayAndRestsWithinEight)
{
    placeActor(state, 0, 160, 0, false);
    run(1);
    // The goal stays at 160 while the target is put back to 0, so one tick at speed 8 covers 160 /
    // 8 = 20.
    camera.target.x = 0;
    camera.targetSpeed = 8;
    run(1);
    EXPECT_EQ(camera.target.x >> 16, 20);
    run(100);
    // The target stops moving once about 8 units are left: 160 - 8 = 152.
    EXPECT_NEAR(camera.target.x >> 16, 152, 1);
}

TEST_F(Camera, StopsAtTheEdgeOfTheGroundThatItMayCross)
{
    walkmesh.attributeWords.push_back(static_cast<u32>(FloorFlag::Blocking));
    walkmesh.layers.back() =
        sample::makeWalkmeshLayer({floorRectangle(-100, -100, 100, 100, 0, 1),
                                   floorRectangle(100, -100, 200, 100, 0, 1), floorRectangle(200, -100, 500, 100)});
    camera.region = {};
    placeActor(state, 0, 150, 10, false);
    run(1);
    EXPECT_EQ(camera.targetGoal >> 16, (LongVector{150, -32, 10}));
    placeActor(state, 0, 400, 40, false);
    run(1);
    // The way from near the origin to (400, 40) leaves the ground it may cross at x = 200, where z
    // is 20.
    EXPECT_NEAR(camera.targetGoal.x >> 16, 200, 1);
    EXPECT_NEAR(camera.targetGoal.z >> 16, 20, 1);
    // At the edge the goal takes a height of 0 instead of the -32 above an actor.
    EXPECT_EQ(camera.targetGoal.y, 0);

    // There is no actor 9, and the update reports that by returning false.
    camera.cameraActor = 9;
    EXPECT_FALSE(updateCamera(state));
}

TEST_F(Camera, RunsAScriptsPathAndThenReturns)
{
    camera.mode = CameraMode::Scripted;
    camera.pathFlags = CameraPathFlag::Target;
    camera.targetPath = {4, {}, {500 << 16, 0, 0}};
    run(10);
    // The path lasts 4 ticks of 500 units, so the other 6 ticks add nothing.
    EXPECT_EQ(camera.targetGoal.x >> 16, 2000);
    camera.mode = CameraMode::Returning;
    camera.targetSpeed = 1000;
    // The return lasts 65 ticks; the mode changes on the last of them.
    run(64);
    EXPECT_EQ(camera.mode, CameraMode::Returning);
    run(1);
    EXPECT_EQ(camera.mode, CameraMode::Follow);
}

TEST_F(Camera, TweensRunTheirFramesAndAShakeDiesDown)
{
    camera.flags = {CameraFlag::TiltTween, CameraFlag::DistanceTween};
    camera.tiltTween = {4, 30 << 16, 5 << 16};
    camera.distanceTween = {4, 512 << 16, -10 << 16};
    camera.shake = {.shakeOn = true, .shakeEnd = true, .shakeFrames = 2, .steps = {3 << 16, -1 << 16, 0}};
    run(1);
    // The generator's first number from a seed of 1.
    EXPECT_EQ(camera.shake.offsets, (LongVector{3 * 16838, 0, 0}));
    // The shake was set to end after 2 frames, so it is over well before these ticks are.
    run(9);
    EXPECT_FALSE(camera.shake.shakeOn);
    EXPECT_EQ(camera.tilt, 50);
    // Both tweens are given a count of 4, but the tilt makes four steps, 30 + 4 x 5 = 50, and the
    // distance five, 512 - 5 x 10 = 462.
    EXPECT_EQ(camera.distance, 462);
}

TEST_F(Camera, ASceneThatTakesItIsACutUntilEightFramesOfPlay)
{
    CameraCutLatch latch;
    updateCameraCut(latch, state);
    state.control.exitArea = FieldControl::kControlOff;
    updateCameraCut(latch, state);
    // Control being off is not enough for a cut; the camera must also have left its following
    // mode.
    EXPECT_FALSE(latch.cut);
    camera.mode = CameraMode::Scripted;
    updateCameraCut(latch, state);
    // The mode stays scripted, so it is the return of control alone that starts the count of eight
    // updates.
    state.control.exitArea = 0;
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_TRUE(latch.cut);
        updateCameraCut(latch, state);
    }
    EXPECT_FALSE(latch.cut);
}

// Records what the positional sounds ask for instead of playing it. Two neighbouring slots form
// one pair, so slot / 2 is the index, and slots must be from 0 to 7.
struct Voices final : GameSoundService {
    struct Pair {
        s32 sound = 0, volume = 0, pan = 0;
    };

    void stopEffectSlot(s32 slot) override { pairs[slot / 2] = {}; }
    void playEffectInSlotWith(s32 slot, s32 effect, s32 volume, s32 pan) override
    {
        pairs[slot / 2] = {effect, volume, pan};
    }
    void setSlotVolume(s32 slot, s32 volume) override { pairs[slot / 2].volume = volume; }
    void setSlotPan(s32 slot, s32 pan) override { pairs[slot / 2].pan = pan; }
    void fadeSlotVolume(s32, s32, s32) override {}
    u32 effectVoices() const override { return 0; }
    bool readExtraBank(s32, s32) override { return false; }
    bool loadHeldBank() override { return false; }
    void pause() override {}
    void resume() override {}

    std::array<Pair, 4> pairs;
};

TEST_F(Camera, TheThreeNearestSoundsAreHeardByDistanceAndScreenPlace)
{
    Voices voices;
    state.links.soundService = &voices;
    state.sounds.soundRange = 256;
    for (const s16 x : {0, 128, -400, 450}) {
        FieldActor& actor = add(x, 0);
        // Each sound is numbered after its actor, so a pair's sound tells which actor it plays.
        actor.actorSound = static_cast<u16>(state.actors.size() - 1);
        actor.actorSoundVolume = 127;
        actor.actorSoundMode = 0;
    }
    ASSERT_OK(updatePositionalSounds(state));
    EXPECT_EQ(voices.pairs[0].volume, 127);
    EXPECT_NEAR(voices.pairs[0].pan, 63, 1);
    // 128 is half of the range of 256, so half of 127 is heard, rounded up to 64. At 400 the third
    // is out of range and silent, though it still has its pair.
    EXPECT_EQ(voices.pairs[1].volume, 64);
    EXPECT_EQ(voices.pairs[2].volume, 0);
    EXPECT_EQ(voices.pairs[2].pan, 0);

    placeActor(state, 1, 490, 0, false);
    ASSERT_OK(updatePositionalSounds(state));
    // Actor 1 is now the farthest of the four, so actor 4 takes over its pair while the other two
    // keep theirs.
    EXPECT_EQ(voices.pairs[0].sound, 4);
    EXPECT_EQ(voices.pairs[0].pan, 127);

    // Bit 1 keeps pair 1 through this reset. The mask then moves down by four bits, and 0x12
    // leaves 1.
    state.sounds.soundKeepMask = 0x12;
    resetPositionalSounds(state);
    EXPECT_EQ(voices.pairs[0].sound, 0);
    EXPECT_EQ(voices.pairs[1].sound, 2);
    EXPECT_EQ(state.sounds.soundKeepMask, 1);
}

TEST(Backdrops, StripsCoverAWideScreenAndKeepToTheirPages)
{
    Backdrop backdrop{.valid = true, .description = {}, .scroll = 77, .nearHorizon = 100, .farHorizon = 130};
    backdrop.description.textureX = 32;
    backdrop.description.height = 64;
    backdrop.description.scrollFactor = 1;
    for (const s32 fade : {0, 100, 256}) {
        backdrop.fade = fade;
        std::vector<BackdropPrimitive> list;
        backdrop.draw(-320, 640, list);
        s32 covered = 0, bands = 0;
        for (const BackdropPrimitive& item : list) {
            const bool band = item.kind == BackdropPrimitive::Kind::Band;
            bands += band;
            covered += band ? 0 : item.corners[1].x - item.corners[0].x;
            EXPECT_LE(item.corners[0].u, item.corners[1].u);
        }
        // From -320 to 640 is 960, so the strips leave no gap and do not overlap, whatever the
        // fade. The bands are left out of the sum.
        EXPECT_EQ(covered, 960);
        EXPECT_EQ(bands, 3);
    }
    const auto regions = listImageTextureRegions(backdrop.description);
    ASSERT_EQ(regions.size(), 2u);
    // A textureX of 32 is texel 128. The page ends at 256, so the remaining 192 texels need a
    // second region.
    EXPECT_EQ(regions[0].u, 128);
    EXPECT_EQ(regions[1].width, 192);
}

TEST_F(Camera, ABackdropScrollsWithTheHeadingAndBlendsTheShortWay)
{
    Skybox sky{.enabled = true, .width = 256, .scrollFactor = 2};
    Backdrop from = makeFieldBackdrop(sky, false, {-100 << 16, 0, 0}, {}, camera.view, arctangent);
    // Looking along x is a quarter turn, and a full turn scrolls 2 x 256, so the scroll is 512 / 4
    // = 128.
    EXPECT_EQ(from.scroll, 128);
    EXPECT_FALSE(makeFieldBackdrop(sky, true, {}, {}, camera.view, arctangent).valid);
    Backdrop to = from;
    from.scroll = 250;
    to.scroll = 4;
    // From 250 to 4 the short way is 10 forward over the edge at 256. The result is left at 260
    // and not wrapped.
    EXPECT_EQ(interpolateBackdrop(from, to, 1).scroll, 260);
}

} // namespace
} // namespace corvath::test
