// The fixture for tests that draw: the real GPU layer on a window that needs no display.
#pragma once

#include "Platform/Gpu/Gpu.h"
#include "Platform/Image/Image.h"
#include "Platform/Window/Window.h"
#include "PlatformSupport/CapturedLog.h"
#include "PlatformSupport/ScopedVariable.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>

#include <array>
#include <list>

namespace corvath::test {

/// While it lives, windows open on no display.
class OffscreenVideo {
    ScopedVariable driver_{"SDL_VIDEODRIVER", "offscreen"};
    ScopedVariable software_{"LIBGL_ALWAYS_SOFTWARE", "1"};
};

using Rgba = std::array<int, 4>;

Rgba pixelAt(const platform::Image& image, int x, int y);

/// `EXPECT_THAT(pixelAt(image, 0, 0), isNear({128, 0, 0, 255}))`: drivers round a blend either way.
testing::Matcher<Rgba> isNear(const Rgba& expected, int tolerance = 1);

/// The game's shaders are under "/Corvath". An error in the log that the test does not take fails it.
class GpuTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Window& window() { return *window_; }
    platform::Gpu& gpu() { return *gpu_; }
    std::vector<std::string> takeErrors() { return log_.take(platform::LogLevel::Error); }

    /// Writes a shader file of the test's own, and gives its virtual path.
    std::string_view addShaderFile(const std::string& name, std::string_view text);

private:
    OffscreenVideo video_;
    CapturedLog log_;
    TemporaryFolder shaderFolder_;
    std::list<std::string> shaderPaths_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Gpu> gpu_;
};

} // namespace corvath::test
