/*
 * Reads play time and names from the second half of a row's header, where buildSaveRow puts the
 * save's first bytes.
 */
#include "menu/saves/SaveDetails.h"

#include "base/ByteReader.h"
#include "menu/base/MenuModule.h"
#include "saves/data/SaveData.h"

namespace corvath {
namespace {

constexpr size_t kNamesAt = kSaveHeaderSize + 36;
constexpr size_t kNameBytes = 20;
constexpr size_t kNameCodes = 10;

constexpr std::array<u32, 7> kPlayTimeUnits{21'600'000, 2'160'000, 216'000, 36'000, 3'600, 600, 60};

} // namespace

// Each unit takes what the larger ones left: 1,234,567 frames give 0, 0, 5, 4, 2, 5, 6, or
// 5:42:56. From 1000 hours on, the first entry is more than 9.
std::array<u8, 7> playTimeDigits(u32 frames)
{
    std::array<u8, 7> digits{};
    for (size_t k = 0; k < digits.size(); ++k) {
        digits[k] = static_cast<u8>(frames / kPlayTimeUnits[k]);
        frames %= kPlayTimeUnits[k];
    }
    return digits;
}

u32 playFramesOfRow(const std::array<u8, kSaveRowHeaderSize>& header)
{
    return loadAt<u32>(header, kSaveHeaderSize);
}

void saveNameText(const TextContext& text, const std::array<u8, kSaveRowHeaderSize>& header, u8 character,
                  Bytes& output)
{
    std::array<u16, kNameCodes> codes{};
    size_t count = 0;
    const size_t at = kNamesAt + kNameBytes * character;
    // Each code is checked against the header's end before it is read. The closing 0 is not
    // counted, so it is not encoded.
    for (; count < kNameCodes && spanHolds(header, at + 2 * count, 2); ++count) {
        codes[count] = loadAt<u16>(header, at + 2 * count);
        if (codes[count] == 0)
            break;
    }
    encodeTextCodes(text, std::span(codes).first(count), output);
}

} // namespace corvath
