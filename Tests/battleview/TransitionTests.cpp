/*
 * Checks two battle transitions against numbers worked out by hand. ScreenShatter::start fills the
 * pieces with random draws from the caller's seed, which it advances, and step then drives them
 * until finished reports the end; single pieces are also stepped and placed through free
 * functions. A BattleScreenWave takes its kind from reset, moves by step, becomes quads through
 * buildWaveQuads and reaches the screen through projectWaveQuad. Both effects keep colours or
 * brightness for two buffers: the shatter alternates between them, while the wave is told which
 * one to use.
 */
#include "battleview/effects/BattleScreenWave.h"
#include "battleview/effects/ScreenShatter.h"

#include "Formats/ArctangentMaker.h"

#include <gmock/gmock.h>

#include <cmath>

namespace corvath {
namespace {

/// The console's generator, written out here so that the pieces' draws are checked against it.
struct Draws {
    u32 seed;
    s32 next()
    {
        // Unsigned arithmetic wraps at 32 bits, which the sequence depends on.
        seed = seed * 1103515245u + 12345u;
        // The shift binds before the mask, so the result is bits 16 to 30, a number from 0 to
        // 32767.
        return static_cast<s32>(seed >> 16 & 0x7FFF);
    }
};

TEST(ScreenShatter, StartsWith560PiecesAnd840ExtraOnesAndAdvancesTheSeed3920Draws)
{
    const auto arctangents = sample::makeArctangentTable();
    u32 seed = 0x1234;
    auto shatter = std::make_unique<ScreenShatter>();
    shatter->start(seed, arctangents);
    Draws expected{0x1234};
    // The draws must be taken in the order in which start takes them for a piece: depth, two that
    // are passed over here, gravity, then the three spins.
    const s32 depthDraw = expected.next() % 1000;
    expected.next();
    expected.next();
    const s32 gravityDraw = expected.next() % 1600;
    const s32 spinX = expected.next() & 0xFF, spinY = expected.next() & 0xFF, spinZ = expected.next() & 0x1FF;
    // Seven draws are gone by now, and 560 pieces x 7 make the 3920.
    for (int draw = 7; draw < 3920; ++draw)
        expected.next();
    EXPECT_EQ(seed, expected.seed);

    EXPECT_EQ(shatter->pieces.pieces.size(), 560u);
    EXPECT_EQ(shatter->extraPieces.size(), 840u);
    const ShatterPiece& first = shatter->pieces.pieces[0];
    EXPECT_EQ(first.x, -4960);
    EXPECT_EQ(first.y, -3424);
    EXPECT_EQ(first.z, 16384);
    EXPECT_EQ(first.delay, 5); // the root of 4960^2 + 3424^2 is 6027, >> 10
    // The draw is below 1600, so gravity lies between 51456 and 460800 and cannot turn negative.
    EXPECT_EQ(first.gravity, 460800 - 256 * gravityDraw);
    EXPECT_EQ(first.spin, (std::array<s16, 3>{s16(spinX - 127), s16(spinY - 127), s16(spinZ - 255)}));
    EXPECT_LT(first.vz, 0); // thrown toward the viewer, from a depth of 500 + (draw % 1000)
    // Squares of 16.16 speeds overflow 32 bits, hence the doubles.
    const double speed =
        std::sqrt(double(first.vx) * first.vx + double(first.vy) * first.vy + double(first.vz) * first.vz);
    EXPECT_NEAR(speed, (500.0 + depthDraw) * 65536, (500.0 + depthDraw) * 65536 / 100);

    // Each set holds 14 rows of 20 columns, so piece 280 opens set 1, which lies 192 further along
    // both axes than set 0.
    const ShatterPiece& lowerRight = shatter->pieces.pieces[280];
    EXPECT_EQ(lowerRight.x, -4768);
    EXPECT_EQ(lowerRight.y, -3232);
    // The extra pieces: column -15 first, then from column 20, for each row of set 0 and then set 1.
    EXPECT_EQ(shatter->extraPieces[extraPieceIndex(0, 0, -15)].x, -4960 - 15 * 512);
    EXPECT_EQ(shatter->extraPieces[extraPieceIndex(0, 0, 20)].x, -4960 + 20 * 512);
    EXPECT_EQ(shatter->extraPieces[extraPieceIndex(1, 13, 34)].y, -3232 + 13 * 512);
    // Set 0 takes 14 x 30 = 420 places and the 13 rows before this one 390. Columns -15 to -1 fill
    // a row's first 15 places, so column 34 is at place 29, and 420 + 390 + 29 = 839 is the last
    // index.
    EXPECT_EQ(extraPieceIndex(1, 13, 34), 839u);
}

TEST(ScreenShatter, RunsItsPhasesAndEndsAfter86Steps)
{
    const auto arctangents = sample::makeArctangentTable();
    u32 seed = 7;
    auto shatter = std::make_unique<ScreenShatter>();
    shatter->start(seed, arctangents);
    std::vector<s32> phases;
    int steps = 0;
    // The limit of 200 ends the loop even if the shatter never finishes.
    while (!shatter->finished() && steps < 200) {
        phases.push_back(shatter->step());
        ++steps;
    }
    EXPECT_EQ(steps, 86);
    EXPECT_THAT(std::vector<s32>(phases.begin(), phases.begin() + 6), testing::ElementsAre(1, 2, 3, 4, 0, 0));
    // Each buffer fades by 12 on its own steps: 43 each, so both reached 0 at their 22nd.
    EXPECT_EQ(shatter->overallColour[0], (PieceColour{0, 0, 0}));
    EXPECT_EQ(shatter->overallColour[1], (PieceColour{0, 0, 0}));
    EXPECT_EQ(shatter->pieces.stepCounter, 86);
}

TEST(ScreenShatter, TheOverallColourReachesBlackAfter22StepsOfItsBuffer)
{
    const auto arctangents = sample::makeArctangentTable();
    u32 seed = 7;
    auto shatter = std::make_unique<ScreenShatter>();
    shatter->start(seed, arctangents);
    // The first step works on buffer 1. After 42 steps each buffer has had 21, and the 43rd takes
    // buffer 1 from 3 to 0, not below, while buffer 0 still holds 3.
    for (int step = 0; step < 42; ++step)
        shatter->step();
    EXPECT_EQ(shatter->overallColour[1][0], 3); // 21 steps: 255 - 252
    shatter->step();
    EXPECT_EQ(shatter->overallColour[1][0], 0);
    EXPECT_EQ(shatter->overallColour[0][0], 3);
}

TEST(ScreenShatter, ADelayedPieceKeepsItsPlaceAndColour)
{
    auto pieces = std::make_unique<ShatterPieces>();
    ShatterPiece& piece = pieces->pieces[0];
    piece = {.x = 10, .y = 20, .z = 30, .delay = 5, .vx = 16 << 16, .vy = 0, .vz = 0, .gravity = 1 << 16};
    piece.colour = {PieceColour{255, 255, 255}, PieceColour{255, 255, 255}};
    for (int step = 0; step < 5; ++step)
        stepShatterPieces(*pieces, 0);
    EXPECT_EQ(piece.x, 10);
    EXPECT_EQ(piece.colour[0][0], 255);
    // The delay is used up, so the sixth step moves the piece. x gains the old speed of 16 and
    // becomes 26, then vx drops to 15 and vy takes on the gravity of 1. The colour of buffer 0,
    // the one passed in, fades by 6.
    stepShatterPieces(*pieces, 0);
    EXPECT_EQ(piece.x, 26);
    EXPECT_EQ(piece.vx, (16 << 16) - (1 << 16));
    EXPECT_EQ(piece.vy, 1 << 16);
    EXPECT_EQ(piece.colour[0][0], 249);
    EXPECT_EQ(piece.colour[1][0], 255);
}

TEST(ScreenShatter, TheSameSeedGivesTheSamePieces)
{
    const auto arctangents = sample::makeArctangentTable();
    // start advances the seed it is given, so each shatter needs a seed variable of its own.
    u32 first = 99, second = 99;
    auto a = std::make_unique<ScreenShatter>();
    auto b = std::make_unique<ScreenShatter>();
    a->start(first, arctangents);
    b->start(second, arctangents);
    for (size_t index = 0; index < a->pieces.pieces.size(); ++index)
        ASSERT_EQ(a->pieces.pieces[index].vx, b->pieces.pieces[index].vx);
    EXPECT_EQ(first, second);
}

TEST(ScreenShatter, DrawingHelpersPlaceThePieceAndItsTexture)
{
    const ShatterPiece piece{.x = 100, .y = -50, .z = 2048};
    const Matrix transform = shatterPieceTransform(piece);
    EXPECT_EQ(transform.m, kIdentityMatrix.m);
    EXPECT_EQ(transform.t, (LongVector{100, -50, 2048}));
    EXPECT_EQ(shatterPieceDepth(piece, 0), 8); // an unturned corner lies at the piece's depth, 2048 >> 8
    // A shift alone would turn a z of -5 into -1; the depth stops at 0 instead.
    EXPECT_EQ(shatterPieceDepth(ShatterPiece{.z = -5}, 1), 0);
    using Uvs = std::array<TextureCorner, 3>;
    // Row 2 and column 3 pick the 16-texel square at (48, 32). Set 0 covers its upper left half
    // and set 1 its lower right.
    EXPECT_EQ(shatterPieceUvs(0, 2, 3), (Uvs{{{48, 32}, {64, 32}, {48, 48}}}));
    EXPECT_EQ(shatterPieceUvs(1, 2, 3), (Uvs{{{64, 32}, {64, 48}, {48, 48}}}));
}

TEST(BattleScreenWave, EachKindStepsItsOwnFields)
{
    struct Case {
        u8 kind;
        int steps;
        s32 amplitude, level, phase, phaseAmplitude, rate;
        u8 brightness0;
    };
    // Kind 2 raises its rate by 10 before subtracting it, so 25 steps take off 74 + 84 + ... + 314
    // = 4850. Kind 3 loses 60 a step, but in 67 steps its phaseAmplitude grows only 66 times. Kind
    // 5 changes nothing but the step count.
    const Case cases[] = {
        {0, 1, 8128, 128, 0, 0, 64, 125},
        {1, 43, 8192, 128, 0, 0, 64, 0}, // 128 - 3 x 42 = 2, then 0
        {2, 1, 8192 - 74, 128, 0, 1536, 74, 128},
        {2, 25, 8192 - (74 + 314) * 25 / 2, 108, 0, 1536 * 25, 314, 128},
        {3, 1, 8132, 128, 1952, 1152, 65, 128},
        {3, 67, 8192 - 60 * 67, 104, 1792 + 160 * 67, 1024 + 128 * 66, 131, 128},
        {4, 1, 8162, 128, 144, 64, 65, 128},
        {5, 9, 8192, 128, 0, 0, 64, 128},
    };
    for (const Case& c : cases) {
        BattleScreenWave wave;
        wave.reset(c.kind);
        for (int step = 0; step < c.steps; ++step)
            wave.step(0);
        EXPECT_EQ(wave.steps, c.steps);
        EXPECT_EQ(wave.amplitude, c.amplitude) << "kind " << int(c.kind);
        EXPECT_EQ(wave.level, c.level) << "kind " << int(c.kind);
        EXPECT_EQ(wave.phase, c.phase) << "kind " << int(c.kind);
        EXPECT_EQ(wave.phaseAmplitude, c.phaseAmplitude) << "kind " << int(c.kind);
        EXPECT_EQ(wave.rate, c.rate) << "kind " << int(c.kind);
        EXPECT_EQ(wave.brightness[0], c.brightness0) << "kind " << int(c.kind);
        // The steps named buffer 0, so the other buffer's brightness must be untouched.
        EXPECT_EQ(wave.brightness[1], 128);
    }
}

TEST(BattleScreenWave, ResetStartsEveryKindAfresh)
{
    BattleScreenWave wave;
    wave.reset(3);
    EXPECT_EQ(wave.phase, 1792);
    EXPECT_EQ(wave.phaseAmplitude, 1024);
    wave.step(1);
    wave.reset(1);
    EXPECT_EQ(wave.steps, 0);
    EXPECT_EQ(wave.phase, 0);
    EXPECT_EQ(wave.brightness[1], 128);
}

TEST(BattleScreenWave, FlatKindsBuildLargeTilesThatSinkAway)
{
    BattleScreenWave wave;
    wave.reset(0);
    wave.brightness[1] = 90;
    // Five entries are the wrong size on purpose: the builder must set it to 2 sets x 7 rows x 26
    // columns, -8 to 17.
    std::vector<WaveQuad> quads(5);
    buildWaveQuads(wave, 1, -8, 18, quads);
    ASSERT_EQ(quads.size(), 2u * 7 * 26);
    const WaveQuad& first = quads[0];
    EXPECT_EQ(first.transform.m, kIdentityMatrix.m);
    EXPECT_EQ(first.transform.t, (LongVector{(-8 << 9) - 2400, -1632, 8192}));
    EXPECT_EQ(first.corners, kShatterCorners[0]);
    EXPECT_EQ(first.shade, (std::array<u8, 3>{90, 90, 90}));
    EXPECT_EQ(first.uvs, (std::array<TextureCorner, 3>{{{-256, 0}, {-224, 0}, {-256, 32}}}));
    EXPECT_EQ(first.visible, 1);
    EXPECT_EQ(quads[7 * 26].transform.t.x, (-8 << 9) - 2208); // set 1

    // At this amplitude the builder marks the quad as not visible, and the projection must pass
    // that on.
    wave.amplitude = 63;
    buildWaveQuads(wave, 1, 0, 1, quads);
    EXPECT_EQ(quads[0].visible, 0);
    EXPECT_FALSE(projectWaveQuad(wave, quads[0]).visible);
}

TEST(BattleScreenWave, RingedKindsLiftTheirCornersByTheWave)
{
    BattleScreenWave wave;
    wave.reset(2);
    wave.step(0);
    std::vector<WaveQuad> quads;
    buildWaveQuads(wave, 0, -15, 35, quads);
    ASSERT_EQ(quads.size(), 2u * 14 * 50);
    // Set 0, row 7, column 10: its first corner is the screen's centre, where the cosine is 1.
    const WaveQuad& centre = quads[7 * 50 + 25];
    EXPECT_EQ(centre.transform.t, (LongVector{0, 0, 8192 - 74}));
    // With a cosine of 1 the whole phaseAmplitude counts: the corner moves by 1536 / 4 = 384 and
    // the shade gains 1536 / 128 = 12.
    EXPECT_EQ(centre.corners[0], (ShatterCorner{0, 0, 1536 >> 2}));
    EXPECT_EQ(centre.shade[0], (1536 >> 7) + 128);
    EXPECT_EQ(centre.uvs[0], (TextureCorner{160, 112}));
}

TEST(BattleScreenWave, AProjectedQuadLiesAboutTheScreensCentre)
{
    BattleScreenWave wave;
    wave.reset(2);
    WaveQuad quad;
    quad.transform = kIdentityMatrix;
    // At depth 512 one unit covers one pixel, so 512 across lands at 160 + 512 = 672 and 256 down
    // at 112 + 256 = 368. The sorting depth is 512 >> 8 = 2.
    quad.transform.t = {0, 0, 512};
    quad.corners = {{{0, 0, 0}, {512, 0, 0}, {0, 256, 0}}};
    quad.visible = 1;
    const ProjectedWaveQuad projected = projectWaveQuad(wave, quad);
    EXPECT_EQ(projected.points[0], (std::array<s16, 2>{160, 112}));
    EXPECT_EQ(projected.points[1], (std::array<s16, 2>{672, 112}));
    EXPECT_EQ(projected.points[2], (std::array<s16, 2>{160, 368}));
    EXPECT_EQ(projected.depth, 2);
    EXPECT_TRUE(projected.visible);
}

} // namespace
} // namespace corvath
