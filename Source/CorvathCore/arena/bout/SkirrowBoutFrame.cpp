#include "arena/bout/SkirrowBoutFrame.h"

#include "arena/bout/SkirrowCaptionText.h"
#include "arena/bout/SkirrowComputerPlayer.h"
#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowHitTest.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "arena/menus/SkirrowMenus.h"
#include "arena/menus/SkirrowTutorial.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

namespace button = skirrow_button;

/// Start opens the pause menu only once the countdown is this low.
constexpr s32 kPauseFrom = 20;
/// The band of sparks between the gears' heads in a rubber-band bout.
constexpr s32 kRubberBandEffect = 19;

bool fault(const SkirrowArena& arena)
{
    return arena.fault != SkirrowFault::None;
}

/// The side's computer flag, but for the practice partner CONTROLLER2: the released game sets that flag for side 1
/// in every practice, so the gear would read no pad and the second pad that the arena claims for it would play
/// nothing; that partner is left to the second pad with its flag clear.
bool playedByComputer(const SkirrowArena& arena, u32 side)
{
    if (side == 1 && arena.match.kind == SkirrowMatchKind::Practice &&
        arena.match.practiceBehaviour == static_cast<u8>(PracticeBehaviour::Controller2))
        return false;
    return arena.match.computerControlled[side];
}

/// False when the frame is skipped.
bool beginBoutFrame(SkirrowArena& arena)
{
    SkirrowBoutBook& bout = arena.bout;
    if (bout.frameSkipCountdown != 0) {
        --bout.frameSkipCountdown;
        return false;
    }
    for (SkirrowGear& gear : arena.gears)
        gear.replaySlot = bout.frameNumber;
    ++bout.frameNumber;
    bout.frameSkipCountdown = arena.match.practiceFrameRateAsLabelled ? 0 : arena.match.practiceFrameSkip;
    for (SkirrowGear& gear : arena.gears)
        gear.status.set(SkirrowGearStatus::ComputerControlled, playedByComputer(arena, gear.side()));
    return true;
}

/// Each side's projectiles fly a frame before the gears begin theirs; then each gear is tested against the
/// opponent's projectiles and hit slots.
void beginGears(SkirrowArena& arena)
{
    for (SkirrowGear& gear : arena.gears)
        stepSkirrowProjectiles(arena, gear);
    for (SkirrowGear& gear : arena.gears)
        gear.beginFrame(arena);
    arena.effects.debrisSpawnCount = 0;
    for (SkirrowGear& gear : arena.gears)
        testSkirrowHits(arena, gear);
}

/// The practice pause in practice, else the bout's; the edge rule's bouts never pause.
void pause(SkirrowArena& arena)
{
    if (arena.match.edgeRule)
        return;
    openMenu(arena, static_cast<u8>(arena.match.kind == SkirrowMatchKind::Practice ? SkirrowMenu::PracticePause
                                                                                   : SkirrowMenu::Pause));
}

/// The port whose Start pauses the bout, or a pad pulled out, opens the pause menu.
void watchPause(SkirrowArena& arena, const SkirrowInput& record)
{
    SkirrowBoutBook& bout = arena.bout;
    const SkirrowPortEntry& port1 = record.ports[0];
    const SkirrowPortEntry& port2 = record.ports[1];
    if (port1.kind == SkirrowPortKind::Empty) {
        bout.pauseOwner = 0;
        pause(arena);
        return;
    }
    const bool start = ((port1.pressed | port2.pressed) & button::Start) != 0 && bout.countdown < kPauseFrom;
    const bool partnerGone =
        arena.match.kind == SkirrowMatchKind::PlayerVersusPlayer && port2.kind == SkirrowPortKind::Empty;
    if (!start && !partnerGone)
        return;
    if (port1.pressed & button::Start)
        bout.pauseOwner = 0;
    else if (arena.gears[1].status.has(SkirrowGearStatus::ComputerControlled))
        return;
    else
        bout.pauseOwner = 1;
    pause(arena);
}

void readInput(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    if (!arena.bout.fightOn) {
        u16 pressed = 0;
        for (const SkirrowInput& record : input.records)
            pressed |= record.ports[0].pressed;
        arena.lastPad = pressed;
        return;
    }
    if (input.padOverflow)
        return;
    for (const SkirrowInput& record : input.records) {
        watchPause(arena, record);
        for (SkirrowGear& gear : arena.gears)
            gear.readInput(arena, record);
        arena.lastPad = record.ports[0].pressed;
    }
}

void countFightingFrame(SkirrowArena& arena)
{
    if (!arena.bout.fightOn)
        return;
    if (arena.bout.elapsedFrames != kSkirrowMostElapsedFrames)
        ++arena.bout.elapsedFrames;
    if (arena.match.kind == SkirrowMatchKind::Practice) {
        tickPracticeAi(arena, arena.gears[1]);
        return;
    }
    for (SkirrowGear& gear : arena.gears)
        tickSkirrowAi(arena, gear);
}

void holdStillAfterTheRound(SkirrowArena& arena)
{
    if (!arena.bout.roundOver)
        return;
    for (SkirrowGear& gear : arena.gears) {
        gear.stickMagnitude = 0;
        gear.flushCommands();
    }
}

void moveGears(SkirrowArena& arena)
{
    for (SkirrowGear& gear : arena.gears)
        gear.tickTimers(arena);
    for (SkirrowGear& gear : arena.gears)
        gear.processCommands(arena);
    for (SkirrowGear& gear : arena.gears)
        gear.integrate(arena);
    arena.gears[1].followGround(arena);
    arena.gears[0].followGround(arena);
    if (fault(arena))
        return;
    arena.separateGears();
    for (SkirrowGear& gear : arena.gears)
        gear.model.rotation[1] = static_cast<s16>(gear.heading);
}

/// Each step for gear 0 and then gear 1 before the next step, as the frame's other gear steps go.
void playMotions(SkirrowArena& arena)
{
    const auto each = [&arena](auto step) {
        for (SkirrowGear& gear : arena.gears)
            if (gear.file != nullptr)
                step(gear);
    };
    each([&arena](SkirrowGear& gear) { gear.advanceMotion(arena); });
    each([](SkirrowGear& gear) { gear.recordReplayFlags(); });
    each([&arena](SkirrowGear& gear) { gear.updateEffectPoints(arena); });
    each([&arena](SkirrowGear& gear) { gear.runMotionEvents(arena, gear.motionFrame, gear.framesAdvanced); });
}

} // namespace

void tickSkirrowBout(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    if (!beginBoutFrame(arena))
        return;
    beginGears(arena);
    if (fault(arena))
        return;
    readInput(arena, input);
    countFightingFrame(arena);
    holdStillAfterTheRound(arena);
    judgeSkirrowRound(arena);
    if (fault(arena))
        return;
    moveGears(arena);
    if (fault(arena))
        return;
    runScriptedSequenceFrame(arena, static_cast<s32>(input.records.size()));
    if (arena.requests.leave)
        return;
    playMotions(arena);
    arena.stepEffectPool();
    if (arena.match.rubberBand)
        arena.spawnBand(arena.gears[0].headPoint, arena.gears[1].headPoint, kRubberBandEffect);
}

void writePracticeReadout(SkirrowArena& arena)
{
    constexpr std::string_view kNoMove = "ETHER";
    constexpr s32 kNoMoveScale = 231;
    const SkirrowWords& words = arena.data.program.words;
    const auto [move, strength] = arena.practiceReadout[0];
    const auto [first, last] = arena.practiceFrames[0];
    const bool none = move == kSkirrowNone;
    const s32 name = static_cast<s32>(SkirrowWord::FirstMoveName) + std::min<s32>(move, kSkirrowMoveNames - 1);
    showCaption(arena, {.x = 20,
                        .y = 10,
                        .scale = none ? kNoMoveScale : 256,
                        .text = none ? kNoMove : std::string_view(words.text(name))});
    showCaption(arena, {.x = 72, .y = 10, .text = words.text(SkirrowWord::Strength), .numbers = {strength, 0}});
    showCaption(arena,
                {.x = 20, .y = 30, .text = words.text(SkirrowWord::FrameSpan), .numbers = {first / 16, last / 16}});
}

} // namespace corvath
