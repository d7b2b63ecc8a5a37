// The instructions of the gears' scripts. Each is a word, the opcode below an operand byte, and then words of its own.
// Jumps count from the instruction's first byte. Opcodes that are not named here belong to the battle: outside it
// they do nothing, up to `kLastGearOpcode`.
#pragma once

#include "base/Types.h"

namespace corvath {

enum class GearOpcode : u8 {
    Halt = 0,
    Wait = 1,
    ReleaseChannels = 8,
    ReleaseBone = 10,
    ResetPose = 11,
    StopMotion = 12,
    ReleaseRotation = 13,
    ReleaseTranslation = 14,
    Pose = 16,
    Play = 17,
    BlendInto = 19,
    StartScripts = 20,
    Clone = 21,
    CloneOther = 22,
    Free = 23,
    StartTimeline = 24,
    StopTimeline = 25,
    MoveVram = 26,
    AnimateBone = 29,
    SetScaledBones = 30,
    SwitchModel = 31,
    WaitForChannels = 32,
    WaitForOwner = 33,
    WaitForWraps = 34,
    ShowBone = 35,
    Show = 36,
    Carry = 37,
    SetDown = 38,
    ComputeMatrices = 39,
    WaitForFrameWhenNear = 40,
    WaitForFrameWhenFar = 41,
    WaitUntilWithinRange = 42,
    WaitUntilBeyondRange = 43,
    OnNear = 46,
    LoopHead = 48,
    LoopEnd = 49,
    Jump = 50,
    SkipWord51 = 51,
    SkipWord52 = 52,
    JumpAtRandom = 53,
    OnTimer = 54,
    OnLanding = 55,
    TrackTarget = 56,
    TrackTargetLevel = 57,
    SkipWord59 = 59,
    FadeSound = 60,
    AcceptHeldStart = 61,
    TurnTo = 64,
    TurnBy = 65,
    FaceTarget = 66,
    FaceTargetLevel = 67,
    SetSpin = 68,
    AddSpin = 69,
    SetSpinStep = 70,
    AddSpinStep = 71,
    SetGroundFree = 72,
    SetPosition = 73,
    PlaceAtRange = 74,
    SetVelocity = 75,
    AddVelocity = 76,
    SetVelocityStep = 77,
    AddVelocityStep = 78,
    SetSpeedToTarget = 79,
    SetTarget = 80,
    SetScaledRange = 84,
    AddScaledRange = 85,
    AddRange = 86,
    AddMeasureToRange = 87,
    HoldStarts = 91,
    JumpIfAtTarget = 92,
    SetBoneWord = 93,
    SetScale = 94,
    SetFlags = 95,
    /// The battle's jump on its group's count, which a battle model's first script opens with. Outside a battle it
    /// is one word long and does nothing: the word after it, the battle's offset, runs as the next instruction.
    JumpIfGroupFilled = 97,
    SetBone = 98,
    InlineTimeline = 99,
    SetWindLift = 100,
    SetBoneOrder = 107,
    SetSignal = 109,
    WaitWhileSignal = 110,
    SetMarker = 111,
    ResumeIfMarked = 112,
};

constexpr u8 kLastGearOpcode = 112;

/// Operands that name a slot without being its number.
enum class GearSlotCode : u8 {
    SecondCompanion = 247,
    FirstCompanion = 248,
    Own = 249,
    None = 250,
    Parent = 252,
    /// As `Own`; a start on it is made at once and ends the running script.
    OwnAtOnce = 253,
    Played = 254,
    /// The lowest bit of the play flags; as the source of a start, each target itself.
    FirstOfPlayFlags = 255,
};

} // namespace corvath
