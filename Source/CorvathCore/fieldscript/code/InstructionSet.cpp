/*
 * Describes the script instructions and decodes them from bytecode. The table made from the
 * instruction list is turned, on first use, into an index by opcode and by name, which the lookups
 * share. decodeInstruction takes the opcode, chooses a layout by the first operand byte and reads
 * the operands in order. The remaining functions answer questions about an already decoded
 * instruction or its layout.
 */
#include "fieldscript/code/InstructionSet.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {

namespace {

// The order of the list matters: extendedInstructionList takes its last kExtendedOpcodeCount
// entries, and mainInstructionList the rest.
constexpr InstructionDescription kInstructions[] = {
#define CORVATH_INSTRUCTION(word, name, shape) {Opcode::name, #name, shape},
#include "fieldscript/code/InstructionList.inc"
#undef CORVATH_INSTRUCTION
};

// A second operand shape for an opcode, with a test on the first operand byte. JumpTo's test looks
// at the low two bits, so 3 and 7 pass and 4 doesn't.
struct Alternative {
    Opcode opcode;
    std::string_view shape;
    bool (*selector)(u8 firstOperand);
};

constexpr Alternative kAlternatives[] = {
    {Opcode::MoveTo, "b", [](u8 x) { return x != 0; }},
    {Opcode::MoveToTimed, "b v", [](u8 x) { return x != 0; }},
    {Opcode::JumpTo, "b", [](u8 x) { return (x & 3) == 3; }},
    {Opcode::ParticlePreset, "b v v v", [](u8 x) { return x == 1; }},
    {Opcode::ScreenWaveControl, "b v", [](u8 x) { return x == 0; }},
    {Opcode::GearModel, "b v", [](u8 x) { return x == 2; }},
    {Opcode::LoadTim, "b w o40 o20 o10 f", [](u8 x) { return x == 1; }},
    {Opcode::LoadSoundBank, "b v v", [](u8 x) { return x != 1; }},
    {Opcode::ScreenMarker, "b v v v v", [](u8 x) { return x == 1 || x == 3; }},
    {Opcode::VramRowFade, "b v v", [](u8 x) { return x < 2; }},
};

// After these, decoding must not simply run on into the next bytes. Jump is among them because it
// doesn't fall through.
constexpr Opcode kFlowEnds[] = {
    Opcode::End,       Opcode::Jump,        Opcode::EndAndRestartLoop, Opcode::PlayerControl,
    Opcode::Return,    Opcode::StopAndHalt, Opcode::ResetThreads,      Opcode::Hang,
    Opcode::Hang2,     Opcode::EndExt,      Opcode::Invalid78,         Opcode::Invalid79,
    Opcode::Invalid7A, Opcode::Invalid7B,   Opcode::Invalid7C,         Opcode::Invalid7D,
    Opcode::Invalid7E,
};

InstructionIndex buildInstructionIndex()
{
    InstructionIndex index;
    for (const auto& [opcode, name, shape] : kInstructions) {
        const size_t place = InstructionIndex::placeOf(opcode);
        const OperandLayout layout = parseOperandShape(shape);
        // The alternative starts as a copy of the normal layout, so an instruction without a
        // second shape reads the same whichever is chosen.
        index.places[place] = {.opcode = opcode, .name = name, .layout = layout, .alternativeLayout = layout};
        index.placesByName.push_back(static_cast<u16>(place));
    }
    for (const auto& [opcode, shape, selector] : kAlternatives) {
        InstructionInfo& info = index.places[InstructionIndex::placeOf(opcode)];
        info.alternativeLayout = parseOperandShape(shape);
        info.selector = selector;
    }
    // Marks places filled above; the flag would be lost if this ran before the first loop, which
    // assigns whole entries.
    for (const Opcode opcode : kFlowEnds)
        index.places[InstructionIndex::placeOf(opcode)].endsFlow = true;
    // findInstructionByName searches by halves and depends on this order.
    std::ranges::sort(index.placesByName, {}, [&](u16 place) { return index.places[place].name; });
    return index;
}

s32 readOperand(ByteReader& in, OperandDescriptor operand)
{
    // Only this kind is sign-extended: the bytes FF FF give -1 here and 65535 as any other
    // two-byte operand.
    if (operand.kind == OperandKind::SignedWord)
        return in.read<s16>();
    switch (operandWidth(operand)) {
    case 1: return in.read<u8>();
    case 2: return in.read<u16>();
    default: return in.read<s32>();
    }
}

} // namespace

std::span<const InstructionDescription> mainInstructionList()
{
    return std::span(kInstructions).first(std::size(kInstructions) - kExtendedOpcodeCount);
}

std::span<const InstructionDescription> extendedInstructionList()
{
    return std::span(kInstructions).last(kExtendedOpcodeCount);
}

const InstructionIndex& instructionIndex()
{
    // Built once and kept for the rest of the program, so pointers to its entries stay valid.
    static const InstructionIndex index = buildInstructionIndex();
    return index;
}

const InstructionInfo& instructionInfo(Opcode opcode)
{
    return instructionIndex().places[InstructionIndex::placeOf(opcode)];
}

const InstructionInfo* findInstructionByName(std::string_view name)
{
    const InstructionIndex& index = instructionIndex();
    const auto nameAt = [&](u16 place) { return index.places[place].name; };
    const auto found = std::ranges::lower_bound(index.placesByName, name, {}, nameAt);
    // The search gives the first name not less than the one asked for, so equality must still be
    // checked; an unknown name gives null.
    return found != index.placesByName.end() && nameAt(*found) == name ? &index.places[*found] : nullptr;
}

u8 ownedFlagBits(const InstructionInfo& info, const OperandLayout& layout)
{
    // For If, the flags byte also holds the comparison, so those bits count as owned too.
    return layout.flagUnion | (info.opcode == Opcode::If ? kComparisonMask : 0);
}

std::optional<DecodedInstruction> decodeInstruction(ByteSpan bytecode, size_t offset)
{
    ByteReader in(bytecode, offset);
    const u8 first = in.read<u8>();
    const InstructionInfo& info =
        instructionInfo(first == kExtendedPrefix ? extendedOpcode(in.read<u8>()) : static_cast<Opcode>(first));
    // A place that no list entry filled has an empty name, which marks an unknown opcode.
    if (info.name.empty())
        return std::nullopt;

    // The first operand byte is only looked at here; the reader stays in front of it, and the loop
    // reads it again as an operand.
    DecodedInstruction decoded{&info, &layoutFor(info, loadAt<u8>(bytecode, in.position())), static_cast<u32>(offset)};
    for (size_t i = 0; i < decoded.layout->count; ++i)
        decoded.operands[i] = readOperand(in, decoded.layout->descriptors[i]);
    // Overrunning is tested once after all the reads, so an instruction cut off by the end of the
    // bytecode is rejected whole.
    if (in.overran())
        return std::nullopt;
    // The prefix counts towards the length: prefix, opcode, one byte and one word make 5.
    decoded.length = static_cast<u32>(in.position() - offset);
    return decoded;
}

u8 flagsOperandOf(const DecodedInstruction& instruction)
{
    const std::optional<u8> index = instruction.layout->flagsIndex;
    // A result of 0 can mean either no flags operand or one with no bits set.
    return index ? static_cast<u8>(instruction.operands[*index]) : 0;
}

std::vector<u32> jumpTableEntriesOf(const DecodedInstruction& instruction, ByteSpan bytecode)
{
    std::vector<u32> entries;
    if (instruction.info->opcode != Opcode::JumpTable)
        return entries;
    // The table has no stored length: its entries are the Jumps that directly follow, up to the
    // first other opcode or the end of the bytecode. The results are the offsets of those Jumps,
    // not their targets.
    for (u32 at = instruction.end(); spanHolds(bytecode, at, kJumpLength) && bytecode[at] == opcodeByte(Opcode::Jump);
         at += kJumpLength)
        entries.push_back(at);
    return entries;
}

} // namespace corvath
