// A sprite script's access to its variables, its stack and its data table.
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

namespace {

// Tests the whole range before the caller touches a byte, so a push or pop that would run over
// reads and writes nothing. The fault carries the first position that does not fit.
bool checkVariables(SpriteEngine& engine, s32 first, s32 count)
{
    for (s32 position = first; position < first + count; ++position) {
        if (!SpriteVariables::holds(position)) {
            engine.setFault(SpriteFault::StackOverrun, position);
            return false;
        }
    }
    return true;
}

bool push(SpriteEngine& engine, SpriteVariables& variables, u32 value, s32 count)
{
    // The stack grows downwards and holds the low byte at the lowest position: pushing 0x123456
    // with count 3 leaves 56, 34, 12 from the new top upwards.
    const s32 top = variables.stackPointer() - count;
    // The pointer moves before the check and stays moved when the check fails; pop moves it after
    // success alone.
    variables.setStackPointer(top);
    if (!checkVariables(engine, top, count))
        return false;
    for (s32 index = 0; index < count; ++index)
        variables[top + index] = static_cast<u8>(value >> 8 * index);
    return true;
}

std::optional<u32> pop(SpriteEngine& engine, SpriteVariables& variables, s32 count)
{
    const s32 top = variables.stackPointer();
    if (!checkVariables(engine, top, count))
        return std::nullopt;
    u32 value = 0;
    for (s32 index = 0; index < count; ++index)
        value |= variables[top + index] << 8 * index;
    variables.setStackPointer(top + count);
    return value;
}

std::optional<u32> dataPosition(SpriteEngine& engine, const SpriteObject& object, u8 operand, s32 offset)
{
    // The marker bit is taken off before adding: operand 0x85 with offset 1 names the byte at
    // dataBase + 6.
    if (object.hasData)
        return object.dataBase + (operand & ~kSpriteDataOperand) + offset;
    // Without a declared table there is no base to count from, so reads as well as writes of a
    // data operand end in this fault.
    engine.setFault(SpriteFault::ChangesOwnData, operand);
    return std::nullopt;
}

} // namespace

std::optional<u8> SpriteEngine::readScriptByte(const SpriteObject& object, s32 position)
{
    return checkVariables(*this, position, 1) ? std::optional(object.variables[position]) : std::nullopt;
}

bool SpriteEngine::writeScriptByte(SpriteObject& object, s32 position, u8 byte)
{
    if (!checkVariables(*this, position, 1))
        return false;
    object.variables[position] = byte;
    return true;
}

std::optional<u8> SpriteEngine::readOperand(const SpriteObject& object, u8 operand, s32 offset)
{
    // Variables are counted from the current stack pointer, so a push shifts their numbers: after
    // one pushed byte, the variable that was operand 1 is operand 2.
    if (!(operand & kSpriteDataOperand))
        return readScriptByte(object, object.variables.stackPointer() + operand + offset);
    const std::optional<u32> position = dataPosition(*this, object, operand, offset);
    return position ? std::optional(SpriteBytes(object.animFile).byte(*position)) : std::nullopt;
}

std::optional<u32> SpriteEngine::readOperand24(const SpriteObject& object, u8 operand)
{
    u32 value = 0;
    for (s32 offset = 0; offset < 3; ++offset) {
        // Each byte is checked by itself, low byte first, and one that cannot be read makes the
        // whole value fail.
        const std::optional<u8> byte = readOperand(object, operand, offset);
        if (!byte)
            return std::nullopt;
        value |= *byte << 8 * offset;
    }
    return value;
}

bool SpriteEngine::storeResult(SpriteObject& object, u8 destination, u8 value, s32 offset)
{
    if (!(destination & kSpriteDataOperand))
        return writeScriptByte(object, object.variables.stackPointer() + destination + offset, value);
    const std::optional<u32> position = dataPosition(*this, object, destination, offset);
    if (!position)
        return false;
    // A data operand writes into the script's file, not into the object, so the change outlasts
    // this object's use of it. The host has to hand out writable bytes; without a host this is a
    // fault.
    Bytes* bytes = host ? host->hostBytes(object.animFile) : nullptr;
    // The position comes from script operands and may lie past the end, so it is compared with the
    // size before the write.
    if (!bytes || *position >= bytes->size()) {
        setFault(SpriteFault::ChangesOwnData, *position);
        return false;
    }
    (*bytes)[*position] = value;
    return true;
}

bool SpriteEngine::pushStackByte(SpriteObject& object, u8 byte)
{
    return push(*this, object.variables, byte, 1);
}

std::optional<u8> SpriteEngine::popStackByte(SpriteObject& object)
{
    return pop(*this, object.variables, 1);
}

bool SpriteEngine::pushStack24(SpriteObject& object, u32 value)
{
    return push(*this, object.variables, value, 3);
}

std::optional<u32> SpriteEngine::popStack24(SpriteObject& object)
{
    return pop(*this, object.variables, 3);
}

} // namespace corvath
