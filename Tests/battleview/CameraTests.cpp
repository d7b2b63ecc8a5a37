/*
 * Drives the battle camera by setting its goals, guides or mode directly, making a few calls and
 * reading the public fields back. Two steps of the camera's work meet here: aim and aimAt turn a
 * slot mask and slot positions into goal points, and step then eases the real eye and target
 * toward goals or guides. Slot and guide positions carry 16 fraction bits, while the camera's own
 * points are whole units.
 */
#include "battleview/camera/BattleCamera.h"

#include "Formats/ArctangentMaker.h"
#include "kernel/geometry/GteContext.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Keeps the modes in the order they were reported, so a test can check the sequence as well as the
// absence of any report.
struct ModeLog : BattleCameraListener {
    std::vector<s32> modes;
    void cameraModeChanged(s32 mode) override { modes.push_back(mode); }
};

GteContext battleGeometry()
{
    GteContext geometry{};
    // The offsets carry 16 fraction bits but the projection distance is a plain whole number, and
    // the near shot below expects twice that 512.
    geometry.offsetX = 160 << 16;
    geometry.offsetY = 164 << 16;
    geometry.projection = 512;
    return geometry;
}

SlotSnapshot oneSlotAt(u32 slot, s32 x, s32 y, s32 z)
{
    SlotSnapshot slots{};
    // Whole units go in and are shifted to 16 fraction bits, so x = 100 is stored as 6,553,600.
    slots[slot] = {.hasObject = 1, .x = x << 16, .y = y << 16, .z = z << 16};
    return slots;
}

TEST(BattleCamera, LookAtFacesTheTargetFromTheEye)
{
    const Matrix look = lookAtMatrix({0, 0, -1000}, {0, 0, 0}, {0, kFixedOne, 0});
    // The unit vectors come from the root table, within 1% of 4096.
    const std::array<MatrixRow, 3> axes{MatrixRow{4096, 0, 0}, MatrixRow{0, 4096, 0}, MatrixRow{0, 0, 4096}};
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            EXPECT_NEAR(look.m[row][column], axes[row][column], 41) << row << ", " << column;
    EXPECT_EQ(look.t.x, 0);
    EXPECT_EQ(look.t.y, 0);
    // The eye stands 1000 units from the target along z, and the allowed 10 is the same 1% as for
    // the axes.
    EXPECT_NEAR(look.t.z, 1000, 10);
}

TEST(BattleCamera, EasingSnapsSmallRisesAndMovesFallsByAtLeastOne)
{
    const auto arctangents = sample::makeArctangentTable();
    const GteContext geometry = battleGeometry();
    struct Case {
        s16 goal;
        s16 expected;
    };
    // From 0 with ease 512: +1 gives the product 512 and snaps; -1 moves by -512 >> 12 = -1; +1000 by 125.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{-1, -1}, Case{1000, 125}, Case{-8, -1}}) {
        // A step moves the eye, so each case needs a fresh camera to start from 0 again.
        BattleCamera camera;
        camera.goalEye = {c.goal, 0, 0};
        camera.step({}, geometry, arctangents);
        // A goal of -8 gives -4096 >> 12, exactly -1, the same move as a goal of -1. The shift
        // rounds down, so falls never stall, while a small rise would shift to 0 and stay short of
        // its goal without the snap.
        EXPECT_EQ(camera.eye.x, c.expected) << "goal " << c.goal;
    }
}

TEST(BattleCamera, AnyOtherMoveModeLeavesThePoints)
{
    const auto arctangents = sample::makeArctangentTable();
    BattleCamera camera;
    camera.setMode(BattleCameraMode::Frozen);
    EXPECT_EQ(camera.moveMode, 5);
    camera.goalEye = {100, 0, 0};
    camera.step({}, battleGeometry(), arctangents);
    // With the easing worked out in the test above, a moving eye would have reached 51,200 >> 12 =
    // 12 here.
    EXPECT_EQ(camera.eye.x, 0);
}

TEST(BattleCamera, ANearShotLooksDownFromTwiceTheProjectionDistance)
{
    BattleCamera camera;
    camera.pitch = 192;
    // Bit n of the mask selects slot n, so 1 << 3 picks the one filled slot. The answer is the
    // distance the shot settled on.
    const u16 answer = camera.aim(1 << 3, oneSlotAt(3, 100, -50, 200), battleGeometry());
    EXPECT_EQ(camera.distance, 1024);
    EXPECT_EQ(answer, 1024);
    EXPECT_EQ(camera.goalTarget, (ShortVector{100, -50, 200}));
    // Pitched 192/4096 of a turn: sin 0.2903, cos 0.9569 of 1024 units, the eye above and behind.
    EXPECT_EQ(camera.goalEye.x, 100);
    EXPECT_NEAR(camera.goalEye.y, -50 - 297, 2);
    EXPECT_NEAR(camera.goalEye.z, 200 - 980, 2);
    EXPECT_EQ(camera.mode, BattleCameraMode::Framing);
}

TEST(BattleCamera, AWideShotBacksOffUntilTheSlotsFit)
{
    SlotSnapshot slots{};
    slots[0] = {.hasObject = 1, .x = -3000 << 16, .z = 0};
    slots[5] = {.hasObject = 1, .x = 3000 << 16, .z = 0};
    BattleCamera camera;
    camera.pitch = 192;
    // 0x21 sets bits 0 and 5. The slots stand at -3000 and 3000, so the target is their midpoint,
    // 0, and the 1024 of a near shot is too close to show both.
    camera.aim(0x21, slots, battleGeometry());
    EXPECT_GT(camera.distance, 1024);
    EXPECT_EQ(camera.goalTarget, (ShortVector{0, 0, 0}));
}

TEST(BattleCamera, ExcludedEmptyAndUnmaskedSlotsLeaveTheGoals)
{
    SlotSnapshot slots = oneSlotAt(2, 500, 0, 500);
    slots[2].excluded = 1;
    slots[4] = {.hasObject = 0, .x = 10 << 16};
    slots[6] = {.hasObject = 1, .x = 10 << 16};
    BattleCamera camera;
    camera.goalEye = {1, 2, 3};
    // Slot 2 is masked but excluded, slot 4 is masked but empty, and slot 6 has an object but no
    // mask bit, so no slot is left to frame.
    camera.aimAt((1 << 2) | (1 << 4), slots, battleGeometry());
    EXPECT_EQ(camera.goalEye, (ShortVector{1, 2, 3}));
    // The mask is recorded even when it yields no shot.
    EXPECT_EQ(camera.shotSlots, (1 << 2) | (1 << 4));
}

TEST(BattleCamera, AHeldCameraTakesNoShotButStillFrames)
{
    ModeLog log;
    BattleCamera camera;
    camera.listener = &log;
    camera.held = true;
    camera.shotValue = 77;
    // While held, aim hands back the stored shot value and leaves the goal target at zero, which
    // is checked before aimAt moves it.
    EXPECT_EQ(camera.aim(1, oneSlotAt(0, 40, 0, 0), battleGeometry()), 77);
    camera.freeze();
    EXPECT_EQ(camera.mode, BattleCameraMode::Still);
    EXPECT_EQ(camera.goalTarget, ShortVector{});
    // aimAt does not heed the hold: it frames slot 0 at once.
    camera.aimAt(1, oneSlotAt(0, 40, 0, 0), battleGeometry());
    EXPECT_EQ(camera.goalTarget, (ShortVector{40, 0, 0}));
    EXPECT_TRUE(log.modes.empty());
}

TEST(BattleCamera, TheListenerHearsEveryModeButTheGuidedOne)
{
    ModeLog log;
    BattleCamera camera;
    camera.listener = &log;
    camera.reset();
    camera.goalEye = {1, 2, 3};
    camera.setMode(BattleCameraMode::Guided);
    // Entering the guided mode seeds the guide eye from the goal eye, shifted up by 16 bits.
    EXPECT_EQ(camera.guideEye, (LongVector{1 << 16, 2 << 16, 3 << 16}));
    camera.setMode(BattleCameraMode::Frozen);
    camera.resume();
    // Guided is set between the reset and Frozen, yet it adds no entry.
    EXPECT_EQ(log.modes, (std::vector<s32>{0, 4, 1}));
    EXPECT_EQ(camera.shotSlots, -1);
}

TEST(BattleCamera, AGuidedCameraFollowsItsGuidesAndMeasuresItsView)
{
    const auto arctangents = sample::makeArctangentTable();
    BattleCamera camera;
    camera.setMode(BattleCameraMode::Guided);
    // The guides are set after the mode because setMode overwrites the guide eye.
    camera.guideEye = {0, 0, 0};
    camera.guideTarget = {300 << 16, 0, 400 << 16};
    // An ease of 4096 is a factor of one: 300 x 4096 >> 12 = 300, so a single step arrives at the
    // guide.
    camera.ease = 4096;
    camera.step({}, battleGeometry(), arctangents);
    EXPECT_EQ(camera.target, (ShortVector{300, 0, 400}));
    EXPECT_NEAR(camera.eyeDistance, 500, 5);
    EXPECT_EQ(camera.pitchAngle, 0);
    EXPECT_NEAR(camera.yawAngle, -604, 2); // atan(400 / 300) is 0.1476 of a turn
}

TEST(BattleCamera, TheViewCarriesTheShake)
{
    BattleCamera camera;
    camera.eye = {0, 0, -1000};
    camera.updateView({3, -4, 5});
    // The eye's distance of 1000 gives the view's z translation, and the shake is added on top of
    // it: 1000 + 5.
    EXPECT_EQ(camera.view.t, (LongVector{3, -4, 1005}));
}

} // namespace
} // namespace corvath
