/*
 * Plays the practice partner by turning the chosen behaviour into stick targets, commands or a
 * held guard. A tick first looks for a changed choice and resets the gear for it, then runs the
 * behaviour. Chasing and running away steer by the ground distance, the timed behaviours act when
 * the AI's timer runs out, and the battles hand the gear to runSkirrowAi. stepAiMovement comes
 * after the steering, so it works on the targets just chosen.
 */
#include "arena/bout/SkirrowAiChoices.h"
#include "arena/bout/SkirrowComputerPlayer.h"

namespace corvath {
namespace {

using enum SkirrowGearStatus;
using enum PracticeBehaviour;

constexpr s32 kChaseNear = 256;
constexpr s32 kRunFar = 2048;

/// A new behaviour starts from rest, its guard off.
void startBehaviour(SkirrowAiTurn& turn, u8 behaviour)
{
    SkirrowGear& gear = turn.gear;
    SkirrowAi& ai = turn.ai;
    // At zero the timer lets a timed behaviour act in this same tick instead of waiting out the
    // old one's count.
    ai.timer = 0;
    ai.targetMagnitude = 0;
    gear.stickMagnitude = 0;
    gear.status.clear(GuardHeld);
    gear.status.clear(GuardBuildUp);
    ai.decisionBits &= ~static_cast<u32>(SkirrowAiBit::PracticeGuard);
    turn.arena.lastPracticeBehaviour = behaviour;
    gear.stickAngleOffset = static_cast<s16>(gear.baseStickAngleOffset + kSkirrowStickTurn);
}

void wander(SkirrowAiTurn& turn, s32 from, s32 span, s32 pause)
{
    SkirrowAi& ai = turn.ai;
    if (ai.timer != 0) {
        --ai.timer;
        return;
    }
    // Separate draws set the direction and how long it is kept. In a chase a draw of 2000 gives
    // 2000 % 1536 - 768 = -304, and another 2000 gives 2000 % 120 + 10 = 90 ticks.
    ai.targetDirection = static_cast<s16>(turn.arena.draw() % 1536 + from);
    ai.targetMagnitude = 255;
    ai.timer = static_cast<s16>(turn.arena.draw() % span + pause);
}

void giveChase(SkirrowAiTurn& turn)
{
    if (turn.arena.bout.groundDistance < kChaseNear) {
        // A timer of 1 drops what was left of the old walk, so a fresh direction is drawn on the
        // second tick after the gap opens again.
        turn.ai.timer = 1;
        turn.ai.targetMagnitude = 0;
        return;
    }
    wander(turn, -768, 120, 10);
}

void runAway(SkirrowAiTurn& turn)
{
    if (turn.arena.bout.groundDistance > kRunFar) {
        turn.ai.timer = 1;
        turn.ai.targetMagnitude = 0;
        return;
    }
    wander(turn, 1280, 50, 10);
}

void toggleGuard(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    // The bit remembers the guard between flips: tickPracticeAi reads it to hold the guard again
    // on the ticks where nothing else happens.
    ai.decisionBits ^= static_cast<u32>(SkirrowAiBit::PracticeGuard);
    const bool on = ai.has(SkirrowAiBit::PracticeGuard);
    turn.gear.status.set(GuardHeld, on);
    ai.timer = on ? 30 : 60;
}

/// The behaviours that act each time their timer runs out.
void actOnTime(SkirrowAiTurn& turn, PracticeBehaviour behaviour)
{
    SkirrowAi& ai = turn.ai;
    switch (behaviour) {
    case OnGuard: toggleGuard(turn); break;
    case UpAndAtEm:
    case Slowpoke:
        attackBurst(turn);
        ai.timer = behaviour == UpAndAtEm ? 10 : 30;
        break;
    case MagicJumper:
        turn.push(SkirrowCommand::Jump);
        turn.push(SkirrowCommand::ThirdAttack);
        ai.timer = 60;
        break;
    case MagicFirer:
        turn.push(SkirrowCommand::ThirdAttack);
        ai.timer = 60;
        break;
    case Kangaroo:
        turn.push(SkirrowCommand::Jump);
        ai.timer = 60;
        break;
    case BackDash:
        turn.gear.checkBackDash(turn.arena);
        ai.timer = 60;
        break;
    default: ai.timer = 1; break;
    }
}

} // namespace

void tickPracticeAi(SkirrowArena& arena, SkirrowGear& gear)
{
    SkirrowAiTurn turn = aiTurn(arena, gear);
    const u8 chosen = arena.match.practiceBehaviour;
    const auto behaviour = static_cast<PracticeBehaviour>(chosen);
    // The second pad plays that partner, which stays a player's.
    if (behaviour != Controller2)
        gear.status.set(ComputerControlled);
    if (chosen != arena.lastPracticeBehaviour)
        startBehaviour(turn, chosen);
    else if (turn.ai.has(SkirrowAiBit::PracticeGuard))
        gear.status.set(GuardHeld);
    switch (behaviour) {
    case Controller2: return;
    case GiveChase: giveChase(turn); break;
    case RunAway: runAway(turn); break;
    case EasyBattle:
    case NormalBattle:
    case HardBattle: {
        // With the level taken from the style, a choice of 12 gives 12 - 11 = 1, the normal level.
        const u8 level =
            arena.match.practiceComputerAtStyleLevel ? static_cast<u8>(chosen - 11) : arena.match.computerLevel;
        runSkirrowAi(arena, gear, level);
        return;
    }
    default:
        // The count is tested before it drops, so a timer of 60 lets 60 ticks pass and acts on the
        // 61st. The -1 left at zero does not last, because every case of actOnTime sets a new
        // count.
        if (turn.ai.timer-- != 0)
            return;
        actOnTime(turn, behaviour);
        break;
    }
    stepAiMovement(turn);
}

} // namespace corvath
