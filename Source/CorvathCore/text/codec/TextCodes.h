// The game's text encoding: glyphs mixed with codes that break lines, wait, and insert names and numbers.
#pragma once

#include "text/codec/GlyphCode.h"

#include <array>
#include <string_view>

namespace corvath {

constexpr u8 kTextEnd = 0x00;
constexpr u8 kTextNewLine = 0x01;
/// A `kTextNewLine` right behind it belongs to it.
constexpr u8 kTextNewPage = 0x02;
/// Waits for the player and goes on on the same page.
constexpr u8 kTextMore = 0x03;
/// Followed by a `ControlCode` and its arguments.
constexpr u8 kTextControl = 0x0F;

/// Higher values take no argument and do nothing.
enum class ControlCode : u8 {
    Wait,
    Speed,
    Close,
    Table,
    Item,
    Name,
    Weapon,
    Table24,
    Table25,
    Number,
    Digits,
    Mark,
    Signed,
    Auto,
    Delay,
    Button,
};

struct ControlCodeInfo {
    /// Its name between braces in the UTF-8 form.
    std::string_view mark;
    size_t argumentCount;
    bool insertsText;
};

inline constexpr std::array<ControlCodeInfo, 16> kControlCodes = {{
    {"wait", 1, false},
    {"speed", 1, false},
    {"close", 1, false},
    {"table", 2, true},
    {"item", 0, true},
    {"name", 1, true},
    {"weapon", 1, true},
    {"table24", 1, true},
    {"table25", 1, true},
    {"number", 1, true},
    {"digits", 1, true},
    {"mark", 1, false},
    {"signed", 1, true},
    {"auto", 1, false},
    {"delay", 1, false},
    {"button", 1, true},
}};

/// The bytes of a whole control code, `kTextControl` included.
constexpr size_t controlCodeSize(u8 subCode)
{
    return 2 + (subCode < kControlCodes.size() ? kControlCodes[subCode].argumentCount : 0);
}

/// One code of a game text.
struct TextCode {
    enum class Kind : u8 {
        End,
        NewLine,
        NewPage,
        More,
        Control,
        /// The first byte of a control code whose rest the text lacks.
        CutControl,
        Glyph,
    };

    Kind kind = Kind::End;
    /// Empty where the text ends without its terminator.
    ByteSpan bytes;
    GlyphCode glyph = 0;
};

/// Takes the first code off `text`.
TextCode takeTextCode(ByteSpan& text, u8 firstLeadByte = kFirstLeadByte);

} // namespace corvath
