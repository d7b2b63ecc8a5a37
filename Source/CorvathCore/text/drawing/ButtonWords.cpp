/*
 * Turns a run of glyphs into ASCII, one character for each glyph, so that a position in the string
 * is also an index into the glyphs. The string is then read word by word, and a button's name
 * counts only when the words behind it lead to "button". That look ahead works on a copy of the
 * rest, so in "L1 and R1 buttons" both names are found.
 */
#include "text/drawing/ButtonWords.h"

#include "base/Strings.h"
#include "kernel/pad/PadButtons.h"
#include "text/codec/AsciiGlyphs.h"

#include <algorithm>
#include <bit>

namespace corvath {
namespace {

struct ButtonName {
    std::string_view name;
    PadButton button;
    bool dpad = false;
};

constexpr ButtonName kButtonNames[] = {
    {"L1", PadButton::L1},
    {"L2", PadButton::L2},
    {"R1", PadButton::R1},
    {"R2", PadButton::R2},
    {"Start", PadButton::Start},
    {"Select", PadButton::Select},
    {"Directional", PadButton::Up, true},
};

// Neither a letter, a digit nor a space, so it ends a word and also keeps `takeNextWord` from
// reaching past it.
constexpr char kOtherGlyph = 0x7F;

bool isLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// Takes the run of letters and digits at the front off the text.
std::string_view takeWord(std::string_view& text)
{
    const std::string_view word(text.begin(), std::ranges::find_if_not(text, isLetterOrDigit));
    text.remove_prefix(word.size());
    return word;
}

/// The word behind the spaces at the front; empty when something else stands there.
std::string_view takeNextWord(std::string_view& text)
{
    // With nothing but spaces left the search gives `npos`, and the minimum then empties the text.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return takeWord(text);
}

const ButtonName* findButtonName(std::string_view word)
{
    const ButtonName* found = std::ranges::find(kButtonNames, word, &ButtonName::name);
    return found != std::end(kButtonNames) ? found : nullptr;
}

/// Whether what follows a name makes it a button's.
bool continuesAsButton(std::string_view rest)
{
    std::string_view word = takeNextWord(rest);
    // Each call moves `rest` on: the one in the condition takes the second name, the one below the
    // word after it.
    if (word == "and" && findButtonName(takeNextWord(rest)))
        word = takeNextWord(rest);
    if (word.ends_with('s'))
        word.remove_suffix(1);
    return equalsIgnoringCase(word, "button");
}

} // namespace

void findButtonWords(std::span<const GlyphPlacement> glyphs, std::vector<ButtonWordMatch>& matches)
{
    std::string text;
    for (const GlyphPlacement& glyph : glyphs)
        text += glyph.code == kLineBreakGlyph ? ' ' : glyphToAscii(glyph.code).value_or(kOtherGlyph);

    matches.clear();
    for (std::string_view rest = text; !rest.empty();) {
        const size_t start = text.size() - rest.size();
        const std::string_view word = takeWord(rest);
        // No word starts here, so one character is skipped; otherwise the loop would stand still.
        if (word.empty()) {
            rest.remove_prefix(1);
        } else if (const ButtonName* name = findButtonName(word); name && continuesAsButton(rest)) {
            // The button is a mask of one bit: 0x0400 would give 10.
            const auto bit = static_cast<u8>(std::countr_zero(static_cast<u16>(name->button)));
            // The glyph behind the name exists, because `continuesAsButton` has found more text
            // there.
            matches.push_back({start, word.size(), glyphs[start + word.size()].x, bit, name->dpad});
        }
    }
}

} // namespace corvath
