/*
 * Assembles a battle event's text into its binary image in two passes. The source is first split
 * into lines of tokens; placeLabels then walks them to give each label its offset and to collect
 * the contexts, and emit writes the instructions, by then able to resolve jumps forward as well as
 * back. Both passes read the same spelling table, so the lengths counted in the first must match
 * the bytes written in the second. Text that does not fit is refused rather than mended.
 */
#include "Formats/BattleEventWriter.h"

#include "base/ByteWriter.h"

#include <charconv>
#include <map>
#include <sstream>

namespace sample {

namespace {

// The letters of an instruction's operands:
//   B a byte, W a word, O an operand (#n or vN), V a word naming a variable,
//   X a value that the flag byte reads (#n sets its bit, vN does not), F the flag byte, L a label's offset.
const std::vector<EventInstructionSpelling> kSpellings{
    {"end", 0, ""},
    {"jump", 1, "L"},
    {"testOrJump", 2, "XXFL"},
    {"startEntry", 3, "BB"},
    {"startEntryWaitRunning", 4, "BB"},
    {"startEntryWaitEnded", 5, "BB"},
    {"set", 6, "VXF"},
    {"setOne", 7, "V"},
    {"setZero", 8, "V"},
    {"add", 9, "VXF"},
    {"subtract", 10, "VXF"},
    {"orBits", 11, "VXF"},
    {"clearBits", 12, "VXF"},
    {"increment", 13, "V"},
    {"decrement", 14, "V"},
    {"andBits", 15, "VXF"},
    {"orBitsAgain", 16, "VXF"},
    {"xorBits", 17, "VXF"},
    {"shiftLeft", 18, "VV"},
    {"shiftRight", 19, "VV"},
    {"random", 20, "V"},
    {"randomBelow", 21, "WV"},
    {"multiply", 22, "VXF"},
    {"divide", 23, "VXF"},
    {"say", 24, "WB"},
    {"sayAs", 25, "BWB"},
    {"setMessageLayout", 26, "OOOOO"},
    {"setSpeaker", 27, "B"},
    {"setInputModeTwo", 28, ""},
    {"setInputModeOne", 29, ""},
    {"eventOpZeroAll", 30, "O"},
    {"eventOpZeroNone", 31, "O"},
    {"endEvents", 32, ""},
    {"markClosing", 33, ""},
    {"endRunAfterPass", 34, ""},
    {"performAndWait", 35, "OOO"},
    {"setResultWord", 36, "OO"},
    {"allowDefeat", 37, ""},
    {"setReturnPlace", 38, "OOOO"},
    {"setResultRecord", 39, "OOOO"},
    {"eventOpZeroBytes", 40, "BBBBB"},
    {"eventOpOne", 41, "OOOO"},
    {"animateEventSprite", 42, "OO"},
    {"wait", 43, "O"},
    {"setRunMark", 44, "BB"},
    {"playEventMusic", 45, "O"},
    {"playEventMusicSilent", 46, "O"},
    {"setSongVolume", 47, "OO"},
    {"muteOrRestoreSong", 48, "O"},
    {"eventOpFourteen", 49, "OOOO"},
    {"noOperation", 50, ""},
    {"stopEventMusic", 51, ""},
    {"noOperationAgain", 52, ""},
    {"openEventSprite", 53, "OO"},
    {"closeEventSprite", 54, "O"},
    {"winBattle", 55, ""},
    {"perform", 56, "OOO"},
    {"boardGear", 57, ""},
    {"actorOpSixteen", 58, "OO"},
    {"actorOpSeventeen", 59, "O"},
    {"actorOpEighteen", 60, "O"},
    {"actorOpNineteen", 61, "O"},
    {"actorPerformAndWait", 62, "OOOO"},
    {"actorPerformAndWaitAgain", 63, "OOOO"},
    {"closeEventSpriteAndReset", 64, "O"},
    {"eventOpFifteen", 65, "OOO"},
    {"leaderSequence", 66, ""},
    {"eventOpTwentySeven", 67, ""},
    {"eventOpTwentyEight", 68, ""},
    {"actionOnTarget", 69, "OOOO"},
    {"actionAndWait", 70, "OOO"},
    {"stageOpAndWait", 71, ""},
    {"stageOpAndWaitWith", 72, "OO"},
    {"setResultByte", 73, "O"},
    {"boostLeaderGear", 74, ""},
    {"markCombatant", 75, "O"},
};

/// The tests of `testOrJump`, by the names the text gives them.
const std::map<std::string_view, u8> kTests{
    {"equal", 0},   {"differ", 1}, {"greater", 2}, {"less", 3},      {"atLeast", 4}, {"atMost", 5},
    {"anyBits", 6}, {"either", 8}, {"bitSet", 9},  {"bitClear", 10}, {"never", 11},
};

// More contexts than this, or more entries in one context, are refused while labels are placed.
constexpr u32 kMaxContexts = 16;
constexpr u32 kEntries = 8;

// Must agree with what emit writes for the letter, or every label after such an instruction is
// off. An unknown letter counts as 2 here, but emit refuses it.
u32 letterLength(char letter)
{
    return letter == 'B' || letter == 'F' ? 1 : 2;
}

// A linear search by exact name. The reference points into the constant table, so it stays good
// while a line is emitted.
const EventInstructionSpelling& spellingOf(std::string_view name)
{
    for (const EventInstructionSpelling& spelling : kSpellings)
        if (spelling.name == name)
            return spelling;
    refuse("a battle event's script names no instruction \"", name, "\"");
}

// The whole token must be decimal digits: a sign, a trailing letter or an empty token is refused,
// and so is "0x10", where parsing stops after the 0.
u32 number(std::string_view token, u32 largest)
{
    u32 value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc{} || end != token.data() + token.size() || value > largest)
        refuse("a battle event's script has \"", token, "\" where a number up to ", largest, " belongs");
    return value;
}

/// `#n` or `vN` as an operand word, and whether it is the value itself.
std::pair<u16, bool> value(std::string_view token)
{
    if (token.starts_with('#'))
        return {static_cast<u16>(number(token.substr(1), 0xFFFF)), true};
    // A variable is named by its byte offset, two bytes each: v3 becomes 6, and the largest, v511,
    // becomes 1022.
    if (token.starts_with('v'))
        return {static_cast<u16>(2 * number(token.substr(1), 511)), false};
    refuse("a battle event's script has \"", token, "\" where #n or vN belongs");
}

struct Line {
    std::vector<std::string> tokens;
};

// Lines that are blank or hold nothing but a comment are dropped, so each Line kept has at least
// one token and tokens[0] can be read without a check.
std::vector<Line> splitLines(std::string_view source)
{
    std::vector<Line> lines;
    std::istringstream in{std::string(source)};
    std::string text;
    while (std::getline(in, text)) {
        // With no ';' find gives npos, and substr keeps the whole line.
        text = text.substr(0, text.find(';'));
        std::istringstream words(text);
        Line line;
        for (std::string word; words >> word;)
            line.tokens.push_back(word);
        if (!line.tokens.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

// Holds one script while it is assembled. It serves for a single write(), since labels_ and
// contexts_ are filled along the way and a second pass would find its labels already placed.
class Assembler {
public:
    explicit Assembler(std::string_view source) : lines_(splitLines(source)) {}

    Bytes write()
    {
        // Must come before emit, which looks labels up as it writes.
        placeLabels();
        for (const Line& line : lines_)
            if (isInstruction(line))
                emit(line);
        ByteWriter image;
        // The image opens with 64 zero bytes and the context count, then 16 bytes for each
        // context, then the code. With two contexts the code starts at 64 + 4 + 32 = 100.
        image.bytes(Bytes(64, 0));
        image.write<u32>(static_cast<u32>(contexts_.size()));
        // Contexts always take eight entries; those left out and those given as "-" are written as
        // 0.
        for (const std::vector<std::string>& entries : contexts_)
            for (u32 e = 0; e < kEntries; ++e)
                image.write<u16>(e < entries.size() && entries[e] != "-" ? label(entries[e]) : u16{0});
        image.bytes(code_.take());
        return image.take();
    }

private:
    // A label has to stand alone on its line. In "opening: end" the first token would be looked up
    // as an instruction and refused.
    static bool isLabel(const Line& line) { return line.tokens.size() == 1 && line.tokens[0].ends_with(':'); }
    static bool isContext(const Line& line) { return line.tokens[0] == "context"; }
    bool isInstruction(const Line& line) const { return !isLabel(line) && !isContext(line); }

    void placeLabels()
    {
        // Offsets count from the start of the code, not of the image, so the number of contexts
        // does not move them.
        u32 at = 0;
        for (const Line& line : lines_) {
            if (isLabel(line)) {
                const std::string name = line.tokens[0].substr(0, line.tokens[0].size() - 1);
                if (!labels_.emplace(name, static_cast<u16>(at)).second)
                    refuse("a battle event's script places label ", name, " twice");
            } else if (isContext(line)) {
                if (contexts_.size() == kMaxContexts || line.tokens.size() > 1 + kEntries)
                    refuse("a battle event's script has more contexts or entries than the machine holds");
                // Entries are kept as names, since their labels may come later in the text.
                contexts_.emplace_back(line.tokens.begin() + 1, line.tokens.end());
            } else {
                // A label between two instructions gets the length of everything before it: after
                // "jump" (3 bytes) and "say" (4 bytes) it lies at 7.
                at += spelledLength(spellingOf(line.tokens[0]));
            }
        }
    }

    u16 label(const std::string& name) const
    {
        const auto found = labels_.find(name);
        if (found == labels_.end())
            refuse("a battle event's script names no label ", name);
        return found->second;
    }

    // Walks the spelling's letters and takes a token for each, except for the flag byte, which
    // takes one in testOrJump alone. For example, "set v3 #5" writes opcode 6, the word 6, the
    // word 5 and the flag byte 0x40.
    void emit(const Line& line)
    {
        const EventInstructionSpelling& spelling = spellingOf(line.tokens[0]);
        code_.write<u8>(spelling.opcode);
        size_t next = 1;
        // Hands out the next token and refuses when the line has run out.
        const auto take = [&]() -> const std::string& {
            if (next >= line.tokens.size())
                refuse("the battle event's ", spelling.name, " lacks an operand");
            return line.tokens[next++];
        };
        // Gathered from the X operands and written at F, so a spelling must put F after its
        // values.
        u8 flags = 0;
        // Counts V and X operands together, which is how an X knows whether it is the first or the
        // second value.
        u32 values = 0;
        for (const char letter : spelling.operands) {
            switch (letter) {
            case 'B': code_.write<u8>(static_cast<u8>(number(take(), 255))); break;
            case 'W': code_.write<u16>(static_cast<u16>(number(take(), 0xFFFF))); break;
            case 'L': code_.write<u16>(label(take())); break;
            case 'V': {
                const auto [word, immediate] = value(take());
                if (immediate)
                    refuse("the battle event's ", spelling.name, " needs a variable");
                code_.write<u16>(word);
                ++values;
                break;
            }
            case 'O': {
                const auto [word, immediate] = value(take());
                // Bit 15 is taken by the mark of an immediate value, which leaves 15 bits for the
                // number.
                if (immediate && word > 0x7FFF)
                    refuse("the battle event's ", spelling.name, " takes operands up to 32767");
                // #5 becomes 0x8005, while v5 becomes 10 with the top bit clear.
                code_.write<u16>(immediate ? static_cast<u16>(word | 0x8000) : word);
                break;
            }
            case 'X': {
                const auto [word, immediate] = value(take());
                // In "VXF" the variable has already been counted, so an immediate X sets 0x40;
                // 0x80 arises only when an X comes first, as in testOrJump.
                if (immediate)
                    flags |= static_cast<u8>(values == 0 ? 0x80 : 0x40);
                code_.write<u16>(word);
                ++values;
                break;
            }
            case 'F': {
                // The test shares the byte with the immediate bits: "testOrJump v1 #10 less there"
                // gives 0x40 | 3 = 0x43.
                if (spelling.opcode == 2) {
                    const auto test = kTests.find(take());
                    if (test == kTests.end())
                        refuse("the battle event's testOrJump names no test \"", line.tokens[next - 1], "\"");
                    flags |= test->second;
                }
                code_.write<u8>(flags);
                break;
            }
            default: refuse("the writer spells ", spelling.name, " with a letter it does not know");
            }
        }
        // Left-over tokens mean that the text and the spelling disagree, so they are refused
        // instead of ignored.
        if (next != line.tokens.size())
            refuse("the battle event's ", spelling.name, " has operands past its own");
    }

    std::vector<Line> lines_;
    std::map<std::string, u16> labels_;
    std::vector<std::vector<std::string>> contexts_;
    ByteWriter code_;
};

} // namespace

const std::vector<EventInstructionSpelling>& eventInstructionSpellings()
{
    return kSpellings;
}

u32 spelledLength(const EventInstructionSpelling& spelling)
{
    // The opcode's own byte. testOrJump, "XXFL", comes to 1 + 2 + 2 + 1 + 2 = 8.
    u32 length = 1;
    for (const char letter : spelling.operands)
        length += letterLength(letter);
    return length;
}

Bytes writeBattleEventScript(std::string_view source)
{
    return Assembler(source).write();
}

} // namespace sample
