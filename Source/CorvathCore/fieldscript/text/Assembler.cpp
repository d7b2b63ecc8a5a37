/*
 * Turns script text into bytecode in three passes that share one Assembler object. The first reads
 * the lines, appends their bytes and records labels and names, but puts placeholder bytes where an
 * instruction's operands go. The second fills those in, and the third resolves the `entry`
 * targets. The later passes wait because a word may name a label that stands further down. The
 * line number kept with each pending item lets a late failure still name its line.
 */
#include "fieldscript/text/Assembler.h"

#include "base/ByteWriter.h"
#include "field/map/EventScriptImage.h"
#include "fieldscript/text/InstructionText.h"

#include <algorithm>

namespace corvath {

namespace {

/// An instruction whose bytes are reserved. Its operands wait until every label is known.
struct PendingInstruction {
    size_t line;
    const InstructionInfo* info;
    const OperandLayout* layout;
    // An index into the bytecode buffer, so the base isn't part of it: with base 0x100, a one-byte
    // opcode at the very start gives 1.
    size_t operandIndex;
    // Views into the text or into the definitions, so both must stay in place until the operands
    // are filled in.
    Words words;
};

struct PendingEntry {
    size_t line;
    ScriptStart start;
    // The word as written: `define` isn't applied to it.
    std::string_view target;
};

Outcome onLine(size_t line, const Outcome& outcome)
{
    return outcome.ok() ? outcome : outcome.withContext(concat("line ", line));
}

std::optional<ScriptStart> parseActorAndScript(std::string_view actorWord, std::string_view scriptWord)
{
    const std::optional<s64> actor = parseScriptNumber(actorWord, 0, kMaxScriptActors - 1);
    const std::optional<s64> script = parseScriptNumber(scriptWord, 0, kEntriesPerActor - 1);
    if (!actor || !script)
        return std::nullopt;
    return ScriptStart{static_cast<s32>(*actor), static_cast<s32>(*script)};
}

std::optional<u64> parseVariableAddress(std::string_view digits)
{
    const std::optional<u64> address = parseUnsigned(digits, 16);
    return address && *address % 2 == 0 && *address < kVariableAddressLimit ? address : std::nullopt;
}

std::optional<s64> parseOctant(std::string_view word)
{
    return word == "keep" ? Entrance::kKeep : parseScriptNumber(word, 0, UINT8_MAX);
}

class Assembler {
public:
    explicit Assembler(const AssemblyContext& context)
        : definitions_(context.definitions.begin(), context.definitions.end())
    {
        script_.base = context.base;
    }

    Result<AssembledScript> assemble(std::string_view text)
    {
        for (const std::string_view line : split(text, '\n')) {
            ++line_;
            CORVATH_CHECK(onLine(line_, readLine(splitWords(line))));
        }
        for (const PendingInstruction& instruction : instructions_)
            CORVATH_CHECK(onLine(instruction.line, fillOperands(instruction)));
        for (const PendingEntry& entry : entries_)
            CORVATH_CHECK(onLine(entry.line, resolveEntry(entry)));
        // Moves the result out, so an Assembler can be used for one text.
        return std::move(script_);
    }

private:
    // Stays a size_t, so a full bytecode shows as kMaxBytecodeLength and doesn't wrap round to 0.
    size_t offset() const { return script_.base + script_.bytecode.size(); }

    Outcome readLine(const Words& words)
    {
        using Reader = Outcome (Assembler::*)(const Words&);
        static constexpr std::pair<std::string_view, Reader> kKeywords[] = {
            {"actors", &Assembler::readActorCount},
            {"unsigned", &Assembler::readUnsigned},
            {"entry", &Assembler::readEntry},
            {"define", &Assembler::readDefinition},
            {"entrances", &Assembler::readEntranceMark},
            {"entrance", &Assembler::readEntrance},
            {"data", &Assembler::readData},
        };
        if (words.empty())
            return {};
        // Tested before the keywords, so `data:` goes to readHeading and not to readData.
        if (words.back().ends_with(':'))
            return readHeading(words);
        for (const auto& [keyword, read] : kKeywords) {
            if (words.front() == keyword)
                return (this->*read)(words);
        }
        return readInstruction(words);
    }

    /// A script line or a label.
    Outcome readHeading(const Words& words)
    {
        // append() lets the bytecode grow to exactly the limit, but the offset there is already
        // too large for a label.
        if (offset() >= kMaxBytecodeLength)
            return failure("a label past what a 16-bit offset reaches");
        const std::string_view last = words.back().substr(0, words.back().size() - 1);
        if (words.size() == 4 && words[0] == "actor" && words[2] == "script") {
            const std::optional<ScriptStart> start = parseActorAndScript(words[1], last);
            if (!start)
                return failure("a script's line reads 'actor N script N:'");
            return addScript(*start, static_cast<u16>(offset()));
        }
        if (words.size() != 1 || !isMapModName(last))
            return failure("a label is one name and a colon");
        CORVATH_CHECK(requireNewName(last));
        script_.labels.emplace(last, offset());
        return {};
    }

    Outcome readActorCount(const Words& words)
    {
        const std::optional<s64> count =
            words.size() == 2 ? parseScriptNumber(words[1], 0, kMaxScriptActors) : std::nullopt;
        if (!count || script_.hasActorCount)
            return failure("'actors' takes the actor count, once");
        script_.actorCount = static_cast<s32>(*count);
        script_.hasActorCount = true;
        return {};
    }

    Outcome readUnsigned(const Words& words)
    {
        for (const std::string_view item : std::span(words).subspan(1)) {
            // An item without a dash is both ends of its own range. 010-016 adds 010, 012, 014 and
            // 016.
            const Words ends = split(item, '-');
            const std::optional<u64> first = parseVariableAddress(ends.front());
            const std::optional<u64> last = parseVariableAddress(ends.back());
            if (ends.size() > 2 || !first || !last || *first > *last)
                return failure("not a variable's address or a range of them: '", item, "'");
            for (u64 address = *first; address <= *last; address += 2)
                script_.unsignedAddresses.push_back(static_cast<u16>(address));
        }
        return {};
    }

    Outcome readEntry(const Words& words)
    {
        const std::optional<ScriptStart> start =
            words.size() == 4 ? parseActorAndScript(words[1], words[2]) : std::nullopt;
        if (!start)
            return failure("an entry point reads 'entry actor script target'");
        entries_.push_back({line_, *start, words[3]});
        return {};
    }

    Outcome readDefinition(const Words& words)
    {
        if (words.size() != 3 || !isMapModName(words[1]))
            return failure("a definition reads 'define Name operand'");
        CORVATH_CHECK(requireNewName(words[1]));
        // The operand is looked up once, now: after `define A 5`, `define B A` stores 5 for B. A
        // name defined further down isn't followed.
        definitions_.emplace(words[1], substituted(words[2]));
        return {};
    }

    // A nonzero base makes offset() nonzero from the start, so a patch with one can't hold the
    // mark.
    Outcome readEntranceMark(const Words& words)
    {
        // Only the offset's 16 bits count: at the very end it is the append that fails.
        if (words.size() != 1 || static_cast<u16>(offset()) != 0)
            return failure("'entrances' stands alone, where the bytecode begins");
        return append(Bytes{kEntranceMark});
    }

    Outcome readEntrance(const Words& words)
    {
        if (words.size() != 11 || words[1] != "x" || words[3] != "z" || words[5] != "layer" || words[7] != "camera" ||
            words[9] != "facing")
            return failure("an entrance reads 'entrance x N z N layer N camera N facing N'");
        const std::optional<s64> x = parseScriptNumber(words[2], INT16_MIN, INT16_MAX);
        const std::optional<s64> z = parseScriptNumber(words[4], INT16_MIN, INT16_MAX);
        const std::optional<s64> layer = parseScriptNumber(words[6], 0, UINT8_MAX);
        const std::optional<s64> camera = parseOctant(words[8]);
        const std::optional<s64> facing = parseOctant(words[10]);
        if (!x || !z || !layer || !camera || !facing)
            return failure("an entrance's number is out of range");

        // The record is x, z, layer, camera and facing, seven bytes in all, in the same order as
        // on the line.
        ByteWriter out;
        out.write<s16>(static_cast<s16>(*x));
        out.write<s16>(static_cast<s16>(*z));
        for (const s64 byte : {*layer, *camera, *facing})
            out.write<u8>(static_cast<u8>(byte));
        return append(out.data());
    }

    Outcome readData(const Words& words)
    {
        for (const std::string_view word : std::span(words).subspan(1)) {
            const std::optional<u64> byte = word.size() == 2 ? parseUnsigned(word, 16) : std::nullopt;
            if (!byte)
                return failure("data is bytes of two hexadecimal digits, not '", word, "'");
            CORVATH_CHECK(append(Bytes{static_cast<u8>(*byte)}));
        }
        return {};
    }

    Outcome readInstruction(const Words& words)
    {
        const InstructionInfo* const info = findInstructionByName(words.front());
        if (!info)
            return failure("no instruction is named '", words.front(), "'");
        Words operands;
        // Names are replaced here and not in the second pass, so a `define` line applies to the
        // lines below it alone.
        for (const std::string_view word : std::span(words).subspan(1))
            operands.push_back(substituted(word));

        // Chooses the layout. An instruction with alternatives needs this byte, and a defined name
        // may supply it. For others the word may well be a label or too large for a byte, and then
        // 0 stands in.
        const std::optional<s64> first = operands.empty() ? std::nullopt : parseScriptNumber(operands[0], 0, UINT8_MAX);
        if (info->hasAlternative() && !first)
            return failure("the instruction's first operand is a byte that selects the rest");
        const OperandLayout& layout = layoutFor(*info, static_cast<u8>(first.value_or(0)));

        ByteWriter out;
        out.writeBigEndian(static_cast<u16>(info->opcode), opcodeLength(info->opcode));
        // Taken before the append, so the index is the bytes so far plus the opcode: 10 bytes and
        // a one-byte opcode give 11.
        instructions_.push_back({line_, info, &layout, script_.bytecode.size() + out.size(), std::move(operands)});
        // Reserving the full operand length now keeps the offsets of later labels right before the
        // operands' values are known.
        out.fill(layout.totalBytes);
        return append(out.data());
    }

    Outcome fillOperands(const PendingInstruction& pending)
    {
        // encodeOperands returns layout.totalBytes bytes, just what readInstruction reserved, so
        // the copy stays inside this instruction.
        CORVATH_TRY(bytes, encodeOperands(*pending.info, *pending.layout, pending.words, script_.labels));
        std::ranges::copy(bytes, script_.bytecode.begin() + pending.operandIndex);
        return {};
    }

    Outcome resolveEntry(const PendingEntry& entry)
    {
        CORVATH_TRY(target, resolveJumpTarget(entry.target, script_.labels));
        return addScript(entry.start, target);
    }

    // Takes both script lines and `entry` lines, so a script given once by each also fails.
    Outcome addScript(ScriptStart start, u16 at)
    {
        const auto isSame = [&](ScriptStart other) {
            return other.actor == start.actor && other.script == start.script;
        };
        if (std::ranges::any_of(script_.scripts, isSame))
            return failure("a script given twice");
        start.offset = at;
        script_.scripts.push_back(start);
        return {};
    }

    Outcome requireNewName(std::string_view name) const
    {
        // Labels and definitions share one set of names. An operand is looked up among the
        // definitions first, so a definition would hide a label of the same name.
        if (definitions_.contains(name) || script_.labels.contains(name))
            return failure("a name defined twice: '", name, "'");
        return {};
    }

    // Replaces whole words: `flags=A` stays as it is even when A is defined. The view that comes
    // back may point into definitions_, whose strings stay put as names are added.
    std::string_view substituted(std::string_view word) const
    {
        const auto definition = definitions_.find(word);
        return definition == definitions_.end() ? word : definition->second;
    }

    Outcome append(ByteSpan bytes)
    {
        // Compares the length after the append, so filling the space exactly is allowed, and
        // nothing is added on failure.
        if (offset() + bytes.size() > kMaxBytecodeLength)
            return failure("the bytecode outgrows what a 16-bit offset reaches");
        script_.bytecode.insert(script_.bytecode.end(), bytes.begin(), bytes.end());
        return {};
    }

    AssembledScript script_;
    std::map<std::string, std::string, std::less<>> definitions_;
    std::vector<PendingInstruction> instructions_;
    std::vector<PendingEntry> entries_;
    // Counts from 1 and stands at the last line after the first pass, which is why pending items
    // carry their own number.
    size_t line_ = 0;
};

} // namespace

Result<AssembledScript> assembleFieldScript(std::string_view text, const AssemblyContext& context)
{
    return Assembler(context).assemble(text);
}

} // namespace corvath
