// The two converters of GameTextCodec.h, and the marks they share.
#include "base/Strings.h"
#include "text/codec/GameTextCodec.h"
#include "text/codec/TextCodes.h"

#include <algorithm>

namespace corvath {
namespace {

/// A mark without arguments, and its one or two bytes in the form of a glyph code.
struct FixedMark {
    std::string_view name;
    GlyphCode bytes;
};

// Both directions search this table and stop at the first hit, so a name or a code should stand
// here only once.
constexpr FixedMark kFixedMarks[] = {
    {"page", kTextNewPage},       {"more", kTextMore},    {"Circle", kCircleGlyph}, {"Square", kSquareGlyph},
    {"Triangle", kTriangleGlyph}, {"Cross", kCrossGlyph}, {"box", kBoxGlyph},
};

// Tries the fixed marks, then the codec's character, and falls back to hexadecimal, so that a code
// without a character still shows, for example as {9F}.
std::string decodePlainCode(GlyphCode bytes, const GameTextCodec& codec)
{
    if (const auto* mark = std::ranges::find(kFixedMarks, bytes, &FixedMark::bytes); mark != std::end(kFixedMarks))
        return concat('{', mark->name, '}');
    const std::string_view character = codec.characterOf(bytes);
    return character.empty() ? concat('{', formatGlyphCode(bytes), '}') : std::string(character);
}

std::string decodeControlCode(ByteSpan code)
{
    const u8 subCode = code[1];
    // A sub-code past the table has neither name nor arguments: 0F 1A becomes {x1A}, while 0F 03
    // 01 02 becomes {table 01 02}.
    if (subCode >= kControlCodes.size())
        return concat("{x", hexUpper(subCode, 2), '}');
    std::string mark = concat('{', kControlCodes[subCode].mark);
    for (const u8 argument : code.subspan(2))
        mark += concat(' ', hexUpper(argument, 2));
    return mark + '}';
}

std::string decodeCode(const TextCode& code, const GameTextCodec& codec)
{
    switch (code.kind) {
    case TextCode::Kind::NewLine: return "\n";
    // 02 01 is a single code but gives both {page} and a line feed, which the encoder turns back
    // into 02 and 01.
    case TextCode::Kind::NewPage: return decodePlainCode(kTextNewPage, codec) + (code.bytes.size() > 1 ? "\n" : "");
    case TextCode::Kind::Control: return decodeControlCode(code.bytes);
    case TextCode::Kind::Glyph: return decodePlainCode(code.glyph, codec);
    // For `More` and `CutControl`, of one byte each. `End` may have no byte to read, but
    // `decodeGameTextWith` stops before it gets here.
    default: return decodePlainCode(code.bytes[0], codec);
    }
}

// On failure a part of the code may already be in `out`; `encodeGameTextWith` then drops the whole
// buffer.
bool encodeControlMark(u8 subCode, std::span<const std::string_view> arguments, Bytes& out)
{
    if (arguments.size() != kControlCodes[subCode].argumentCount)
        return false;
    out.insert(out.end(), {kTextControl, subCode});
    for (const std::string_view argument : arguments) {
        const std::optional<u64> value = parseUnsigned(argument, 16);
        // Two digits at most keep the value within a byte, so the cast below loses nothing: {wait
        // 5} gives 0F 00 05.
        if (!value || argument.size() > 2)
            return false;
        out.push_back(static_cast<u8>(*value));
    }
    return true;
}

/// {9F}, {FE41} and {x1A}.
bool encodeHexadecimalMark(std::string_view body, Bytes& out)
{
    const bool isControl = body.size() == 3 && body[0] == 'x';
    // Digits that do not parse count as 0, which each branch below refuses, as it does {00}, whose
    // byte would end the text early.
    const u64 value = parseUnsigned(body.substr(isControl ? 1 : 0), 16).value_or(0);
    // Sub-codes below 16 have to come by name, where `encodeControlMark` counts their arguments,
    // so {x05} fails.
    if (isControl && value >= kControlCodes.size())
        out.insert(out.end(), {kTextControl, static_cast<u8>(value)});
    else if ((body.size() == 2 && value != kTextEnd) || (body.size() == 4 && value >= kFirstTwoByteGlyph))
        appendGlyph(out, static_cast<GlyphCode>(value));
    else
        return false;
    return true;
}

bool encodeMark(std::string_view body, Bytes& out)
{
    if (const auto* mark = std::ranges::find(kFixedMarks, body, &FixedMark::name); mark != std::end(kFixedMarks)) {
        appendGlyph(out, mark->bytes);
        return true;
    }
    const std::vector<std::string_view> words = split(body, ' ');
    const auto control = std::ranges::find(kControlCodes, words[0], &ControlCodeInfo::mark);
    // The place in the table is the sub-code, so `kControlCodes` must keep the order of
    // `ControlCode`.
    if (control != kControlCodes.end())
        return encodeControlMark(static_cast<u8>(control - kControlCodes.begin()), std::span(words).subspan(1), out);
    return encodeHexadecimalMark(body, out);
}

/// Encodes the line feed, mark or character at the front, and gives its length; 0 when it stands for nothing.
size_t encodeFront(std::string_view text, const GameTextCodec& codec, Bytes& out)
{
    if (text[0] == '\n') {
        out.push_back(kTextNewLine);
        return 1;
    }
    if (text[0] == '{') {
        const size_t close = text.find('}');
        // For {page} the brace closes at 5, the body is the 4 characters between, and the length
        // is 6. A brace that is not closed fails and does not go to the codec.
        return close != std::string_view::npos && encodeMark(text.substr(1, close - 1), out) ? close + 1 : 0;
    }
    const std::optional<GameTextCodec::Match> match = codec.codeOf(text);
    if (!match)
        return 0;
    appendGlyph(out, match->glyph);
    return match->length;
}

} // namespace

std::string decodeGameTextWith(ByteSpan text, const GameTextCodec& codec)
{
    std::string decoded;
    // Stops at the terminator or, without one, where the bytes run out; neither leaves a trace in
    // the result.
    for (TextCode code; (code = takeTextCode(text)).kind != TextCode::Kind::End;)
        decoded += decodeCode(code, codec);
    return decoded;
}

std::string decodeGameText(ByteSpan text)
{
    return decodeGameTextWith(text, basicTextCodec());
}

std::optional<Bytes> encodeGameTextWith(std::string_view text, const GameTextCodec& codec)
{
    Bytes encoded;
    while (!text.empty()) {
        const size_t length = encodeFront(text, codec, encoded);
        // With nothing to take off, the loop would meet the same front for ever, so one bad mark
        // or character fails the whole text.
        if (length == 0)
            return std::nullopt;
        text.remove_prefix(length);
    }
    encoded.push_back(kTextEnd);
    return encoded;
}

std::optional<Bytes> encodeGameText(std::string_view text)
{
    return encodeGameTextWith(text, basicTextCodec());
}

} // namespace corvath
