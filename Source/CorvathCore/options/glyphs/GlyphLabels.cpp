/*
 * Turns the name of a key or a pad control into the short text drawn on its glyph. A label is
 * looked up in tables of fixed legends first, and one that they lack is cut down to its letters
 * and digits. Lower-case letters in the legends stand for icons of the small font, so they must
 * not be upper-cased along with the rest.
 */
#include "options/glyphs/GlyphLabels.h"

#include "base/Strings.h"

#include <algorithm>

namespace corvath {
namespace {

// Holds for each key of a joined label by itself, and only for names that the tables lack.
constexpr size_t kLongestKeyText = 6;
constexpr size_t kLongestPadText = 7;

struct Legend {
    std::string_view label;
    std::string_view text;
};

// clang-format off
constexpr Legend kKeyLegends[] = {
    {"Space", "s"}, {"Enter", "e"}, {"Esc", "ESC"}, {"Tab", "t"}, {"Backspace", "b"}, {"CapsLock", "CAPS"},
    {"LeftShift", "h"}, {"RightShift", "h"}, {"LeftControl", "CTRL"}, {"RightControl", "CTRL"},
    {"LeftAlt", "ALT"}, {"RightAlt", "ALT"}, {"LeftCommand", "k"}, {"RightCommand", "k"},
    {"PageUp", "PGUP"}, {"PageDown", "PGDN"}, {"Home", "HOME"}, {"End", "END"}, {"Insert", "INS"}, {"Delete", "DEL"},
    {"Pause", "PAUSE"}, {"ScrollLock", "SCRL"}, {"NumLock", "NUML"},
    {"Multiply", "*"}, {"Add", "+"}, {"Subtract", "-"}, {"Divide", "/"}, {"Decimal", "."},
    {"Semicolon", ";"}, {"Equals", "="}, {"Comma", ","}, {"Hyphen", "-"}, {"Underscore", "-"}, {"Period", "."},
    {"Slash", "/"}, {"Tilde", "`"}, {"LeftBracket", "["}, {"RightBracket", "]"}, {"Backslash", "\\"},
    {"Apostrophe", "'"},
    {"MouseLeft", "x"}, {"MouseRight", "y"}, {"MouseMiddle", "z"}, {"MouseWheel", "zud"}, {"Mouse", "m"},
    {"ThumbMouseButton", "M4"}, {"ThumbMouseButton2", "M5"}, {"MouseScrollUp", "zu"}, {"MouseScrollDown", "zd"},
    {"NumPadZero", "NUM0"}, {"NumPadOne", "NUM1"}, {"NumPadTwo", "NUM2"}, {"NumPadThree", "NUM3"},
    {"NumPadFour", "NUM4"}, {"NumPadFive", "NUM5"}, {"NumPadSix", "NUM6"}, {"NumPadSeven", "NUM7"},
    {"NumPadEight", "NUM8"}, {"NumPadNine", "NUM9"},
};

constexpr Legend kPadLegends[] = {
    {"Plus", "+"}, {"Minus", "-"}, {"Create", "CREATE"}, {"Options", "OPTIONS"},
    {"LeftStick", "LS"}, {"RightStick", "RS"}, {"Special_Left", "SELECT"}, {"Special_Right", "START"},
};
// clang-format on

constexpr Legend kSticks[] = {{"LeftStick_", "LS"}, {"RightStick_", "RS"}};
// Shared by the arrow keys and the directions of the sticks.
constexpr Legend kArrows[] = {{"Up", "u"}, {"Down", "d"}, {"Left", "l"}, {"Right", "r"}};

/// Empty when the label is not there.
std::string_view lookUp(std::span<const Legend> legends, std::string_view label)
{
    const auto legend = std::ranges::find(legends, label, &Legend::label);
    return legend == legends.end() ? std::string_view() : legend->text;
}

std::string abbreviate(std::string_view label, size_t longest)
{
    std::string text = toUpperAscii(label);
    // Leaves only characters that the small font can draw: "Left_Shoulder" becomes "LEFTSHOULDER"
    // and then, at a limit of 7, "LEFTSHO". A label without a letter or digit ends up empty.
    std::erase_if(text, [](char c) { return !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'); });
    return text.substr(0, longest);
}

std::string oneKeyText(std::string_view label)
{
    for (const std::string_view text : {lookUp(kKeyLegends, label), lookUp(kArrows, label)})
        if (!text.empty())
            return std::string(text);
    return abbreviate(label, kLongestKeyText);
}

} // namespace

// "W|A|S|D" gives "WASD", and "Up|Down" gives the two arrows "ud".
std::string keyLabelText(std::string_view label)
{
    std::string text;
    for (const std::string_view key : split(label, '|'))
        text += oneKeyText(key);
    return text;
}

std::string padLabelText(std::string_view label)
{
    if (const std::string_view text = lookUp(kPadLegends, label); !text.empty())
        return std::string(text);
    // The prefixes end in an underscore, so a bare "LeftStick" is answered by the table before
    // this. "LeftStick_Up" gives "LSu"; a suffix that is no arrow adds nothing and leaves "LS".
    for (const Legend& stick : kSticks)
        if (label.starts_with(stick.label))
            return concat(stick.text, lookUp(kArrows, label.substr(stick.label.size())));
    return abbreviate(label, kLongestPadText);
}

} // namespace corvath
