/*
 * Turns a shape string into the byte layout of an instruction's operands, and comparison codes
 * into text and back. A shape is read word by word: the first letter picks the operand's kind, and
 * the kind's width decides where the next operand starts.
 */
#include "fieldscript/code/Operands.h"

#include "base/Strings.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr std::array<std::string_view, 16> kComparisonNames{
    "==", "!=",    ">",  "<",      ">=",     "<=",     "&",      "test7",
    "|",  "test9", "~&", "test11", "test12", "test13", "test14", "test15"};

OperandKind kindOfLetter(char letter)
{
    switch (letter) {
    case 'w': return OperandKind::Word;
    case 'h': return OperandKind::SignedWord;
    case 'l': return OperandKind::Long;
    case 'v': return OperandKind::Value;
    case 'V': return OperandKind::Variable;
    case 'a': return OperandKind::Actor;
    case 's': return OperandKind::Script;
    case 'j': return OperandKind::Jump;
    case 'm': return OperandKind::Message;
    case 'f': return OperandKind::Flags;
    case 'o': return OperandKind::FlagSelected;
    default: return OperandKind::Byte;
    }
}

} // namespace

OperandLayout parseOperandShape(std::string_view shape)
{
    OperandLayout layout;
    if (shape.empty())
        return layout;
    for (const std::string_view word : split(shape, ' ')) {
        // The offset is the byte total so far: "V o40 f" puts its operands at 0, 2 and 4, five
        // bytes in all, with flag union 0x40 and flags index 2.
        OperandDescriptor operand{.kind = kindOfLetter(word.front()), .offset = layout.totalBytes};
        if (operand.kind == OperandKind::FlagSelected)
            operand.flagBit = static_cast<u8>(parseUnsigned(word.substr(1), 16).value_or(0));
        if (operand.kind == OperandKind::Flags)
            layout.flagsIndex = layout.count;
        layout.flagUnion |= operand.flagBit;
        layout.totalBytes += operandWidth(operand);
        // A shape may hold at most `kMaxOperands` words, the room in this array.
        layout.descriptors[layout.count++] = operand;
    }
    return layout;
}

std::string_view comparisonName(u8 code)
{
    // The mask keeps the index within the 16 names, so a flags byte of 0x83 gives "<" as 3 does.
    return kComparisonNames[code & kComparisonMask];
}

std::optional<u8> parseComparison(std::string_view text)
{
    const auto found = std::ranges::find(kComparisonNames, text);
    if (found == kComparisonNames.end())
        return std::nullopt;
    return static_cast<u8>(found - kComparisonNames.begin());
}

} // namespace corvath
