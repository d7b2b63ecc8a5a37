/*
 * Checks what drawing a model performer leaves behind: object, part and primitive records in the
 * frame, depth entries in the order list, and light records in the drawer. The fixture sets up a
 * projection with easy numbers and draws small generated models through it. Frame and order list
 * grow with every draw, so tests that draw repeatedly clear them in between. Light records are
 * kept per model serial and frame parity, and the pieces of a broken model take their colours from
 * them later.
 */
#include "battleview/drawing/SpritePerformerDrawer.h"

#include "battleview/effects/ObjectTaskPool.h"

#include "Formats/TmdWriter.h"

#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/GteContext.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Used both as the projection distance and as the model's depth, so that one model unit is one
// pixel on screen: x * 1000 / 1000.
constexpr s32 kDistance = 1000;

// One flat colour and one normal for the whole face. Packed with red lowest, the colour 100, 110,
// 120 is 0x786E64, the value that later tests compare with.
sample::TmdPrimitiveArt triangle(bool lit)
{
    sample::TmdPrimitiveArt primitive{.lit = lit};
    primitive.vertices = {0, 1, 2};
    primitive.colours = {{100, 110, 120}};
    primitive.normals = {0};
    return primitive;
}

// The vertices 0, 1 and 2 turn the drawing way on screen, and the normal points along negative z,
// towards the viewer.
Bytes modelOf(std::vector<sample::TmdPrimitiveArt> primitives)
{
    sample::TmdObjectArt art;
    art.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    art.normals = {{0, 0, -4096}};
    art.primitives = std::move(primitives);
    return sample::writeTmdObject(art);
}

struct PerformerTest : ::testing::Test {
    PerformerTest()
    {
        // The screen centre is fixed point with 16 fraction bits, so a vertex at the model's
        // origin lands on pixel 160, 112.
        gte.offsetX = 160 << 16;
        gte.offsetY = 112 << 16;
        gte.projection = kDistance;
        // The factors that average depths: about 4096 / 3 for three vertices and 4096 / 4 for
        // four. Three depths of 1000 give 3000 * 1365 / 4096 = 999 after truncation.
        gte.zScale3 = 1365;
        gte.zScale4 = 1024;
        drawer.geometry = &gte;
        drawer.view = &view;
        drawer.frame = &frame;
        drawer.order = &order;
        base.t = {0, 0, kDistance};
    }

    bool draw(const Bytes& model, PerformerLook look = {})
    {
        // The look takes its model from the member copy and not from the caller's temporary. Both
        // stay in the fixture, so a test can draw or recolour the same performer again after this
        // call.
        model_ = model;
        look.modelFile = model_;
        look_ = look;
        return drawer.drawPerformer(object, look_, base, 0x1234, false);
    }

    GteContext gte;
    Matrix view = kIdentityMatrix;
    Matrix base = kIdentityMatrix;
    BattleFrameData frame;
    std::vector<BattleDrawEntry> order;
    SpritePerformerDrawer drawer;
    SpriteObject object;
    Bytes model_;
    PerformerLook look_;
};

TEST_F(PerformerTest, APerformerAtTheBackSitsAtOneDepth)
{
    object.flags.set(SpriteFlag::AtTheBack);
    ASSERT_TRUE(draw(modelOf({triangle(false)}), {.depthOffset = -2000}));
    ASSERT_EQ(order.size(), 1u);
    // The fixed depth of 4076 replaces the computed one, and the offset of -2000 has no effect on
    // it.
    EXPECT_EQ(order[0], (BattleDrawEntry{BattleDrawKind::ModelPrimitive, 0, 4076}));
    EXPECT_EQ(frame.objects[0].id, 0x1234u);
    EXPECT_EQ(frame.objects[0].kind, BattleObjectKind::Model);
    EXPECT_EQ(frame.modelParts[0].screenX, 160);

    // A screen-aligned performer sits at the back too: only its screen-space and centring bits go unread.
    order.clear();
    object.z = kDistance << 16;
    ASSERT_TRUE(drawer.drawPerformer(object, look_, base, 0x1234, true));
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].depth, 4076);
}

// A polygon is kept only when its first three screen points turn the drawing way: one facing away or seen edge-on
// is dropped, and so is a quad whose first three points are, whatever its fourth.
TEST_F(PerformerTest, PolygonsFacingAwayOrEdgeOnAreDropped)
{
    struct Case {
        std::vector<u16> vertices;
        bool kept;
    };
    // The sign of the cross product of the first two edges decides. For 0, 1, 2 it is 100 * 100 -
    // 0 * 0 = 10000 and the face is kept; 0, 2, 1 gives -10000; 0, 1, 3 gives 0 and is dropped as
    // well. The smallest kept face, 0, 5, 6, gives 1.
    const Case cases[]{
        {{0, 1, 2}, true},    {{1, 2, 0}, true},    {{0, 2, 1}, false},    {{2, 1, 0}, false},
        {{0, 1, 3}, false},   {{0, 1, 2, 4}, true}, {{0, 2, 1, 4}, false}, {{4, 1, 0, 2}, false},
        {{0, 4, 2, 1}, true}, {{0, 5, 6}, true},    {{0, 6, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.vertices));
        order.clear();
        frame.clearLists();
        sample::TmdPrimitiveArt primitive = triangle(false);
        primitive.vertices = c.vertices;
        primitive.quad = c.vertices.size() == 4;
        sample::TmdObjectArt art;
        // 3 lies on the line through 0 and 1; 4 is off every other line; 0, 5 and 6 are a pixel apart on screen,
        // the least area that faces.
        art.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {200, 0, 0}, {130, 170, 0}, {1, 0, 0}, {0, 1, 0}};
        art.normals = {{0, 0, -4096}};
        art.primitives = {primitive};
        ASSERT_TRUE(draw(sample::writeTmdObject(art)));
        EXPECT_EQ(order.size(), c.kept ? 1u : 0u);
    }
}

TEST_F(PerformerTest, DepthsStayBetweenFiveAnd4095)
{
    struct Case {
        s16 offset;
        s32 depth; ///< -1: dropped.
    };
    // The triangle's average depth is 999, 249 after the shift of 2.
    for (const Case& c : {Case{0, 249}, Case{-300, 5}, Case{3846, 4095}, Case{3847, -1}}) {
        SCOPED_TRACE(c.offset);
        order.clear();
        frame.clearLists();
        ASSERT_TRUE(draw(modelOf({triangle(false)}), {.depthOffset = c.offset}));
        if (c.depth < 0) {
            EXPECT_TRUE(order.empty());
            // The range record is written even when its only polygon was dropped, and its count
            // then says zero.
            EXPECT_EQ(frame.modelRanges[0].count, 0u);
        } else {
            ASSERT_EQ(order.size(), 1u);
            EXPECT_EQ(order[0].depth, c.depth);
        }
    }
}

TEST_F(PerformerTest, TheBlendFollowsTheObjectUnlessThePrimitiveHasItsOwn)
{
    struct Case {
        u8 blendMode;
        bool textured;
        u8 blend;
    };
    // An untextured primitive gets the object's mode less one: 1 gives 0 and 4 gives 3, while 0
    // gives 255, which means no blending. The textured one stays at 255 although mode 2 would give
    // 1.
    for (const Case& c : {Case{0, false, 255}, Case{1, false, 0}, Case{4, false, 3}, Case{2, true, 255}}) {
        SCOPED_TRACE(c.blendMode);
        frame.clearLists();
        sample::TmdPrimitiveArt primitive = triangle(false);
        primitive.textured = c.textured;
        ASSERT_TRUE(draw(modelOf({primitive}), {.blendMode = c.blendMode}));
        ASSERT_EQ(frame.modelPrims.size(), 1u);
        EXPECT_EQ(frame.modelPrims[0].blend, c.blend);
    }
}

TEST_F(PerformerTest, OnlyLitModelsLeaveTheirLightForTheParity)
{
    ASSERT_TRUE(draw(modelOf({triangle(false)}), {.modelSerial = 1}));
    EXPECT_TRUE(drawer.lightRecords.empty());
    // The parity selects the half of the record that is written. Half 0 stays without light
    // because no even frame drew this model.
    drawer.frameParity = 1;
    gte.backColor = {7, 8, 9};
    ASSERT_TRUE(draw(modelOf({triangle(true)}), {.modelSerial = 2}));
    ASSERT_EQ(drawer.lightRecords.size(), 1u);
    EXPECT_EQ(drawer.lightRecords[0].modelSerial, 2);
    EXPECT_EQ(drawer.lightRecords[0].halves[0].hasLight, 0);
    EXPECT_EQ(drawer.lightRecords[0].halves[1].hasLight, 1);
    EXPECT_EQ(drawer.lightRecords[0].halves[1].backColour, (std::array<s32, 3>{7, 8, 9}));
}

// An empty model is valid and still gets its object, part and range, while bytes that do not parse
// must fail before anything is added to the frame.
TEST_F(PerformerTest, AModelWithoutPolygonsStillLeavesItsRecordsAndABadOneNothing)
{
    ASSERT_TRUE(draw(modelOf({})));
    EXPECT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.modelParts.size(), 1u);
    ASSERT_EQ(frame.modelRanges.size(), 1u);
    EXPECT_EQ(frame.modelRanges[0].count, 0u);

    frame.clearLists();
    EXPECT_FALSE(draw(Bytes(20)));
    EXPECT_TRUE(frame.objects.empty());
}

TEST_F(PerformerTest, AStageLitPerformerGivesTheContextItsLightBack)
{
    drawer.stageLightArmed = 1;
    drawer.stageBackColour = {1, 2, 3};
    gte.backColor = {40, 50, 60};
    ASSERT_TRUE(draw(modelOf({triangle(true)}), {.modelSerial = 3}));
    EXPECT_EQ(drawer.lightRecords[0].halves[0].backColour, (std::array<s32, 3>{1, 2, 3}));
    // The stage's light is only lent for the draw. Without putting the old back colour back, later
    // performers would be lit by the stage's.
    EXPECT_EQ(gte.backColor, (std::array<s32, 3>{40, 50, 60}));

    // An own light wins over the stage's and stays in the context.
    ASSERT_TRUE(draw(modelOf({triangle(true)}), {.modelSerial = 4, .ownLight = true}));
    EXPECT_EQ(gte.backColor, (std::array<s32, 3>{512, 512, 512}));
}

TEST_F(PerformerTest, RecolouringGivesObjectColouredPolygonsTheirPlainColours)
{
    ASSERT_TRUE(draw(modelOf({triangle(false)}), {.modelSerial = 5}));
    PerformerLook look = look_;
    // The colour state is added to the plain colour: 100 + 50 = 150 in the red byte, the lowest
    // one. The frame's primitives are changed in place, without drawing again.
    look.colourState.red = 50;
    ASSERT_TRUE(drawer.refreshColours(object, look));
    EXPECT_EQ(frame.modelPrims[0].colours[0] & 0xFF, 150u);

    // The model has only primitive 0, so an index of 3 no longer matches it and the refresh
    // reports failure.
    frame.modelPrims[0].primitive = 3;
    EXPECT_FALSE(drawer.refreshColours(object, look));
}

TEST_F(PerformerTest, PiecesTakeTheLightOfEachParityUnlessRecoloured)
{
    gte.backColor = {0, 0, 0};
    const Bytes model = modelOf({triangle(true)});
    // This draw at parity 0 leaves the light that the piece takes below, so it has to come before
    // buildPieceColours.
    ASSERT_TRUE(draw(model, {.modelSerial = 6}));
    TmdObject loaded;
    ASSERT_TRUE(readTmdObject(model, 0, loaded));
    ModelPiece piece;
    drawer.buildPieceColours(look_, loaded, 0, piece);
    EXPECT_EQ(piece.vertexCount, 3);
    // Even frames were lit, odd frames never were: the plain colour stays there.
    EXPECT_EQ(piece.colours[1][0] & 0xFFFFFF, 0x786E64u);
    EXPECT_NE(piece.colours[0][0] & 0xFFFFFF, 0x786E64u);

    PieceObjectView pieces{.placement = kIdentityMatrix, .id = 9, .pieces = std::span(&piece, 1)};
    frame.clearLists();
    order.clear();
    drawer.drawPieceObject(pieces);
    // The piece object's number 9 is combined with 0x78000000 in the frame.
    EXPECT_EQ(frame.objects[0].id, 0x78000009u);
    ASSERT_EQ(frame.modelPrims.size(), 1u);
    // The drawer's parity is still 0, so the even half of the piece's colours is the one drawn.
    EXPECT_EQ(frame.modelPrims[0].colours, piece.colours[0]);
    EXPECT_EQ(order[0].depth, 0);
}

} // namespace
} // namespace corvath
