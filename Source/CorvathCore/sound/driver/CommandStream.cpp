#include "sound/driver/CommandStream.h"

#include "base/ByteReader.h"

#include <string_view>

namespace corvath {

namespace {

/// Sixteen opcodes to a row, from 0x80; a dot is no command.
constexpr std::string_view kOperandCounts = "11........0..130"
                                            "00..1002100.323."
                                            "112.1112.11.1100"
                                            "000011003.00300."
                                            "03111112111....."
                                            "1112201133000..."
                                            "1121330011213300"
                                            "332..01132..2110";

/// A note event's bytes: the velocity, then its key.
constexpr size_t kNoteKeyByte = 1;
/// A command's bytes: the opcode, then its operands.
constexpr size_t kFirstOperandByte = 1;
/// A time signature's beats to a measure, then the beat's unit, which divides a whole note.
constexpr size_t kBeatUnitOperand = 1;

std::optional<size_t> noteLength(ByteSpan event)
{
    const u8 key = loadAt<u8>(event, kNoteKeyByte);
    if (key >= kSemitonesPerOctave * kNoteLengths.size())
        return std::nullopt;
    return key % kNoteLengths.size() == 0 ? 3 : 2;
}

std::optional<size_t> commandLength(ByteSpan event)
{
    const auto operands = sequenceOperandCount(event[0]);
    const bool dividesByZero = SequenceOp{event[0]} == SequenceOp::TimeSignature &&
                               loadAt<u8>(event, kFirstOperandByte + kBeatUnitOperand) == 0;
    if (!operands || dividesByZero)
        return std::nullopt;
    return *operands + 1;
}

} // namespace

std::optional<size_t> sequenceOperandCount(u8 opcode)
{
    if (opcode < kFirstSequenceOp || kOperandCounts[opcode - kFirstSequenceOp] == '.')
        return std::nullopt;
    return kOperandCounts[opcode - kFirstSequenceOp] - '0';
}

bool isWholeCommandStream(ByteSpan file, size_t offset)
{
    while (offset < file.size()) {
        const ByteSpan event = file.subspan(offset);
        const auto length = event[0] < kFirstSequenceOp ? noteLength(event) : commandLength(event);
        if (!length || *length > event.size())
            return false;
        if (const SequenceOp op{event[0]}; op == SequenceOp::End || op == SequenceOp::JumpToEffect)
            return true;
        offset += *length;
    }
    return false;
}

} // namespace corvath
