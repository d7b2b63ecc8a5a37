/*
 * Pins down how one gear becomes depth-sorted primitives: joint order, hidden joints, scale,
 * culling and lights. The fixture puts an unrotated view 1,000 units from the model with one
 * light, and give() hangs the same one-quad part on each joint of gear 0. give() has to run before
 * draw(), because the renderer's draw lists must match the joints in number. draw() hands back the
 * renderer's own list and empties it on the next call, so a test that compares two drawings copies
 * the entries.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowGearDrawing.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/state/SkirrowArena.h"
#include "graphics/scene/RenderFrame.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Unlit, so the part's own colour reaches the entry unchanged; the lit quad is for tests where
// light matters.
constexpr u8 kPlainQuad = kPolygonUnlit | kPolygonQuad;
constexpr u8 kLitQuad = kPolygonQuad;

/// A square of 200 units facing the camera, x from `left`.
MdlPart square(u8 kind, s16 left = -100)
{
    MdlPart part;
    const s16 right = static_cast<s16>(left + 200);
    // The corners run upper left, upper right, lower left, lower right, with y growing downwards,
    // so index 3 is the lower right one.
    part.vertices = {{left, -100, 0}, {right, -100, 0}, {left, 100, 0}, {right, 100, 0}};
    part.primitives = {{.kind = kind, .red = 200, .green = 100, .blue = 50, .indices = {0, 1, 2, 3}}};
    return part;
}

struct GearDrawing : testing::Test {
    GearDrawing()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        context.gte.rotation = kIdentityMatrix;
        context.gte.rotation.t = {0, 0, 1000};
        context.gte.offsetX = 160 << 16;
        context.gte.offsetY = 109 << 16;
        context.gte.projection = 192;
        context.lights.setLight(0, {0, 0, 1}, {4096, 4096, 4096});
    }

    SkirrowGearModel& model() { return arena.gears[0].model; }

    /// The model's joints each carry `part`, lit once.
    void give(MdlPart part, std::vector<SkirrowGearJoint> joints)
    {
        model().parts = {std::move(part)};
        model().joints = std::move(joints);
        // One draw list for each joint; a count that differs makes the gear draw nothing.
        renderer.gearDraws[0].assign(model().joints.size(), {});
        for (SkirrowGearPartDraw& draw : renderer.gearDraws[0]) {
            // Lit from part 0 whatever part number a joint names, since the model holds only this
            // one.
            draw.colours = *lightMdlPart(model().parts[0], true, GteContext{});
            draw.textureWords = {0};
        }
    }

    std::vector<DepthPrimEntry>& draw()
    {
        renderer.primitives.reset(frame);
        drawSkirrowGear(renderer, arena, 0, context);
        return renderer.primitives.entries;
    }

    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    ArctangentTable arctangents = sample::makeArctangentTable();
    SkirrowRenderer renderer{data.drawingTables, data.pictures, data.heightfield, arctangents};
    SkirrowGearDrawContext context;
    RenderFrame frame;
};

TEST_F(GearDrawing, AHiddenJointsChildrenAreStillPosedAndDrawn)
{
    // Joint 0 is hidden and carries the same part, so the single entry can only come from joint 1,
    // 300 units to the right.
    give(square(kPlainQuad), {{.parent = -1, .part = 0, .hidden = 1}, {.parent = 0, .part = 0, .offset = {300, 0, 0}}});
    const std::vector<DepthPrimEntry>& entries = draw();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(renderer.primitives.records.size(), 1u);
    EXPECT_EQ(renderer.primitives.records[0].key, 3u << 24 | 1);
    const DepthPrimEntry& entry = entries[0];
    EXPECT_EQ(entry.kind, 9);
    EXPECT_EQ(entry.vertexCount, 4);
    // (300 - 100) x 192 / 1000 = 38.4 right of the centre and 19.2 above it, each rounded down.
    EXPECT_EQ(entry.extraA[0], 198);
    // -19.2 rounds down to -20, not to -19, so y is 109 - 20 = 89.
    EXPECT_EQ(entry.extraB[0], 89);
    // The positions stay in view units: the corner at 100 plus the joint's 300, at the view's
    // depth of 1,000.
    EXPECT_FLOAT_EQ(entry.positions[3].x, 400);
    EXPECT_FLOAT_EQ(entry.positions[3].z, 1000);
    EXPECT_EQ(entry.colours[0], (Rgb{200, 100, 50}));
}

TEST(SkirrowJointOrder, VisitsEachJointAfterItsParentWithRootsAndSiblingsInAscendingOrder)
{
    // Roots 0 and 4; joint 0's children 1 and 2; joint 1's child 3. Worked by hand from the stack the order comes from.
    const std::vector<SkirrowGearJoint> joints{
        {.parent = -1}, {.parent = 0}, {.parent = 0}, {.parent = 1}, {.parent = -1}};
    // Joint 1's whole branch is finished before its sibling 2 starts, which puts 3 ahead of 2.
    EXPECT_EQ(skirrowJointOrder(joints), (std::vector<size_t>{0, 1, 3, 2, 4}));
}

TEST_F(GearDrawing, AGearWhoseDrawListsDoNotMatchItsJointsDrawsNothing)
{
    give(square(kPlainQuad), {{.part = 0}, {.parent = 0, .part = 0}});
    // Leaves one draw list for two joints.
    renderer.gearDraws[0].pop_back();
    EXPECT_TRUE(draw().empty());
    give(square(kPlainQuad), {{.part = 0}});
    renderer.loaded = 0;
    drawSkirrowGears(renderer, arena, context.gte);
    // The draw() above already emptied the list, so anything found here would come from
    // drawSkirrowGears.
    EXPECT_TRUE(renderer.primitives.entries.empty());
}

TEST_F(GearDrawing, ScaleStretchesTheGearButLeavesItsLightAlone)
{
    // A lit quad is needed here: an unlit one would keep its colour whatever scaling did to the
    // light.
    give(square(kLitQuad), {{.part = 0}});
    // Copied by value, because the second draw() resets the list this entry lives in.
    const DepthPrimEntry plain = draw().at(0);
    // 4096 stands for one, so this doubles x alone.
    model().scale = {8192, 4096, 4096};
    const DepthPrimEntry stretched = draw().at(0);
    EXPECT_FLOAT_EQ(plain.positions[1].x, 100);
    EXPECT_FLOAT_EQ(stretched.positions[1].x, 200);
    EXPECT_FLOAT_EQ(stretched.positions[1].y, plain.positions[1].y);
    // 100 x 192 / 1000 and 200 x 192 / 1000 right of the centre.
    EXPECT_EQ(plain.extraA[1], 179);
    EXPECT_EQ(stretched.extraA[1], 198);
    EXPECT_EQ(stretched.colours[0], plain.colours[0]);
    // Guards the comparison above, which two black colours would also pass.
    EXPECT_NE(plain.colours[0], (Rgb{}));
}

TEST_F(GearDrawing, UnderTheOriginalCullingAPolygonOffTheScreenIsLeftOutButInRangeKeepsIt)
{
    // From x 2000 at depth 1,000 the quad starts at 160 + 384 = 544, well right of the screen.
    give(square(kPlainQuad, 2000), {{.part = 0}});
    EXPECT_TRUE(draw().empty());
    renderer.inRangeCulling = 1;
    EXPECT_EQ(draw().size(), 1u);
}

TEST_F(GearDrawing, TheOpponentsLightFlashesWithTheHitAndIsDimmedByTheStage)
{
    SkirrowGear& gear = arena.gears[0];
    arena.gears[1].colour = {200, 100, 50};
    arena.gears[1].position = {1000, 0, 0};
    // Column 1 of the colour matrix holds light 1's red, green and blue. The lights are made anew
    // on each call, so changes to the gear or renderer between calls show up.
    const auto light1 = [&] {
        const Matrix colours = makeSkirrowGearLights(renderer, arena, 0).colourMatrix;
        return std::array<s16, 3>{colours.m[0][1], colours.m[1][1], colours.m[2][1]};
    };
    gear.secondFlags = kSkirrowLitByOpponent;
    gear.drawnHitFlash = 0;
    EXPECT_EQ(light1(), (std::array<s16, 3>{0, 0, 0}));
    // At 16 the opponent's colour comes through in full, and at 0 above not at all.
    gear.drawnHitFlash = 16;
    EXPECT_EQ(light1(), (std::array<s16, 3>{200, 100, 50}));
    gear.secondFlags = 0;
    renderer.lightShift = 1;
    EXPECT_EQ(light1(), (std::array<s16, 3>{128, 64, 0}));

    renderer.ambient = {10, 20, 30};
    const FlatLights lights = makeSkirrowGearLights(renderer, arena, 0);
    // Each ambient part comes out 16 times as large: 10 becomes 160.
    EXPECT_EQ(lights.ambient, (std::array<s32, 3>{160, 320, 480}));
    EXPECT_EQ(lights.colourMatrix.m[0][0], 2048);
    // The light from the opponent at +x shines towards -x, so its row points back along +x.
    EXPECT_GT(lights.lightMatrix.m[1][0], 4000);
}

} // namespace
} // namespace corvath
