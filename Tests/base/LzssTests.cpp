/*
 * Decodes hand-made LZSS streams, refuses damaged ones, and sends generated data through the
 * sample packer and back. The sectioned file tests build on the same packer and reach a stream
 * through its one-based section number.
 */
#include "Formats/LzssPacker.h"
#include "Support/Mutation.h"
#include "base/Lzss.h"

#include <gtest/gtest.h>

#include <random>

namespace corvath::test {

namespace {

// The generator is seeded with the size, so a size gives the same bytes on each run. From byte 40
// on, about seven in eight repeat the byte 40 places back, which gives the packer references to
// find.
Bytes repetitiveBytes(size_t size)
{
    std::mt19937 random(static_cast<u32>(size));
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = i >= 40 && random() % 8 != 0 ? bytes[i - 40] : static_cast<u8>(random());
    return bytes;
}

} // namespace

TEST(Lzss, AReferenceMayOverlapWhatItWrites)
{
    // Flag bits are taken from the lowest: a literal, a reference, six literals. The reference
    // reaches back 1 byte for 15 + 3 = 18, so 1 + 18 + 6 = 25.
    const Bytes stream{25, 0, 0, 0, 0b10, 'a', 0x01, 0xF0, 'b', 'c', 'd', 'e', 'f', 'g'};
    EXPECT_EQ(asText(decodeLzss(stream).value()), std::string(19, 'a') + "bcdefg");
    EXPECT_EQ(asText(decodeLzssPrefix(stream, 4).value()), "aaaa");
    EXPECT_EQ(decodeLzssPrefix(stream, 26).error(), "LZSS stream holds 25 bytes, fewer than the 26 asked for");
}

TEST(Lzss, RefusesCutAndOverlongStreams)
{
    // The size says 5 but the group holds eight literals; the whole decode refuses it, while a
    // prefix of 5 stops in time.
    const Bytes overlong{5, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::pair<Bytes, const char*> cases[] = {
        {{0, 0, 0}, "LZSS stream has no size"},
        {{0, 0, 0, 0}, ""},
        {{1, 0, 0x20, 0}, "LZSS stream claims 2097153 bytes, more than the console's RAM"},
        {{0, 0, 0x20, 0}, "LZSS stream ends before its data does"},
        {{8, 0, 0, 0, 0, 1, 2, 3}, "LZSS stream ends before its data does"},
        {{8, 0, 0, 0, 0b10, 1, 1}, "LZSS stream ends before its data does"},
        {{8, 0, 0, 0, 0b01, 1, 0}, "LZSS reference outside the output written so far"},
        {{8, 0, 0, 0, 0b10, 1, 0, 0}, "LZSS reference outside the output written so far"},
        {overlong, "LZSS stream passes its size inside a group"},
    };
    for (const auto& [stream, sentence] : cases)
        EXPECT_EQ(decodeLzss(stream).error(), sentence);
    EXPECT_EQ(decodeLzssPrefix(overlong, 5).value(), (Bytes{1, 2, 3, 4, 5}));
}

TEST(Lzss, PackedDataComesBackAtItsOwnSize)
{
    for (const size_t size : {0, 8, 1001, 1002, 1003, 20'005}) {
        const Bytes data = repetitiveBytes(size);
        EXPECT_EQ(decodeLzss(sample::packLzss(data)).value(), data) << size;
    }
    // A group has eight items of at least one byte, so three bytes come back filled up to 8.
    EXPECT_EQ(decodeLzss(sample::packLzss(Bytes{1, 2, 3})).value(), (Bytes{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST(SectionedFile, CountsFromOneAndSurvivesDamage)
{
    const Bytes second = repetitiveBytes(400);
    Bytes file = sample::writeSectionedFile({sample::packLzss(Bytes(64, 7)), sample::packLzss(second)});
    EXPECT_EQ(countFileSections(file), 2U);
    EXPECT_EQ(decodeLzssSection(file, 2).value(), second);
    EXPECT_EQ(decodeLzssSection(file, 0).error(), "the file lacks section 0");
    EXPECT_EQ(decodeLzssSection(file, 3).error(), "the file lacks section 3");
    // Thirteen bytes keep the count and both offsets but cut the data.
    EXPECT_EQ(decodeLzssSection(ByteSpan(file).first(13), 2).error(), "section 2 starts past the file's end");

    EXPECT_GT(
        forEachMutation(
            file, [](const Bytes& bytes) { return countFileSections(bytes) && decodeLzssSection(bytes, 2).ok(); }),
        0);

    // These are the low bytes of the two section offsets; swapped, section 1 starts after section
    // 2.
    std::swap(file[4], file[8]);
    EXPECT_FALSE(countFileSections(file));
}

} // namespace corvath::test
