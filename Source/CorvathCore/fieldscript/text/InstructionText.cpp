/*
 * Converts one instruction between a line's words and its operand bytes. In both directions the
 * flags byte gets special care: it has no plain operand word, but is put together from the way
 * operands are written, the test of an If and a trailing `flags=` word. encodeOperands and
 * formatInstruction must agree on that split, or a listed line won't assemble back to the same
 * bytes.
 */
#include "fieldscript/text/InstructionText.h"

#include "fieldscript/text/OperandText.h"

namespace corvath {

namespace {

constexpr std::string_view kFlagsWord = "flags=";

/// The flags byte as the words of a line put it together.
struct FlagsByte {
    u8 bits = 0;
    /// The bits that a flag-selected operand has decided so far.
    u8 decided = 0;

    Outcome decide(u8 bit, bool isConstant)
    {
        // `decided` tells a bit that a variable left at 0 from one not yet met. A variable and
        // then a constant on the same bit fail; two constants pass.
        if ((decided & bit) && ((bits & bit) != 0) != isConstant)
            return failure("these two operands are constants or variables together");
        decided |= bit;
        bits |= isConstant ? bit : 0;
        return {};
    }
};

/// Turns "a test b else label" into "a b label", and gives the test's code.
Result<u8> takeComparison(Words& words)
{
    const std::optional<u8> code = words.size() >= 5 && words[3] == "else" ? parseComparison(words[1]) : std::nullopt;
    if (!code)
        return failure("If reads 'If a test b else label'");
    // The later word goes first, because erasing index 1 would move `else` to index 2.
    words.erase(words.begin() + 3);
    words.erase(words.begin() + 1);
    return *code;
}

Result<u8> takeFlagsWord(Words& words, u8 ownedBits)
{
    const std::optional<WrittenOperand> given =
        parseOperand(OperandKind::Flags, words.back().substr(kFlagsWord.size()));
    // With 0x11 owned by the operands, 0x04 is accepted and 0x05 isn't, since 0x01 would have two
    // sources.
    if (!given || (given->value & ownedBits) != 0)
        return failure("flags= gives the flags byte's bits the operands do not");
    words.pop_back();
    return static_cast<u8>(given->value);
}

Result<u32> encodeOperand(OperandDescriptor operand, std::string_view word, const LabelOffsets& labels,
                          FlagsByte& flags)
{
    if (operand.kind == OperandKind::Jump) {
        CORVATH_TRY(target, resolveJumpTarget(word, labels));
        return target;
    }
    const std::optional<WrittenOperand> written = parseOperand(operand.kind, word);
    if (!written)
        return failure("not what the instruction takes there: '", word, "'");
    if (operand.kind == OperandKind::FlagSelected)
        CORVATH_CHECK(flags.decide(operand.flagBit, written->isConstant));
    return written->value;
}

} // namespace

Result<u16> resolveJumpTarget(std::string_view word, const LabelOffsets& labels)
{
    // An offset after `@` needs no label, so it can point into the middle of an instruction.
    if (word.starts_with('@')) {
        const std::optional<WrittenOperand> offset = parseOperand(OperandKind::Jump, word);
        if (!offset)
            return failure("not an offset: '", word, "'");
        return static_cast<u16>(offset->value);
    }
    const auto label = labels.find(word);
    if (label == labels.end())
        return failure("no label is named '", word, "'");
    return label->second;
}

Result<Bytes> encodeOperands(const InstructionInfo& info, const OperandLayout& layout, Words words,
                             const LabelOffsets& labels)
{
    FlagsByte flags;
    if (info.opcode == Opcode::If)
        CORVATH_ASSIGN(flags.bits, takeComparison(words));
    const bool hasFlagsWord = !words.empty() && words.back().starts_with(kFlagsWord);
    if (hasFlagsWord) {
        CORVATH_TRY(otherBits, takeFlagsWord(words, ownedFlagBits(info, layout)));
        flags.bits |= otherBits;
    }

    Bytes bytes(layout.totalBytes);
    auto word = words.begin();
    for (const OperandDescriptor operand : layout.operands()) {
        // No word stands for the flags byte. It is written after the loop, when the operands have
        // all had their say on its bits.
        if (operand.kind == OperandKind::Flags)
            continue;
        if (word == words.end())
            return failure("the instruction takes more operands");
        CORVATH_TRY(value, encodeOperand(operand, *word++, labels, flags));
        // Low byte first: 0x1234 in two bytes is stored as 34 12.
        for (size_t i = 0; i < operandWidth(operand); ++i)
            bytes[operand.offset + i] = static_cast<u8>(value >> (8 * i));
    }
    if (word != words.end())
        return failure("the instruction takes fewer operands");

    if (layout.flagsIndex)
        bytes[layout.descriptors[*layout.flagsIndex].offset] = flags.bits;
    else if (hasFlagsWord)
        return failure("the instruction has no flags byte");
    return bytes;
}

void formatInstruction(std::string& text, const DecodedInstruction& instruction, const OperandWriter& writeJump,
                       const OperandWriter& writeMessage)
{
    const u8 flags = flagsOperandOf(instruction);
    std::vector<std::string> words;
    for (size_t i = 0; i < instruction.layout->count; ++i) {
        const OperandDescriptor operand = instruction.layout->descriptors[i];
        const u32 value = static_cast<u32>(instruction.operands[i]);
        if (operand.kind == OperandKind::Jump)
            words.push_back(writeJump(static_cast<u16>(value)));
        else if (operand.kind == OperandKind::Message && writeMessage)
            words.push_back(writeMessage(static_cast<u16>(value)));
        else if (operand.kind != OperandKind::Flags)
            words.push_back(formatOperand(operand.kind, {value, (flags & operand.flagBit) != 0}));
    }
    // Restores the form that takeComparison reads, 'a test b else label', from the operands a, b
    // and label. It replaces the whole list, so `flags=` has to be added after it.
    if (instruction.info->opcode == Opcode::If)
        words = {words[0], std::string(comparisonName(flags)), words[1], "else", words[2]};
    // Flags 0x15 with 0x11 owned leave 0x04 for `flags=`; without that word those bits would
    // vanish from the text.
    if (const u8 otherBits = flags & ~ownedFlagBits(*instruction.info, *instruction.layout))
        words.push_back(concat(kFlagsWord, formatOperand(OperandKind::Flags, {otherBits})));

    text += concat("    ", instruction.info->name);
    for (const std::string& word : words)
        text += ' ' + word;
}

} // namespace corvath
