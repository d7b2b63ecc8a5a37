/*
 * Checks the order in which a frame's gear parts, particles, part quads, sprite models, scenery
 * and backdrop are listed for drawing. Each test fills an OrderStage by hand, calls order() once
 * it is full and compares the whole list, so a missing, extra or misplaced entry fails alike.
 * Apart from gear parts, an entry names its source by its place in the record's own list, which
 * makes the sequence of the add calls part of what a test expects.
 */
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scene/DrawOrder.h"
#include "fielddraw/scenery/MapScenery.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// Scenery objects 0 (the back layer, when asked for) and 1, and a frame with nothing else in it.
struct OrderStage {
    explicit OrderStage(bool backLayer = false)
    {
        scenery.objects.resize(2);
        scenery.objects[0].backLayer = backLayer;
    }

    // The refs, the frames and the scenery's own draw order grow together, so one index means the
    // same polygon in all three. It is taken before the pushes, which makes the first polygon 0.
    // The object must be 0 or 1, the two that the constructor makes.
    void addPolygon(u16 object, u16 depth)
    {
        const auto index = static_cast<u32>(record.scenery.primitiveFrames.size());
        scenery.primitiveRefs.push_back({.object = object});
        record.scenery.primitiveFrames.push_back({.depth = depth});
        record.scenery.drawOrder.push_back(index);
    }
    void addPartQuad(s32 depth)
    {
        PartQuad quad{};
        quad.key = depth;
        record.partQuads.push_back(quad);
    }
    void addParticle(s32 depth) { record.particles.push_back({.depth = depth}); }
    void addSpriteModel(u16 depth, bool drawn = true)
    {
        record.spriteModels.primitives.push_back({.depth = depth, .drawn = drawn});
    }

    // Call this after the add calls, since the list is built from what the record holds at that
    // moment. The list is returned as a copy; the backdrop's results are read from the record
    // afterwards.
    std::vector<DrawOrderEntry> order()
    {
        builder.buildDrawOrder(scenery, record);
        return record.drawOrder;
    }

    MapScenery scenery;
    FieldFrameRecord record;
    DrawOrderBuilder builder;
};

TEST(DrawOrder, AtEqualDepthGearsComeFirstThenParticlesPartQuadsSpriteModelsAndScenery)
{
    OrderStage stage;
    // Added in exactly the reverse of the expected order, so the order of adding cannot pass for
    // the right answer. The gear part's entry carries its own index 42 and subKind 3, not its
    // place in the list.
    stage.addPolygon(1, 300);
    stage.addSpriteModel(300);
    stage.addPartQuad(300);
    stage.addParticle(300);
    stage.record.gearParts.push_back({.subKind = 3, .index = 42, .depth = 300});

    const std::vector<DrawOrderEntry> expected{{42, DrawKind::GearPart, 3},
                                               {0, DrawKind::Particle},
                                               {0, DrawKind::PartQuad},
                                               {0, DrawKind::SpriteModel},
                                               {0, DrawKind::Scenery}};
    EXPECT_EQ(stage.order(), expected);
}

TEST(DrawOrder, DeeperComesFirstAndAtEqualDepthTheLaterOne)
{
    OrderStage stage;
    stage.addPolygon(1, 500);
    stage.addPolygon(1, 100);
    stage.addPartQuad(200);
    stage.addPartQuad(200);
    stage.addPartQuad(600);

    const std::vector<DrawOrderEntry> expected{{2, DrawKind::PartQuad},
                                               {0, DrawKind::Scenery},
                                               {1, DrawKind::PartQuad},
                                               {0, DrawKind::PartQuad},
                                               {1, DrawKind::Scenery}};
    EXPECT_EQ(stage.order(), expected);
}

TEST(DrawOrder, TheDefaultDepthLimitDrawsDepth1824AndNot1825)
{
    OrderStage stage;
    ASSERT_EQ(stage.scenery.drawState.depthLimit, 1824);
    // Depth 1825 goes in first, so it is entry 0 of each list and 1824 is entry 1. Dropping the
    // first must not renumber the second.
    for (const s32 depth : {1825, 1824}) {
        stage.addPartQuad(depth);
        stage.addParticle(depth);
        stage.addSpriteModel(static_cast<u16>(depth));
    }
    // Each of these is entry 2 of its list and stays out: the model is near enough but not marked
    // as drawn, and the particle's depth is negative.
    stage.addSpriteModel(10, false);
    stage.addParticle(-1);

    const std::vector<DrawOrderEntry> expected{
        {1, DrawKind::Particle}, {1, DrawKind::PartQuad}, {1, DrawKind::SpriteModel}};
    EXPECT_EQ(stage.order(), expected);
}

TEST(DrawOrder, TheBackdropStandsInTheBackLayerWhereItReachesTheLimit)
{
    struct Case {
        const char* name;
        std::vector<u16> backLayerDepths;
        std::vector<DrawOrderEntry> expected;
    };
    // The backdrop's depth is the limit less one, 1823. Back layer polygons at 2000 and 1824 are
    // deeper and come before it, and the one at 1000 comes after. Scenery beyond the limit is
    // still listed, unlike part quads and particles.
    const Case cases[]{
        {"no scenery", {}, {{0, DrawKind::Backdrop}, {0, DrawKind::Scenery}}},
        {"before the first within the limit",
         {2000, 1000},
         {{0, DrawKind::Scenery}, {0, DrawKind::Backdrop}, {1, DrawKind::Scenery}, {2, DrawKind::Scenery}}},
        {"after a run beyond the limit",
         {2000, 1824},
         {{0, DrawKind::Scenery}, {1, DrawKind::Scenery}, {0, DrawKind::Backdrop}, {2, DrawKind::Scenery}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStage stage(true);
        for (const u16 depth : c.backLayerDepths)
            stage.addPolygon(0, depth);
        // Deeper than the back layer, and still drawn after it.
        stage.addPolygon(1, 1800);
        stage.record.backdrop.valid = true;
        EXPECT_EQ(stage.order(), c.expected);
        EXPECT_EQ(stage.record.backdropDepth, 1823);
        EXPECT_TRUE(stage.record.backdrop.valid);
    }
}

TEST(DrawOrder, ALimitOf0DropsTheBackdropAndKeepsOnlyDepth0)
{
    OrderStage stage;
    stage.scenery.drawState.depthLimit = 0;
    stage.record.backdrop.valid = true;
    stage.addPartQuad(0);
    stage.addPartQuad(1);
    stage.addParticle(0);

    // The backdrop's depth would be 0 - 1 = -1, so it gets no entry and its valid flag is cleared
    // in the record.
    const std::vector<DrawOrderEntry> expected{{0, DrawKind::Particle}, {0, DrawKind::PartQuad}};
    EXPECT_EQ(stage.order(), expected);
    EXPECT_FALSE(stage.record.backdrop.valid);
    EXPECT_EQ(stage.record.backdropDepth, -1);
}

} // namespace
} // namespace corvath
