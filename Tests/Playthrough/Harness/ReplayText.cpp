/*
 * Translates between a replay's text and its blanks. Reading descends from lines to runs, then to
 * each port's sample and its fields, and the first failure stops it and gains its line number on
 * the way out. Writing folds equal neighbouring blanks into one counted line. It puts the notes
 * first, then the end state, then the blanks, and `parseLine` depends on that order to know a note
 * from a later comment.
 */
#include "Playthrough/Harness/ReplayText.h"

#include "base/Sha1.h"
#include "base/Strings.h"

#include <algorithm>
#include <array>

namespace corvath::test {
namespace {

/// In port order, a bit to each.
constexpr std::array<std::string_view, kPadBitCount> kButtonNames{
    "Select", "L3", "R3", "Start", "Up",       "Right",  "Down",  "Left",
    "L2",     "R2", "L1", "R1",    "Triangle", "Circle", "Cross", "Square",
};

std::string buttonsText(PadButtons buttons)
{
    if (buttons.none())
        return "-";
    std::string text;
    // Walks the bits in order, so a set has just one spelling: Cross and Up come out as
    // "Up+Cross".
    for (u8 bit = 0; bit < kPadBitCount; ++bit)
        if (buttons.has(padButtonAt(bit)))
            text += concat(text.empty() ? "" : "+", kButtonNames[bit]);
    return text;
}

Result<PadButtons> parseButtons(std::string_view text)
{
    PadButtons buttons;
    if (text == "-")
        return buttons;
    for (const std::string_view name : split(text, '+')) {
        const auto found = std::ranges::find(kButtonNames, name);
        if (found == kButtonNames.end())
            return failure("\"", name, "\" is no button");
        // A name's place in the table is its bit: "Up" is entry 4 and sets bit 4. Reordering the
        // table would change what existing replays press.
        buttons.set(padButtonAt(static_cast<u8>(found - kButtonNames.begin())));
    }
    return buttons;
}

std::string sampleText(const PadSample& sample)
{
    std::string text = buttonsText(sample.buttons);
    // Both bytes are written when either is off centre. What is left out has to match a fresh
    // `PadSample`, since that is what the parser starts from.
    if (sample.stickX != kStickCentre || sample.stickY != kStickCentre)
        text += concat(" stick=", sample.stickX, ",", sample.stickY);
    if (sample.flags.has(PadSampleFlag::Analogue))
        text += " analogue";
    if (sample.stickButtons.any())
        text += concat(" bystick=", buttonsText(sample.stickButtons));
    if (sample.extraButtons.any())
        text += concat(" extra=", buttonsText(sample.extraButtons));
    return text;
}

Result<u8> parseStickByte(std::string_view text)
{
    const std::optional<u64> value = parseUnsigned(text);
    // Checked before the cast, which would turn 256 into 0.
    if (!value || *value > 255)
        return failure("\"", text, "\" is no stick byte");
    return static_cast<u8>(*value);
}

Outcome parseSampleField(std::string_view field, PadSample& sample)
{
    if (field == "analogue") {
        sample.flags.set(PadSampleFlag::Analogue);
        return {};
    }
    const size_t equals = field.find('=');
    const std::string_view key = field.substr(0, equals);
    // Without an equals sign `equals` is npos, and adding 1 would wrap to 0 and make the whole
    // field its own value.
    const std::string_view value = equals == std::string_view::npos ? "" : field.substr(equals + 1);
    if (key == "stick") {
        const std::vector<std::string_view> bytes = split(value, ',');
        if (bytes.size() != 2)
            return failure("a stick is two bytes, not \"", value, "\"");
        CORVATH_ASSIGN(sample.stickX, parseStickByte(bytes[0]));
        CORVATH_ASSIGN(sample.stickY, parseStickByte(bytes[1]));
        return {};
    }
    if (key == "bystick") {
        CORVATH_ASSIGN(sample.stickButtons, parseButtons(value));
        return {};
    }
    if (key == "extra") {
        CORVATH_ASSIGN(sample.extraButtons, parseButtons(value));
        return {};
    }
    return failure("\"", field, "\" is nothing that a sample holds");
}

Result<PadSample> parseSample(std::string_view text)
{
    std::vector<std::string_view> fields;
    // Runs of spaces split into empty pieces, which are dropped.
    for (const std::string_view field : split(trim(text), ' '))
        if (!field.empty())
            fields.push_back(field);
    if (fields.empty())
        return failure("a sample names no buttons");
    PadSample sample;
    // The first field is read as the buttons whatever it says, so a sample with only its stick
    // moved still needs the "-": "- stick=0,128".
    CORVATH_ASSIGN(sample.buttons, parseButtons(fields.front()));
    for (const std::string_view field : std::span(fields).subspan(1))
        CORVATH_CHECK(parseSampleField(field, sample));
    return sample;
}

std::string blankText(const ReplayBlank& blank)
{
    return blank.second == PadSample{} ? sampleText(blank.first)
                                       : concat(sampleText(blank.first), " | ", sampleText(blank.second));
}

/// "N sample [| sample]".
Outcome parseRun(std::string_view line, std::vector<ReplayBlank>& blanks)
{
    const size_t space = line.find(' ');
    const std::optional<u64> count = parseUnsigned(line.substr(0, space));
    // A count alone, such as "120", is refused for want of a sample, and a count of 0 because it
    // would stand for no blank.
    if (!count || *count == 0 || space == std::string_view::npos)
        return failure("a line begins with how many blanks it stands for");
    const std::string_view ports = line.substr(space + 1);
    // Only the first bar parts the ports. A second one stays in the second port's text and fails
    // there.
    const size_t bar = ports.find('|');
    ReplayBlank blank;
    CORVATH_ASSIGN(blank.first, parseSample(ports.substr(0, bar)));
    if (bar != std::string_view::npos)
        CORVATH_ASSIGN(blank.second, parseSample(ports.substr(bar + 1)));
    blanks.insert(blanks.end(), *count, blank);
    return {};
}

Outcome parseLine(std::string_view line, Replay& replay)
{
    const std::string_view content = trim(line.substr(0, line.find('#')));
    if (content.empty()) {
        // Keeps a comment only at the head, and only when the hash is the line's very first
        // character. A bare "#" is kept as an empty note, while an empty line is not.
        if (replay.blanks.empty() && replay.endState.empty() && line.starts_with('#'))
            replay.notes.emplace_back(trim(line.substr(1)));
        return {};
    }
    if (content.starts_with("ends ")) {
        const std::string_view digest = trim(content.substr(5));
        if (!parseSha1Hex(digest))
            return failure("\"", digest, "\" is no SHA-1");
        // Lowercase, so that it can be compared with the digits a digest is written in.
        replay.endState = toLowerAscii(digest);
        return {};
    }
    return parseRun(content, replay.blanks);
}

} // namespace

Result<Replay> parseReplay(std::string_view text)
{
    Replay replay;
    const std::vector<std::string_view> lines = splitLines(text);
    for (size_t index = 0; index < lines.size(); ++index)
        if (const Outcome parsed = parseLine(lines[index], replay); parsed.failed())
            return failure("line ", index + 1, ": ", parsed.error());
    // An end state is required, but blanks are not.
    if (replay.endState.empty())
        return failure("the replay says no state that it ends in");
    return replay;
}

std::string formatReplay(const Replay& replay)
{
    std::string text;
    for (const std::string& note : replay.notes)
        text += concat(note.empty() ? "#" : "# ", note, "\n");
    text += concat("ends ", replay.endState, "\n");
    for (size_t start = 0; start < replay.blanks.size();) {
        size_t end = start + 1;
        // Both ports must match for a run to go on. Blanks A, A, A, B give "3 A" and then "1 B",
        // the second run starting where the first ended.
        while (end < replay.blanks.size() && replay.blanks[end] == replay.blanks[start])
            ++end;
        text += concat(end - start, " ", blankText(replay.blanks[start]), "\n");
        start = end;
    }
    return text;
}

} // namespace corvath::test
