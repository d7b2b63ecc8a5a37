/*
 * Steps the HUD's reticle by hand and compares its place, digits and random seed with worked
 * values. A step either advances a move and answers true, or ends or declines one and answers
 * false. The seed is passed by reference, so it shows how many draws a step used.
 */
#include "battleview/show/HudReticle.h"

#include "base/Random.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

u32 advanced(u32 seed, int draws)
{
    for (int draw = 0; draw < draws; ++draw)
        seed = seed * 1103515245u + 12345u;
    return seed;
}

// The rates are 8-bit fractions of the longer distance: 120 / 120 gives 256, and 40 x 256 / 120
// gives 85.
HudReticle movingFrom100x80To220x120()
{
    HudReticle reticle;
    reticle.x = 100;
    reticle.y = 80;
    reticle.startX = 100;
    reticle.startY = 80;
    reticle.targetX = 220;
    reticle.targetY = 120;
    reticle.rateX = 256;
    reticle.rateY = 85;
    reticle.speed = 8;
    reticle.idle = false;
    return reticle;
}

TEST(HudReticle, MovesAlongTheLongerAxisAndDrawsTwentyDigitsAFrame)
{
    HudReticle reticle = movingFrom100x80To220x120();
    u32 seed = 1234;
    EXPECT_TRUE(reticle.step(seed));
    EXPECT_EQ(reticle.x, 108);
    EXPECT_EQ(reticle.y, 82); // 680 / 256
    EXPECT_EQ(seed, advanced(1234, 20));
    EXPECT_TRUE(reticle.step(seed));
    // Worked out from the start with 16 steps of progress; adding 2 twice would give 84.
    EXPECT_EQ(reticle.y, 85); // 1360 / 256
    for (u8 digit : reticle.digits)
        EXPECT_LE(digit, 9);
}

TEST(HudReticle, TheFrameOfArrivalAnswersFalseAndKeepsTheDigits)
{
    HudReticle reticle = movingFrom100x80To220x120();
    u32 seed = 99;
    int moving = 0;
    auto digits = reticle.digits;
    while (reticle.step(seed)) {
        digits = reticle.digits;
        ++moving;
    }
    EXPECT_EQ(moving, 15); // 15 x 8 = 120 reaches the target; the 16th step passes it
    EXPECT_TRUE(reticle.idle);
    // The last step passes the target at 220 and is not pulled back.
    EXPECT_EQ(reticle.x, 228);
    EXPECT_EQ(reticle.digits, digits);
}

TEST(HudReticle, ATargetSharingAnAxisWithTheStartIsDropped)
{
    // The first seed whose draws start a move toward column 0 (x 160) from rest at (160, 100).
    u32 chosen = 0;
    for (u32 seed = 1;; ++seed) {
        u32 probe = seed;
        if (randomInRange(probe, 0, 99) >= 96 && randomInRange(probe, 0, 4) == 0) {
            chosen = seed;
            break;
        }
    }
    HudReticle reticle;
    reticle.x = 160;
    reticle.y = 100;
    u32 seed = chosen;
    EXPECT_FALSE(reticle.step(seed));
    EXPECT_TRUE(reticle.idle);
    EXPECT_EQ(reticle.x, 160);
    // Three draws and no digits: the move is dropped before it begins.
    EXPECT_EQ(seed, advanced(chosen, 3));
}

} // namespace
} // namespace corvath
