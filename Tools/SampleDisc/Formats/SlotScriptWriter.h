// Writes the scripts of battle effects: the sprite steps and instructions of any sprite script, the battle's own
// instructions, and its numbered slot codes, each by a name of the writer's own.
#pragma once

#include "graphics/sprite/SpriteScript.h"

namespace sample {

using namespace corvath;

/// The battle's own instructions, by their byte.
enum class BattleOp : u8 {
    End = 128,
    WaitUntilLanded = 135,
    LeapToGoal = 136,
    JumpToGoal = 137,
    ShowAllNumbers = 139,
    Finish = 142,
    EndAllScripts = 143,
    Wait = 167,
    SlotCode = 195,
    ColourFade = 202,
    Shake = 203,
    Jump = 225,
    Loop = 228,
    SlotCodeWithTwo = 236,
    SlotCodeWithThree = 249,
    WatchApproach = 251,
};

/// The slot codes the sample's effects use.
enum class SlotCode : u8 {
    ShootActor = 6,
    ShootTarget = 7,
    Pause = 17,
    HideStage = 18,
    Resume = 19,
    ShowStage = 20,
    SpeedTimes = 23,
    SetZSpeed = 33,
    SetXSpeed = 40,
    PlaceAt = 45,
    SetGoal = 46,
    LevelFade = 58,
    ShootActorAndTarget = 65,
    /// Keeps the battle's picture and waves it away; only while the effect phase is 6.
    CaptureScreen = 84,
    ShootActorAndTargets = 85,
    Voice = 86,
    ShowSlotNumber = 98,
    ShootTargets = 101,
};

struct SlotScript {
    Bytes bytes;

    /// Waits 1 to 16 units, keeping the frame.
    SlotScript& wait(int units);
    /// A long wait of `units` + 2 steps.
    SlotScript& pause(u8 units);
    SlotScript& op(BattleOp op);
    /// A generic sprite instruction with its operand bytes.
    SlotScript& op(SpriteOp op, s32 operand);
    /// A step of the kind for `units` (1 to 16).
    SlotScript& step(SpriteStep kind, int units);
    /// Goes on at `distance` bytes from this instruction.
    SlotScript& jump(s16 distance);
    /// Goes on at `distance` bytes from this instruction once the object nears its goal within `minimum` units (an
    /// even number up to 510) or turns away from it.
    SlotScript& watchApproach(s16 distance, int minimum);
    SlotScript& code(SlotCode code, u8 operand = 0);
    /// A colour fade toward (red, green, blue) over `steps` pairs of frames, of fade kind `kind`.
    SlotScript& colourFade(u8 red, u8 green, u8 blue, u8 steps, u8 kind);
    SlotScript& shake(s8 x, s8 y, s8 z, u8 steps);
    /// The stage's level toward `level` over `steps`, tinting by mode `mode` with the colour.
    SlotScript& levelFade(u8 level, u8 steps, u8 mode, u8 red, u8 green, u8 blue);

    SpriteScript script() const { return {bytes}; }

private:
    /// An instruction whose operands point at a block of bytes that follows it; the script jumps past the block.
    SlotScript& withBlock(u8 instruction, u8 code, const Bytes& block);
};

} // namespace sample
