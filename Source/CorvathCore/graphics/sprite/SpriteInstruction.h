// What the handlers of sprite instructions share. They are grouped by what they act on, a file and a table each.
#pragma once

#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

/// An instruction as it is carried out.
struct SpriteInstruction {
    SpriteEngine& engine;
    SpriteObject& object;
    SpriteOp op;
    const SpriteOperands& operands;

    u8 byte(size_t index = 0) const { return operands.bytes[index]; }
    s32 signedByte(size_t index = 0) const { return operands.signedByte(index); }
    s32 word() const { return operands.signedWord(); }

    /// Angles are stored in one byte, 256 to the turn.
    s32 angle() const { return signedByte() * 16; }

    /// For the handlers of three instructions in a row, one for each of x, y and z.
    size_t axis(SpriteOp first) const { return u8(op) - u8(first); }

    s32 randomBelow(s32 limit) const { return (engine.nextRandom() & 255) * limit / 256; }

    /// The instruction is unsupported where what it needs is missing.
    bool require(bool present) const
    {
        if (!present)
            engine.setUnsupported(op);
        return present;
    }
};

struct SpriteHandler {
    SpriteOp op;
    void (*run)(const SpriteInstruction&);
};

std::span<const SpriteHandler> spriteMotionHandlers();
std::span<const SpriteHandler> spriteLookHandlers();
std::span<const SpriteHandler> spriteArithmeticHandlers();

} // namespace corvath
