/*
 * Draws with the blend and depth-stencil states on the GPU and compares the texels read back with
 * sums worked out by hand. Every draw comes from fill(), which covers the whole target with one
 * colour at one depth, so a texel's result depends only on the state, the front values and what
 * was there before. The blend tests go through blended() and a single texel; the depth-stencil
 * test covers 24 combinations of depth and stencil in one draw per state.
 */
#include "PlatformSupport/GpuTest.h"
#include "Rendering/RenderStates.h"
#include "base/Types.h"

namespace corvath::test {
namespace {

using namespace platform;

class RenderStates : public GpuTest {
protected:
    Draw fill(Vec4 colour, float depth, BlendState blend, DepthStencilState depthStencil = FDepthOff,
              int reference = 0) const
    {
        return {{file_, "MainVS"}, {file_, "MainPS"},      {{"Front", colour}, {"Depth", depth}}, blend, FRasterSolid,
                depthStencil,      std::uint8_t(reference)};
    }

    /// Over a back colour of (200, 100, 40, 80).
    Rgba blended(Vec4 front, BlendState blend)
    {
        // The run asks for no clear, so the blend meets the uploaded back colour. The front's red,
        // green and blue come in 0 to 255 and are scaled here, but its alpha is already in 0 to 1.
        Texture target({"Target", {1, 1}});
        target.upload(std::array<u8, 4>{200, 100, 40, 80});
        const Vec4 colour{front.x / 255, front.y / 255, front.z / 255, front.w};
        gpu().run({.target = &target, .draws = {fill(colour, 0, blend)}});
        return pixelAt(target.readImage(), 0, 0);
    }

private:
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the
    // target without a vertex buffer.
    std::string_view file_ = addShaderFile("Fill.glsl", R"(
        #ifdef VERTEX_SHADER
        uniform float Depth;
        void MainVS() { gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0, Depth, 1.0); }
        #else
        uniform vec4 Front;
        out vec4 OutColor;
        void MainPS() { OutColor = Front; }
        #endif)");
};

TEST_F(RenderStates, EachBlendStateGivesItsColour)
{
    // With alpha 0.25, red under FBlendAlpha is 80 x 0.25 + 200 x 0.75 = 170, and under
    // FBlendPremultiplied 80 + 200 x 0.75 = 230. Sums are clamped: adding gives 280, so 255, and
    // subtracting blue gives 40 - 60, so 0. Except for FBlendReplaceRgba and FBlendPremultiplied,
    // the target keeps its alpha of 80.
    const std::pair<BlendState, Rgba> cases[] = {
        {FBlendReplaceRgba, {80, 20, 60, 64}}, {FBlendOpaque, {80, 20, 60, 80}},
        {FBlendAlpha, {170, 80, 45, 80}},      {FBlendAdd, {255, 120, 100, 80}},
        {FBlendSubtract, {120, 80, 0, 80}},    {FBlendPremultiplied, {230, 95, 90, 124}},
        {FBlendNoColor, {200, 100, 40, 80}},
    };
    for (const auto& [state, expected] : cases)
        EXPECT_THAT(blended({80, 20, 60, 0.25f}, state), isNear(expected));
}

TEST_F(RenderStates, TheConsolesModesGiveItsSums)
{
    const auto drawn = [&](bool semiTransparent, unsigned mode) {
        // State, scale and alpha belong together: the sums come out only if the scale is applied
        // to the colour before the draw. For red, mode 0 gives (200 + 80) / 2 = 140 and mode 3
        // gives 200 + 80 / 4 = 220. Without semi-transparency the mode has no effect.
        const auto [state, scale, alpha] = ConsoleBlend(semiTransparent, mode);
        return blended({80 * scale, 20 * scale, 60 * scale, alpha}, state);
    };
    EXPECT_THAT(drawn(true, 0), isNear({140, 60, 50, 80}));
    EXPECT_THAT(drawn(true, 1), isNear({255, 120, 100, 80}));
    EXPECT_THAT(drawn(true, 2), isNear({120, 80, 0, 80}));
    EXPECT_THAT(drawn(true, 3), isNear({220, 105, 55, 80}));
    EXPECT_THAT(drawn(false, 3), isNear({80, 20, 60, 80}));
}

TEST_F(RenderStates, EachDepthStencilStateDrawsAndWritesWhereItShould)
{
    enum DepthUse { Ignores = 0, Tests = 1, Writes = 2 };
    // The number in a state's name is a bit mask, not the value compared. Equal5 with reference 0
    // passes where stencil & 5 is 0, at 0 and 2; with reference 4 it passes at 4 and 6. Mark sets
    // bits and Clear removes them: NotEqual5Mark2 turns 4 into 6, Equal2Clear2 turns 7 into 5.
    const struct {
        DepthStencilState state;
        int reference;
        int depthUse;
        std::string_view after; ///< For each stencil value from 0 to 7: what it becomes, or '-' where the draw fails.
    } cases[] = {
        {FDepthOff, 0, Ignores, "01234567"},
        {FDepthTest, 0, Tests, "01234567"},
        {FDepthTestWrite, 0, Tests | Writes, "01234567"},
        {FStencilEqual5DepthAlwaysWrite, 0, Writes, "0-2-----"},
        {FStencilEqual5DepthAlways, 4, Ignores, "----4-6-"},
        {FStencilEqual5DepthTestWrite, 0, Tests | Writes, "0-2-----"},
        {FStencilEqual5DepthTest, 0, Tests, "0-2-----"},
        {FStencilNotEqual5DepthTestWrite, 0, Tests | Writes, "-1-34567"},
        {FStencilNotEqual5DepthTest, 0, Tests, "-1-34567"},
        {FStencilNotEqual5Mark2DepthTest, 2, Tests, "-3-36767"},
        {FStencilEqual4DepthTestWrite, 0, Tests | Writes, "0123----"},
        {FStencilEqual4DepthTest, 0, Tests, "0123----"},
        {FStencilNotEqual4DepthAlways, 0, Ignores, "----4567"},
        {FStencilMark4DepthTestWrite, 4, Tests | Writes, "45674567"},
        {FStencilMark1DepthTestWrite, 1, Tests | Writes, "11335577"},
        {FStencilEqual1DepthAlways, 0, Ignores, "0-2-4-6-"},
        {FStencilNotEqual1DepthTestWrite, 0, Tests | Writes, "-1-3-5-7"},
        {FStencilNotEqual1DepthTest, 0, Tests, "-1-3-5-7"},
        {FStencilEqual2Clear2DepthAlwaysWrite, 2, Writes, "--01--45"},
    };

    // A column for each stencil value; rows that lie behind the draw, level with it and in front of it.
    constexpr Size kSize{8, 3};
    constexpr float kDrawnDepth = 0.5f;
    std::vector<DepthStencilTexel> before;
    for (const float depth : {0.25f, kDrawnDepth, 0.75f}) {
        for (unsigned stencil = 0; stencil < 8; ++stencil)
            before.push_back({depth, stencil});
    }
    Texture target({"Target", kSize, PixelFormat::R32Float});
    Texture depthStencil({"Depth", kSize, PixelFormat::DepthStencil});

    for (const auto& each : cases) {
        // Uploaded again for each case, because the draw before may have changed it; for the same
        // reason the run must not clear it.
        depthStencil.upload(before);
        gpu().run({.target = &target,
                   .clear = kBlack,
                   .depthStencil = &depthStencil,
                   .clearDepthStencil = false,
                   .draws = {fill({1}, kDrawnDepth, FBlendOpaque, each.state, each.reference)}});
        const std::vector<float> colour = target.read<float>();
        const std::vector<DepthStencilTexel> after = depthStencil.read<DepthStencilTexel>();
        for (size_t i = 0; i < before.size(); ++i) {
            // The case number is a pointer difference, so the loop has to take its elements by
            // reference.
            SCOPED_TRACE(testing::Message() << "case " << &each - cases << ", texel " << i);
            const char stencil = each.after[before[i].stencil];
            // A greater depth is nearer and a level one passes, so a depth test fails only in the
            // 0.75 row. Under FStencilNotEqual5Mark2DepthTest texel 17 (0.75, stencil 1) stays as
            // it was, while texel 9 (0.5, stencil 1) is drawn and its stencil becomes 3.
            const bool passes = stencil != '-' && !(each.depthUse & Tests && before[i].depth > kDrawnDepth);
            ASSERT_EQ(colour[i], passes ? 1 : 0);
            ASSERT_EQ(after[i].depth, passes && each.depthUse & Writes ? kDrawnDepth : before[i].depth);
            ASSERT_EQ(+after[i].stencil, passes ? stencil - '0' : +before[i].stencil);
        }
    }
}

} // namespace
} // namespace corvath::test
