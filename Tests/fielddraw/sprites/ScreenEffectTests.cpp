/*
 * Checks small effects on state and VRAM, and the tables that go with movies. Tweens and scrollers
 * are stepped once a tick, and what a step leaves behind, values or a list of copy requests, is
 * compared with numbers worked out by hand. The moon's fix works directly on VRAM pixels, and the
 * cue parser on a few bytes as well as on a sample disc.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "field/MovieCues.h"
#include "field/effects/TextureScrolling.h"
#include "field/state/FieldVramRequests.h"
#include "graphics/vram/Vram.h"

namespace corvath::test {
namespace {

TEST(SixValueTween, ReachesItsTargetsAndKeepsOrClearsThem)
{
    SixValueTween wave{.active = true};
    wave.start({8, 0, 0, 0, 10, -4}, 2);
    for (int tick = 0; tick < 3; ++tick)
        wave.step();
    EXPECT_EQ(wave.values[0], 8 << 16);
    // The last two values are summed tick by tick, also after the target is reached: 5 + 10 + 10 =
    // 25, and -2 - 4 - 4 = -10.
    EXPECT_EQ(wave.accumulators, (std::array<s16, 2>{25, -10}));

    wave.start({1, 0, 0, 0, 0, 0}, 0);
    wave.returnToZero = true;
    wave.step();
    EXPECT_EQ(wave.values[0], 1 << 16);
    // The step that clears the values still reports itself, so a user sees the zeros before the
    // tween goes quiet.
    wave.step();
    EXPECT_TRUE(wave.stepped && !wave.active && wave.values[0] == 0);
    wave.step();
    EXPECT_FALSE(wave.stepped);
}

TEST(TextureScrolling, BandsTurnLeft)
{
    FieldVramRequests screen;
    VramScroller& scroller = screen.lineScrollers.emplace_back(makeVramScroller(100, 10, 24, 9, 2, 500, 50, 0));
    // Sixteen is one pixel, so the second band goes back by one: 23 columns are copied one place
    // on, and the last column, 123, comes round to the front.
    scroller.steps[1] = -16;
    const auto copies = [&](bool wrap) {
        stepVramScrollers(screen, wrap);
        std::vector<std::array<int, 5>> list;
        for (const VramRequest& copy : screen.scrollerRequests)
            list.push_back({copy.rect.x, copy.rect.y, copy.rect.width, copy.destinationX, copy.destinationY});
        return list;
    };
    using Copies = std::vector<std::array<int, 5>>;
    EXPECT_EQ(copies(true), (Copies{{100, 10, 24, 500, 50}, {100, 14, 23, 501, 54}, {123, 14, 1, 500, 54}}));
    scroller.positions[1] = 0;
    // One back from 0 is 65535 in 16 unsigned bits, and the remainder is 15 instead of the 23 that
    // would carry on smoothly.
    EXPECT_EQ(copies(false).at(1)[2], 65535 % 24) << "the released game jumps";
}

TEST(TextureScrolling, ModelOffsetsWrapApart)
{
    ModelUvScroll scroll;
    scroll.add(4, 0x01FF);
    scroll.add(4, 0x00FF);
    // The bytes are added separately: 0xFF + 0xFF leaves 0xFE, and its carry does not reach the
    // upper byte.
    EXPECT_EQ(scroll.offsetOf(4), 0x01FE);
    EXPECT_EQ(scroll.offsetOf(5), 0);
}

TEST(TextureScrolling, TheMoonsGlowEndsInsideItsTexture)
{
    Vram vram;
    vram.writeImage({{0, 504, 3, 1}, {0, kBlueField, kRedField}});
    VramImage moon{{512, 0, 64, 128}, std::vector<u16>(64 * 128, 0x0101)};
    moon.pixels[0] = 0;
    moon.pixels[64 * 64 + 32] = moon.pixels[10 * 64 + 2] = 0x0202;
    vram.writeImage(moon);
    applyMoonGlowFix(279, vram);
    EXPECT_EQ(vram.pixel(512, 64), 0x0101);
    applyMoonGlowFix(278, vram);
    EXPECT_EQ(vram.pixel(512, 64), 0);
    EXPECT_EQ(vram.pixel(512 + 3, 64), 0x0101);
    EXPECT_EQ(vram.pixel(512 + 2, 10), 0x0202);
}

TEST(MovieCues, SetsEndAtTheirMarks)
{
    // Read from byte 2 in steps of four, 0xFFFF is a mark. Nothing lies between the marks at 2 and
    // 6, so set 0 is empty; set 1 has the cue at 10, whose 0x2C, 0x01 is 300.
    Bytes program{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 1, 1, 0x2C, 0x01, 5, 9, 0xFF, 0xFF, 0, 0};
    const MovieCueTable table{14, 2, 2};
    const auto cues = parseMovieCues(program, table);
    ASSERT_OK(cues);
    EXPECT_EQ(cues->sets, (std::vector<std::vector<MovieCue>>{{}, {{300, 5, 2}}}));
    EXPECT_TRUE(cues->cueSet(-1).empty() && cues->cueSet(2).empty());
    EXPECT_GT(forEachMutation(program, [&](const Bytes& bytes) { return parseMovieCues(bytes, table).ok(); }), 0);

    EXPECT_EQ(parseMovieCues(program, {14, 0, 2}).error(),
              "the Field program's movie cues do not start with the end of a set");
    program.pop_back();
    EXPECT_EQ(parseMovieCues(program, table).error(), "the Field program ends inside its movie cues");
}

TEST(MovieCues, AreReadFromTheDisc)
{
    const auto& disc = openSampleDisc(2);
    const auto cues = readFieldMovieCues(disc.image, disc.index, DiscRelease::UsaUndubDisc2);
    ASSERT_OK(cues);
    EXPECT_EQ(cues->cueSet(0).size(), 2u);
    EXPECT_EQ(readFieldMovieCues(disc.image, disc.index, DiscRelease::JpnDisc1).error(),
              "no movie cues are known for this release");
}

} // namespace
} // namespace corvath::test
