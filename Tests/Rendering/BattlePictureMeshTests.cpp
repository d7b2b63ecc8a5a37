#include "Rendering/Field/FieldPictureMesh.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre, testing::FloatEq;

TEST(BattlePictureMesh, TheDarkeningWavesCoverFewerColumnsOfLargerTiles)
{
    // Kinds 0 and 1: 26 columns (-8 to 17) of 7 rows of 32-pixel tiles; the others 50 columns (-15 to 34) of 14
    // rows of 16-pixel ones; two triangles to a tile.
    const size_t triangles[] = {364, 364, 1400, 1400, 1400};
    for (u8 kind = 0; kind < 5; ++kind) {
        BattleScreenWave wave;
        wave.reset(kind);
        FFieldPictureMesh mesh;
        mesh.BuildFromScreenWave(wave, 1);
        EXPECT_EQ(mesh.Current.size(), triangles[kind]) << int(kind);
        EXPECT_THAT(mesh.CurrentBrightness, FloatEq(0));
    }
}

TEST(BattlePictureMesh, FarTrianglesComeFirstAndABlendFollowsOnlyAFrameThatFollows)
{
    FFieldPictureMesh mesh;
    const auto triangle = [](float x, s32 key, float shade) {
        return FFieldPictureTriangle{
            .Corners = {{{x, 0}, {x, 0}, {x, 0}}}, .Shades = {shade, shade, shade}, .SortKey = key};
    };
    mesh.Advance(4, [&](FFieldPictureMesh& m) {
        m.Current = {triangle(0, 10, 0), triangle(0, 20, 0), triangle(0, -1, 0), triangle(0, 10, 0)};
        m.CurrentBrightness = 1;
    });
    mesh.Advance(5, [&](FFieldPictureMesh& m) {
        m.Current = {triangle(10, 10, 1), triangle(10, 20, 1), triangle(10, 30, 1), triangle(10, 10, 1)};
        m.CurrentBrightness = 0;
    });
    FFieldPictureGeometry geometry;
    mesh.Emit(geometry, 0.25f);
    // Largest key first; of equal keys the later triangle first.
    EXPECT_THAT(mesh.DrawOrder, ElementsAre(2, 1, 3, 0));
    ASSERT_EQ(geometry.Vertices.size(), 12u);
    // The third was not drawn in the frame before, so it stands where it is now.
    EXPECT_THAT(geometry.Vertices[0].x, FloatEq(10));
    EXPECT_THAT(geometry.Vertices[3].x, FloatEq(2.5f));
    EXPECT_THAT(geometry.Shades[3], FloatEq(0.25f));
    EXPECT_THAT(geometry.BackColor.red, FloatEq(0.75f));

    // A frame that skips one is drawn as it is.
    mesh.Advance(7, [](FFieldPictureMesh&) {});
    EXPECT_FALSE(mesh.bConsecutive);
    mesh.Emit(geometry, 0.25f);
    EXPECT_THAT(geometry.Vertices[0].x, FloatEq(0));
}

} // namespace
} // namespace corvath::test
