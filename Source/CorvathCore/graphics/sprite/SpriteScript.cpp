/*
 * Builds the byte code of a sprite script by appending to `bytes`, with each call returning the
 * same builder for chaining.
 */
#include "graphics/sprite/SpriteScript.h"

namespace corvath {

SpriteScript& SpriteScript::step(SpriteStep kind, int units)
{
    constexpr int kLongestStep = 16;
    if (units < 1 || units > kLongestStep) {
        refusedWait = refusedWait.value_or(units);
        return *this;
    }
    // The count is kept less one in the low four bits: NextInList with 4 units gives 0x13.
    bytes.push_back(static_cast<u8>(static_cast<u8>(kind) + units - 1));
    return *this;
}

SpriteScript& SpriteScript::op(SpriteOp code, s32 operand)
{
    bytes.push_back(static_cast<u8>(code));
    for (u32 index = 1; index < spriteInstructionLength(static_cast<u8>(code)); ++index, operand >>= 8)
        bytes.push_back(static_cast<u8>(operand));
    return *this;
}

} // namespace corvath
