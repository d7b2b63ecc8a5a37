/*
 * Checks writes and copies of rectangles in video memory by looking at single pixels afterwards.
 * ImageListBytes gathers blocks and puts a count and a table in front, and writeImageList reads
 * the result block by block into a fresh Vram. The copy tests first mark the memory with known
 * values, then call copyVramRect or copyEffectStrips, both of which are given a scratch image.
 */
#include "battleview/effects/VramRectangles.h"

#include "base/ByteWriter.h"
#include "graphics/vram/Vram.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvath {
namespace {

/// An image list written field by field, as the format lays it out.
struct ImageListBytes {
    Bytes bytes;
    u32 count = 0;

    // The default of units means as many as width x height. It is the largest u64 rather than 0
    // because a block of no units is a case of its own.
    void block(u32 kind, u32 placeA, u32 placeB, s16 width, s16 height, u16 first = 1, u64 units = ~u64{0})
    {
        auto put32 = [&](u32 v) {
            for (int b = 0; b < 4; ++b)
                bytes.push_back(u8(v >> (8 * b)));
        };
        auto put16 = [&](u16 v) {
            bytes.push_back(u8(v));
            bytes.push_back(u8(v >> 8));
        };
        put32(kind);
        put32(placeA);
        put32(placeB);
        put16(u16(width));
        put16(u16(height));
        // The signs are tested before the cast, since -1 as a u64 would ask for an enormous number
        // of units.
        const u64 n = units != ~u64{0} ? units : (width > 0 && height > 0 ? u64(width) * u64(height) : 0);
        for (u64 i = 0; i < n; ++i)
            put16(u16(first + i));
        ++count;
    }
    Bytes list(u32 declared) const
    {
        Bytes out;
        for (int b = 0; b < 4; ++b)
            out.push_back(u8(declared >> (8 * b)));
        // Room for one word per declared block follows the count and stays zero. Lists built this
        // way are still read, so the blocks are found by walking from one to the next.
        out.resize(4 + 4 * declared, 0);
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    }
};

TEST(VramRectangles, ShortListsFailAndAnEmptyOneWritesNothing)
{
    auto vram = std::make_unique<Vram>();
    const Bytes three{0, 0, 0};
    EXPECT_FALSE(writeImageList(*vram, three, 0));
    const Bytes none{0, 0, 0, 0};
    const u32 generation = vram->generation();
    EXPECT_TRUE(writeImageList(*vram, none, 0));
    // An unchanged generation shows that nothing was written, which reading pixels alone could not
    // prove.
    EXPECT_EQ(vram->generation(), generation);
}

TEST(VramRectangles, ABlockOfAnotherKindEndsTheList)
{
    ImageListBytes list;
    list.block(0x1100, 10 | 20 << 16, 0, 2, 1, 7);
    list.block(0x1200, 30 | 20 << 16, 0, 2, 1, 9);
    auto vram = std::make_unique<Vram>();
    // The call still succeeds: the block of kind 0x1200 stops the reading without an error, and
    // its pixel at (30, 20) stays 0.
    EXPECT_TRUE(writeImageList(*vram, list.list(2), 0));
    EXPECT_EQ(vram->pixel(10, 20), 7);
    EXPECT_EQ(vram->pixel(11, 20), 8);
    EXPECT_EQ(vram->pixel(30, 20), 0);
}

TEST(VramRectangles, ABlockPastItsBytesFailsAndKeepsTheBlocksBefore)
{
    ImageListBytes list;
    list.block(0x1101, 0, 0, 1, 1, 5);
    list.block(0x1100, 4, 0, 2, 2, 6);
    Bytes bytes = list.list(2);
    bytes.pop_back(); // the last pixel's second byte
    auto vram = std::make_unique<Vram>();
    // The second block lacks a single byte, yet none of its pixels may appear, while the first
    // block's stays.
    EXPECT_FALSE(writeImageList(*vram, bytes, 0));
    EXPECT_EQ(vram->pixel(0, 0), 5);
    EXPECT_EQ(vram->pixel(4, 0), 0);
}

TEST(VramRectangles, ThePositionWordsAddWithTheirHalvesWrapping)
{
    ImageListBytes list;
    // x is 65520 + 32 = 65552, which wraps to 16. y is 16 + 32 = 48; adding the words as whole
    // 32-bit numbers would carry from x and give 49.
    list.block(0x1100, 65520 | 16u << 16, 32 | 32u << 16, 1, 1, 42);
    auto vram = std::make_unique<Vram>();
    EXPECT_TRUE(writeImageList(*vram, list.list(1), 0));
    EXPECT_EQ(vram->pixel(16, 48), 42);
}

TEST(VramRectangles, EmptyAndNegativeBlocksStepOnByTheirHeaderAlone)
{
    // A width of 0, and a width of -1 that would step the list backwards, both hold no units.
    for (const s16 width : {s16{0}, s16{-1}}) {
        ImageListBytes list;
        list.block(0x1100, 50, 0, width, 3, 1, 0);
        // This block is found only if the one before moved the reader on by exactly its header.
        list.block(0x1100, 60, 0, 1, 1, 33);
        auto vram = std::make_unique<Vram>();
        EXPECT_TRUE(writeImageList(*vram, list.list(2), 0)) << width;
        EXPECT_EQ(vram->pixel(60, 0), 33) << width;
    }
}

TEST(VramRectangles, ACopyWrapsAtTheLastColumnAndTheConsolesRows)
{
    auto vram = std::make_unique<Vram>();
    VramImage marks;
    marks.rect = {0, 0, 1024, 512};
    marks.pixels.resize(1024 * 512);
    // A pixel's value is x + 3y, so the copy shows which column and row it came from.
    for (size_t i = 0; i < marks.pixels.size(); ++i)
        marks.pixels[i] = u16(i % 1024 + (i / 1024) * 3);
    vram->writeImage(marks);
    VramImage scratch;
    copyVramRect(*vram, {1000, 500, 64, 64}, 100, 300, scratch);
    EXPECT_EQ(scratch.rect, (VramRect{100, 300, 64, 64}));
    EXPECT_EQ(vram->pixel(100, 300), 1000 + 500 * 3);
    EXPECT_EQ(vram->pixel(100 + 24, 300), 0 + 500 * 3);  // column 1024 wraps to 0
    EXPECT_EQ(vram->pixel(100, 300 + 12), 1000 + 0 * 3); // row 512 wraps to 0
    // The far corner wraps both ways: 1000 + 63 - 1024 = 39 and 500 + 63 - 512 = 51.
    EXPECT_EQ(vram->pixel(100 + 63, 300 + 63), 39 + 51 * 3);
}

TEST(VramRectangles, EffectStripsGoToTheirHoldingPlacesAndBack)
{
    auto vram = std::make_unique<Vram>();
    Bytes strips(3 * 8, 0);
    const std::array<std::array<s16, 2>, 3> places{{{0, 0}, {64, 0}, {128, 0}}};
    // Each strip's entry is 8 bytes long and begins with x and y; the other four bytes stay 0. A
    // single pixel in row 5 marks the strip.
    for (size_t i = 0; i < 3; ++i) {
        std::memcpy(strips.data() + 8 * i, &places[i][0], 2);
        std::memcpy(strips.data() + 8 * i + 2, &places[i][1], 2);
        VramImage dot;
        dot.rect = {places[i][0], 5, 1, 1};
        dot.pixels = {u16(70 + i)};
        vram->writeImage(dot);
    }
    VramImage scratch;
    copyEffectStrips(*vram, strips, 5, true, scratch);
    // The holding places run backwards in steps of 64: entry 0 goes to x 640, entry 1 to 576 and
    // entry 2 to 512, with rows moved down by 256.
    EXPECT_EQ(vram->pixel(640, 256 + 5), 70);
    EXPECT_EQ(vram->pixel(576, 256 + 5), 71);
    EXPECT_EQ(vram->pixel(512, 256 + 5), 72); // entry 2 lands at (512, 256)

    auto blank = std::make_unique<Vram>();
    VramImage held;
    held.rect = {512, 256 + 9, 1, 1};
    held.pixels = {99};
    blank->writeImage(held);
    // With false the copy runs the other way, so the mark at (512, 265) returns to entry 2's own
    // place at (128, 9).
    copyEffectStrips(*blank, strips, 3, false, scratch);
    EXPECT_EQ(blank->pixel(128, 9), 99);
    copyEffectStrips(*blank, strips, 0, false, scratch);
}

} // namespace
} // namespace corvath
