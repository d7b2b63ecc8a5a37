/*
 * Carries the arena through what follows a knock-out: a replay out of the gears' recorded rings, a
 * round result that watches the winner, and a page for the winner of the match. Entering a state
 * does its set-up once, and a run function then does the work of each frame. The replay and the
 * round result share one countdown, arena.replay.stateCounter, and a snapshot of where the gears
 * stood, taken before the replay moves them and put back afterwards. The winner page keeps its own
 * values in arena.winnerView. Heights grow downward here, so a smaller y is higher up.
 */
#include "arena/menus/SkirrowArenaStates.h"

#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowGearAnimation.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/gears/SkirrowHitTest.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "arena/menus/SkirrowCameras.h"
#include "arena/menus/SkirrowWordFormat.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kSnapshotHeight = 256;
constexpr s32 kRoundResultFrames = 150;
constexpr s32 kMotionSpeedNormal = 256;
constexpr u8 kVictoryMotion = 16;
constexpr u8 kDefeatMotion = 9;
constexpr u8 kStandingMotion = 0;
constexpr u8 kSpinlessGear = 7;
constexpr s32 kRubberBandEffect = 19;

/// Gear 1 won unless the round ended with side 1 down.
SkirrowGear& winnerOf(SkirrowArena& arena)
{
    // A draw also gives gear 1, so callers get a gear whatever the round's end was.
    return arena.gears[arena.bout.roundOverKind == SkirrowRoundEnd::Side1Down ? 0 : 1];
}

void takeSnapshot(SkirrowArena& arena)
{
    // The replay overwrites both gears' positions, so startRoundResult needs this copy to put them
    // back. The height is not copied: both points get y 256, even for a gear that was in the air.
    for (size_t side = 0; side < 2; ++side) {
        const SkirrowGear& gear = arena.gears[side];
        arena.replay.snapshotPositions[side] = {gear.position.x, kSnapshotHeight, gear.position.z};
        arena.replay.snapshotCentres[side] = {gear.centrePoint.x, kSnapshotHeight, gear.centrePoint.z};
    }
}

/// Fewer than 255 frames replay exactly what was recorded; more, the whole ring.
void startReplay(SkirrowArena& arena)
{
    // Replaying steps frameNumber forward, so a short bout first winds it back by the frames
    // recorded. The cast wraps the index at 256: with frameNumber 10 and 200 frames recorded, 10 -
    // 200 = -190 becomes slot 66. The counter then starts at 198 and the frame that finds it at 0
    // is the last. For a longer bout frameNumber stays put, as the slot written next is also the
    // oldest one in the ring.
    const s32 recorded = arena.bout.boutFrames;
    if (recorded > 254) {
        arena.replay.stateCounter = kSkirrowWholeRingReplay;
    } else {
        arena.replay.stateCounter = recorded - 2;
        arena.bout.frameNumber = static_cast<u8>(arena.bout.frameNumber - recorded);
    }
    takeSnapshot(arena);
}

/// The winner's camera values are kept in its gear file's body record.
SkirrowWinnerCamera winnerCameraOf(const SkirrowGear& gear)
{
    if (gear.file == nullptr)
        return {};
    const std::array<u16, 4>& kept = gear.file->body.kept36;
    // The record's order differs from the struct's: kept[1] is the clearance and kept[2] the
    // target lift. Designated initialisers must follow the order of declaration, which is why the
    // indices run 0, 2, 1, 3. The casts bring back the sign, so 0xFF00 is read as -256.
    return {.angleOffset = static_cast<s16>(kept[0]),
            .targetLift = static_cast<s16>(kept[2]),
            .clearance = static_cast<s16>(kept[1]),
            .orbitRadius = static_cast<s16>(kept[3])};
}

void startRoundResult(SkirrowArena& arena)
{
    // The state is written here as well as in setSkirrowArenaState because runReplayFrame calls
    // this function directly.
    arena.state = SkirrowArenaState::RoundResult;
    arena.replay.stateCounter = kRoundResultFrames;
    arena.match.motionSpeedScale = kMotionSpeedNormal;
    for (size_t side = 0; side < 2; ++side) {
        SkirrowGear& gear = arena.gears[side];
        // Position and previous position get the same value, so the jump back to the snapshot does
        // not count as movement over a frame.
        gear.position = gear.previousPosition = arena.replay.snapshotPositions[side];
        gear.centrePoint = gear.previousCentrePoint = arena.replay.snapshotCentres[side];
    }
    const SkirrowGear& winner = winnerOf(arena);
    arena.winnerCamera = winnerCameraOf(winner);
    SkirrowCamera& camera = arena.camera;
    camera.projection = kSkirrowRoundResultProjection;
    camera.target = winner.position;
    // The camera starts 1024 higher than the winner's clearance asks and, below, four times as far
    // out as its orbit radius, at a random angle. followCamera then draws it in over the following
    // frames.
    camera.position.y = camera.target.y - arena.winnerCamera.clearance - 1024;
    const s32 angle = arena.draw();
    const s32 reach = arena.winnerCamera.orbitRadius * 4;
    // The sine is scaled by 4096, which the shift takes out again: an orbit radius of 300 gives a
    // reach of 1200, and a full sine of 4096 moves x by 1200.
    camera.position.x = camera.target.x + (rsin(angle) * reach >> 12);
    camera.position.z = camera.target.z + (rcos(angle) * reach >> 12);
}

void startMatchWinner(SkirrowArena& arena)
{
    SkirrowWinnerView& view = arena.winnerView;
    // Equal wins show side 0.
    view.side = arena.gears[1].roundWins > arena.gears[0].roundWins ? 1 : 0;
    arena.camera.viewDistance = 640;
    arena.camera.projection = 1024;
    SkirrowGear& shown = arena.gears[view.side];
    shown.reset(arena);
    // The hook may be empty, so it is tested before the call.
    if (arena.resetComputerPlayer)
        arena.resetComputerPlayer(arena, shown);
    // runMatchWinnerFrame shows the text while this counter is odd, so starting at 1 opens the
    // page with its text on.
    view.pageCounter = 1;
    // Without a gear file the offsets, scale and angle keep whatever values the view already held.
    if (shown.file == nullptr)
        return;
    const std::array<u16, 6>& kept = shown.file->body.kept20;
    for (size_t i = 0; i < view.offsets.size(); ++i)
        view.offsets[i] = static_cast<s16>(kept[i]);
    view.scale = static_cast<s16>(kept[4]);
    view.angle = static_cast<s16>(kept[5]);
}

const std::string& words(const SkirrowArena& arena, SkirrowWord word)
{
    return arena.data.program.words.text(word);
}

const std::string& gearName(const SkirrowArena& arena, const SkirrowGear& gear)
{
    // A gear number past the end of the roster gives the last name instead of reading outside it.
    return arena.data.program.roster[std::min<size_t>(gear.gearNumber, kSkirrowGearCount - 1)];
}

u32 parity(const SkirrowArena& arena)
{
    // Alternates between 0 and 1 from frame to frame; the text calls take it as their second
    // argument.
    return arena.frameCounter & 1;
}

void writeRoundResult(SkirrowArena& arena)
{
    // Besides writing the text this moves the camera: both knock-out cases call followCamera for
    // the winner. A draw returns before that, so the camera keeps the place startRoundResult gave
    // it.
    SkirrowText& text = arena.text;
    text.x = 160;
    text.y = 160;
    const u32 p = parity(arena);
    const SkirrowMatchKind kind = arena.match.kind;
    switch (arena.bout.roundOverKind) {
    case SkirrowRoundEnd::Draw: text.writeCentred(words(arena, SkirrowWord::DrawGame), p); return;
    case SkirrowRoundEnd::Side0Down:
        followCamera(arena, arena.gears[1]);
        if (kind == SkirrowMatchKind::PlayerVersusComputer) {
            text.writeCentred(words(arena, SkirrowWord::Defeated), p);
            const std::string name[] = {gearName(arena, arena.gears[1])};
            text.writeCentred(formatSkirrowWords(words(arena, SkirrowWord::DefeatedBy), name), p);
        } else if (kind == SkirrowMatchKind::ComputerVersusComputer) {
            text.writeCentred(words(arena, SkirrowWord::SecondComputerVictory), p);
        } else if (kind == SkirrowMatchKind::PlayerVersusPlayer) {
            text.writeCentred(words(arena, SkirrowWord::SecondPlayerVictory), p);
        }
        return;
    case SkirrowRoundEnd::Side1Down:
        followCamera(arena, arena.gears[0]);
        if (kind == SkirrowMatchKind::PlayerVersusComputer)
            text.writeCentred(words(arena, SkirrowWord::Victorious), p);
        else if (kind == SkirrowMatchKind::ComputerVersusComputer)
            text.writeCentred(words(arena, SkirrowWord::FirstComputerVictory), p);
        else if (kind == SkirrowMatchKind::PlayerVersusPlayer)
            text.writeCentred(words(arena, SkirrowWord::FirstPlayerVictory), p);
        return;
    }
}

/// The first frame of the round result: the winner loops its victory motion when its body record's flag says so.
void beginRoundResult(SkirrowArena& arena)
{
    // Runs once, on the frame that finds the counter at 149. Drops, debris, effects and voices
    // left over from the bout or its replay end here, before the winner's motion is played.
    arena.clearDrops();
    arena.clearDebris();
    arena.clearEffects();
    resetVoices(arena.voices);
    arena.menus.description = arena.menus.lastDescription = 0;
    const SkirrowGear& winner = winnerOf(arena);
    const bool loops = winner.file != nullptr && winner.file->body.flag44;
    // motionPairs belongs to the arena and not to a gear, so the entry is written in both cases;
    // otherwise a looping winner's chain would still be there for the next winner. Chained to
    // itself, the victory motion repeats.
    arena.motionPairs[kVictoryMotion] = loops ? SkirrowMotionPair{SkirrowMotionEnd::Chain, kVictoryMotion}
                                              : SkirrowMotionPair{SkirrowMotionEnd::HoldUntilReleased, kSkirrowNone};
    // When the replay was cut short by Confirm, the rest of that frame posed the gears from the
    // ring again and overwrote the snapshot's height. This puts y back to 256 and leaves x and z
    // as replayed.
    for (SkirrowGear& gear : arena.gears)
        gear.position.y = gear.previousPosition.y = kSnapshotHeight;
}

void settleTheRound(SkirrowArena& arena)
{
    // The round is over but the gears still go through a frame's usual steps, so stick and queued
    // commands are emptied first to keep input from driving them. Each step is finished for both
    // gears before the next begins; movement, ground and separation come before the motions are
    // chosen and advanced.
    for (SkirrowGear& gear : arena.gears) {
        gear.stickMagnitude = 0;
        gear.flushCommands();
    }
    for (SkirrowGear& gear : arena.gears)
        gear.beginFrame(arena);
    arena.effects.debrisSpawnCount = 0;
    arena.gears[0].integrate(arena);
    arena.gears[1].integrate(arena);
    arena.gears[1].followGround(arena);
    arena.gears[0].followGround(arena);
    arena.separateGears();
    for (SkirrowGear& gear : arena.gears)
        gear.model.rotation[1] = static_cast<s16>(gear.heading);
    const s32 counter = arena.replay.stateCounter;
    // Gear 0 counts as standing unless it is marked knocked out, so exactly one gear gets each
    // role, after a draw too. This test reads the status and not roundOverKind, unlike winnerOf.
    SkirrowGear& standing = arena.gears[0].status.has(SkirrowGearStatus::KnockedOut) ? arena.gears[1] : arena.gears[0];
    SkirrowGear& down = &standing == &arena.gears[0] ? arena.gears[1] : arena.gears[0];
    // The counter has already been lowered for this frame, so after a replay the first value seen
    // here is 148. The winner stands for the 29 frames from 148 to 120 and goes into its victory
    // motion at 119.
    standing.motion = counter < 120 ? kVictoryMotion : kStandingMotion;
    standing.status.set(SkirrowGearStatus::MotionReleased);
    down.motion = kDefeatMotion;
    down.status.set(SkirrowGearStatus::MotionReleased);
    down.status.set(SkirrowGearStatus::StartAtHoldOne);
    for (SkirrowGear& gear : arena.gears) {
        gear.motionStep = 16;
        gear.motionBonus = 0;
    }
    arena.match.motionSpeedScale = kMotionSpeedNormal;
    for (SkirrowGear& gear : arena.gears)
        gear.advanceMotion(arena);
    for (SkirrowGear& gear : arena.gears)
        gear.updateEffectPoints(arena);
    for (SkirrowGear& gear : arena.gears)
        gear.runMotionEvents(arena, gear.motionFrame, gear.framesAdvanced);
    arena.stepEffectPool();
}

void writeWinnerPage(SkirrowArena& arena)
{
    SkirrowText& text = arena.text;
    const SkirrowGear& shown = arena.gears[arena.winnerView.side];
    const SkirrowGear& other = arena.gears[1 - arena.winnerView.side];
    const bool twoSided = arena.match.kind == SkirrowMatchKind::PlayerVersusPlayer ||
                          arena.match.kind == SkirrowMatchKind::ComputerVersusComputer;
    // The order matters: rounds won, rounds played and the opponent's name fill the places of the
    // WinnerMatches phrase.
    const std::string matches[] = {std::to_string(shown.roundWins), std::to_string(arena.bout.roundNumber),
                                   gearName(arena, other)};
    // The level words are found by adding this to FirstLevel, so the cap at 2 keeps the lookup
    // within three consecutive words; level 5 shows the same word as level 2.
    const s32 level = std::min<s32>(arena.match.computerLevel, 2);
    struct Line {
        SkirrowWord label;
        std::string value;
    };
    std::vector<Line> lines{{SkirrowWord::Winner, gearName(arena, shown)}};
    if (!twoSided)
        lines.push_back(
            {SkirrowWord::Level, arena.data.program.words.text(static_cast<s32>(SkirrowWord::FirstLevel) + level)});
    lines.push_back({SkirrowWord::Matches, formatSkirrowWords(words(arena, SkirrowWord::WinnerMatches), matches)});
    lines.push_back({SkirrowWord::Time, skirrowMatchTime(arena, arena.bout.elapsedFrames)});
    text.scale = 448;
    // Without the level there are three lines instead of four. Starting 20 lower keeps the last
    // line at the same height: 154 + 2 * 20 and 134 + 3 * 20 are both 194.
    const s16 top = twoSided ? 154 : 134;
    const u32 p = parity(arena);
    for (size_t i = 0; i < lines.size(); ++i) {
        const s16 y = static_cast<s16>(top + 20 * i);
        text.x = 24;
        text.y = y;
        text.writeLeft(words(arena, lines[i].label), p);
        text.x = 168;
        // Set again so that the value stands on its label's row, whatever writing the label did to
        // y.
        text.y = y;
        text.writeLeft(lines[i].value, p);
    }
}

void spin(SkirrowWinnerView& view, const SkirrowPadPort& port, u8 gearNumber)
{
    // Gear 7 ignores the pad here. For the others the speed changes by 1 for each frame a button
    // is held and stays after release, so the model goes on turning until the other direction
    // brings it back to 0.
    if (gearNumber != kSpinlessGear) {
        if (holds(port.held, SkirrowButton::Right))
            --view.spinSpeed;
        if (holds(port.held, SkirrowButton::Left))
            ++view.spinSpeed;
    }
    // Keeps the speed within -128 to 128, both ends included.
    view.spinSpeed = view.spinSpeed < -127 ? -128 : std::min(view.spinSpeed, 128);
}

} // namespace

const SkirrowPadPort& drivingPort(const SkirrowArena& arena, const SkirrowPadSummary& pads)
{
    // Only an owner of 1 selects the second port; any other value falls back to the first.
    return pads.ports[arena.bout.pauseOwner == 1 ? 1 : 0];
}

std::string skirrowMatchTime(const SkirrowArena& arena, s32 frames)
{
    // 1800 frames make a minute and 30 a second. The remaining frames are scaled by 99 / 30 to
    // stay within two digits: 29 of them give 95. For 4000 frames the parts are 2 minutes, 13
    // seconds (400 / 30) and 33 (10 * 99 / 30).
    const std::string parts[] = {twoDigits(frames / 1800), twoDigits(frames % 1800 / 30),
                                 twoDigits(frames % 30 * 99 / 30)};
    return formatSkirrowWords(words(arena, SkirrowWord::WinnerTime), parts);
}

void setSkirrowArenaState(SkirrowArena& arena, SkirrowArenaState state)
{
    // The state is stored before the entry work runs. States without entry work, such as
    // RoundDecision, need no more than this assignment, so setting one twice in a frame changes
    // nothing.
    arena.state = state;
    switch (state) {
    case SkirrowArenaState::Replay: startReplay(arena); break;
    case SkirrowArenaState::RoundResult: startRoundResult(arena); break;
    case SkirrowArenaState::MatchWinner: startMatchWinner(arena); break;
    default: break;
    }
}

void replayPose(SkirrowArena& arena, SkirrowGear& gear)
{
    // Position and heading come from replaySlot, but motion, frames advanced and hold counter come
    // from previousReplaySlot, which runReplayFrame sets one slot ahead. The heading is the low 12
    // bits of its word: 0x1F00 loses its top digit in the shift, becomes 0xF000 and ends as -256.
    const SkirrowReplayEntry& entry = gear.replay[gear.replaySlot];
    gear.position = {entry.x, entry.y, entry.z};
    // The heading's 12 bits are read back with their sign.
    gear.heading = static_cast<s16>(static_cast<u16>(entry.headingWord << 4)) >> 4;
    const SkirrowReplayEntry& previous = gear.replay[gear.previousReplaySlot];
    gear.motion = previous.motion;
    // A gear without a file still gets its position, heading and motion number; only the animation
    // needs the file.
    if (gear.file == nullptr)
        return;
    // The animation is restarted only where the recording marked a new motion. In between it
    // carries on from its own state, so the entries have to be replayed in order and without gaps.
    if ((previous.headingWord & kSkirrowReplayMotionStarted) != 0) {
        gear.resetJointVisibility();
        startAnimation(gear.animation, *gear.file, gear.motion);
    }
    // Events are run from the frame the animation stands on before it is advanced below.
    gear.runMotionEvents(arena, gear.animation.frame, previous.framesAdvanced);
    // A hold counter of 0 leaves the joints in the pose they already have.
    if (previous.holdCounter != 0)
        advanceAnimation(gear.animation, *gear.file, gear.model.joints, previous.framesAdvanced, previous.holdCounter);
}

void runReplayFrame(SkirrowArena& arena, const SkirrowPadSummary& pads)
{
    SkirrowReplay& replay = arena.replay;
    const u8 slot = arena.bout.frameNumber;
    // The cast makes the index wrap from 255 to 0, which is what lets the replay run on across the
    // end of the ring.
    arena.bout.frameNumber = static_cast<u8>(slot + 1);
    for (SkirrowGear& gear : arena.gears) {
        gear.replaySlot = slot;
        gear.previousReplaySlot = arena.bout.frameNumber;
    }
    // Holds only on the first frame of a full-ring replay, before the counter is lowered. The
    // motion under way then may have begun in an entry since overwritten, so this entry is marked
    // as a start; without the mark replayPose would carry on from the animation the round ended
    // with. It is written at frameNumber because that is the slot replayPose reads its motion
    // from.
    if (replay.stateCounter == kSkirrowWholeRingReplay)
        for (SkirrowGear& gear : arena.gears) {
            SkirrowReplayEntry& entry = gear.replay[arena.bout.frameNumber];
            entry.headingWord |= kSkirrowReplayMotionStarted;
            entry.framesAdvanced = 1;
            entry.holdCounter = 1;
        }
    // Shows the word for eight frames and hides it for eight.
    if (arena.frameCounter & 8) {
        arena.text.x = 16;
        arena.text.y = 16;
        arena.text.writeLeft(words(arena, SkirrowWord::Replay), parity(arena));
    }
    for (SkirrowGear& gear : arena.gears)
        stepSkirrowProjectiles(arena, gear);
    for (SkirrowGear& gear : arena.gears)
        gear.beginFrame(arena);
    for (SkirrowGear& gear : arena.gears) {
        gear.previousCentrePoint = gear.centrePoint;
        gear.previousPosition = gear.position;
    }
    arena.effects.debrisSpawnCount = 0;
    // A divisor of 1 makes the next camera step that divides by it go the whole way instead of a
    // small part.
    if (arena.camera.lagDivisor >= 2)
        arena.camera.lagDivisor = 1;
    const SkirrowPadPort& port = drivingPort(arena, pads);
    // Confirmed, the round result starts at once and the rest of the replay's frame still runs: the gears are posed
    // from the ring once more, and the counter still drops, so that the result's first frame sees 149.
    if (holds(port.pressed, SkirrowButton::Confirm))
        startRoundResult(arena);
    if (holds(port.held, SkirrowButton::Left))
        arena.camera.orbitAngle += 32;
    if (holds(port.held, SkirrowButton::Right))
        arena.camera.orbitAngle -= 32;
    for (SkirrowGear& gear : arena.gears) {
        replayPose(arena, gear);
        gear.model.rotation[1] = static_cast<s16>(gear.heading);
        const SkirrowReplayEntry& entry = gear.replay[gear.replaySlot];
        // The recorded flags are cleared first because the ground kind is a two-bit number:
        // setting kind 2 over a remaining kind 1 would leave both bits on and read as 3.
        for (const SkirrowGearStatus restored : {SkirrowGearStatus::GuardActive, SkirrowGearStatus::Boost,
                                                 SkirrowGearStatus::ReversedStick, SkirrowGearStatus::GroundKind})
            gear.status.clear(restored);
        // Bits 24 and 25 of the cell under the gear. The cell is looked up after replayPose, so it
        // belongs to the replayed position.
        const u32 kind = arena.cellAt(gear.position) >> 24 & 3;
        gear.status.set(Flags<SkirrowGearStatus>::fromBits(kind << kSkirrowGroundKindShift));
        gear.status.set(SkirrowGearStatus::GuardActive, entry.guard != 0);
        gear.status.set(SkirrowGearStatus::Boost, (entry.headingWord & kSkirrowReplayBoost) != 0);
        gear.status.set(SkirrowGearStatus::ReversedStick, (entry.headingWord & kSkirrowReplayReversedStick) != 0);
    }
    for (SkirrowGear& gear : arena.gears)
        gear.updateEffectPoints(arena);
    for (SkirrowGear& gear : arena.gears)
        testSkirrowHits(arena, gear);
    arena.stepEffectPool();
    if (arena.match.rubberBand)
        arena.spawnBand(arena.gears[0].headPoint, arena.gears[1].headPoint, kRubberBandEffect);
    if (replay.stateCounter == kSkirrowWholeRingReplay) {
        arena.camera.orbitAngle = arena.draw();
        // Gives a speed of 4 to 15 when the draw is not negative; the next draw decides the
        // direction.
        arena.camera.orbitSpeed = arena.draw() % 12 + 4;
        if (static_cast<u32>(arena.draw()) & 1)
            arena.camera.orbitSpeed = -arena.camera.orbitSpeed;
        replayCamera(arena, false);
    }
    // Has to come before the decrement. startRoundResult sets the counter to 150 and the line
    // below makes it 149, the value runRoundResultFrame waits for to call beginRoundResult.
    if (replay.stateCounter == 0)
        startRoundResult(arena);
    --replay.stateCounter;
}

void runRoundResultFrame(SkirrowArena& arena, const SkirrowPadSummary& pads)
{
    SkirrowReplay& replay = arena.replay;
    if (replay.stateCounter == kRoundResultFrames - 1)
        beginRoundResult(arena);
    for (SkirrowGear& gear : arena.gears) {
        gear.status.clear(SkirrowGearStatus::ComputerControlled);
        gear.beginFrame(arena);
    }
    arena.effects.debrisSpawnCount = 0;
    // Changing the state does not end the frame: the text, camera and gears below are still worked
    // out once more.
    if (holds(drivingPort(arena, pads).pressed, SkirrowButton::Confirm))
        setSkirrowArenaState(arena, SkirrowArenaState::RoundDecision);
    if (replay.stateCounter == 0)
        setSkirrowArenaState(arena, SkirrowArenaState::RoundDecision);
    --replay.stateCounter;
    writeRoundResult(arena);
    // Comes after writeRoundResult, whose followCamera has just moved the camera. With ground at
    // 256 and a clearance of 100, y may not go above 156, so the camera stays at least that far
    // over the ground.
    arena.camera.position.y =
        std::min(arena.camera.position.y,
                 arena.groundHeightAt(arena.camera.position, false).height - arena.winnerCamera.clearance);
    settleTheRound(arena);
}

void runMatchWinnerFrame(SkirrowArena& arena, const SkirrowPadSummary& pads)
{
    SkirrowWinnerView& view = arena.winnerView;
    SkirrowGear& shown = arena.gears[view.side];
    const SkirrowPadPort& port = drivingPort(arena, pads);
    spin(view, port, shown.gearNumber);
    // This only raises a flag and skips the rest of the frame. The state changes in
    // leaveMatchWinner, which also lowers the flag.
    if (holds(port.pressed, SkirrowButton::Confirm)) {
        arena.camera.winnerPageLeaves = true;
        return;
    }
    // Only the lowest bit of the counter matters, so each press of Select turns the text on or
    // off.
    if (holds(port.pressed, SkirrowButton::Select))
        ++view.pageCounter;
    if (view.pageCounter & 1)
        writeWinnerPage(arena);
    view.angle = static_cast<s16>(view.angle + view.spinSpeed);
    shown.replaySlot = 0;
    shown.motion = kStandingMotion;
    shown.motionStep = 16;
    shown.motionBonus = 0;
    arena.match.motionSpeedScale = kMotionSpeedNormal;
    shown.advanceMotion(arena);
    shown.runMotionEvents(arena, shown.motionFrame, shown.framesAdvanced);
    // The turn is kept in view.angle, so the model's own rotation stays at 0. Rotation and scale
    // must be set before poseSkeleton, which comes last.
    shown.model.rotation[1] = 0;
    shown.model.scale.fill(static_cast<s16>(view.scale));
    poseSkeleton(shown.model);
}

void leaveMatchWinner(SkirrowArena& arena)
{
    // Takes back what the page changed: the view distance of 640, the projection of 1024 and the
    // text scale of 448 would otherwise carry over into the states that follow.
    arena.camera.winnerPageLeaves = false;
    arena.camera.viewDistance = 320;
    arena.camera.projection = kSkirrowBoutProjection;
    arena.menus.description = arena.menus.lastDescription = 0;
    arena.state = SkirrowArenaState::MatchOver;
    arena.text.scale = kSkirrowTextScaleOne;
}

} // namespace corvath
