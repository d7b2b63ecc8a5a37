/*
 * Turns one operand word of script text into bytecode bits and back. parseOperand and
 * formatOperand each switch on the operand's kind and hand the harder kinds to small helpers. Each
 * parsing helper answers none on a wrong form or range, so one form can be tried after another.
 * The bits alone do not tell a constant from a variable in a flag-selected operand, so isConstant
 * travels beside them.
 */
#include "fieldscript/text/OperandText.h"

#include "base/Arithmetic.h"
#include "base/Strings.h"
#include "fieldscript/text/ScriptWords.h"

namespace corvath {

namespace {

using Parsed = std::optional<WrittenOperand>;

// Both directions read this table, so a word and its value stay paired.
constexpr std::pair<std::string_view, u8> kActorWords[] = {
    {"self", kActorOperandSelf},
    {"party0", kActorOperandParty0},
    {"party1", kActorOperandParty1},
    {"party2", kActorOperandParty2},
};

// An empty prefix fits every word, which is how the plain number kinds use this. A negative number
// keeps its two's complement bits: -1 becomes 0xFFFFFFFF, and wrap16 brings it back when it is
// written out.
Parsed parseNumberBehind(std::string_view prefix, std::string_view word, s64 lowest, s64 highest)
{
    if (!word.starts_with(prefix))
        return std::nullopt;
    const std::optional<s64> number = parseScriptNumber(word.substr(prefix.size()), lowest, highest);
    if (!number)
        return std::nullopt;
    return WrittenOperand{static_cast<u32>(*number), true};
}

Parsed parseVariable(std::string_view word, u32 highest)
{
    constexpr std::string_view kOpening = "var[";
    if (!word.starts_with(kOpening) || !word.ends_with(']'))
        return std::nullopt;
    // The address is hexadecimal without "0x": "var[1F]" has 7 characters, 7 - 4 - 1 leaves "1F",
    // and the value is 31. The length cannot run below 0, since a word that passes both tests has
    // at least the 5 characters of "var[]".
    const std::optional<u64> address =
        parseUnsigned(word.substr(kOpening.size(), word.size() - kOpening.size() - 1), 16);
    if (!address || *address > highest)
        return std::nullopt;
    return WrittenOperand{static_cast<u32>(*address), false};
}

// Literals and variables share one number, told apart by kValueLiteralBit. Both are held to
// kValueLiteralMask, so that an address does not reach into that bit.
Parsed parseValue(std::string_view word)
{
    if (const Parsed literal = parseNumberBehind("#", word, 0, kValueLiteralMask))
        return WrittenOperand{literal->value | kValueLiteralBit, true};
    return parseVariable(word, kValueLiteralMask);
}

Parsed parseFlagSelected(std::string_view word)
{
    // "#5" and "var[5]" give the same value of 5; only isConstant differs.
    const Parsed constant = parseNumberBehind("#", word, INT16_MIN, INT16_MAX);
    return constant ? constant : parseVariable(word, UINT16_MAX);
}

Parsed parseActor(std::string_view word)
{
    for (const auto& [name, value] : kActorWords) {
        if (word == name)
            return WrittenOperand{value};
    }
    return parseNumberBehind("actor", word, 0, UINT8_MAX);
}

Parsed parseScript(std::string_view word)
{
    const size_t at = word.find('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    // "script3@5" splits into "script3" and "@5", the '@' staying with the second half as its
    // prefix. Entries to 31 and priorities to 7 make 32 * 8 = 256 pairs, as many as a byte can
    // hold.
    const Parsed entry = parseNumberBehind("script", word.substr(0, at), 0, 31);
    const Parsed priority = parseNumberBehind("@", word.substr(at), 0, 7);
    if (!entry || !priority)
        return std::nullopt;
    return WrittenOperand{ScriptReference{static_cast<u8>(entry->value), static_cast<u8>(priority->value)}.byte()};
}

std::string formatVariable(u32 address)
{
    return concat("var[", hexUpper(address, 3), "]");
}

std::string formatActor(u32 actor)
{
    // A named value is written by its name, even if it was read as "actor" and a number.
    for (const auto& [name, value] : kActorWords) {
        if (actor == value)
            return std::string(name);
    }
    return concat("actor", actor);
}

std::string formatScript(ScriptReference script)
{
    return concat("script", script.entry, "@", script.priority);
}

} // namespace

std::optional<WrittenOperand> parseOperand(OperandKind kind, std::string_view word)
{
    switch (kind) {
    case OperandKind::Byte:
    case OperandKind::Flags: return parseNumberBehind("", word, 0, UINT8_MAX);
    case OperandKind::Word: return parseNumberBehind("", word, 0, UINT16_MAX);
    case OperandKind::SignedWord: return parseNumberBehind("", word, INT16_MIN, INT16_MAX);
    case OperandKind::Long: return parseNumberBehind("", word, 0, UINT32_MAX);
    case OperandKind::Value: return parseValue(word);
    case OperandKind::Variable: return parseVariable(word, UINT16_MAX);
    case OperandKind::Actor: return parseActor(word);
    case OperandKind::Script: return parseScript(word);
    // The offset may be decimal or hexadecimal when read, so "@16" and "@0x10" are the same jump;
    // it is written in hexadecimal.
    case OperandKind::Jump: return parseNumberBehind("@", word, 0, UINT16_MAX);
    case OperandKind::Message: return parseNumberBehind("msg", word, 0, UINT16_MAX);
    case OperandKind::FlagSelected: return parseFlagSelected(word);
    }
    return std::nullopt;
}

std::string formatOperand(OperandKind kind, WrittenOperand operand)
{
    const u32 value = operand.value;
    switch (kind) {
    case OperandKind::Byte: return concat(value);
    case OperandKind::Flags: return "0x" + hexUpper(value, 2);
    case OperandKind::Word:
    case OperandKind::Long: return "0x" + hexUpper(value);
    case OperandKind::SignedWord: return concat(wrap16(value));
    case OperandKind::Value:
        return value & kValueLiteralBit ? concat("#", value & kValueLiteralMask) : formatVariable(value);
    case OperandKind::Variable: return formatVariable(value);
    case OperandKind::Actor: return formatActor(value);
    case OperandKind::Script: return formatScript(ScriptReference::fromByte(static_cast<u8>(value)));
    case OperandKind::Jump: return "@0x" + hexUpper(value, 4);
    case OperandKind::Message: return concat("msg", value);
    case OperandKind::FlagSelected: return operand.isConstant ? concat("#", wrap16(value)) : formatVariable(value);
    }
    return {};
}

} // namespace corvath
