// Between two core frames of one shot the scene is blended; across a camera cut the picture is the new shot's alone,
// drawn by the GPU exactly as if no frame came before it.
#include "PlatformSupport/GpuTest.h"
#include "Rendering/FieldScenePasses.h"
#include "Rendering/ScreenDrawList.h"
#include "Rendering/ScreenDrawListData.h"
#include "Rendering/VramMirror.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/vram/Vram.h"

namespace corvath::test {
namespace {

constexpr platform::Size kPicture{320, 224};
constexpr u16 kPage = 3;        ///< 4-bit texels at x 192.
constexpr u16 kClut = 480 << 6; ///< At (0, 480).
constexpr float kDepth = 512;   ///< Of the quad, in front of the eye: a unit is a pixel.
constexpr float kMoved = 40;    ///< From one frame to the next.

/// One textured quad, 10 units square.
MapScenery oneQuad()
{
    MdlPart part;
    part.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    part.primitives = {{.kind = kPolygonQuad | kPolygonTextured,
                        .indices = {0, 1, 2, 3},
                        .texels = {{{8, 16}, {23, 16}, {8, 31}, {23, 31}}}}};
    MapScenery scenery;
    scenery.models = {{{part}}};
    scenery.objects.emplace_back().firstPrimitive = 0;
    scenery.objects.back().primitiveCount = 1;
    scenery.primitiveRefs.push_back({0, 0, {}, decodeTexturePage(kPage), decodeClutWord(kClut)});
    return scenery;
}

FieldFrameRecord frameWithTheQuadAt(float x)
{
    FieldFrameRecord frame;
    frame.showsField = true;
    frame.displayRect = {0, 0, 320, 224};
    frame.view.geometry.camera = kIdentityMatrix;
    frame.view.geometry.distance = 512;
    frame.scenery.objectFrames.assign(1, {.floatTransform = {}, .atRest = true});
    frame.scenery.objectFrames[0].floatTransform.t = {x, 0, kDepth};
    frame.scenery.primitiveFrames.resize(1);
    frame.scenery.primitiveFrames[0].colours.fill(Rgb::grey(128));
    frame.objectPositions.resize(1);
    frame.objectPositions[0].x = static_cast<s32>(x);
    frame.drawOrder = {{0}};
    return frame;
}

struct CameraCut : GpuTest {
    CameraCut()
    {
        scene.BuildFromScenery(scenery);
        // Every texel of the page is index 1, which the palette makes red.
        vram.writeImage({VramRect::of(192, 0, 16, 64), std::vector<u16>(16 * 64, 0x1111)});
        std::vector<u16> palette(16);
        palette[1] = makeColour15(31, 0, 0);
        vram.writeImage({VramRect::of(0, 480, 16, 1), palette});
    }

    platform::Image draw(const FieldFrameRecord& now, const FieldFrameRecord* before, float fraction)
    {
        FScreenDrawListData data;
        BuildScreenDrawList(scenery, now, before, scene, FieldSettings{}, data, fraction, nullptr);
        FVramMirror mirror;
        mirror.FollowVram(vram);
        platform::Texture target({"Target", kPicture});
        AddFieldScenePasses(gpu(), scene, mirror, data, target, platform::Rect::covering(kPicture));
        return target.readImage();
    }

    MapScenery scenery = oneQuad();
    FFieldStaticScene scene;
    Vram vram;
};

TEST_F(CameraCut, ACutShowsTheNewShotAloneAndTheSameShotIsBlended)
{
    const FieldFrameRecord before = frameWithTheQuadAt(0);
    FieldFrameRecord now = frameWithTheQuadAt(kMoved);
    now.frameNumber = before.frameNumber + 1;
    const platform::Image alone = draw(now, nullptr, 1);
    ASSERT_THAT(pixelAt(alone, 160 + int(kMoved) + 5, 112 + 5), isNear({255, 0, 0, 255})) << "the quad, moved";

    const platform::Image blended = draw(now, &before, 0.5f);
    EXPECT_NE(blended.rgba, alone.rgba) << "half way, the quad stands between its two places";

    // The eye jumps further than a shot's camera moves in a frame.
    now.view.eye.y = 1025;
    const FieldFrameRecord cutAlone = now;
    EXPECT_EQ(draw(now, &before, 0.5f).rgba, draw(cutAlone, nullptr, 1).rgba);
}

} // namespace
} // namespace corvath::test
