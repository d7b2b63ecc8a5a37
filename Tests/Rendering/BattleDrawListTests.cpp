/*
 * Checks how a captured battle frame is turned into draw lists, without drawing a pixel. Tests
 * fill a small frame by hand: they append shapes to its arrays, then name them by kind, index and
 * depth in the frame's order, since a shape absent from the order is not drawn. That frame goes
 * either through the split into back, middle and front layers with the flashes between them, or
 * straight to the list builder, which also hands back a record per polygon. Expectations then read
 * corners, flags, texel windows and passes. Sizes are picked so that the projection can be worked
 * out by hand.
 */
#include "Rendering/Battle/BattleDrawList.h"
#include "battleview/frame/BattleFrameCapture.h"
#include "graphics/model/MdlModel.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/vram/Vram.h"
#include "kernel/settings/PictureSettings.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre, testing::FloatEq, testing::SizeIs;

/// First, Count, Kind, BlendMode, DepthMode, DepthFlag, Group.
using Row = std::array<int, 7>;

// Flattens the passes to plain integers, so that a whole list is compared in one expectation and a
// mismatch prints as numbers. The columns follow the order given at Row.
std::vector<Row> rowsOf(const FScreenDrawListData& data)
{
    std::vector<Row> rows;
    for (const DrawListPass& pass : data.Passes)
        rows.push_back({int(pass.First), int(pass.Count), int(pass.Kind), int(pass.BlendMode), int(pass.DepthMode),
                        pass.DepthFlag, int(pass.Group)});
    return rows;
}

// Lies in the top byte of a colour word, above the three colour bytes, so it can be or-ed into
// either a plain colour or a quad's word: 0x2C808080 becomes 0x2E808080.
constexpr u32 kSemi = 1u << 25;

/// A frame seen from the origin, 100 units to a pixel, centred on the screen.
struct BattleFrame {
    // With these values a point (x, y, z) lands at (160 + 100x / z, 112 + 100y / z), so at a depth
    // of 100 one unit is one pixel. Painter's order is the starting point; tests of depth sorting
    // change it before they build.
    BattleFrame()
    {
        frame.view = kIdentityMatrix;
        frame.projectionDistance = 100;
        frame.screenOffset = {160, 112};
        settings.sorting = FieldSorting::PaintersOrder;
    }

    /// An untextured triangle `depth` units away, of `colour`.
    BattleDrawEntry triangle(s32 depth, u32 colour = 0x0000FF)
    {
        BattleDrawTriangle& added = frame.triangles.emplace_back();
        added.transform = kIdentityMatrix;
        added.transform.t = {0, 0, depth};
        added.vertices = {{{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}}};
        added.colours = {colour, colour, colour};
        // The index is that of the triangle just added, so entries stay valid as more are
        // appended. The depth here serves the sorting, while the transform above places the
        // corners; both get the same value.
        return {BattleDrawKind::Triangle, static_cast<s32>(frame.triangles.size() - 1), depth};
    }

    /// A textured quad of a sprite's parts, 200 units away; `flat` lies on the floor.
    BattleDrawEntry quad(u32 colour, u16 page = 0, bool flat = false)
    {
        // Adds an object for this quad alone, whose kind tells whether the sprite stands or lies
        // flat. It must be pushed before the quad takes its index below.
        frame.objects.push_back({.kind = flat ? BattleObjectKind::SpritePartSet : BattleObjectKind::SpriteParts});
        BattleDrawQuad& added = frame.quads.emplace_back();
        added.transform = kIdentityMatrix;
        added.transform.t = {0, 0, 200};
        // The left corners are 50 units nearer and the right ones 50 farther than the centre, at
        // depths 150 and 250, so a mistake in handling depth shows up in the positions.
        added.corners = {{{-10, -10, -50}, {10, -10, 50}, {-10, 10, -50}, {10, 10, 50}}};
        added.left = 0, added.right = 16, added.top = 0, added.bottom = 16;
        added.texture = page;
        added.colour = colour;
        added.depth = 5;
        added.object = static_cast<u16>(frame.objects.size() - 1);
        return {BattleDrawKind::Quad, static_cast<s32>(frame.quads.size() - 1), 5};
    }

    // Builds into new layers on each call, so nothing carries over between cases. Without a texel
    // cache the builder can't tell which texels a texture holds.
    FBattleLayers split(TexelClassCache* texels = nullptr)
    {
        FBattleLayers layers;
        SplitBattleLayers(frame, nullptr, settings, texels, layers);
        return layers;
    }

    // Tests edit the frame and the settings between calls, and a split reflects their state at
    // that moment. The order is taken as it stands: it is not sorted here.
    BattleFrameData frame;
    FieldSettings settings;
};

TEST(BattleLayers, TheOrderIsCutAtTheFirstFadeOrHudAndAfterTheFirstHud)
{
    BattleFrame battle;
    const BattleDrawEntry fade{BattleDrawKind::Fade, 0, kFadeDepth}, hud{BattleDrawKind::Hud, 0, kHudDepth};
    const BattleDrawEntry a = battle.triangle(300), b = battle.triangle(200), c = battle.triangle(100);
    struct Case {
        std::vector<BattleDrawEntry> order;
        size_t back, middle, front;
    };
    // In the third case a is drawn before the fade, b between fade and HUD, and c after the HUD,
    // hence 1, 1, 1. With a HUD but no fade the middle is empty, and with a fade but no HUD the
    // rest stays in the middle.
    const Case cases[] = {
        {{a, b, c}, 3, 0, 0}, {{a, hud, b, c}, 1, 0, 2}, {{a, fade, b, hud, c}, 1, 1, 1}, {{fade, a, b}, 0, 2, 0}};
    for (const Case& test : cases) {
        // The three triangles stay in the frame throughout; the order alone decides which are
        // drawn and in which layer.
        battle.frame.order = test.order;
        const FBattleLayers layers = battle.split();
        EXPECT_THAT(layers.Back.DynamicPolygons, SizeIs(test.back));
        EXPECT_THAT(layers.Middle.DynamicPolygons, SizeIs(test.middle));
        EXPECT_THAT(layers.Front.DynamicPolygons, SizeIs(test.front));
    }
}

TEST(BattleLayers, TheStageIsBehindTheFadeAndThePictureQuadsAreInFrontOfTheHud)
{
    BattleFrame battle;
    const std::vector<BattleDrawEntry> unsorted{{BattleDrawKind::Hud, 0, kHudDepth},
                                                battle.triangle(0),
                                                {BattleDrawKind::Stage, 0, kStageDepth},
                                                battle.triangle(10),
                                                {BattleDrawKind::Fade, 0, kFadeDepth}};
    // Sorting puts the farthest first: stage, the triangle at 10, fade, HUD, then the triangle at
    // 0. That last one is nearer than the HUD and so ends up in front of it.
    sortDrawOrder(unsorted, battle.frame.order);
    battle.frame.fade.shown = true;
    const FBattleLayers layers = battle.split();
    // The stage without a backdrop draws nothing, so the back holds the triangle at depth 10 alone.
    EXPECT_THAT(layers.Back.DynamicPolygons, SizeIs(1));
    EXPECT_THAT(layers.FlashQuads, SizeIs(1));
    EXPECT_THAT(layers.Middle.DynamicPolygons, SizeIs(0));
    EXPECT_THAT(layers.Front.DynamicPolygons, SizeIs(1));
}

TEST(BattleLayers, EachFadeMakesAFlashAndAdditiveFlashesFollowTheSetting)
{
    BattleFrame battle;
    // Both entries refer to the frame's single fade, yet two flashes are expected: the count
    // follows the entries in the order, not the fade state.
    battle.frame.order = {{BattleDrawKind::Fade, 0, 2}, {BattleDrawKind::Fade, 0, 2}};
    battle.frame.fade = {.kind = 1, .colour = {200, 101, 3}, .shown = true};
    struct Case {
        u8 kind;
        BattleFlashes setting;
        Rgb colour;
    };
    // Softer takes a quarter, rounded to nearest: 200 gives 50, 101 gives 25 and 3 gives 1. Off
    // makes an additive flash black but keeps its quad. Kinds 0 and 2 are not additive, so no
    // setting changes them.
    const Case cases[] = {{1, BattleFlashes::Original, {200, 101, 3}},
                          {1, BattleFlashes::Softer, {50, 25, 1}},
                          {3, BattleFlashes::Off, {0, 0, 0}},
                          {0, BattleFlashes::Off, {200, 101, 3}},
                          {2, BattleFlashes::Softer, {200, 101, 3}}};
    for (const Case& test : cases) {
        battle.frame.fade.kind = test.kind;
        battle.settings.battleFlashes = test.setting;
        const FBattleLayers layers = battle.split();
        ASSERT_THAT(layers.FlashQuads, SizeIs(2));
        const ScreenQuad& flash = layers.FlashQuads[0];
        EXPECT_EQ(flash.vertices[3].colour, test.colour) << int(test.kind);
        EXPECT_EQ(flash.blendMode, static_cast<BlendMode>(test.kind));
        EXPECT_EQ(flash.semiTransparent, SemiTransparency::Whole);
        EXPECT_FALSE(flash.gouraud);
        EXPECT_THAT(flash.vertices[0].x, FloatEq(-32));
        EXPECT_THAT(flash.vertices[3].x, FloatEq(320));
        EXPECT_THAT(flash.vertices[3].y, FloatEq(240));
    }
    // The fade is still marked as shown, but without an entry in the order it makes no flash.
    battle.frame.order.clear();
    EXPECT_THAT(battle.split().FlashQuads, SizeIs(0));
}

TEST(BattleDrawList, TheBackgroundIsBlackUnlessTheFrameAsksForItsColour)
{
    BattleFrame battle;
    battle.frame.backgroundColour = {0x12, 0xFF, 0x80};
    // Splits anew at each call, so the second expectation sees the background mode changed in
    // between.
    const auto colour = [&] {
        const platform::Colour c = battle.split().Back.BackdropColor;
        return std::array{c.red, c.green, c.blue, c.alpha};
    };
    EXPECT_EQ(colour(), (std::array<float, 4>{0, 0, 0, 1}));
    battle.frame.backgroundMode = 1;
    // The colour is cut to five bits a channel and widened again by repeating its top bits: 0x12
    // becomes 2 and then 0x10, 0x80 becomes 16 and then 0x84, and 0xFF stays full.
    EXPECT_EQ(colour(), (std::array<float, 4>{0x10 / 255.0f, 1, 0x84 / 255.0f, 1}));
}

TEST(BattleDrawList, ASpritePartStandsAtItsDepthAndOneOnTheFloorKeepsItsRowsLevel)
{
    BattleFrame battle;
    // Braced lists are evaluated from left to right, so the standing part is quad 0 and the one on
    // the floor quad 1. Their corners follow in that order, six each.
    battle.frame.order = {battle.quad(0x2C808080), battle.quad(0x2D808080 | kSemi, 0x40, true)};
    const FScreenDrawListData data = battle.split().Back;
    ASSERT_THAT(data.DynamicCorners, SizeIs(12));
    ASSERT_THAT(data.DynamicPolygons, SizeIs(2));
    const auto at = [&](size_t corner) { return data.DynamicCorners[corner].Position; };
    // Written 0, 1, 2, 1, 3, 2.
    EXPECT_EQ(at(0), (FloatVector{-10, -10, 150}));
    EXPECT_EQ(at(1), (FloatVector{10, -10, 250}));
    EXPECT_EQ(at(4), (FloatVector{10, 10, 250}));
    EXPECT_EQ(data.DynamicCorners[4].U, 16);
    EXPECT_EQ(data.DynamicPolygons[0].Flags, FFieldPolygon::kSprite | 6u << 8);
    // The quad's right and bottom of 16 are exclusive, while the window holds the last texel
    // inside, 15. The corner's U above keeps the 16.
    EXPECT_EQ(data.DynamicPolygons[0].Window(), (TexelBounds{0, 0, 15, 15}));
    // On the screen the top corners were 10 * 100 / 150 and 10 * 100 / 250 pixels above the centre; both now lie
    // at their mean.
    const float level = -(10 * 100 / 150.0f + 10 * 100 / 250.0f) / 2;
    // The mean is 5.33 pixels above the centre. Put back at each corner's own depth that is -8
    // units at 150 and -13.33 at 250, so the row is level on the screen though its corners differ
    // in depth.
    EXPECT_THAT(at(6).y, FloatEq(150 * level / 100));
    EXPECT_THAT(at(7).y, FloatEq(250 * level / 100));
    EXPECT_EQ(data.DynamicPolygons[1].Flags,
              FFieldPolygon::kSprite | FFieldPolygon::kRoundShadow | FFieldPolygon::kRawTexture);
    // The frame's screen offset lies in object 0.
    ASSERT_THAT(data.Objects, SizeIs(1));
    EXPECT_EQ(data.Objects[0].rows[0][2], 0);
}

TEST(BattleDrawList, PointsLinesAndTrailsBehindTheEyeAreLeftOut)
{
    BattleFrame battle;
    battle.frame.points = {{.x = 0, .y = 0, .z = 0, .plain = 1}, {.x = 0, .y = 0, .z = 100, .plain = 1}};
    // One end behind the eye is enough to drop the whole line, though its other end is 100 units
    // in front.
    battle.frame.lines = {{.transform = kIdentityMatrix, .first = {0, 0, -5}, .second = {10, 0, 100}}};
    battle.frame.trails = {{.previousDepth = 0, .newDepth = 40}, {.previousDepth = 40, .newDepth = 40}};
    battle.frame.order = {{BattleDrawKind::Point, 0, 0},
                          {BattleDrawKind::Line, 0, 0},
                          {BattleDrawKind::Trail, 0, 0},
                          {BattleDrawKind::Point, 1, 0},
                          {BattleDrawKind::Trail, 1, 0}};
    const FScreenDrawListData data = battle.split().Back;
    // What remains is point 1 and trail 1. Trail 0 goes because its previous depth is 0, although
    // its new depth is not.
    ASSERT_THAT(data.DynamicPolygons, SizeIs(2));
    // A point one pixel across, 100 units away.
    EXPECT_EQ(data.DynamicCorners[0].Position, (FloatVector{0, 0, 100}));
    EXPECT_EQ(data.DynamicCorners[4].Position, (FloatVector{1, 1, 100}));
}

TEST(BattleDrawList, PaintersOrderMergesOpaqueRecordsAndHoldsTheLastBlendMode)
{
    BattleFrame battle;
    // A page word of blend mode 2.
    battle.frame.order = {battle.triangle(100), battle.triangle(100), battle.quad(0x2C808080 | kSemi, 2 << 5),
                          battle.triangle(100, 0x0000FF | kSemi)};
    // The two opaque triangles share one pass of six corners. The semi-transparent quad takes two
    // passes over corners 6 to 11, the first without blending and the second with mode 2 from its
    // page. The last triangle has no texture and thus no page of its own, so it blends by the mode
    // the quad left behind.
    EXPECT_THAT(rowsOf(battle.split().Back),
                ElementsAre(Row{0, 6, 0, 0, 0, 0, 0},
                            // Both kinds of texel: the same corners twice.
                            Row{6, 6, 1, 0, 0, 0, 0}, Row{6, 6, 2, 2, 0, 0, 0}, Row{12, 3, 3, 2, 0, 0, 0}));
}

TEST(BattleDrawList, ASemiTransparentTextureWithNoTexelShowingDrawsNothing)
{
    BattleFrame battle;
    const Vram vram;
    TexelClassCache texels;
    texels.bindVram(vram);
    battle.frame.order = {battle.quad(0x2C808080 | kSemi)};
    // With a cache to ask, the builder drops both passes that such a quad gets when no cache is
    // given.
    EXPECT_THAT(battle.split(&texels).Back.Passes, SizeIs(0));
}

TEST(BattleDrawList, DepthSortingDrawsASpriteIntoTheDepthFirstAndSettlesItAfterwards)
{
    BattleFrame battle;
    battle.settings.sorting = FieldSorting::PerPixel;
    battle.frame.order = {battle.quad(0x2C808080), battle.quad(0x2C808080 | kSemi, 1 << 5)};
    // Each quad's corners are written twice: 0 to 11 serve the first passes into the depth, 12 to
    // 23 the visible ones. The blended pass of the second quad, kind 2 with mode 1, has no
    // counterpart among the first passes, and it falls between that quad's visible and settling
    // passes.
    EXPECT_THAT(rowsOf(battle.split().Back),
                ElementsAre(Row{0, 6, 0, 0, 1, 1, 0}, Row{6, 6, 1, 0, 1, 1, 0},   // both into the depth
                            Row{12, 6, 0, 0, 7, 0, 0}, Row{12, 6, 0, 0, 8, 1, 0}, // visible, then settled
                            Row{18, 6, 1, 0, 7, 0, 0}, Row{18, 6, 2, 1, 4, 0, 0}, Row{18, 6, 1, 0, 8, 1, 0}));
}

/// The back of a frame whose order holds one entry, with that entry's record.
struct OneRecord : BattleFrame {
    // Leaves the result in data and records as well, replacing that of the previous call, so read
    // what you need before building again.
    PolygonRecord build(const BattleDrawEntry& entry, bool twoPass = false)
    {
        frame.order = {entry};
        BuildBattleDrawList(frame, nullptr, settings, frame.order, twoPass, nullptr, data, records);
        EXPECT_THAT(records, SizeIs(1));
        // The expectation above doesn't stop the test, so an empty list must not be indexed; a
        // default record then fails the caller's own checks.
        return records.empty() ? PolygonRecord{} : records[0];
    }

    // Goes through two indices: the returned entry points at a place in the packets' order, and
    // the record there points at element 0 of the array for its kind. A second call therefore
    // returns index 1 but still draws the first element of its own array.
    BattleDrawEntry slotRecord(ObjectDrawKind kind)
    {
        frame.objectPackets.order.push_back({kind, 0, 100});
        return {BattleDrawKind::ObjectRecord, static_cast<s32>(frame.objectPackets.order.size() - 1), 100};
    }

    FScreenDrawListData data;
    std::vector<PolygonRecord> records;
};

TEST(BattleDrawList, TheSlotsModelsAreModelsUnlessTheyAreTheStagesWhichIsScenery)
{
    OneRecord battle;
    battle.settings.sorting = FieldSorting::SceneryToo;
    MdlPart part{.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                 .primitives = {{.kind = kPolygonTextured, .gpuCode = gpu::kSemiTransparent, .indices = {0, 1, 2}}}};
    ObjectPackets& packets = battle.frame.objectPackets;
    packets.parts = {{.modelView = kIdentityMatrix, .part = &part, .slot = 4}};
    packets.parts[0].modelView.t = {0, 0, 300};
    packets.primitives = {{.partDraw = 0, .primitive = 0, .colours = {10, 20, 30}}};
    // The entry holds indices alone, so it can be built again after the part's slot changes below.
    const BattleDrawEntry entry = battle.slotRecord(ObjectDrawKind::Primitive);
    const PolygonRecord model = battle.build(entry);
    EXPECT_TRUE(model.Model && model.Textured && model.Semi);
    EXPECT_FALSE(model.Primitive || model.Scenery);
    EXPECT_EQ(battle.data.DynamicCorners[1].Position, (FloatVector{10, 0, 300}));
    // Red is the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E.
    EXPECT_EQ(battle.data.Colors[0][0], 0x1E140Au);
    packets.parts[0].slot = 31;
    // Slot 31 and the SceneryToo setting are not enough by themselves; the two-pass argument must
    // be set too.
    EXPECT_FALSE(battle.build(entry).Scenery);
    // Only where the scenery is drawn in depth.
    const PolygonRecord stage = battle.build(entry, true);
    EXPECT_TRUE(stage.Primitive && stage.Scenery);
    EXPECT_FALSE(stage.Model);
}

TEST(BattleDrawList, ShadowsClothsAndTrailsTakeTheirOwnTexturesAndKinds)
{
    OneRecord battle;
    ObjectPackets& packets = battle.frame.objectPackets;
    packets.view = kIdentityMatrix;
    packets.shadows = {{.transform = kIdentityMatrix, .corners = {{{8, 0, 4}, {-8, 0, 4}, {8, 0, -4}, {-8, 0, -4}}}}};
    const PolygonRecord shadow = battle.build(battle.slotRecord(ObjectDrawKind::Shadow));
    EXPECT_TRUE(shadow.FlatSprite && shadow.Textured && shadow.Semi);
    const FFieldPolygon& round = battle.data.DynamicPolygons[0];
    // The shadow packet gives just a transform and corners. Page, palette and window come from the
    // builder.
    EXPECT_EQ(round.Texture, encodeTextureFlags(decodeTexturePage(0x004E), decodeClutWord(0x7303)));
    EXPECT_EQ(round.Flags, FFieldPolygon::kRoundShadow);
    EXPECT_EQ(round.Window(), (TexelBounds{192, 192, 254, 254}));

    packets.clothPolygons = {{.positions = {{{0, 0, 50}, {5, 0, 50}, {0, 5, 50}}}}};
    const PolygonRecord cloth = battle.build(battle.slotRecord(ObjectDrawKind::ClothPolygon));
    EXPECT_TRUE(cloth.Model && cloth.Textured);
    EXPECT_EQ(battle.data.DynamicCorners[2].CornerNumber, 2u);

    packets.trailQuads = {{.mode = 1, .flag = 1}};
    const PolygonRecord trail = battle.build(battle.slotRecord(ObjectDrawKind::TrailQuad));
    EXPECT_TRUE(trail.Primitive && trail.Textured && trail.Semi);
    EXPECT_EQ(battle.data.DynamicPolygons[0].Window(), (TexelBounds{0, 193, 15, 193}));
}

TEST(BattleDrawList, AModelPrimitiveMovesToItsOwnScreenOffsetAndMayBlendByItsOwnMode)
{
    OneRecord battle;
    battle.frame.modelParts = {{.transform = kIdentityMatrix, .screenX = 170, .screenY = 112}};
    battle.frame.modelParts[0].transform.t = {0, 0, 200};
    // The four vertices become two triangles, hence six corners below. The semi-transparency comes
    // from the bit in the first colour, and the blend mode from the primitive itself, as there is
    // no texture page to supply it.
    battle.frame.modelPrims = {{.vertexCount = 4, .colours = {0x0000FF | kSemi}, .blend = 1}};
    const PolygonRecord record = battle.build({BattleDrawKind::ModelPrimitive, 0, 100});
    EXPECT_TRUE(record.Primitive && record.Semi && record.OwnBlendMode);
    EXPECT_FALSE(record.Textured);
    EXPECT_EQ(record.BlendMode, BlendMode::Add);
    EXPECT_EQ(record.CornerCount, 6u);
    // Ten pixels to the right at a distance of 100: 200 * 10 / 100 units.
    EXPECT_EQ(battle.data.DynamicCorners[0].Position, (FloatVector{20, 0, 200}));
}

TEST(BattleDrawList, TheStagesStripsRepeatInTheirWindowAndItsBandsSpanAnyWindow)
{
    OneRecord battle;
    // Draws nothing itself, so three items give two records, but its window applies to the strip
    // that follows. Its state word carries mode 1, and the strip is expected to blend by mode 2 of
    // its own page instead.
    const StageDrawItem window{.setsTextureWindow = 1, .stateWord = 1 << 5, .window = {16, 300, 32, 8}};
    StageDrawItem strip{.quadKind = 2, .corners = {{{0, 0}, {64, 0}, {0, 32}, {64, 32}}}, .texturePage = 2 << 5};
    StageDrawItem band{.corners = {{{0, 100}, {320, 100}, {0, 120}, {320, 120}}}};
    battle.frame.stageDraw.items = {window, strip, band};
    battle.frame.order = {{BattleDrawKind::Stage, 0, kStageDepth}};
    // Called directly because build() expects exactly one record.
    BuildBattleDrawList(battle.frame, nullptr, battle.settings, battle.frame.order, false, nullptr, battle.data,
                        battle.records);
    ASSERT_THAT(battle.records, SizeIs(2));
    EXPECT_TRUE(battle.records[0].Background && battle.records[0].Textured);
    EXPECT_EQ(battle.records[0].BlendMode, BlendMode::Subtract);
    const FFieldPolygon& repeating = battle.data.DynamicPolygons[0];
    EXPECT_EQ(repeating.Flags, FFieldPolygon::kRawTexture | FFieldPolygon::kRepeatingWindow);
    // The window's top of 300 doesn't fit in a byte and is held at 255 rather than wrapped to 44.
    EXPECT_EQ(repeating.WindowMin, 16u | 255u << 8);
    // For a repeating window this is no last texel but 256 less the size: 32 gives 0xE0 and 8
    // gives 0xF8, masks that clear the bits counting within one repeat.
    EXPECT_EQ(repeating.WindowMax, 0xE0u | 0xF8u << 8);
    // The band's corners at the left edge move 320 to the left, the others 320 to the right; each is a screen
    // point put back at a depth of 65536.
    const FFieldCorner& left = battle.data.DynamicCorners[6];
    const FFieldCorner& right = battle.data.DynamicCorners[7];
    // The strip used corners 0 to 5, so the band starts at 6. Its left edge is 0 - 320 - 160 =
    // -480 pixels from the centre and its top 100 - 112 = -12; multiplying by 65536 / 100 undoes
    // the projection at that depth.
    EXPECT_EQ(left.Position, (FloatVector{-480 * 65536 / 100.0f, -12 * 65536 / 100.0f, 65536}));
    EXPECT_EQ(right.Position, (FloatVector{480 * 65536 / 100.0f, -12 * 65536 / 100.0f, 65536}));
    EXPECT_EQ(right.CornerNumber, 1u);
    EXPECT_FALSE(battle.records[1].Textured);
}

TEST(BattleDrawList, BetweenTwoBattleFramesTheStagesItemsLieWhereTheBlendPlacedThem)
{
    OneRecord battle;
    const StageDrawItem window{.setsTextureWindow = 1};
    const StageDrawItem strip{.quadKind = 2, .corners = {{{0, 0}, {64, 0}, {0, 32}, {64, 32}}}};
    const StageDrawItem band{.corners = {{{0, 100}, {320, 100}, {0, 120}, {320, 120}}}};
    battle.frame.stageDraw.items = {window, strip, band};
    battle.frame.order = {{BattleDrawKind::Stage, 0, kStageDepth}};
    BattleFrameBlend blend;
    blend.offsets = {160, 112, 100};
    // Runs parallel to the stage's items, so the window item needs its empty place, or the strip
    // and the band would take each other's corners.
    blend.quadCorners = {{}, {{{8, 4}, {72, 4}, {8, 36}, {72, 36}}}, {{{0, 90}, {330, 90}, {0, 110}, {330, 110}}}};
    BuildBattleDrawList(battle.frame, &blend, battle.settings, battle.frame.order, false, nullptr, battle.data,
                        battle.records);
    ASSERT_THAT(battle.data.DynamicCorners, SizeIs(12));
    // Undoes the projection for a point given in pixels from the screen's centre.
    const auto at = [](float x, float y) { return FloatVector{x * 65536 / 100.0f, y * 65536 / 100.0f, 65536}; };
    EXPECT_EQ(battle.data.DynamicCorners[0].Position, at(8 - 160, 4 - 112));
    // A band's corner on the left edge still reaches 320 past it; the others go 320 past where they were placed.
    EXPECT_EQ(battle.data.DynamicCorners[6].Position, at(-320 - 160, 90 - 112));
    // The blend put this corner at 330 rather than the item's own 320, so it reaches 330 + 320 =
    // 650.
    EXPECT_EQ(battle.data.DynamicCorners[7].Position, at(650 - 160, 90 - 112));
}

} // namespace
} // namespace corvath::test
