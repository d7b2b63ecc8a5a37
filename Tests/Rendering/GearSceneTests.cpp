// The gears' polygons on their way from the field's drawing to the pixels of the 3-D scene.
#include "PlatformSupport/GpuTest.h"
#include "Rendering/DrawList/ScreenDrawList.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/VramMirror.h"
#include "Support/JointedGear.h"
#include "field/FieldLights.h"
#include "field/state/FieldState.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/gears/GearDrawing.h"
#include "fielddraw/scene/DrawOrder.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/vram/Vram.h"

namespace corvath::test {
namespace {

using platform::Image;

constexpr Rgba kBlue{0, 0, 255, 255};

/// An eye 1,600 units from the gear, at a projection distance of 400: four units to a pixel.
struct GearScene : GpuTest {
    GearScene()
    {
        scene.BuildFromScenery(scenery);
        scenery.drawState.depthLimit = 1000;
        state.look.backdropDepth = 1000;
        record.showsField = true;
        record.displayRect = {0, 0, 320, 224};
        record.clearColour = {0, 0, 255};
        record.view.geometry.distance = 400;
        lookFromTheFront();
    }

    void lookFromTheFront()
    {
        record.view.geometry.camera = kIdentityMatrix;
        record.view.geometry.camera.t.z = 1600;
    }

    /// From above, with the gear's z up the picture.
    void lookDown()
    {
        record.view.geometry.camera = {{{{kFixedOne, 0, 0}, {0, 0, -kFixedOne}, {0, kFixedOne, 0}}}, {0, 0, 1600}};
    }

    /// The field takes the gear, once it is loaded.
    void drawGears(const FieldFrameRecord* previous = nullptr, float fraction = 1)
    {
        if (gear.module)
            state.gearModels.gearModule = std::move(gear.module);
        ASSERT_OK(drawFieldGears(state, lights, {}, FieldCulling::Original, record));
        DrawOrderBuilder().buildDrawOrder(scenery, record);
        BuildScreenDrawList(scenery, record, previous, scene, 0, settings, data, fraction, nullptr);
    }

    Image render()
    {
        FVramMirror mirror;
        mirror.FollowVram(Vram{});
        platform::Texture target({"Target", {320, 224}});
        AddFieldScenePasses(gpu(), scene, mirror, data, target, platform::Rect::covering({320, 224}));
        return target.readImage();
    }

    /// Where the data has the first corner of the gears' polygon `index`, in the view's space.
    FloatVector firstCornerOf(size_t index) const
    {
        const FFieldCorner& corner = data.DynamicCorners.at(data.GearPolygonCorners.at(index));
        return data.Objects.at(corner.Object).apply(corner.Position);
    }

    GearSlotModel& model() { return *state.gearModels.gearModule->modelIn(0); }

    JointedGear gear;
    FieldState state;
    FieldLights lights{.lightRecord = defaultGearLighting().light, .lightValid = true};
    MapScenery scenery;
    FFieldStaticScene scene;
    FieldSettings settings{.sorting = FieldSorting::PaintersOrder};
    FieldFrameRecord record;
    FScreenDrawListData data;
};

Rgba opaque(Rgb colour)
{
    return {colour.r, colour.g, colour.b, 255};
}

TEST_F(GearScene, EachPartIsDrawnOnItsJointInItsOwnColour)
{
    ASSERT_OK(gear.load());
    drawGears();
    const Image image = render();
    // The squares are 16 pixels wide: the body from 152 to 168, the limbs 20 and 40 pixels further.
    EXPECT_THAT(pixelAt(image, 160, 112), isNear(opaque(kGearBodyColour)));
    EXPECT_THAT(pixelAt(image, 153, 105), isNear(opaque(kGearBodyColour)));
    EXPECT_THAT(pixelAt(image, 180, 112), isNear(opaque(kGearLimbColour)));
    EXPECT_THAT(pixelAt(image, 200, 119), isNear(opaque(kGearHandColour)));
    for (const auto& [x, y] : {std::pair{170, 112}, {190, 112}, {160, 101}, {210, 112}})
        EXPECT_THAT(pixelAt(image, x, y), isNear(kBlue)) << x << ", " << y;
}

TEST_F(GearScene, TheShadowDarkensTheGroundUnderTheBody)
{
    ASSERT_OK(gear.load());
    lookDown();
    drawGears();
    const Image image = render();
    // A quarter turn lays its 40 along z and its 20 along x: 10 and 5 pixels each way.
    EXPECT_THAT(pixelAt(image, 160, 104), isNear({0, 0, 255 - 0x40, 255}));
    EXPECT_THAT(pixelAt(image, 163, 120), isNear({0, 0, 255 - 0x40, 255}));
    EXPECT_THAT(pixelAt(image, 167, 112), isNear(kBlue));
    EXPECT_THAT(pixelAt(image, 160, 124), isNear(kBlue));
}

TEST_F(GearScene, PolygonsMoveBetweenFramesOnlyWhileTheModelsStayTheSame)
{
    ASSERT_OK(gear.load());
    drawGears();
    FieldFrameRecord before = record;
    model().root().translation.x = 40;
    ASSERT_OK(state.gearModels.gearModule->advance(1));
    ASSERT_OK(state.gearModels.gearModule->advance(1));
    ++record.frameNumber;
    drawGears(&before, 0.5f);
    EXPECT_FLOAT_EQ(firstCornerOf(1).x, 20 - kGearHalfSide);

    ++state.gears.gearChangeCount;
    drawGears(&before, 0.5f);
    EXPECT_FLOAT_EQ(firstCornerOf(1).x, 40 - kGearHalfSide);
}

} // namespace
} // namespace corvath::test
