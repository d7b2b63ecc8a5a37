#include "field/actors/ActorSprites.h"
#include "field/effects/FieldEffects.h"
#include "field/support/RunningField.h"
#include "fielddraw/FieldBootData.h"
#include "fielddraw/FieldSceneState.h"
#include "fielddraw/scene/DrawPasses.h"
#include "gears/module/GearModule.h"
#include "kernel/Kernel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

std::vector<s32> keysOf(std::span<const FrameTransform> transforms)
{
    std::vector<s32> keys;
    for (const FrameTransform& transform : transforms)
        keys.push_back(transform.key);
    return keys;
}

/// A running field that is drawn too, frame by frame, with the game's own view.
class DrawnField : public testing::Test {
protected:
    Outcome start()
    {
        CORVATH_CHECK(field.start());
        CORVATH_TRY(built, buildFieldScene(field.kernel.fieldData->drawingTables, field.game.disc.image,
                                           field.game.disc.index));
        scene.emplace(std::move(built));
        return scene->buildScenery(*field.runner);
    }

    Outcome draw(PadButtons held = {})
    {
        CORVATH_TRY(samples, test::padSamplesFor(field.runner->frameLength(), PadSample{held}));
        return drawField(*scene, *field.runner, samples, FieldCulling::Original, record, nullptr);
    }

    /// To map 2, fading out over 10 frames before the load.
    void changeMap()
    {
        FieldState& state = field.state();
        state.map.mapNumber = 2;
        state.departures.mapChangePending = true;
        state.departures.transitionA = static_cast<MapTransition>(0);
        state.departures.transitionB = 10;
    }

    RunningField field{
        std::vector<TestMap>{{.script = kLeaderScript + "actor 2 script 0:\n SetPartyCharacter #1\n End\n",
                              .places = {{1, {0, 0, 0}}, {2, {100, 0, 0}}}},
                             {.number = 2}}};
    std::optional<FieldSceneState> scene;
    FieldFrameRecord record;
};

TEST_F(DrawnField, NothingIsDrawnBeforeAMapsSceneryIsBuilt)
{
    ASSERT_OK(field.start());
    Result<FieldSceneState> built =
        buildFieldScene(field.kernel.fieldData->drawingTables, field.game.disc.image, field.game.disc.index);
    ASSERT_OK(built);
    scene.emplace(std::move(*built));
    EXPECT_EQ(draw().error(), "the field's drawing has no map");
}

// The scenery of the new map is built in the frame that loads it, and the old map's stays beside it for that frame.
// Neither that frame nor the three after it, while the field settles, show the field, its colour or its backdrop.
TEST_F(DrawnField, AMapLoadedInAFrameIsBuiltInItAndShownAfterTheFieldSettles)
{
    ASSERT_OK(start());
    ASSERT_OK(draw());
    ASSERT_TRUE(record.showsField);
    const size_t oldObjects = scene->scenery->objects.size();

    changeMap();
    const s32 loads = field.runner->mapLoadSerial;
    for (int frame = 0; frame < 20 && field.runner->mapLoadSerial == loads; ++frame)
        ASSERT_OK(draw());
    ASSERT_NE(field.runner->mapLoadSerial, loads);
    ASSERT_TRUE(scene->previousScenery);
    EXPECT_EQ(scene->previousScenery->objects.size(), oldObjects);
    EXPECT_EQ(scene->mapStamp, field.runner->mapLoadSerial);
    EXPECT_EQ(record.frameNumber, 0);

    std::vector<bool> shown{record.showsField};
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_OK(draw());
        EXPECT_FALSE(scene->previousScenery);
        EXPECT_EQ(record.frameNumber, frame + 1);
        shown.push_back(record.showsField);
        if (!record.showsField) {
            EXPECT_EQ(record.clearColour, Rgb{});
            EXPECT_FALSE(record.backdrop.valid);
        }
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true, true, true}));
}

// While the field is paused the sprites are not drawn again; the frame shows those of the last frame that moved.
TEST_F(DrawnField, APausedFrameShowsTheSpritesOfTheLastFrameThatMoved)
{
    ASSERT_OK(start());
    ASSERT_OK(draw());
    ASSERT_OK(draw());
    ASSERT_FALSE(record.transforms.empty());
    const std::vector<s32> moving = keysOf(record.transforms);
    const size_t parts = record.partQuads.size();

    ASSERT_OK(draw(PadButton::Start));
    ASSERT_OK(draw());
    ASSERT_EQ(field.runner->frameState, FrameState::Paused);
    ASSERT_OK(draw());
    EXPECT_EQ(keysOf(record.transforms), moving);
    EXPECT_EQ(record.partQuads.size(), parts);
}

// What the field's gears' module has queued for VRAM is written when a map's scenery is built, its moves after its
// pictures.
TEST_F(DrawnField, TheGearsQueuedTexturesAreWrittenWithTheMap)
{
    ASSERT_OK(field.start());
    FieldState& state = field.state();
    state.gearModels.gearModule = std::make_unique<GearModule>();
    GearModule& gears = *state.gearModels.gearModule;
    gears.textureUploads.push_back({VramRect::of(640, 300, 2, 1), {0x1234, 0x5678}});
    gears.vramMoves.push_back({VramRect::of(640, 300, 2, 1), 700, 310});
    Result<FieldSceneState> built =
        buildFieldScene(field.kernel.fieldData->drawingTables, field.game.disc.image, field.game.disc.index);
    ASSERT_OK(built);
    scene.emplace(std::move(*built));
    ASSERT_OK(scene->buildScenery(*field.runner));
    EXPECT_EQ(scene->vram.pixel(641, 300), 0x5678);
    EXPECT_EQ(scene->vram.pixel(701, 310), 0x5678);
}

// Turning the gears' models off forgets how each effect slot was drawn beside them, so that a slot a running gear left
// out is decided again.
TEST_F(DrawnField, TurningGearModelsOffForgetsEachEffectSlotsDrawState)
{
    ASSERT_OK(start());
    FieldEffects& effects = *field.state().effects;
    effects.initSlot(0);
    effects.effectTemplate[0].count = 1;
    effects.effectTemplate[0].emissionTime = 1;
    ASSERT_TRUE(effects.allocateSlot(0));
    ASSERT_OK(draw());
    ASSERT_TRUE(effects.slots[0].busy);
    ASSERT_EQ(scene->effectSlotCaches().effectDrawStates[0], EffectDrawState::Drawn);

    scene->setGearMode(GearModelUse::OutsideCutscenes, nullptr);
    EXPECT_EQ(scene->effectSlotCaches().effectDrawStates[0], EffectDrawState::Drawn);
    scene->setGearMode(GearModelUse::Never, nullptr);
    EXPECT_EQ(scene->effectSlotCaches().effectDrawStates[0], EffectDrawState::Undecided);
    EXPECT_EQ(scene->gearScene, nullptr);
}

// An actor drawn in two pieces has two transforms, numbered 0 and 1 after its own key; the next actor's start at 0.
TEST_F(DrawnField, EachTransformOfAnActorTakesTheNextNumberAfterItsKey)
{
    ASSERT_OK(start());
    field.actor(1).drawMode = 1 | 2; // Both part groups on their own.
    field.actor(1).drawWord = 20;
    ASSERT_OK(draw());
    const std::vector<s32> keys = keysOf(record.transforms);
    const auto of = [&](s32 actor) {
        std::vector<s32> own;
        std::ranges::copy_if(keys, std::back_inserter(own), [&](s32 key) {
            return key / FrameTransform::kKeysPerActor == actor &&
                   key % FrameTransform::kKeysPerActor != FrameTransform::kShadowKey;
        });
        return own;
    };
    EXPECT_EQ(of(1), (std::vector<s32>{8, 9}));
    EXPECT_EQ(of(2), (std::vector<s32>{16}));
}

// A message line wider than a texture page is drawn as two quads: the page's 256 pixels, then the rest from the next
// page along.
TEST(DrawnWindows, ALineWiderThanAPageTakesASecondQuadFromTheNextPage)
{
    TestMap map;
    map.script +=
        "actor 2 script 0:\n    SetModel #0\n    End\nactor 2 script 1:\n    MessageCentered msg0 0\n    Hang\n";
    map.places[2] = {100, 0, 0};
    map.messages = {"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"};
    RunningField field(map);
    ASSERT_OK(field.start());
    Result<FieldSceneState> scene =
        buildFieldScene(field.kernel.fieldData->drawingTables, field.game.disc.image, field.game.disc.index);
    ASSERT_OK(scene);
    ASSERT_OK(scene->buildScenery(*field.runner));
    FieldFrameRecord record;
    std::vector<const ScreenQuad*> line;
    for (int frame = 0; frame < 200 && line.size() < 2; ++frame) {
        const Result<std::vector<PadSample>> samples = test::padSamplesFor(field.runner->frameLength());
        ASSERT_OK(samples);
        ASSERT_OK(drawField(*scene, *field.runner, *samples, FieldCulling::Original, record, nullptr));
        line.clear();
        for (const ScreenQuad& quad : record.screenQuads)
            if (quad.texture && quad.texture->clut.y == 240 && quad.texture->clut.x == 256)
                line.push_back(&quad);
    }
    ASSERT_EQ(line.size(), 2u);
    const auto width = [](const ScreenQuad& quad) { return quad.vertices[1].x - quad.vertices[0].x; };
    EXPECT_EQ(width(*line[0]), 256);
    EXPECT_GT(width(*line[1]), 0);
    EXPECT_EQ(line[1]->vertices[0].x, line[0]->vertices[0].x + 256);
    EXPECT_EQ(line[1]->texture->page.x, line[0]->texture->page.x + 64);

    // The frame's eight pieces, each keyed by its part, start at x + xm x width + dx, y + ym x height + dy.
    const VramRect& window = field.state().messageWindows->windows[0].current;
    struct Piece {
        u32 part;
        s32 xm, dx, ym, dy;
    };
    for (const Piece& piece : {Piece{0x800, 0, 8, 1, -9},
                               {0x700, 1, -8, 1, -9},
                               {0x600, 0, 8, 0, -7},
                               {0x500, 0, -8, 1, -9},
                               {0x400, 0, -8, 0, 9},
                               {0x300, 1, -8, 0, -7},
                               {0x200, 1, -8, 0, 9},
                               {0x100, 0, -8, 0, -7}}) {
        const auto quad = std::ranges::find(record.screenQuads, (1u << 16) + piece.part, &ScreenQuad::key);
        ASSERT_NE(quad, record.screenQuads.end()) << piece.part;
        EXPECT_EQ(quad->vertices[0].x, window.x + piece.xm * window.width + piece.dx) << piece.part;
        EXPECT_EQ(quad->vertices[0].y, window.y + piece.ym * window.height + piece.dy) << piece.part;
    }
}

// Each sprite actor lays one shadow quad of its own on the ground under it: the soft disc of the system images,
// subtracted, on a transform keyed 7 after the actor's own keys. On level ground, seen by a camera that only moves
// it 4000 away, the ground basis turns y and z over and three quarters of the actor's size (an eighth of three
// quarters beside the party's gears) scales it; its depth is the mean of its corners' depths, over 4 and over 4 again.
TEST_F(DrawnField, EachSpriteActorLaysAShadowQuadOfItsOwnUnderIt)
{
    ASSERT_OK(start());
    ASSERT_OK(draw());
    FieldState& state = field.state();
    for (const bool besideGears : {false, true}) {
        SCOPED_TRACE(besideGears ? "beside the party's gears" : "on foot");
        state.party.partyGearMode = besideGears ? 1 : 0;
        FieldFrameRecord shadows;
        shadows.view.geometry.camera = {{{{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}}, {0, 0, 4000}};
        for (FieldActor& actor : state.actors) {
            actor.floorNormal = {0, -4096, 0};
            actor.scale = {4096, 4096, 4096};
        }
        drawActorShadows(state, shadows);

        ASSERT_EQ(keysOf(shadows.transforms), (std::vector<s32>{1 * 8 + 7, 2 * 8 + 7})) << "the two with sprites";
        ASSERT_EQ(shadows.partQuads.size(), 2u);
        for (u16 i = 0; i < 2; ++i) {
            const u32 actor = i + 1;
            const FrameTransform& anchor = shadows.transforms[i];
            const PartQuad& quad = shadows.partQuads[i];
            const LongVector ground{state.actorSlots[actor].position().x, actorSpriteObject(state, actor)->ground,
                                    state.actorSlots[actor].position().z};
            EXPECT_EQ(anchor.position, ground);
            EXPECT_TRUE(anchor.clipped) << "the flag byte is 1";
            EXPECT_EQ(quad.transformIndex, i);

            const s16 size = besideGears ? 768 : 3072;
            const Matrix expected{{{{size, 0, 0}, {0, static_cast<s16>(-size), 0}, {0, 0, static_cast<s16>(-size)}}},
                                  ground + LongVector{0, 0, 4000}};
            EXPECT_EQ(quad.transform, expected);
            EXPECT_EQ(anchor.translation.x, static_cast<float>(expected.t.x));
            EXPECT_EQ(anchor.translation.z, static_cast<float>(expected.t.z));

            EXPECT_EQ(quad.corners,
                      (std::array<ShortVector, 4>{{{24, 0, 24}, {-24, 0, 24}, {24, 0, -24}, {-24, 0, -24}}}));
            EXPECT_EQ(quad.uRange, (std::array<s16, 2>{0, 16}));
            EXPECT_EQ(quad.drawnVRange, (std::array<s16, 2>{224, 240}));
            EXPECT_EQ(quad.fullVRange, (std::array<s16, 2>{224, 240})) << "nothing of the disc is cut off";
            EXPECT_EQ(quad.texturePage, 0x005A);
            EXPECT_EQ(quad.clut, 0x3CD0);
            EXPECT_EQ(quad.colour, 0x2E808080u);
            // The console's rotation rounds each corner's depth down: 4000 - 18 and 4000 + 18 on foot, 4000 - 5 and
            // 4000 + 4 beside the gears.
            const s32 near = ground.z + 4000 + ((-size * 24) >> 12), far = ground.z + 4000 + ((size * 24) >> 12);
            EXPECT_EQ(quad.key, ((2 * near + 2 * far) * 256 >> 12) >> 2);
        }
    }
}

// Seen by a camera turned a quarter about y, the shadow's x runs along the view's depth: corners 0 and 2 stand 36
// nearer than the anchor and 1 and 3 as much farther (twice the size, so three halves of 4096 scale the quad), and the
// depth is the mean of all four, over 4 and over 4 again.
TEST_F(DrawnField, AShadowsDepthIsTheMeanOfItsFourCornersDepths)
{
    ASSERT_OK(start());
    ASSERT_OK(draw());
    FieldState& state = field.state();
    FieldFrameRecord shadows;
    shadows.view.geometry.camera = {{{{0, 0, 4096}, {0, 4096, 0}, {-4096, 0, 0}}}, {0, 0, 4000}};
    for (FieldActor& actor : state.actors) {
        actor.floorNormal = {0, -4096, 0};
        actor.scale = {8192, 8192, 8192};
    }
    drawActorShadows(state, shadows);
    ASSERT_EQ(shadows.partQuads.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const u32 actor = i + 1;
        const LongVector ground{state.actorSlots[actor].position().x, actorSpriteObject(state, actor)->ground,
                                state.actorSlots[actor].position().z};
        const PartQuad& quad = shadows.partQuads[i];
        constexpr s16 size = 6144;
        const Matrix expected{{{{0, 0, -size}, {0, -size, 0}, {-size, 0, 0}}}, {ground.z, ground.y, 4000 - ground.x}};
        EXPECT_EQ(quad.transform, expected);
        const s32 near = expected.t.z - 36, far = expected.t.z + 36;
        EXPECT_EQ(quad.key, ((near + far + near + far) * 256 >> 12) >> 2);
    }
}

// The first actor casts its shadow as every other does.
TEST(DrawnShadows, TheFirstActorCastsOneToo)
{
    RunningField field{
        TestMap{.script = "actor 0 script 0:\n SetPartyCharacter #0\n End\nactor 0 script 1:\n PlayerControl\n"}};
    ASSERT_OK(field.start());
    Result<FieldSceneState> built =
        buildFieldScene(field.kernel.fieldData->drawingTables, field.game.disc.image, field.game.disc.index);
    ASSERT_OK(built);
    FieldSceneState& scene = *built;
    ASSERT_OK(scene.buildScenery(*field.runner));
    const Result<std::vector<PadSample>> samples = test::padSamplesFor(field.runner->frameLength(), PadSample{});
    ASSERT_OK(samples);
    FieldFrameRecord record;
    ASSERT_OK(drawField(scene, *field.runner, *samples, FieldCulling::Original, record, nullptr));
    const auto shadow = std::ranges::find(record.transforms, FrameTransform::kShadowKey, &FrameTransform::key);
    ASSERT_NE(shadow, record.transforms.end());
    const auto index = static_cast<u16>(shadow - record.transforms.begin());
    EXPECT_NE(std::ranges::find(record.partQuads, index, &PartQuad::transformIndex), record.partQuads.end());
}

} // namespace
} // namespace corvath::test
