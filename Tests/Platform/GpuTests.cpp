/*
 * Draws small passes into textures, reads the texels back and compares them with values worked out
 * by hand. The Passes fixture supplies the device and a shader file whose macros change its
 * output; a pass names its target, its shared parameters and its draws, and mistakes are collected
 * as messages that takeErrors hands over. Many tests run several passes on one target on purpose,
 * because OpenGL keeps its state from one call to the next. The last tests open windows themselves
 * and look at threads and loaded libraries.
 */
#include "Platform/Gpu/StorageBuffer.h"
#include "PlatformSupport/GpuTest.h"

#include <set>
#include <thread>

#include <epoxy/gl.h>
#include <link.h>

namespace platform {
namespace {

using namespace corvath::test;
using namespace testing;

constexpr Rgba kRedPixel{255, 0, 0, 255};
constexpr Rgba kBlackPixel{0, 0, 0, 255};

/// Triangles from a buffer, in the colour `Tint`.
constexpr std::string_view kTriangles = R"(
#ifdef VERTEX_SHADER
struct FCorner { vec2 Position; vec4 Unused; };
layout(std430) readonly buffer Corners { FCorner corners[]; };
layout(std430) readonly buffer Order { uint order[]; };
void MainVS() { gl_Position = vec4(corners[order[gl_VertexID]].Position, 0.5, 1.0); }
#else
uniform vec4 Tint;
out vec4 OutColor;
void MainPS()
{
#ifdef SWAPPED
    OutColor = Tint.bgra;
#else
    OutColor = Tint;
#endif
#ifdef HALVED
    OutColor *= 0.5;
#endif
}
#endif
)";

// Mirrors FCorner under std430, where a vec4 starts at a multiple of 16: position takes bytes 0 to
// 7, 8 bytes of padding follow, and unused takes 16 to 31. Without the alignas the elements could
// be 24 bytes apart and the shader would read the wrong corners.
struct Corner {
    Vec2 position;
    alignas(16) Vec4 unused{};
};

class Passes : public GpuTest {
protected:
    // The permutation is a list of macro names separated by blanks, as in "SWAPPED HALVED"; an
    // empty one leaves the shader plain.
    Shader shader(std::string_view entryPoint, std::string_view permutation = {}) const
    {
        return {triangles_, entryPoint, permutation};
    }
    // Names no vertex shader; the tests count on such a draw covering the whole target at the far
    // plane, depth 0.
    Draw fill(Vec4 tint) const { return {.pixelShader = shader("MainPS"), .parameters = {{"Tint", tint}}}; }

private:
    // Initialised after the GpuTest base, which has to be ready before a shader file can be added.
    std::string_view triangles_ = addShaderFile("Triangles.glsl", kTriangles);
};

TEST_F(Passes, EveryFormatKeepsItsTexels)
{
    using enum PixelFormat;
    for (const PixelFormat format : {Rgba8, R8Uint, R16Uint, R16Int, Rgba16Int, Rgba32Uint, R32Float, Rg32Float}) {
        // Three texels to a row give rows of 3 bytes in R8Uint and 6 in the two-byte formats.
        // Neither is a multiple of 4, the row alignment OpenGL assumes by default, so a transfer
        // that kept the default would skew the rows.
        Texture texture({"Texels", {3, 5}, format, 2});
        std::vector<std::uint8_t> bytes(15 * bytesPerTexel(format));
        // Even bytes lie in 0x20 to 0x6F and odd ones in 0xA0 to 0xEF. The top byte of a
        // little-endian 32-bit float is an odd one, so its exponent is neither all ones nor all
        // zeros: no texel is a NaN, an infinity or a denormal that might change on the way.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(0x20 + i % 0x50 + i % 2 * 0x80);
        texture.upload(bytes, texture.bounds(), 1);
        EXPECT_EQ(texture.read<std::uint8_t>(1), bytes) << int(format);
        // Index 0 was never written, so anything but 0 here means that the upload to index 1
        // reached the wrong place.
        EXPECT_THAT(texture.read<std::uint8_t>(0), Each(0));
    }

    Texture half({"Half", {1, 1}, Rgba16Float});
    // A half float holds these four values exactly, and -2 and 100 lie outside 0 to 1, so clamping
    // or rounding would show.
    gpu().run({.target = &half, .draws = {fill({-2, 0.25f, 100, 1})}});
    EXPECT_THAT(half.read<float>(), ElementsAre(-2, 0.25f, 100, 1));
    // One texel needs four floats; three are refused with a message rather than read past their
    // end.
    half.upload(std::vector<float>(3));
    EXPECT_THAT(takeErrors(), ElementsAre("The upload to the texture Half is too short"));
}

// A texture takes its memory when it is first used; until then, and where an upload leaves texels out, they are 0.
TEST_F(Passes, ATextureReadsAsZeroWhereNothingWasWritten)
{
    EXPECT_THAT((Texture({"Unused", {2, 2}, PixelFormat::R16Uint}).read<std::uint16_t>()), Each(0));
    Texture part({"Part", {2, 2}, PixelFormat::R8Uint});
    // The rectangle is x, y, width and height, so this is the right texel of the second row, the
    // last of the four read back.
    part.upload(std::vector<std::uint8_t>{9}, Rect{1, 1, 1, 1});
    EXPECT_THAT(part.read<std::uint8_t>(), ElementsAre(0, 0, 0, 9));
    Texture whole({"Whole", {2, 1}, PixelFormat::R8Uint});
    whole.upload(std::vector<std::uint8_t>{7, 8});
    EXPECT_THAT(whole.read<std::uint8_t>(), ElementsAre(7, 8));
}

TEST_F(Passes, RowZeroIsTheTopInShadersViewportsAndScissors)
{
    const std::string_view file = addShaderFile("Words.glsl", R"(
        uniform usampler2D Source;
        uniform ivec2 Offset;
        uniform uint Added;
        in vec2 ViewportUv;
        out uint OutWord;
        void FetchPS() { OutWord = texelFetch(Source, ivec2(gl_FragCoord.xy) + Offset, 0).r + Added; }
        void SamplePS() { OutWord = texture(Source, ViewportUv).r + Added; })");
    Texture source({"Source", {1, 2}, PixelFormat::R16Uint});
    // Both words are above 32,767, so a path that treated them as signed would change them.
    source.upload(std::array<std::uint16_t, 2>{40'000, 50'000});
    Texture target({"Target", {1, 5}, PixelFormat::R16Uint});

    // The viewport covers rows 0 and 1, and ViewportUv spans just those, so each row meets one
    // source texel. The draw's Added of 2 wins over the pass's 1, giving 40,002 and 50,002. OpenGL
    // cannot filter integer textures linearly, so the words come out right only if Bilinear is not
    // applied to them.
    gpu().run({.target = &target,
               .viewport = Rect{0, 0, 1, 2},
               .parameters = {{"Source", SampledTexture{&source, {Filter::Bilinear}}}, {"Added", 1u}},
               .draws = {{.pixelShader = {file, "SamplePS"}, .parameters = {{"Added", 2u}}}}});
    // Only row 3 is inside the scissor, and it fetches row 3 - 2 = 1, which holds 50,000. Added is
    // not given and has to be 0 again, not the earlier 2. The pass asks for no clear, so rows 0
    // and 1 keep their words.
    gpu().run({.target = &target,
               .scissor = Rect{0, 3, 1, 1},
               .parameters = {{"Source", &source}, {"Offset", Point{0, -2}}},
               .draws = {{.pixelShader = {file, "FetchPS"}}}});
    EXPECT_THAT(target.read<std::uint16_t>(), ElementsAre(40'002, 50'002, 0, 50'000, 0));
}

TEST_F(Passes, AMultisampledTriangleFromBuffersResolvesWithASoftEdge)
{
    const StorageBuffer corners("Corners", std::vector<Corner>{{{-1, -1}}, {{1, -1}}, {{-1, 1}}});
    const StorageBuffer order("Order", std::vector<std::uint32_t>{2, 1, 0});
    Texture colour({.name = "Colour", .size = {4, 4}, .samples = 4});
    Texture depth({.name = "Depth", .size = {4, 4}, .format = PixelFormat::DepthStencil, .samples = 4});
    Texture resolved({"Resolved", {4, 4}});
    // The triangle passes against the cleared depth of 0 and leaves 0.5 behind. The green draw
    // after it has no depth setting: it has to cover the triangle without a test and must not
    // write depth, or the second pass would find nothing to fail against.
    gpu().run({.target = &colour,
               .clear = kBlack,
               .depthStencil = &depth,
               .resolve = &resolved,
               .parameters = {{"Corners", &corners}, {"Order", &order}, {"Tint", Vec4{0, 0, 1, 1}}},
               .draws = {{.vertexShader = shader("MainVS"),
                          .pixelShader = shader("MainPS", "SWAPPED"),
                          .depthStencil = {true, Compare::GreaterEqual}},
                         fill({0, 1, 0, 1})}});
    EXPECT_EQ(pixelAt(resolved.readImage(), 0, 0), (Rgba{0, 255, 0, 255}));

    // Only where the triangle left its depth does a draw at the far plane fail.
    Draw behind = fill({0, 0, 0, 1});
    // Tests without writing. At the far plane 0 >= 0.5 fails over the triangle, where the red
    // clear stays, and 0 >= 0 passes elsewhere, where black is drawn.
    behind.depthStencil = {false, Compare::GreaterEqual};
    gpu().run({.target = &colour,
               .clear = Colour{1, 0, 0},
               .depthStencil = &depth,
               .clearDepthStencil = false,
               .resolve = &resolved,
               .draws = {behind}});
    const Image image = resolved.readImage();
    EXPECT_EQ(pixelAt(image, 0, 0), kRedPixel);
    // The slanted edge runs through the middle of this pixel, at -0.25, 0.25 in clip space. Two of
    // its four samples stay red, so the resolve gives about 255 / 2 = 128.
    EXPECT_THAT(pixelAt(image, 1, 2), isNear({128, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 3, 3), kBlackPixel);
}

TEST_F(Passes, NothingCarriesOverFromAnEarlierDraw)
{
    Texture target({"Target", {2, 1}});
    Draw masked = fill({1, 1, 1, 1});
    masked.blend.write = ColourWrite::None;
    gpu().run({.target = &target, .scissor = Rect{0, 0, 1, 1}, .draws = {masked}});
    // An OpenGL clear obeys the scissor and the colour mask. If either were left from the masked
    // draw, the right pixel, which lies outside that scissor, would not turn red.
    gpu().run({.target = &target, .clear = Colour{1, 0, 0}});
    EXPECT_EQ(pixelAt(target.readImage(), 1, 0), kRedPixel);

    gpu().run({.target = &target,
               .draws = {{.pixelShader = shader("MainPS", "SWAPPED"), .parameters = {{"Tint", Vec4{0, 0, 1, 1}}}}}});
    EXPECT_EQ(pixelAt(target.readImage(), 1, 0), kRedPixel);
    // No Tint is given. OpenGL keeps uniforms in the program, and this plain permutation last ran
    // with a white Tint, so the zero pixel shows that a missing parameter is reset.
    gpu().run({.target = &target, .draws = {{.pixelShader = shader("MainPS")}}});
    EXPECT_EQ(pixelAt(target.readImage(), 1, 0), Rgba{});

    // Depth and stencil are cleared whole after a draw that writes neither, inside a scissor.
    Texture depth({.name = "Depth", .size = {2, 1}, .format = PixelFormat::DepthStencil});
    Draw marks = fill({1, 1, 1, 1});
    marks.depthStencil = {true, Compare::Always, {.onPass = StencilOp::Replace}};
    marks.stencilReference = 7;
    Draw writesNothing = marks;
    // A write mask of 0 makes Replace change nothing, so the 7 from the first pass stays and only
    // the state left behind matters.
    writesNothing.depthStencil = {false, Compare::Always, {.onPass = StencilOp::Replace, .writeMask = 0}};
    gpu().run({.target = &target, .depthStencil = &depth, .draws = {marks}});
    gpu().run({.target = &target,
               .depthStencil = &depth,
               .clearDepthStencil = false,
               .scissor = Rect{0, 0, 1, 1},
               .draws = {writesNothing}});
    // Asserted, because the clear below proves something only if there was a stencil value to
    // remove, here outside the scissor.
    ASSERT_EQ(depth.read<DepthStencilTexel>()[1].stencil, 7u);
    // A pass without draws still clears its depth and stencil. Both clears obey the write masks in
    // OpenGL, so the masks of the last draw have to be opened first.
    gpu().run({.target = &target, .depthStencil = &depth});
    for (const DepthStencilTexel& texel : depth.read<DepthStencilTexel>()) {
        EXPECT_EQ(texel.depth, 0.0f);
        EXPECT_EQ(texel.stencil, 0u);
    }
}

TEST_F(Passes, APermutationDefinesEachOfItsMacros)
{
    Texture target({"Target", {1, 1}});
    gpu().run(
        {.target = &target,
         .draws = {{.pixelShader = shader("MainPS", "SWAPPED HALVED"), .parameters = {{"Tint", Vec4{0, 0, 1, 1}}}}}});
    // Tint.bgra turns 0, 0, 1, 1 into 1, 0, 0, 1, and halving takes the alpha along: 0.5 is stored
    // as 128 in both channels.
    EXPECT_EQ(pixelAt(target.readImage(), 0, 0), (Rgba{128, 0, 0, 128}));
}

TEST_F(Passes, AreasAreClearedCopiedAndStretched)
{
    Texture source({"Source", {1, 2}});
    gpu().clear(source, kBlack);
    gpu().clear(source, {1, 0, 0}, Rect{0, 0, 1, 1});
    Texture target({"Target", {2, 4}});
    // Two source rows become four in the left column. The centre of row 1 falls at 0.75 in the
    // source, a quarter of the way from the red centre at 0.5 to the black one at 1.5, so its red
    // is 0.75 * 255 = 191. Row 0 falls at 0.25, before the first centre, and stays pure red.
    gpu().stretch(source, source.bounds(), target, {0, 0, 1, 4}, Filter::Bilinear);
    gpu().copy(source, {0, 0, 1, 1}, target, {1, 3});

    const Image image = target.readImage();
    EXPECT_EQ(pixelAt(image, 0, 0), kRedPixel);
    EXPECT_THAT(pixelAt(image, 0, 1), isNear({191, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 2), Rgba{});
    EXPECT_EQ(pixelAt(image, 1, 3), kRedPixel);
}

/// What the window shows, its top row first.
std::vector<Rgba> windowPixels(Size size)
{
    std::vector<std::uint8_t> bytes(std::size_t(size.width) * size.height * 4);
    // Framebuffer 0 is the window's own. glReadPixels starts with the bottom row, so the loop
    // below walks the rows backwards to give the top one first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Rgba> pixels;
    for (int y = size.height - 1; y >= 0; --y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint8_t* pixel = &bytes[(std::size_t(y) * size.width + x) * 4];
            // Alpha is set to 255 rather than read, so the window's own alpha plays no part in the
            // comparison.
            pixels.push_back({pixel[0], pixel[1], pixel[2], 255});
        }
    return pixels;
}

// Each texel distinct, so that a flip, a shift or a blend shows.
TEST_F(Passes, ThePresentedPictureFillsTheWindowTopRowFirstTexelForTexel)
{
    const Size size = window().size();
    for (const int scale : {1, 2}) {
        const Size pictureSize{size.width / scale, size.height / scale};
        std::vector<std::uint8_t> texels;
        std::vector<Rgba> expected;
        // Red tells the columns apart, green the rows. The cast makes x * 4 repeat after 64
        // columns, where x ^ y still differs.
        for (int y = 0; y < pictureSize.height; ++y)
            for (int x = 0; x < pictureSize.width; ++x)
                texels.insert(texels.end(), {std::uint8_t(x * 4), std::uint8_t(y * 5), std::uint8_t(x ^ y), 255});
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // Integer division repeats each texel: at a scale of 2, window columns 6 and 7
                // both expect picture column 3. This needs a window whose sides are even, or the
                // last column or row would look beyond the picture.
                const std::uint8_t* texel = &texels[(std::size_t(y / scale) * pictureSize.width + x / scale) * 4];
                expected.push_back({texel[0], texel[1], texel[2], 255});
            }
        Texture picture({"Picture", pictureSize});
        picture.upload(texels);

        gpu().present(picture);
        EXPECT_EQ(windowPixels(size), expected) << "at a scale of " << scale;
    }
}

TEST_F(Passes, AShaderThatDoesNotCompileIsReportedOnceWithItsFileAndLine)
{
    // The fault is on the third line here and on the fifth of Broken.glsl, after both includes, so
    // the message has to count lines for each file separately.
    addShaderFile("Shared.glsl", "// A comment\n\nfloat shade() { return missing; }\n");
    const std::string_view file = addShaderFile(
        "Broken.glsl", "#include \"Shared.glsl\"\n#include \"Shared.glsl\"\n\n\nvoid MainPS() { absent = 1; }\n");
    Texture target({"Target", {1, 1}});
    const Draw broken{.pixelShader = {file, "MainPS"}};
    // The broken shader is drawn twice, but its failure is reported the first time only. The
    // unreadable file then gives a message of its own, so one failure does not end the pass.
    gpu().run({.target = &target, .draws = {broken, broken, {.pixelShader = {"/Test/None.glsl", "MainPS"}}}});
    EXPECT_THAT(takeErrors(), ElementsAre(AllOf(HasSubstr("/Test/Shared.glsl:3: "), HasSubstr("/Test/Broken.glsl:5: ")),
                                          EndsWith("None.glsl cannot be read")));
}

TEST_F(Passes, AWrongTypeOrStrideIsRefused)
{
    // Holds no elements, so the 8 bytes in the message come from the type Vec2 alone; a buffer's
    // stride is known even when it is empty.
    const StorageBuffer packed("Corners", std::vector<Vec2>{});
    Texture target({"Target", {1, 1}});
    gpu().run({.target = &target,
               .draws = {{.pixelShader = shader("MainPS"), .parameters = {{"Tint", 1.0f}}},
                         {shader("MainVS"), shader("MainPS"), {{"Corners", &packed}}}}});
    EXPECT_THAT(takeErrors(), ElementsAre(EndsWith("the parameter Tint has another type in the shader"),
                                          EndsWith("the elements of Corners have 8 bytes, but 32 in the shader")));
}

TEST_F(Passes, TransientTexturesAreReusedOnlyWhenFreeAndExpire)
{
    const TextureDesc desc{"Transient", {8, 8}};
    const std::shared_ptr<Texture> held = gpu().transientTexture(desc);
    // Only a weak pointer is kept, so this texture is free for others at once, while held stays in
    // use.
    const std::weak_ptr<Texture> dropped = gpu().transientTexture(desc);
    gpu().present(*held);
    // The shared pointer ends with this statement; the raw one serves only to compare addresses.
    const Texture* reused = gpu().transientTexture(desc).get();
    EXPECT_NE(reused, held.get());
    EXPECT_EQ(reused, dropped.lock().get());
    // Nobody asks for the free texture during these frames, and within 20 of them it has to be
    // destroyed.
    for (int frame = 0; frame < 20; ++frame)
        gpu().present(*held);
    EXPECT_TRUE(dropped.expired());
}

std::set<std::string> loadedLibraries()
{
    std::set<std::string> names;
    // The callback is a plain C function pointer and can capture nothing, so the set travels
    // through the void pointer. Returning 0 goes on to the next library; another value would end
    // the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

TEST(Windows, RunWorkAlongsideTheirMakingOnAThreadThatHasEndedWhenTheyOpen)
{
    const OffscreenVideo video;
    std::thread::id worker;
    // A plain bool written by the other thread: reading it after open is sound only because that
    // thread has ended by then, and this is the promise under test. The sleep gives an open that
    // did not wait time to return too early.
    bool ended = false;
    auto window = Window::open("Test", {64, 48}, [&] {
        worker = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = true;
    });
    ASSERT_TRUE(window) << window.error();
    EXPECT_TRUE(ended);
    EXPECT_NE(worker, std::this_thread::get_id());
}

// A process that opens one window after another, as the tests do, keeps the driver that the first one loaded: its
// threads may still be running its code when the last window closes.
TEST(Windows, TheGraphicsDriverStaysLoadedAfterTheLastWindowCloses)
{
    const OffscreenVideo video;
    std::set<std::string> withWindow;
    {
        // The inner scope closes the window while the video stays up, so the second list is taken
        // with no window left.
        auto window = Window::open("Test", {64, 48});
        ASSERT_TRUE(window) << window.error();
        withWindow = loadedLibraries();
    }
    EXPECT_THAT(loadedLibraries(), IsSupersetOf(withWindow));
}

} // namespace
} // namespace platform
