// The gear shop's gear as the application's view is given it: the light, the geometry of the shop's gear matrix,
// the depth limit and the order the polygons are drawn in, with the sample disc's guardian on show.
#include "GearShopRig.h"
#include "Support/Results.h"
#include "kernel/ProgramRequest.h"
#include "kernel/geometry/Matrix.h"
#include "kernel/settings/PictureSettings.h"
#include "menu/base/MenuFrameOutput.h"
#include "menu/modules/gearshop/GearView.h"

#include <map>

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

/// The guardian on show above its top list.
struct ShownGuardian : SampleGearShop {
    ShownGuardian()
    {
        parts.services.programRequest = &request;
        for (s32 k = 0; k < 60 && !topListUp(); ++k)
            frame();
        EXPECT_FALSE(shop->failed) << shop->errorText;
        EXPECT_TRUE(topListUp());
    }

    Outcome view(const MenuFrameGear& gear, GearViewRecord& out, s32 frameNumber = 7) const
    {
        return GearShopModule::buildGearView(shop->models, gear, frameNumber, FieldCulling::Original, out);
    }

    ProgramRequest request;
};

TEST(GearViewTest, TheLightIsOneMostlyFromAboveWithEveryPointLightOff)
{
    const GearViewLighting& lighting = gearViewLighting();
    EXPECT_EQ(&lighting, &gearViewLighting());
    EXPECT_EQ(lighting.light.m[0], (MatrixRow{1350, -3641, 1350}));
    EXPECT_EQ(lighting.light.m[1], MatrixRow{});
    EXPECT_EQ(lighting.light.m[2], MatrixRow{});
    for (const MatrixRow& row : lighting.colorMatrix.m)
        EXPECT_EQ(row, (MatrixRow{1536, 0, 0}));
    EXPECT_EQ(lighting.ambient, (std::array<u8, 3>{60, 60, 60}));
    EXPECT_EQ(lighting.pointLights, (std::array<s16, 3>{-1, -1, -1}));
    // The geometry unit holds a back colour in 16ths of a channel's step.
    EXPECT_EQ(lighting.gearLighting().backColor, (std::array<s32, 3>{960, 960, 960}));
}

TEST(GearViewTest, TheViewIsTheShopsGearMatrixTwiceItsRotationTwiceAndADistanceOf512)
{
    ShownGuardian rig;
    const MenuFrameGear& gear = rig.shop->frameOutput.gear;
    ASSERT_EQ(gear.shown, 1);
    // At rest: turned a quarter, 1024 deep.
    Matrix expected = makeRotationMatrix({0, 1024, 0});
    expected.t = {0, 0, 1024};
    EXPECT_EQ(gear.matrix, expected);

    GearViewRecord out;
    ASSERT_OK(rig.view(gear, out, 41));
    EXPECT_EQ(out.frameNumber, 41);
    EXPECT_EQ(out.shown, 1u);
    EXPECT_EQ(out.geometry.camera, expected);
    EXPECT_EQ(out.geometry.scenery, expected);
    Matrix rotation = expected;
    rotation.t = {};
    EXPECT_EQ(out.geometry.extraRotation, rotation);
    EXPECT_EQ(out.geometry.tiltOnly, rotation);
    EXPECT_EQ(out.geometry.unscaled, Matrix{});
    EXPECT_EQ(out.geometry.distance, 512);
    EXPECT_EQ(out.eye, (LongVector{0, 0, 1024}));
    EXPECT_EQ(out.target, out.eye);
    EXPECT_EQ(out.gears.changeKey, rig.shop->models.module().changeCounter);
    EXPECT_FALSE(out.drawEntries.empty());
    EXPECT_EQ(out.drawOrder.size(), out.drawEntries.size());
}

/// Far entries first, and among entries of one depth the later first: each order entry names its draw entry's
/// polygon, whose place among the draw entries the test looks up.
TEST(GearViewTest, PolygonsAreDrawnFarFirstAndLaterFirstAmongEquals)
{
    ShownGuardian rig;
    GearViewRecord out;
    ASSERT_OK(rig.view(rig.shop->frameOutput.gear, out));
    std::map<std::pair<u8, u32>, size_t> placeOf;
    for (size_t i = 0; i < out.drawEntries.size(); ++i)
        placeOf[{out.drawEntries[i].subKind, out.drawEntries[i].index}] = i;
    ASSERT_EQ(placeOf.size(), out.drawEntries.size());

    bool tieMet = false;
    for (size_t k = 0; k < out.drawOrder.size(); ++k) {
        const DrawOrderEntry& entry = out.drawOrder[k];
        EXPECT_EQ(entry.kind, DrawKind::GearPart);
        ASSERT_TRUE(placeOf.contains({entry.subKind, entry.index}));
        if (k == 0)
            continue;
        const size_t a = placeOf[{out.drawOrder[k - 1].subKind, out.drawOrder[k - 1].index}];
        const size_t b = placeOf[{entry.subKind, entry.index}];
        const u16 depthA = out.drawEntries[a].depth, depthB = out.drawEntries[b].depth;
        EXPECT_GE(depthA, depthB);
        if (depthA == depthB) {
            tieMet = true;
            EXPECT_GT(a, b);
        }
    }
    // The guardian has polygons at equal depths, so the rule among equals was met.
    EXPECT_TRUE(tieMet);
}

TEST(GearViewTest, NothingIsDrawnWhileTheGearIsNotShownOrLiesPastTheDepthLimit)
{
    ShownGuardian rig;
    MenuFrameGear gear = rig.shop->frameOutput.gear;
    GearViewRecord out;
    ASSERT_OK(rig.view(gear, out));
    ASSERT_FALSE(out.drawOrder.empty());

    // 1023 is the farthest key drawn, and a key is a sixteenth of a polygon's mean depth: 24,000 deep is past it.
    gear.matrix.t.z = 24'000;
    ASSERT_OK(rig.view(gear, out));
    EXPECT_TRUE(out.drawEntries.empty());
    EXPECT_TRUE(out.drawOrder.empty());

    gear = rig.shop->frameOutput.gear;
    gear.shown = 0;
    ASSERT_OK(rig.view(gear, out));
    EXPECT_EQ(out.shown, 0u);
    EXPECT_TRUE(out.drawOrder.empty());
}

/// The gears' module keeps no light entries, so the shop leaves the light that the field handed over as it was.
TEST(GearViewTest, TheHandOverLightIsLeftAsTheFieldLeftIt)
{
    Matrix fieldLight{};
    fieldLight.m[0] = {100, 200, 300};
    ShownGuardian rig;
    rig.request.battleParameters = fieldLight;
    for (s32 k = 0; k < 10; ++k)
        rig.frame();
    EXPECT_TRUE(rig.shop->gearShown);
    EXPECT_EQ(rig.request.battleParameters, fieldLight);
}

} // namespace
} // namespace corvath::test
