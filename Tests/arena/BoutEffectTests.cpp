/*
 * Drives the arena's effect pools on flat ground and checks what a spawn puts in a slot, how
 * stepping ages it and what happens when a pool is full. Cases spawn effects, sparks, drops,
 * debris or wakes directly, set the frame counter where timing matters, then step and read the
 * slots back. The second fixture builds on the first: it places a gear's joints and lets
 * updateEffectPoints feed the same effects and the sound voices. Heights grow downwards, so a
 * rising effect has a negative speed.
 */
#include "arena/data/SkirrowData.h"
#include "arena/effects/SkirrowPointEffects.h"
#include "arena/state/SkirrowArena.h"
#include "base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace corvath {
namespace {

struct BoutEffects : testing::Test {
    BoutEffects()
    {
        // Every cell has the same height, so the ground is at 300 wherever a drop lands on the
        // field.
        data.heightfield.cells.assign(kSkirrowCells, 300);
        data.program.linkedEffects = {40, 24, 12};
        arena = std::make_unique<SkirrowArena>(data, seed);
    }

    s32 activeEffects() const
    {
        return static_cast<s32>(std::ranges::count_if(arena->effects.effects, [](auto& e) { return e.active; }));
    }

    // The arena is built from data and seed, so both are declared before it and outlive it.
    SkirrowData data;
    u32 seed = 7;
    std::unique_ptr<SkirrowArena> arena;
    LongVector point{16000, -200, 16256};
};

TEST_F(BoutEffects, PointEffectsFillSixtySlotsRiseAndExpire)
{
    arena->trailColour = {10, 20, 30};
    arena->spawnEffect(point, 1);
    const SkirrowEffect& first = arena->effects.effects[0];
    EXPECT_EQ(first.life, 16);
    EXPECT_EQ(first.riseStep, -2);
    for (int frame = 0; frame < 3; ++frame)
        arena->stepEffectPool();
    // The rise gathers speed by riseStep each frame, 2 then 4 then 6, so three frames lift the
    // point by 12.
    EXPECT_EQ(first.point.y, -200 - 2 - 4 - 6);

    // Read just before the spawn, this is the state from which the scattering draws start.
    const u32 before = seed;
    arena->spawnEffect(point, kSkirrowScatteredPuff);
    const SkirrowEffect& scattered = arena->effects.effects[1];
    EXPECT_EQ(scattered.index, kSkirrowColouredEffect);
    EXPECT_TRUE(scattered.ownColour);
    EXPECT_EQ(scattered.colour, (std::array<u8, 3>{10, 20, 30}));
    // Replaying the draws fixes their order as x, y, z: each call moves the seed on, so a swapped
    // or extra draw would change the later coordinates.
    u32 replay = before;
    EXPECT_EQ(scattered.point.x, point.x + nextRandom(replay) % 48 - 24);
    EXPECT_EQ(scattered.point.y, point.y + nextRandom(replay) % 48 - 24);
    EXPECT_EQ(scattered.point.z, point.z + nextRandom(replay) % 48 - 24);

    arena->spawnEffect(point, 5);
    arena->spawnEffect(point, 7);
    EXPECT_EQ(activeEffects(), 2) << "kinds 5 to 7 are nothing";
    // Two slots are already taken, so these 70 spawns are more than the pool can hold and the
    // surplus must leave the count at its limit.
    for (int n = 0; n < 70; ++n)
        arena->spawnEffect(point, 0);
    EXPECT_EQ(activeEffects(), kSkirrowEffectSlots);

    // The first effect has been stepped 3 times already, so 13 more make up its 16 frames; those
    // of kind 0 run out after 12.
    for (int frame = 0; frame < 13; ++frame)
        arena->stepEffectPool();
    EXPECT_FALSE(first.active);
    EXPECT_EQ(activeEffects(), 0) << "effect 0 lives 12 frames, 1 sixteen";
}

TEST_F(BoutEffects, ALinkedEffectIsMadeOnceAFrameAndJoinsTheOneBefore)
{
    arena->frameCounter = 5;
    arena->spawnLinkedEffect(1, point, 77, 1);
    // The same kind and key in the same frame add nothing, and the first call's point is kept even
    // though this one differs.
    arena->spawnLinkedEffect(1, {0, 0, 0}, 77, 2);
    ASSERT_EQ(activeEffects(), 1);
    const SkirrowEffect& first = arena->effects.effects[0];
    EXPECT_EQ(first.link, SkirrowEffectLink::Linked);
    EXPECT_EQ(first.point.x, 16000);
    // Kind 1 picks the second entry of linkedEffects, set to 24 by the fixture.
    EXPECT_EQ(first.linkValue, 24);
    EXPECT_EQ(first.previousLink, kSkirrowNoLink);

    arena->stepEffectPool();
    arena->frameCounter = 6;
    arena->spawnLinkedEffect(1, point, 77, 1);
    arena->spawnTrail(0, point, {1, 2, 3}, 77);
    // The link is the slot number of the earlier effect with the same key. Slot 0 is a valid link,
    // so having none needs a value of its own.
    EXPECT_EQ(arena->effects.effects[1].previousLink, 0);
    EXPECT_EQ(arena->effects.effects[2].link, SkirrowEffectLink::Trail);
    EXPECT_EQ(arena->effects.effects[2].secondPoint, (ShortVector{1, 2, 3}));
    EXPECT_EQ(arena->effects.effects[2].previousLink, kSkirrowNoLink) << "a trail joins only trails";
}

TEST_F(BoutEffects, ABandIsThreeBoltsOfSevenSparksEndingAtTheTarget)
{
    const LongVector to{16700, -200, 16956};
    arena->spawnBand(point, to, 19);
    ASSERT_EQ(arena->effects.sparkCount, 21);
    for (s32 pass = 0; pass < 3; ++pass) {
        // A bolt's seven sparks lie together, so bolt 1 runs from spark 7 to spark 13.
        const SkirrowSpark& start = arena->effects.sparks[static_cast<size_t>(7 * pass)];
        const SkirrowSpark& end = arena->effects.sparks[static_cast<size_t>(7 * pass + 6)];
        EXPECT_EQ(start.from, (ShortVector{16000, -200, 16256}));
        EXPECT_EQ(end.to, (ShortVector{16700, -200, 16956}));
        EXPECT_EQ(start.colour, (std::array<u8, 3>{255, 255, 255}));
        EXPECT_EQ(arena->effects.sparks[1].colour, (std::array<u8, 3>{255, 0, 0}));
        // Each inner end lies within 32 of its share of the way.
        EXPECT_LE(std::abs(start.to.x - (16000 + 100)), 32);
    }
    // Five more bands would bring the count to 21 + 105 = 126, but it stops at the pool's size.
    for (int band = 0; band < 5; ++band)
        arena->spawnBand(point, to, 17);
    EXPECT_EQ(arena->effects.sparkCount, kSkirrowSparks);
    arena->spawnBand(point, to, 20);
    // Stepping hands the count over to previousSparkCount and starts the new frame with none.
    arena->stepEffectPool();
    EXPECT_EQ(arena->effects.sparkCount, 0);
    EXPECT_EQ(arena->effects.previousSparkCount, kSkirrowSparks);
}

TEST_F(BoutEffects, DropsSplashUpAndFallBackOrStopTheBoutOffTheField)
{
    arena->spawnDrops(point, 3);
    const SkirrowDrop& drop = arena->effects.drops[0];
    ASSERT_TRUE(drop.alive);
    // The drop starts on the ground at 300, not at the height of -200 passed in, and the same
    // height is its limit when it falls back.
    EXPECT_EQ(drop.point.y, 300);
    EXPECT_EQ(drop.limit, 300);
    EXPECT_LE(drop.verticalSpeed, -10);
    EXPECT_GE(drop.verticalSpeed, -19);
    EXPECT_TRUE(arena->effects.drops[2].alive);
    EXPECT_FALSE(arena->effects.drops[3].alive);

    // Each drop is stepped every other frame, listed before it moves.
    s32 listed = 0;
    // The reference follows slot 0 through the steps; the bound of 200 frames ends the loop even
    // if the drop never lands.
    for (u32 frame = 0; frame < 200 && drop.alive; ++frame) {
        arena->frameCounter = frame;
        arena->stepEffects(true);
        listed += arena->effects.dropListCount;
    }
    EXPECT_FALSE(drop.alive);
    EXPECT_GT(listed, 3);
    EXPECT_EQ(arena->fault, SkirrowFault::None);

    // At this z the field has no ground to give, which shows as a fault on the arena, where the
    // earlier drops left none.
    arena->spawnDrops({16000, 0, 32760}, 1);
    EXPECT_EQ(arena->fault, SkirrowFault::OffTheField);
}

TEST_F(BoutEffects, DebrisIsThrownFromItsOriginAndFallsToRest)
{
    // The count is a request that stepEffects carries out. The new pieces are aged in the same
    // step, so they already read 31 afterwards.
    arena->effects.debrisSpawnCount = 5;
    arena->effects.debrisOrigin = {16000, -400, 16256};
    arena->stepEffects(false);
    const auto alive = [&] {
        return std::ranges::count_if(arena->effects.debris, [](auto& piece) { return piece.life != 0; });
    };
    EXPECT_EQ(alive(), 5);
    EXPECT_EQ(arena->effects.debris[0].life, 31);
    // Cleared so that the following steps throw no new pieces; forty of them outlast the 31 frames
    // left.
    arena->effects.debrisSpawnCount = 0;
    for (int frame = 0; frame < 40; ++frame)
        arena->stepEffects(false);
    EXPECT_EQ(alive(), 0);
    // The piece is checked for being hidden one step after its life has run out.
    arena->stepEffects(false);
    EXPECT_FALSE(arena->effects.debris[0].visible);
}

// A wake needs a point above y 128. It places one drop for each 6 units between the points, at y -16 within 16 of
// the start and twice its drift: a level wake's drops rise at 4 for 20 frames, those of a fall of w more than 8
// start at 1 - (a draw mod w / 2) for w / 3 + 1 frames, at most 120.
TEST_F(BoutEffects, AWakesDropsRiseByTheFallBetweenItsPoints)
{
    arena->spawnWake({1000, 128, 1000}, {1000, 100, 1060});
    EXPECT_EQ(arena->effects.wakeDrops[0].countdown, 0) << "both points at or below the water line";

    struct Case {
        s32 fromY;
        s16 countdown;
        s16 slowest, fastest;
    };
    // Falls of 0, 100 and 600. For 100 the time is 100 / 3 + 1 = 34 and the speed 1 - (0 to 49),
    // so -48 to 1. For 600 the time would be 201 and is held at 120, with speeds from -298 to 1.
    for (const Case c : {Case{200, 20, -4, -4}, Case{300, 34, -48, 1}, Case{800, 120, -298, 1}}) {
        SCOPED_TRACE(c.fromY);
        // Cleared for each case, since drops left by a longer wake would upset the check of the
        // slot after the last one.
        arena->effects.wakeDrops = {};
        arena->spawnWake({1000, c.fromY, 1000}, {1000, 200, 1000 + 60});
        // The distance is cut to a whole number before the division. The level wake gives 60 / 6 =
        // 10 drops, the fall of 100 gives 116 / 6 = 19 and the fall of 600 gives 602 / 6 = 100.
        const s32 count = std::max(1, static_cast<s32>(std::sqrt(60.0 * 60 + (c.fromY - 200) * (c.fromY - 200))) / 6);
        std::set<s16> speeds;
        for (s32 i = 0; i < count; ++i) {
            const SkirrowWakeDrop& drop = arena->effects.wakeDrops[static_cast<size_t>(i)];
            speeds.insert(drop.verticalSpeed);
            EXPECT_EQ(drop.countdown, c.countdown) << i;
            EXPECT_GE(drop.verticalSpeed, c.slowest) << i;
            EXPECT_LE(drop.verticalSpeed, c.fastest) << i;
            EXPECT_EQ(drop.point.y, -16);
            // Taking away the start and twice the drift leaves only the random offset, from -16 to
            // 15.
            for (const s32 offset : {drop.point.x - 1000 - 2 * drop.driftX, drop.point.z - 1000 - 2 * drop.driftZ}) {
                EXPECT_GE(offset, -16) << i;
                EXPECT_LE(offset, 15) << i;
            }
        }
        EXPECT_EQ(speeds.size() > 1, c.slowest != c.fastest) << "each falling drop draws its own speed";
        // The slot after the last expected drop is still empty, so the wake made no more than
        // count.
        EXPECT_EQ(arena->effects.wakeDrops[static_cast<size_t>(count)].countdown, 0);
    }
}

TEST_F(BoutEffects, TheSizesOfDebrisAndWakeDropsAreSeededOnce)
{
    // The voices have their channels as soon as the arena is built, before either seeding call.
    EXPECT_EQ(arena->voices.voices[2].channel, 4);
    EXPECT_EQ(arena->voices.voices[2].channelMask, 0x3000);
    arena->seedDebrisSizes();
    arena->seedWakeDropSizes();
    for (size_t piece = 0; piece < kSkirrowDebrisPieces; ++piece) {
        const auto [first, second] = arena->effects.debris[piece].sizes;
        EXPECT_TRUE(second == 4 || second == 6);
        // The first size is half the second: 2 goes with 4 and 3 with 6.
        EXPECT_EQ(first, piece % 2 == 0 ? second / 2 : (second == 4 ? 2 : 3));
    }
    for (const SkirrowWakeDrop& drop : arena->effects.wakeDrops) {
        EXPECT_GE(std::ranges::min(drop.sizes), 2);
        EXPECT_LE(std::ranges::max(drop.sizes), 4);
    }
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

/// Joint 0 the body, joints 1 and 2 the feet, placed by their transforms about the gear's position.
struct GearEffectPoints : BoutEffects {
    // The base fixture has already built the arena by now, so its gear can be filled in here.
    GearEffectPoints()
    {
        file.body.bodyJoint = 0;
        file.body.firstFootJoint = 1;
        file.body.secondFootJoint = 2;
        SkirrowGear& gear = arena->gears[1];
        // The gear holds pointers to file and list, which is why both are members of the fixture
        // and not locals.
        gear.file = &file;
        gear.position = {16000, 0, 16000};
        gear.model.joints.resize(3);
        gear.model.joints[0].transform.t = {0, -400, 0};
        gear.model.joints[1].transform.t = {-40, -10, 0};
        gear.model.joints[2].transform.t = {40, -30, 20};
        gear.colour = {1, 2, 3};
        gear.soundList = &list;
        // Entries left at none give the gear no sound there; only 7, 8 and 9 lead to a pair.
        list.fill(kSkirrowNone);
        list[7] = 2;
        list[8] = 1;
        list[9] = 3;
        // These are written after the arena was built and still take effect, so the arena reads
        // data in place and not from a copy.
        data.program.soundPairs[1] = {5, 0};
        data.program.soundPairs[2] = {6, 0};
        data.program.soundPairs[3] = {7, 0};
    }

    SkirrowGear& gear() { return arena->gears[1]; }

    SkirrowGearFile file;
    SkirrowSoundList list{};
};

TEST_F(GearEffectPoints, TheFeetBodyAndHeadFollowTheModel)
{
    gear().updateEffectPoints(*arena);
    // The centre is the mean of the feet: x (-40 + 40) / 2, y (-10 - 30) / 2 = -20 and z (0 + 20)
    // / 2 = 10, added to the gear's position.
    EXPECT_EQ(gear().centrePoint, (LongVector{16000, -20, 16010}));
    // The body point lies 56 above the body joint: -400 - 56 = -456.
    EXPECT_EQ(gear().bodyPoint, (LongVector{16000, -456, 16000}));
    // The head point is halfway between the centre and body points: (-20 - 456) / 2 = -238 in y,
    // and 5 in z.
    EXPECT_EQ(gear().headPoint, (LongVector{16000, -238, 16005}));
    EXPECT_EQ(gear().previousFootHeights, (std::array<s16, 2>{-10, -30}));
    EXPECT_EQ(activeEffects(), 0);

    // The reversed stick raises dust at both feet, unless the gear raises none.
    gear().status.set(SkirrowGearStatus::ReversedStick);
    gear().updateEffectPoints(*arena);
    EXPECT_EQ(activeEffects(), 2);
    gear().gearFlags.set(SkirrowGearFlag::NoFootDust);
    gear().updateEffectPoints(*arena);
    // No step has run in between, so the two earlier puffs are still there and any new dust would
    // raise the count.
    EXPECT_EQ(activeEffects(), 2);
}

TEST_F(GearEffectPoints, BoostingLeavesATrailAndTheMovementSoundsChangeOnce)
{
    gear().motionState = SkirrowMotionState::Walking;
    gear().status.set(SkirrowGearStatus::Boost);
    gear().updateEffectPoints(*arena);
    EXPECT_EQ(arena->effects.effects[0].link, SkirrowEffectLink::Trail);
    EXPECT_EQ(arena->effects.effects[0].key, 1);
    EXPECT_EQ(arena->trailColour, (std::array<u8, 3>{1, 2, 3}));
    // The burst and the boosting engine, for side 1.
    EXPECT_TRUE(arena->voices.voices[0].active);
    // The key is traced through two tables: list entry 8 names pair 1, whose first value is 5, and
    // 0x80 is added. Entry 9 leads by pair 3 to 0x87 in the same way.
    EXPECT_EQ(arena->voices.voices[0].key, 0x85);
    EXPECT_TRUE(arena->voices.voices[1].active);
    EXPECT_EQ(arena->voices.voices[1].key, 0x87);
    // The low four bits are two fields of two bits, both now 2.
    EXPECT_EQ(gear().secondFlags & 0xF, 2u | 2u << 2);
    EXPECT_TRUE(gear().status.has(SkirrowGearStatus::BoostLastFrame));

    // Switched off by hand, so that a sound started again would be noticed.
    arena->voices.voices[1].active = false;
    gear().updateEffectPoints(*arena);
    EXPECT_FALSE(arena->voices.voices[1].active) << "no new sound while the state holds";

    gear().status.clear(SkirrowGearStatus::Boost);
    gear().updateEffectPoints(*arena);
    // With the boost over, the lowest field goes from 2 to 1. That change starts list entry 7,
    // which leads by pair 2 to key 0x86 in the same voice.
    EXPECT_EQ(gear().secondFlags & 3, 1u);
    EXPECT_EQ(arena->voices.voices[1].key, 0x86);
    // The voice holds the address of the gear's position, not a copy, so the gear must stay in
    // place while it sounds.
    EXPECT_EQ(arena->voices.voices[1].followed, &gear().position);
}

} // namespace
} // namespace corvath
