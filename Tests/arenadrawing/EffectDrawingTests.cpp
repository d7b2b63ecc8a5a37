#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowEffectDrawing.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/state/SkirrowArena.h"
#include "graphics/scene/RenderFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

/// The view looks along +z from 1,000 units in front of the camera's target.
struct EffectDrawing : testing::Test {
    EffectDrawing()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        view.rotation = kIdentityMatrix;
        view.rotation.t = {0, 0, 1000};
        view.offsetX = 160 << 16;
        view.offsetY = 109 << 16;
        view.projection = 200;
        arena.camera.target = {16000, -100, 16000};
        renderer.primitives.reset(frame);
    }

    /// A point `x` units right of the target and `z` units beyond it.
    ShortVector at(s16 x, s16 z = 0) const { return {static_cast<s16>(16000 + x), -100, static_cast<s16>(16000 + z)}; }

    std::vector<DepthPrimEntry>& draw(bool debrisOnly = false)
    {
        drawSkirrowEffects(renderer, arena, view, debrisOnly);
        return renderer.primitives.entries;
    }

    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    ArctangentTable arctangents = sample::makeArctangentTable();
    SkirrowRenderer renderer{data.drawingTables, data.pictures, data.heightfield, arctangents};
    GteContext view;
    RenderFrame frame;
};

TEST_F(EffectDrawing, DropsAreDrawnInThreesAndADotStaysItsSizeOnTheScreen)
{
    SkirrowEffectPools& pools = arena.effects;
    for (const s32 count : {1, 2, 7}) {
        renderer.primitives.reset(frame);
        pools.dropListCount = count;
        pools.dropList.fill(at(0));
        EXPECT_EQ(draw().size(), static_cast<size_t>(count / 3 * 3)) << count;
    }
    const DepthPrimEntry& dot = renderer.primitives.entries.front();
    EXPECT_EQ(dot.kind, 10);
    EXPECT_EQ(dot.polygonFlags, 1) << "a rectangle's flag byte";
    EXPECT_EQ(dot.colours[3], (Rgb{240, 176, 128}));
    EXPECT_FALSE(dot.semiTransparent);
    EXPECT_EQ((std::array{dot.extraA[0], dot.extraA[1], dot.extraB[2]}), (std::array<s16, 3>{160, 161, 110}));
    // One pixel at depth 1,000 is 1,000 / 200 units across.
    EXPECT_FLOAT_EQ(dot.positions[1].x - dot.positions[0].x, 5);
    EXPECT_EQ(dot.key, 1000 / 16);

    renderer.primitives.reset(frame);
    pools.dropListCount = 0;
    pools.wakeListCount = 1;
    pools.wakeList[0] = at(0);
    pools.wakeDrops[0].sizes = {3, 4};
    ASSERT_EQ(draw().size(), 1u);
    const DepthPrimEntry& wake = renderer.primitives.entries[0];
    EXPECT_EQ(wake.extraB[3] - wake.extraB[0], 4);
    EXPECT_EQ(wake.colours[0], (Rgb{160, 208, 255}));
    // Three pixels across and four down, at 5 units a pixel; the upper corners level, the left ones plumb.
    EXPECT_FLOAT_EQ(wake.positions[1].x - wake.positions[0].x, 15);
    EXPECT_FLOAT_EQ(wake.positions[1].y, wake.positions[0].y);
    EXPECT_FLOAT_EQ(wake.positions[2].x, wake.positions[0].x);
    EXPECT_FLOAT_EQ(wake.positions[3].y - wake.positions[0].y, 20);
}

TEST_F(EffectDrawing, ALinkedEffectWithoutAPreviousLinkDrawsNothingButKeepsItsCornersForTheNext)
{
    SkirrowEffect& first = arena.effects.effects[4];
    first = {.active = true, .link = SkirrowEffectLink::Linked, .point = at(0), .linkValue = 20};
    EXPECT_TRUE(draw().empty());
    // Upward by its half width, and down: 20 units at depth 1,000 are 4 pixels, though the geometry unit's rounded
    // down reciprocal of the depth leaves a downward offset just short of 4.
    const SkirrowEffectCorners& kept = renderer.effectCorners[4];
    EXPECT_EQ(kept.point, (std::array<s16, 2>{160, 109}));
    EXPECT_EQ(kept.screen[0], (std::array<s16, 2>{160, 105}));
    EXPECT_EQ(kept.screen[1], (std::array<s16, 2>{160, 112}));

    SkirrowEffect& next = arena.effects.effects[9];
    next = {.active = true,
            .age = 2,
            .link = SkirrowEffectLink::Linked,
            .point = at(100),
            .side = 1,
            .linkValue = 20,
            .previousLink = 4};
    renderer.pictures = &data.pictures;
    data.pictures.words.picture16RowUvs = {0x1234, 0x5678};
    const std::vector<DepthPrimEntry>& entries = draw();
    ASSERT_EQ(entries.size(), 1u);
    const DepthPrimEntry& ribbon = entries[0];
    EXPECT_TRUE(ribbon.textured && ribbon.semiTransparent);
    EXPECT_EQ(ribbon.colours[0], Rgb::grey(48));
    // The side's texel, at its centre.
    EXPECT_FLOAT_EQ(ribbon.texels[2].u, 0x78 + 0.5f);
    EXPECT_FLOAT_EQ(ribbon.texels[2].v, 0x56 + 0.5f);
    // Joined to the corners the first one kept, square to the way from it.
    EXPECT_EQ(ribbon.extraA[2], 160);
    EXPECT_EQ(ribbon.extraA[0], ribbon.extraA[1]);
}

TEST_F(EffectDrawing, APointEffectIsASpriteOfItsFrameFacingTheCamera)
{
    SkirrowSpriteStrip& strip = renderer.sprites[2];
    strip.uvs[4] = 0x21C1;
    strip.palettes[4] = 0x7777;
    strip.page = 0x1F;
    strip.frameSize = 15;
    strip.halfSize = 50;
    arena.effects.effects[0] = {.active = true, .age = 5, .index = 2, .point = at(0), .colour = {10, 20, 30}};
    const std::vector<DepthPrimEntry>& entries = draw();
    ASSERT_EQ(entries.size(), 1u);
    const DepthPrimEntry& sprite = entries[0];
    EXPECT_EQ(sprite.clut, 0x7777);
    EXPECT_EQ(sprite.texturePage, 0x1F);
    EXPECT_EQ(sprite.colours[0], (Rgb{10, 20, 30}));
    EXPECT_EQ((std::array{sprite.u[0], sprite.v[0], sprite.u[3], sprite.v[3]}), (std::array<u8, 4>{193, 33, 208, 48}));
    EXPECT_FLOAT_EQ(sprite.texels[3].u, 208);
    // 50 units either way at depth 1,000 is 10 pixels, the positive side a pixel short as above.
    EXPECT_EQ((std::array{sprite.extraA[0], sprite.extraB[0], sprite.extraA[3], sprite.extraB[3]}),
              (std::array<s16, 4>{150, 99, 169, 118}));
    EXPECT_TRUE(sprite.textured && sprite.semiTransparent);
    EXPECT_EQ(sprite.key, 1000 / 16 - 4);
    EXPECT_EQ(sprite.polygonFlags, 0);
    // Nearer than 65 the bucket is the depth / 16 alone.
    for (const auto& [depth, bucket] : {std::pair(48, 3), std::pair(63, 3), std::pair(64, 4), std::pair(65, 0)}) {
        renderer.primitives.reset(frame);
        arena.effects.effects[0].point = at(0, static_cast<s16>(depth - 1000));
        EXPECT_EQ(draw().at(0).key, bucket) << "at depth " << depth;
    }
    arena.effects.effects[0].point = at(0);

    renderer.primitives.reset(frame);
    strip.blends = true;
    EXPECT_EQ(draw().at(0).colours[0], kNeutralColour);
    EXPECT_EQ(renderer.primitives.entries.at(0).polygonFlags, 1) << "the strip's blend flag";
}

TEST_F(EffectDrawing, SparksAreLinesOneUnitWideAndTheDemonstrationDrawsOnlyThemAndTheDebris)
{
    SkirrowEffectPools& pools = arena.effects;
    pools.sparks[0] = {at(-100), at(100), {255, 255, 255}};
    pools.sparkCount = 1;
    pools.debris[3] = {.position = at(0), .sizes = {2, 3}, .visible = true};
    pools.dropListCount = 3;
    arena.effects.effects[0] = {.active = true, .index = 0, .point = at(0)};
    EXPECT_EQ(draw(true).size(), 2u);
    const DepthPrimEntry& debris = renderer.primitives.entries[0];
    EXPECT_TRUE(debris.semiTransparent);
    EXPECT_EQ(debris.colours[0], (Rgb{128, 128, 192}));
    const DepthPrimEntry& line = renderer.primitives.entries[1];
    EXPECT_FLOAT_EQ(line.positions[1].y - line.positions[0].y, 1);
    EXPECT_FLOAT_EQ(line.positions[2].x, 100);
    EXPECT_EQ(line.polygonFlags, 2) << "a line's flag byte";
    EXPECT_EQ(debris.polygonFlags, 1);

    renderer.primitives.reset(frame);
    EXPECT_EQ(draw().size(), 2u + 3 + 1);

    // A slanting spark in its own colour, in the bucket of its second end, 2,200 units away: from (151, 109) on the
    // screen to (164, 115), and one unit wide square to that way.
    renderer.primitives.reset(frame);
    pools.sparks[1] = {at(-50, 200), {16050, -25, 17200}, {10, 20, 30}};
    pools.sparkCount = 2;
    const DepthPrimEntry& slanting = draw(true).at(2);
    EXPECT_EQ(slanting.colours[3], (Rgb{10, 20, 30}));
    EXPECT_EQ(slanting.key, 2200 / 16);
    EXPECT_EQ((std::array{slanting.extraA[0], slanting.extraB[0], slanting.extraA[2], slanting.extraB[2]}),
              (std::array<s16, 4>{151, 109, 164, 115}));
    const float across = std::hypot(13.0f, 6.0f);
    EXPECT_NEAR(slanting.positions[1].x - slanting.positions[0].x, -6 / across, 1e-5);
    EXPECT_NEAR(slanting.positions[1].y - slanting.positions[0].y, 13 / across, 1e-5);
}

} // namespace
} // namespace corvath
