// A window on no display for the benchmarks that draw, with the game's shaders.
#pragma once

#include "Platform/Gpu/Gpu.h"
#include "Platform/System/Folders.h"
#include "Platform/Window/Window.h"
#include "base/Types.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace bench {

struct OffscreenGpu {
    OffscreenGpu()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = *platform::Window::open("Bench", {64, 48});
        platform::ShaderFolders folders;
        folders.map("/Corvath", platform::joinPath(platform::executableFolder(), "Shaders"));
        gpu = std::make_unique<platform::Gpu>(*window, folders);
    }

    /// Waits until the GPU has done everything asked of it so far.
    void finish(const platform::Texture& texture)
    {
        platform::Texture pixel({"Finish", {1, 1}, texture.desc().format});
        gpu->copy(texture, {0, 0, 1, 1}, pixel, {0, 0});
        benchmark::DoNotOptimize(pixel.read<corvath::u8>());
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Gpu> gpu;
};

} // namespace bench
