// Frames of scenery drawn by the GPU as the field shows them: between two core frames of one shot the scene is blended,
// across a camera cut the picture is the new shot's alone, and each way of sorting decides what lies in front.
#include "PlatformSupport/GpuTest.h"
#include "QuadScenery.h"
#include "Rendering/DrawList/ScreenDrawList.h"
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/VramMirror.h"
#include "fielddraw/FieldFrameRecord.h"
#include "graphics/vram/Vram.h"

namespace corvath::test {
namespace {

constexpr platform::Size kPicture{320, 224};
constexpr u16 kPage = 3;        ///< 4-bit texels at x 192.
constexpr u16 kClut = 480 << 6; ///< At (0, 480).
constexpr float kDepth = 512;   ///< In front of the eye: a unit is a pixel.
constexpr float kMoved = 40;    ///< From one frame to the next.

/// Quad 0 at `first` in the view's space in the colour `firstColour`, quad 1 at `second` in `secondColour`.
FieldFrameRecord frameOf(FloatVector first, Rgb firstColour, FloatVector second = {0, 300, kDepth},
                         Rgb secondColour = Rgb::grey(128))
{
    FieldFrameRecord frame = quadFrame(2);
    const std::array places{first, second};
    const std::array colours{firstColour, secondColour};
    for (size_t quad = 0; quad < 2; ++quad) {
        frame.scenery.objectFrames[quad].floatTransform.t = places[quad];
        frame.scenery.primitiveFrames[quad].colours.fill(colours[quad]);
        frame.objectPositions[quad] = {static_cast<s32>(places[quad].x), static_cast<s32>(places[quad].y),
                                       static_cast<s32>(places[quad].z)};
        frame.scenery.primitiveFrames[quad].depth = static_cast<u16>(places[quad].z / 16);
    }
    frame.drawOrder = {{0}, {1}};
    return frame;
}

FieldFrameRecord frameWithTheQuadAt(float x)
{
    return frameOf({x, 0, kDepth}, Rgb::grey(128));
}

struct SceneFrames : GpuTest {
    SceneFrames()
    {
        scene.BuildFromScenery(scenery);
        // Every texel of the page is index 1, which the palette makes white; the quads' colours tint it.
        vram.writeImage({VramRect::of(192, 0, 16, 64), std::vector<u16>(16 * 64, 0x1111)});
        std::vector<u16> palette(16);
        palette[1] = makeColour15(31, 31, 31);
        vram.writeImage({VramRect::of(0, 480, 16, 1), palette});
    }

    platform::Image draw(const FieldFrameRecord& now, const FieldFrameRecord* before, float fraction)
    {
        FScreenDrawListData data;
        BuildScreenDrawList(scenery, now, before, scene, 0, settings, data, fraction, nullptr);
        FVramMirror mirror;
        mirror.FollowVram(vram);
        platform::Texture target({"Target", kPicture});
        AddFieldScenePasses(gpu(), scene, mirror, data, target, platform::Rect::covering(kPicture));
        return target.readImage();
    }

    MapScenery scenery = quadScenery(2, kPage, kClut, kPolygonQuad | kPolygonTextured);
    FFieldStaticScene scene;
    Vram vram;
    FieldSettings settings;
};

TEST_F(SceneFrames, ACutShowsTheNewShotAloneAndTheSameShotIsBlended)
{
    const FieldFrameRecord before = frameWithTheQuadAt(0);
    FieldFrameRecord now = frameWithTheQuadAt(kMoved);
    now.frameNumber = before.frameNumber + 1;
    const platform::Image alone = draw(now, nullptr, 1);
    ASSERT_THAT(pixelAt(alone, 160 + int(kMoved) + 5, 112 + 5), isNear({255, 255, 255, 255})) << "the quad, moved";

    const platform::Image blended = draw(now, &before, 0.5f);
    EXPECT_NE(blended.rgba, alone.rgba) << "half way, the quad stands between its two places";

    // The eye jumps further than a shot's camera moves in a frame.
    now.view.eye.y = 1025;
    const FieldFrameRecord cutAlone = now;
    EXPECT_EQ(draw(now, &before, 0.5f).rgba, draw(cutAlone, nullptr, 1).rgba);
}

// A red quad, and after it in the game's order a green one behind it that it partly hides.
TEST_F(SceneFrames, OnlySortingTheSceneryTooPutsTheNearerSceneryInFront)
{
    const FieldFrameRecord frame = frameOf({-5, -5, kDepth}, {255, 0, 0}, {0, 0, kDepth + 100}, {0, 255, 0});
    for (const auto& [sorting, nearerInFront] : {std::pair{FieldSorting::PaintersOrder, false},
                                                 {FieldSorting::PerPixel, false},
                                                 {FieldSorting::SceneryToo, true}}) {
        SCOPED_TRACE(static_cast<int>(sorting));
        settings.sorting = sorting;
        const platform::Image image = draw(frame, nullptr, 1);
        EXPECT_THAT(pixelAt(image, 157, 109), isNear({255, 0, 0, 255})) << "the red quad alone";
        EXPECT_THAT(pixelAt(image, 162, 114), isNear(nearerInFront ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}));
    }
}

/// A red sprite at `kDepth` and a green wall at `wallDepth`, which the game draws first or after the sprite.
FieldFrameRecord spriteAndWall(float wallDepth, bool wallFirst)
{
    FieldFrameRecord frame = frameOf({-5, -20, wallDepth}, {0, 255, 0});
    Matrix anchor = kIdentityMatrix;
    anchor.t = {0, 0, s32(kDepth)};
    const std::array<ShortVector, 4> corners{{{-8, -32, 0}, {8, -32, 0}, {-8, 0, 0}, {8, 0, 0}}};
    // A key counts sixteen units of depth, for a sprite as for a scenery primitive.
    frame.partQuads.push_back(
        {{anchor, corners, {0, 16}, {32, 64}, {32, 64}, kPage, kClut, 0x2C0000FF, s32(kDepth / 16)}, 0});
    frame.transforms.push_back({8, {0, 0, kDepth}, {0, 0, 0}, false});
    frame.drawOrder.insert(wallFirst ? frame.drawOrder.end() - 1 : frame.drawOrder.begin(), {0, DrawKind::PartQuad});
    return frame;
}

// The console paints whatever it draws later over what it drew before. Sorting by the pixel puts the nearer in front
// where the two lie well apart, and keeps a sprite whole over scenery just before it, such as the floor it stands on.
TEST_F(SceneFrames, SortingByThePixelPutsTheNearerOfASpriteAndSceneryInFront)
{
    constexpr Rgba kSprite{255, 0, 0, 255}, kWall{0, 255, 0, 255};
    struct Case {
        const char* name;
        float wallDepth;
        bool wallFirst;
        int y; ///< Where the two overlap.
        Rgba painted, sorted;
    };
    const Case cases[]{
        {"a wall well behind, drawn after", kDepth + 300, false, 102, kWall, kSprite},
        {"a wall well before, drawn first", kDepth - 300, true, 85, kSprite, kWall},
        {"a wall just before, drawn first", kDepth - 50, true, 95, kSprite, kSprite},
    };
    for (const Case& c : cases)
        for (const FieldSorting sorting :
             {FieldSorting::PaintersOrder, FieldSorting::PerPixel, FieldSorting::SceneryToo}) {
            SCOPED_TRACE(testing::Message() << c.name << ", sorting " << int(sorting));
            settings.sorting = sorting;
            const platform::Image image = draw(spriteAndWall(c.wallDepth, c.wallFirst), nullptr, 1);
            EXPECT_THAT(pixelAt(image, 160, 108), isNear(kSprite)) << "the sprite alone";
            EXPECT_THAT(pixelAt(image, 160, c.y),
                        isNear(sorting == FieldSorting::PaintersOrder ? c.painted : c.sorted));
        }
}

} // namespace
} // namespace corvath::test
