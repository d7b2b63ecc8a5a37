/*
 * Plays motions on gear 0 of an arena frame by frame and checks what each frame leaves behind.
 * advanceMotion starts the motion named in the gear's motion field, moves it on, and writes the
 * current replay entry; when the motion finishes, the arena's motionPairs decide whether the gear
 * stays, goes on, restarts or waits for a release. The remaining tests cover the replay flags,
 * joint visibility, the work at the start of a frame, and ground queries off the field.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/state/SkirrowArena.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using enum SkirrowGearStatus;

/// A gear file of `motions` motions, each 2 frames long, with a mode of hold 4 at half the base rate.
SkirrowGearFile motionsFile(s32 motions)
{
    SkirrowGearFile file;
    file.animations.assign(static_cast<size_t>(motions), SkirrowGearAnimation{.length = 2});
    file.present.assign(static_cast<size_t>(motions), true);
    // With the fixture's motion speed of 32, this rate gives a step of 32 * 128 / 256 = 16, one
    // whole frame, so a motion of 2 frames finishes on its second advance.
    file.modes.assign(static_cast<size_t>(motions), SkirrowGearMode{.mode = 4, .rate = 128});
    file.joints.resize(3);
    return file;
}

struct MotionState : testing::Test {
    MotionState() : file(motionsFile(kSkirrowMotions))
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        arena = std::make_unique<SkirrowArena>(data, seed);
        gear().file = &file;
        gear().model.joints.resize(3);
        // 16 16ths: a frame of the motion each bout frame at half of 32.
        gear().motionSpeed = 32;
        // With this flag set, the first motion would start at hold 1 and not at its mode's 4.
        gear().status.clear(StartAtHoldOne);
    }

    SkirrowGear& gear() { return arena->gears[0]; }

    SkirrowData data;
    SkirrowGearFile file;
    u32 seed = 1;
    std::unique_ptr<SkirrowArena> arena;
};

TEST_F(MotionState, AMotionStartsWithItsModesHoldAndRateAndMarksTheReplay)
{
    gear().motion = 3;
    gear().heading = 0x1234;
    // The x is wider than the replay's 16 bits, so the entry keeps only its low half, 0x2345. The
    // heading likewise loses everything above its low 12 bits.
    gear().position = {0x12345, 7, -2};
    gear().replay[0].headingWord = 0xF000;
    gear().advanceMotion(*arena);
    EXPECT_EQ(gear().previousMotion, 3);
    EXPECT_EQ(gear().motionStep, 16);
    EXPECT_EQ(gear().motionPosition, 16);
    EXPECT_EQ(gear().framesAdvanced, 1);
    // 4 from the mode, less the frame it moved.
    EXPECT_EQ(gear().holdCounter, 3);
    EXPECT_EQ(gear().lastEventFrame, -1);
    const SkirrowReplayEntry& entry = gear().replay[0];
    EXPECT_EQ(entry.x, 0x2345);
    EXPECT_EQ(entry.z, -2);
    // Bit 12 is the start; bits 13-15 are kept and 0-11 take the heading.
    EXPECT_EQ(entry.headingWord, 0xF000 | 0x1000 | 0x234);
    EXPECT_EQ(entry.motion, 3);
    EXPECT_EQ(entry.holdCounter, 3);
    EXPECT_EQ(entry.framesAdvanced, 1);
}

TEST_F(MotionState, AMotionStartedAtHoldOneTakesNoBlend)
{
    gear().status.set(StartAtHoldOne);
    gear().motion = 2;
    gear().advanceMotion(*arena);
    // The same single advance leaves 3 when the hold comes from the mode. Starting uses up the
    // flag, so it affects one motion only.
    EXPECT_EQ(gear().holdCounter, 1);
    EXPECT_FALSE(gear().status.has(StartAtHoldOne));
}

TEST_F(MotionState, APlayOnceMotionGoesOnToItsNextWhenItFinishes)
{
    arena->motionPairs[3] = {SkirrowMotionEnd::PlayOnce, 5};
    arena->motionPairs[4] = {SkirrowMotionEnd::PlayOnce, kSkirrowNone};
    gear().motion = 3;
    gear().advanceMotion(*arena);
    EXPECT_EQ(gear().motion, 3);
    // The second advance finishes motion 3 and already puts 5 in the motion field; motion 5 itself
    // starts on the advance after that.
    gear().advanceMotion(*arena);
    EXPECT_EQ(gear().motion, 5);
    EXPECT_TRUE(gear().status.has(MotionFinished));

    gear().motion = 4;
    gear().advanceMotion(*arena);
    gear().advanceMotion(*arena);
    // With kSkirrowNone as its next, the motion stays in place and does not start over, so the
    // started flag is clear.
    EXPECT_EQ(gear().motion, 4);
    EXPECT_TRUE(gear().status.has(MotionFinished));
    EXPECT_FALSE(gear().status.has(MotionStartedThisFrame));
}

TEST_F(MotionState, AChainMotionIntoItselfRestartsEachTimeItFinishes)
{
    arena->motionPairs[10] = {SkirrowMotionEnd::Chain, 10};
    gear().motion = 10;
    s32 starts = 0;
    for (s32 frame = 0; frame < 6; ++frame) {
        gear().advanceMotion(*arena);
        starts += (gear().replay[0].headingWord & 0x1000) != 0 ? 1 : 0;
        // Cleared so that a start mark left from one frame cannot be counted again on the next.
        gear().replay[0].headingWord = 0;
    }
    // Frames 1 and 2 finish it; it starts again on frames 1, 3 and 5.
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(gear().motion, 10);
}

TEST_F(MotionState, AHeldMotionWaitsForItsRelease)
{
    arena->motionPairs[9] = {SkirrowMotionEnd::HoldUntilReleased, 0};
    gear().motion = 9;
    // Four advances are twice the motion's length, so the gear is already waiting: it moves no
    // frames, and releasedMotion names the motion it is held in.
    for (s32 frame = 0; frame < 4; ++frame)
        gear().advanceMotion(*arena);
    EXPECT_EQ(gear().releasedMotion, 9);
    EXPECT_EQ(gear().motion, 9);
    EXPECT_EQ(gear().framesAdvanced, 0);
    EXPECT_EQ(gear().replay[0].holdCounter, 0);
    gear().status.set(MotionReleased);
    gear().advanceMotion(*arena);
    // The release goes on to the pair's next motion, 0, and uses up the flag, so a later held
    // motion waits for a release of its own.
    EXPECT_EQ(gear().motion, 0);
    EXPECT_FALSE(gear().status.has(MotionReleased));
}

TEST_F(MotionState, TheReplayTakesGuardBoostAndTheReversedStick)
{
    gear().replay[0].headingWord = 0x1ABC;
    gear().status.set(GuardActive);
    gear().status.set(Boost);
    gear().recordReplayFlags();
    EXPECT_EQ(gear().replay[0].guard, 1);
    EXPECT_EQ(gear().replay[0].headingWord, 0x3ABC);
    gear().status.clear(Boost);
    gear().status.set(ReversedStick);
    gear().recordReplayFlags();
    // Boost is bit 13 and the reversed stick bit 14. Both are written afresh each time, so bit 13
    // drops out once Boost is cleared, while the start mark and the heading below them stay.
    EXPECT_EQ(gear().replay[0].headingWord, 0x5ABC);
}

TEST_F(MotionState, EveryMotionShowsThePartsButTheFilesHiddenJointsAndVorrasksPart)
{
    // Fourteen joints are needed because the part hidden for Vorrask's gear is on joint 13. All
    // begin hidden, so a 0 afterwards means that the reset showed the joint.
    gear().model.joints.resize(14);
    for (SkirrowGearJoint& joint : gear().model.joints) {
        joint.part = 1;
        joint.hidden = 1;
    }
    gear().model.joints[0].part = -1;
    file.hiddenJoints = {2};
    gear().gearNumber = kVorraskGear;
    gear().resetJointVisibility();
    EXPECT_EQ(gear().model.joints[0].hidden, 1) << "a joint without a part is left";
    EXPECT_EQ(gear().model.joints[1].hidden, 0);
    EXPECT_EQ(gear().model.joints[2].hidden, 1);
    EXPECT_EQ(gear().model.joints[13].hidden, 1);
    gear().gearNumber = 0;
    gear().resetJointVisibility();
    EXPECT_EQ(gear().model.joints[13].hidden, 0);
}

TEST_F(MotionState, TheFrameTakesTheMatchsMotionSpeedAndTheMoveForThePracticeReadout)
{
    SkirrowGearTableEntry entry;
    entry.strengthPercent = 150;
    // Special moves count from 1, so move 3 reads the strength at index 2.
    entry.specialStrengths[2] = 20;
    gear().tableEntry = &entry;
    gear().baseMotionSpeed = 40;
    arena->match.motionSpeedScale = 512;
    gear().currentSpecialMove = 3;
    gear().status.set(GuardHeld);
    arena->gears[1].beginFrame(*arena);
    gear().beginFrame(*arena);
    // A scale of 256 leaves the speed unchanged, so 512 doubles the base of 40.
    EXPECT_EQ(gear().motionSpeed, 80);
    EXPECT_FALSE(gear().status.has(GuardHeld));
    EXPECT_EQ(gear().captionPosition, (std::array<s16, 2>{40, 40}));
    EXPECT_EQ(arena->gears[1].captionPosition, (std::array<s16, 2>{240, 40}));
    // Byte 9 + 3 of the entry, times 150 / 100.
    EXPECT_EQ(arena->practiceReadout[0], (std::array<u8, 2>{3, 30}));
}

TEST_F(MotionState, GroundQueriesOffTheFieldStopTheBout)
{
    // Cells are 256 units wide and stored 128 to a row, with z choosing the row. An x of 7 * 256 +
    // 255 is the last unit of column 7.
    data.heightfield.cells[5 * 128 + 7] = 0x01000042;
    EXPECT_EQ(arena->cellAt({7 * 256 + 255, 0, 5 * 256}), 0x01000042u);
    EXPECT_EQ(arena->fault, SkirrowFault::None);
    // The field runs from 0 to 32,767 on both axes, so these two points lie one unit outside it at
    // opposite ends.
    for (const LongVector point : {LongVector{-1, 0, 0}, LongVector{0, 0, 32768}}) {
        arena->fault = SkirrowFault::None;
        EXPECT_EQ(arena->cellAt(point), 0u);
        EXPECT_EQ(arena->fault, SkirrowFault::OffTheField);
        // Reset between the two queries, so that each has to raise the fault by itself.
        arena->fault = SkirrowFault::None;
        EXPECT_EQ(arena->groundHeightAt(point, true).height, 0);
        EXPECT_EQ(arena->fault, SkirrowFault::OffTheField);
    }
}

} // namespace
} // namespace corvath
