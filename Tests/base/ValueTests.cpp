/*
 * Pins the edge cases of the small value helpers: results, byte streams, arithmetic, flags,
 * notices and buffers. The tests share no state, and their expected values are worked out by hand.
 */
#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Flags.h"
#include "base/NoticeSet.h"
#include "base/Result.h"
#include "base/ZeroedBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace corvath::test {

TEST(Result, AChainStopsAtItsFirstFailureAndHandsTheSentenceOn)
{
    int stepsRun = 0;
    // Fails when its running number equals `failing`, so 0 lets every step pass. The move-only
    // result makes the macros hand values on without copying.
    const auto step = [&](int failing) -> Result<std::unique_ptr<int>> {
        if (++stepsRun == failing)
            return failure("step ", u8(stepsRun), " failed");
        return std::make_unique<int>(stepsRun);
    };
    const auto chain = [&](int failing) -> Result<int> {
        stepsRun = 0;
        CORVATH_TRY(first, step(failing));
        CORVATH_CHECK(step(failing).withContext("in the middle"));
        std::unique_ptr<int> third;
        CORVATH_ASSIGN(third, step(failing));
        return *first + *third;
    };
    // The first and third steps give 1 + 3.
    EXPECT_EQ(chain(0).value(), 4);
    EXPECT_EQ(chain(3).error(), "step 3 failed");
    EXPECT_EQ(chain(2).error(), "in the middle: step 2 failed");
    // The third step never ran, so the failure left the chain at once.
    EXPECT_EQ(stepsRun, 2);
    EXPECT_DEATH((void)chain(1).value(), "step 1 failed");
}

TEST(ByteReader, ReadsWhatTheWriterWroteAndNothingBeyond)
{
    ByteWriter out;
    out.write<u16>(0);
    out.write<s32>(-2);
    out.writeBigEndian(0x010203, 3);
    out.writeAt<u16>(0, 0x1234);
    // The writes end at 2 + 4 + 3 = 9 bytes, so one zero is added.
    out.alignTo(2);
    ASSERT_EQ(out.data(), (Bytes{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3, 0}));

    ByteReader in(out.data());
    EXPECT_EQ(in.read<u16>(), 0x1234);
    // The s32 -2 is FE FF FF FF, which reads as the two halves -2 and -1.
    EXPECT_EQ(in.array<s16>(2), (std::vector<s16>{-2, -1}));
    EXPECT_EQ(in.readBigEndian(3), 0x010203U);
    EXPECT_FALSE(in.overran());
    // One byte is left, too few for a u16: the read gives 0 and marks the overrun.
    EXPECT_EQ(in.read<u16>(), 0);
    // Byte 0 holds 0x34, but after an overrun reads give 0.
    EXPECT_EQ(in.readAt<u8>(0), 0);
    EXPECT_TRUE(in.overran());

    ByteReader greedy(out.data());
    // 2^62 elements of 4 bytes are 2^64 bytes, which wraps to 0; a check on that product would
    // pass.
    EXPECT_TRUE(greedy.array<u32>(u64{1} << 62).empty());
    EXPECT_TRUE(greedy.overran());
    EXPECT_FALSE(spanHolds(out.data(), 2, ~u64{0}));
}

TEST(Arithmetic, IsDefinedWhereTheLanguageIsNot)
{
    constexpr s32 kLowest = std::numeric_limits<s32>::min();
    EXPECT_EQ(divide(-7, 2), -3);
    EXPECT_EQ(divide(7, 0), -1);
    EXPECT_EQ(divide(-7, 0), 1);
    EXPECT_EQ(divide(kLowest, -1), kLowest);
    EXPECT_EQ(divideRemainder(kLowest, -1), 0);
    EXPECT_EQ(divideRemainder(-7, 0), -7);
    // Shift counts are taken modulo 32: 33 shifts by 1, and so does -31 below.
    EXPECT_EQ(shiftLeft(-1, 33), -2);
    EXPECT_EQ(shiftRight(-8, -31), -4);
    // The low 11 bits are 0x400, the sign bit alone: 1024 - 2048 = -1024.
    EXPECT_EQ(signExtend(0x7400, 11), -1024);
    EXPECT_EQ(saturate<s16>(-40'000), -32'768);
    // Only 0x12 of the value fits the eight bits from bit 4.
    EXPECT_EQ(withBitField(0xFFFF, 4, 8, 0x312), 0xF12FU);
}

TEST(Flags, KeepsBitsThatHaveNoName)
{
    enum class Bit : u16 { A = 1, B = 2, C = 4 };
    auto flags = Flags<Bit>::fromBits(0x8001);
    flags.set({Bit::B, Bit::C});
    flags.clear(Bit::A);
    EXPECT_EQ(flags.bits(), 0x8006);
    EXPECT_TRUE(flags.hasAny({Bit::A, Bit::B}));
    EXPECT_FALSE(flags.hasAll({Bit::A, Bit::B}));
}

TEST(NoticeSet, TellsEachProblemOnceUnlessItIsStrict)
{
    NoticeSet notices;
    notices.strict = true;
    EXPECT_FALSE(notices.report("a"));
    notices.strict = false;
    for (const char* text : {"a", "A", "a"})
        EXPECT_TRUE(notices.report(text));
    EXPECT_EQ(notices.takePending(), (std::vector<std::string>{"a", "A"}));
    // A known text is still accepted but does not become pending again.
    EXPECT_TRUE(notices.report("a"));
    EXPECT_TRUE(notices.takePending().empty());
}

TEST(ZeroedBuffer, StartsAtZerosInMemoryUsedBeforeAndCopiesWhole)
{
    // Small buffers come from memory that others have just freed.
    for (const size_t size : {size_t{0}, size_t{40}, size_t{1} << 20}) {
        // Later rounds may get back the memory just filled with 0xBEEF.
        for (int round = 0; round < 3; ++round) {
            ZeroedBuffer<u16> buffer(size);
            EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](u16 value) { return value == 0; })) << size;
            std::fill(buffer.begin(), buffer.end(), u16{0xBEEF});
        }
    }
    ZeroedBuffer<u8> original(3);
    original[2] = 7;
    ZeroedBuffer<u8> copy(original);
    original[2] = 1;
    ZeroedBuffer<u8> assigned(1);
    assigned = copy;
    EXPECT_EQ((std::array{copy.size(), size_t{copy[2]}, assigned.size(), size_t{assigned[2]}}),
              (std::array<size_t, 4>{3, 7, 3, 7}));
}

} // namespace corvath::test
