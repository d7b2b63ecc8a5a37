/*
 * Checks the memory card image writer and reader against each other and against bytes worked out
 * by hand. Small saves with a single fill byte are written to a card, and the tests then look at
 * the 128-byte directory frames or read the saves back. Later tests alter directory links and
 * sizes, put other headers in front of the card, or feed in mutated copies, and expect either
 * bounded saves or a plain error.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "saves/card/MemoryCard.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// The body is a whole number of blocks, as the writer demands. The fill byte shows which save a
// block came from.
CardSave saveOf(std::string name, size_t blocks, u8 fill)
{
    return {std::move(name), Bytes(blocks * kCardBlockSize, fill)};
}

// Byte 127 is left out of the sum because it holds the checksum itself.
u8 xorOfFrame(const Bytes& card, size_t frame)
{
    u8 sum = 0;
    for (size_t i = 0; i < 127; ++i)
        sum ^= card[frame * 128 + i];
    return sum;
}

TEST(MemoryCard, WritesARawCardThatReadsBack)
{
    // The second name is exactly twenty characters long, the most a directory frame takes, and the
    // save needs two blocks, so its chain has a link to follow.
    const std::vector<CardSave> saves{saveOf("BASLUS-08152A", 1, 1), saveOf("TWELVECHARSAND8MORE!", 2, 2)};
    const Bytes card = *writeMemoryCardImage(saves);
    ASSERT_EQ(card.size(), 131072u);
    EXPECT_EQ(card[0], 'M');
    EXPECT_EQ(card[1], 'C');
    // An empty card's first frame is "MC" and zeros: 0x4D ^ 0x43.
    EXPECT_EQ(card[127], 0x0E);
    for (size_t frame = 0; frame < 64; ++frame)
        if (frame <= 35 || frame == 63) {
            EXPECT_EQ(card[frame * 128 + 127], xorOfFrame(card, frame)) << "frame " << frame;
        }
    // The two-block save: first, last; the link names the next block less one.
    EXPECT_EQ(card[2 * 128], 0x51);
    // The first frame gives the size of the whole save, 2 * 8192, not of its own block.
    EXPECT_EQ(loadAt<u32>(card, 2 * 128 + 4), 16384u);
    EXPECT_EQ(loadAt<u16>(card, 2 * 128 + 8), 2);
    // Block 3 closes the chain: it is marked as last and its link of 0xFFFF leads nowhere.
    EXPECT_EQ(card[3 * 128], 0x53);
    EXPECT_EQ(loadAt<u16>(card, 3 * 128 + 8), 0xFFFF);
    EXPECT_EQ(card[4 * 128], 0xA0);
    EXPECT_EQ(card[40 * 128 + 5], 0xFF);

    const std::vector<CardSave> read = *readMemoryCardImage(card);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "BASLUS-08152A");
    EXPECT_EQ(read[1].name, "TWELVECHARSAND8MORE!");
    EXPECT_EQ(read[1].bytes, saves[1].bytes);
}

TEST(MemoryCard, AnEmptyCardsDirectoryIsLaidOutFrameByFrame)
{
    const Bytes card = *writeMemoryCardImage({});
    for (size_t frame = 0; frame < 64; ++frame) {
        Bytes expected(128, 0);
        if (frame == 0 || frame == 63) {
            expected[0] = 'M';
            expected[1] = 'C';
            expected[127] = 'M' ^ 'C';
        } else if (frame <= 15) {
            // A free block's frame. The two 0xFF bytes cancel out in the checksum, which leaves
            // 0xA0.
            expected[0] = 0xA0;
            expected[8] = expected[9] = 0xFF;
            expected[127] = 0xA0;
        } else if (frame <= 35) {
            // Six 0xFF bytes cancel out in pairs, so the checksum of these frames stays at the
            // zero already filled in.
            std::fill_n(expected.begin(), 4, 0xFF);
            expected[8] = expected[9] = 0xFF;
        } else {
            std::ranges::fill(expected, 0xFF);
        }
        EXPECT_EQ(Bytes(card.begin() + 128 * frame, card.begin() + 128 * (frame + 1)), expected) << "frame " << frame;
    }
}

TEST(MemoryCard, RefusesWhatACardCannotHold)
{
    // Fifteen one-block saves fill the card exactly, since the directory takes the first of its
    // sixteen blocks. One more must fail.
    std::vector<CardSave> saves;
    for (u8 i = 0; i < 15; ++i)
        saves.push_back(saveOf("S" + std::to_string(i), 1, i));
    EXPECT_OK(writeMemoryCardImage(saves));
    saves.push_back(saveOf("ONE MORE", 1, 0));
    EXPECT_EQ(writeMemoryCardImage(saves).error(), "a memory card cannot hold these saves");
    EXPECT_EQ(writeMemoryCardImage({{"HALF", Bytes(100)}}).error(), "the save HALF is not whole blocks");
    // An empty body is refused as well, although zero is a multiple of the block size. The double
    // space in the message is where the empty name goes.
    EXPECT_EQ(writeMemoryCardImage({{"", {}}}).error(), "the save  is not whole blocks");
    EXPECT_EQ(writeMemoryCardImage({saveOf(std::string(21, 'N'), 1, 0)}).error(),
              "the save's name NNNNNNNNNNNNNNNNNNNNN is too long for a memory card");
}

TEST(MemoryCard, ChainsStopAtLoopsSizesAndTheCardsEnd)
{
    // The save takes blocks 1, 2 and 3, and each block's directory frame has the same number as
    // the block.
    Bytes card = *writeMemoryCardImage({saveOf("LOOP", 3, 7)});
    storeAt<u16>(card, 2 * 128 + 8, 0); // block 2 leads back to block 1
    // The reader takes blocks 1 and 2, then meets block 1 again and stops with what it has. The
    // changed frame's checksum is now stale, and the card is read all the same.
    EXPECT_EQ((*readMemoryCardImage(card))[0].bytes.size(), 2 * kCardBlockSize);

    card = *writeMemoryCardImage({saveOf("SIZED", 3, 7)});
    // The first frame now claims two blocks, while the links still lead on to a third. The size
    // wins.
    storeAt<u32>(card, 128 + 4, 16384);
    EXPECT_EQ((*readMemoryCardImage(card))[0].bytes.size(), 2 * kCardBlockSize);

    // A card of its directory alone holds no saves, whatever the directory says.
    EXPECT_TRUE(readMemoryCardImage(ByteSpan(card).first(kCardBlockSize))->empty());
}

TEST(MemoryCard, ReadsEveryKindOfImage)
{
    const Bytes raw = *writeMemoryCardImage({saveOf("BASLUS-08152B", 1, 9)});
    // Puts the raw card behind a header of the given length that starts with the given magic and
    // is otherwise zero.
    const auto behind = [&](std::string_view magic, size_t header) {
        Bytes file(header);
        std::copy(magic.begin(), magic.end(), file.begin());
        file.insert(file.end(), raw.begin(), raw.end());
        return file;
    };
    // Each form must lead to the same card, so the header has to be skipped by its exact length.
    for (const Bytes& file :
         {raw, behind("123-456-STD", 3904), behind("", 3904), behind("VgsM", 64), behind("PSV", 256)}) {
        const Result<std::vector<CardSave>> saves = readMemoryCardImage(file);
        ASSERT_OK(saves);
        ASSERT_EQ(saves->size(), 1u);
        EXPECT_EQ((*saves)[0].name, "BASLUS-08152B");
    }

    // From here on the input is one save without a card around it; its block begins with "SC".
    Bytes save(8192, 0);
    save[0] = 'S';
    save[1] = 'C';
    Bytes withFrame(128);
    withFrame[0] = 0x51;
    // Twenty characters fill the frame's name field from byte 10, so the name must be read without
    // relying on a zero after it.
    std::string_view name = "BASLUS-08152CANDMORE";
    std::copy(name.begin(), name.end(), withFrame.begin() + 10);
    withFrame.insert(withFrame.end(), save.begin(), save.end());
    const std::vector<CardSave> single = *readMemoryCardImage(withFrame);
    EXPECT_EQ(single[0].name, name);
    EXPECT_EQ(single[0].bytes, save);

    // In this form the name starts at byte 0 and ends at the first zero.
    Bytes withShortHeader(54);
    withShortHeader[0] = 'X';
    withShortHeader.insert(withShortHeader.end(), save.begin(), save.end());
    EXPECT_EQ((*readMemoryCardImage(withShortHeader))[0].name, "X");

    // A block's worth of zeros has the right size for a save but nothing that marks it as one.
    EXPECT_EQ(readMemoryCardImage(Bytes(8192)).error(), "not a memory card image");
    // With a header one byte too short, the card does not start at byte 256, where this form needs
    // it.
    EXPECT_EQ(readMemoryCardImage(behind("PSV", 255)).error(), "not a memory card image");
}

TEST(MemoryCard, DamagedImagesOfEveryKindAreReadOrRefused)
{
    const Bytes raw = *writeMemoryCardImage({saveOf("BASLUS-08152B", 1, 9), saveOf("BASLUS-08152C", 2, 3)});
    const auto behind = [](std::string_view magic, size_t header, const Bytes& body) {
        Bytes file(header);
        std::copy(magic.begin(), magic.end(), file.begin());
        file.insert(file.end(), body.begin(), body.end());
        return file;
    };
    Bytes frame(128);
    frame[0] = 0x51;
    const std::string_view name = "BASLUS-08152CANDMORE";
    std::copy(name.begin(), name.end(), frame.begin() + 10);
    Bytes save(8192, 7);
    save[0] = 'S';
    save[1] = 'C';
    // The header length is kept beside each file so that the mutations can be aimed past it.
    const struct {
        const char* kind;
        Bytes file;
        size_t header;
    } kinds[] = {
        {"a card behind its tool's 3,904 bytes", behind("123-456-STD", 3904, raw), 3904},
        {"a card behind 3,904 blank bytes", behind("", 3904, raw), 3904},
        {"a card behind a 64-byte header", behind("VgsM", 64, raw), 64},
        {"a card behind a 256-byte header", behind("PSV", 256, raw), 256},
        {"a save behind its directory frame",
         behind({}, 0,
                [&] {
                    // The directory frame is itself the header here, so the outer call adds no
                    // bytes of its own.
                    Bytes file = frame;
                    file.insert(file.end(), save.begin(), save.end());
                    return file;
                }()),
         128},
        {"a save behind a short header", behind("X", 54, save), 54},
    };
    for (const auto& [kind, file, header] : kinds) {
        // The undamaged file must read first; otherwise a run in which everything is refused would
        // prove little.
        ASSERT_OK(readMemoryCardImage(file)) << kind;
        const auto read = [&](const Bytes& bytes) {
            const Result<std::vector<CardSave>> saves = readMemoryCardImage(bytes);
            if (saves.ok()) {
                // However sizes and links are damaged, a save cannot be larger than the file it
                // was read from.
                for (const CardSave& found : *saves)
                    EXPECT_LE(found.bytes.size(), bytes.size()) << kind;
            }
            return saves.ok();
        };
        // The focus reaches 256 bytes past the header: on a card the first two directory frames,
        // on a lone save the start of its block. For the 64-byte header that makes 320.
        test::forEachMutation(file, read,
                              {.cases = 200, .seed = static_cast<u32>(header), .focusLength = header + 2 * 128});
    }
}

} // namespace
} // namespace corvath
