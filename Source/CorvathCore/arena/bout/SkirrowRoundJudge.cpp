/*
 * Judges a bout frame between the gears' hit tests and their moves: it turns knock-outs into a
 * round end, win counts and a result, and runs the opening countdown that switches the fight on.
 * Once the round is over, the same entry point counts the end caption's frames and then changes
 * the arena's state. The bout book carries all this from frame to frame. The distances measured
 * last are what the practice partner steers by on the next frame, since it takes its turn before
 * the judge.
 */
#include "arena/bout/SkirrowRoundJudge.h"

#include "arena/bout/SkirrowCaptionText.h"
#include "arena/data/SkirrowData.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowTutorial.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

constexpr s32 kLowHitPoints = 96;
constexpr s32 kFightFrom = 29;
constexpr s32 kEndCaptionFrames = 61;
constexpr u8 kGateGear = 22;
constexpr u8 kRosterGears = 49;
constexpr u8 kEdgeMotion = 10;
constexpr s32 kRoundCaptionFrom = 60;
constexpr s16 kCaptionX = 160;
constexpr s16 kCaptionY = 100;
constexpr s16 kCaptionLine = 20;

/// `part` / 255 of the gear's most hit points, rounded toward zero, as every threshold of the result is.
s32 share(const SkirrowGear& gear, s32 part)
{
    // With 1000 most hit points, a part of 96 gives 96000 / 255 = 376, and 224 gives 878.
    return gear.maximumHitPoints * part / 255;
}

// The limits themselves fall to the lower grade: of 1000 hit points, 879 is healthy, 878 is hurt
// and 62 is barely.
SkirrowRoundResult wonBy(const SkirrowGear& winner)
{
    if (winner.hitPoints > share(winner, 224))
        return SkirrowRoundResult::WonHealthy;
    if (winner.hitPoints > share(winner, 16))
        return SkirrowRoundResult::WonHurt;
    return SkirrowRoundResult::WonBarely;
}

/// Side 0 lost after using its third attack: blame the heat first, then weigh the opponent's health.
SkirrowRoundResult lostAfterThirdAttack(const SkirrowGear& loser, const SkirrowGear& winner)
{
    if (loser.heatDamageBySpecials > share(loser, 176))
        return SkirrowRoundResult::LostBySpecialHeat;
    if (loser.heatDamageByBoosting > share(loser, 160))
        return SkirrowRoundResult::LostByBoostHeat;
    // Reached when neither heat was enough alone. Of 1000 hit points, 400 by specials and 300 by
    // boosting stay under 690 and 627, but their sum of 700 passes 690.
    if (loser.heatDamageBySpecials + loser.heatDamageByBoosting > share(loser, 176))
        return SkirrowRoundResult::LostByDoubleHeat;
    if (winner.hitPoints > share(winner, 224))
        return SkirrowRoundResult::LostOpponentHealthy;
    if (winner.hitPoints > share(winner, 16))
        return SkirrowRoundResult::LostOpponentHurt;
    return SkirrowRoundResult::LostOpponentBarely;
}

SkirrowRoundResult lostBy(const SkirrowGear& loser, const SkirrowGear& winner)
{
    // Heat and the winner's health count only for a loser that pressed its third attack; without
    // that, the presses alone decide.
    if (loser.thirdAttackPresses == 0)
        return loser.attackPresses == 0 ? SkirrowRoundResult::LostWithoutAttacking
                                        : SkirrowRoundResult::LostWithoutThirdAttack;
    return lostAfterThirdAttack(loser, winner);
}

bool lowOnHitPoints(const SkirrowGear& gear)
{
    return gear.hitPoints <= share(gear, kLowHitPoints);
}

/// Under the edge rule a gear low on hit points off the edge makes the edge motion chain into itself.
void watchLowHitPoints(SkirrowArena& arena)
{
    // One low gear is enough to go on, but the next test needs both gears off the edge ground.
    if (!lowOnHitPoints(arena.gears[0]) && !lowOnHitPoints(arena.gears[1]))
        return;
    if (!arena.match.edgeRule || arena.onEdgeGround(arena.gears[0]) || arena.onEdgeGround(arena.gears[1]))
        return;
    arena.motionPairs[kEdgeMotion] = {SkirrowMotionEnd::Chain, kEdgeMotion};
    startScriptedSequence(arena);
}

void markBeaten(SkirrowArena& arena, u8 gearNumber)
{
    SkirrowBoutBook& bout = arena.bout;
    bout.opponentsBeaten |= u64{1} << gearNumber;
    // The masks are 64-bit because gear numbers run past 31. Gear 22 is left out of the demand, so
    // beating the other 48 is enough; beating a gear twice sets the same bit again.
    constexpr u64 kEveryGear = (u64{1} << kRosterGears) - 1;
    constexpr u64 kAllButGate = kEveryGear & ~(u64{1} << kGateGear);
    if ((bout.opponentsBeaten & kAllButGate) != kAllButGate)
        return;
    bout.allBeaten = true;
    // Later wins come here again with the mask still full, and the flag keeps gear 22 from being
    // offered twice.
    if (!arena.gear22Added) {
        arena.offeredGears.push_back(kGateGear);
        arena.gear22Added = true;
    }
}

void side1KnockedOut(SkirrowArena& arena)
{
    SkirrowBoutBook& bout = arena.bout;
    SkirrowGear& loser = arena.gears[1];
    bout.roundOver = true;
    bout.fightOn = false;
    bout.roundOverKind = SkirrowRoundEnd::Side1Down;
    bout.pauseOwner = 0;
    // matchWinner compares this count with the wins needed when the arena decides the round.
    ++arena.gears[0].roundWins;
    bout.result = static_cast<u8>(skirrowRoundResult(arena.gears[0], loser, true));
    // A beaten gear is marked only if the computer played it, and not when the computer played
    // both sides.
    if (loser.status.has(SkirrowGearStatus::ComputerControlled) &&
        arena.match.kind != SkirrowMatchKind::ComputerVersusComputer)
        markBeaten(arena, loser.gearNumber);
}

void side0KnockedOut(SkirrowArena& arena)
{
    SkirrowBoutBook& bout = arena.bout;
    bout.fightOn = false;
    ++arena.gears[1].roundWins;
    bout.roundOver = true;
    bout.roundOverKind = SkirrowRoundEnd::Side0Down;
    // The winner's port owns the pause, but a computer winner has no pad to press, so port 0 gets
    // it.
    bout.pauseOwner = arena.gears[1].status.has(SkirrowGearStatus::ComputerControlled) ? 0 : 1;
    // The result is told from side 0's view, so side 0 goes first here although it lost.
    bout.result = static_cast<u8>(skirrowRoundResult(arena.gears[0], arena.gears[1], false));
}

// A draw gives neither side a win and leaves the stored result as it was.
void bothKnockedOut(SkirrowBoutBook& bout)
{
    bout.roundOver = true;
    bout.fightOn = false;
    bout.roundOverKind = SkirrowRoundEnd::Draw;
    ++bout.drawCount;
}

void judgeKnockOuts(SkirrowArena& arena)
{
    const bool down0 = arena.gears[0].status.has(SkirrowGearStatus::KnockedOut);
    const bool down1 = arena.gears[1].status.has(SkirrowGearStatus::KnockedOut);
    // The double knock-out must be asked first, or side 0 would be given the win in a draw.
    if (down0 && down1)
        bothKnockedOut(arena.bout);
    else if (down1)
        side1KnockedOut(arena);
    else if (down0)
        side0KnockedOut(arena);
}

/// The round's captions stand centred at (160, 100), one line under another.
void caption(SkirrowArena& arena, SkirrowWord text, s32 number = 0)
{
    const std::string_view words = arena.data.program.words.text(text);
    // The captions already kept this frame choose the line: the first stands at 100, the second at
    // 100 + 1 * 20 = 120.
    const auto line = static_cast<s16>(arena.captions.count);
    showCaption(arena, {.x = kCaptionX,
                        .y = static_cast<s16>(kCaptionY + line * kCaptionLine),
                        .centred = true,
                        .text = words,
                        .numbers = {number, 0}});
}

void rubberBandCaption(SkirrowArena& arena, bool practice)
{
    if (!arena.match.rubberBand)
        return;
    showCaption(
        arena,
        {.x = kCaptionX, .y = static_cast<s16>(kCaptionY + arena.captions.count * kCaptionLine), .centred = true});
    caption(arena, practice ? SkirrowWord::RubberBandMode : SkirrowWord::RubberBandBattle);
}

/// The round's number, then READY, then FIGHT!! once the gears may act at 29. The tutorial writes none, and
/// practice neither counts its rounds nor calls the fight.
void countDown(SkirrowArena& arena)
{
    SkirrowBoutBook& bout = arena.bout;
    if (bout.countdown == 0)
        return;
    const bool practice = arena.match.kind == SkirrowMatchKind::Practice;
    const bool tutorial = arena.state == SkirrowArenaState::Tutorial;
    if (bout.countdown <= kFightFrom) {
        if (!tutorial && !practice)
            caption(arena, SkirrowWord::Fight);
        // Pads and computer players have already had their turn this frame, so the gears first
        // obey them on the next one. The tutorial and practice get here too, just without the
        // caption.
        bout.fightOn = true;
    } else if (!tutorial && bout.countdown < kRoundCaptionFrom) {
        caption(arena, practice ? SkirrowWord::Start : SkirrowWord::Ready);
        rubberBandCaption(arena, practice);
    } else if (!tutorial) {
        if (practice)
            caption(arena, SkirrowWord::Practice);
        else
            caption(arena, SkirrowWord::Round, bout.roundNumber);
        rubberBandCaption(arena, practice);
    }
    --bout.countdown;
}

/// Differences are taken as 16-bit values, as the game takes them.
s32 difference(s32 from, s32 to)
{
    // The cut to 16 bits wraps: from 30000 to -30000 is -60000, which becomes 5536.
    return static_cast<s16>(to - from);
}

void measureGears(SkirrowArena& arena)
{
    const LongVector& a = arena.gears[0].position;
    const LongVector& b = arena.gears[1].position;
    const s32 dx = difference(a.x, b.x), dy = difference(a.y, b.y), dz = difference(a.z, b.z);
    arena.bout.distance = squareRoot(dx * dx + dy * dy + dz * dz);
    // Height is left out, so a gear straight above the other is at ground distance 0.
    arena.bout.groundDistance = squareRoot(dx * dx + dz * dz);
    // The bearing runs from gear 1 towards gear 0, the other way round from dx and dz, and takes
    // the differences without the 16-bit cut.
    arena.bout.bearing = ratan2(a.x - b.x, a.z - b.z, arena.data.program.arctangents);
}

} // namespace

SkirrowRoundResult skirrowRoundResult(const SkirrowGear& side0, const SkirrowGear& side1, bool side1Down)
{
    return side1Down ? wonBy(side0) : lostBy(side0, side1);
}

void judgeSkirrowRound(SkirrowArena& arena)
{
    SkirrowBoutBook& bout = arena.bout;
    ++bout.boutFrames;
    arena.captions.frameParity = static_cast<u8>(arena.frameCounter & 1);
    watchLowHitPoints(arena);
    // Starting the scripted sequence can leave a fault, and then the round must not be judged
    // further.
    if (arena.fault != SkirrowFault::None)
        return;
    // A knock-out found below sets roundOver after this test, so its caption and frame count begin
    // on the next bout frame. Counted from zero, the frames numbered 0 to 60 only show the
    // caption, and the 62nd also changes the state.
    if (bout.roundOver) {
        // After 61 frames of the end caption a knock-out is replayed; a draw goes straight to the decision.
        if (bout.roundOverFrames++ >= kEndCaptionFrames)
            setSkirrowArenaState(arena, bout.roundOverKind == SkirrowRoundEnd::Draw ? SkirrowArenaState::RoundDecision
                                                                                    : SkirrowArenaState::Replay);
        caption(arena, bout.roundOverKind == SkirrowRoundEnd::Draw ? SkirrowWord::DrawGame : SkirrowWord::KnockOut);
    } else {
        judgeKnockOuts(arena);
    }
    countDown(arena);
    measureGears(arena);
}

} // namespace corvath
