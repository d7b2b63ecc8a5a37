/*
 * Makes the computer side's decisions from random draws and turns them into queued commands,
 * timers and movement targets. aiTurn binds one side to its opponent, and the other functions work
 * on that bundle and write straight into the arena. rerollAiBits stores a set of random flags that
 * later choices read, so a decision can hold over several frames. The functions that enter a state
 * set its timer and repeats and then roll new flags. All draws share one seed, so even the order
 * of operands in a condition matters: a skipped or added draw changes the ones after it.
 */
#include "arena/bout/SkirrowAiChoices.h"

#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/data/SkirrowData.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

using enum SkirrowGearStatus;
using enum SkirrowAiBit;

// Bits 0 to 12 are cleared at a reroll; those from bit 13 up are kept.
constexpr u32 kRerolledBits = 0x1FFF;
constexpr s32 kFarForSpecials = 4096;

// Mostly a threshold for randomByte, which gives 0 to 255: a profile value of 64 passes for 64 of
// the 256 values, and 0 never passes.
s32 profile(const SkirrowAiTurn& turn, size_t n)
{
    return turn.ai.profile[n];
}

// The exact opposite of the test by which the hold state lets a cooled gear approach again.
bool hot(const SkirrowAiTurn& turn)
{
    return turn.gear.heat >= kSkirrowHeatMost - turn.gear.heatReserve;
}

// The number of possible repeat counts, from 1 up. At level 0 a draw of 5 gives 5 % 4 + 1 = 2.
s32 attackRepeats(u8 level)
{
    return level == 0 ? 4 : level == 1 ? 6 : 8;
}

/// Boosting after the heat passes its limit is left to the profile.
bool boostUnlessHot(SkirrowAiTurn& turn)
{
    // Heat exactly at the limit still boosts, and no draw is made then.
    if (turn.gear.heat > turn.ai.heatLimit)
        return turn.randomByte() < profile(turn, 3);
    return true;
}

bool worthStriking(SkirrowAiTurn& turn)
{
    const s32 hp = turn.gear.hitPoints, opponentHp = turn.opponent.hitPoints;
    // A low profile value strikes more rashly, since the checks below are then mostly skipped.
    if (turn.randomByte() >= profile(turn, 2))
        return true;
    if (turn.opponent.motionState == SkirrowMotionState::Down)
        return false;
    // With a maximum of 1000 the bound is 1000 * 32 / 255 = 125. An opponent at 125 or less is
    // struck only when it has at least as many hit points as this gear.
    if (opponentHp > turn.opponent.maximumHitPoints * 32 / 255)
        return true;
    return opponentHp >= hp;
}

} // namespace

SkirrowAiTurn aiTurn(SkirrowArena& arena, SkirrowGear& gear)
{
    // The sides are 0 and 1, so the flip gives the other one.
    const u32 side = gear.side();
    return {arena, gear, arena.gears[side ^ 1], arena.ai[side]};
}

void rerollAiBits(SkirrowAiTurn& turn)
{
    u32 bits = turn.ai.decisionBits & ~kRerolledBits;
    if (turn.randomByte() < profile(turn, 0))
        bits |= static_cast<u32>(Profile0);
    if (turn.randomByte() < profile(turn, 1))
        bits |= static_cast<u32>(Profile1);
    if (turn.coin())
        bits |= static_cast<u32>(Coin);
    if (turn.randomByte() < profile(turn, 2))
        bits |= static_cast<u32>(Profile2);
    // The second draw is made only when the first passes, so a reroll takes six or seven draws.
    if (turn.randomByte() < profile(turn, 0) && turn.arena.draw() % 10 < 3)
        bits |= static_cast<u32>(StrikeDown);
    bits |= static_cast<u32>(turn.randomByte());
    turn.ai.decisionBits = bits;
}

bool applyEdgeRule(SkirrowAiTurn& turn)
{
    SkirrowArena& arena = turn.arena;
    SkirrowGear& gear = turn.gear;
    SkirrowAi& ai = turn.ai;
    if (!arena.match.edgeRule || gear.side() != 1)
        return false;
    if (arena.onEdgeGround(gear)) {
        // The mask brings the angle into 0 to 4095, where 4096 is a full turn.
        const s32 angle = ratan2(gear.position.x - kSkirrowRingCentre, gear.position.z - kSkirrowRingCentre,
                                 arena.data.program.arctangents) &
                          0xFFF;
        // Made relative to the bearing: with a bearing of 500, angle 512 gives 3072 - 500 = 2572
        // and angle 600 gives 2048 - 500 = 1548.
        ai.targetDirection = static_cast<s16>((angle < 513 ? 3072 : 2048) - arena.bout.bearing);
        ai.targetMagnitude = 255;
        return true;
    }
    if (!arena.onEdgeGround(turn.opponent))
        return false;
    // A shot from 2048 to 4096 away changes nothing here, yet the result is still true and the
    // rule counts as having acted.
    const s32 shot = turn.opponent.nearestProjectileDistance;
    if (shot <= 2047) {
        gear.status.set(Boost);
        ai.boost = true;
        ai.targetDirection = 2048;
        ai.targetMagnitude = 255;
        // Set directly, without the gradual turn of stepAiMovement.
        gear.stickDirection = 2048;
    } else if (shot > 4096) {
        gear.status.clear(Boost);
        ai.boost = false;
        ai.targetMagnitude = 0;
        gear.stickDirection = 2048;
    }
    return true;
}

void attackBurst(SkirrowAiTurn& turn)
{
    const s32 r = turn.arena.draw() % 10;
    // Draws 0 and 1 give one blow, 2 to 4 two, and 5 to 9 three.
    const s32 blows = 1 + (r > 1) + (r > 4);
    for (s32 n = 0; n < blows; ++n)
        turn.push(turn.coin() ? SkirrowCommand::SecondAttack : SkirrowCommand::FirstAttack);
}

void startAttack(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    if (turn.opponent.motionState != SkirrowMotionState::Down) {
        attackBurst(turn);
        const s32 pace = turn.arena.match.rules != SkirrowRules::Game ? 10 : 20;
        // Under the game's own rules level 0 waits 41 to 60 and level 2 waits 1 to 20.
        ai.timer = static_cast<s16>((2 - ai.level) * pace + turn.arena.draw() % 20 + 1);
    } else if (ai.has(Profile0) && !ai.has(Profile2)) {
        strike(turn);
        ai.timer = 3;
    }
    // After the tests above, which read the old flags.
    rerollAiBits(turn);
}

void enterAttack(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    ai.state = SkirrowAiState::Attack;
    startAttack(turn);
    ai.repeats = static_cast<u8>(turn.arena.draw() % attackRepeats(ai.level) + 1);
    ai.targetMagnitude = 0;
    ai.boost = false;
    // A second reroll, after the one in startAttack. Both advance the seed.
    rerollAiBits(turn);
}

void strike(SkirrowAiTurn& turn)
{
    // Against an opponent on the edge, three in four strikes end here with nothing queued.
    if (turn.opponent.groundKind() == SkirrowGround::Edge && !turn.quarterChance())
        return;
    if (turn.arena.match.rubberBand) {
        turn.gear.checkBackDash(turn.arena);
        turn.push(SkirrowCommand::Jump);
    } else if (turn.gear.groundKind() == SkirrowGround::Edge) {
        turn.push(SkirrowCommand::Jump);
    }
    turn.push(SkirrowCommand::ThirdAttack);
}

void tryStrike(SkirrowAiTurn& turn)
{
    if (wantsStrike(turn))
        strike(turn);
}

bool wantsStrike(SkirrowAiTurn& turn)
{
    const s32 hp = turn.gear.hitPoints, most = turn.gear.maximumHitPoints;
    // The factor makes small profile values count: 5 passes for 100 of 256 bytes, and 13 or more
    // always, as 13 * 20 is above 255.
    if (turn.randomByte() >= profile(turn, 0) * 20) {
        if (turn.randomByte() >= profile(turn, 3) * 20)
            return false;
        return worthStriking(turn);
    }
    // A hot gear needs a reason to strike. With a maximum of 1000, more than 752 hit points
    // suffice. At 501 or less it refuses unless the profile draw below allows it, and in between
    // it must also have more than the opponent.
    if (!hot(turn) || hp > most * 192 / 255)
        return worthStriking(turn);
    if (profile(turn, 3) * 12 > turn.randomByte())
        return worthStriking(turn);
    if (hp <= most * 128 / 255)
        return false;
    return hp > turn.opponent.hitPoints && worthStriking(turn);
}

bool trySpecialMove(SkirrowAiTurn& turn)
{
    SkirrowGear& gear = turn.gear;
    if (gear.rangedMoveCount == 0)
        return false;
    // Counts among the eligible moves only: with two of them, a draw of 5 picks the second.
    const s32 chosen = turn.arena.draw() % gear.rangedMoveCount;
    // Shifts the lookup of flags and commands by one, but not that of the strengths.
    const s32 column = turn.arena.match.rangedMovesByOwnState ? 1 : 0;
    s32 eligible = 0;
    for (s32 move = 0; move < kSkirrowSpecialMoves && gear.tableEntry != nullptr && gear.file != nullptr; ++move) {
        if (gear.tableEntry->specialStrengths[static_cast<size_t>(move)] == 0 ||
            gear.file->moveFlags[static_cast<size_t>(move + column)].ranged == 0)
            continue;
        if (eligible++ != chosen)
            continue;
        for (const u8 command : turn.arena.data.program.specialMoveCommands[static_cast<size_t>(move + column)])
            if (command != 0)
                turn.push(static_cast<SkirrowCommand>(command));
        break;
    }
    // Set even when no move was queued, as when the table entry or file is null. Level 0 gives 41
    // to 60, level 2 gives 1 to 20.
    turn.ai.timer = static_cast<s16>(turn.arena.draw() % 20 - 20 * turn.ai.level + 41);
    rerollAiBits(turn);
    return true;
}

bool tryStrikeOrSpecial(SkirrowAiTurn& turn)
{
    if (turn.gear.rangedMoveCount != 0) {
        if (!turn.coin())
            return true;
        // wantsStrike draws only when the coin allows it.
        if (!turn.coin() || !wantsStrike(turn)) {
            if (turn.arena.bout.groundDistance > kFarForSpecials)
                return true;
            trySpecialMove(turn);
            return false;
        }
    } else if (!wantsStrike(turn)) {
        return true;
    }
    strike(turn);
    return false;
}

void enterRetreat(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    ai.state = SkirrowAiState::Retreat;
    if (turn.arena.draw() % 3 == 0)
        turn.gear.checkBackDash(turn.arena);
    ai.timer = 0;
    // From 256 to 1791.
    ai.retreatDistance = turn.arena.draw() % 1536 + 256;
    ai.repeats = static_cast<u8>(turn.arena.draw() % 5 + 3);
    rerollAiBits(turn);
    ai.boost = boostUnlessHot(turn);
}

void enterApproach(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    ai.state = SkirrowAiState::Approach;
    ai.repeats = static_cast<u8>((turn.arena.draw() & 3) + 1);
    ai.timer = 0;
    rerollAiBits(turn);
    if (turn.randomByte() < profile(turn, 0) && turn.arena.bout.groundDistance < 1536)
        ai.boost = false;
    else
        ai.boost = boostUnlessHot(turn);
}

void enterHold(SkirrowAiTurn& turn)
{
    SkirrowAi& ai = turn.ai;
    const s32 calm = 2 - ai.level;
    // Levels 0, 1 and 2 wait 150, 120 and 90 under the game's own rules, otherwise 35, 30 and 25.
    ai.timer = static_cast<s16>(turn.arena.match.rules != SkirrowRules::Game ? 5 * calm + 25 : 30 * calm + 90);
    ai.holdPhase = 0;
    ai.state = SkirrowAiState::Hold;
    rerollAiBits(turn);
}

void dodgeShot(SkirrowAiTurn& turn, bool flag)
{
    SkirrowAi& ai = turn.ai;
    // The remainder keeps the index inside the slots.
    const SkirrowProjectile& shot =
        turn.opponent.projectiles[turn.opponent.nearestProjectile % kSkirrowProjectileSlots];
    if (!shot.flying() || shot.motion != SkirrowProjectileMotion::Puffs || shot.distance >= 1280 || ai.level == 0)
        return;
    ai.boost = true;
    ai.targetDirection = ai.has(Coin) ? 1024 : -1024;
    // Level 1 only sidesteps. At level 2 the profile draw is made only when `flag` is set.
    if (ai.level != 2 || (flag && turn.randomByte() >= profile(turn, 1)))
        return;
    // Asked before the flag is tested, so its draws are made either way.
    const bool yes = wantsStrike(turn);
    if (!ai.has(Coin) || !yes)
        return;
    if (turn.quarterChance())
        turn.push(SkirrowCommand::Jump);
    strike(turn);
}

void guard(SkirrowAiTurn& turn)
{
    turn.gear.status.set(GuardHeld);
    turn.gear.flushCommands();
}

void maybeGuard(SkirrowAiTurn& turn)
{
    const u8 decision = turn.ai.decisionByte();
    // Level 0 guards on 43 of the 256 byte values, level 1 on the odd half, and higher levels
    // always.
    const bool guards = turn.ai.level == 0 ? decision % 6 == 0 : turn.ai.level == 1 ? (decision & 1) != 0 : true;
    if (guards)
        guard(turn);
}

} // namespace corvath
