/*
 * Sets fields of a performance record and reads them back by the byte numbers of `gameByte`,
 * two-byte fields low byte first.
 */
#include "battle/actions/PerformanceRecord.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

TEST(PerformanceRecord, TheGamesByteNumbersFindTheirFields)
{
    PerformanceRecord record{};
    record.amounts[1] = 0x1234;
    record.wholeAmounts[1] = 0xAAAAAAAA;
    record.targetMask = 0x0408;
    record.outcomes[10] = ActionOutcome::FuelGain;
    record.actor = 6;
    record.shownAmounts[10] = 0xBEEF;
    record.parameter = 0x0102;
    record.shownKinds[0] = ShownKind::Recovery;
    record.shownKinds[10] = ShownKind::GuardedDamage;
    record.performance = 247;
    // Array entries follow from a start and a stride: `outcomes[10]` is at 24 + 10 = 34,
    // `shownAmounts[10]` at 36 + 2 * 10 = 56.
    const std::pair<u32, u8> bytes[] = {{2, 0x34},  {3, 0x12},  {22, 0x08}, {23, 0x04}, {34, 11}, {35, 6},  {56, 0xEF},
                                        {57, 0xBE}, {58, 0x02}, {59, 0x01}, {60, 2},    {70, 5},  {71, 247}};
    for (const auto& [n, value] : bytes)
        EXPECT_EQ(record.gameByte(n), value) << n;
    EXPECT_EQ(record.gameByte(72), std::nullopt);
}

} // namespace
} // namespace corvath
