/*
 * Draws twice from seed 0 for each range and checks both results and the seed.
 */
#include "base/Random.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

TEST(Random, DrawsTheGamesBytes)
{
    // From seed 0 the generator's first two bytes are 0 and 220.
    const struct {
        // From 10 to 16 are seven values: 220 mod 7 is 3, giving 13. From 100 to 99, 100 + 220
        // wraps to 64.
        u8 low, high, first, second;
        bool steps;
    } cases[] = {
        {0, 255, 0, 220, true},     {10, 13, 10, 10, true},    {10, 16, 10, 13, true}, {100, 99, 100, 64, true},
        {250, 240, 250, 254, true}, {255, 0, 255, 255, false}, {9, 0, 0, 0, false},    {7, 7, 7, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.low << " to " << +c.high);
        u32 seed = 0;
        EXPECT_EQ(randomInRange(seed, c.low, c.high), c.first);
        EXPECT_EQ(seed, c.steps ? 12345u : 0u);
        EXPECT_EQ(randomInRange(seed, c.low, c.high), c.second);
    }
}

} // namespace
} // namespace corvath
