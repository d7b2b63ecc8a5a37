// The byte code of sprite scripts.
#pragma once

#include "base/Arithmetic.h"

#include <array>

namespace corvath {

/// The bytes below 128 are steps, which end a run. The first four classes wait their low four bits plus 1 units.
enum class SpriteStep : u8 { NextFrame = 0x00, NextInList = 0x10, PreviousFrame = 0x20, Wait = 0x30, LongWait = 0x40 };

/// Numbers without a name do nothing here; the battle's own interpreter gives some of them a meaning.
enum class SpriteOp : u8 {
    End = 128,
    Stop = 129,
    Restart = 130,
    Return = 133,
    WaitWhileRising = 134,
    WaitUntilLanded = 135,
    StopMoving = 138,
    TurnToTarget = 140,
    HoldPlacement = 141,
    Finish = 142,
    SwitchFiles = 144,
    ModulateColour = 145,
    RawTexture = 146,
    RefreshFrame = 147,
    FaceParentsWay = 148,
    DestroyChildren = 150,
    WaitForParent = 152,
    SetSpeed = 160,
    SetFallSpeed = 161,
    SetCommand = 162,
    SetGravity = 163,
    AnimateTarget = 164,
    AddSpeed = 165,
    AddFallSpeed = 166,
    Wait = 167,
    Turn = 168,
    MoveX = 169,
    MoveY = 170,
    MoveZ = 171,
    RandomTurn = 172,
    SetBounce = 173,
    AddRoll = 174,
    SetRoll = 175,
    HostCall = 176,
    SetListEntry = 179,
    Push = 180,
    SetScale = 181,
    AddPitch = 182,
    AddYaw = 183,
    ReserveStack = 184,
    HostSignal = 185,
    SetBlendMode = 186,
    AddCounter = 187,
    PlaceAtTarget = 188,
    SpawnFromHost = 189,
    ShowFrame = 190,
    SetHeight = 191,
    RandomOffset = 192,
    RandomPoint = 193,
    RandomSwerve = 196,
    Advance = 197,
    SetOwnerByte = 198,
    Indirect = 200,
    SetOwnerWord = 201,
    DeclareData = 204,
    TurnGroupX = 205,
    TurnGroupY = 206,
    TurnGroupZ = 207,
    Add = 208,
    Multiply = 209,
    Divide = 210,
    Add2 = 211,
    JumpAndNotify = 212,
    Divide2 = 213,
    AddImmediate = 214,
    MultiplyImmediate = 215,
    DivideImmediate = 216,
    ShiftLeft = 217,
    ShiftRight = 218,
    ShiftWordLeft = 219,
    ShiftWordRight = 220,
    Add3 = 221,
    Add4 = 222,
    SetByte = 223,
    Spawn = 224,
    Jump = 225,
    Call = 226,
    Loop = 228,
    SetRandom = 229,
    SetWord = 230,
    AddScale = 231,
    AddScaleX = 233,
    AddScaleY = 234,
    AddScaleZ = 235,
    SetX = 237,
    SetY = 238,
    SetZ = 239,
    SetColour = 241,
    AddColour = 242,
    AnchorModel = 245,
    Unsupported246 = 246,
    Unsupported247 = 247,
    JumpIfSet = 250,
    LoadImages = 252,
};

constexpr bool isSpriteStep(u8 code)
{
    return code < u8(SpriteOp::End);
}

/// With the opcode byte.
constexpr u32 spriteInstructionLength(u8 code)
{
    if (code == u8(SpriteOp::ShowFrame))
        return 3;
    return code < 160 ? 1 : code < 200 ? 2 : code < 241 ? 3 : 4;
}

/// An operand byte with this bit names a byte of the data table; without it, a variable above the stack pointer.
constexpr u8 kSpriteDataOperand = 0x80;

struct SpriteOperands {
    std::array<u8, 3> bytes{};

    /// Whether they were read from the script, and where. Instructions that point into the file need that.
    bool inFile = false;
    u32 position = 0;

    s32 signedByte(size_t index = 0) const { return wrap8(bytes[index]); }
    s32 signedWord() const { return wrap16(bytes[0] | bytes[1] << 8); }

    /// The place that all three bytes point at, counted from themselves.
    u32 farTarget() const { return position + (bytes[0] | bytes[1] << 8 | signedByte(2) << 16); }
};

} // namespace corvath
