/*
 * Drives the script machine for the tutorial, with its lesson list, message window and gliding
 * pointer, and for the scripted sequence, with its fades and explosions on gear 0. Both set a
 * script position and still the gears to start, then run `runLessonScript` each frame and
 * afterwards compare `script.message` with `tutorial.shownMessage` to see whether a new text is
 * due. In the tutorial the end of a script brings up the list, and a choice there starts a lesson.
 * In the sequence the script and the phase step share `script.sequencePhase`, and both may change
 * it.
 */
#include "arena/menus/SkirrowTutorial.h"

#include "arena/data/SkirrowData.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowCameras.h"
#include "arena/menus/SkirrowScriptMachine.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/state/SkirrowArena.h"
#include "text/tables/MessageTable.h"

#include <algorithm>
#include <array>

namespace corvath {
namespace {

constexpr u32 kLessonListMessage = 66;
constexpr s16 kLessonHighlight = 4288;
constexpr s16 kLessonWindowY = 154;
constexpr s16 kBetweenLessonsWindowY = 180;
constexpr s32 kIdleScript = 0;
constexpr s32 kOpeningScript = 9;
constexpr u8 kBlastMotion = 10;
constexpr s32 kSettlePasses = 20;
constexpr s32 kProbeReach = 192;
constexpr s32 kRiseThatTurns = 64;
constexpr u8 kCursorEffect = 30;
constexpr u8 kChooseEffect = 33;
constexpr u8 kListEffect = 55;
constexpr std::array<u8, 3> kSequenceEffects{42, 43, 44};
constexpr s32 kExplosionEffect = 9;
constexpr s32 kBurstEffect = 11;
constexpr s32 kScatteredBurstEffect = 8;

void playSound(SkirrowArena& arena, u8 effect)
{
    playEffect(arena.voices, effect, static_cast<u8>(arena.frameCounter));
}

void stillGears(SkirrowArena& arena)
{
    for (SkirrowGear& gear : arena.gears) {
        gear.stickMagnitude = 0;
        gear.status.clear(SkirrowGearStatus::Boost);
    }
}

void lessonWindowLines(SkirrowArena& arena, s32 lines, s16 y)
{
    arena.lessonWindow.setVisibleLines(lines);
    arena.tutorial.lessonWindowY = y;
}

void queueArenaMessage(SkirrowArena& arena, MessageWindow& window, u32 number)
{
    if (arena.messages != nullptr)
        window.queueMessage(arena.messages->message(static_cast<s32>(number)));
}

/// Toward the target by a quarter, rounded away from zero.
s32 approachPointer(s32 position, s32 target)
{
    const s32 difference = target - position;
    // The added 3 makes the last steps count: a difference of 10 moves 3, a difference of 1 moves
    // 1, and 0 stays, so the pointer lands exactly on its target.
    return position + (difference > 0 ? (difference + 3) / 4 : (difference - 3) / 4);
}

void chooseLesson(SkirrowArena& arena, const SkirrowPadPort& port)
{
    SkirrowTutorial& tutorial = arena.tutorial;
    if (holds(port.repeat, SkirrowButton::Up)) {
        playSound(arena, kCursorEffect);
        // Adding one less than the number of lessons steps back without going below zero, so the
        // first line wraps to the last.
        tutorial.lessonCursor = static_cast<u8>((tutorial.lessonCursor + kSkirrowLessons - 1) % kSkirrowLessons);
    }
    if (holds(port.repeat, SkirrowButton::Down)) {
        playSound(arena, kCursorEffect);
        tutorial.lessonCursor = static_cast<u8>((tutorial.lessonCursor + 1) % kSkirrowLessons);
    }
    arena.listWindow.highlightLine = tutorial.lessonCursor;
    arena.listWindow.highlightPhase = static_cast<u8>(arena.frameCounter * 7 % 64);
    arena.listWindow.highlightValue = kLessonHighlight;
    // The cursor follows the repeat word, but a choice needs a fresh press, so holding the button
    // does not choose again.
    if (!holds(port.pressed, SkirrowButton::Confirm))
        return;
    playSound(arena, kChooseEffect);
    tutorial.lessonMenuShown = false;
    lessonWindowLines(arena, 4, kLessonWindowY);
    // Entry 0 is the idle script, so the list's first line, cursor 0, starts entry 1.
    resetLesson(arena, 1 + tutorial.lessonCursor);
    arena.lessonWindow.close();
}

void showNewMessage(SkirrowArena& arena, u8 speed)
{
    SkirrowTutorial& tutorial = arena.tutorial;
    if (arena.script.message == tutorial.shownMessage)
        return;
    arena.lessonWindow.speed = speed;
    // The old text is closed before the new one is queued, so that the new message does not wait
    // behind it.
    arena.lessonWindow.close();
    queueArenaMessage(arena, arena.lessonWindow, arena.script.message);
    tutorial.shownMessage = arena.script.message;
}

/// A point of gear 0's posed model, picked by one draw.
LongVector pointOnGear0(SkirrowArena& arena)
{
    const SkirrowGear& gear = arena.gears[0];
    const size_t joints = gear.model.joints.size();
    // Drawn before the joints are looked at, so the random sequence advances by one with or
    // without a posed model.
    const s32 pick = arena.draw();
    if (joints == 0)
        return gear.position;
    const LongVector& at = gear.model.joints[static_cast<size_t>(pick) % joints].transform.t;
    return {gear.position.x + at.x, gear.position.y + at.y, gear.position.z + at.z};
}

void stepEmitters(SkirrowArena& arena)
{
    for (SkirrowEmitter& emitter : arena.tutorial.emitters) {
        // `t` is the timer before this frame's decrement. At 0 the emitter moves to a new point
        // and gets 8 to 23 frames there.
        const s32 t = emitter.timer--;
        if (t == 0) {
            emitter.point = pointOnGear0(arena);
            emitter.timer = 8 + (arena.draw() & 0xF);
        }
        // Keeps explosions to every second frame across a move: a new timer of 11 fires at once
        // and again at 10, while one of 12 stays quiet now and fires in the next frame.
        if (t == 0 ? (emitter.timer & 1) != 0 : (t & 1) == 0)
            arena.spawnEffect(emitter.point, kExplosionEffect);
    }
}

bool fadeUp(SkirrowArena& arena)
{
    SkirrowTutorial& tutorial = arena.tutorial;
    tutorial.fadeLevel = static_cast<s16>(tutorial.fadeLevel + 3);
    // Starting from -8, where the fade down comes to rest, 87 steps reach 253 and the 88th gives
    // 256, which sets the result, asks to leave and ends the frame.
    if (tutorial.fadeLevel > 255) {
        tutorial.fadeLevel = 255;
        arena.bout.result = kSkirrowSequenceResult;
        arena.requests.leave = true;
        return true;
    }
    tutorial.fadeOn = true;
    tutorial.rising = true;
    tutorial.fadeValue = tutorial.fadeLevel;
    blastGear(arena);
    return false;
}

/// The phase's step; true when the frame ends with it.
bool stepPhase(SkirrowArena& arena)
{
    SkirrowTutorial& tutorial = arena.tutorial;
    // A reference, so a phase set here is written back to the script state. Only Defeat and Start
    // move on by themselves; the other changes come from the script's own phase instruction.
    u32& phase = arena.script.sequencePhase;
    switch (static_cast<SkirrowSequencePhase>(phase)) {
    case SkirrowSequencePhase::Defeat:
        arena.gears[0].hitPoints = 1;
        phase = static_cast<u32>(SkirrowSequencePhase::FadeDown);
        tutorial.fadeOn = true;
        tutorial.rising = false;
        tutorial.fadeValue = 255;
        // This frame shows 255 itself, so the next one begins a step of 8 lower.
        tutorial.fadeLevel = 247;
        blastGear(arena);
        return false;
    case SkirrowSequencePhase::FadeDown:
        tutorial.fadeOn = true;
        tutorial.rising = false;
        tutorial.fadeValue = tutorial.fadeLevel;
        // The level falls through 7 and -1 and then stays at -8 until the phase changes.
        tutorial.fadeLevel = static_cast<s16>(tutorial.fadeLevel < 1 ? -8 : tutorial.fadeLevel - 8);
        blastGear(arena);
        return false;
    case SkirrowSequencePhase::FadeUp: return fadeUp(arena);
    case SkirrowSequencePhase::Start:
        for (const u8 effect : kSequenceEffects)
            playSound(arena, effect);
        phase = static_cast<u32>(SkirrowSequencePhase::Explosions);
        stepEmitters(arena);
        return false;
    case SkirrowSequencePhase::Explosions: stepEmitters(arena); return false;
    default: return false;
    }
}

} // namespace

void resetLesson(SkirrowArena& arena, s32 entry)
{
    SkirrowScriptState& script = arena.script;
    // `entry` must lie within the table, as nothing checks it here; the callers pass 0, 9 or 1
    // plus the cursor.
    script.position = arena.data.program.scriptEntries[static_cast<size_t>(entry)];
    script.wait = 0;
    stillGears(arena);
    script.pointerTargetX = script.pointerX = kSkirrowPointerRestX;
    script.pointerTargetY = script.pointerY = kSkirrowPointerRestY;
    script.heatFloor = 0;
    // Undoes what the last lesson's script did to the hit points.
    for (SkirrowGear& gear : arena.gears)
        gear.hitPoints = gear.maximumHitPoints;
}

void startTutorial(SkirrowArena& arena)
{
    arena.match.computerControlled = {false, false};
    setSkirrowArenaState(arena, SkirrowArenaState::Tutorial);
    arena.match.kind = SkirrowMatchKind::Tutorial;
    arena.match.rubberBand = false;
    arena.listWindow.reset(28, 8);
    queueArenaMessage(arena, arena.listWindow, kLessonListMessage);
    arena.listWindow.speed = 30;
    arena.script.wait = 0;
    stillGears(arena);
    arena.tutorial.lessonCursor = 0;
    arena.script.tutorialCamera = 0;
    arena.script.sequencePhase = 0;
    lessonWindowLines(arena, 4, kLessonWindowY);
    // When this opening script ends, `runTutorialFrame` finds the end and shows the lesson list.
    resetLesson(arena, kOpeningScript);
}

void runTutorialFrame(SkirrowArena& arena, const SkirrowPadSummary& pads, s32 vblanks)
{
    SkirrowTutorial& tutorial = arena.tutorial;
    SkirrowScriptState& script = arena.script;
    // The pointer alternates between four frames on and four off. Its drawn position is taken
    // before the script and the glide run, so the picture shows where the last frame left it.
    tutorial.pointerBlink = (arena.frameCounter & 4) != 0 && script.pointerShown;
    tutorial.drawnPointerX = script.pointerX;
    tutorial.drawnPointerY = script.pointerY;
    // Must be set before the script runs, since `confirmed()` reads it there.
    script.pressed = pads.ports[0].pressed;
    // Comes before the test for the end, so a lesson chosen in this frame already runs its first
    // instructions below.
    if (tutorial.lessonMenuShown)
        chooseLesson(arena, pads.ports[0]);
    const Bytes& area = arena.data.program.scriptArea;
    // A position past the area counts as an end, just as the machine reads it.
    if (script.position >= area.size() || area[script.position] == 0) {
        tutorial.lessonMenuShown = true;
        playSound(arena, kListEffect);
        lessonWindowLines(arena, 2, kBetweenLessonsWindowY);
        resetLesson(arena, kIdleScript);
    }
    runLessonScript(arena, vblanks);
    script.pointerX = approachPointer(script.pointerX, script.pointerTargetX);
    script.pointerY = approachPointer(script.pointerY, script.pointerTargetY);
    tutorial.lessonMenuDrawn = tutorial.lessonMenuShown;
    if (tutorial.lessonMenuShown && arena.textContext != nullptr)
        arena.listWindow.tick(*arena.textContext);
    showNewMessage(arena, 3);
}

void startScriptedSequence(SkirrowArena& arena)
{
    SkirrowTutorial& tutorial = arena.tutorial;
    // A repeated call must not rewind a sequence that is under way.
    if (tutorial.sequenceRunning)
        return;
    arena.script.position = arena.data.program.eleventhScript;
    arena.script.wait = 0;
    stillGears(arena);
    for (SkirrowGear& gear : arena.gears)
        gear.guardTimer = 0;
    tutorial.sequenceRunning = true;
    arena.bout.fightOn = false;
    arena.match.computerControlled = {false, false};
    arena.script.sequencePhase = 0;
    // Equal numbers mean nothing is due, so no text is queued until the script sets a message.
    arena.script.message = tutorial.shownMessage = 0;
    for (SkirrowEmitter& emitter : tutorial.emitters)
        emitter.timer = 1;
}

void runScriptedSequenceFrame(SkirrowArena& arena, s32 vblanks)
{
    SkirrowTutorial& tutorial = arena.tutorial;
    if (!tutorial.sequenceRunning)
        return;
    // The fade lasts one frame; a fading phase switches it on again in `stepPhase`.
    tutorial.fadeOn = false;
    // True only when the fade up has finished; the script and the camera then stay as they are.
    if (stepPhase(arena))
        return;
    runLessonScript(arena, vblanks);
    if (arena.script.message != tutorial.shownMessage) {
        arena.lessonWindow.speed = 1;
        arena.lessonWindow.dropQueueIfIdle();
        queueArenaMessage(arena, arena.lessonWindow, arena.script.message);
        lessonWindowLines(arena, 2, kBetweenLessonsWindowY);
        tutorial.shownMessage = arena.script.message;
    }
    tutorialCamera(arena);
    // Comes after the script, which may have driven gear 0 in this same frame.
    arena.gears[0].stickMagnitude = 0;
}

void blastGear(SkirrowArena& arena)
{
    SkirrowGear& gear = arena.gears[0];
    // Repeated on every fading frame, which holds gear 0 in this motion at full heat.
    gear.motion = kBlastMotion;
    gear.motionStep = 16;
    gear.motionBonus = 0;
    gear.heat = kSkirrowHeatMost;
    gear.status.set(SkirrowGearStatus::MotionReleased);
    // The effects appear only on an odd draw. Both then share one point, which costs a second
    // draw.
    if ((static_cast<u32>(arena.draw()) & 1) == 0)
        return;
    const LongVector point = pointOnGear0(arena);
    arena.spawnEffect(point, kBurstEffect);
    arena.spawnEffect(point, kScatteredBurstEffect);
}

void settleGear(SkirrowArena& arena, SkirrowGear& gear)
{
    // Each pass sets the gear on the ground and moves it one probe length away from a rise. The
    // limit ends the search where every move meets another rise.
    for (s32 pass = 0; pass < kSettlePasses; ++pass) {
        gear.position.y = arena.groundHeightAt(gear.position, true).height;
        s32 highest = gear.position.y;
        const SkirrowDirectionPair* turned = nullptr;
        for (const SkirrowDirectionPair& pair : arena.data.program.directionPairs) {
            const LongVector probe{gear.position.x + kProbeReach * pair.x, gear.position.y,
                                   gear.position.z + kProbeReach * pair.z};
            const s32 height = arena.groundHeightAt(probe, true).height;
            // y grows downward: a probe more than 64 higher turns the gear away from it.
            if (height < highest - kRiseThatTurns) {
                // Later probes are measured against this height: from -100 a probe at -170 is
                // taken, and one at -230 after it is not, as it would have to be above -234.
                highest = height;
                turned = &pair;
            }
        }
        if (turned == nullptr)
            break;
        gear.position.x -= kProbeReach * turned->x;
        gear.position.z -= kProbeReach * turned->z;
    }
    // The last pass may have moved the gear sideways after its height was read, so the ground is
    // looked up again.
    gear.groundHeight = arena.groundHeightAt(gear.position, true).height;
    // The kind is the lowest two bits of the cell's top byte: a cell of 0x02000000 gives 2.
    const u32 kind = arena.cellAt(gear.position) >> 24 & 3;
    // The old kind is cleared first, or its bits would mix with those of the new one.
    gear.status.clear(SkirrowGearStatus::GroundKind);
    gear.status.set(Flags<SkirrowGearStatus>::fromBits(kind << kSkirrowGroundKindShift));
}

} // namespace corvath
