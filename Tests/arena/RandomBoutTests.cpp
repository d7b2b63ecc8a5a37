/*
 * Drives both gears through 20,000 frames of random states, speeds and pushes over an uneven
 * heightfield, from a generator seeded with 33 so that each run draws the same numbers. Every
 * frame keeps one order: judge the round, integrate both gears, set them on the ground, separate
 * them. After that either a fault is cleared and the round started again, or both gears are
 * measured against the ring.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/data/SkirrowData.h"
#include "kernel/geometry/SquareRoot.h"

#include <gtest/gtest.h>
#include <random>

namespace corvath {
namespace {

/// Two gears thrown about at random on rough ground: each frame either stops the bout with its fault, or leaves
/// both gears inside the ring.
TEST(RandomBout, GearsThrownAboutStayInsideTheRingOrStopTheBout)
{
    SkirrowData data;
    data.program.arctangents = sample::makeArctangentTable();
    std::mt19937 random(33);
    data.heightfield.cells.resize(kSkirrowCells);
    // The low 16 bits get 0 to 199 and the top byte 0 to 3; the bits between stay zero.
    for (u32& cell : data.heightfield.cells)
        cell = static_cast<u16>(random() % 200) | (random() % 4) << 24;
    SkirrowGearFile file;
    file.body.radius = 60;
    u32 seed = 7;
    SkirrowArena arena(data, seed);
    for (SkirrowGear& gear : arena.gears)
        gear.file = &file;
    startSkirrowRound(arena);
    arena.match.rubberBand = true;

    // Both ends are included: pick(-300, 300) takes a remainder by 601, which is 0 to 600, and
    // adds it to -300.
    const auto pick = [&](s32 low, s32 high) { return low + static_cast<s32>(random() % (high - low + 1)); };
    s32 faults = 0, farthest = 0;
    for (s32 frame = 0; frame < 20000; ++frame) {
        for (SkirrowGear& gear : arena.gears) {
            gear.motionState = static_cast<SkirrowMotionState>(pick(0, 5));
            gear.actionState = static_cast<SkirrowActionState>(pick(0, 2) * 2);
            gear.driveSpeed = pick(-300, 300);
            gear.stunFrames = static_cast<u8>(pick(0, 255));
            gear.headingOffset = pick(-4096, 4096);
            gear.slideSpeed = pick(0, 200);
            gear.push = {pick(-200, 200), pick(-100, 100), pick(-200, 200)};
            gear.bodyPoint = gear.position + LongVector{pick(-60, 60), -200, pick(-60, 60)};
            gear.centrePoint = gear.position + LongVector{0, -100, 0};
        }
        judgeSkirrowRound(arena);
        for (SkirrowGear& gear : arena.gears)
            gear.integrate(arena);
        arena.gears[1].followGround(arena);
        arena.gears[0].followGround(arena);
        arena.separateGears();
        // The test clears the fault itself and has the round put the gears back at their starting
        // places; the ring check is skipped for this frame.
        if (arena.fault != SkirrowFault::None) {
            ++faults;
            arena.fault = SkirrowFault::None;
            startSkirrowRound(arena);
            continue;
        }
        for (const SkirrowGear& gear : arena.gears) {
            const s32 dx = gear.position.x - kSkirrowRingCentre, dz = gear.position.z - kSkirrowRingCentre;
            // The separation may push a gear at the ring a little past it; the next frame draws it back.
            const s32 distance = squareRoot(dx * dx + dz * dz);
            ASSERT_LE(distance, 16000 + 600) << "frame " << frame;
            farthest = std::max(farthest, distance);
        }
    }
    // Had no gear come near the edge, the ring check above would pass and prove nothing.
    EXPECT_GT(farthest, 15000);
    RecordProperty("faults", faults);
}

} // namespace
} // namespace corvath
