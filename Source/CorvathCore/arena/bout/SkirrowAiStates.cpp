/*
 * Runs a computer-controlled gear as four states: hold, attack, retreat and approach.
 * initSkirrowAi comes first, as it fills the profile, the heat limit and the opening state. After
 * that runSkirrowAi calls the current state's function once and lets stepAiMovement move the stick
 * toward the targets it left. Entering another state does not end the function that did it, so
 * later lines may still change the timer or enter yet another; the last entry counts, and its
 * function first runs on the next call.
 */
#include "arena/bout/SkirrowAiChoices.h"
#include "arena/bout/SkirrowComputerPlayer.h"
#include "arena/bout/SkirrowRoundJudge.h"

#include <algorithm>

namespace corvath {
namespace {

using enum SkirrowGearStatus;
using enum SkirrowAiBit;

constexpr s32 kClose = 512;
constexpr s32 kShotTooClose = 1023;

void hold(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    ai.boost = false;
    ai.targetDirection = ai.targetMagnitude = 0;
    if (applyEdgeRule(turn))
        return;
    // Close and without the coin flag, a level 0 gear does neither and goes on holding.
    if (turn.arena.bout.groundDistance < kClose) {
        if (ai.has(Coin))
            enterAttack(turn);
        else if (ai.level != 0)
            enterRetreat(turn);
        if (turn.opponent.actionState == SkirrowActionState::Attacking)
            maybeGuard(turn);
    }
    if (turn.opponent.nearestProjectileDistance <= kShotTooClose) {
        enterRetreat(turn);
        // After enterRetreat, which makes its own choice about boosting that this must override.
        ai.boost = true;
    }
    if (ai.holdPhase == 0) {
        // A timer of 30 lasts 31 calls, as the phase changes only below zero.
        if (--ai.timer < 0)
            ai.holdPhase = 1;
        if (turn.opponent.motionState == SkirrowMotionState::Standing && ai.has(Coin)) {
            tryStrike(turn);
            enterApproach(turn);
        }
    } else if (turn.gear.heat < kSkirrowHeatMost - turn.gear.heatReserve) {
        enterApproach(turn);
    }
}

/// Far from the opponent when a burst ends, one of the other states by a draw.
void chooseAfterBurst(SkirrowAiTurn& turn)
{
    switch (turn.arena.draw() % 10) {
    case 0:
        // When the byte is below the profile value no state is entered, and the attack goes on.
        if (turn.randomByte() >= turn.ai.profile[1])
            enterRetreat(turn);
        break;
    case 1: enterHold(turn); break;
    case 2:
        if (!trySpecialMove(turn))
            enterHold(turn);
        break;
    case 3:
    case 4:
    case 5:
        if (tryStrikeOrSpecial(turn))
            enterHold(turn);
        break;
    // Draws 6 to 9, the likeliest single outcome.
    default: enterApproach(turn); break;
    }
}

void attack(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    if (applyEdgeRule(turn))
        return;
    if (turn.gear.actionState != SkirrowActionState::Attacking &&
        turn.opponent.actionState == SkirrowActionState::Attacking)
        maybeGuard(turn);
    const s32 shot = turn.opponent.nearestProjectileDistance;
    // Level 0 never guards against a shot here, level 1 does on an odd decision byte, and level 2
    // always does.
    if (shot >= 513 && shot <= 1535 && ai.level != 0 && (ai.level != 1 || (ai.decisionByte() & 1) != 0))
        guard(turn);
    if (--ai.timer > 0)
        return;
    // The repeats below are still counted after this, on whatever count the newly entered state
    // has set.
    if (turn.arena.bout.groundDistance >= 769)
        chooseAfterBurst(turn);
    // Tested before it is lowered: a count of 2 allows two more bursts, and the third time leads
    // to the retreat.
    if (ai.repeats-- == 0) {
        ai.repeats = 0;
        // The result is dropped, but the draw moves the seed on and so shapes every later one.
        turn.arena.draw();
        enterRetreat(turn);
    } else {
        startAttack(turn);
    }
}

void retreat(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    SkirrowArena& arena = turn.arena;
    // The result is not used, so the retreat goes on even when the edge rule has set the targets.
    applyEdgeRule(turn);
    dodgeShot(turn, false);
    if (turn.gear.heat > ai.heatLimit)
        ai.boost = false;
    if (arena.bout.groundDistance > ai.retreatDistance || (arena.match.rubberBand && arena.bout.distance > 1200)) {
        if (arena.match.rubberBand)
            turn.push(SkirrowCommand::Jump);
        trySpecialMove(turn);
        // Replaces the timer that trySpecialMove has just set.
        enterHold(turn);
    }
    // A magnitude of zero, as enterAttack leaves it, picks a direction at once instead of waiting
    // for the timer.
    if (ai.timer < 0 || ai.targetMagnitude == 0) {
        // From 1280 to 2815, which is within 768 of 2048, straight away from the opponent.
        ai.targetDirection = static_cast<s16>(arena.draw() % 1536 + 1280);
        ai.timer = static_cast<s16>(arena.draw() % (ai.has(Profile1) ? 40 : 60) + 10);
        ai.targetMagnitude = 255;
        // Repeats count changes of direction; when they run out, a strike is considered and a new
        // count is drawn.
        if (ai.repeats > 0) {
            --ai.repeats;
        } else {
            if (wantsStrike(turn)) {
                turn.push(SkirrowCommand::Jump);
                strike(turn);
            }
            ai.repeats = static_cast<u8>(arena.draw() % 5 + 3);
        }
    }
    --ai.timer;
}

void approach(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    SkirrowArena& arena = turn.arena;
    // Checked first, so that the gear does not follow its opponent onto the edge.
    if (arena.onEdgeGround(turn.opponent) && arena.match.edgeRule && turn.gear.side() == 1) {
        enterHold(turn);
        return;
    }
    dodgeShot(turn, true);
    if (arena.bout.groundDistance < 384) {
        if (turn.quarterChance())
            turn.push(SkirrowCommand::Jump);
        enterAttack(turn);
    }
    if (turn.gear.heat > ai.heatLimit)
        ai.boost = false;
    if (ai.timer < 0) {
        // From -768 to 767, around straight ahead.
        ai.targetDirection = static_cast<s16>(arena.draw() % 1536 - 768);
        ai.timer = static_cast<s16>(arena.draw() % (ai.has(Profile1) ? 120 : 100) + 10);
        ai.targetMagnitude = 255;
        if (ai.repeats > 0) {
            --ai.repeats;
        } else {
            if (turn.quarterChance())
                turn.push(SkirrowCommand::Jump);
            // True asks for a hold; false means that a strike or special move was chosen.
            if (tryStrikeOrSpecial(turn))
                enterHold(turn);
            ai.repeats = static_cast<u8>((arena.draw() & 3) + 1);
        }
    }
    --ai.timer;
}

// Two steps a call, stopping at the target: from 100 toward 255 with an acceleration of 40 gives
// 180. A magnitude already above the target drops to it at once.
s32 approachStick(s32 magnitude, s32 target, s32 acceleration)
{
    for (int n = 0; n < 2; ++n)
        magnitude = std::min(target, magnitude + acceleration);
    return magnitude;
}

s32 slowStick(s32 magnitude, s32 deceleration)
{
    for (int n = 0; n < 2; ++n)
        magnitude = std::max(0, magnitude - deceleration);
    return magnitude;
}

/// Turns the stick 64 units toward the target direction, the short way, on a coin when it points straight away.
s32 turnStick(SkirrowAiTurn& turn, s32 direction, s32 target)
{
    // The distance going down, wrapped into 0 to 4095. From 100 to 4000 it is 196, so the short
    // way is down through zero, and the result is 36.
    const s32 apart = (direction - target) & 0xFFF;
    if (apart == 0)
        return direction;
    const bool lower = apart < 2048 || (apart == 2048 && turn.coin());
    if (lower)
        return apart <= 64 ? target : direction - 64;
    // The last step lands on the target, as a full 64 could pass it and swing back and forth.
    return 4096 - apart <= 64 ? target : direction + 64;
}

} // namespace

void stepAiMovement(SkirrowAiTurn& turn)
{
    SkirrowGear& gear = turn.gear;
    const SkirrowAi& ai = turn.ai;
    if (ai.boost)
        gear.status.set(Boost);
    if (ai.has(PracticeGuard))
        gear.status.set(GuardHeld);
    // Two thirds of the usual deceleration, so a braking gear's stick falls more slowly: 20 a step
    // instead of 30.
    if (gear.status.has(Braking))
        gear.stickMagnitude = slowStick(gear.stickMagnitude, 2 * gear.deceleration / 3);
    else if (ai.targetMagnitude == 0)
        gear.stickMagnitude = slowStick(gear.stickMagnitude, gear.deceleration);
    else
        gear.stickMagnitude = approachStick(gear.stickMagnitude, ai.targetMagnitude, gear.acceleration);
    gear.stickDirection = static_cast<s16>(turnStick(turn, gear.stickDirection, ai.targetDirection));
    gear.stickAngleOffset = 0;
}

void initSkirrowAi(SkirrowArena& arena, SkirrowGear& gear)
{
    SkirrowAiTurn turn = aiTurn(arena, gear);
    SkirrowAi& ai = turn.ai;
    ai.timer = 0;
    ai.state = SkirrowAiState::Hold;
    ai.repeats = 0;
    ai.targetDirection = ai.targetMagnitude = 0;
    gear.stickMagnitude = 0;
    const bool modRules = arena.match.rules != SkirrowRules::Game;
    // Other rules keep back only half the reserve, so boosting stays free up to a higher heat.
    ai.heatLimit = kSkirrowHeatMost - (modRules ? gear.heatReserve / 2 : gear.heatReserve);
    ai.level = arena.match.computerLevel;
    // Without a table entry the profile keeps its former values.
    if (gear.tableEntry != nullptr)
        for (size_t n = 0; n < ai.profile.size(); ++n)
            ai.profile[n] = gear.tableEntry->computerProfile[n];
    switch (arena.draw() % 3) {
    case 1: enterAttack(turn); break;
    case 2:
        enterRetreat(turn);
        gear.flushCommands();
        // Returns before the reroll below, since enterRetreat has already made one.
        return;
    default:
        ai.holdPhase = 0;
        ai.timer = static_cast<s16>(modRules ? 5 * (2 - ai.level) + 25 : 150 - 30 * ai.level);
        break;
    }
    rerollAiBits(turn);
    // Flushes the queue, where enterAttack may have put opening blows.
    gear.flushCommands();
}

void tickSkirrowAi(SkirrowArena& arena, SkirrowGear& gear)
{
    runSkirrowAi(arena, gear, arena.match.computerLevel);
}

void runSkirrowAi(SkirrowArena& arena, SkirrowGear& gear, u8 level)
{
    if (!gear.status.has(ComputerControlled))
        return;
    SkirrowAiTurn turn = aiTurn(arena, gear);
    // Written on every call, so the level given here replaces the one from initSkirrowAi.
    turn.ai.level = level;
    switch (turn.ai.state) {
    case SkirrowAiState::Hold: hold(turn); break;
    case SkirrowAiState::Attack: attack(turn); break;
    case SkirrowAiState::Retreat: retreat(turn); break;
    case SkirrowAiState::Approach: approach(turn); break;
    }
    // After the state, so that targets chosen in this call already move the stick.
    stepAiMovement(turn);
}

} // namespace corvath
