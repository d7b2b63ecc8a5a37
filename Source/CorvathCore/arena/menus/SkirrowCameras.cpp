/*
 * Places the arena's camera for the fight, the tutorial, the replay and the round result. Most
 * views work out a wanted place from the gears' positions, take a bounded step toward it and then
 * keep the camera above the ground. The fight views divide the step by a stored lag, while the
 * closer views use divideOutward so that they really arrive. The camera's position and target
 * persist between frames, so each step starts where the last one ended. Since y grows downward,
 * taking the smaller of two heights picks the higher place.
 */
#include "arena/menus/SkirrowCameras.h"

#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowRing.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kMidpointLift = 160;

/// `length` along `angle` from (x, z), with the shift that rounds toward minus infinity.
LongVector along(const LongVector& from, s32 angle, s32 length)
{
    // The height is passed through unchanged, so callers set y themselves. The shift turns a
    // product of -1 into -1, where a division would give 0.
    return {from.x + (rsin(angle) * length >> 12), from.y, from.z + (rcos(angle) * length >> 12)};
}

void moveBounded(SkirrowArena& arena, LongVector step, s32 radius)
{
    // The step is a copy and is checked against the ring from the old position, before any of it
    // is added.
    keepInsideRing(arena.camera.position, step, radius, 0);
    arena.camera.position.x += step.x;
    arena.camera.position.y += step.y;
    arena.camera.position.z += step.z;
}

s64 squaredGroundDistance(const LongVector& a, const LongVector& b)
{
    // The products are 64-bit because a difference of 50000 already squares to 2500000000, more
    // than 32 signed bits hold.
    const s64 dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// The gears' differences are taken as 16-bit values, as the game takes them.
s32 difference(s32 a, s32 b)
{
    // Differences beyond the 16-bit range wrap: 40000 becomes -25536.
    return static_cast<s16>(a - b);
}

struct GearPair {
    s32 bearing = 0;
    s32 groundDistance = 0;
    s32 distance = 0;
    LongVector midpoint{};
};

GearPair measure(const SkirrowArena& arena)
{
    const LongVector& a = arena.gears[0].position;
    const LongVector& b = arena.gears[1].position;
    const s32 dx = difference(a.x, b.x), dy = difference(a.y, b.y), dz = difference(a.z, b.z);
    GearPair pair;
    // The bearing leads from gear 1 to gear 0 and uses the full differences, not the 16-bit ones.
    // With x first and z second, angle 0 points along z, which matches the sine for x and cosine
    // for z in along.
    pair.bearing = ratan2(a.x - b.x, a.z - b.z, arena.data.program.arctangents);
    pair.groundDistance = squareRoot(dx * dx + dz * dz);
    pair.distance = squareRoot(dx * dx + dy * dy + dz * dz);
    // Each half is taken before adding, so the sum cannot overflow. Odd values lose their
    // remainder: 3 and 5 give 1 + 2 = 3.
    pair.midpoint = {a.x / 2 + b.x / 2, a.y / 2 + b.y / 2 - kMidpointLift, a.z / 2 + b.z / 2};
    return pair;
}

/// Of the two places a quarter turn either side of the bearing, the nearer to the camera; ties to the first.
void chooseSide(SkirrowArena& arena, const GearPair& pair, s32 orbit)
{
    const LongVector left = along(pair.midpoint, pair.bearing - kQuarterTurn, orbit);
    const LongVector right = along(pair.midpoint, pair.bearing + kQuarterTurn, orbit);
    const bool takeLeft =
        squaredGroundDistance(left, arena.camera.position) <= squaredGroundDistance(right, arena.camera.position);
    // Callers read turnOffset right after this call to work out the place. Taking the nearer side
    // each time keeps the camera from swinging across the line between the gears.
    arena.camera.sideFlag = takeLeft;
    arena.camera.turnOffset = takeLeft ? -kQuarterTurn : kQuarterTurn;
}

/// A divisor of 0 has never been set; the step is then taken whole rather than divided by it.
s32 lagDivisor(const SkirrowArena& arena)
{
    return std::max(arena.camera.lagDivisor, 1);
}

void fightingView(SkirrowArena& arena)
{
    SkirrowCamera& camera = arena.camera;
    const GearPair pair = measure(arena);
    camera.target = pair.midpoint;
    // The camera backs off as the gears part: 900 apart gives 600 + 192 = 792.
    camera.distance = pair.distance * 2 / 3 + 192;
    chooseSide(arena, pair, camera.distance);
    LongVector wanted = along(camera.target, pair.bearing + camera.turnOffset, camera.distance);
    // The camera rises by a quarter of the gears' distance, at most 768, so gears 3072 or more
    // apart no longer lift it.
    wanted.y = camera.target.y - std::min(pair.distance / 4, 768) - camera.lift;
    wanted.y = std::min(wanted.y, arena.groundHeightAt(wanted, false).height - 256);
    const s32 divisor = lagDivisor(arena);
    // These divisions drop the remainder, so with a divisor of 100 the camera rests once it is
    // less than 100 away on an axis.
    moveBounded(arena,
                {(wanted.x - camera.position.x) / divisor, (wanted.y - camera.position.y) / divisor,
                 (wanted.z - camera.position.z) / divisor},
                kSkirrowCameraRing);
    // Set after the step, so a smaller divisor left by the replay or the start camera speeds up
    // just one step.
    camera.lagDivisor = 100;
}

void watchGear(SkirrowArena& arena, const SkirrowGear& gear)
{
    SkirrowCamera& camera = arena.camera;
    camera.heightOffset = 0;
    // Only the target moves, a quarter of the way each frame; the camera itself stays where it is.
    camera.target.z += divideOutward(gear.position.z - camera.target.z, 4);
    camera.target.x += divideOutward(gear.position.x - camera.target.x, 4);
    camera.target.y += divideOutward(gear.position.y - kMidpointLift - camera.target.y, 4);
}

void closeView(SkirrowArena& arena, bool high)
{
    SkirrowCamera& camera = arena.camera;
    const SkirrowGear& gear = arena.gears[0];
    camera.heightOffset = high ? 160 : 128;
    camera.target.x += divideOutward(gear.headPoint.x - camera.target.x, 16);
    camera.target.y += divideOutward(gear.headPoint.y - camera.target.y, 16);
    camera.target.z += divideOutward(gear.headPoint.z - camera.target.z, 16);
    const LongVector wanted = along(gear.position, gear.heading + 2688, 208);
    // The high view aims 192 above the gear and the low one 160.
    const s32 wantedY = gear.position.y - 128 - (high ? 32 : 0) - 32;
    moveBounded(arena,
                {divideOutward(wanted.x - camera.position.x, 70), divideOutward(wantedY - camera.position.y, 70),
                 divideOutward(wanted.z - camera.position.z, 70)},
                kSkirrowCameraRing);
    // The least height over the ground is 224 for the high view and 192 for the low one.
    camera.position.y =
        std::min(camera.position.y, arena.groundHeightAt(camera.position, false).height + (high ? 0 : 32) - 224);
}

void gear1Front(SkirrowArena& arena)
{
    SkirrowCamera& camera = arena.camera;
    const SkirrowGear& gear = arena.gears[1];
    // No easing and no ring check here: target and camera are put in place at once, with the
    // camera 16 higher than the point it looks at.
    camera.target = {gear.position.x, gear.position.y - 192, gear.position.z};
    camera.position = along(gear.position, gear.heading + 2304, 224);
    camera.position.y = gear.position.y - 208;
}

const SkirrowGear& winner(const SkirrowArena& arena)
{
    // A draw makes gear 1 the winner and gear 0 the loser, so the replay still has two ends to
    // move between.
    return arena.gears[arena.bout.roundOverKind == SkirrowRoundEnd::Side1Down ? 0 : 1];
}

const SkirrowGear& loser(const SkirrowArena& arena)
{
    return arena.gears[arena.bout.roundOverKind == SkirrowRoundEnd::Side1Down ? 1 : 0];
}

/// 0 until 161 frames are left, then toward the loser over 16 frames, the whole way from 177.
s32 replayBlend(s32 framesLeft)
{
    // The count falls, so in time the view starts on the loser and slides to the winner: 256 at
    // 176 frames left, 128 at 168, 16 at 161 and then 0.
    if (framesLeft < 161)
        return 0;
    if (framesLeft <= 176)
        return 16 * framesLeft - 2560;
    return 256;
}

} // namespace

s32 divideOutward(s32 numerator, s32 divisor)
{
    // Rounds away from zero, so any difference left gives a step of at least 1 and the easing
    // reaches its goal: 1 / 4 gives 1 and -5 / 4 gives -2. The divisor must be positive.
    if (numerator > 0)
        return (numerator + divisor - 1) / divisor;
    if (numerator < 0)
        return (numerator - (divisor - 1)) / divisor;
    return 0;
}

void placeSkirrowStartCamera(SkirrowArena& arena)
{
    // The distance lies between 2048 and 10239, and the height ends up 1024 to 3071 above y 0. The
    // three draws are taken in a fixed order, so swapping them would change the place a given
    // random sequence leads to.
    const s32 distance = 2048 + (arena.draw() & 0x1FFF);
    const s32 angle = 1280 + arena.draw() % 1536;
    const s32 height = arena.draw() & 0x7FF;
    SkirrowCamera& camera = arena.camera;
    camera.position = along({16384, 0, 16384}, angle, distance);
    camera.position.y = -1024 - height;
    camera.distance = 256;
    camera.lift = 64;
    camera.lagDivisor = 64;
    camera.turnOffset = kQuarterTurn;
}

void stepSkirrowFightCamera(SkirrowArena& arena)
{
    // The bout's bearing and ground distance are not refreshed either while a tutorial sequence
    // runs.
    if (arena.tutorial.sequenceRunning)
        return;
    SkirrowCamera& camera = arena.camera;
    const GearPair pair = measure(arena);
    arena.bout.bearing = pair.bearing;
    arena.bout.groundDistance = pair.groundDistance;
    camera.target = pair.midpoint;
    const s32 orbit = 2 * pair.distance / 3 + 192;
    chooseSide(arena, pair, orbit);
    const LongVector place = along(camera.target, pair.bearing + camera.turnOffset, orbit);
    const s32 divisor = lagDivisor(arena);
    // The sideways step comes first, with no change of height, because the ground is then measured
    // under the new position.
    moveBounded(arena, {(place.x - camera.position.x) / divisor, 0, (place.z - camera.position.z) / divisor},
                kSkirrowFightCameraRing);
    const s32 wanted = std::min(arena.groundHeightAt(camera.position, false).height - 256,
                                camera.target.y - std::min(pair.distance / 4, 768) - 64);
    camera.position.y += (wanted - camera.position.y) / divisor;
    camera.lagDivisor = 100;
}

void tutorialCamera(SkirrowArena& arena)
{
    // A script value that matches no case leaves the camera as it was.
    switch (static_cast<SkirrowTutorialCamera>(arena.script.tutorialCamera)) {
    case SkirrowTutorialCamera::Fighting: fightingView(arena); break;
    case SkirrowTutorialCamera::WatchGear0: watchGear(arena, arena.gears[0]); break;
    case SkirrowTutorialCamera::WatchGear1: watchGear(arena, arena.gears[1]); break;
    case SkirrowTutorialCamera::CloseHigh: closeView(arena, true); break;
    case SkirrowTutorialCamera::CloseLow: closeView(arena, false); break;
    case SkirrowTutorialCamera::Gear1Front: gear1Front(arena); break;
    }
}

void replayCamera(SkirrowArena& arena, bool smooth)
{
    SkirrowCamera& camera = arena.camera;
    const s32 left = arena.replay.stateCounter;
    camera.distance = 3072;
    const s32 blend = replayBlend(left);
    const LongVector& from = winner(arena).position;
    const LongVector& to = loser(arena).position;
    const LongVector focus{from.x + (to.x - from.x) * blend / 256,
                           from.y + (to.y - from.y) * blend / 256 - kMidpointLift,
                           from.z + (to.z - from.z) * blend / 256};
    // Smooth closes a third of the gap each frame; otherwise the target jumps straight to the
    // focus.
    const s32 part = smooth ? 3 : 1;
    camera.target.x += (focus.x - camera.target.x) / part;
    camera.target.y += (focus.y - camera.target.y) / part;
    camera.target.z += (focus.z - camera.target.z) / part;
    // The angle depends on the frames left and not on a running sum, so changing orbitAngle shifts
    // the whole sweep. With 100 frames left, the height asked for below is 600 + 512 = 1112 above
    // the target.
    const s32 turn = camera.orbitAngle + left * camera.orbitSpeed;
    const LongVector place = along(camera.target, turn, camera.distance);
    moveBounded(arena, {place.x - camera.position.x, 0, place.z - camera.position.z}, kSkirrowCameraRing);
    // The camera sinks as the replay runs out.
    camera.position.y = std::min(arena.groundHeightAt(camera.position, false).height, camera.target.y - 6 * left - 512);
}

void followCamera(SkirrowArena& arena, const SkirrowGear& gear)
{
    SkirrowCamera& camera = arena.camera;
    const SkirrowWinnerCamera& values = arena.winnerCamera;
    // The target closes an eighth of the gap and the camera a sixteenth, so the view turns to the
    // gear sooner than the camera gets there.
    camera.target.z += divideOutward(gear.headPoint.z - camera.target.z, 8);
    camera.target.x += divideOutward(gear.headPoint.x - camera.target.x, 8);
    camera.target.y += divideOutward(gear.position.y - camera.heightOffset - values.targetLift - camera.target.y, 8);
    const LongVector place = along(gear.position, values.angleOffset + gear.heading, values.orbitRadius);
    moveBounded(arena,
                {divideOutward(place.x - camera.position.x, 16),
                 divideOutward(gear.position.y - values.clearance - camera.position.y, 16),
                 divideOutward(place.z - camera.position.z, 16)},
                kSkirrowCameraRing);
    constexpr s64 kNearest = 512;
    // Pushes the camera out to at least 512 from the gear, 2 at a time toward smaller x and
    // upward. Both values keep falling, so the loop ends. From 400 straight above the gear it
    // takes 51 steps, ending 102 aside and 502 up. These moves do not pass through moveBounded.
    for (;;) {
        const s64 dx = camera.position.x - gear.position.x, dy = camera.position.y - gear.position.y,
                  dz = camera.position.z - gear.position.z;
        if (dx * dx + dy * dy + dz * dz >= kNearest * kNearest)
            break;
        camera.position.x -= 2;
        camera.position.y -= 2;
    }
}

} // namespace corvath
