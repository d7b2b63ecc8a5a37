/*
 * Checks the field's 3D models: the height of the surface under a point, models carried by other
 * actors or moved with the scenery, morphing vertices, and the primitives made from a sprite's
 * model file, with their texture page, fog colour, depth and culling. The Models fixture lets four
 * slots share one box; slot 3 has no actor, which shows what depends on the slot alone. Height
 * grows towards negative y, so a surface at -40 lies above one at 0. The projection cases need no
 * field state and call the drawing functions directly.
 */
#include "Formats/MdlWriter.h"
#include "Formats/MeshBuilder.h"
#include "SpriteStage.h"
#include "field/actors/AttachedModels.h"
#include "field/actors/ModelTop.h"
#include "fielddraw/sprites/SpriteModels.h"

namespace corvath::test {
namespace {

/// Three actors and a fourth slot, all showing a box of 100 units that is 40 high.
struct Models : testing::Test {
    Models()
    {
        // The map points at the vector itself, so a test may assign to it or append to it without
        // setting this again.
        state.map.models = &models;
        state.actors.resize(3);
        state.actorSlots.resize(4);
        for (ActorSlot& slot : state.actorSlots)
            slot.base = slot.current = kIdentityMatrix;
    }

    MeshBuilder mesh = MeshBuilder().box({0, -40, 0}, {100, 0, 100}, {}, {});
    std::vector<MdlModel> models{mesh.model()};
    FieldState state;
};

TEST_F(Models, TheTopIsTheHighestSurfaceThatFacesUp)
{
    mesh.box({0, -70, 0}, {20, 0, 20}, {}, {});
    // Lies above both boxes but faces down, so it must not count; if it did, the heights below
    // would be -200 + 5 = -195.
    mesh.quad({{{0, -200, 0}, {100, -200, 0}, {0, -200, 100}, {100, -200, 100}}}, {});
    models = {mesh.model()};
    state.actorSlots[0].position() = {1000, 5, 0};
    const auto heightAt = [&](s32 x, s32 z) {
        const ModelTop top = modelTopUnder(state, 0, x, z);
        return top.found ? std::optional(top.height) : std::nullopt;
    };
    // Less the slot's position this is the point 10, 10 on the small box: -70 + 5 = -65. The next
    // point misses that box and gets -40 + 5 = -35. The edge at 100 still belongs to the model,
    // 101 does not.
    EXPECT_EQ(heightAt(1010, 10), -65);
    EXPECT_EQ(heightAt(1030, 90), -35);
    EXPECT_EQ(heightAt(1100, 50), -35);
    EXPECT_EQ(heightAt(1101, 50), std::nullopt);
    // Both halves of the quad give a normal to the same side as a floor's.
    EXPECT_GT(modelTopUnder(state, 0, 1030, 90).normal.y, 0);
    EXPECT_GT(modelTopUnder(state, 0, 1090, 30).normal.y, 0);

    state.actors[0].extraRotationAxis = RotationAxis::Y;
    // Half a turn, as 4096 is a whole one: the point at -10, -10 from the slot comes to lie over
    // 10, 10 of the model, on the small box again.
    state.actors[0].extraRotationAngle = 2048;
    EXPECT_EQ(heightAt(990, -10), -65);

    // A point beside the model is an ordinary miss and sets no fault; a model number past the end
    // of the list does.
    EXPECT_FALSE(state.hasFault());
    state.actorSlots[0].modelNumber = 1;
    heightAt(0, 0);
    EXPECT_EQ(state.faultCode, FieldFault::PlatformWithoutModel);
}

TEST_F(Models, CarriersAndDrift)
{
    state.actors[0].attachedTo = state.actors[2].attachedTo = 1;
    state.actorSlots[1].position().x = 30;
    state.look.sceneryScroll = {0, 0, 2};
    // Slots are placed in order of their number. Actor 0 still sees its carrier's old matrix, then
    // slot 1 moves to 30, and actor 2 already gets the new one.
    ASSERT_OK(placeAttachedModels(state));
    EXPECT_EQ(state.actorSlots[0].current.t.x, 0) << "a later carrier is followed a tick late";
    EXPECT_EQ(state.actorSlots[2].current.t.x, 30);

    state.look.sceneryDrift = 1;
    ASSERT_OK(placeAttachedModels(state));
    EXPECT_EQ(state.actorSlots[0].current.t.x, 30);
    // The drift leaves the base position of the carried slot 0 alone and moves that of the free
    // slot 1 by the scroll of 2; slot 3 has 4 after the two calls.
    EXPECT_EQ(state.actorSlots[0].position().z, 0);
    EXPECT_EQ(state.actorSlots[1].position().z, 2);
    EXPECT_EQ(state.actorSlots[3].position().z, 4);

    state.actors[2].attachedTo = 4;
    EXPECT_EQ(placeAttachedModels(state).error(),
              "field actor 2: a model is attached to an actor the map does not have");
}

TEST_F(Models, EachSlotMorphsByItsOwnActor)
{
    MdlPart& part = models[0].parts[0];
    part.mime = MimeData{std::vector<MimeKey>(32, {{{100, 0, 0, 0}}, {}}), {0}};
    state.actorSlots[0].status = state.actorSlots[1].status = SlotFlag::PartAnimated;
    // The 32 keys are alike, so the last value alone decides: 2048 of 4096 is half, and half of
    // 100 moves the vertex by 50. Slot 1 shows the same model with values of 0 and keeps its
    // shape.
    state.actors[0].partValues[31] = 2048;
    ASSERT_OK(prepareActorModelVertices(state));
    ASSERT_OK(placeAttachedModels(state));
    EXPECT_EQ(state.actorSlots[0].animatedVertices.at(0).x, part.vertices[0].x + 50);
    EXPECT_EQ(state.actorSlots[1].animatedVertices, part.vertices);

    part.mime->keys.emplace_back();
    EXPECT_EQ(prepareActorModelVertices(state).error(),
              "field actor 0: its model's MIMe animation has more keys than the actor has part values");
    // The part still has its 33 keys, so this error also shows that the normals are checked before
    // the keys are counted.
    part.morphsNormals = true;
    EXPECT_EQ(prepareActorModelVertices(state).error(),
              "field actor 0: its model's MIMe animation moves its normals, which no map's does");
}

TEST_F(Models, AModelWithoutAMorphLeavesItsSlotsVerticesEmpty)
{
    // The slot asks for part animation, but its model has none: the scenery draws the model's own vertices.
    models.push_back(MeshBuilder().box({0, -10, 0}, {10, 0, 10}, {}, {}).model());
    state.actorSlots[3].status = SlotFlag::PartAnimated;
    state.actorSlots[3].modelNumber = 1;
    ASSERT_OK(prepareActorModelVertices(state));
    EXPECT_TRUE(state.actorSlots[3].animatedVertices.empty());
    EXPECT_TRUE(state.modelVertices[1].empty());
}

Bytes texturedWall()
{
    const Surface surface{SurfaceTexture{{64, 0, TexelDepth::Bits8}, {0, 480}, {0, 0, 15, 15}}};
    return writeMdlPart(MeshBuilder().quad({{{0, 0, 0}, {50, 0, 0}, {0, 50, 0}, {50, 50, 0}}}, surface).part());
}

TEST(SpriteModels, OnlyPlacedKeysTellPlacesApart)
{
    const Bytes file = texturedWall();
    SpriteModelCache cache;
    const auto pageOf = [&](u8 kind, u16 x) {
        return findOrBuildSpriteModel(cache, {&file, 0, kind, x, 256}).value()->part.primitives[0].texturePage;
    };
    // Kind 0 ignores the place, so both requests share one entry. Kind 1 makes an entry for each
    // place, and kind 3 keeps the file's own page.
    EXPECT_EQ(pageOf(0, 320), pageOf(0, 640));
    EXPECT_EQ(cache.size(), 1u);
    // The page word is 320 / 64 = 5, plus 0x10 for y 256 and 0x80 for 8-bit texels; at x 640 the 5
    // becomes 0xA.
    EXPECT_EQ(pageOf(1, 320), 0x95);
    EXPECT_EQ(pageOf(1, 640), 0x9A);
    EXPECT_EQ(pageOf(3, 640), 0x81);
    EXPECT_TRUE(findOrBuildSpriteModel(cache, {&file, 9999}).error().starts_with("a sprite's model at 9999: "));
    // One entry of kind 0, two of kind 1 and one of kind 3; the failed request has left none.
    EXPECT_EQ(cache.size(), 4u);
}

TEST(SpriteModels, APageByteOfAnyValueButOnlyAPaletteByteOfOneLeansOnTheModelBefore)
{
    struct Case {
        u8 page, clut;
        bool leans;
    };
    for (const Case c : {Case{0, 0, false}, {1, 0, true}, {2, 0, true}, {0, 1, true}, {0, 2, false}}) {
        const MdlPrimitive primitive{.kind = kPolygonTextured, .usesDefaultPage = c.page, .usesDefaultClut = c.clut};
        EXPECT_EQ(takesWordsFromBefore(primitive), c.leans) << int{c.page} << " " << int{c.clut};
    }
}

TEST(SpriteModels, CullingAndFog)
{
    const Bytes file = texturedWall();
    SpriteModelCache cache;
    SpriteModelRequest request{findOrBuildSpriteModel(cache, {&file}).value(), kIdentityMatrix, true, 3};
    const FieldFogSettings fog{true, Rgb::grey(128), Rgb::grey(200), 1000, 2000};
    const auto project = [&](LongVector at, FieldCulling culling) {
        // The camera of flatView adds 512 to z, so taking it off here lets the cases name depths
        // as the camera sees them.
        request.transform.t = at - LongVector{0, 0, 512};
        SpriteModelFrame frame;
        projectSpriteModels({&request, 1}, flatView(), fog, 1824, culling, frame);
        return frame.primitives.at(0);
    };
    // Sixteen units make one depth step, so this wall lies exactly at the limit of 1824 and is
    // still drawn, while one step more is too far. It is well past the fog's end at 2000 and has
    // the far colour entirely.
    const SpriteModelPrimitive far = project({0, 0, 1824 * 16}, FieldCulling::InRange);
    EXPECT_TRUE(far.drawn);
    EXPECT_EQ(far.key, 3 << 12);
    EXPECT_EQ(far.colours[3], Rgb::grey(200));
    EXPECT_FALSE(project({0, 0, 1825 * 16}, FieldCulling::InRange).drawn);
    EXPECT_TRUE(project({0, 0, 512}, FieldCulling::Original).drawn);
    // At z 512 a unit is a pixel, so the wall starts at 160 + 200 = 360, right of the screen;
    // InRange draws it all the same.
    EXPECT_FALSE(project({200, 0, 512}, FieldCulling::Original).drawn);
    EXPECT_TRUE(project({200, 0, 512}, FieldCulling::InRange).drawn);
}

TEST(PrimitiveClassification, ScreenEdgesAndZeroDepth)
{
    // Corner 0 takes firstZ and the others otherZ, so that a single corner can have depth 0. A z
    // of 160 gives depth 160 / 16 = 10.
    const auto classify = [](s16 left, s16 right, u16 firstZ, u8 kind, DepthMode mode, u16 otherZ = 160) {
        const auto corner = [](s16 x, s16 y, u16 z) { return ProjectedVertex{x, y, z, 0, 0, {x - 160, y - 112, 512}}; };
        const ProjectedVertex corners[] = {corner(left, 0, firstZ), corner(right, 0, otherZ), corner(left, 50, otherZ),
                                           corner(right, 50, otherZ)};
        const PrimitiveClass result = classifyProjectedPrimitive({.kind = kind, .indices = {0, 1, 2, 3}}, corners, mode,
                                                                 makeFieldGteContext({}), 2, 239, 320);
        return std::tuple<int, int, bool>(result.depth, result.cullFlags.bits(), result.inRange);
    };
    using enum DepthMode;
    EXPECT_EQ(classify(-5, 100, 160, kPolygonQuad, Average), std::tuple(10, 0, true));
    // Neither this quad nor the next has a corner on the screen, which sets 0x04, but just the one
    // that spans the screen is out of range too.
    EXPECT_EQ(classify(-50, 400, 160, kPolygonQuad, Average), std::tuple(10, 0x04, false));
    EXPECT_EQ(classify(320, 400, 160, kPolygonQuad, Average), std::tuple(10, 0x04, true));
    // Left and right change places, which turns the corners' order round and sets 0x08.
    EXPECT_EQ(classify(100, 0, 32, 0, Nearest), std::tuple(2, 0x08, false));
    // One corner at depth 0 marks a quad with 0x10 but not a triangle, although both take their
    // depth from the farthest corner. A triangle with three zeros is marked under Average and
    // passes under AverageKeepingFlat.
    EXPECT_EQ(classify(0, 100, 0, kPolygonQuad, Farthest), std::tuple(10, 0x10, true));
    EXPECT_EQ(classify(0, 100, 0, 0, Farthest), std::tuple(10, 0, true));
    EXPECT_EQ(classify(0, 100, 0, 0, Average, 0), std::tuple(0, 0x10, true));
    EXPECT_EQ(classify(0, 100, 0, 0, AverageKeepingFlat, 0), std::tuple(0, 0, true));
}

} // namespace
} // namespace corvath::test
