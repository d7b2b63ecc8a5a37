#include "saves/card/SaveHeader.h"

#include "base/ByteReader.h"
#include "menufiles/MenuFiles.h"

#include <algorithm>
#include <bit>

namespace corvath {
namespace {

constexpr u8 kLineBreak = 10;
/// A Shift-JIS byte from here on takes the byte after it into its character.
constexpr u8 kFirstDoubleByte = 0x80;
/// The save data's bytes of game variable 0.
constexpr size_t kStoryVariableAt = 4404;

/// Full-width Shift-JIS: capitals from 0x82 0x60, digits from 0x82 0x4F.
constexpr std::array<u8, 2> fullWidthCapital(char letter)
{
    return {0x82, static_cast<u8>(0x60 + (letter - 'A'))};
}

constexpr std::array<u8, 2> fullWidthDigit(u32 digit)
{
    return {0x82, static_cast<u8>(0x4F + digit)};
}

/// The slash, N, small o and full stop of "/No.", then the full-width space.
constexpr std::array<u8, 8> kNumberMark{0x81, 0x5E, 0x82, 0x6D, 0x82, 0x8F, 0x81, 0x44};
constexpr std::array<u8, 2> kFullWidthSpace{0x81, 0x40};

template <size_t N>
u8* put(u8* at, const std::array<u8, N>& bytes)
{
    return std::ranges::copy(bytes, at).out;
}

std::array<u8, kSaveTitleSize> saveTitle(u32 slot, const std::array<u8, kSavePlaceTextSize>& place)
{
    std::array<u8, kSaveTitleSize> title{};
    u8* at = title.data();
    for (const char letter : std::string_view("TESSARINE"))
        at = put(at, fullWidthCapital(letter));
    at = put(at, kNumberMark);
    at = put(at, fullWidthDigit((slot + 1) / 10 % 10));
    at = put(at, fullWidthDigit((slot + 1) % 10));
    at = put(at, kFullWidthSpace);
    put(at, place);
    return title;
}

} // namespace

std::array<u8, kSavePlaceTextSize> savePlaceText(ByteSpan titles, u16 line)
{
    size_t at = 0;
    for (u16 passed = 0; passed < line && at < titles.size(); ++at) {
        if (titles[at] == kLineBreak)
            ++passed;
        else if (titles[at] >= kFirstDoubleByte)
            ++at;
    }
    std::array<u8, kSavePlaceTextSize> text{};
    for (size_t n = 0; n < text.size() && at < titles.size() && titles[at] != kLineBreak && titles[at] != 0; ++n)
        text[n] = titles[at++];
    return text;
}

std::array<u8, kSaveHeaderSize> buildSaveHeader(const MenuFiles& files, u32 slot, ByteSpan saveData)
{
    const u16 story = spanHolds(saveData, kStoryVariableAt, 2) ? loadAt<u16>(saveData, kStoryVariableAt) : 0;
    SaveHeader header{};
    header.magic = {'S', 'C'};
    header.iconKind = SaveHeader::kStaticIcon;
    header.blockCount = 1;
    header.title = saveTitle(slot, savePlaceText(files.chapterTitles, story));
    header.iconColours = files.saveIconColours;
    header.iconPixels = files.saveIconPixels;
    return std::bit_cast<std::array<u8, kSaveHeaderSize>>(header);
}

} // namespace corvath
