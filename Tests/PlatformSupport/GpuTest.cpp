/*
 * Gives each drawing test its own window, GPU layer and shader folder, and compares pixels channel
 * by channel.
 */
#include "PlatformSupport/GpuTest.h"

#include "Platform/System/Folders.h"

namespace corvath::test {

Rgba pixelAt(const platform::Image& image, int x, int y)
{
    const std::uint8_t* pixel = image.pixel(x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

testing::Matcher<Rgba> isNear(const Rgba& expected, int tolerance)
{
    std::vector<testing::Matcher<int>> channels;
    // An expected 128 with a tolerance of 1 passes from 127 to 129.
    for (const int channel : expected)
        channels.push_back(testing::AllOf(testing::Ge(channel - tolerance), testing::Le(channel + tolerance)));
    return testing::ElementsAreArray(channels);
}

void GpuTest::SetUp()
{
    auto window = platform::Window::open("Test", {64, 48});
    // A failure returns with `gpu_` still null; the test's body is skipped, but `TearDown` runs.
    ASSERT_TRUE(window) << window.error();
    window_ = *std::move(window);

    platform::ShaderFolders folders;
    folders.map("/Corvath", platform::joinPath(platform::executableFolder(), "Shaders"));
    folders.map("/Test", shaderFolder_.path());
    gpu_ = std::make_unique<platform::Gpu>(*window_, folders);
}

void GpuTest::TearDown()
{
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
}

std::string_view GpuTest::addShaderFile(const std::string& name, std::string_view text)
{
    shaderFolder_.write(name, text);
    // The view stays valid as paths are added, since a list never moves its elements; a growing
    // vector would.
    return shaderPaths_.emplace_back("/Test/" + name);
}

} // namespace corvath::test
