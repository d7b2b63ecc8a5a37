#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/SmallDisc.h"
#include "disc/image/CdSectorEcc.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace corvath::test {
namespace {

using sample::BuildError;
using testing::ElementsAre;

/// ECMA-130's two checks of a code word: its symbols sum to zero, plain and weighted by falling powers of two.
bool isCodeWord(const Bytes& symbols)
{
    unsigned plain = 0;
    unsigned weighted = 0;
    for (const u8 symbol : symbols) {
        plain ^= symbol;
        weighted = (weighted << 1 ^ (weighted & 0x80 ? 0x11D : 0)) ^ symbol;
    }
    return plain == 0 && weighted == 0;
}

/// The error detection code bit by bit, as ECMA-130 defines it: the bits taken low first through the register of
/// x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1.
u32 checkCodeBitByBit(ByteSpan bytes)
{
    u32 code = 0;
    for (const u8 byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool out = ((code ^ (byte >> bit)) & 1) != 0;
            code = code >> 1 ^ (out ? 0xD8018001u : 0);
        }
    }
    return code;
}

TEST(CheckCode, EveryLengthOfRunGivesTheCodeOfItsBitsInTurn)
{
    // Runs long enough to be folded sixteen bytes at a time, and the lengths either side of each way of folding.
    Bytes bytes = patternedBytes(5000, 3);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<u8>(bytes[i] * 167 + i / 7);
    for (const size_t length : {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 191, 2056, 2064, 2332, 4999}) {
        const ByteSpan run = ByteSpan(bytes).first(length);
        EXPECT_EQ(cdSectorCheckCode(run), checkCodeBitByBit(run)) << length;
    }
    // A single bit changed anywhere changes the code.
    const ByteSpan sector = ByteSpan(bytes).first(2056);
    const u32 code = cdSectorCheckCode(sector);
    for (const size_t at : {0, 15, 16, 63, 64, 1000, 2039, 2040, 2055}) {
        Bytes changed(sector.begin(), sector.end());
        changed[at] ^= 0x10;
        EXPECT_NE(cdSectorCheckCode(changed), code) << at;
        EXPECT_EQ(cdSectorCheckCode(changed), checkCodeBitByBit(changed)) << at;
    }
}

/// Whether every P and Q code word of a sector holds (ECMA-130, annex A), reading its header as zeros when asked.
/// The 2,236 bytes from the header on are 1,118 words of two bytes, each byte in its own plane; a P word is a
/// column of 26 words, a Q word 43 words along a diagonal and its two parity words.
testing::AssertionResult holdsEveryCodeWord(ByteSpan raw, bool headerAsZeros)
{
    Bytes sector(raw.begin(), raw.end());
    if (headerAsZeros)
        std::fill_n(&sector[12], 4, 0);
    for (const size_t plane : {0, 1}) {
        const auto symbol = [&](size_t word) { return sector[12 + 2 * word + plane]; };
        for (size_t column = 0; column < 43; ++column) {
            Bytes p;
            for (size_t row = 0; row < 26; ++row)
                p.push_back(symbol(43 * row + column));
            if (!isCodeWord(p))
                return testing::AssertionFailure() << "P word " << column << " of plane " << plane;
        }
        for (size_t diagonal = 0; diagonal < 26; ++diagonal) {
            Bytes q;
            for (size_t step = 0; step < 43; ++step)
                q.push_back(symbol((44 * step + 43 * diagonal) % 1118));
            q.insert(q.end(), {symbol(43 * 26 + diagonal), symbol(44 * 26 + diagonal)});
            if (!isCodeWord(q))
                return testing::AssertionFailure() << "Q word " << diagonal << " of plane " << plane;
        }
    }
    return testing::AssertionSuccess();
}

TEST(SectorWriter, WritesTrueAddressesCheckCodesAndParity)
{
    EXPECT_EQ(cdSectorCheckCode(asBytes("123456789")), 0x6EC2EDC4u); // The catalogue's CRC-32/CD-ROM-EDC.

    sample::SectorWriter track;
    track.addFile(patternedBytes(88 * 2048));
    Bytes sector = track.take();
    sector.erase(sector.begin(), sector.end() - 2352);
    EXPECT_THAT(std::span(sector).subspan(12, 12), ElementsAre(0x00, 0x03, 0x12, 2, 0, 0, 0x89, 0, 0, 0, 0x89, 0));
    EXPECT_EQ(cdSectorCheckCode(ByteSpan(sector).subspan(16, 8 + 2048 + 4)), 0u);
    EXPECT_TRUE(holdsEveryCodeWord(sector, true));
}

// Whatever the sector held before, in its sync pattern and parity too: the parity covers the header in every mode
// but Mode 2, whose sectors of either form have it taken as zeros, and the header is left as it was.
TEST(SectorParity, IsRebuiltOverTheHeaderOrOverZerosForEachModeAndForm)
{
    std::mt19937 random(11);
    for (const auto& [mode, submode] : {std::pair<u8, u8>{1, 0}, {2, 0x08}, {2, 0x20}, {0, 0}, {2, 0x28}}) {
        for (int copy = 0; copy < 40; ++copy) {
            Bytes sector(kRawSectorSize);
            std::ranges::generate(sector, [&] { return static_cast<u8>(random()); });
            sector[kSectorModeOffset] = mode;
            sector[kSubheaderOffset + 2] = sector[kSubheaderOffset + 6] = submode;
            const Bytes before = sector;
            rebuildCdSectorEcc(std::span(sector).first<kRawSectorSize>());

            const std::string which = concat("mode ", int(mode), ", submode ", int(submode), ", copy ", copy);
            EXPECT_TRUE(std::ranges::equal(std::span(sector).first(12), kSectorSync)) << which;
            EXPECT_TRUE(std::equal(&sector[12], &sector[2076], &before[12])) << which;
            EXPECT_TRUE(holdsEveryCodeWord(sector, mode == 2)) << which;
            EXPECT_FALSE(holdsEveryCodeWord(sector, mode != 2)) << which;
        }
    }
}

TEST(DiscBuilder, ItsVolumeIsReadByIsoinfo)
{
    const sample::BuiltDisc disc = smallDisc().build();
    const TemporaryFolder folder;
    folder.write("disc.iso", sample::dataOnlyImage(disc.image));
    folder.run("isoinfo -i disc.iso -x '/SLUS_081.52;1' > executable");
    EXPECT_EQ(readBytes(folder / "executable"), disc.executable);
    EXPECT_THAT(folder.run("isoinfo -i disc.iso -d"),
                testing::HasSubstr(concat("Volume size is: ", disc.image.size() / 2352)));
}

TEST(DiscBuilder, PlacesTablesInTheExecutableAndInPackedPrograms)
{
    sample::DiscBuilder builder = smallDisc(2);
    builder.executable().place("a table", 0x80050000, std::array<u16, 2>{0x0201, 0x0403});
    builder.addProgramDigest("program", 14);
    builder.program(14).place("another", 0x8006FAF0 + 101, Bytes{5, 6});
    const sample::OpenedDisc disc = builder.open();

    EXPECT_THAT(disc.executable.bytesAt(0x80050000, 4), ElementsAre(1, 2, 3, 4));
    const Bytes program = decodeLzss(readDiscFileOrFail(disc.image, disc.index, 1, 14).value()).value();
    EXPECT_EQ(loadAt<u16>(program, 101), 0x0605);
    EXPECT_TRUE(disc.image.knownDigests().recognises("program", program));
    EXPECT_EQ(disc.image.readFileExact(disc.index.records[17]).value(), disc.executable.bytes);
    EXPECT_EQ(readDiscFileOrFail(disc.image, disc.index, 1, 15).error(), "the disc lacks file 15 of directory 1");
}

TEST(DiscBuilder, RefusesACollisionUnlessItIsDeclared)
{
    sample::DiscBuilder builder = smallDisc();
    sample::MemoryImage& text = builder.executable();
    text.place("first", 0x80020000, Bytes(4));
    text.place("touching", 0x80020004, Bytes(4));
    text.place("sharing", 0x80020002, Bytes(4), sample::Overlap::Declared);
    EXPECT_THAT([&] { text.place("late", 0x8001FFFF, Bytes(2)); },
                testing::ThrowsMessage<BuildError>("late overlaps first at 0x80020000"));
    EXPECT_THROW(text.place("below", 0x8000FFFF, Bytes(1)), BuildError);
    EXPECT_THROW(builder.addFile(4, 1, {}), BuildError);
    text.place("on the directory table", 0x80018004, Bytes(1));
    EXPECT_THROW(builder.build(), BuildError);
}

} // namespace
} // namespace corvath::test
