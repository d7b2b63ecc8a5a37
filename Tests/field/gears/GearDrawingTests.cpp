/*
 * Checks how the models of a gear become polygons, cloths and sorted entries, and which light
 * colours them. Some cases load a jointed gear into numbered slots and draw its module directly,
 * with view, light and limits set by hand in the fixture's options. Others move the module into a
 * field's state and draw it through the field, which takes its light from the map or from what a
 * model left behind. Expected depths and screen places follow from the fixture's one fixed eye, so
 * they change together with it. The last two cases draw nothing and check a change key and a
 * matrix conversion.
 */
#include "Support/JointedGear.h"
#include "field/FieldLights.h"
#include "field/gears/FieldGears.h"
#include "field/state/FieldState.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/gears/GearDrawing.h"
#include "fielddraw/gears/GearTextureUses.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::Each, testing::ElementsAre, testing::IsEmpty, testing::SizeIs;

/// The eye looks along z at the gear from 1,600 away, and sees 400 units of it at that distance as 100 pixels.
struct GearDrawingTest : testing::Test {
    GearDrawingTest()
    {
        view.camera = kIdentityMatrix;
        view.camera.t.z = 1600;
        view.distance = 400;
        // The options hold the address of the fixture's own view, so a change to the view reaches
        // the next draw without setting the options again.
        options.view = &view;
        // The parts lie at depths of about 100, so this limit leaves none out until a case lowers
        // it.
        options.depthLimit = 1000;
    }

    Outcome draw()
    {
        // A case may draw several times, and polygon indices count from the start of the latest
        // draw, so both outputs are emptied first.
        frame = {};
        order.clear();
        return drawGearModule(*gear.module, 0, options, frame, order);
    }

    // A missing polygon makes at() throw, which fails the case instead of reading past the end.
    const SpriteModelPrimitive& polygon(size_t index) const { return frame.models.primitives.at(index); }

    JointedGear gear;
    FieldCameraGeometry view;
    GearDrawOptions options;
    GearFrame frame;
    std::vector<GearPartEntry> order;
};

constexpr u8 kPolygon = static_cast<u8>(GearPartKind::Polygon);
constexpr u8 kCloth = static_cast<u8>(GearPartKind::Cloth);

auto entry(u8 kind, u32 index, u16 depth)
{
    // Just these three fields are compared, so an entry may differ in its others and still match.
    return testing::AllOf(testing::Field(&GearPartEntry::subKind, kind), testing::Field(&GearPartEntry::index, index),
                          testing::Field(&GearPartEntry::depth, depth));
}

TEST_F(GearDrawingTest, EachModelOwnsARunOfPolygonsWithItsShadowFirst)
{
    ASSERT_OK(gear.load(0));
    ASSERT_OK(gear.load(3));
    using Use = GearTextureUse;
    // Builds the four uses expected of one model: the shadow at `first`, then its three built
    // parts at the next three polygons. The shadow has no part, so its pointers are null and it
    // carries half sizes instead.
    const auto runs = [&](u32 slot, u32 first) {
        const GearSlotModel& model = *gear.module->modelIn(slot);
        const std::vector<MdlPart>& parts = *model.parts;
        const std::vector<BuiltModelPart>& built = model.builtParts;
        // The base of 10 given to the listing is added to the slot, so slot 3 becomes number 13.
        const s32 number = static_cast<s32>(slot) + 10;
        return std::vector<Use>{{number, nullptr, nullptr, kGearShadowHalfSizes, first, 1},
                                {number, &built[0], &parts[built[0].part], {}, first + 1, 1},
                                {number, &built[1], &parts[built[1].part], {}, first + 2, 1},
                                {number, &built[2], &parts[built[2].part], {}, first + 3, 1}};
    };
    // Slots 1 and 2 are empty and take no polygons, so slot 3 starts at 4, straight after the four
    // of slot 0.
    std::vector<Use> expected = runs(0, 0);
    std::ranges::copy(runs(3, 4), std::back_inserter(expected));
    EXPECT_EQ(listGearTextureUses(*gear.module, 10), expected);
    EXPECT_THAT(listGearTextureUses(*JointedGear().module, 0), IsEmpty());
}

// The size that decides is the one that the pack's flags have the model measured by, whatever its scale.
TEST_F(GearDrawingTest, AModelIsLargeWhenItsMeasuredSizeIsAtLeast512)
{
    struct Case {
        std::array<s16, 2> sizes;
        bool measuredAcross;
        bool large;
    };
    // The flag picks which of the two sizes counts: the first when measured across, else the
    // second. So {600, 511} is not large without the flag, because 511 is the size that counts,
    // and 512 itself is already large.
    for (const Case& c : {Case{{40, 20}, false, false},
                          {{20, 512}, false, true},
                          {{600, 511}, false, false},
                          {{512, 20}, true, true},
                          {{511, 600}, true, false}}) {
        JointedGear sized;
        GearModelPack pack = jointedGearPack();
        pack.headerPair = c.sizes;
        pack.flags.set(GearPackFlag::MeasuredAcross, c.measuredAcross);
        ASSERT_OK(sized.load(0, pack));
        const std::vector<GearTextureUse> uses = listGearTextureUses(*sized.module, 0);
        EXPECT_THAT(uses, Each(testing::Field(&GearTextureUse::large, c.large))) << c.sizes[0] << " " << c.sizes[1];
    }
}

TEST_F(GearDrawingTest, TheFrameHasATransformForEachPartAndTheModelsTexturesForPacksToReplace)
{
    ASSERT_OK(gear.load(0, jointedGearPack(false, true)));
    ASSERT_OK(gear.load(2, jointedGearPack(false, true)));
    options.light = defaultGearLighting().light;
    ASSERT_OK(draw());
    // Two models of three parts each give six transforms; the shadows add none.
    EXPECT_THAT(frame.models.transforms, SizeIs(6));
    // The shadows stand in the world, under each model's root, turned a quarter by the heading of a model that faces
    // along z; the parts stand on their models' transforms.
    EXPECT_EQ(polygon(0).transform, SpriteModelPrimitive::kInWorld);
    EXPECT_EQ(polygon(4).transform, SpriteModelPrimitive::kInWorld);
    EXPECT_THAT(polygon(0).vertices, ElementsAre(ShortVector{-20, 0, -40}, ShortVector{-20, 0, 40},
                                                 ShortVector{20, 0, -40}, ShortVector{20, 0, 40}));
    // Transforms run on from model to model, while polygons also count the shadows. Polygon 3 is
    // the last part of the first model, on transform 2, and polygon 5 is the first part of the
    // second, on transform 3.
    EXPECT_EQ(polygon(3).transform, 2);
    EXPECT_EQ(polygon(5).transform, 3);
    EXPECT_EQ(frame.models.transforms[1].world, (LongVector{kGearLimbStep, 0, 0}));

    const ModelTextureImages& images = *gear.module->modelIn(0)->textureImages;
    ASSERT_THAT(images, testing::Not(IsEmpty()));
    // Both slots were loaded from equal packs, yet each model lists its own images, so they appear
    // twice.
    EXPECT_EQ(frame.resources.size(), 2 * images.size());
    EXPECT_EQ(frame.resources.front().key, images.front().key);

    std::vector<RegionTextureRef> listed;
    listModuleTextures(*gear.module, listed);
    EXPECT_EQ(listed.size(), frame.resources.size());

    FieldState state;
    std::vector<RegionTextureRef> ofTheField;
    listFieldGearTextures(state, ofTheField);
    EXPECT_THAT(ofTheField, IsEmpty()) << "a field without gears";
    // The module leaves the fixture here, so draw() must not be called after this line.
    state.gearModels.gearModule = std::move(gear.module);
    listFieldGearTextures(state, ofTheField);
    ASSERT_EQ(ofTheField.size(), frame.resources.size());
    EXPECT_EQ(ofTheField.back().key, frame.resources.back().key);
}

TEST_F(GearDrawingTest, PartsAreProjectedOnTheirJointsAndSortedAtAboutASixteenthOfTheirDistance)
{
    ASSERT_OK(gear.load());
    ASSERT_OK(draw());
    ASSERT_THAT(frame.models.primitives, SizeIs(4));
    // The squares stand 1,600 away: 1600 / 16. The shadow's nearest corner is 40 nearer: 1560 / 4 >> 2.
    EXPECT_THAT(order, ElementsAre(entry(kPolygon, 0, 97), entry(kPolygon, 1, 100), entry(kPolygon, 2, 100),
                                   entry(kPolygon, 3, 100)));
    // A quarter of the units across: the body from 152 to 168, the limbs 20 and 40 pixels to its right.
    EXPECT_THAT(polygon(1).screenX, ElementsAre(152, 168, 152, 168));
    // The body is centred on (160, 112), and its 16 pixels are 64 units at a quarter scale.
    EXPECT_THAT(polygon(1).screenY, ElementsAre(104, 104, 120, 120));
    EXPECT_THAT(polygon(2).screenX, ElementsAre(172, 188, 172, 188));
    EXPECT_THAT(polygon(3).screenX, ElementsAre(192, 208, 192, 208));
    EXPECT_EQ(polygon(1).colours[0], kGearBodyColour);
    EXPECT_EQ(polygon(2).colours[0], kGearLimbColour);

    const SpriteModelPrimitive& shadow = polygon(0);
    EXPECT_TRUE(shadow.drawn);
    EXPECT_EQ(shadow.vertexCount, 4); // a square under the gear
    EXPECT_THAT(shadow.colours, Each(Rgb::grey(0x40)));
    EXPECT_TRUE(shadow.gpuCode & gpu::kSemiTransparent);
    EXPECT_EQ(decodeTexturePage(shadow.texturePage).blendMode, BlendMode::Subtract);
}

TEST_F(GearDrawingTest, WhatLiesBeyondTheDepthLimitIsMarkedAndLeftOut)
{
    ASSERT_OK(gear.load());
    // The limit itself is still drawn. At 100 all four polygons pass; at 99 just the shadow at 97
    // does; at 96 nothing does.
    for (const auto& [limit, drawn] : {std::pair{100, 4}, {99, 1}, {96, 0}}) {
        options.depthLimit = static_cast<u16>(limit);
        ASSERT_OK(draw());
        EXPECT_THAT(order, SizeIs(drawn)) << limit;
        // A polygon that is left out of the order still stands in the frame with its mark, so its
        // index remains valid.
        EXPECT_EQ(polygon(0).cullFlags.has(CullFlag::TooFar), limit < 97);
        EXPECT_EQ(polygon(1).cullFlags.has(CullFlag::TooFar), limit < 100);
        EXPECT_EQ(polygon(1).drawn, limit >= 100);
    }
}

TEST_F(GearDrawingTest, ALitPartTakesTheLightsThatTheDrawingWasLeft)
{
    ASSERT_OK(gear.load(0, jointedGearPack(true)));
    // One light straight at the squares' fronts, of half strength.
    GearLighting lights;
    // Each row of the light matrix is one light's direction. The lit square faces the same way as
    // this row, so the light falls on it in full.
    lights.light.m[0] = {0, 0, -kFixedOne};
    // Column 0 of the colour matrix is what the first light adds to red, green and blue, here 2048
    // of 4096 to each.
    for (MatrixRow& row : lights.colorMatrix.m)
        row[0] = kFixedOne / 2;
    options.light = lights.light;
    options.colours = lights;
    ASSERT_OK(draw());
    // Half of the lit part's own (200, 100, 40). The body is not a lit part and keeps its colour
    // whatever the light is.
    EXPECT_EQ(polygon(3).colours[0], (Rgb{100, 50, 20}));
    EXPECT_EQ(polygon(1).colours[0], kGearBodyColour);
}

TEST_F(GearDrawingTest, ATintScalesEveryChannelAndStopsAtWhite)
{
    // A tint of 128 leaves a channel as it is. 100 x 255 / 128 gives 199, and 200 x 255 / 128
    // would be 398, so it stops at 255.
    EXPECT_EQ(tintColour({100, 200, 7}, {255, 255, 128}), (Rgb{199, 255, 7}));
    EXPECT_EQ(tintColour({100, 200, 7}, kNoTint), (Rgb{100, 200, 7}));
    EXPECT_EQ(tintColour({100, 200, 7}, {0, 64, 128}), (Rgb{0, 100, 7}));

    // The tints are looked up by slot, so the model in slot 1 takes the second one. 64 is half of
    // 128 and halves its colours.
    ASSERT_OK(gear.load(1));
    const std::array tints{kNoTint, Rgb{64, 64, 64}};
    options.tints = tints;
    ASSERT_OK(draw());
    EXPECT_EQ(polygon(1).colours[0], (Rgb{100, 0, 0}));
}

TEST_F(GearDrawingTest, AClothIsDrawnOnlyByALightMatrixThatIsKnown)
{
    ASSERT_OK(gear.load(0, jointedGearPack(false, true)));
    // No light has been put in the options yet, and drawing a cloth then fails with a message
    // instead of using a made-up light.
    EXPECT_EQ(draw().error(), "the gears' drawing: a cloth is lit by the light matrix the drawing before the gears "
                              "left, which is not known");

    options.light = defaultGearLighting().light;
    ASSERT_OK(draw());
    ASSERT_THAT(frame.cloths, SizeIs(4));
    EXPECT_EQ(frame.worldView, view.camera);
    // Polygons and cloths share one order, so an entry's kind has to be read together with its
    // index.
    EXPECT_EQ(order.back().subKind, kCloth);
    EXPECT_EQ(order.back().index, 3U);
}

TEST_F(GearDrawingTest, AHiddenModelKeepsItsPolygonsPlacesButDrawsNone)
{
    ASSERT_OK(gear.load());
    gear.module->modelIn(0)->shown = false;
    ASSERT_OK(gear.module->advance(1));
    ASSERT_OK(draw());
    // The four places stay reserved, so polygon numbers handed out by the texture listing do not
    // shift when a model is hidden.
    EXPECT_THAT(frame.models.primitives, SizeIs(4));
    EXPECT_THAT(order, IsEmpty());
}

TEST_F(GearDrawingTest, TheFieldLightsItsGearsInTheColoursOfTheMapUnlessAModelLeftItsOwn)
{
    ASSERT_OK(gear.load(0, jointedGearPack(true)));
    FieldState state;
    state.look.backdropDepth = 1000;
    state.gearModels.gearModule = std::move(gear.module);
    FieldFrameRecord record;
    record.view.geometry = view;
    FieldLights lights;
    lights.lightRecord.m[0] = {0, 0, -kFixedOne};
    lights.lightValid = true;
    // The map's first light, half white; the model's, a quarter.
    MapLightVectors mapLights{};
    mapLights[1] = {2048, 2048, 2048};
    // The model's light is filled in before it is marked valid, so the first draw also shows that
    // the values alone are not used.
    lights.gearLight.colourMatrix.m = {{{1024, 0, 0}, {1024, 0, 0}, {1024, 0, 0}}};

    ASSERT_OK(drawFieldGears(state, lights, mapLights, FieldCulling::Original, record));
    EXPECT_EQ(record.gears.models.primitives.at(3).colours[0], (Rgb{100, 50, 20}));
    EXPECT_EQ(record.gearParts.size(), 4U);
    // From here the model's quarter light replaces the map's half: 200 x 1024 / 4096 = 50 in red.
    lights.gearLightValid = true;
    ASSERT_OK(drawFieldGears(state, lights, mapLights, FieldCulling::Original, record));
    EXPECT_EQ(record.gears.models.primitives.at(3).colours[0], (Rgb{50, 25, 10}));
    // The same record is drawn into twice and still holds four entries, so a draw replaces the
    // earlier entries instead of adding to them.
    EXPECT_EQ(record.gearParts.size(), 4U);
}

// The camera draws the world three times over and a model that it lights is lit at half its transform, so the light
// that such a model leaves to the gears is half as strong again as the map's. Worked by hand:
//   light record row 0 = (0, 0, -4096) x 1.5 = (0, 0, -6144); the lit hand faces (0, 0, -4096), so its light is
//   6144 from the first light and 0 from the other two, which stand across it;
//   the sums, >> 12: red (320 x 4096 + 1024 x 6144) >> 12 = 1856, green 160 + 3072 = 3232, blue 0 + 768 = 768;
//   times the hand's own colour (200, 100, 40), >> 12: (90, 78, 7).
TEST_F(GearDrawingTest, AGearIsLitByTheLightThatACameraLitModelLeavesAtOneAndAHalfTimesTheMapsStrength)
{
    ASSERT_OK(gear.load(0, jointedGearPack(true)));
    FieldState state;
    state.look.backdropDepth = 1000;
    // The view enlarges by three, and half of that is the factor of one and a half expected below.
    state.camera.view.scenery = scaleMatrix(kIdentityMatrix, {3 * kFixedOne, 3 * kFixedOne, 3 * kFixedOne});
    state.actorSlots.resize(1);
    state.actorSlots[0].drawKind = ModelDrawKind::CameraLit;
    state.actorSlots[0].base = kIdentityMatrix;
    state.gearModels.gearModule = std::move(gear.module);
    // The first light shines along z onto the hand's face; the second, repeated as the third, along x.
    const MapLightVectors mapLights{
        {{0, 0, kFixedOne}, {1024, 2048, 512}, {kFixedOne, 0, 0}, {2048, 2048, 2048}, {0x014F, 0x00A0, 0x000F}}};
    FieldLights lights;
    // This has to run before the drawing, which takes the light record and the gear light that it
    // leaves.
    lights.followModels(state, mapLights);
    ASSERT_TRUE(lights.gearLightValid);
    // The map's direction points the way the light shines, (0, 0, 4096); the record holds it
    // turned round and scaled by 1.5.
    EXPECT_EQ(lights.lightRecord.m[0], (MatrixRow{0, 0, -6144}));
    // The map's last vector is cut down to multiples of 16: 0x14F is 335 and becomes 320, 0xA0
    // stays 160, and 0x0F becomes 0.
    EXPECT_EQ(lights.gearLight.backColour, (std::array<s32, 3>{320, 160, 0}));

    FieldFrameRecord record;
    record.view.geometry = view;
    ASSERT_OK(drawFieldGears(state, lights, mapLights, FieldCulling::Original, record));
    EXPECT_EQ(record.gears.models.primitives.at(3).colours[0], (Rgb{90, 78, 7}));
}

TEST_F(GearDrawingTest, AGearWhoseActorIsHiddenIsNotDrawn)
{
    ASSERT_OK(gear.load());
    FieldState state;
    state.actors.resize(1);
    state.actorSlots.resize(1);
    state.gears.gearSlotStep[0] = kFixedOne;
    state.gearModels.gearModule = std::move(gear.module);
    // Passes the hidden state along by hand: the actor slot's flag goes through the lookup into
    // the field's mask of hidden gear slots, and that mask into the options. Drawing before the
    // lookup would use the previous mask.
    const auto drawnAfterLookup = [&](bool hidden) {
        state.actorSlots[0].status.set(SlotFlag::Hidden, hidden);
        EXPECT_OK(lookupGearActorModel(state, 0, 0));
        options.hiddenSlots = state.gearModels.hiddenGearSlots;
        frame = {};
        order.clear();
        EXPECT_OK(drawGearModule(*state.gearModels.gearModule, 0, options, frame, order));
        return order.size();
    };
    EXPECT_EQ(drawnAfterLookup(true), 0U);
    // Bit 0 stands for gear slot 0.
    EXPECT_EQ(state.gearModels.hiddenGearSlots, 1U);
    EXPECT_THAT(frame.models.primitives, SizeIs(4));
    // Looking the actor up again clears the bit as well as setting it, so the gear comes back.
    EXPECT_EQ(drawnAfterLookup(false), 4U);
}

TEST(GearChangeKey, FollowsTheFieldsModulesAndTheirModels)
{
    FieldState state;
    state.gears.gearChangeCount = 3;
    // The field's own count fills the upper half of the key: 3 << 16.
    EXPECT_EQ(gearChangeKey(state), 0x30000U);
    state.gearModels.gearModule = std::make_unique<GearModule>();
    state.gearModels.gearModule->changeCounter = 0x12345;
    // The module's counter fills the lower half. Its bit above that half does not carry into the
    // field's count, as plain addition would make it, giving 0x42345.
    EXPECT_EQ(gearChangeKey(state), 0x32345U);
    // The scene's changes times 0x9E3779B1, exclusive-or the field's own key.
    EXPECT_EQ(gearChangeKey(state, 0), 0x32345U);
    // 2 x 0x9E3779B1 keeps its low 32 bits, 0x3C6EF362, and exclusive-or with 0x32345 gives this
    // key.
    EXPECT_EQ(gearChangeKey(state, 2), 0x3C6DD027U);
}

TEST(GearFloatToGteMatrix, RoundsEachElementWithinSixteenBits)
{
    FloatTransform placement{};
    placement.rows[0] = {9.0f, -0.5f, 0.25f, 10.6f};
    placement.rows[1] = {-9.0f, 1.0f, 0.0f, -2.4f};
    const Matrix matrix = gearFloatToGteMatrix(placement);
    // Elements are scaled by 4096 and held to the range of 16 bits: 9.0 would be 36864 and stops
    // at 32767, while -0.5 becomes -2048.
    EXPECT_EQ(matrix.m[0], (MatrixRow{32767, -2048, 1024}));
    EXPECT_EQ(matrix.m[1], (MatrixRow{-32768, 4096, 0}));
    // The fourth column is the translation, which is rounded to whole units without the scale of
    // 4096.
    EXPECT_EQ(matrix.t, (LongVector{11, -2, 0}));
}

} // namespace
} // namespace corvath::test
