/*
 * Puts a bout back to its opening state. startSkirrowRound resets both gears, empties the debris,
 * drops and effects, winds the bout's bookkeeping back and places the gears last. The bookkeeping
 * step also raises the round number, so the choice of stage, which reads that number, has to come
 * after it.
 */
#include "arena/bout/SkirrowRoundStart.h"

#include "arena/bout/SkirrowComputerPlayer.h"
#include "arena/menus/SkirrowCameras.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

constexpr s32 kFacingRight = 1024;
constexpr s32 kFacingLeft = -1024;
constexpr u8 kEdgeMotion = 10;
/// Of each five rounds in script mode, the fourth and fifth are fought on the other stages.
constexpr s32 kStageCycle = 5;

void resetGears(SkirrowArena& arena)
{
    arena.gears[0].headingBase = kFacingRight;
    arena.gears[1].headingBase = kFacingLeft;
    // Each reset ends with the side's computer player set afresh, which lives with the bout.
    for (SkirrowGear& gear : arena.gears) {
        gear.reset(arena);
        initSkirrowAi(arena, gear);
    }
}

void clearRoundBook(SkirrowBoutBook& bout)
{
    bout.roundOver = false;
    bout.roundOverFrames = 0;
    bout.roundOverKind = SkirrowRoundEnd::Side1Down;
    bout.countdown = kSkirrowStartCountdown;
    bout.boutFrames = 0;
    bout.result = 0;
    bout.frameSkipCountdown = 0;
    bout.fightOn = false;
    // Counts on from round to round, while the fields above start afresh.
    ++bout.roundNumber;
}

u8 scriptStage(s32 roundNumber)
{
    // Round numbers are taken to start at 1. Rounds 1 to 3 give places 0 to 2 and stage 0, round 4
    // gives place 3 and stage 1, round 5 gives place 4 and stage 2, and round 6 is back at place
    // 0.
    const s32 place = (roundNumber - 1) % kStageCycle;
    return place == 3 ? 1 : place == 4 ? 2 : 0;
}

void placeGears(SkirrowArena& arena)
{
    arena.gears[0].position = {kSkirrowStartX0, 0, kSkirrowRingCentre};
    arena.gears[1].position = {kSkirrowStartX1, 0, kSkirrowRingCentre};
}

} // namespace

void startSkirrowRound(SkirrowArena& arena)
{
    resetGears(arena);
    arena.clearDebris();
    arena.clearDrops();
    arena.clearEffects();
    placeSkirrowStartCamera(arena);
    arena.camera.sideFlag = true;
    arena.camera.turnOffset = -1;
    clearRoundBook(arena.bout);
    resetVoices(arena.voices);
    arena.motionPairs[kEdgeMotion] = {SkirrowMotionEnd::PlayOnce, 0};
    arena.lessonWindow.close();
    arena.match.practiceFrameSkip = 0;
    if (arena.match.scriptMode)
        arena.bout.stageVariant = scriptStage(arena.bout.roundNumber);
    placeGears(arena);
}

} // namespace corvath
