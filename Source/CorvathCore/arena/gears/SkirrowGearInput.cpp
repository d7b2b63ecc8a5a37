/*
 * Turns one frame of a port's buttons and stick into queued commands, guard and boost flags, four
 * directional thrusts and the resulting stick magnitude and direction. The stick is read first,
 * since that may strip direction bits from the held buttons, and the camera side next, since it
 * sets the angle offset used afterwards. Commands wait in a small ring that takeCommand empties.
 * The back dash is tested last and replaces whatever the same frame had queued. Rumble requests
 * for the arena are filtered here too.
 */
#include "arena/data/SkirrowData.h"
#include "arena/state/SkirrowArena.h"
#include "arena/state/SkirrowInput.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

namespace button = skirrow_button;

constexpr s32 kThrustMost = 256;
// Compared with a lean that is already doubled, so it stands for 24 steps of the stick away from
// 128.
constexpr s32 kStickDeadZone = 48;
// Half a turn, as angles count 4096 to the full circle.
constexpr s32 kTurnAround = 2048;
/// A stick angle in this span, after the offset, pulls the gear back from its opponent.
constexpr s32 kBackwardFrom = 513;
constexpr s32 kBackwardTo = 1535;
constexpr s32 kBackDashReach = 513;

// Rests at 128. Here x runs along Up and Down and y along Left and Right, as the thrusts in
// thrustBy show.
struct Stick {
    s32 x = 128, y = 128;
};

/// A digital pad's directions stand for a stick through the kernel's two tables.
Stick readStick(const SkirrowPortEntry& entry, u16& held, const SkirrowProgramTables& tables)
{
    if (entry.kind == SkirrowPortKind::Analogue || static_cast<u8>(entry.kind) == 3) {
        // Without this the stick's own direction bits would send thrustBy down its button branch
        // and the lean would be lost.
        held = static_cast<u16>(held & ~entry.stickDirections);
        return {entry.stick[1], entry.stick[0]};
    }
    const size_t directions = held >> 12;
    return {tables.dpadTableB[directions], tables.dpadTableA[directions]};
}

void followCameraSide(SkirrowGear& gear, const SkirrowArena& arena)
{
    const bool cameraSide = arena.camera.sideFlag;
    // Acts just on the frame when the side changes; the status flag remembers which side the
    // offset was last set for.
    if (cameraSide == gear.status.has(SkirrowGearStatus::CameraSide))
        return;
    gear.stickAngleOffset = cameraSide ? static_cast<s16>(-gear.baseStickAngleOffset) : gear.baseStickAngleOffset;
    if (cameraSide)
        gear.status.set(SkirrowGearStatus::CameraSide);
    else
        gear.status.clear(SkirrowGearStatus::CameraSide);
    // Both gain half a turn, so their sum, along which the gear drives, moves by a whole turn and
    // still points the same way.
    gear.headingBase += kTurnAround;
    gear.headingOffset += kTurnAround;
}

void queueCommands(SkirrowGear& gear, u16 held, u16 pressed, SkirrowRules rules)
{
    if (pressed & button::FirstAttack) {
        gear.pushCommand(SkirrowCommand::FirstAttack);
        ++gear.attackPresses;
    }
    if (pressed & button::SecondAttack) {
        gear.pushCommand(SkirrowCommand::SecondAttack);
        ++gear.attackPresses;
    }
    if (pressed & button::ThirdAttack) {
        gear.pushCommand(SkirrowCommand::ThirdAttack);
        ++gear.thirdAttackPresses;
    }
    // The flush drops attacks pressed in the same frame, though their press counters have already
    // risen.
    if (pressed & button::Jump) {
        gear.flushCommands();
        gear.pushCommand(SkirrowCommand::Jump);
    }
    if (held & button::Boost)
        gear.status.set(SkirrowGearStatus::Boost);
    // Comes after the pushes, so a fresh boost press also discards commands queued a moment
    // earlier, a jump included.
    if ((pressed & button::Boost) || (rules != SkirrowRules::Game && (pressed & button::Guard)))
        gear.flushCommands();
}

// How far a thrust may climb or sink in one frame.
struct Ramp {
    s32 rise = 0, fall = 0;
};

Ramp guardAndRamp(SkirrowGear& gear, u16 held, SkirrowRules rules)
{
    using enum SkirrowGearStatus;
    s32 fall = gear.deceleration;
    if (held & button::Guard) {
        gear.status.set(GuardHeld);
        // Under the game's rules this repeats while guard is held, so no command queued by
        // queueCommands outlasts the frame. The other rules flush on the press alone.
        if (rules == SkirrowRules::Game)
            gear.flushCommands();
        fall *= 4;
        gear.status.set(Braking);
    } else {
        gear.status.clear(GuardBuildUp);
    }
    const bool edgeHalves = gear.gearFlags.has(SkirrowGearFlag::EdgeHalvesAcceleration);
    const SkirrowGround ground = gear.groundKind();
    s32 rise = gear.acceleration;
    if ((ground == SkirrowGround::Water && !edgeHalves) || (ground == SkirrowGround::Edge && edgeHalves))
        rise /= 2;
    // Also applies when an attack has left the brake on. With a deceleration of 16, guarding gives
    // 64 and then 42, while braking without guard gives 10.
    if (gear.status.has(Braking))
        fall = 2 * fall / 3;
    return {rise, fall};
}

// The ceiling binds at once: a thrust of 200 whose stick now allows 100 drops straight to 100,
// whatever the ramp's fall.
s32 rampTo(s32 value, bool rising, s32 most, const Ramp& ramp)
{
    return rising ? std::min(most, value + ramp.rise) : std::max(0, value - ramp.fall);
}

/// With direction buttons each thrust follows its own; else the stick's lean sets how far each may rise.
void thrustBy(SkirrowGear& gear, u16 held, Stick stick, const Ramp& ramp)
{
    // Braking lets no thrust rise, so guardAndRamp must have set the flag before this runs.
    const bool free = !gear.status.has(SkirrowGearStatus::Braking);
    std::array<s32, 4>& t = gear.thrust;
    if (held & button::Directions) {
        constexpr std::array<u16, 4> kFollows{button::Left, button::Up, button::Right, button::Down};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = rampTo(t[i], free && (held & kFollows[i]), kThrustMost, ramp);
        return;
    }
    // A reading of 128 raises neither side of an axis. An x of 64 lets the upward thrust climb to
    // 128, and an x of 0 to the full 256.
    t[1] = rampTo(t[1], free && stick.x <= 127, 256 - 2 * stick.x, ramp);
    t[3] = rampTo(t[3], free && stick.x >= 129, 2 * stick.x - 256, ramp);
    t[0] = rampTo(t[0], free && stick.y <= 127, 256 - 2 * stick.y, ramp);
    t[2] = rampTo(t[2], free && stick.y >= 129, 2 * stick.y - 256, ramp);
}

void moveBy(SkirrowGear& gear, const ArctangentTable& arctangents)
{
    const s32 x = gear.thrust[1] - gear.thrust[3], z = gear.thrust[2] - gear.thrust[0];
    const s32 length = squareRoot(x * x + z * z);
    // Opposed thrusts cancel before this. Two full thrusts at right angles give about 362, which
    // is cut to 256 so that diagonals are no faster.
    gear.stickMagnitude = length < kStickDeadZone ? 0 : std::min(length, kThrustMost);
    gear.stickDirection = gear.stickMagnitude == 0 ? 0 : ratan2(z, x, arctangents) + gear.stickAngleOffset;
}

} // namespace

void SkirrowGear::pushCommand(SkirrowCommand command)
{
    // A full ring drops the new command and keeps the older ones. The two running counts are
    // reduced to slots when used.
    if (commandsPending >= kSkirrowCommandRing)
        return;
    commands[commandCount % kSkirrowCommandRing] = static_cast<u8>(command);
    ++commandCount;
    ++commandsPending;
}

void SkirrowGear::flushCommands()
{
    // Ends the current special move as well, so a flush does more than empty the ring.
    commandCount = commandRead = commandsPending = currentSpecialMove = 0;
}

// Needs at least one pending command, which the caller checks; neither the slot nor the count is
// tested here.
SkirrowCommand SkirrowGear::takeCommand()
{
    const u8 command = commands[commandRead % kSkirrowCommandRing];
    ++commandRead;
    --commandsPending;
    return static_cast<SkirrowCommand>(command);
}

void SkirrowGear::readInput(SkirrowArena& arena, const SkirrowInput& record)
{
    if (status.has(SkirrowGearStatus::ComputerControlled))
        return;
    const SkirrowProgramTables& tables = arena.data.program;
    const SkirrowPortEntry& entry = record.ports[side()];
    u16 held = entry.held;
    const Stick stick = readStick(entry, held, tables);
    followCameraSide(*this, arena);
    queueCommands(*this, held, entry.pressed, arena.match.rules);
    const Ramp ramp = guardAndRamp(*this, held, arena.match.rules);
    const s32 leanX = 2 * stick.x - 256, leanY = 2 * stick.y - 256;
    s32 angle = ratan2(leanX, leanY, tables.arctangents) + stickAngleOffset;
    // Angle 0 lies outside the backward span, so a stick near its centre never counts as pulled
    // back. Held direction buttons skip this test.
    if (!(held & button::Directions) && squareRoot(leanX * leanX + leanY * leanY) < kStickDeadZone)
        angle = 0;
    thrustBy(*this, held, stick, ramp);
    moveBy(*this, tables.arctangents);
    // The mask wraps negative angles too: -3000 becomes 1096, which falls in the backward span.
    const s32 turned = angle & 0xFFF;
    if (turned >= kBackwardFrom && turned <= kBackwardTo) {
        // Must run before the flag is set, because the check reads it as last frame's state. That
        // allows one dash per pull, not one per frame.
        checkBackDash(arena);
        status.set(SkirrowGearStatus::StickBackward);
    } else {
        status.clear(SkirrowGearStatus::StickBackward);
    }
}

void SkirrowGear::checkBackDash(const SkirrowArena& arena)
{
    using enum SkirrowGearStatus;
    if (arena.bout.groundDistance >= kBackDashReach || actionState == SkirrowActionState::Stunned ||
        !status.has(OnGround) || status.has(StickBackward))
        return;
    if (!arena.gears[1 - side()].status.has(OnGround))
        return;
    if (groundKind() == SkirrowGround::Edge && !gearFlags.has(SkirrowGearFlag::EdgeKeepsBoost))
        return;
    // The dash becomes the sole command waiting, so it is taken next.
    flushCommands();
    pushCommand(SkirrowCommand::BackDash);
}

void SkirrowArena::queueRumble(const SkirrowGear& gear, u8 strength)
{
    const u32 side = gear.side();
    if (state == SkirrowArenaState::Replay || !match.vibration[side] || rumbleCount >= kSkirrowRumbles)
        return;
    // The second side rumbles just in the kinds of match where a person may hold that port.
    if (side == 1 && match.kind != SkirrowMatchKind::PlayerVersusPlayer && match.kind != SkirrowMatchKind::Practice)
        return;
    if (gear.status.has(SkirrowGearStatus::ComputerControlled))
        return;
    rumbles[rumbleCount++] = {static_cast<u8>(side), strength};
}

} // namespace corvath
