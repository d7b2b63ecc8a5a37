/*
 * Interprets a script from `script.position`: the opcode there picks a handler from a table, and
 * the handler acts on the arena and tells the loop to go on or to end the frame. The position
 * moves only through `stepOn`, so a handler that yields without it runs again next frame, which is
 * how waits, drives and text pauses last. Before the loop, each frame decides whether automatic
 * text advance counts as a confirmation and lets go of the selected gear's stick. Position, wait
 * counter, selected gear and heat floor sit in the arena's script state and carry over between
 * frames.
 */
#include "arena/menus/SkirrowScriptMachine.h"

#include "arena/data/SkirrowData.h"
#include "arena/data/SkirrowScriptCheck.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowTutorial.h"
#include "arena/sound/SkirrowSound.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/Trigonometry.h"
#include "text/TextContext.h"
#include "text/window/AutoAdvanceTimer.h"

#include <algorithm>
#include <array>

namespace corvath {
namespace {

// `Yield` ends the script's run for this frame; `Go` reads the instruction at the position at
// once, within the same frame.
enum class Step : u8 { Yield, Go };

constexpr u16 kConfirmButton = 0x0020;
constexpr s32 kDriveMagnitude = 240;
constexpr s32 kEdgeEscapeMagnitude = 255;
constexpr u32 kGear0AheadMessage = 67;
constexpr u32 kGear1AheadMessage = 68;

/// One instruction at the machine's position, with what it reads.
struct Run {
    SkirrowArena& arena;
    SkirrowScriptState& script;

    u8 byte(size_t ahead) const
    {
        const Bytes& area = arena.data.program.scriptArea;
        const size_t at = size_t{script.position} + ahead;
        // Past the area reads as the end, which yields.
        return at < area.size() ? area[at] : 0;
    }
    u8 operand() const { return byte(1); }
    u8 secondOperand() const { return byte(2); }
    // `gear()` indexes with the selection unchecked, so a handler that calls it must have
    // `needsGear` set in the table, which makes the loop ask this first.
    bool hasGear() const { return script.selectedGear == 0 || script.selectedGear == 1; }
    SkirrowGear& gear() const { return arena.gears[static_cast<size_t>(script.selectedGear)]; }
    // Either the player's button or the automatic advance, which `runLessonScript` grants for a
    // single run.
    bool confirmed() const { return (script.pressed & kConfirmButton) != 0 || script.confirmed; }

    // Operands are read relative to the position, so a handler has to read them before it calls
    // this.
    Step stepOn(u8 opcode)
    {
        script.position = static_cast<u16>(script.position + skirrowInstructionLength(opcode));
        return Step::Go;
    }
    // Directions are relative to the line between the gears: approach passes 0, retreat 2048,
    // circling 1024 to either side. The magnitude holds for one frame, since `keepHeatFloor`
    // zeroes it before the next run.
    Step drive(s32 magnitude, s32 direction)
    {
        gear().stickMagnitude = magnitude;
        gear().stickDirection = direction;
        gear().stickAngleOffset = 0;
        return Step::Yield;
    }
};

using Handler = Step (*)(Run&, u8 opcode);

Step yield(Run&, u8)
{
    return Step::Yield;
}

Step wait(Run& run, u8 opcode)
{
    SkirrowScriptState& script = run.script;
    // A counter of 0 means the wait has not begun. With operand 3 the first frame loads 3, the
    // next two leave 2 and 1, and the fourth reaches 0 and goes straight on to the next
    // instruction.
    if (script.wait == 0) {
        script.wait = run.operand();
        return Step::Yield;
    }
    if (--script.wait != 0)
        return Step::Yield;
    return run.stepOn(opcode);
}

Step selectGear(Run& run, u8 opcode)
{
    run.script.selectedGear = opcode == static_cast<u8>(SkirrowOpcode::SelectGear0) ? 0 : 1;
    return run.stepOn(opcode);
}

Step flushCommands(Run& run, u8 opcode)
{
    run.gear().flushCommands();
    return run.stepOn(opcode);
}

Step pushCommand(Run& run, u8 opcode)
{
    // Opcodes 5 to 10 queue the first attack, the second, a jump, the third and two back dashes.
    using enum SkirrowCommand;
    constexpr std::array<SkirrowCommand, 6> kCommands{FirstAttack, SecondAttack, Jump, ThirdAttack, BackDash, BackDash};
    // Opcode 8 gives index 3, the third attack. The instruction table sends only opcodes 5 to 10
    // here, which keeps the index inside the array.
    run.gear().pushCommand(kCommands[opcode - static_cast<u8>(SkirrowOpcode::FirstAttack)]);
    return run.stepOn(opcode);
}

Step approach(Run& run, u8 opcode)
{
    // The distance is tested before driving: at 256 the gear still drives, at 255 the script goes
    // on in the same frame with the stick released.
    if (run.arena.bout.groundDistance < 256)
        return run.stepOn(opcode);
    return run.drive(kDriveMagnitude, 0);
}

Step retreat(Run& run, u8 opcode)
{
    if (run.arena.bout.groundDistance > 1024)
        return run.stepOn(opcode);
    return run.drive(kDriveMagnitude, 2048);
}

/// Off the edge ground: inward by the side of the ring the gear stands on, against the bearing between the gears.
Step leaveEdge(Run& run, u8 opcode)
{
    SkirrowArena& arena = run.arena;
    SkirrowGear& gear = run.gear();
    const bool onEdge = arena.onEdgeGround(gear);
    // The fault is looked at before the answer is used; the position stays where it is.
    if (arena.fault != SkirrowFault::None)
        return Step::Yield;
    if (onEdge) {
        // The mask brings a negative angle into the range 0 to `kFullTurn` - 1, so that it
        // compares as a large one below.
        const s32 a = ratan2(gear.position.x - kSkirrowRingCentre, gear.position.z - kSkirrowRingCentre,
                             arena.data.program.arctangents) &
                      (kFullTurn - 1);
        // 3072 and 2048 are directions in the ring; taking off the bearing makes them relative to
        // the other gear, as `drive` expects. An angle of 300 with a bearing of 1000 gives 3072 -
        // 1000 = 2072.
        return run.drive(kEdgeEscapeMagnitude, (a <= 512 ? 3072 : 2048) - arena.bout.bearing);
    }
    // Clear of the edge, the gear still backs off until the distance passes 2048, and only then
    // does the script go on.
    if (arena.bout.groundDistance <= 2048)
        return run.drive(kDriveMagnitude, 2048);
    return run.stepOn(opcode);
}

/// n - 1 frames of driving round the other gear, the first frame only setting the counter.
Step circle(Run& run, u8 opcode)
{
    SkirrowScriptState& script = run.script;
    // Uses the same counter as `wait`. Operand 5 loads 5 in the first frame, drives while it falls
    // through 4, 3, 2 and 1, and goes on in the sixth.
    if (script.wait == 0) {
        script.wait = run.operand();
        return Step::Yield;
    }
    if (--script.wait == 0)
        return run.stepOn(opcode);
    const bool right = opcode == static_cast<u8>(SkirrowOpcode::CircleRight);
    // Set again on each driven frame. No handler here clears it; `stillGears` does when a lesson
    // is reset.
    if (opcode == static_cast<u8>(SkirrowOpcode::BoostLeft))
        run.gear().status.set(SkirrowGearStatus::Boost);
    return run.drive(kDriveMagnitude, right ? 1024 : -1024);
}

Step message(Run& run, u8 opcode)
{
    // Only the number is stored. The frame functions compare it with the shown message after the
    // run, so of two messages set in one frame just the later one is typed.
    run.script.message = run.operand();
    return run.stepOn(opcode);
}

Step confirmWindow(Run& run, u8 opcode)
{
    run.arena.lessonWindow.confirm();
    return run.stepOn(opcode);
}

Step pointAt(Run& run, u8 opcode)
{
    // Doubling lets one byte reach across 0 to 510: operand 160 means x 320. Only the target is
    // set; the tutorial's frame glides the pointer to it.
    run.script.pointerTargetX = 2 * run.operand();
    run.script.pointerTargetY = run.secondOperand();
    run.script.pointerShown = true;
    return run.stepOn(opcode);
}

/// Hit points x 256 / most; a gear without hit points has none to share.
s32 hitPointShare(const SkirrowGear& gear)
{
    // The share lets gears with different maxima be compared in whole numbers: 300 of 400 gives
    // 192, 300 of 600 gives 128.
    return gear.maximumHitPoints > 0 ? gear.hitPoints * 256 / gear.maximumHitPoints : 0;
}

Step special(Run& run, u8 opcode)
{
    SkirrowArena& arena = run.arena;
    switch (run.operand()) {
    case 0:
        if (arena.voices.sound != nullptr) {
            arena.voices.sound->stopSong();
            arena.voices.sound->stopAllEffects();
        }
        break;
    case 1:
        settleGear(arena, arena.gears[0]);
        // A tie counts as gear 1 being ahead, as the comparison is strict.
        run.script.message =
            hitPointShare(arena.gears[0]) > hitPointShare(arena.gears[1]) ? kGear0AheadMessage : kGear1AheadMessage;
        break;
    case 2: settleGear(arena, arena.gears[1]); break;
    // Negative y is up, so the camera rises with the distance but no higher than 1536: a distance
    // of 1000 gives -1000, one of 2000 gives -1536.
    case 3: arena.camera.position.y = std::max(-arena.bout.groundDistance, -1536); break;
    default: break;
    }
    return run.stepOn(opcode);
}

Step tutorialCameraMode(Run& run, u8 opcode)
{
    run.script.tutorialCamera = run.operand();
    return run.stepOn(opcode);
}

Step sequencePhase(Run& run, u8 opcode)
{
    run.script.sequencePhase = run.operand();
    return run.stepOn(opcode);
}

Step awaitText(Run& run, u8 opcode)
{
    const PauseCode pause = run.arena.lessonWindow.pauseCode();
    if (pause == PauseCode::None || !run.confirmed())
        return Step::Yield;
    // Only the end of the text moves the script on. At another pause the window is confirmed and
    // the position stays, so the loop runs this instruction once more.
    if (pause == PauseCode::TextEnd)
        run.stepOn(opcode);
    run.arena.lessonWindow.confirm();
    return Step::Go;
}

Step awaitPage(Run& run, u8 opcode)
{
    const PauseCode pause = run.arena.lessonWindow.pauseCode();
    // Other pauses, the end of the text among them, do not complete this instruction. It yields
    // even after stepping on, so the following instruction waits for the next frame.
    if ((pause == PauseCode::PageBreak || pause == PauseCode::More) && run.confirmed()) {
        run.arena.lessonWindow.confirm();
        run.stepOn(opcode);
    }
    return Step::Yield;
}

Step hidePointer(Run& run, u8 opcode)
{
    SkirrowScriptState& script = run.script;
    // Position and target are set together, so the pointer jumps to its rest instead of gliding
    // there.
    script.pointerTargetX = script.pointerX = kSkirrowPointerRestX;
    script.pointerTargetY = script.pointerY = kSkirrowPointerRestY;
    script.pointerShown = false;
    return run.stepOn(opcode);
}

Step setHitPoints(Run& run, u8 opcode)
{
    SkirrowGear& selected = run.gear();
    // The `Side` flag marks gear 1, so the other gear is gear 0 when it is set.
    SkirrowGear& other = selected.status.has(SkirrowGearStatus::Side) ? run.arena.gears[0] : run.arena.gears[1];
    SkirrowGear& target = run.operand() == 0 ? selected : other;
    target.hitPoints = opcode == static_cast<u8>(SkirrowOpcode::RestoreHitPoints) ? target.maximumHitPoints : 1;
    return run.stepOn(opcode);
}

Step matchOver(Run& run, u8 opcode)
{
    setSkirrowArenaState(run.arena, SkirrowArenaState::MatchOver);
    run.arena.listWindow.close();
    return run.stepOn(opcode);
}

Step setHeat(Run& run, u8 opcode)
{
    run.gear().heat = static_cast<s16>(run.operand() * 16);
    return run.stepOn(opcode);
}

Step heatFloor(Run& run, u8 opcode)
{
    // Zero switches the floor off, because `keepHeatFloor` acts only on other values.
    run.script.heatFloor = static_cast<s16>(run.operand() * 16);
    return run.stepOn(opcode);
}

/// Moves both gears and the camera by one step so that the gears' midpoint lands on the spot.
Step placeGears(Run& run, u8 opcode)
{
    constexpr std::array<std::array<s32, 2>, 4> kSpots{{{16384, 16384}, {24576, 24576}, {8192, 8192}, {16384, 9216}}};
    SkirrowArena& arena = run.arena;
    const u8 spot = run.operand();
    if (spot < kSpots.size()) {
        const LongVector& a = arena.gears[0].position;
        const LongVector& b = arena.gears[1].position;
        // `a` and `b` refer to the live positions, so both offsets must be known before the loop
        // moves a gear. With x at 10000 and 14000 the midpoint is 12000, and spot 0 shifts
        // everything by 4384.
        const s32 dx = kSpots[spot][0] - (a.x / 2 + b.x / 2);
        const s32 dz = kSpots[spot][1] - (a.z / 2 + b.z / 2);
        for (SkirrowGear& gear : arena.gears) {
            gear.position.x += dx;
            gear.position.z += dz;
        }
        arena.camera.position.x += dx;
        arena.camera.position.z += dz;
    }
    // This part runs for a spot outside the table too; such a spot only skips the sideways move.
    for (SkirrowGear& gear : arena.gears)
        gear.position.y = 0;
    arena.camera.position.y = -768;
    arena.clearDrops();
    return run.stepOn(opcode);
}

Step guard(Run& run, u8 opcode)
{
    Flags<SkirrowGearStatus>& status = run.gear().status;
    if (run.operand() != 0) {
        status.set(SkirrowGearStatus::GuardHeld);
    } else {
        status.clear(SkirrowGearStatus::GuardHeld);
        status.clear(SkirrowGearStatus::GuardBuildUp);
    }
    return run.stepOn(opcode);
}

struct Instruction {
    Handler handler = yield;
    bool needsGear = false;
};

// Indexed by opcode, so the order of the entries is their meaning.
constexpr std::array<Instruction, kSkirrowLastOpcode + 1> kInstructions{{
    {yield, false},         // 0 the end
    {wait, false},          // 1
    {selectGear, false},    // 2
    {selectGear, false},    // 3
    {flushCommands, true},  // 4
    {pushCommand, true},    // 5
    {pushCommand, true},    // 6
    {pushCommand, true},    // 7
    {pushCommand, true},    // 8
    {pushCommand, true},    // 9
    {pushCommand, true},    // 10
    {approach, true},       // 11
    {retreat, true},        // 12
    {leaveEdge, true},      // 13
    {circle, true},         // 14
    {circle, true},         // 15
    {yield, false},         // 16 no instruction
    {yield, false},         // 17 no instruction
    {message, false},       // 18
    {confirmWindow, false}, // 19
    {circle, true},         // 20
    {pointAt, false},       // 21
    {special, false},       // 22
    {tutorialCameraMode, false},
    {sequencePhase, false},
    {awaitText, false},
    {awaitPage, false},
    {hidePointer, false},
    {setHitPoints, true}, // 28
    {setHitPoints, true}, // 29
    {matchOver, false},
    {setHeat, true},   // 31
    {heatFloor, true}, // 32
    {placeGears, false},
    {guard, true}, // 34
}};

bool autoAdvanceWished(const SkirrowArena& arena, PauseCode pause, u8 opcode)
{
    if (pause == PauseCode::None || arena.tutorial.lessonMenuShown)
        return false;
    // Must accept the same pauses as `awaitText` and `awaitPage`, or the timer would confirm
    // something the handler ignores.
    return opcode == static_cast<u8>(SkirrowOpcode::AwaitText) ||
           (opcode == static_cast<u8>(SkirrowOpcode::AwaitPage) &&
            (pause == PauseCode::PageBreak || pause == PauseCode::More));
}

void keepHeatFloor(SkirrowArena& arena)
{
    SkirrowScriptState& script = arena.script;
    if (script.selectedGear != 0 && script.selectedGear != 1)
        return;
    SkirrowGear& gear = arena.gears[static_cast<size_t>(script.selectedGear)];
    gear.stickMagnitude = 0;
    // The floor follows the heat upward: floor 800 and heat 1000 make both 1000, and heat that has
    // dropped to 990 by the next frame is put back to 1000.
    if (script.heatFloor != 0)
        script.heatFloor = gear.heat = std::max(script.heatFloor, gear.heat);
}

} // namespace

void runLessonScript(SkirrowArena& arena, s32 vblanks)
{
    SkirrowScriptState& script = arena.script;
    Run run{arena, script};
    const PauseCode pause = arena.lessonWindow.pauseCode();
    const AutoAdvance mode = arena.textContext != nullptr ? arena.textContext->autoAdvance : AutoAdvance::Off;
    script.confirmed = stepAutoAdvance(script.autoAdvanceTimer, mode, autoAdvanceWished(arena, pause, run.byte(0)),
                                       arena.lessonWindow.glyphCount(), vblanks);
    // Has to precede the loop, as it would otherwise wipe out the stick that a drive instruction
    // sets.
    keepHeatFloor(arena);
    // An instruction that goes on without moving runs once more, to see the window it confirmed; no more.
    bool stayed = false;
    for (;;) {
        const u16 before = script.position;
        const u8 opcode = run.byte(0);
        const Instruction instruction = opcode <= kSkirrowLastOpcode ? kInstructions[opcode] : Instruction{};
        // The check keeps an instruction that needs a gear out of a script that has not selected one.
        if (instruction.needsGear && !run.hasGear())
            break;
        if (instruction.handler(run, opcode) == Step::Yield)
            break;
        if (script.position == before) {
            // A confirmation still holds on the second pass, so this limit is what ends the loop
            // if the position stays put again.
            if (stayed)
                break;
            stayed = true;
        } else {
            stayed = false;
        }
    }
    // Dropped after the run, so one automatic confirmation cannot answer a pause in a later frame.
    script.confirmed = false;
}

} // namespace corvath
