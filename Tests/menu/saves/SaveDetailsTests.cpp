#include "Formats/MessageWriter.h"
#include "base/ByteWriter.h"
#include "menu/saves/SaveDetails.h"
#include "text/TextContext.h"
#include "text/tables/KernelNameTables.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

TEST(SaveDetails, SplitsThePlayTimeIntoSevenDigits)
{
    EXPECT_EQ(playTimeDigits(21'599'999), (std::array<u8, 7>{0, 9, 9, 5, 9, 5, 9}));
    EXPECT_EQ(playTimeDigits(21'600'000), (std::array<u8, 7>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(playTimeDigits(216'000 + 3'600 * 2 + 60 * 34), (std::array<u8, 7>{0, 0, 1, 0, 2, 3, 4}));
    std::array<u8, kSaveRowHeaderSize> header{};
    storeAt<u32>(header, 256, 0x01020304);
    EXPECT_EQ(playFramesOfRow(header), 0x01020304u);
}

TEST(SaveDetails, ANameStopsAtItsEndAndAtTheHeadersEnd)
{
    // Glyph 1 is 'A', 2 'B', 3 a two-byte code.
    const KernelNameTables names = *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0x42, 0xFE05}));
    TextContext text;
    text.nameTables = &names;
    std::array<u8, kSaveRowHeaderSize> header{};
    const size_t name4 = 256 + 36 + 20 * 4;
    const std::array<u16, 5> codes{1, 3, 2, 0, 1};
    for (size_t k = 0; k < codes.size(); ++k)
        storeAt<u16>(header, name4 + 2 * k, codes[k]);
    Bytes out;
    saveNameText(text, header, 4, out);
    EXPECT_EQ(out, (Bytes{0x41, 0xFE, 0x05, 0x42}));

    // A damaged save's codes: ten at most, codes past the map add nothing, and nothing past the header is read.
    header.fill(0xFF);
    for (const u8 character : {u8{10}, u8{11}, u8{200}, u8{254}}) {
        out.clear();
        saveNameText(text, header, character, out);
        EXPECT_TRUE(out.empty()) << int(character);
    }
    for (size_t k = 0; k < 12; ++k)
        storeAt<u16>(header, 256 + 36 + 2 * k, 2);
    out.clear();
    saveNameText(text, header, 0, out);
    EXPECT_EQ(out, Bytes(10, 0x42));
    // Character 11's name would start at byte 512: there is nothing of it.
    storeAt<u16>(header, 510, 1);
    out.clear();
    saveNameText(text, header, 10, out);
    EXPECT_EQ(out.size(), 1u);
}

} // namespace
} // namespace corvath
