/*
 * Reads a model's first script without running it, gathers its bone instructions into lists, and
 * separately writes such lists onto a skeleton. The walk steps by a small table of instruction
 * lengths and stops at the first opcode without a length, at the end of the bytes or at the
 * instruction limit. Entries keep the script's order, so when they are applied a later one for the
 * same bone overrides an earlier one.
 */
#include "gears/script/BoneFlagLists.h"

#include "base/ByteReader.h"

namespace corvath {

namespace {

constexpr u8 kShowBone = 35;
constexpr u8 kSetBoneWord = 93;
constexpr u8 kScriptEnd = 97;

/// The whole length of each instruction the walk steps over; 0 for one that ends it.
u32 lengthOf(u8 opcode)
{
    switch (opcode) {
    case 10:
    case 12:
    case 16:
    case 72:
    case 74: return 2;
    case kShowBone:
    case kSetBoneWord:
    case 100: return 4;
    default: return 0;
    }
}

/// Only later bones are searched for children: a skeleton lists a parent before what hangs from it.
void setBoneVisibility(std::span<ModelBone> bones, s32 bone, bool visible, bool recursive)
{
    if (bone < 0 || bone >= std::ssize(bones))
        return;
    bones[static_cast<size_t>(bone)].visible = visible;
    if (!recursive)
        return;
    // The search begins behind `bone`, so the index grows with each level and the recursion ends
    // whatever the parents say.
    for (s32 j = bone + 1; j < std::ssize(bones); ++j)
        if (bones[static_cast<size_t>(j)].parent == bone)
            setBoneVisibility(bones, j, visible, recursive);
}

} // namespace

void applyBoneFlags(const BoneFlagLists& lists, std::span<ModelBone> bones)
{
    for (const BoneVisibilityEntry& entry : lists.visibility)
        setBoneVisibility(bones, entry.bone, entry.visible, entry.recursive);
    for (const BoneDrawingModeEntry& entry : lists.drawingModes)
        if (entry.bone >= 0 && entry.bone < std::ssize(bones))
            bones[static_cast<size_t>(entry.bone)].drawWord = entry.value;
}

BoneFlagLists scanBoneFlagScript(const MotionPack& pack)
{
    BoneFlagLists lists;
    const std::optional<u32> start = pack.scriptOffset(0);
    if (!start)
        return lists;
    ByteReader in(pack.bytes, *start);
    for (u32 n = 0; n < BoneFlagLists::kInstructionLimit; ++n) {
        const u8 opcode = in.read<u8>();
        const u8 operand = in.read<u8>();
        if (in.overran())
            return lists;
        const u32 length = lengthOf(opcode);
        if (length == 0) {
            // Instruction 97 has no length either, so it stops the walk like an unknown opcode,
            // but it alone sets the flag. Running out of bytes or instructions leaves it false.
            lists.reachesEnd = opcode == kScriptEnd;
            return lists;
        }
        // Opcode and operand are already read, so a two-byte instruction is done. The four-byte
        // ones still have a word to consume, even 100, which is recorded nowhere.
        if (length == 2)
            continue;
        const s16 word = in.read<s16>();
        if (in.overran())
            return lists;
        if (opcode == kShowBone)
            lists.visibility.push_back({word, (operand & 0x01) != 0, (operand & 0x80) != 0});
        else if (opcode == kSetBoneWord)
            lists.drawingModes.push_back({word, operand});
    }
    return lists;
}

} // namespace corvath
