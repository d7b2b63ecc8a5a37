/*
 * Appends battle script instructions to one run of bytes, each method returning the script so that
 * calls chain. Generic sprite instructions are encoded by a temporary SpriteScript and copied
 * over. The fades and the shake go through withBlock, which places their operands in the script
 * itself.
 */
#include "Formats/SlotScriptWriter.h"

#include "Formats/BuildError.h"

namespace sample {

namespace {

constexpr u8 kWaitStep = 0x30;

// Low byte first, keeping the low 16 bits: -3 becomes FD FF.
void pushWord(Bytes& bytes, s32 value)
{
    bytes.push_back(static_cast<u8>(value));
    bytes.push_back(static_cast<u8>(value >> 8));
}

} // namespace

SlotScript& SlotScript::wait(int units)
{
    if (units < 1 || units > 16)
        throw BuildError("a battle script's wait lasts 1 to 16 units");
    // The length is part of the instruction byte: 1 unit gives 0x30, 16 units 0x3F.
    bytes.push_back(static_cast<u8>(kWaitStep + units - 1));
    return *this;
}

SlotScript& SlotScript::pause(u8 units)
{
    // Only the low seven bits are kept, so 128 becomes 0.
    bytes.insert(bytes.end(), {u8(BattleOp::Wait), static_cast<u8>(units & 127)});
    return *this;
}

SlotScript& SlotScript::op(BattleOp op)
{
    bytes.push_back(u8(op));
    return *this;
}

SlotScript& SlotScript::op(SpriteOp op, s32 operand)
{
    SpriteScript written;
    written.op(op, operand);
    bytes.insert(bytes.end(), written.bytes.begin(), written.bytes.end());
    return *this;
}

SlotScript& SlotScript::step(SpriteStep kind, int units)
{
    SpriteScript written;
    written.step(kind, units);
    // Checked before anything is appended, so a refused step leaves the script as it was.
    if (written.refusedWait)
        throw BuildError("a battle script's step lasts 1 to 16 units");
    bytes.insert(bytes.end(), written.bytes.begin(), written.bytes.end());
    return *this;
}

// The instruction is three bytes long, so a distance of 3 leads to the one right after it.
SlotScript& SlotScript::jump(s16 distance)
{
    bytes.push_back(u8(BattleOp::Jump));
    pushWord(bytes, distance);
    return *this;
}

SlotScript& SlotScript::watchApproach(s16 distance, int minimum)
{
    if (minimum < 0 || minimum > 510 || minimum % 2 != 0)
        throw BuildError("an approach's watch stops short by an even number of units up to 510");
    bytes.push_back(u8(BattleOp::WatchApproach));
    pushWord(bytes, distance);
    // Halved to fit a byte, 510 becoming 255; hence the even numbers.
    bytes.push_back(static_cast<u8>(minimum / 2));
    return *this;
}

SlotScript& SlotScript::code(SlotCode code, u8 operand)
{
    bytes.insert(bytes.end(), {u8(BattleOp::SlotCodeWithTwo), u8(code), operand});
    return *this;
}

SlotScript& SlotScript::withBlock(u8 instruction, u8 code, const Bytes& block)
{
    // The instruction, a jump over the block, the block. Its distance counts from the instruction; a slot code's
    // from the byte after its number.
    const bool slotCode = instruction == u8(BattleOp::SlotCodeWithThree);
    const s32 length = slotCode ? 4 : 3;
    // Without a slot code the block starts at byte 6, and the distance is 3 + 3 = 6. With one it
    // starts at byte 7 but is counted from byte 2, which gives 4 - 2 + 3 = 5.
    const s32 distance = slotCode ? length - 2 + 3 : length + 3;
    bytes.push_back(instruction);
    if (slotCode)
        bytes.push_back(code);
    pushWord(bytes, distance);
    bytes.push_back(u8(BattleOp::Jump));
    pushWord(bytes, 3 + static_cast<s32>(block.size()));
    bytes.insert(bytes.end(), block.begin(), block.end());
    return *this;
}

SlotScript& SlotScript::colourFade(u8 red, u8 green, u8 blue, u8 steps, u8 kind)
{
    // Doubled into one byte, `steps` can go up to 127.
    return withBlock(u8(BattleOp::ColourFade), 0, {0, red, green, blue, static_cast<u8>(steps * 2), u8(kind + 1)});
}

SlotScript& SlotScript::shake(s8 x, s8 y, s8 z, u8 steps)
{
    return withBlock(u8(BattleOp::Shake), 0, {0, u8(x), u8(y), u8(z), steps});
}

SlotScript& SlotScript::levelFade(u8 level, u8 steps, u8 mode, u8 red, u8 green, u8 blue)
{
    // The block's order is not that of the parameters: the colour leads and the level closes it.
    return withBlock(u8(BattleOp::SlotCodeWithThree), u8(SlotCode::LevelFade), {red, green, blue, steps, mode, level});
}

} // namespace sample
